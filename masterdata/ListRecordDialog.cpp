/*
 * Runs the dialogs that add or change one record of a flat list. The base class handles buttons,
 * refusals and closing, while the simple dialog lays out its fields from the rule it is given. A
 * button click leads to SaveRecord, which collects the texts, has them checked, and then either
 * shows the refusal or writes the row. The globals EditMode and EditKeyValue decide between insert
 * and update and name the row, and saving moves them on. addButtonRow must have run before the
 * first show, because showEvent uses the buttons.
 */
#include "masterdata/ListRecordDialog.h"

#include "core/MiniCalc.h"
#include "core/UntGlobal.h"
#include "masterdata/FormParts.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace masterdata {

void SetUpAlnumCodeEdit(QLineEdit *edit, int maxLength)
{
    SetUpPlainKeys(edit);
    edit->setMaxLength(maxLength);
    // isLetterOrNumber alone also accepts Chinese characters and full-width digits, so the limit
    // to code points below 128 is what keeps codes ASCII.
    edit->setValidator(new TextRuleValidator(
        maxLength, [](QChar c) { return c.unicode() < 128 && c.isLetterOrNumber(); }, edit));
    InstallIllegalCharFilter(edit);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { CheckIllegalChars(edit); });
}

void SetUpTrimmedTextEdit(QLineEdit *edit, int maxBytes)
{
    SetUpTextEdit(edit, maxBytes);
    // editingFinished comes when the field loses focus or Enter is pressed, so spaces can still be
    // typed between words.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] { TrimEdit(edit); });
}

TListRecordDialog::TListRecordDialog(const QString &objectName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    // Subclasses fill this inner layout, while the button row goes into the outer one and so stays
    // below the content.
    m_content = new QVBoxLayout;
    layout->addLayout(m_content);
    InstallFormKeyDown(this);
}

void TListRecordDialog::addButtonRow()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanelNew = new TKvPanel(QStringLiteral("新增(&N)"), this);
    PanelNew->setObjectName(QStringLiteral("PanelNew"));
    PanelOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanelOk->setObjectName(QStringLiteral("PanelOk"));
    PanelExit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanelExit->setObjectName(QStringLiteral("PanelExit"));
    for (TKvPanel *panel : { PanelNew, PanelOk, PanelExit }) {
        panel->setColorFamily(WindowFamily::Dialog);
        buttons->addWidget(panel);
    }
    // The cast holds because the constructor installed a QVBoxLayout as the dialog's own layout.
    static_cast<QVBoxLayout *>(layout())->addLayout(buttons);
    connect(PanelNew, &TKvPanel::clicked, this, &TListRecordDialog::PanelNewClick);
    connect(PanelOk, &TKvPanel::clicked, this, &TListRecordDialog::PanelOkClick);
    connect(PanelExit, &TKvPanel::clicked, this, &TListRecordDialog::PanelExitClick);
}

bool TListRecordDialog::AtBranch()
{
    return CurrentUnitSign != 0;
}

// Reads the global afresh on each call, so the switch to "New" in PanelNewClick takes effect at
// once.
RecordMode TListRecordDialog::CurrentMode()
{
    return RecordModeFrom(EditMode);
}

void TListRecordDialog::refuse(const Refusal &refusal)
{
    m_checkFailed = true;
    // A column that was never registered gives null here; the cast below then yields null too, and
    // nothing is cleared.
    QWidget *field = m_fields.value(refusal.field);
    if (refusal.clearField) {
        if (auto *edit = qobject_cast<QLineEdit *>(field))
            edit->clear();
    }
    Refuse(refusal.icon, refusal.message, field);
}

void TListRecordDialog::PanelOkClick()
{
    // Taking the focus makes the field being edited lose it, so its editingFinished handlers
    // (trimming, the reserved code check) run before SaveRecord reads the texts.
    PanelOk->setFocus();
    if (AtBranch())
        return;
    if (SaveRecord())
        accept();
}

void TListRecordDialog::PanelNewClick()
{
    PanelNew->setFocus();
    // At a branch the test stops before SaveRecord is called; after a refusal the typed texts stay
    // for correction.
    if (AtBranch() || !SaveRecord())
        return;
    platform::DataSet *list = BrowserDataSet();
    if (MasterBrowserOpen && list) {
        list->disableControls();
        platform::Application::runGuarded([&] {
            list->close();
            list->open();
            // Relies on SaveRecord having put the saved code into EditKeyValue, and on the list
            // being reopened first so that a new row can be found.
            list->locate(BrowserKeyColumn(), EditKeyValue, true);
        });
        list->enableControls();
    }
    // Without this, a dialog opened to edit "01" would update that same row on the next save
    // instead of inserting a new one.
    EditMode = QStringLiteral("New");
    ShowMode();
    if (QWidget *first = FirstField())
        first->setFocus();
}

void TListRecordDialog::PanelExitClick()
{
    PanelExit->setFocus();
    accept();
}

// QDialog routes accept, reject, Esc and the title bar's close button through here, so the lookup
// refresh needs no other place. The result passed in is ignored.
void TListRecordDialog::done(int)
{
    if (m_saved && m_refreshOnClose) {
        platform::DataSet *lookup = m_refreshOnClose;
        platform::Application::runGuarded([lookup] {
            lookup->close();
            lookup->open();
        });
    }
    QDialog::done(QDialog::Accepted);
}

void TListRecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Dialog);
    PanelNew->setEnabled(!AtBranch());
    PanelOk->setEnabled(!AtBranch());
    // Comes last because ShowMode may open a message box, and colours and buttons should be
    // settled by then.
    ShowMode();
}

TSimpleListRecordDialog::TSimpleListRecordDialog(const ListRecordRule &rule, const QString &objectName, QWidget *parent)
    : TListRecordDialog(objectName, parent)
    , m_spec(rule)
{
    buildUi();
    if (rule.kind == QLatin1String("Dept"))
        setRefreshOnClose(&DM->TblDeptCode);
}

void TSimpleListRecordDialog::buildUi()
{
    setWindowTitle(m_spec.windowTitle);
    const auto star = [this] {
        auto *mark = new QLabel(QStringLiteral("*"), this);
        mark->setStyleSheet(QStringLiteral("color: red;"));
        return mark;
    };
    QGroupBox *group = nullptr;
    QGridLayout *grid = nullptr;
    int row = 0;
    // Starts a new box and resets the grid row; the code below writes into whichever group and
    // grid are current.
    const auto startGroup = [&](int index) {
        group = new QGroupBox(m_spec.groupCaptions.value(index), this);
        grid = new QGridLayout(group);
        row = 0;
        contentLayout()->addWidget(group);
        m_groups << group;
    };
    startGroup(0);
    EditCode = new QLineEdit(group);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    SetUpAlnumCodeEdit(EditCode, m_spec.codeMaxLength);
    connect(EditCode, &QLineEdit::editingFinished, this, &TSimpleListRecordDialog::EditCodeExit);
    grid->addWidget(new QLabel(m_spec.codeLabel + QStringLiteral("："), group), row, 0);
    grid->addWidget(EditCode, row, 1);
    grid->addWidget(star(), row++, 2);
    registerField(m_spec.codeColumn, EditCode);
    for (int i = 0; i < m_spec.fields.size(); ++i) {
        // With fieldsInFirstGroup 1 and two captions, field 0 sits beside the code and field 1
        // opens the second box. A rule with one caption keeps its fields in the first box.
        if (i == m_spec.fieldsInFirstGroup && m_spec.groupCaptions.size() > 1)
            startGroup(1);
        const ListRecordField &field = m_spec.fields[i];
        auto *edit = new QLineEdit(group);
        edit->setObjectName(QStringLiteral("Edit") + field.column);
        if (field.kind == ListValueKind::Rate) {
            SetUpPlainKeys(edit);
            edit->setMaxLength(field.maxBytes);
            InstallEditKeyFilter(edit, 1);
            InstallIllegalCharFilter(edit);
            // Needed for the double click handled in eventFilter. Qt calls the filter installed
            // last first, so this one sees the event before the filters installed above.
            edit->installEventFilter(this);
        } else {
            SetUpTrimmedTextEdit(edit, field.maxBytes);
        }
        grid->addWidget(new QLabel(field.label + QStringLiteral("："), group), row, 0);
        grid->addWidget(edit, row, 1);
        // The star follows the same test that CheckListRecord uses for a required field, so mark
        // and check cannot drift apart.
        if (!field.emptyMessage.isEmpty())
            grid->addWidget(star(), row, 2);
        ++row;
        if (field.kind == ListValueKind::Rate && !m_spec.rateNote.isEmpty())
            grid->addWidget(new QLabel(m_spec.rateNote, group), row++, 1);
        m_edits.insert(field.column, edit);
        registerField(field.column, edit);
    }
    addButtonRow();
}

// A double click on a rate field opens the calculator, created on first use and owned by the
// dialog. Returning true keeps the click from the edit, which would otherwise select text.
bool TSimpleListRecordDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const ListRecordField &field : m_spec.fields) {
            if (field.kind == ListValueKind::Rate && watched == m_edits.value(field.column)) {
                if (!m_calc)
                    m_calc = new TMiniCalc(this);
                m_calc->Popup(m_edits.value(field.column), QStringLiteral("Edit"));
                return true;
            }
        }
    }
    return TListRecordDialog::eventFilter(watched, event);
}

QWidget *TSimpleListRecordDialog::FirstField() const
{
    return EditCode;
}

platform::DataSet *TSimpleListRecordDialog::BrowserDataSet() const
{
    return &DM->QryDept;
}

// Has an effect only for a rule with a reserved code: leaving the currency code as "benweibi"
// shows the refusal, empties the field and sends the focus back.
void TSimpleListRecordDialog::EditCodeExit()
{
    if (const RefusalResult reserved = CheckReservedCode(m_spec, EditCode->text()))
        refuse(*reserved);
}

// Returns the texts untrimmed; checking and saving each trim for themselves.
ListRecordValues TSimpleListRecordDialog::values() const
{
    ListRecordValues values;
    values.code = EditCode->text();
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        values.texts.insert(it.key(), it.value()->text());
    return values;
}

void TSimpleListRecordDialog::ShowMode()
{
    const RecordMode mode = CurrentMode();
    // An earlier showing may have disabled the groups or the code field, for instance when a used
    // record was edited and "新增(&N)" then starts a new one.
    for (QWidget *group : m_groups)
        group->setEnabled(true);
    EditCode->setEnabled(true);
    if (mode == RecordMode::New) {
        setWindowTitle(m_spec.newCaption);
        EditCode->clear();
        for (QLineEdit *edit : m_edits)
            edit->clear();
        return;
    }
    setWindowTitle(m_spec.editCaption);
    // Loading can also write: at the head store it may mark the row as used.
    const std::optional<LoadedListRecord> loaded = LoadListRecord(DM->accountSet(), m_spec, EditKeyValue, !AtBranch());
    if (!loaded)
        return;
    EditCode->setText(EditKeyValue);
    for (auto it = m_edits.begin(); it != m_edits.end(); ++it)
        it.value()->setText(loaded->values.texts.value(it.key()));
    // A branch can look at the record but not change it, so the used message below would be
    // pointless there.
    if (AtBranch()) {
        for (QWidget *group : m_groups)
            group->setEnabled(false);
        return;
    }
    if (loaded->used) {
        // Only the code is locked, since documents refer to it; the other fields can still be
        // changed and saved.
        EditCode->setEnabled(false);
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), m_spec.usedMessage, QStringLiteral("确定"));
    }
}

bool TSimpleListRecordDialog::SaveRecord()
{
    clearCheckFailed();
    const RecordMode mode = CurrentMode();
    const ListRecordValues current = values();
    if (const RefusalResult refusal = CheckListRecord(DM->accountSet(), m_spec, mode, EditKeyValue, current)) {
        refuse(*refusal);
        return false;
    }
    // If this throws, for example on a rate that is not a number, the lines below are skipped: the
    // dialog does not count as saved and EditKeyValue keeps the old key.
    SaveListRecord(DM->accountSet(), m_spec, mode, EditKeyValue, current);
    markSaved();
    // After "01" is renamed to "02" the row can only be found under "02", which both the browser's
    // locate and a further save in edit mode need.
    EditKeyValue = current.code.trimmed();
    return true;
}

} // namespace masterdata
