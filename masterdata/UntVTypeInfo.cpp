/*
 * Edits a voucher type, whose name is not typed but derived from the chosen kind and the cash or
 * bank choice. A click on a kind runs KindClick, then CashBankClick, then TakeProperty, which
 * works out m_property and shows its name; loading a record reaches TakeProperty through
 * SetControls. SaveRecord uses the code text and m_property rather than the radio buttons, so a
 * change to the controls has to end in TakeProperty to be saved.
 */
#include "masterdata/UntVTypeInfo.h"

#include "core/UntGlobal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace masterdata;

TFrmVTypeInfo *FrmVTypeInfo = nullptr;

TFrmVTypeInfo::TFrmVTypeInfo(QWidget *parent)
    : TListRecordDialog(QStringLiteral("FrmVTypeInfo"), parent)
{
    buildUi();
}

void TFrmVTypeInfo::buildUi()
{
    setWindowTitle(QStringLiteral("凭证类别"));
    GroupCode = new QGroupBox(QStringLiteral(" 编码名称 "), this);
    auto *codeGrid = new QGridLayout(GroupCode);
    EditCode = new QLineEdit(GroupCode);
    EditCode->setObjectName(QStringLiteral("EditCode"));
    SetUpAlnumCodeEdit(EditCode, 6);
    EditName = new QLineEdit(GroupCode);
    EditName->setObjectName(QStringLiteral("EditName"));
    EditName->setReadOnly(true);
    auto *mark = new QLabel(QStringLiteral("*"), GroupCode);
    mark->setStyleSheet(QStringLiteral("color: red;"));
    codeGrid->addWidget(new QLabel(QStringLiteral("凭证类别编码："), GroupCode), 0, 0);
    codeGrid->addWidget(EditCode, 0, 1);
    codeGrid->addWidget(mark, 0, 2);
    codeGrid->addWidget(new QLabel(QStringLiteral("凭证类别名称："), GroupCode), 1, 0);
    codeGrid->addWidget(EditName, 1, 1);
    contentLayout()->addWidget(GroupCode);

    GroupKind = new QGroupBox(QStringLiteral(" 凭证类别 "), this);
    auto *kindGrid = new QGridLayout(GroupKind);
    const auto radio = [this](const QString &caption, const QString &name) {
        auto *button = new QRadioButton(caption, GroupKind);
        button->setObjectName(name);
        return button;
    };
    RadioGeneral = radio(QStringLiteral("记账凭证"), QStringLiteral("RadioGeneral"));
    RadioReceipt = radio(QStringLiteral("收款凭证"), QStringLiteral("RadioReceipt"));
    RadioPayment = radio(QStringLiteral("付款凭证"), QStringLiteral("RadioPayment"));
    RadioTransfer = radio(QStringLiteral("转账凭证"), QStringLiteral("RadioTransfer"));
    CheckCashBank = new QCheckBox(QStringLiteral("现金银行"), GroupKind);
    CheckCashBank->setObjectName(QStringLiteral("CheckCashBank"));
    RadioCash = radio(QStringLiteral("现金"), QStringLiteral("RadioCash"));
    RadioBank = radio(QStringLiteral("银行"), QStringLiteral("RadioBank"));
    // Grouping the four kinds keeps them exclusive among themselves and apart from cash and bank,
    // which share the same parent widget.
    auto *kinds = new QButtonGroup(this);
    for (QRadioButton *button : { RadioGeneral, RadioReceipt, RadioPayment, RadioTransfer })
        kinds->addButton(button);
    // Cash and bank are exclusive only while one of them is chosen.
    RadioCash->setAutoExclusive(false);
    RadioBank->setAutoExclusive(false);
    kindGrid->addWidget(RadioGeneral, 0, 0);
    kindGrid->addWidget(RadioReceipt, 0, 1);
    kindGrid->addWidget(RadioPayment, 1, 0);
    kindGrid->addWidget(RadioTransfer, 1, 1);
    kindGrid->addWidget(CheckCashBank, 2, 0);
    kindGrid->addWidget(RadioCash, 3, 0);
    kindGrid->addWidget(RadioBank, 3, 1);
    RadioCash->setEnabled(false);
    RadioBank->setEnabled(false);
    contentLayout()->addWidget(GroupKind);
    addButtonRow();

    registerField(QStringLiteral("VTypeCode"), EditCode);
    connect(EditCode, &QLineEdit::textChanged, this, [this] { CheckIllegalChars(EditCode); });
    // clicked comes from the user and not from setChecked, so SetControls can set the buttons
    // without running these handlers halfway through.
    for (QRadioButton *button : { RadioGeneral, RadioReceipt, RadioPayment, RadioTransfer })
        connect(button, &QRadioButton::clicked, this, &TFrmVTypeInfo::KindClick);
    connect(CheckCashBank, &QCheckBox::clicked, this, &TFrmVTypeInfo::CashBankClick);
    // Without auto-exclusion a click on a checked radio button unchecks it. The handler therefore
    // checks it again and clears the other one by hand.
    connect(RadioCash, &QRadioButton::clicked, this, [this] {
        RadioCash->setChecked(true);
        RadioBank->setChecked(false);
        TakeProperty();
    });
    connect(RadioBank, &QRadioButton::clicked, this, [this] {
        RadioBank->setChecked(true);
        RadioCash->setChecked(false);
        TakeProperty();
    });
}

platform::DataSet *TFrmVTypeInfo::BrowserDataSet() const
{
    return &DM->QryVoucherType;
}

// General is also the answer when none of the four buttons is checked.
VoucherKind TFrmVTypeInfo::ChosenKind() const
{
    if (RadioReceipt->isChecked())
        return VoucherKind::Receipt;
    if (RadioPayment->isChecked())
        return VoucherKind::Payment;
    if (RadioTransfer->isChecked())
        return VoucherKind::Transfer;
    return VoucherKind::General;
}

// The one place that assigns m_property. It reads the current state of the controls, so it must
// run after they have been set.
void TFrmVTypeInfo::TakeProperty()
{
    const CashOrBank cashOrBank = RadioCash->isChecked() ? CashOrBank::Cash
        : RadioBank->isChecked()                         ? CashOrBank::Bank
                                                         : CashOrBank::None;
    m_property = VoucherPropertyOf(ChosenKind(), CheckCashBank->isChecked(), cashOrBank);
    EditName->setText(m_property.name);
}

// Just receipt and payment vouchers can be split into cash and bank. For the other kinds the tick
// is removed before the box is disabled, so that a leftover tick does not enter the property.
// CashBankClick is called directly because setChecked does not emit clicked.
void TFrmVTypeInfo::KindClick()
{
    const bool split = ChosenKind() == VoucherKind::Receipt || ChosenKind() == VoucherKind::Payment;
    if (!split)
        CheckCashBank->setChecked(false);
    CheckCashBank->setEnabled(split);
    CashBankClick();
}

void TFrmVTypeInfo::CashBankClick()
{
    const bool ticked = CheckCashBank->isChecked();
    RadioCash->setEnabled(ticked);
    RadioBank->setEnabled(ticked);
    if (!ticked) {
        // Both can be cleared together because auto-exclusion is off; an exclusive button would
        // refuse to be unchecked.
        RadioCash->setChecked(false);
        RadioBank->setChecked(false);
    } else if (!RadioCash->isChecked() && !RadioBank->isChecked()) {
        // Ticking the box needs one of the two, and cash is the default. A bank choice made
        // earlier stays, for example when the user goes from receipt to payment.
        RadioCash->setChecked(true);
    }
    TakeProperty();
}

// Sets the controls from a stored or default state in one pass. The tick is set before the two
// radio buttons are enabled, since their enabling reads it, and a tick on a general or transfer
// voucher is dropped.
void TFrmVTypeInfo::SetControls(const VoucherControls &controls)
{
    QRadioButton *kind = controls.kind == VoucherKind::Receipt ? RadioReceipt
        : controls.kind == VoucherKind::Payment                ? RadioPayment
        : controls.kind == VoucherKind::Transfer               ? RadioTransfer
                                                               : RadioGeneral;
    kind->setChecked(true);
    const bool split = controls.kind == VoucherKind::Receipt || controls.kind == VoucherKind::Payment;
    CheckCashBank->setEnabled(split);
    CheckCashBank->setChecked(split && controls.cashBankTicked);
    RadioCash->setChecked(controls.cashOrBank == CashOrBank::Cash);
    RadioBank->setChecked(controls.cashOrBank == CashOrBank::Bank);
    RadioCash->setEnabled(CheckCashBank->isChecked());
    RadioBank->setEnabled(CheckCashBank->isChecked());
    TakeProperty();
}

// The groups and the code are enabled first, because an earlier record may have left them
// disabled. The default kind is set only if the dialog's first showing is for a new record; after
// that a new record starts with the kind shown last.
void TFrmVTypeInfo::ShowMode()
{
    for (QWidget *group : { GroupCode, GroupKind })
        group->setEnabled(true);
    EditCode->setEnabled(true);
    if (CurrentMode() == RecordMode::New) {
        setWindowTitle(QStringLiteral("新增凭证类别"));
        EditCode->clear();
        if (m_firstShow)
            SetControls(VoucherControls());
        m_firstShow = false;
        return;
    }
    m_firstShow = false;
    setWindowTitle(QStringLiteral("修改凭证类别"));
    const std::optional<LoadedVoucherType> loaded = LoadVoucherType(DM->accountSet(), EditKeyValue);
    if (!loaded)
        return;
    EditCode->setText(EditKeyValue);
    VoucherControls controls;
    VoucherControlsOf(loaded->property, controls);
    SetControls(controls);
    // Comes after SetControls, whose TakeProperty call writes the derived name into this field;
    // the stored name is the one to show.
    EditName->setText(loaded->name);
    // At a branch the record is for viewing, so both groups are locked and the notice about a used
    // code is skipped.
    if (AtBranch()) {
        GroupCode->setEnabled(false);
        GroupKind->setEnabled(false);
        return;
    }
    // Once documents refer to the type its code is locked, while the kind can still be changed.
    if (loaded->used) {
        EditCode->setEnabled(false);
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("该凭证类别已经被单据引用，\r不能改变凭证类别编码！"),
            QStringLiteral("确定"));
    }
}

// Checks and saves the same record value, so what is written is what was checked. A refusal is
// reported and returns false before anything is saved.
bool TFrmVTypeInfo::SaveRecord()
{
    clearCheckFailed();
    const VoucherTypeRecord record { EditCode->text(), m_property };
    platform::db::Connection &db = DM->accountSet();
    if (const RefusalResult refusal = CheckVoucherType(db, CurrentMode(), EditKeyValue, record)) {
        refuse(*refusal);
        return false;
    }
    SaveVoucherType(db, CurrentMode(), EditKeyValue, record);
    markSaved();
    // Hands the saved code back through the shared key, since the user may have changed it.
    EditKeyValue = record.code.trimmed();
    return true;
}
