/*
 * Common behaviour of the dialogs that edit a record with a levelled code: the category is picked
 * in a combo and the record's own segment typed beside it. The first show reads the mode, key and
 * code levels, then showMode() fills the window. OK and New share one path of check(), save() and
 * remembering the new key; New then starts another record in the same window. Closing passes
 * through done(), which refreshes lookups after a save.
 */
#include "masterdata/RecordDialog.h"

#include "masterdata/CategoryCommands.h"
#include "core/UntGlobal.h"
#include "core/UntDm.h"
#include "core/LoginState.h"
#include "platform/dataset/DataSet.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace masterdata;

namespace {

// The file's list in the browser, which follows a save-and-new.
platform::DataSet *browserList(CodedFile file)
{
    switch (file) {
    case CodedFile::Ware:
        return &DM->QryWare;
    case CodedFile::Subject:
        return &DM->QrySubject;
    case CodedFile::Corp:
        return &DM->QryCorp;
    case CodedFile::StoreRoom:
        return &DM->QryStoreRoom;
    }
    // Reached for a value not listed above; PanelNewClick tests for null before using the list.
    return nullptr;
}

} // namespace

TRecordDialog::TRecordDialog(CodedFile file, QWidget *parent)
    : QDialog(parent)
    , m_info(codedFileInfo(file))
{
    ParentCode = MakeMirrorCombo(this, QStringLiteral("ParentCode"));
    EditCode = new QLineEdit(this);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    SetUpCodeEdit(EditCode, file);
    connect(EditCode, &QLineEdit::textChanged, this, [this] { CheckIllegalChars(EditCode); });
    PanelNew = new TKvPanel(QStringLiteral("新增(&N)"), this);
    PanelNew->setObjectName(QStringLiteral("PanelNew"));
    PanelOK = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanelOK->setObjectName(QStringLiteral("PanelOK"));
    PanelExit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    PanelExit->setObjectName(QStringLiteral("PanelExit"));
    for (TKvPanel *panel : {PanelNew, PanelOK, PanelExit})
        panel->setColorFamily(WindowFamily::Dialog);
    connect(PanelNew, &TKvPanel::clicked, this, &TRecordDialog::PanelNewClick);
    connect(PanelOK, &TKvPanel::clicked, this, [this] { PanelOKClick(true); });
    connect(PanelExit, &TKvPanel::clicked, this, [this] { done(QDialog::Accepted); });
    // activated fires only when the user picks an entry, so selecting the category from code in
    // showEvent does not run the handler and clear the typed segment.
    connect(ParentCode.combo, &QComboBox::activated, this, &TRecordDialog::ComboBoxParentCodeChange);
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        EditKeyToCombo(this, event->key(), event->modifiers());
        return FormKeyDown(event);
    });
}

void TRecordDialog::placeButtons(QLayout *layout)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(PanelNew);
    row->addWidget(PanelOK);
    row->addWidget(PanelExit);
    if (auto *box = qobject_cast<QBoxLayout *>(layout))
        box->addLayout(row);
}

bool TRecordDialog::atBranch() const
{
    return CurrentUnitSign != 0;
}

QString TRecordDialog::fullCode() const
{
    return CodeLevels::fullCode(m_category, EditCode->text().trimmed());
}

// A set flag answers at once and saves the query. The query goes by m_key, the stored code,
// whatever the edit holds now.
bool TRecordDialog::recordUsed(bool usedFlag) const
{
    return usedFlag || isCodeUsed(DM->accountSet(), m_info, m_key);
}

QFormLayout *TRecordDialog::buildCodeGroup(QWidget *parent, const QString &title, const QString &codeLabel)
{
    GroupCode = new QGroupBox(title, parent);
    auto *form = new QFormLayout(GroupCode);
    ParentCode.container->setParent(GroupCode);
    EditCode->setParent(GroupCode);
    form->addRow(QStringLiteral("类别编码"), ParentCode.container);
    form->addRow(codeLabel, EditCode);
    return form;
}

void TRecordDialog::showNew(const QString &title, const QList<QLineEdit *> &emptied)
{
    setWindowTitle(title);
    ParentCode.setEnabled(true);
    EditCode->setEnabled(true);
    for (QLineEdit *field : emptied)
        field->clear();
    // With a key present the segment length stays as already set, by showEvent or by the last
    // choice of category; only a start without a key falls back to the first level.
    if (m_key.isEmpty())
        setSegmentLength(m_levels.levelLength(1), false);
}

// Returns true only when the record is in use and its code has been locked. At a branch the parts
// and both save buttons are disabled and the result is false, without a message.
bool TRecordDialog::showStored(const QList<QWidget *> &parts, bool usedFlag, const QString &usedMessage)
{
    const bool head = !atBranch();
    for (QWidget *part : parts) {
        // Entries of the list may be null and are skipped.
        if (part)
            part->setEnabled(head);
    }
    PanelNew->setEnabled(head);
    PanelOK->setEnabled(head);
    if (!head || !recordUsed(usedFlag))
        return false;
    ParentCode.setEnabled(false);
    EditCode->setEnabled(false);
    Refuse(QStringLiteral("I"), usedMessage);
    return true;
}

void TRecordDialog::setSegmentLength(int length, bool empty)
{
    // No length limit on the edit: a longer code is refused at the save with
    // the level's length, never cut without a word.
    m_segmentLength = length;
    if (empty)
        EditCode->clear();
}

// The setup runs once, on the first show, so EditMode and EditKeyValue must be set before then.
// Later shows keep the state the dialog has.
void TRecordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    ApplyWindowColors(this, WindowFamily::Dialog);
    m_mode = saveModeFrom(EditMode);
    m_key = EditKeyValue;
    // The levels come first: both the position of the key and the category list are worked out
    // from them.
    m_levels = CodeLevels::read(DM->accountSet(), m_info.file);
    const CodePosition position = m_levels.position(m_key);
    m_category = position.category;
    setSegmentLength(position.segmentLength, false);
    FillCategoryList(ParentCode.combo, DM->accountSet(), m_info.file, m_levels, m_info.uncategorisedText);
    SelectCategory(ParentCode.combo, m_category);
    // Read back from the combo, so that m_category matches the entry really selected, even if the
    // wanted category was not in the list.
    m_category = CategoryOfEntry(ParentCode.combo->currentText());
    ParentCode.showSelected();
    showMode();
}

void TRecordDialog::ComboBoxParentCodeChange()
{
    m_category = CategoryOfEntry(ParentCode.combo->currentText());
    ParentCode.showSelected();
    // At the top the own segment is a first-level code, and what was typed is kept.
    if (m_category == CodeLevels::AllCategory) {
        setSegmentLength(m_levels.levelLength(1), false);
        return;
    }
    const int k = m_levels.levelOf(m_category);
    // A category at level k takes segments of level k + 1: under a level 1 category the length of
    // level 2 applies, and the old segment is cleared. The bound keeps k + 1 within the defined
    // levels.
    if (k >= 1 && k < m_levels.count())
        setSegmentLength(m_levels.levelLength(k + 1), true);
}

// Checks and saves, returning false on a refusal with the dialog still open. byButton is false
// when PanelNewClick calls it, which moves the focus itself and needs the window to stay.
bool TRecordDialog::PanelOKClick(bool byButton)
{
    // Moving the focus makes the edit in use lose it, so whatever runs on leaving that edit
    // happens before check().
    if (byButton)
        PanelOK->setFocus();
    m_checkFailed = false;
    if (const CheckResult failed = check()) {
        m_checkFailed = true;
        Refuse(QStringLiteral("I"), failed->message, fieldFor(failed->field));
        return false;
    }
    const QString code = fullCode();
    save();
    m_saved = true;
    // The key changes only after save(); until then m_key still names the row as it was stored.
    m_key = code;
    EditKeyValue = code;
    // A record saved at the top leaves this empty, so the next new one starts without a key.
    m_lastSaved = m_category == CodeLevels::AllCategory ? QString() : code;
    if (byButton)
        done(QDialog::Accepted);
    return true;
}

void TRecordDialog::PanelNewClick()
{
    PanelNew->setFocus();
    if (!PanelOKClick(false))
        return;
    if (MasterBrowserOpen) {
        platform::DataSet *list = browserList(m_info.file);
        if (list && list->isActive()) {
            // The controls are held off while the list is reloaded and put back on the saved
            // record, so they do not follow the steps between.
            list->disableControls();
            list->requery();
            // EditKeyValue is still the full code just saved; it is replaced by m_lastSaved only
            // further down, so this must run first.
            list->locate(m_info.codeColumn, EditKeyValue, true);
            list->enableControls();
        }
    }
    m_mode = SaveMode::New;
    EditMode = QStringLiteral("New");
    m_key = m_lastSaved;
    EditKeyValue = m_lastSaved;
    showMode();
    afterSaveAndNew();
    EditCode->setFocus();
}

// Qt sends Escape and the window's close button here, so closesWithOk() decides which result they
// report.
void TRecordDialog::reject()
{
    done(closesWithOk() ? QDialog::Accepted : QDialog::Rejected);
}

void TRecordDialog::done(int result)
{
    // Lookups over the file see the new or changed record.
    platform::DataSet *lookup = nullptr;
    if (m_info.file == CodedFile::Corp)
        lookup = &DM->TblCorpCode;
    else if (m_info.file == CodedFile::Ware)
        lookup = &DM->TblLookup;
    // m_saved stays set through any number of save-and-new rounds, so one reopening at the close
    // covers them all. Without a save, or for files other than these two, no lookup is reopened.
    if (m_saved && lookup && lookup->connection()) {
        lookup->close();
        lookup->open();
    }
    QDialog::done(result);
}
