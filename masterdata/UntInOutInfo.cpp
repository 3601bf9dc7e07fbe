/*
 * Lets the user enter or change one item of a list picked by FormKind, with code, name, linked
 * subject and either a kind or a remark. ShowMode comes first: it has ApplyList pick the list and
 * lay out the groups, then clears the fields or loads the stored record. The subject edit shows a
 * name or a code depending on focus, while m_subjectCode keeps the code that is saved. SaveRecord
 * gathers the fields into a record, lets CheckInOutRecord refuse it and only then writes it.
 */
#include "masterdata/UntInOutInfo.h"

#include "core/KvLookUp.h"
#include "core/UntGlobal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

using namespace masterdata;

TFrmInOutInfo *FrmInOutInfo = nullptr;

TFrmInOutInfo::TFrmInOutInfo(QWidget *parent)
    : TListRecordDialog(QStringLiteral("FrmInOutInfo"), parent)
{
    buildUi();
    setRefreshOnClose(&DM->QryLookupIncome);
}

void TFrmInOutInfo::buildUi()
{
    const auto star = [this](QWidget *parent) {
        auto *mark = new QLabel(QStringLiteral("*"), parent);
        mark->setStyleSheet(QStringLiteral("color: red;"));
        return mark;
    };
    GroupCode = new QGroupBox(QStringLiteral(" 编码名称 "), this);
    auto *codeGrid = new QGridLayout(GroupCode);
    LabCode = new QLabel(GroupCode);
    EditCode = new QLineEdit(GroupCode);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    SetUpAlnumCodeEdit(EditCode, 6);
    LabName = new QLabel(GroupCode);
    EditName = new QLineEdit(GroupCode);
    EditName->setObjectName(QStringLiteral("EditName"));
    SetUpTrimmedTextEdit(EditName, 30);
    codeGrid->addWidget(LabCode, 0, 0);
    codeGrid->addWidget(EditCode, 0, 1);
    codeGrid->addWidget(star(GroupCode), 0, 2);
    codeGrid->addWidget(LabName, 1, 0);
    codeGrid->addWidget(EditName, 1, 1);
    codeGrid->addWidget(star(GroupCode), 1, 2);
    contentLayout()->addWidget(GroupCode);

    GroupSubject = new QGroupBox(QStringLiteral(" 对应科目 "), this);
    auto *subjectGrid = new QGridLayout(GroupSubject);
    auto *subjectBox = new QWidget(GroupSubject);
    auto *subjectLayout = new QHBoxLayout(subjectBox);
    subjectLayout->setContentsMargins(0, 0, 0, 0);
    EditSubject = new QLineEdit(subjectBox);
    EditSubject->setObjectName(QStringLiteral("EditSubject"));
    EditSubject->setMaxLength(24);
    InstallIllegalCharFilter(EditSubject);
    BtnSubject = new QToolButton(subjectBox);
    BtnSubject->setObjectName(QStringLiteral("BtnSubject"));
    BtnSubject->setText(QStringLiteral("..."));
    // Without a focus policy a click on the button leaves the focus in EditSubject, so no FocusOut
    // runs and OpenSubjectLookup can still start from the text being typed.
    BtnSubject->setFocusPolicy(Qt::NoFocus);
    subjectLayout->addWidget(EditSubject, 1);
    subjectLayout->addWidget(BtnSubject);
    subjectGrid->addWidget(new QLabel(QStringLiteral("对应科目："), GroupSubject), 0, 0);
    subjectGrid->addWidget(subjectBox, 0, 1);
    subjectGrid->addWidget(star(GroupSubject), 0, 2);
    LabKind = new QLabel(QStringLiteral("属    性："), GroupSubject);
    Kind = MakeMirrorCombo(GroupSubject, QStringLiteral("Kind"));
    Kind.combo->addItems(InOutKindTexts());
    subjectGrid->addWidget(LabKind, 1, 0);
    subjectGrid->addWidget(Kind.container, 1, 1);
    contentLayout()->addWidget(GroupSubject);

    GroupReMark = new QGroupBox(QStringLiteral(" 备注 "), this);
    auto *remarkLayout = new QHBoxLayout(GroupReMark);
    EditReMark = new QLineEdit(GroupReMark);
    EditReMark->setObjectName(QStringLiteral("EditReMark"));
    SetUpTrimmedTextEdit(EditReMark, 100);
    SetUpPlainKeys(EditReMark);
    remarkLayout->addWidget(new QLabel(QStringLiteral("备    注："), GroupReMark));
    remarkLayout->addWidget(EditReMark, 1);
    contentLayout()->addWidget(GroupReMark);
    addButtonRow();

    registerField(QStringLiteral("InOutCode"), EditCode);
    registerField(QStringLiteral("InOutName"), EditName);
    registerField(QStringLiteral("SubjectCode"), EditSubject);
    // The filter on this edit swaps code and name as focus comes and goes, and opens the lookup
    // from keyboard and double-click.
    EditSubject->installEventFilter(this);
    connect(EditSubject, &QLineEdit::textChanged, EditSubject, [this] { CheckIllegalChars(EditSubject); });
    connect(EditName, &QLineEdit::textChanged, EditName, [this] { CheckIllegalChars(EditName); });
    connect(BtnSubject, &QToolButton::clicked, this, [this] {
        PlayActionSound(2);
        OpenSubjectLookup();
    });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so ShowKind
    // can set the combo without calling back into KindChange.
    connect(Kind.combo, &QComboBox::activated, this, &TFrmInOutInfo::KindChange);

    m_subjectLookUp = new TKvLookUp(this);
    m_subjectLookUp->AssignField = QStringLiteral("SubjectCode");
    m_subjectLookUp->FormName = QStringLiteral("Subject");
    m_subjectLookUp->Caption = QStringLiteral("选择科目");
    m_subjectLookUp->FieldNames = QStringLiteral("SubjectCode,SubjectName");
    m_subjectLookUp->FieldCaptions = QStringLiteral("科目编码,科目名称");
    m_subjectLookUp->FieldTypes = QStringLiteral("ftChar,ftChar");
    m_subjectLookUp->SearchFieldNames = QStringLiteral("SubjectCode,SubjectName");
    m_subjectLookUp->SearchFieldCaptions = QStringLiteral("科目编码,科目名称");
    m_subjectLookUp->ExistWhere = true;
    // DetailFlag is not among the FieldNames, so the base query in OpenSubjectLookup has to select
    // it as well.
    m_subjectLookUp->FlagFieldName = QStringLiteral("DetailFlag");
    m_subjectLookUp->KeyFieldName = QStringLiteral("SubjectCode");
    m_subjectLookUp->BtnAll = QStringLiteral("查找全部");
    m_subjectLookUp->BtnOften = QStringLiteral("查找常用");
    m_subjectLookUp->BtnGood = QStringLiteral("条件查询");
    m_subjectLookUp->BtnAdd = QStringLiteral("新增");
    m_subjectLookUp->BtnEdit = QStringLiteral("修改");
    m_subjectLookUp->BtnConfirm = QStringLiteral("确定");
    m_subjectLookUp->BtnExit = QStringLiteral("退出");
}

platform::DataSet *TFrmInOutInfo::BrowserDataSet() const
{
    // Lists with a kind are browsed through QryInOutMode, the others through QryDept. Before
    // ApplyList has run m_list is null, and the answer is QryDept.
    return m_list && m_list->hasKind ? &DM->QryInOutMode : &DM->QryDept;
}

void TFrmInOutInfo::ApplyList()
{
    // An unknown FormKind is treated as "Income". The other methods use m_list without a null
    // test, so they depend on this having run and on the "Income" entry being found.
    m_list = FindInOutList(FormKind);
    if (!m_list)
        m_list = FindInOutList(QStringLiteral("Income"));
    LabCode->setText(m_list->label + QStringLiteral("编码："));
    LabName->setText(m_list->label + QStringLiteral("名称："));
    // Kind and remark exclude each other: a list with a kind shows the kind row and hides the
    // remark group, and a list without one does the reverse.
    LabKind->setVisible(m_list->hasKind);
    Kind.container->setVisible(m_list->hasKind);
    GroupReMark->setVisible(!m_list->hasKind);
    GroupSubject->setTitle(m_list->hasKind ? QStringLiteral(" 对应科目及属性 ") : QStringLiteral(" 对应科目 "));
    // While a lookup dialog is open the button is hidden. The event filter tests its visibility,
    // so this also turns off F5, Enter and double-click as ways to open a second lookup.
    BtnSubject->setVisible(!IsFormOpen(QStringLiteral("FormLookUpDialog")));
}

bool TFrmInOutInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditSubject) {
        // On entry the name gives way to the code, so that the user edits the code: with subject
        // 5101 chosen, the edit reads 5101 while focused and its name after leaving.
        if (event->type() == QEvent::FocusIn)
            EditSubject->setText(m_subjectCode);
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A popup menu or a switch to another window does not count as leaving the field, so
            // the code is not looked up then.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                EditSubjectExit();
        }
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        // Enter opens the lookup just on an empty edit; with text in it the key goes on to the
        // base class. F5 and a double-click open it whatever the edit holds.
        const bool opens = event->type() == QEvent::MouseButtonDblClick
            || (key
                && (key->key() == Qt::Key_F5
                    || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                        && EditSubject->text().isEmpty())));
        if (opens && BtnSubject->isVisible()) {
            PlayActionSound(2);
            OpenSubjectLookup();
            return true;
        }
    }
    return TListRecordDialog::eventFilter(watched, event);
}

// Reads the edit's text as a subject code and replaces it with the subject's name. An empty or
// unknown code clears both the edit and m_subjectCode, so after this call m_subjectCode is either
// empty or a code that was found.
void TFrmInOutInfo::EditSubjectExit()
{
    bool found = false;
    const QString typed = EditSubject->text().trimmed();
    const QString name = typed.isEmpty() ? QString() : SubjectNameOfCode(DM->accountSet(), typed, found);
    if (!found) {
        m_subjectCode.clear();
        EditSubject->clear();
        return;
    }
    m_subjectCode = typed;
    EditSubject->setText(name);
}

void TFrmInOutInfo::OpenSubjectLookup()
{
    if (IsFormOpen(QStringLiteral("FormLookUpDialog")))
        return;
    QString picked;
    // The search starts from the typed text while the edit has focus; otherwise the edit shows a
    // name, so the stored code is passed. The list type fills the placeholder of the second
    // fragment, which narrows the subjects to those already used by items of this list.
    m_subjectLookUp->Execute(EditSubject->hasFocus() ? EditSubject->text() : m_subjectCode,
        QStringLiteral("SELECT SubjectCode,SubjectName,DetailFlag FROM SubjectFile WHERE (StopFlag=0)"),
        QStringLiteral("AND (SubjectCode IN (SELECT SubjectCode FROM InOutFile WHERE InOutType = ?))"),
        QStringLiteral("TFrmSubjectInfo"), picked, {}, { m_list->type });
    // The picked code goes through the same path as a typed one, which checks it, stores it and
    // shows its name.
    EditSubject->setText(picked);
    EditSubjectExit();
}

void TFrmInOutInfo::KindChange(int index)
{
    m_kind = InOutKindOfIndex(index);
    ShowKind();
}

// Finds the combo row by way of the kind's text. A text that is not in the list gives -1, which
// leaves the combo without a selection.
void TFrmInOutInfo::ShowKind()
{
    const int index = InOutKindTexts().indexOf(InOutKindText(m_kind));
    // The combo's signals are blocked during the change, so showSelected has to be called by hand
    // afterwards.
    const QSignalBlocker blocker(Kind.combo);
    Kind.combo->setCurrentIndex(index);
    Kind.showSelected();
}

void TFrmInOutInfo::ShowMode()
{
    ApplyList();
    // An earlier showing may have disabled the groups or the code edit, so they are enabled again
    // before the mode decides.
    for (QWidget *group : { GroupCode, GroupSubject, GroupReMark })
        group->setEnabled(true);
    EditCode->setEnabled(true);
    if (CurrentMode() == RecordMode::New) {
        setWindowTitle(QStringLiteral("新增") + m_list->label);
        for (QLineEdit *line : { EditCode, EditName, EditSubject, EditReMark })
            line->clear();
        // The code behind the subject edit must be cleared along with its text, or the new record
        // would start with the subject of the previous one.
        m_subjectCode.clear();
        m_kind = QStringLiteral("A");
        ShowKind();
        return;
    }
    setWindowTitle(QStringLiteral("修改") + m_list->label);
    const std::optional<LoadedInOutRecord> loaded
        = LoadInOutRecord(DM->accountSet(), *m_list, EditKeyValue, !AtBranch());
    if (!loaded)
        return;
    EditCode->setText(EditKeyValue);
    EditName->setText(loaded->record.name);
    m_subjectCode = loaded->record.subjectCode;
    EditSubject->setText(loaded->subjectName);
    EditReMark->setText(loaded->record.remark);
    m_kind = loaded->record.kind;
    ShowKind();
    // At a branch the record can be looked at but not changed, and the notice about a used item is
    // skipped.
    if (AtBranch()) {
        for (QWidget *group : { GroupCode, GroupSubject, GroupReMark })
            group->setEnabled(false);
        return;
    }
    // An item already in use keeps its code; its other fields stay open to change.
    if (loaded->used) {
        EditCode->setEnabled(false);
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), InOutUsedMessage(*m_list), QStringLiteral("确定"));
    }
}

bool TFrmInOutInfo::SaveRecord()
{
    clearCheckFailed();
    // m_subjectCode follows the edit only when the field is left. An edit that was emptied but not
    // yet left must therefore yield an empty code, not the old one.
    const InOutRecord record { EditCode->text(), EditName->text(),
        EditSubject->text().trimmed().isEmpty() ? QString() : m_subjectCode, EditReMark->text(), m_kind };
    platform::db::Connection &db = DM->accountSet();
    if (const RefusalResult refusal = CheckInOutRecord(db, *m_list, CurrentMode(), EditKeyValue, record)) {
        refuse(*refusal);
        return false;
    }
    SaveInOutRecord(db, *m_list, CurrentMode(), EditKeyValue, record);
    markSaved();
    // The key changes only after the save, which needs the former one: when 01 is renamed to 02,
    // the save gets key 01 and a record with code 02, and later saves use 02.
    EditKeyValue = record.code.trimmed();
    return true;
}
