/*
 * Shows a frameless dialog in which a condition is put together in a grid. One combo box per list
 * column is shared by all rows: a click lays it over the cell, and a pick or the loss of focus
 * copies its text into the cell and hides it. Value cells are typed into directly through a
 * restricting editor. OK first commits whatever is still open, then passes the grid's texts to
 * BuildKvQueryCondition(), and closes the dialog only when no error comes back.
 */
#include "core/KvQueryDialog.h"

#include "core/GlobalSettings.h"
#include "core/KvQuery.h"

#include "platform/prompt/PromptSeam.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

constexpr int FieldColumn = 0;
constexpr int OperatorColumn = 1;
constexpr int ValueColumn = 2;
constexpr int JoinColumn = 3;
constexpr int RowHeight = 20;
constexpr int StartRows = 6;

// Value cells take no blank and none of ! " # $ % & ' ( ) * + : ; < = > ? ^ |.
class ValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            // The ranges jump over comma, hyphen, point and slash, so a date such as 2024-01-05 or
            // a negative number can be typed.
            static const QRegularExpression allowed(QStringLiteral("[^ \\x21-\\x2B\\x3A-\\x3F\\x5E\\x7C]*"));
            edit->setValidator(new QRegularExpressionValidator(allowed, edit));
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return editor;
    }
};

// Gives the cell's item, creating it when the grid has none. Outside the value column the item is
// not editable, so its text can come only from the lists; the grid owns the item once it is set.
QTableWidgetItem *cellItem(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (column != ValueColumn)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        else
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

TFrmQueryDialog::TFrmQueryDialog(const QString &fieldCaptions, const QString &fieldNames, const QString &fieldTypes,
                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_fields(KvQueryFields(fieldCaptions, fieldNames, fieldTypes))
{
    setObjectName(QStringLiteral("FrmQueryDialog"));
    buildUi();
}

void TFrmQueryDialog::buildUi()
{
    setFixedSize(460, 216);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 460, 216);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);

    SGrdQuery = new QTableWidget(StartRows, 4, Panel1);
    SGrdQuery->setObjectName(QStringLiteral("SGrdQuery"));
    SGrdQuery->setGeometry(10, 10, 440, 160);
    SGrdQuery->setHorizontalHeaderLabels(
        {QStringLiteral("字段名称"), QStringLiteral("运算符"), QStringLiteral("值"), QStringLiteral("连接符")});
    SGrdQuery->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    SGrdQuery->verticalHeader()->hide();
    SGrdQuery->verticalHeader()->setDefaultSectionSize(RowHeight);
    const int widths[4] = {149, 86, 125, 56};
    for (int c = 0; c < 4; ++c)
        SGrdQuery->setColumnWidth(c, widths[c]);
    SGrdQuery->setItemDelegateForColumn(ValueColumn, new ValueDelegate(SGrdQuery));
    // Includes the change of the current cell, so a value cell opens its editor as soon as it is
    // reached. The other cells stay closed because their items are not editable.
    SGrdQuery->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int r = 0; r < StartRows; ++r)
        for (int c = 0; c < 4; ++c)
            cellItem(SGrdQuery, r, c);
    connect(SGrdQuery, &QTableWidget::cellClicked, this, &TFrmQueryDialog::SGrdQuerySelectCell);

    // The lists are children of Panel1, not of the grid, and start hidden with nothing chosen.
    // Both ways of leaving one, picking an item and losing the focus, lead to listLeft().
    auto makeList = [this](const QString &name, const QStringList &items) {
        auto *list = new QComboBox(Panel1);
        list->setObjectName(name);
        list->addItems(items);
        list->setCurrentIndex(-1);
        list->hide();
        list->installEventFilter(this);
        connect(list, &QComboBox::activated, this, [this, list](int) { listLeft(list); });
        return list;
    };
    QStringList fieldCaptions;
    for (const TKvQueryField &field : m_fields)
        fieldCaptions << field.caption;
    CBxFields = makeList(QStringLiteral("CBxFields"), fieldCaptions);
    CBxOperator = makeList(QStringLiteral("CBxOperator"), KvQueryOperatorCaptions());
    CBxJoin = makeList(QStringLiteral("CBxJoin"), KvQueryJoinCaptions());

    auto makeButton = [this](const QString &name, const QString &caption, int left) {
        auto *button = new QPushButton(caption, Panel1);
        button->setObjectName(name);
        button->setGeometry(left, 180, 75, 25);
        return button;
    };
    BtnAddRow = makeButton(QStringLiteral("BtnAddRow"), QStringLiteral("增加行"), 40);
    BtnReset = makeButton(QStringLiteral("BtnReset"), QStringLiteral("重置"), 140);
    BtnOk = makeButton(QStringLiteral("BtnOk"), QStringLiteral("执行"), 240);
    BtnCancel = makeButton(QStringLiteral("BtnCancel"), QStringLiteral("取消"), 340);
    connect(BtnAddRow, &QPushButton::clicked, this, &TFrmQueryDialog::BtnAddRowClick);
    connect(BtnReset, &QPushButton::clicked, this, &TFrmQueryDialog::BtnResetClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFrmQueryDialog::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QComboBox *TFrmQueryDialog::listOfColumn(int column) const
{
    switch (column) {
    case FieldColumn:
        return CBxFields;
    case OperatorColumn:
        return CBxOperator;
    case JoinColumn:
        return CBxJoin;
    default:
        return nullptr;
    }
}

// A click in the value column finds no list and returns at once, leaving the cell to its editor.
void TFrmQueryDialog::SGrdQuerySelectCell(int row, int column)
{
    QComboBox *list = listOfColumn(column);
    if (!list)
        return;
    for (QComboBox *other : {CBxFields, CBxOperator, CBxJoin})
        if (other != list)
            other->hide();
    // Changed only after the other lists are hidden: if hiding one makes it lose the focus,
    // listLeft() must still see the old cell and not write an old choice into the new one.
    m_listCell = {row, column};
    const QRect cell = SGrdQuery->visualRect(SGrdQuery->model()->index(row, column));
    // visualRect() counts from the grid's viewport, while the list is placed in Panel1, so the
    // corner has to be mapped across.
    const QPoint corner = SGrdQuery->viewport()->mapTo(Panel1, cell.topLeft());
    list->setGeometry(corner.x(), corner.y(), SGrdQuery->columnWidth(column), RowHeight);
    // Reopening a cell shows its earlier choice; a cell without one starts at -1, and leaving it
    // then changes nothing.
    list->setCurrentIndex(m_lastChosen.value(m_listCell, -1));
    list->show();
    list->raise();
    // Without the focus the list would get no FocusOut later and would stay open over the grid.
    list->setFocus();
}

// Can be reached twice for one choice, by the pick and by the focus loss that follows hiding. The
// visibility check and the index reset to -1 before hide() keep the second call from storing
// anything.
void TFrmQueryDialog::listLeft(QComboBox *list)
{
    if (!list->isVisible())
        return;
    const int index = list->currentIndex();
    if (index >= 0 && m_listCell.first >= 0) {
        cellItem(SGrdQuery, m_listCell.first, m_listCell.second)->setText(list->itemText(index));
        m_lastChosen.insert(m_listCell, index);
    }
    list->setCurrentIndex(-1);
    list->hide();
}

bool TFrmQueryDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *list = qobject_cast<QComboBox *>(watched);
        // Opening the drop-down takes the focus from the box itself; counting that as leaving
        // would hide the list before an item could be picked.
        if (list && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            listLeft(list);
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmQueryDialog::BtnAddRowClick()
{
    // Rows are added at the end only, so the (row, column) keys in m_lastChosen keep pointing to
    // the same cells.
    const int row = SGrdQuery->rowCount();
    SGrdQuery->insertRow(row);
    for (int c = 0; c < 4; ++c)
        cellItem(SGrdQuery, row, c);
}

void TFrmQueryDialog::BtnResetClick()
{
    for (QComboBox *list : {CBxFields, CBxOperator, CBxJoin}) {
        // The index goes first, so a focus loss caused by hide() finds nothing to write into the
        // grid.
        list->setCurrentIndex(-1);
        list->hide();
    }
    for (int r = 0; r < SGrdQuery->rowCount(); ++r)
        for (int c = 0; c < 4; ++c)
            cellItem(SGrdQuery, r, c)->setText(QString());
    // Otherwise a cleared cell would offer its old choice again when clicked, and leaving it would
    // put the text back. Added rows stay.
    m_lastChosen.clear();
    SGrdQuery->setCurrentCell(0, 0);
    SGrdQuery->setFocus();
}

QList<TKvQueryRow> TFrmQueryDialog::rows() const
{
    QList<TKvQueryRow> list;
    for (int r = 0; r < SGrdQuery->rowCount(); ++r) {
        auto text = [&](int c) { return SGrdQuery->item(r, c) ? SGrdQuery->item(r, c)->text() : QString(); };
        list.append({text(FieldColumn), text(OperatorColumn), text(ValueColumn), text(JoinColumn)});
    }
    return list;
}

void TFrmQueryDialog::showStandardMessage(const QString &text)
{
    // When the seam takes the text, no message box opens.
    if (platform::PromptSeam::take(QStringLiteral("message"), text))
        return;
    QMessageBox::information(this, AppTitle, text);
}

void TFrmQueryDialog::BtnOkClick()
{
    // Open lists and the open editor must be committed before rows() reads the grid, or the last
    // entry would be missing from the condition.
    for (QComboBox *list : {CBxFields, CBxOperator, CBxJoin})
        listLeft(list);
    // A value still being typed counts: leaving the cell commits it.
    SGrdQuery->setCurrentItem(nullptr);
    const TKvQueryResult result = BuildKvQueryCondition(m_fields, rows());
    if (!result.error.isEmpty()) {
        // The dialog stays open with the grid as it was, so the named row can be corrected.
        showStandardMessage(result.error);
        return;
    }
    // Stored before accept(), because the caller reads them as soon as the modal run returns.
    m_condition = result.condition;
    m_values = result.values;
    accept();
}

void TFrmQueryDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmQueryDialog::mousePressEvent(QMouseEvent *event)
{
    // The window has no title bar. Panel1 covers it, but a plain frame does not handle mouse
    // presses, so they pass up to here and on to m_drag.
    m_drag.press(*this, *event);
    QDialog::mousePressEvent(event);
}

void TFrmQueryDialog::mouseMoveEvent(QMouseEvent *event)
{
    m_drag.move(*this, *event);
}
