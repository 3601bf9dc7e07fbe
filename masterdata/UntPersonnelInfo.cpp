/*
 * Shows, edits and saves one staff record on two pages beside a photo pane. ShowMode fills the
 * controls for a new or an existing record and decides what is locked; SaveRecord collects them
 * through record(), checks them and writes them. Department, duty and tax basis each live twice,
 * as text on screen and as a code in a member, so the two must change together. The duty and tax
 * lists also hold commands that edit the lists themselves. ShowMode has to run before SaveRecord,
 * because it fills m_shops and the remembered codes.
 */
#include "masterdata/UntPersonnelInfo.h"

#include "core/KvLookUp.h"
#include "core/KvQuery.h"
#include "core/UntGlobal.h"
#include "masterdata/PicturePane.h"
#include "masterdata/UntDuty.h"
#include "platform/prompt/PromptSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace masterdata;

TFrmPersonnelInfo *FrmPersonnelInfo = nullptr;

namespace {

// Entries 0 to 3 of the duty and tax-basis lists are commands.
constexpr int FirstListEntry = 4;
// Values are positions in the combo. Position 3, the dashed line, has no name here: the change
// handlers let it fall through and put the old choice back.
enum ListCommand { CommandNew = 0, CommandChange = 1, CommandDelete = 2 };

// The order must match ListCommand and the count must equal FirstListEntry, since the real duties
// are appended straight after. With two duties the combo has six entries and the duties sit at 4
// and 5.
QStringList dutyCommands()
{
    return { QStringLiteral("新增..."), QStringLiteral("修改..."), QStringLiteral("删除..."), QString(16, u'-') };
}

// Follows the same order and count as dutyCommands(); only the length of the dashed line differs.
QStringList taxCommands()
{
    return { QStringLiteral("新增..."), QStringLiteral("修改..."), QStringLiteral("删除..."), QString(20, u'-') };
}

// The system clock is used only when the text from GetTodayText cannot be parsed, so the date
// checks have a date to compare with in either case.
QDate today()
{
    return ParseDateText(GetTodayText()).value_or(QDate::currentDate());
}

// Allows digits and hyphens up to 15 characters, so 010-1234567 passes while a plus sign or a
// blank does not. The validator is a child of the edit and is deleted with it.
void setUpPhoneEdit(QLineEdit *edit)
{
    SetUpPlainKeys(edit);
    edit->setMaxLength(15);
    edit->setValidator(new TextRuleValidator(
        15, [](QChar c) { return c.isDigit() || c == u'-'; }, edit));
    InstallIllegalCharFilter(edit);
}

void setUpDigitsEdit(QLineEdit *edit, int maxLength)
{
    SetUpPlainKeys(edit);
    edit->setMaxLength(maxLength);
    InstallEditKeyFilter(edit, 2);
    InstallIllegalCharFilter(edit);
}

QToolButton *smallButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(QStringLiteral("..."));
    // Without a focus policy a click leaves the focus where it was. The edit beside the button
    // then does not finish editing on the click, and OpenDeptLookup can still ask whether EditDept
    // has the focus.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Focus that goes to another control of the window, not to a pop-up or
// another window for a moment.
bool isLeaving(QEvent *event)
{
    // The cast is valid for focus events only, so the caller has to test the event type first.
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

QLabel *star(QWidget *parent)
{
    auto *mark = new QLabel(QStringLiteral("*"), parent);
    mark->setStyleSheet(QStringLiteral("color: red;"));
    return mark;
}

// Runs the two-field dialog, keeping it in FrmDuty while it is open.
bool runDutyDialog(TFrmDuty &dialog)
{
    FrmDuty = &dialog;
    const int result = RunKvModal(dialog);
    // The dialog is a local variable of the caller, so the global pointer must be cleared before
    // that variable goes out of scope. The caller can still read the edits after this returns.
    FrmDuty = nullptr;
    return result == QDialog::Accepted;
}

} // namespace

TFrmPersonnelInfo::TFrmPersonnelInfo(QWidget *parent)
    : TListRecordDialog(QStringLiteral("FrmPersonnelInfo"), parent)
{
    // The controls must exist before anything else, as the key handler and ShowMode use them
    // without null checks.
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    setRefreshOnClose(&DM->TblPersonnel);
}

// Creates the widgets first, then the filters, then the signal connections, so each later step can
// refer to widgets that are already there.
void TFrmPersonnelInfo::buildUi()
{
    setWindowTitle(QStringLiteral("员工信息"));
    auto *body = new QHBoxLayout;
    auto *pages = new QVBoxLayout;
    pages->addLayout(MakePageButtons(this, PanPage1, PanPage2, QStringLiteral("员工信息(&P)"),
                                     QStringLiteral("个人资料(&I)"), [this](int page) { ShowPage(page); }));
    Notebook = new QStackedWidget(this);
    pages->addWidget(Notebook);
    body->addLayout(pages, 1);

    auto *page1 = new QWidget(Notebook);
    auto *page1Layout = new QVBoxLayout(page1);
    auto *staffGroup = new QGroupBox(QStringLiteral(" 员工信息 "), page1);
    auto *staffGrid = new QGridLayout(staffGroup);
    int row = 0;
    // Captures row by reference, so each call moves on to the next grid line. Column 0 takes the
    // label, column 1 the field and column 2 the red star of a field that must be filled in.
    const auto addRow = [&row](QGridLayout *grid, QWidget *parent, const QString &label, QWidget *field, bool marked) {
        grid->addWidget(new QLabel(label, parent), row, 0);
        grid->addWidget(field, row, 1);
        if (marked)
            grid->addWidget(star(parent), row, 2);
        ++row;
    };
    const auto edit = [this](QWidget *parent, const QString &name) {
        auto *line = new QLineEdit(parent);
        line->setObjectName(name);
        return line;
    };
    EditCode = edit(staffGroup, QStringLiteral("EditCode"));
    SetUpAlnumCodeEdit(EditCode, 12);
    addRow(staffGrid, staffGroup, QStringLiteral("员工编码："), EditCode, true);
    EditName = edit(staffGroup, QStringLiteral("EditName"));
    SetUpTrimmedTextEdit(EditName, 10);
    addRow(staffGrid, staffGroup, QStringLiteral("员工姓名："), EditName, true);
    auto *deptBox = new QWidget(staffGroup);
    auto *deptLayout = new QHBoxLayout(deptBox);
    deptLayout->setContentsMargins(0, 0, 0, 0);
    EditDept = edit(deptBox, QStringLiteral("EditDept"));
    EditDept->setMaxLength(12);
    InstallIllegalCharFilter(EditDept);
    BtnDept = smallButton(deptBox, QStringLiteral("BtnDept"));
    deptLayout->addWidget(EditDept, 1);
    deptLayout->addWidget(BtnDept);
    addRow(staffGrid, staffGroup, QStringLiteral("所属部门："), deptBox, true);
    Duty = MakeMirrorCombo(staffGroup, QStringLiteral("DutyCode"));
    addRow(staffGrid, staffGroup, QStringLiteral("职    务："), Duty.container, false);
    Shop = MakeMirrorCombo(staffGroup, QStringLiteral("Enterprise"));
    addRow(staffGrid, staffGroup, QStringLiteral("所属分店："), Shop.container, true);
    EditCulture = edit(staffGroup, QStringLiteral("EditCulture"));
    SetUpTrimmedTextEdit(EditCulture, 8);
    addRow(staffGrid, staffGroup, QStringLiteral("学    历："), EditCulture, false);
    auto *employBox = new QWidget(staffGroup);
    auto *employLayout = new QHBoxLayout(employBox);
    employLayout->setContentsMargins(0, 0, 0, 0);
    EditEmployDate = edit(employBox, QStringLiteral("EditEmployDate"));
    BtnEmployDate = smallButton(employBox, QStringLiteral("BtnEmployDate"));
    employLayout->addWidget(EditEmployDate, 1);
    employLayout->addWidget(BtnEmployDate);
    addRow(staffGrid, staffGroup, QStringLiteral("雇用日期："), employBox, false);
    page1Layout->addWidget(staffGroup);
    auto *taxGroup = new QGroupBox(QStringLiteral(" 个人所得税 "), page1);
    auto *taxGrid = new QGridLayout(taxGroup);
    CheckTax = new QCheckBox(QStringLiteral("是否征收个人所得税"), taxGroup);
    CheckTax->setObjectName(QStringLiteral("CheckTax"));
    taxGrid->addWidget(CheckTax, 0, 0, 1, 2);
    LabTaxBasic = new QLabel(QStringLiteral("扣税基准："), taxGroup);
    TaxBasic = MakeMirrorCombo(taxGroup, QStringLiteral("TaxBasicCode"));
    taxGrid->addWidget(LabTaxBasic, 1, 0);
    taxGrid->addWidget(TaxBasic.container, 1, 1);
    page1Layout->addWidget(taxGroup);
    Notebook->addWidget(page1);

    auto *page2 = new QWidget(Notebook);
    auto *page2Layout = new QVBoxLayout(page2);
    auto *personGroup = new QGroupBox(QStringLiteral(" 个人资料 "), page2);
    auto *personGrid = new QGridLayout(personGroup);
    // The second page has a grid of its own, so the shared counter starts again; otherwise its
    // fields would begin below a run of empty rows.
    row = 0;
    auto *sexBox = new QWidget(personGroup);
    auto *sexLayout = new QHBoxLayout(sexBox);
    sexLayout->setContentsMargins(0, 0, 0, 0);
    RadioMale = new QRadioButton(QStringLiteral("男"), sexBox);
    RadioMale->setObjectName(QStringLiteral("RadioMale"));
    RadioFemale = new QRadioButton(QStringLiteral("女"), sexBox);
    RadioFemale->setObjectName(QStringLiteral("RadioFemale"));
    RadioMale->setChecked(true);
    sexLayout->addWidget(RadioMale);
    sexLayout->addWidget(RadioFemale);
    addRow(personGrid, personGroup, QStringLiteral("性    别："), sexBox, false);
    auto *birthBox = new QWidget(personGroup);
    auto *birthLayout = new QHBoxLayout(birthBox);
    birthLayout->setContentsMargins(0, 0, 0, 0);
    EditBirthday = edit(birthBox, QStringLiteral("EditBirthday"));
    BtnBirthday = smallButton(birthBox, QStringLiteral("BtnBirthday"));
    birthLayout->addWidget(EditBirthday, 1);
    birthLayout->addWidget(BtnBirthday);
    addRow(personGrid, personGroup, QStringLiteral("生    日："), birthBox, false);
    EditIDCard = edit(personGroup, QStringLiteral("EditIDCard"));
    setUpDigitsEdit(EditIDCard, 18);
    addRow(personGrid, personGroup, QStringLiteral("身份证号码："), EditIDCard, false);
    EditBirthplace = edit(personGroup, QStringLiteral("EditBirthplace"));
    SetUpTrimmedTextEdit(EditBirthplace, 10);
    addRow(personGrid, personGroup, QStringLiteral("籍    贯："), EditBirthplace, false);
    EditTel = edit(personGroup, QStringLiteral("EditTel"));
    setUpPhoneEdit(EditTel);
    addRow(personGrid, personGroup, QStringLiteral("电    话："), EditTel, false);
    EditBP = edit(personGroup, QStringLiteral("EditBP"));
    setUpPhoneEdit(EditBP);
    addRow(personGrid, personGroup, QStringLiteral("传    呼："), EditBP, false);
    EditAddress = edit(personGroup, QStringLiteral("EditAddress"));
    SetUpTrimmedTextEdit(EditAddress, 60);
    addRow(personGrid, personGroup, QStringLiteral("地    址："), EditAddress, false);
    EditPostcode = edit(personGroup, QStringLiteral("EditPostcode"));
    setUpDigitsEdit(EditPostcode, 6);
    addRow(personGrid, personGroup, QStringLiteral("邮    编："), EditPostcode, false);
    EditReMark = edit(personGroup, QStringLiteral("EditReMark"));
    SetUpTrimmedTextEdit(EditReMark, 100);
    addRow(personGrid, personGroup, QStringLiteral("备    注："), EditReMark, false);
    page2Layout->addWidget(personGroup);
    Notebook->addWidget(page2);

    auto *photoColumn = new QVBoxLayout;
    auto *photoTitle = new QLabel(QStringLiteral("员工照片"), this);
    photoTitle->setObjectName(QStringLiteral("LabPhotoTitle"));
    Photo = new PicturePane(this, QStringLiteral("该员工没有照片。"));
    Photo->setObjectName(QStringLiteral("PanelPhoto"));
    Photo->picture()->setObjectName(QStringLiteral("ImagePhoto"));
    Photo->setMinimumSize(150, 180);
    LabPhotoTip1 = new QLabel(QStringLiteral("双击图片区可以输入或更换图片"), this);
    LabPhotoTip2 = new QLabel(QStringLiteral("按 Ctrl+D 可删除图片"), this);
    photoColumn->addWidget(photoTitle);
    photoColumn->addWidget(Photo, 1);
    photoColumn->addWidget(LabPhotoTip1);
    photoColumn->addWidget(LabPhotoTip2);
    body->addLayout(photoColumn);
    contentLayout()->addLayout(body);
    addButtonRow();

    for (QLineEdit *date : { EditEmployDate, EditBirthday }) {
        InstallDateEdit(date);
        date->setContextMenuPolicy(Qt::NoContextMenu);
        // Qt calls the filter installed last first, so this dialog sees F5, Enter and double
        // clicks before any filter that InstallDateEdit set up.
        date->installEventFilter(this);
    }
    EditDept->installEventFilter(this);
    Photo->installEventFilter(this);
    LabPhotoTip1->installEventFilter(this);
    LabPhotoTip2->installEventFilter(this);
    for (QLineEdit *line :
        { EditCode, EditName, EditDept, EditCulture, EditEmployDate, EditBirthplace, EditReMark, EditAddress })
        connect(line, &QLineEdit::textChanged, line, [line] { CheckIllegalChars(line); });

    // These names link a refused check to its control. SaveRecord refuses a missing shop under the
    // name EnterpriseID, so the strings here and there must stay the same. The fields registered
    // are all on the first page, which SaveRecord relies on when it turns back to that page.
    registerField(QStringLiteral("PersonnelCode"), EditCode);
    registerField(QStringLiteral("PersonnelName"), EditName);
    registerField(QStringLiteral("DeptCode"), EditDept);
    registerField(QStringLiteral("TaxBasicCode"), TaxBasic.combo);
    registerField(QStringLiteral("EnterpriseID"), Shop.combo);

    connect(BtnDept, &QToolButton::clicked, this, &TFrmPersonnelInfo::OpenDeptLookup);
    connect(BtnEmployDate, &QToolButton::clicked, this, [this] {
        PlayActionSound(2);
        PickDate(EditEmployDate);
    });
    connect(BtnBirthday, &QToolButton::clicked, this, [this] {
        PlayActionSound(2);
        PickDate(EditBirthday);
    });
    connect(EditEmployDate, &QLineEdit::editingFinished, this, &TFrmPersonnelInfo::EditEmployDateExit);
    connect(EditBirthday, &QLineEdit::editingFinished, this, &TFrmPersonnelInfo::EditBirthdayExit);
    connect(CheckTax, &QCheckBox::toggled, this, &TFrmPersonnelInfo::CheckTaxClick);
    // The activated signal comes only from a choice by the user, and also when the same entry is
    // chosen again. That suits command entries, and setCurrentIndex calls in the code do not start
    // a command.
    connect(Duty.combo, &QComboBox::activated, this, &TFrmPersonnelInfo::ComboBoxDutyCodeChange);
    connect(TaxBasic.combo, &QComboBox::activated, this, &TFrmPersonnelInfo::ComboBoxTaxBasicCodeChange);
    connect(Shop.combo, &QComboBox::activated, this, [this] { Shop.showSelected(); });

    m_deptLookUp = new TKvLookUp(this);
    m_deptLookUp->AssignField = QStringLiteral("DeptCode");
    m_deptLookUp->FormName = QStringLiteral("Dept");
    m_deptLookUp->Caption = QStringLiteral("选择员工所属部门");
    m_deptLookUp->FieldNames = QStringLiteral("DeptCode,DeptName");
    m_deptLookUp->FieldCaptions = QStringLiteral("部门编码,部门名称");
    m_deptLookUp->FieldTypes = QStringLiteral("ftChar,ftChar");
    m_deptLookUp->SearchFieldNames = QStringLiteral("DeptCode,DeptName");
    m_deptLookUp->SearchFieldCaptions = QStringLiteral("部门编码,部门名称");
    m_deptLookUp->ExistWhere = true;
    m_deptLookUp->KeyFieldName = QStringLiteral("DeptCode");
    m_deptLookUp->BtnAll = QStringLiteral("查找全部");
    m_deptLookUp->BtnOften = QStringLiteral("查找常用");
    m_deptLookUp->BtnGood = QStringLiteral("条件查询");
    m_deptLookUp->BtnAdd = QStringLiteral("新增");
    m_deptLookUp->BtnEdit = QStringLiteral("修改");
    m_deptLookUp->BtnConfirm = QStringLiteral("确定");
    m_deptLookUp->BtnExit = QStringLiteral("退出");
}

platform::DataSet *TFrmPersonnelInfo::BrowserDataSet() const
{
    return &DM->QryPersonnel;
}

// Returns true for F6 and Ctrl+D even when the photo may not be changed, so the keys are used up
// rather than passed on. Other keys return false and go their normal way.
bool TFrmPersonnelInfo::FormKeyDown(QKeyEvent *event)
{
    // The same three conditions guard ChoosePhoto and RemovePhoto: option 14 on, not at a branch,
    // and the record not locked by ShowMode.
    const bool photoKeys = SysOption[14] && !AtBranch() && !m_photoLocked;
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier) {
        if (photoKeys)
            ChoosePhoto();
        return true;
    }
    if (event->key() == Qt::Key_D && event->modifiers() == Qt::ControlModifier) {
        if (photoKeys)
            RemovePhoto();
        return true;
    }
    return false;
}

// Handles three things: the switch between code and name in the department edit, the keys and
// double clicks that open a lookup or calendar, and double clicks on the photo area. What is not
// used up here goes to the base class.
bool TFrmPersonnelInfo::eventFilter(QObject *watched, QEvent *event)
{
    const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    // F5 opens the picker at any time, but Enter only while the edit is empty. In a filled edit
    // Enter falls through to the base class. For events that are not key presses key is null and
    // the result is false.
    const auto opens = [key](QLineEdit *edit) {
        return key
            && (key->key() == Qt::Key_F5
                || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && edit->text().isEmpty()));
    };
    if (watched == EditDept) {
        // On entry the edit changes from the department name to its code, so the user edits the
        // code; leaving turns it back into a name. Neither step returns true, because the line
        // edit must still process its own focus event.
        if (event->type() == QEvent::FocusIn)
            EditDept->setText(m_deptCode);
        if (event->type() == QEvent::FocusOut && isLeaving(event))
            EditDeptExit();
        if ((event->type() == QEvent::MouseButtonDblClick || opens(EditDept)) && BtnDept->isVisible()) {
            OpenDeptLookup();
            return true;
        }
    }
    for (QLineEdit *date : { EditEmployDate, EditBirthday }) {
        if (watched == date && (event->type() == QEvent::MouseButtonDblClick || opens(date))) {
            PickDate(date);
            return true;
        }
    }
    // The tip labels are not disabled by setEditable, so the lock has to be tested here as well.
    // Option 14 is tested inside ChoosePhoto.
    if ((watched == Photo || watched == LabPhotoTip1 || watched == LabPhotoTip2)
        && event->type() == QEvent::MouseButtonDblClick && !AtBranch() && !m_photoLocked) {
        ChoosePhoto();
        return true;
    }
    return TListRecordDialog::eventFilter(watched, event);
}

void TFrmPersonnelInfo::ShowPage(int page)
{
    TurnPage(Notebook, PanPage1, PanPage2, page);
}

// Treats the text as a department code and looks up its name. On success m_deptCode keeps the code
// and the edit shows the name. An empty or unknown code clears both, so no old code remains behind
// an empty edit.
void TFrmPersonnelInfo::EditDeptExit()
{
    bool found = false;
    const QString typed = EditDept->text().trimmed();
    // For empty text the lookup is skipped and found stays false, which leads to the clearing
    // branch.
    const QString name = typed.isEmpty() ? QString() : RunningDeptName(DM->accountSet(), typed, found);
    if (!found) {
        m_deptCode.clear();
        EditDept->clear();
        return;
    }
    m_deptCode = typed;
    EditDept->setText(name);
}

// Opens the department lookup and passes the result through EditDeptExit as if it had been typed,
// so code and name are set in one place. An empty result therefore clears the department.
void TFrmPersonnelInfo::OpenDeptLookup()
{
    // With the focus the edit may hold a code still being typed, so that text is the starting
    // value. Without it the edit shows a name, and the remembered code has to be used instead.
    const QString initial = EditDept->hasFocus() ? EditDept->text() : m_deptCode;
    QString picked;
    // The main query offers only departments whose StopFlag is 0. The extra condition narrows them
    // to departments that already occur in PersonnelFile.
    m_deptLookUp->Execute(initial, QStringLiteral("SELECT DeptCode,DeptName FROM DeptFile WHERE (StopFlag=0)"),
        QStringLiteral("AND (DeptCode IN(SELECT DeptCode FROM PersonnelFile))"), QStringLiteral("TFrmDeptInfo"),
        picked);
    EditDept->setText(picked);
    EditDeptExit();
}

// Serves the two date edits only: whatever is not EditEmployDate is checked as the birthday. An
// empty edit opens the calendar at today's date.
void TFrmPersonnelInfo::PickDate(QLineEdit *edit)
{
    QString picked;
    SelectDate(edit->text().trimmed().isEmpty() ? GetTodayText() : edit->text(), picked);
    edit->setText(picked);
    // setText does not emit editingFinished, so the check has to be called by hand or a picked
    // date would go unchecked until the edit is next left.
    if (edit == EditEmployDate)
        EditEmployDateExit();
    else
        EditBirthdayExit();
}

// Compares the employment date with the birthday and today. No correction means the date is
// accepted; otherwise the user gets the message and the edit takes the replacement text.
void TFrmPersonnelInfo::EditEmployDateExit()
{
    const auto correction = CheckEmployDate(EditEmployDate->text(), EditBirthday->text(), today());
    if (!correction)
        return;
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("W"), correction->message, QStringLiteral("确定"));
    EditEmployDate->setText(correction->text);
    // The page must be in front before setFocus, since an edit on the hidden page cannot take the
    // keyboard.
    Notebook->setCurrentIndex(0);
    EditEmployDate->setFocus();
}

// Mirrors EditEmployDateExit with the birthday as the date under test. The two checks read each
// other's edit, so a change to one date can make the other fail when it is next left.
void TFrmPersonnelInfo::EditBirthdayExit()
{
    const auto correction = CheckBirthday(EditBirthday->text(), EditEmployDate->text(), today());
    if (!correction)
        return;
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("W"), correction->message, QStringLiteral("确定"));
    EditBirthday->setText(correction->text);
    Notebook->setCurrentIndex(1);
    EditBirthday->setFocus();
}

// The tax basis can be used only while the box is both ticked and enabled. Because this reads
// isEnabled(), it must run again after CheckTax is enabled or disabled, which emits no toggled
// signal.
void TFrmPersonnelInfo::CheckTaxClick()
{
    const bool taxed = CheckTax->isChecked() && CheckTax->isEnabled();
    LabTaxBasic->setEnabled(taxed);
    TaxBasic.setEnabled(taxed);
}

// Rebuilds the list and forgets the position and code, but keeps m_dutyName. ChooseDuty must
// follow, and finds the entry again by that name.
void TFrmPersonnelInfo::FillDutyList()
{
    const QSignalBlocker blocker(Duty.combo);
    Duty.combo->clear();
    Duty.combo->addItems(dutyCommands() + DutyNames(DM->accountSet()));
    m_dutyIndex = 0;
    m_dutyCode = QStringLiteral("0");
}

void TFrmPersonnelInfo::FillTaxBasisList()
{
    const QSignalBlocker blocker(TaxBasic.combo);
    TaxBasic.combo->clear();
    TaxBasic.combo->addItems(taxCommands());
    // Each entry is one text made from name and threshold, so the name alone has to be taken out
    // again with TaxBasisNameOfEntry before it is compared or used as a key.
    for (const TaxBasis &basis : TaxBases(DM->accountSet()))
        TaxBasic.combo->addItem(TaxBasisEntry(basis, MoneyLen));
    m_taxIndex = 0;
    m_taxCode = QStringLiteral("0");
}

// Keeps the combo and m_shops in step: entry i of the one is shop i of the other, with no command
// entries in front. ShowMode and SaveRecord depend on this, so the combo must not be sorted or
// extended on its own.
void TFrmPersonnelInfo::FillShopList()
{
    const QSignalBlocker blocker(Shop.combo);
    Shop.combo->clear();
    m_shops = ActiveShops(DM->accountSet());
    for (const ShopEntry &shop : m_shops)
        Shop.combo->addItem(shop.fullName);
}

// Shows the remembered entry: a real one, or none.
static void selectEntry(MirrorCombo &list, int index)
{
    // Signals are blocked, so showSelected has to be called afterwards to bring the visible text
    // up to date. An index of 5 selects entry 5, while 0 to 3 give -1, which selects nothing.
    const QSignalBlocker blocker(list.combo);
    list.combo->setCurrentIndex(index >= FirstListEntry ? index : -1);
    list.showSelected();
}

// Finds the entry for m_dutyName and sets index, name and code together. If duties A and B sit at
// 4 and 5, the name B gives 5, while an empty or unknown name gives 4 and changes m_dutyName to A.
// With no duties at all the index is 0 and the code is "0", which stands for none.
void TFrmPersonnelInfo::ChooseDuty()
{
    int found = -1;
    for (int i = FirstListEntry; i < Duty.combo->count() && !m_dutyName.isEmpty(); ++i) {
        if (Duty.combo->itemText(i) == m_dutyName)
            found = i;
    }
    if (found < 0 && Duty.combo->count() > FirstListEntry) {
        found = FirstListEntry;
        m_dutyName = Duty.combo->itemText(found);
    }
    if (found < 0) {
        m_dutyIndex = 0;
        m_dutyName.clear();
        m_dutyCode = QStringLiteral("0");
    } else {
        m_dutyIndex = found;
        m_dutyCode = QString::number(DutyCodeOf(DM->accountSet(), m_dutyName));
    }
    selectEntry(Duty, m_dutyIndex);
}

// Works like ChooseDuty, but compares only the name part of each entry, because m_taxName does not
// include the threshold that the list shows.
void TFrmPersonnelInfo::ChooseTaxBasis()
{
    int found = -1;
    for (int i = FirstListEntry; i < TaxBasic.combo->count() && !m_taxName.isEmpty(); ++i) {
        if (TaxBasisNameOfEntry(TaxBasic.combo->itemText(i)) == m_taxName)
            found = i;
    }
    if (found < 0 && TaxBasic.combo->count() > FirstListEntry) {
        found = FirstListEntry;
        m_taxName = TaxBasisNameOfEntry(TaxBasic.combo->itemText(found));
    }
    if (found < 0) {
        m_taxIndex = 0;
        m_taxName.clear();
        m_taxCode = QStringLiteral("0");
    } else {
        m_taxIndex = found;
        m_taxCode = QString::number(TaxBasisCodeOf(DM->accountSet(), m_taxName));
    }
    selectEntry(TaxBasic, m_taxIndex);
}

// By the time this runs the combo already shows the clicked entry, even if it is a command.
// m_dutyIndex still holds the earlier duty, so commands act on that one. For example, with duty 5
// current, a click on entry 1 renames duty 5, and the selectEntry call at the end shows 5 again.
void TFrmPersonnelInfo::ComboBoxDutyCodeChange(int index)
{
    platform::db::Connection &db = DM->accountSet();
    if (index >= FirstListEntry) {
        m_dutyIndex = index;
        m_dutyName = Duty.combo->itemText(index);
        m_dutyCode = QString::number(DutyCodeOf(db, m_dutyName));
        selectEntry(Duty, m_dutyIndex);
        return;
    }
    // Change and delete need a current duty. Without one they do nothing except restore the
    // display, and so does the dashed line.
    const bool chosen = m_dutyIndex >= FirstListEntry;
    if (index == CommandNew || (index == CommandChange && chosen)) {
        TFrmDuty dialog;
        dialog.setWindowTitle(index == CommandNew ? QStringLiteral("新增职务类别") : QStringLiteral("修改职务类别"));
        dialog.LblName->setText(QStringLiteral("职务类别："));
        // A duty has only a name; the lower row is for the threshold of a tax basis.
        dialog.HideLowerRow();
        if (index == CommandChange)
            dialog.EditName->setText(m_dutyName);
        // Cancelling and entering only blanks both end as an empty name, and nothing is changed.
        const QString name = runDutyDialog(dialog) ? dialog.EditName->text().trimmed() : QString();
        if (!name.isEmpty()) {
            // The table is changed first. The list and the members follow only when no refusal
            // comes back, so the screen does not show a duty that was not stored. The rename needs
            // the old m_dutyName as its key, so that member is overwritten only later.
            const RefusalResult refusal = index == CommandNew ? AddDuty(db, name) : RenameDuty(db, m_dutyName, name);
            if (refusal) {
                Refuse(refusal->icon, refusal->message);
            } else {
                if (index == CommandNew) {
                    Duty.combo->addItem(name);
                    // addItem appends, so the new duty is the last entry and becomes the current
                    // one.
                    m_dutyIndex = Duty.combo->count() - 1;
                } else {
                    Duty.combo->setItemText(m_dutyIndex, name);
                }
                m_dutyName = name;
                m_dutyCode = QString::number(DutyCodeOf(db, name));
            }
        }
    } else if (index == CommandDelete && chosen) {
        // Asks whether deletion is allowed before asking the user to confirm, so nobody confirms a
        // deletion that is then refused.
        if (const RefusalResult refusal = DutyDeleteRefusal(db, m_dutyName)) {
            Refuse(refusal->icon, refusal->message);
        } else if (ConfirmAction(
                       QStringLiteral("I"), QStringLiteral("真的想删除【") + m_dutyName + QStringLiteral("】？"))) {
            DeleteDuty(db, m_dutyName);
            Duty.combo->removeItem(m_dutyIndex);
            // The person gets the first duty left, so no deleted code stays behind.
            m_dutyName.clear();
            // Removing an entry moves the later ones up, so m_dutyIndex is out of date until
            // ChooseDuty sets it again. ChooseDuty also updates the display, which is why the
            // function returns at once.
            ChooseDuty();
            return;
        }
    }
    selectEntry(Duty, m_dutyIndex);
}

// Follows the same course as ComboBoxDutyCodeChange, with a threshold as second field. Changes to
// the flow of one handler usually belong in both.
void TFrmPersonnelInfo::ComboBoxTaxBasicCodeChange(int index)
{
    platform::db::Connection &db = DM->accountSet();
    if (index >= FirstListEntry) {
        m_taxIndex = index;
        m_taxName = TaxBasisNameOfEntry(TaxBasic.combo->itemText(index));
        m_taxCode = QString::number(TaxBasisCodeOf(db, m_taxName));
        selectEntry(TaxBasic, m_taxIndex);
        return;
    }
    const bool chosen = m_taxIndex >= FirstListEntry;
    if (index == CommandNew || (index == CommandChange && chosen)) {
        TFrmDuty dialog;
        dialog.setWindowTitle(index == CommandNew ? QStringLiteral("新增扣税基准") : QStringLiteral("修改扣税基准"));
        dialog.LblName->setText(QStringLiteral("扣税基准名称："));
        dialog.LblBegining->setText(QStringLiteral("起征点："));
        if (index == CommandChange) {
            dialog.EditName->setText(m_taxName);
            // The threshold is read from the database rather than cut out of the list text, so the
            // user edits the stored value.
            dialog.EditBegining->setText(TaxBasisThreshold(db, m_taxName).toString(MoneyLen));
        }
        if (runDutyDialog(dialog) && !dialog.EditName->text().trimmed().isEmpty()) {
            const QString name = dialog.EditName->text().trimmed();
            // Only the name is required here. The threshold goes on as typed, even when empty, and
            // AddTaxBasis or ChangeTaxBasis may answer with a refusal.
            const QString threshold = dialog.EditBegining->text();
            const RefusalResult refusal = index == CommandNew ? AddTaxBasis(db, name, threshold)
                                                              : ChangeTaxBasis(db, m_taxName, name, threshold);
            if (refusal) {
                Refuse(refusal->icon, refusal->message);
            } else {
                // Reads the threshold back after saving, so the entry shows the stored value and
                // not the typed text.
                const QString entry = TaxBasisEntry({ name, TaxBasisThreshold(db, name) }, MoneyLen);
                if (index == CommandNew) {
                    TaxBasic.combo->addItem(entry);
                    m_taxIndex = TaxBasic.combo->count() - 1;
                } else {
                    TaxBasic.combo->setItemText(m_taxIndex, entry);
                }
                m_taxName = name;
                m_taxCode = QString::number(TaxBasisCodeOf(db, name));
            }
        }
    } else if (index == CommandDelete && chosen) {
        if (const RefusalResult refusal = TaxBasisDeleteRefusal(db, m_taxName)) {
            Refuse(refusal->icon, refusal->message);
        } else if (ConfirmAction(
                       QStringLiteral("I"), QStringLiteral("真的想删除【") + m_taxName + QStringLiteral("】？"))) {
            DeleteTaxBasis(db, m_taxName);
            TaxBasic.combo->removeItem(m_taxIndex);
            // With the name cleared, ChooseTaxBasis takes the first basis left, or none if only
            // the commands remain.
            m_taxName.clear();
            ChooseTaxBasis();
            return;
        }
    }
    selectEntry(TaxBasic, m_taxIndex);
}

// Remembers the path and shows the picture; the record itself changes only when SaveRecord runs.
// The conditions are repeated here because the double click does not test option 14.
void TFrmPersonnelInfo::ChoosePhoto()
{
    if (!SysOption[14] || AtBranch() || m_photoLocked)
        return;
    const QString filter = QStringLiteral("所有可读取图片 (*.jpg *.jpeg *.bmp *.emf *.wmf);;JPEG图片 (*.jpg *.jpeg);;"
                                          "BMP图片 (*.bmp);;EMF图片 (*.emf);;WMF图片 (*.wmf)");
    QString path;
    // An answer supplied through PromptSeam takes the place of the file dialog, and is then
    // treated just like a path the user picked.
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("file"), filter))
        path = answer->toString();
    else
        path = QFileDialog::getOpenFileName(this, QString(), m_photoPath, filter);
    // A cancelled dialog returns an empty path. The current photo stays, since removal is left to
    // RemovePhoto.
    if (path.isEmpty())
        return;
    m_photoPath = path;
    Photo->showPicture(path);
}

// Drops only the remembered path and the display. The picture file is not touched, and the record
// gets an empty path when it is saved.
void TFrmPersonnelInfo::RemovePhoto()
{
    if (!SysOption[14] || AtBranch() || m_photoLocked)
        return;
    m_photoPath.clear();
    Photo->showPicture({});
}

// The tax basis is missing from the list because it depends on the tick box as well. CheckTaxClick
// sets it, and must come last so that it sees the new state of CheckTax.
void TFrmPersonnelInfo::setEditable(bool editable)
{
    for (QWidget *field : std::initializer_list<QWidget *> { EditCode, EditName, EditDept, BtnDept, EditCulture,
             EditEmployDate, BtnEmployDate, CheckTax, RadioMale, RadioFemale, EditBirthday, BtnBirthday, EditIDCard,
             EditBirthplace, EditTel, EditBP, EditAddress, EditPostcode, EditReMark, Photo })
        field->setEnabled(editable);
    Duty.setEnabled(editable);
    Shop.setEnabled(editable);
    CheckTaxClick();
}

// Prepares the dialog for the mode and key set beforehand, and may run many times on one instance.
// It resets the locks, fills or loads the fields, applies the locks of this record, and only then
// selects the list entries from the names found.
void TFrmPersonnelInfo::ShowMode()
{
    platform::db::Connection &db = DM->accountSet();
    if (m_firstShow) {
        const bool photo = SysOption[14];
        // The title label has no member, so it is found by its object name; the name set in
        // buildUi must stay the same, or a null pointer is used here.
        for (QWidget *part : std::initializer_list<QWidget *> {
                 Photo, LabPhotoTip1, LabPhotoTip2, findChild<QLabel *>(QStringLiteral("LabPhotoTitle")) })
            part->setVisible(photo);
        // Each lookup has a dialog of its own, so the department can be
        // picked (or added) also when this dialog was opened from a lookup:
        // a new user adds the keeper of a store room this way.
        BtnDept->setVisible(true);
        // These two lists are read once, at the first showing. After that the change handlers keep
        // them up to date, while the shops are read again each time.
        FillDutyList();
        FillTaxBasisList();
    }
    FillShopList();
    // Undoes what the previous record may have left behind: a locked photo, hidden tips or a
    // disabled OK button.
    m_photoLocked = false;
    LabPhotoTip1->setVisible(SysOption[14]);
    LabPhotoTip2->setVisible(SysOption[14]);
    PanelOk->setEnabled(!AtBranch());
    if (CurrentMode() == RecordMode::New) {
        setWindowTitle(QStringLiteral("新增员工"));
        setEditable(true);
        // Offers the first shop. With no active shop nothing is selected, and SaveRecord will
        // refuse the record.
        Shop.combo->setCurrentIndex(m_shops.isEmpty() ? -1 : 0);
        for (QLineEdit *line : { EditCode, EditName, EditCulture, EditIDCard, EditBirthplace, EditTel, EditBP,
                 EditAddress, EditPostcode, EditReMark })
            line->clear();
        EditBirthday->setText(TwentyYearsBefore(today()));
        EditEmployDate->setText(DateText(today()));
        m_photoPath.clear();
        Photo->showPicture({});
        // Only the first showing clears the names. Later new records keep them, so ChooseDuty and
        // ChooseTaxBasis offer the last choice again, which helps when several people are entered
        // in a row.
        if (m_firstShow) {
            m_dutyName.clear();
            m_taxName.clear();
        }
    } else {
        setWindowTitle(QStringLiteral("修改员工信息"));
        setEditable(true);
        if (const std::optional<LoadedPersonnel> loaded = LoadPersonnel(db, EditKeyValue)) {
            const PersonnelRecord &r = loaded->record;
            EditCode->setText(r.code);
            EditName->setText(r.name);
            // The code goes to the member and the name to the edit, the same split that
            // EditDeptExit makes.
            m_deptCode = r.deptCode;
            EditDept->setText(loaded->deptName);
            EditCulture->setText(r.culture);
            EditEmployDate->setText(r.employDate);
            EditBirthday->setText(r.birthday);
            EditIDCard->setText(r.idCard);
            EditBirthplace->setText(r.birthplace);
            EditTel->setText(r.tel);
            EditBP->setText(r.bp);
            EditAddress->setText(r.address);
            EditPostcode->setText(r.postcode);
            EditReMark->setText(r.remark);
            RadioMale->setChecked(r.male);
            RadioFemale->setChecked(!r.male);
            CheckTax->setChecked(r.tax);
            m_dutyName = loaded->dutyName;
            m_taxName = loaded->taxBasicName;
            // The path is kept even when photos are switched off and not shown, so saving does not
            // erase it.
            m_photoPath = r.imagePath;
            if (SysOption[14])
                Photo->showPicture(m_photoPath);
            // Stays -1 when the person's shop is not among the active ones, so no other shop is
            // put in its place unnoticed.
            int shop = -1;
            for (int i = 0; i < m_shops.size(); ++i) {
                if (m_shops[i].id == r.enterpriseId)
                    shop = i;
            }
            Shop.combo->setCurrentIndex(shop);
            // At a branch the record is for reading only: everything is locked, and the checks for
            // transfer and use are skipped.
            if (AtBranch()) {
                setEditable(false);
                m_photoLocked = true;
            } else {
                // The two states lock different amounts. A used record loses only code, name,
                // department and shop, while a transferred one is locked as a whole, including OK.
                // If both apply, one message appears, the one about the transfer.
                const bool used = PersonnelUsed(db, *loaded);
                if (loaded->moved || used) {
                    PlayActionSound(5);
                    ShowMsgBox(QString(), QStringLiteral("I"),
                        loaded->moved ? QStringLiteral("该记录员工已经被调动，\r不能改变员工资料！")
                                      : QStringLiteral("该员工信息已经被单据引用，\r不能改变员工编码姓名和部门！"),
                        QStringLiteral("确定"));
                }
                if (used) {
                    for (QWidget *field : std::initializer_list<QWidget *> { EditCode, EditName, EditDept, BtnDept })
                        field->setEnabled(false);
                    Shop.setEnabled(false);
                }
                if (loaded->moved) {
                    setEditable(false);
                    // Disabling the pane does not stop F6, Ctrl+D or a double click on the tips;
                    // this flag does.
                    m_photoLocked = true;
                    LabPhotoTip1->hide();
                    LabPhotoTip2->hide();
                    PanelOk->setEnabled(false);
                }
            }
        }
    }
    // setChecked emits toggled only when the state changes, so the tax basis is brought into line
    // by hand. The list choices come after loading because they search by the names set above.
    CheckTaxClick();
    ChooseDuty();
    ChooseTaxBasis();
    Shop.showSelected();
    Notebook->setCurrentIndex(0);
    // The button of the page in front is disabled and the other one enabled, to match the first
    // page just opened.
    PanPage1->setEnabled(false);
    PanPage2->setEnabled(true);
    m_firstShow = false;
}

// Copies the controls into a record without checking them. The shop is left out: SaveRecord adds
// it once the selection has proved valid.
PersonnelRecord TFrmPersonnelInfo::record() const
{
    PersonnelRecord r;
    r.code = EditCode->text();
    r.name = EditName->text();
    // The edit usually shows the name, so the code comes from the member. An edit emptied by the
    // user counts as no department, even if EditDeptExit has not run yet.
    r.deptCode = EditDept->text().trimmed().isEmpty() ? QString() : m_deptCode;
    // With no real entry selected the code is 0. With index 4 and m_dutyCode "7" the record gets
    // 7.
    r.dutyCode = m_dutyIndex >= FirstListEntry ? m_dutyCode.toInt() : 0;
    r.culture = EditCulture->text();
    r.employDate = EditEmployDate->text();
    r.tax = CheckTax->isChecked();
    r.taxBasicCode = m_taxIndex >= FirstListEntry ? m_taxCode.toInt() : 0;
    r.male = RadioMale->isChecked();
    r.birthday = EditBirthday->text();
    r.idCard = EditIDCard->text();
    r.birthplace = EditBirthplace->text();
    r.tel = EditTel->text();
    r.bp = EditBP->text();
    r.address = EditAddress->text();
    r.postcode = EditPostcode->text();
    r.remark = EditReMark->text();
    r.imagePath = m_photoPath;
    return r;
}

// Returns false and leaves the data as it was when a check fails; otherwise saves and returns
// true. Only the first refusal is shown, since the shop is tested only if CheckPersonnel found
// nothing.
bool TFrmPersonnelInfo::SaveRecord()
{
    clearCheckFailed();
    PersonnelRecord r = record();
    platform::db::Connection &db = DM->accountSet();
    RefusalResult refusal = CheckPersonnel(db, CurrentMode(), EditKeyValue, r, m_taxIndex >= FirstListEntry);
    const int shop = Shop.combo->currentIndex();
    // A person must belong to a shop; one whose shop is gone chooses another.
    if (!refusal && (shop < 0 || shop >= m_shops.size()))
        refusal = Refusal { QStringLiteral("I"), QStringLiteral("员工所属分店不能为空，请点击选择！"),
            QStringLiteral("EnterpriseID"), false };
    if (refusal) {
        // Fields that can be refused are on the first page, so it must be in front before the user
        // is sent to one of them.
        Notebook->setCurrentIndex(0);
        refuse(*refusal);
        return false;
    }
    // The index is known to be within m_shops only after the test above, so this must not move up.
    r.enterpriseId = m_shops[shop].id;
    SavePersonnel(db, CurrentMode(), EditKeyValue, r);
    markSaved();
    // Must come after SavePersonnel, which is given the old key. From here on the record is known
    // by its new code, in case the user changed it.
    EditKeyValue = r.code.trimmed();
    return true;
}
