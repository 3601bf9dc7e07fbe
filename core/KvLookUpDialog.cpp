/*
 * Runs the pick list on one data set, QryLookUp, which is re-queried for each search. The
 * constructor only builds the controls; the first show fills them from the TKvLookUp properties
 * and opens the first list. Searches build their SQL from statementParts() and pass it to
 * openStatement, which also refreshes the empty notice, the category rows and the current row.
 * Confirming stores the assign values in m_picked and accepts. Adding and changing go through
 * openRecordDialog, which passes its state in the globals FormKind, EditMode and EditKeyValue and
 * then searches again. The TKvLookUp is held by reference and must outlive the dialog.
 */
#include "core/KvLookUpDialog.h"

#include "core/Keys.h"
#include "core/MainMenuItems.h"
#include "core/MainMenuParameters.h"
#include "core/RecordDialogMode.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QSqlRecord>

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Fills index 0 of the search item box. The code tests the index, not this text, so the entry has
// to stay first.
const QString NoCondition = QStringLiteral("----无条件查找----");

// Indexes into ColorPalette. CellColorEntry chooses among the background entries; TextEntry is the
// text colour of every cell, selected or not.
constexpr int TextEntry = 31;
constexpr int GridEntry = 15;
constexpr int CategoryEntry = 17;
constexpr int SelectedEntry = 18;
constexpr int OddRowEntry = 10;
constexpr int EvenRowEntry = 11;

// Splits a comma separated property and trims the parts: "a, b" gives "a" and "b". Empty text
// gives no items, where split alone would give one empty item. Empty parts in the middle are kept,
// so the positions of paired lists such as names and captions still match.
QStringList listOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList items = text.split(QLatin1Char(','));
    for (QString &item : items)
        item = item.trimmed();
    return items;
}

// Each cell in the colour the list gives it, with the display map applied.
class LookUpDelegate : public QStyledItemDelegate
{
public:
    LookUpDelegate(const TFormLookUpDialog *dialog, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_dialog(dialog)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class fills the option from the model first; called later, it would overwrite
        // the text and colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = m_dialog->CellText(index.row(), index.column());
        const QColor back = ColorPalette[m_dialog->CellColorEntry(index.row(), index.column())];
        option->backgroundBrush = back;
        // The highlight takes the cell's own colour, so the style's selection colour does not
        // cover what CellColorEntry chose.
        option->palette.setColor(QPalette::Highlight, back);
        option->palette.setColor(QPalette::Text, ColorPalette[TextEntry]);
        option->palette.setColor(QPalette::HighlightedText, ColorPalette[TextEntry]);
    }

private:
    const TFormLookUpDialog *m_dialog;
};

// FormKind belongs to the record dialog only while it is open.
class FormKindScope
{
public:
    // Sets the global FormKind and puts the old value back in the destructor, so every way out of
    // openRecordDialog restores it, early returns included.
    explicit FormKindScope(const QString &kind)
        : m_saved(FormKind)
    {
        FormKind = kind;
    }
    ~FormKindScope() { FormKind = m_saved; }

private:
    QString m_saved;
};

} // namespace

TFormLookUpDialog::TFormLookUpDialog(const TKvLookUp &lookUp, const QString &baseStatement,
    const QString &oftenCondition, const QString &recordDialogClass, const QVariantList &baseParams,
    const QVariantList &oftenParams, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_lookUp(lookUp)
    , m_base(baseStatement)
    , m_often(oftenCondition)
    , m_recordDialogClass(recordDialogClass)
    , m_baseParams(baseParams)
    , m_oftenParams(oftenParams)
{
    setObjectName(QStringLiteral("FormLookUpDialog"));
    QryLookUp = new platform::DataSet(QStringLiteral("QryLookUp"), this);
    QryLookUp->setConnection(&DM->accountSet());
    DsLookUp = new platform::DataSetModel(QryLookUp, this);
    KvQuery = new TKvQuery(this);
    buildUi();
}

TFormLookUpDialog::~TFormLookUpDialog() = default;

void TFormLookUpDialog::buildUi()
{
    setFixedSize(561, 296);

    LabItem = new QLabel(QStringLiteral("查找项目："), this);
    LabItem->setGeometry(8, 10, 64, 18);
    ComboBoxItem = new QComboBox(this);
    ComboBoxItem->setObjectName(QStringLiteral("ComboBoxItem"));
    ComboBoxItem->setGeometry(72, 8, 148, 20);
    EdtItem = new QLineEdit(this);
    EdtItem->setObjectName(QStringLiteral("EdtItem"));
    // EdtItem covers the left 130 pixels of the 148 wide combo box and PanFindBtn the other 18 (72
    // + 130 = 202). Both are created after the box and so lie above it; the user sees the chosen
    // item here and opens the list through the button or a click on this field.
    EdtItem->setGeometry(72, 8, 130, 20);
    EdtItem->setReadOnly(true);
    PanFindBtn = new QToolButton(this);
    PanFindBtn->setObjectName(QStringLiteral("PanFindBtn"));
    PanFindBtn->setGeometry(202, 8, 18, 20);
    PanFindBtn->setArrowType(Qt::DownArrow);
    PanFindBtn->setFocusPolicy(Qt::NoFocus);
    LabValue = new QLabel(QStringLiteral("查找内容："), this);
    LabValue->setGeometry(232, 10, 64, 18);
    EdtValue = new QLineEdit(this);
    EdtValue->setObjectName(QStringLiteral("EdtValue"));
    EdtValue->setGeometry(296, 8, 162, 20);
    // Typing a double quote, a space or a vertical bar is rejected by the validator.
    static const QRegularExpression allowed(QStringLiteral("[^\" |]*"));
    EdtValue->setValidator(new QRegularExpressionValidator(allowed, EdtValue));
    connect(PanFindBtn, &QToolButton::clicked, this, [this] {
        ComboBoxItem->setFocus();
        ComboBoxItem->showPopup();
    });
    connect(ComboBoxItem, &QComboBox::currentIndexChanged, this, &TFormLookUpDialog::ComboBoxItemChange);

    DBGridLookUp = new QTableView(this);
    DBGridLookUp->setObjectName(QStringLiteral("DBGridLookUp"));
    DBGridLookUp->setGeometry(8, 36, 450, 239);
    DBGridLookUp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLookUp->setItemDelegate(new LookUpDelegate(this, DBGridLookUp));
    // A child of the viewport, so the notice lies over the cell area and not over the headers.
    LabEmpty = new QLabel(DBGridLookUp->viewport());
    LabEmpty->setObjectName(QStringLiteral("LabEmpty"));
    LabEmpty->setGeometry(10, 30, 420, 24);
    LabEmpty->hide();
    DBGridLookUp->verticalHeader()->setDefaultSectionSize(20);
    DBGridLookUp->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DsLookUp->bindView(DBGridLookUp);
    connect(DBGridLookUp, &QTableView::doubleClicked, this, [this] {
        PlayActionSound(2);
        PanConfirmClick();
    });

    PanBtn = new QFrame(this);
    PanBtn->setObjectName(QStringLiteral("PanBtn"));
    PanBtn->setGeometry(468, 0, 90, 296);
    auto *column = new QVBoxLayout(PanBtn);
    column->setContentsMargins(9, 10, 9, 10);
    column->setSpacing(8);
    auto makeButton = [&](const QString &name) {
        auto *button = new TKvPanel(PanBtn);
        button->setObjectName(name);
        button->setFixedSize(72, 22);
        column->addWidget(button);
        return button;
    };
    PanAll = makeButton(QStringLiteral("PanAll"));
    PanOften = makeButton(QStringLiteral("PanOften"));
    PanGood = makeButton(QStringLiteral("PanGood"));
    PanChecktAll = makeButton(QStringLiteral("PanChecktAll"));
    PanAdd = makeButton(QStringLiteral("PanAdd"));
    PanEdit = makeButton(QStringLiteral("PanEdit"));
    PanConfirm = makeButton(QStringLiteral("PanConfirm"));
    PanExit = makeButton(QStringLiteral("PanExit"));
    column->addStretch();
    connect(PanAll, &QAbstractButton::clicked, this, &TFormLookUpDialog::PanAllClick);
    connect(PanOften, &QAbstractButton::clicked, this, &TFormLookUpDialog::PanOftenClick);
    connect(PanGood, &QAbstractButton::clicked, this, &TFormLookUpDialog::PanGoodClick);
    connect(PanChecktAll, &QAbstractButton::clicked, this, &TFormLookUpDialog::PanChecktAllClick);
    connect(PanAdd, &QAbstractButton::clicked, this, &TFormLookUpDialog::PanAddClick);
    connect(PanEdit, &QAbstractButton::clicked, this, &TFormLookUpDialog::PanEditClick);
    connect(PanConfirm, &QAbstractButton::clicked, this, &TFormLookUpDialog::PanConfirmClick);
    connect(PanExit, &QAbstractButton::clicked, this, &QDialog::reject);

    // Key preview: the dialog sees every key before its controls.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

// FormShow runs on the first show only. A later show keeps the list, the search item and the
// columns instead of adding everything again.
void TFormLookUpDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

// Turns the lookup's properties into the visible form and opens the first list. The order matters:
// button states, columns and the record count must be ready before openStatement, and the final
// size before fitButtonColumn.
void TFormLookUpDialog::FormShow()
{
    setWindowTitle(m_lookUp.Caption);
    const struct
    {
        TKvPanel *button;
        QString caption;
        const char *accelerator;
    } buttons[] = {
        { PanAll, m_lookUp.BtnAll, "(&F)" },
        { PanOften, m_lookUp.BtnOften, "(&S)" },
        { PanGood, m_lookUp.BtnGood, "(&G)" },
        { PanChecktAll, m_lookUp.BtnCheckAll, "(&C)" },
        { PanAdd, m_lookUp.BtnAdd, "(&A)" },
        { PanEdit, m_lookUp.BtnEdit, "(&M)" },
        { PanConfirm, m_lookUp.BtnConfirm, "(&O)" },
        { PanExit, m_lookUp.BtnExit, "(&Q)" },
    };
    for (const auto &b : buttons) {
        // An empty caption hides its button. Otherwise the accelerator is appended, so "新增"
        // becomes "新增(&A)".
        b.button->setVisible(!b.caption.isEmpty());
        b.button->setText(b.caption + QLatin1String(b.accelerator));
    }
    // Settled before the first openStatement, whose empty notice mentions adding only when PanAdd
    // is shown and enabled.
    const bool mayChangeRecords = recordDialogAllowed();
    PanAdd->setEnabled(mayChangeRecords);
    PanEdit->setEnabled(mayChangeRecords);

    ApplyWindowColors(this, WindowFamily::Dialog);
    // The grid gets its background after the window colours, so that they do not replace it.
    QPalette gridPalette = DBGridLookUp->palette();
    gridPalette.setColor(QPalette::Base, ColorPalette[GridEntry]);
    DBGridLookUp->setPalette(gridPalette);
    EdtValue->setEnabled(false);

    const QStringList facts = listOf(m_lookUp.FactText);
    const QStringList shown = listOf(m_lookUp.DisplayText);
    // Pairs stored values with shown texts by position; with "0,1" and "no,yes" the value 0 is
    // shown as "no". Extra entries in the longer list are ignored.
    for (int i = 0; i < facts.size() && i < shown.size(); ++i)
        m_displayTexts.insert(facts.at(i), shown.at(i));

    const QStringList names = listOf(m_lookUp.FieldNames);
    const QStringList captions = listOf(m_lookUp.FieldCaptions);
    DsLookUp->clearColumns();
    // Columns are added in the order of FieldNames, so a grid column number is also the position
    // in that list. CountIndex relies on this.
    for (int i = 0; i < names.size() && i < captions.size(); ++i)
        DsLookUp->addColumn(names.at(i), captions.at(i), 120, true);

    const QStringList searchNames = listOf(m_lookUp.SearchFieldNames);
    const QStringList searchCaptions = listOf(m_lookUp.SearchFieldCaptions);
    // Signals are blocked because adding the first item changes the current index and would run
    // ComboBoxItemChange on a half filled list. Afterwards index 0 is already current and
    // setCurrentIndex sends no signal, so the handler is called directly.
    ComboBoxItem->blockSignals(true);
    ComboBoxItem->clear();
    ComboBoxItem->addItem(NoCondition);
    for (int i = 0; i < searchNames.size() && i < searchCaptions.size(); ++i) {
        ComboBoxItem->addItem(searchCaptions.at(i));
        m_searchFields.insert(searchCaptions.at(i), searchNames.at(i));
    }
    ComboBoxItem->blockSignals(false);
    ComboBoxItem->setCurrentIndex(0);
    ComboBoxItemChange(0);

    // Multi mode selects whole rows, which PanConfirmClick and CellColorEntry read through the
    // selection model. Single mode selects one cell, and the current index decides the colour.
    if (m_lookUp.ExistMulti) {
        DBGridLookUp->setSelectionMode(QAbstractItemView::ExtendedSelection);
        DBGridLookUp->setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        DBGridLookUp->setSelectionMode(QAbstractItemView::SingleSelection);
        DBGridLookUp->setSelectionBehavior(QAbstractItemView::SelectItems);
    }

    // Counted without the often-used condition and before anything is opened: the count picks the
    // wording of the empty notice and decides whether falling back to the whole list can help.
    const LookUpStatement count = LookUpCountStatement(statementParts());
    m_listHasRecords = DM->accountSet().scalar(count.sql, count.params).toLongLong() > 0;
    // The dialog starts with the often-used records whenever the caller gave a condition for them.
    m_oftenMode = !m_often.trimmed().isEmpty();
    openStatement(
        LookUpSearchStatement(statementParts(), m_oftenMode, false, {}, {}, DM->accountSet().dialect()).statement);
    // Nothing used often yet: the whole list is offered at once.
    if (m_oftenMode && QryLookUp->isEmpty() && m_listHasRecords) {
        m_oftenMode = false;
        openStatement(
            LookUpSearchStatement(statementParts(), false, false, {}, {}, DM->accountSet().dialect()).statement);
    }

    KvQuery->FieldCaptions = m_lookUp.FieldCaptions;
    KvQuery->FieldNames = m_lookUp.FieldNames;
    KvQuery->FieldTypes = m_lookUp.FieldTypes;

    // The larger layout has no search row: its controls are hidden and the grid moves up into
    // their place, 670 - 90 - 16 = 564 pixels wide.
    if (m_lookUp.ExistSize) {
        setFixedSize(670, 394);
        move(120, 107);
        for (QWidget *w : QList<QWidget *> { LabItem, ComboBoxItem, EdtItem, PanFindBtn, LabValue, EdtValue })
            w->hide();
        DBGridLookUp->setGeometry(8, 11, 670 - 90 - 16, 348);
        PanBtn->setGeometry(670 - 92, 0, 90, 394);
    }
    // Comes after the ExistSize branch, because it widens the size the dialog has now; a later
    // setFixedSize would undo it.
    fitButtonColumn();
    DBGridLookUp->setFocus();
}

void TFormLookUpDialog::fitButtonColumn()
{
    // The captions decide the width: no button may cut its text in the
    // fonts the machine has.
    // A button's own size hint holds its caption with the padding and frame
    // of its face.
    int widest = 72;
    for (TKvPanel *button : PanBtn->findChildren<TKvPanel *>())
        widest = qMax(widest, button->sizeHint().width());
    // The panel needs the button width plus its two margins of 9. At 72 this is 72 - 90 + 18 = 0
    // and nothing changes; a button 100 wide gives 28, so the panel grows to 118 and a 561 wide
    // dialog to 589.
    const int extra = widest - PanBtn->width() + 18;
    if (extra <= 0)
        return;
    for (TKvPanel *button : PanBtn->findChildren<TKvPanel *>())
        button->setFixedSize(widest, button->height());
    PanBtn->setGeometry(PanBtn->x(), PanBtn->y(), PanBtn->width() + extra, PanBtn->height());
    setFixedSize(width() + extra, height());
}

// Keeps the covering field, the searched column and the value field in step with the box. The
// no-condition entry has no mapping, so m_searchField becomes empty, and the old value is cleared
// so that it cannot return with the next item.
void TFormLookUpDialog::ComboBoxItemChange(int index)
{
    const QString caption = ComboBoxItem->itemText(index);
    EdtItem->setText(caption);
    m_searchField = m_searchFields.value(caption);
    if (index <= 0) {
        EdtValue->clear();
        EdtValue->setEnabled(false);
    } else {
        EdtValue->setEnabled(true);
    }
}

// Every list shown passes through here. It replaces the statement of QryLookUp and rebuilds all
// state that depends on the rows, so callers need not reset any of it.
void TFormLookUpDialog::openStatement(const LookUpStatement &statement)
{
    QryLookUp->close();
    QryLookUp->setSql(statement.sql, statement.params);
    QryLookUp->open();
    // An empty list says so, and how to fill it when the lookup can add; a
    // search that finds nothing in a list with records says that instead.
    if (m_listHasRecords)
        LabEmpty->setText(QStringLiteral("没有符合条件的记录。"));
    else
        LabEmpty->setText(!PanAdd->isHidden() && PanAdd->isEnabled()
                ? QStringLiteral("没有可选的记录，可按“新增”添加。")
                : QStringLiteral("没有可选的记录。"));
    LabEmpty->setVisible(QryLookUp->isEmpty());
    // The flags are collected once by walking all rows, so painting a cell can look up its row
    // without moving the data set. Controls are disabled during the walk to keep the grid from
    // following it.
    m_categoryRows.clear();
    if (!m_lookUp.FlagFieldName.isEmpty()) {
        QryLookUp->disableControls();
        for (QryLookUp->first(); !QryLookUp->eof(); QryLookUp->next())
            m_categoryRows.append(!QryLookUp->fieldByName(m_lookUp.FlagFieldName).asBoolean());
        QryLookUp->enableControls();
    }
    // The walk ends past the last row, so the data set returns to the first one before it is made
    // current in the grid.
    QryLookUp->first();
    if (!QryLookUp->isEmpty()) {
        DBGridLookUp->setCurrentIndex(DsLookUp->index(0, 0));
        if (m_lookUp.ExistMulti)
            DBGridLookUp->selectRow(0);
    }
    // Cell colours depend on m_categoryRows, which changed after the data was opened, so the grid
    // is painted again.
    DBGridLookUp->viewport()->update();
}

void TFormLookUpDialog::refuse(const QString &text)
{
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("W"), text, QStringLiteral("确定"));
}

// Passing AssignField as the order fields is what sorts the list by the returned columns.
LookUpStatementParts TFormLookUpDialog::statementParts() const
{
    return { m_base, m_baseParams, m_often, m_oftenParams, m_lookUp.AssignField };
}

// Runs the current mode together with the chosen item and value. A refusal, such as an item
// without a value, returns before openStatement and leaves the present list as it is.
void TFormLookUpDialog::search()
{
    const LookUpSearch found = LookUpSearchStatement(statementParts(), m_oftenMode, ComboBoxItem->currentIndex() > 0,
        m_searchField, EdtValue->text(), DM->accountSet().dialect());
    if (!found.problem.isEmpty()) {
        refuse(found.problem);
        return;
    }
    openStatement(found.statement);
    DBGridLookUp->setFocus();
}

void TFormLookUpDialog::PanAllClick()
{
    // The mode is stored, not passed, so a later search started with Enter in EdtValue stays in
    // it.
    m_oftenMode = false;
    search();
}

void TFormLookUpDialog::PanOftenClick()
{
    m_oftenMode = true;
    search();
}

// The condition applies to the full list, whatever the mode and search item are; neither is
// changed, so the next search uses them again. An empty condition leaves the list alone.
void TFormLookUpDialog::PanGoodClick()
{
    QString condition;
    QVariantList values;
    KvQuery->Execute(condition, values);
    if (condition.isEmpty())
        return;
    openStatement(LookUpConditionStatement(statementParts(), condition, values));
}

void TFormLookUpDialog::PanChecktAllClick()
{
    if (m_lookUp.ExistMulti)
        DBGridLookUp->selectAll();
}

// Without a flag field no row is a category. With one, an empty list counts as a category, so
// callers refuse before they read a field from a row that does not exist.
bool TFormLookUpDialog::currentRowIsCategory() const
{
    if (m_lookUp.FlagFieldName.isEmpty())
        return false;
    if (QryLookUp->isEmpty())
        return true;
    return !QryLookUp->fieldByName(m_lookUp.FlagFieldName).asBoolean();
}

bool TFormLookUpDialog::recordDialogAllowed() const
{
    // The same right as the master file's browser in the menu; a list that
    // names no such command, or has no dialog of its own records, adds and
    // changes nothing.
    if (m_recordDialogClass.isEmpty())
        return false;
    // A negative command means that the form name has no master file command, and the right is
    // then denied without asking the menu.
    const int command = MasterFileCommand(m_lookUp.FormName);
    return command >= 0 && MenuCommandAllowed(command);
}

// Checks the right again, since the button state is set only once, at the first show. The global
// edit state is set before the window opens, and the list is searched again after openWindow
// returns.
void TFormLookUpDialog::openRecordDialog(bool adding)
{
    if (m_recordDialogClass.isEmpty())
        return;
    if (!recordDialogAllowed()) {
        refuse(QStringLiteral("你没有此项操作的权限！"));
        return;
    }
    if (!adding && !m_lookUp.FlagFieldName.isEmpty() && currentRowIsCategory()) {
        refuse(QStringLiteral("此字段的值不是最明细,不允许修改！"));
        return;
    }
    const FormKindScope kind(m_lookUp.FormName);
    if (adding) {
        EditMode = QStringLiteral("New");
        EditKeyValue.clear();
    } else {
        // The key is read while the data set is still open, because it is closed a few lines
        // below. An empty list, a missing key field and an empty key all end in the same refusal.
        const QString key = QryLookUp->isEmpty() || m_lookUp.KeyFieldName.isEmpty()
            ? QString()
            : QryLookUp->fieldByName(m_lookUp.KeyFieldName).asString();
        if (key.isEmpty()) {
            refuse(QStringLiteral("请选择最明细记录记录！"));
            return;
        }
        EditKeyValue = key;
        EditMode = QStringLiteral("Edit");
        QryLookUp->close();
    }
    // Taken from the full list, not the rows on screen, because the list shown after adding is the
    // full one too. Otherwise records hidden by a search would look new.
    const QStringList keysBefore = adding ? allKeys() : QStringList();
    WindowRegistry::openWindow(m_recordDialogClass);
    if (!adding) {
        search();
        return;
    }
    // The record just added is shown and current, often used or not.
    m_listHasRecords = true;
    m_oftenMode = false;
    // Going back to index 0 drops the search item, so search() neither narrows the list nor
    // refuses for a missing value.
    ComboBoxItem->setCurrentIndex(0);
    search();
    const QStringList keysAfter = listedKeys();
    // No additional key means nothing was added, and the first row, set by openStatement, stays
    // current.
    if (keysAfter.size() <= keysBefore.size())
        return;
    // The first key not known before marks the new record: A, C before and A, B, C after selects
    // row 1. Data set and grid are both moved there.
    for (int row = 0; row < keysAfter.size(); ++row) {
        if (!keysBefore.contains(keysAfter.at(row))) {
            QryLookUp->moveTo(row);
            DBGridLookUp->setCurrentIndex(DsLookUp->index(row, 0));
            break;
        }
    }
}

// Without a key field the first assign field identifies a row: "code,name" gives "code". The
// result is empty when neither is set.
QString TFormLookUpDialog::keyField() const
{
    return m_lookUp.KeyFieldName.isEmpty() ? listOf(m_lookUp.AssignField).value(0) : m_lookUp.KeyFieldName;
}

// Uses a select of its own, so the open list and its current row are not disturbed.
QStringList TFormLookUpDialog::allKeys() const
{
    QStringList keys;
    const QString field = keyField();
    if (field.isEmpty())
        return keys;
    const LookUpStatement all
        = LookUpSearchStatement(statementParts(), false, false, {}, {}, DM->accountSet().dialect()).statement;
    for (const QSqlRecord &row : DM->accountSet().select(all.sql, all.params))
        keys << row.value(field).toString();
    return keys;
}

QStringList TFormLookUpDialog::listedKeys() const
{
    QStringList keys;
    const QString field = keyField();
    if (!QryLookUp->isActive() || field.isEmpty())
        return keys;
    // The walk moves the current record, so its number is kept and restored before the controls
    // are enabled again. A list that is not open gives no keys.
    const int current = QryLookUp->recNo();
    QryLookUp->disableControls();
    for (QryLookUp->first(); !QryLookUp->eof(); QryLookUp->next())
        keys << QryLookUp->fieldByName(field).asString();
    if (!QryLookUp->isEmpty())
        QryLookUp->moveTo(qMax(0, current));
    QryLookUp->enableControls();
    return keys;
}

void TFormLookUpDialog::PanAddClick()
{
    openRecordDialog(true);
}

void TFormLookUpDialog::PanEditClick()
{
    openRecordDialog(false);
}

// Reads the data set's current record, so the caller must have moved to the wanted row. With
// "code,name" a row of 01 and Bolt gives "01,Bolt".
QString TFormLookUpDialog::assignValuesOfCurrentRow() const
{
    QStringList values;
    for (const QString &field : listOf(m_lookUp.AssignField))
        values << QryLookUp->fieldByName(field).asString();
    return values.join(QLatin1Char(','));
}

void TFormLookUpDialog::PanConfirmClick()
{
    if (m_lookUp.ExistMulti) {
        QList<int> rows;
        for (const QModelIndex &index : DBGridLookUp->selectionModel()->selectedRows())
            rows << index.row();
        if (rows.isEmpty())
            return;
        // Rows are sorted because the selection does not promise list order: rows 3 and 1 are
        // returned as 1, then 3.
        std::sort(rows.begin(), rows.end());
        m_picked.clear();
        for (int row : rows) {
            QryLookUp->moveTo(row);
            m_picked << assignValuesOfCurrentRow();
        }
        accept();
        return;
    }
    // Tested before the empty check, so an empty list with a flag field gets this message, while
    // one without a flag field is left silently.
    if (!m_lookUp.FlagFieldName.isEmpty() && currentRowIsCategory()) {
        refuse(QStringLiteral("此字段的值不是最明细！"));
        return;
    }
    // An empty list has no row to choose.
    if (QryLookUp->isEmpty())
        return;
    m_picked = QStringList { assignValuesOfCurrentRow() };
    accept();
}

QString TFormLookUpDialog::CellText(int row, int column) const
{
    const QString text = DsLookUp->data(DsLookUp->index(row, column), Qt::DisplayRole).toString();
    // The administrator's code is replaced before the display map is consulted, in whichever
    // column it appears.
    if (text == AdministratorCode)
        return ShownStaffCode(text);
    // A value without an entry in the map is shown as an empty cell.
    if (m_lookUp.ExistDisplay && column == m_lookUp.CountIndex)
        return m_displayTexts.value(text);
    return text;
}

// In multi mode a selected row wins over the stripes; row 0 takes the odd entry and row 1 the even
// one. In single mode the current cell wins over the category colour, and the grid colour is the
// rest.
int TFormLookUpDialog::CellColorEntry(int row, int column) const
{
    if (m_lookUp.ExistMulti) {
        if (DBGridLookUp->selectionModel()->isRowSelected(row, QModelIndex()))
            return SelectedEntry;
        return (row + 1) % 2 == 1 ? OddRowEntry : EvenRowEntry;
    }
    const QModelIndex current = DBGridLookUp->currentIndex();
    if (current.row() == row && current.column() == column)
        return SelectedEntry;
    // The size test also covers lookups without a flag field, where m_categoryRows stays empty.
    if (row < m_categoryRows.size() && m_categoryRows.at(row))
        return CategoryEntry;
    return GridEntry;
}

// The special cases for Enter come before FormKeyDown, which would turn the key into a focus move.
// On a button the key is passed on, so that the button itself handles it.
bool TFormLookUpDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool inGrid = watched == DBGridLookUp || watched == DBGridLookUp->viewport();
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && qobject_cast<TKvPanel *>(watched))
            return false;
        if (enter && watched == EdtValue) {
            search();
            return true;
        }
        if (enter && inGrid) {
            PanConfirmClick();
            return true;
        }
        if (FormKeyDown(key))
            return true;
    }
    // EdtItem is read-only and covers the combo box, so a click on it opens the list of the box
    // beneath.
    if (event->type() == QEvent::MouseButtonPress && watched == EdtItem) {
        ComboBoxItem->setFocus();
        ComboBoxItem->showPopup();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the key was used, which stops it from reaching the control that had the focus.
bool TFormLookUpDialog::FormKeyDown(QKeyEvent *event)
{
    // Enter on the number pad carries KeypadModifier; without removing it, that key would count as
    // modified and not move the focus.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mods != Qt::NoModifier)
            return false;
        FocusNextControl(this);
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_O:
        if (mods == Qt::AltModifier) {
            PanConfirmClick();
            return true;
        }
        if (mods == Qt::ControlModifier) {
            ComboBoxItem->setFocus();
            ComboBoxItem->showPopup();
            return true;
        }
        return false;
    case Qt::Key_Q:
        if (mods == Qt::AltModifier) {
            reject();
            return true;
        }
        return false;
    case Qt::Key_C:
        // While no search item is chosen EdtValue is disabled, and the key goes on to the focused
        // control.
        if (mods == Qt::ControlModifier && EdtValue->isEnabled()) {
            EdtValue->setFocus();
            return true;
        }
        return false;
    default:
        return false;
    }
}
