/*
 * Builds every control once and lets two shared inputs, BillCriteriaRequest.QueryMode and
 * FormKind, decide which layout the dialog takes. The first show event leads to FormShow(), which
 * hides, disables or relabels what the layout does not use. PanOkClick() asks the same questions
 * again through headChange() and warningLayout(), then writes either a condition or new head
 * values into BillCriteriaRequest and accepts. The request must therefore be filled before the
 * dialog is shown and stay unchanged while it is open. RegisterBlurQue() makes a new dialog for
 * each opening and hands its result on through MenuHandOver.
 */
#include "queries/UntBlurQue.h"

#include "core/BillCriteria.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/QueryHelpers.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/app/Application.h"
#include "queries/BlurQueConditions.h"
#include "queries/CriteriaBoxes.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both numbers are indexes into ColorPalette and are used by setLabelEnabled().
constexpr int EnabledLabelText = 31;
constexpr int DisabledLabelText = 32;
constexpr int ButtonSound = 2;
constexpr int WarningSound = 5;

// The length is a limit on typed characters. The owner is only the first parent: adding the edit
// to a layout moves it to the widget that carries the layout, which is why hiding PanelCriteria or
// PanelHead hides its edits as well.
QLineEdit *makeEdit(QWidget *owner, const char *name, int length)
{
    auto *edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(length);
    return edit;
}

// Tells the user why the input was turned down, and only then moves the focus, so the cursor
// stands in the field to correct once the box has returned.
void refuse(QLineEdit *focus, const QString &text)
{
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), text, QStringLiteral("退 出"));
    focus->setFocus();
}

} // namespace

// Empty by default; RegisterBlurQue() tests it and falls back to exec().
std::function<int(TFrmBlurQue &)> TFrmBlurQue::Runner;

TFrmBlurQue::TFrmBlurQue(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmBlurQue"));
    setWindowTitle(QStringLiteral("模糊查询"));
    buildUi();
    InstallFormKeyDown(this);
}

// Both panels are built whatever the layout, because the layout is only looked at in FormShow().
// Code that touches a control therefore never has to test whether it exists.
void TFrmBlurQue::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    PanelCriteria = new QGroupBox(this);
    auto *criteria = new QGridLayout(PanelCriteria);
    GroupDate = new QGroupBox(QStringLiteral("日期"), PanelCriteria);
    auto *dates = new QHBoxLayout(GroupDate);
    Edit1 = makeEdit(this, "Edit1", 10);
    Edit2 = makeEdit(this, "Edit2", 10);
    SetUpDateRange(Edit1, Edit2);
    dates->addWidget(new QLabel(QStringLiteral("从"), GroupDate));
    dates->addWidget(Edit1);
    dates->addWidget(new QLabel(QStringLiteral("至"), GroupDate));
    dates->addWidget(Edit2);
    GroupNumber = new QGroupBox(QStringLiteral("单据编号"), PanelCriteria);
    auto *numbers = new QHBoxLayout(GroupNumber);
    Edit3 = makeEdit(this, "Edit3", 10);
    Edit4 = makeEdit(this, "Edit4", 10);
    // With the context menu off, its Paste entry is not offered on the two bill number fields.
    for (QLineEdit *number : { Edit3, Edit4 }) {
        number->setContextMenuPolicy(Qt::NoContextMenu);
        InstallEditKeyFilter(number, 2);
    }
    numbers->addWidget(new QLabel(QStringLiteral("从"), GroupNumber));
    numbers->addWidget(Edit3);
    numbers->addWidget(new QLabel(QStringLiteral("至"), GroupNumber));
    numbers->addWidget(Edit4);
    Edit5 = makeEdit(this, "Edit5", 12);
    Edit6 = makeEdit(this, "Edit6", 60);
    Edit8 = makeEdit(this, "Edit8", 12);
    EdtUnit = makeEdit(this, "EdtUnit", 12);
    Label5 = new QLabel(QStringLiteral("经手人"), PanelCriteria);
    Label6 = new QLabel(QStringLiteral("摘要"), PanelCriteria);
    Label8 = new QLabel(QStringLiteral("制单人"), PanelCriteria);
    LabelUnit = new QLabel(QStringLiteral("分店名称"), PanelCriteria);
    LabelCategory = new QLabel(QStringLiteral("单据类别："), PanelCriteria);
    EditCoBox = makeEdit(this, "EditCoBox", 20);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    SetUpBillStateBox(EditCoBox, ComboBox1);
    criteria->addWidget(GroupDate, 0, 0, 1, 4);
    criteria->addWidget(GroupNumber, 1, 0, 1, 4);
    criteria->addWidget(Label5, 2, 0);
    criteria->addWidget(Edit5, 2, 1);
    criteria->addWidget(Label8, 2, 2);
    criteria->addWidget(Edit8, 2, 3);
    criteria->addWidget(Label6, 3, 0);
    criteria->addWidget(Edit6, 3, 1, 1, 3);
    criteria->addWidget(LabelUnit, 4, 0);
    criteria->addWidget(EdtUnit, 4, 1);
    // No spacing, so the edit and the combo box beside it look like one control.
    auto *category = new QHBoxLayout;
    category->setSpacing(0);
    category->addWidget(EditCoBox);
    category->addWidget(ComboBox1);
    criteria->addWidget(LabelCategory, 4, 2);
    criteria->addLayout(category, 4, 3);

    PanelHead = new QGroupBox(QStringLiteral("可修改内容"), this);
    auto *head = new QGridLayout(PanelHead);
    auto *choice = new QGroupBox(QStringLiteral("请选择修改内容"), PanelHead);
    auto *choices = new QHBoxLayout(choice);
    RadioButton1 = new QRadioButton(QStringLiteral("修改经手人"), choice);
    RadioButton2 = new QRadioButton(QStringLiteral("修改摘要或附加说明"), choice);
    choices->addWidget(RadioButton1);
    choices->addWidget(RadioButton2);
    // clicked is emitted for a click and not for setChecked(), so FormShow() has to call the
    // matching Take...Choice() itself after it checks a button.
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { TakeClerkChoice(); });
    connect(RadioButton2, &QRadioButton::clicked, this, [this] { TakeTextChoice(); });
    Edit9 = makeEdit(this, "Edit9", 12);
    // The clerk's name cannot be typed: it comes from resetHead() or from PickClerk(). The event
    // filter adds double-click and F5 to the button as ways to open the list.
    Edit9->setReadOnly(true);
    Edit9->installEventFilter(this);
    Edit10 = makeEdit(this, "Edit10", 60);
    Edit11 = makeEdit(this, "Edit11", 100);
    BtnClerk = new QToolButton(PanelHead);
    BtnClerk->setText(QStringLiteral("…"));
    connect(BtnClerk, &QToolButton::clicked, this, [this] { PickClerk(); });
    Label9 = new QLabel(QStringLiteral("经手人"), PanelHead);
    Label10 = new QLabel(QStringLiteral("摘要"), PanelHead);
    Label11 = new QLabel(QStringLiteral("附加说明"), PanelHead);
    head->addWidget(choice, 0, 0, 1, 3);
    head->addWidget(Label9, 1, 0);
    head->addWidget(Edit9, 1, 1);
    head->addWidget(BtnClerk, 1, 2);
    head->addWidget(Label10, 2, 0);
    head->addWidget(Edit10, 2, 1, 1, 2);
    head->addWidget(Label11, 3, 0);
    head->addWidget(Edit11, 3, 1, 1, 2);

    // These are the free-text fields. Edit9 is left out because it is read-only, and the date and
    // number fields got their own set-up above.
    for (QWidget *text : { static_cast<QWidget *>(Edit5), static_cast<QWidget *>(Edit6), static_cast<QWidget *>(Edit8),
             static_cast<QWidget *>(Edit10), static_cast<QWidget *>(Edit11), static_cast<QWidget *>(EdtUnit) }) {
        InstallIllegalCharFilter(text);
        ApplyInputMethodChoice(text);
    }

    layout->addWidget(PanelCriteria);
    layout->addWidget(PanelHead);
    const CriteriaButtons buttons = AddCriteriaButtons(
        this, layout, false, [this] { PanOkClick(); }, [this] { PanDelClick(); });
    PanOk = buttons.ok;
    PanCancel = buttons.cancel;
    PanDel = buttons.clear;
}

bool TFrmBlurQue::headChange() const
{
    // warningLayout() asks for mode 0, so the two layouts can never be on together.
    return BillCriteriaRequest.QueryMode == 2;
}

bool TFrmBlurQue::warningLayout() const
{
    // FormKind is shared by every window; a key a warning list left behind
    // must not turn the bill criteria or a head change into a warning layout.
    return BillCriteriaRequest.QueryMode == 0
        && (FormKind == QLatin1String("ValidWarn") || FormKind == QLatin1String("MaxMinWarn"));
}

void TFrmBlurQue::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow() runs for the first show only. Hiding and showing the same dialog again keeps what
    // the user typed.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

// Fits the controls to the layout. Several steps go one way only, such as disabling GroupNumber or
// RadioButton1 and renaming labels, so one dialog object serves one layout and another opening
// needs a new object.
void TFrmBlurQue::FormShow()
{
    ApplyWindowColors(this, WindowFamily::Dialog);
    ComboBox1->setCurrentIndex(0);
    // The text is copied here directly, because choosing an index that is already current emits no
    // change signal.
    EditCoBox->setText(ComboBox1->itemText(0));
    PickedClerk.clear();
    const bool head = headChange() && !warningLayout();
    PanelHead->setVisible(head);
    PanelCriteria->setVisible(!head);
    if (head) {
        setWindowTitle(QStringLiteral("修改单据"));
        PanDel->setText(QStringLiteral("还 原(&D)"));
        resetHead();
        // A bill that has a clerk opens on the clerk choice. Without one the clerk choice is
        // disabled and the dialog opens on the two text fields.
        if (!BillCriteriaRequest.HeadClerk.isEmpty()) {
            RadioButton1->setChecked(true);
            TakeClerkChoice();
        } else {
            RadioButton1->setEnabled(false);
            RadioButton2->setChecked(true);
            TakeTextChoice();
        }
    }
    // Hiding the category has an effect beyond looks: PanOkClick() sends category 0 whenever
    // LabelCategory is hidden.
    const bool noCategory
        = head || warningLayout() || FormMode == 21 || FormMode == 22 || FormMode == 30 || FormMode == 31;
    for (QWidget *control :
        { static_cast<QWidget *>(LabelCategory), static_cast<QWidget *>(EditCoBox), static_cast<QWidget *>(ComboBox1) })
        control->setVisible(!noCategory);
    // These two modes start from the range the opener put into the request; in the other modes the
    // date fields are left as they are.
    if (FormMode == 30 || FormMode == 31) {
        Edit1->setText(BillCriteriaRequest.DateFrom);
        Edit2->setText(BillCriteriaRequest.DateTo);
    }
    // The warning lists reuse the bill fields under new labels: Edit5 takes the ware code, Edit6
    // the ware name, Edit8 the warehouse name and EdtUnit the batch number. MaxMinWarn has no use
    // for dates or a batch, so it disables the first and hides the second.
    if (warningLayout()) {
        setWindowTitle(QStringLiteral("模糊查询"));
        GroupNumber->setEnabled(false);
        PanDel->setText(QStringLiteral("清 除(&D)"));
        Label5->setText(QStringLiteral("货品编码"));
        Label6->setText(QStringLiteral("货品名称"));
        Label8->setText(QStringLiteral("仓库名称"));
        LabelUnit->setText(QStringLiteral("批号"));
        if (FormKind == QLatin1String("MaxMinWarn")) {
            GroupDate->setEnabled(false);
            LabelUnit->hide();
            EdtUnit->hide();
            Edit5->setMinimumWidth(339);
        }
    }
}

// Puts the opener's values back. PickedClerk is emptied although Edit9 may show a name, since it
// holds only a code picked in this dialog; empty means that no new clerk was chosen.
void TFrmBlurQue::resetHead()
{
    Edit9->setText(BillCriteriaRequest.HeadClerk);
    Edit10->setText(BillCriteriaRequest.HeadDocket);
    Edit11->setText(BillCriteriaRequest.HeadAddSay);
    PickedClerk.clear();
}

// Only the colour changes, the label itself stays enabled. Starting from the label's own palette
// keeps its other colours.
void TFrmBlurQue::setLabelEnabled(QLabel *label, bool enabled)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorPalette[enabled ? EnabledLabelText : DisabledLabelText]);
    label->setPalette(palette);
}

// Opens the clerk field and locks the two texts. The closing resetHead() drops whatever was
// changed under the other choice, so one OK can carry a new clerk or new texts but not both: a
// docket typed first is back at HeadDocket after switching here.
void TFrmBlurQue::TakeClerkChoice()
{
    if (RadioButton2->isChecked())
        return;
    setLabelEnabled(Label9, true);
    setLabelEnabled(Label10, false);
    setLabelEnabled(Label11, false);
    Edit9->setEnabled(true);
    BtnClerk->setEnabled(true);
    Edit10->setEnabled(false);
    Edit11->setEnabled(false);
    resetHead();
}

// The counterpart of TakeClerkChoice(). Its resetHead() also forgets a picked clerk, so OK then
// returns an empty HeadClerk.
void TFrmBlurQue::TakeTextChoice()
{
    setLabelEnabled(Label9, false);
    setLabelEnabled(Label10, true);
    setLabelEnabled(Label11, true);
    Edit9->setEnabled(false);
    BtnClerk->setEnabled(false);
    Edit10->setEnabled(true);
    Edit11->setEnabled(true);
    resetHead();
}

void TFrmBlurQue::PickDate(QLineEdit *edit)
{
    PickRangeDate(edit, Edit1, Edit2);
}

void TFrmBlurQue::PickClerk()
{
    // TakeTextChoice() disables Edit9, and this test makes the double-click and F5 paths respect
    // that as well as the button.
    if (!Edit9->isEnabled())
        return;
    TKvLookUp lookup;
    lookup.Caption = QStringLiteral("人员编码表");
    lookup.FormName = QStringLiteral("Personnel");
    lookup.AssignField = QStringLiteral("PersonnelCode");
    lookup.FieldNames = QStringLiteral("PersonnelCode,PersonnelName");
    lookup.FieldCaptions = QStringLiteral("人员编码,人员名称");
    lookup.SearchFieldNames = lookup.FieldNames;
    lookup.SearchFieldCaptions = lookup.FieldCaptions;
    lookup.BtnAll = QStringLiteral("查找全部");
    lookup.BtnAdd = QStringLiteral("新增");
    lookup.BtnEdit = QStringLiteral("修改");
    lookup.BtnConfirm = QStringLiteral("确定");
    lookup.BtnExit = QStringLiteral("取消");
    // Set because the query passed below already has a WHERE clause.
    lookup.ExistWhere = true;
    QString picked;
    // Offers staff whose StopFlag is 0, without the one reserved code. The list gives back the
    // code, as AssignField says, so the name to display needs a query of its own.
    lookup.Execute(PickedClerk,
        QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE StopFlag = 0 AND "
                       "PersonnelCode <> 'guanliyuan'"),
        {}, QStringLiteral("TFrmPersonnelInfo"), picked);
    PickedClerk = picked;
    if (PickedClerk.isEmpty())
        return;
    Edit9->setText(
        DM->accountSet()
            .scalar(QStringLiteral("SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = ?"), { PickedClerk })
            .toString());
}

void TFrmBlurQue::PanOkClick()
{
    // Taking the focus makes the field being edited lose it, so any focus-out handling on that
    // field runs before the texts are read.
    PanOk->setFocus();
    PlayActionSound(ButtonSound);
    // The dates are kept exactly as shown, while the copies used for the condition are trimmed.
    // This happens before the branches, so it takes place in every layout.
    BillCriteriaRequest.ShownDateFrom = Edit1->text();
    BillCriteriaRequest.ShownDateTo = Edit2->text();
    BlurQueInputs inputs;
    inputs.dateFrom = Edit1->text().trimmed();
    inputs.dateTo = Edit2->text().trimmed();
    inputs.numberFrom = Edit3->text();
    inputs.numberTo = Edit4->text();
    // The member names follow the bill layout. In a warning layout clerk carries the ware code,
    // docket the ware name, lister the warehouse name and shop the batch number.
    inputs.clerk = Edit5->text();
    inputs.docket = Edit6->text();
    inputs.lister = Edit8->text();
    inputs.shop = EdtUnit->text();
    // isHidden() looks at the label's own state and not at whether the dialog is on screen.
    inputs.category = LabelCategory->isHidden() ? 0 : ComboBox1->currentIndex();
    if (warningLayout()) {
        BillCriteriaRequest.Condition
            = FormKind == QLatin1String("ValidWarn") ? ValidWarnCondition(inputs) : MaxMinWarnCondition(inputs);
        accept();
        return;
    }
    if (headChange()) {
        // HeadClerk changes its meaning here: on opening it was the text displayed in Edit9, on
        // return it is a PersonnelCode, or empty if none was picked. The department follows the
        // picked clerk, and without one no query is made.
        BillCriteriaRequest.HeadClerk = PickedClerk;
        BillCriteriaRequest.HeadDept = PickedClerk.isEmpty()
            ? QString()
            : DM->accountSet()
                  .scalar(QStringLiteral("SELECT DeptCode FROM PersonnelFile WHERE PersonnelCode = ?"), { PickedClerk })
                  .toString();
        BillCriteriaRequest.HeadDocket = Edit10->text();
        BillCriteriaRequest.HeadAddSay = Edit11->text();
        accept();
        return;
    }
    const BlurQueOutcome outcome = BillCriteriaCondition(inputs);
    // A refusal keeps the dialog open and leaves the earlier Condition untouched. The focus goes
    // to the first date if the date was at fault, and to the first bill number for any other
    // field.
    if (!outcome.refusal.isEmpty()) {
        refuse(outcome.focus == BlurQueField::DateFrom ? Edit1 : Edit3, outcome.refusal);
        return;
    }
    BillCriteriaRequest.Condition = outcome.condition;
    accept();
}

// One button with two effects: the head change goes back to the opener's values, the other layouts
// are emptied. Both wait for answer 1 and leave everything alone on any other answer.
void TFrmBlurQue::PanDelClick()
{
    PanDel->setFocus();
    PlayActionSound(WarningSound);
    const bool head = headChange() && !warningLayout();
    const QString action = head ? QStringLiteral("还原") : QStringLiteral("清空");
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"),
            QStringLiteral("您真的决定") + action + QStringLiteral("所有项！"), QStringLiteral("确 定"),
            QStringLiteral("取 消"))
        != 1)
        return;
    if (head) {
        resetHead();
        return;
    }
    // Fields the layout has hidden or disabled are emptied too, such as EdtUnit under MaxMinWarn.
    for (QLineEdit *edit : { Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit8, EdtUnit })
        edit->clear();
}

bool TFrmBlurQue::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must come before the cast, since only a key event may be read as QKeyEvent.
    const bool pick = event->type() == QEvent::MouseButtonDblClick
        || (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5);
    if (pick && watched == Edit9) {
        PickClerk();
        // Returning true ends the event here, so a double-click does not also select a word in the
        // edit.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RegisterBlurQue()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmBlurQue"), [] {
        // The dialog lives on the stack for one run, so nothing typed carries over to the next
        // opening except what went into BillCriteriaRequest.
        TFrmBlurQue dialog;
        MenuHandOver.ModalResult = TFrmBlurQue::Runner ? TFrmBlurQue::Runner(dialog) : dialog.exec();
    });
}
