#include "masterdata/UntCorpInfo.h"

#include "core/UntGlobal.h"
#include "core/UntDm.h"
#include "platform/text/GbkText.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace masterdata;

TFrmCorpInfo *FrmCorpInfo = nullptr;

namespace {

QString moneyText(const QString &text)
{
    QString result;
    try {
        FormatDecimalText(text, 2, result);
    } catch (const platform::ConvertError &) {
        FormatDecimalText(QStringLiteral("0"), 2, result);
    }
    return result;
}

bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Characters of a tax number and a postcode.
bool isTaxChar(QChar c)
{
    return isAsciiAlnum(c) || QStringLiteral("()-/\\{}").contains(c);
}

} // namespace

TFrmCorpInfo::TFrmCorpInfo(QWidget *parent)
    : TRecordDialog(CodedFile::Corp, parent)
{
    setObjectName(QStringLiteral("FrmCorpInfo"));
    buildUi();
}

void TFrmCorpInfo::buildUi()
{
    setWindowTitle(QStringLiteral("单位信息"));
    auto *outer = new QVBoxLayout(this);
    auto *tabs = new QHBoxLayout;
    PanPage1 = new TKvPanel(QStringLiteral("基本信息(&N)"), this);
    PanPage1->setObjectName(QStringLiteral("PanPage1"));
    // Alt+N belongs to "新增(&N)"; the page keeps its caption only.
    PanPage1->setShortcut(QKeySequence());
    PanPage2 = new TKvPanel(QStringLiteral("其它信息(&L)"), this);
    PanPage2->setObjectName(QStringLiteral("PanPage2"));
    tabs->addWidget(PanPage1);
    tabs->addWidget(PanPage2);
    tabs->addStretch();
    outer->addLayout(tabs);
    Pages = new QStackedWidget(this);
    outer->addWidget(Pages, 1);

    auto edit = [](QWidget *parent, const char *name) {
        auto *field = new QLineEdit(parent);
        field->setObjectName(QLatin1String(name));
        return field;
    };
    auto *page1 = new QWidget(Pages);
    auto *page1Layout = new QVBoxLayout(page1);
    GroupCode = new QGroupBox(QStringLiteral(" 编码名称 "), page1);
    auto *codeForm = new QFormLayout(GroupCode);
    ParentCode.container->setParent(GroupCode);
    EditCode->setParent(GroupCode);
    EditCorpName = edit(GroupCode, "EditCorpName");
    EditCorpShortName = edit(GroupCode, "EditCorpShortName");
    codeForm->addRow(QStringLiteral("类别编码"), ParentCode.container);
    codeForm->addRow(QStringLiteral("单位编码 *"), EditCode);
    codeForm->addRow(QStringLiteral("单位全名 *"), EditCorpName);
    codeForm->addRow(QStringLiteral("单位简称 *"), EditCorpShortName);
    GroupKind = new QGroupBox(QStringLiteral(" 供应商和客户 "), page1);
    auto *kindForm = new QFormLayout(GroupKind);
    CheckBoxDealer = new QCheckBox(QStringLiteral("供应商"), GroupKind);
    CheckBoxDealer->setObjectName(QStringLiteral("CheckBoxDealer"));
    CheckBoxCustomer = new QCheckBox(QStringLiteral("客户"), GroupKind);
    CheckBoxCustomer->setObjectName(QStringLiteral("CheckBoxCustomer"));
    CheckBoxDealer->setChecked(true);
    CheckBoxCustomer->setChecked(true);
    auto *flags = new QHBoxLayout;
    flags->addWidget(CheckBoxDealer);
    flags->addWidget(CheckBoxCustomer);
    kindForm->addRow(flags);
    auto *credit = new QHBoxLayout;
    EditCreditMoney = edit(GroupKind, "EditCreditMoney");
    LabYuan = new QLabel(QStringLiteral("元"), GroupKind);
    credit->addWidget(EditCreditMoney, 1);
    credit->addWidget(LabYuan);
    LabCredit = new QLabel(QStringLiteral("客户信用额度"), GroupKind);
    kindForm->addRow(LabCredit, credit);
    EditReMark = edit(GroupKind, "EditReMark");
    kindForm->addRow(QStringLiteral("备    注"), EditReMark);
    page1Layout->addWidget(GroupCode);
    page1Layout->addWidget(GroupKind);
    Pages->addWidget(page1);

    auto *page2 = new QWidget(Pages);
    auto *page2Layout = new QVBoxLayout(page2);
    GroupContact = new QGroupBox(QStringLiteral(" 联系方式 "), page2);
    auto *contactForm = new QFormLayout(GroupContact);
    EditTel = edit(GroupContact, "EditTel");
    EditLinkman = edit(GroupContact, "EditLinkman");
    EditAddress = edit(GroupContact, "EditAddress");
    EditFax = edit(GroupContact, "EditFax");
    EditPostcode = edit(GroupContact, "EditPostcode");
    contactForm->addRow(QStringLiteral("电话"), EditTel);
    contactForm->addRow(QStringLiteral("联系人"), EditLinkman);
    contactForm->addRow(QStringLiteral("地址"), EditAddress);
    contactForm->addRow(QStringLiteral("传真"), EditFax);
    contactForm->addRow(QStringLiteral("邮  编"), EditPostcode);
    GroupAccount = new QGroupBox(QStringLiteral(" 单位帐号 "), page2);
    auto *accountForm = new QFormLayout(GroupAccount);
    EditBank = edit(GroupAccount, "EditBank");
    EditAccounts = edit(GroupAccount, "EditAccounts");
    EditTaxNo = edit(GroupAccount, "EditTaxNo");
    accountForm->addRow(QStringLiteral("开户银行"), EditBank);
    accountForm->addRow(QStringLiteral("帐    号"), EditAccounts);
    accountForm->addRow(QStringLiteral("税务登记号"), EditTaxNo);
    page2Layout->addWidget(GroupContact);
    page2Layout->addWidget(GroupAccount);
    Pages->addWidget(page2);
    placeButtons(outer);

    SetUpTextEdit(EditCorpName, 100);
    SetUpTextEdit(EditCorpShortName, CorpShortNameBytes);
    SetUpTextEdit(EditAddress, 60);
    SetUpTextEdit(EditLinkman, 16);
    SetUpTextEdit(EditBank, 40);
    SetUpTextEdit(EditReMark, 100);
    const std::pair<QLineEdit *, int> coded[] = {{EditTel, 15}, {EditFax, 15}, {EditPostcode, 6},
                                                 {EditAccounts, 30}, {EditTaxNo, 30}};
    for (const auto &[field, length] : coded) {
        SetUpPlainKeys(field);
        field->setMaxLength(length);
    }
    auto accepts = [](QLineEdit *field, std::function<bool(QChar)> rule) {
        field->setValidator(new TextRuleValidator(0, std::move(rule), field));
        InstallIllegalCharFilter(field);
    };
    accepts(EditTel, [](QChar c) { return c.isDigit() && c.unicode() < 128 ? true : c == QLatin1Char('-'); });
    accepts(EditFax, [](QChar c) { return c.isDigit() && c.unicode() < 128 ? true : c == QLatin1Char('-'); });
    accepts(EditAccounts, [](QChar c) { return isAsciiAlnum(c) || c == QLatin1Char('-'); });
    accepts(EditPostcode, isTaxChar);
    accepts(EditTaxNo, isTaxChar);
    for (QLineEdit *field : {EditCorpShortName, EditLinkman, EditAddress, EditReMark})
        connect(field, &QLineEdit::editingFinished, this, [field] { TrimEdit(field); });
    connect(EditCorpName, &QLineEdit::editingFinished, this, [this] {
        TrimEdit(EditCorpName);
        if (EditCorpShortName->text().trimmed().isEmpty())
            EditCorpShortName->setText(platform::text::gbkLeft(EditCorpName->text(), CorpShortNameBytes));
    });
    EditCreditMoney->setMaxLength(8);
    InstallEditKeyFilter(EditCreditMoney, 1);
    SetUpPlainKeys(EditCreditMoney);
    connect(EditCreditMoney, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            EditCreditMoney->setText(QStringLiteral("0"));
    });
    connect(EditCreditMoney, &QLineEdit::editingFinished, this,
            [this] { EditCreditMoney->setText(moneyText(EditCreditMoney->text())); });
    connect(CheckBoxCustomer, &QCheckBox::clicked, this, &TFrmCorpInfo::CheckBoxCustomerClick);
    InterceptKeys(EditReMark, [this](QKeyEvent *event) {
        const int key = event->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab) || event->modifiers() & ~Qt::KeypadModifier)
            return false;
        TrimEdit(EditReMark);
        ShowPage(1);
        EditTel->setFocus();
        return true;
    });
    connect(PanPage1, &TKvPanel::clicked, this, [this] { ShowPage(0); });
    connect(PanPage2, &TKvPanel::clicked, this, [this] { ShowPage(1); });
}

QString TFrmCorpInfo::noneText() const
{
    return QStringLiteral("不分类单位");
}

void TFrmCorpInfo::ShowPage(int page)
{
    PlayActionSound(4);
    Pages->setCurrentIndex(page);
    PanPage1->setEnabled(page != 0);
    PanPage2->setEnabled(page != 1);
}

void TFrmCorpInfo::CheckBoxCustomerClick()
{
    const bool customer = CheckBoxCustomer->isChecked();
    for (QWidget *part : {static_cast<QWidget *>(EditCreditMoney), static_cast<QWidget *>(LabCredit),
                          static_cast<QWidget *>(LabYuan)})
        part->setEnabled(customer);
    if (!customer)
        EditCreditMoney->setText(moneyText(QStringLiteral("0")));
}

void TFrmCorpInfo::showMode()
{
    if (m_mode == SaveMode::New) {
        setWindowTitle(QStringLiteral("新增单位"));
        ParentCode.setEnabled(true);
        EditCode->setEnabled(true);
        for (QLineEdit *field : findChildren<QLineEdit *>()) {
            if (field != ParentCode.mirror)
                field->clear();
        }
        EditCreditMoney->setText(moneyText(QStringLiteral("0")));
        if (m_key.isEmpty())
            setSegmentLength(levels().levelLength(1), false);
    } else {
        setWindowTitle(QStringLiteral("修改单位信息"));
        if (const auto corp = loadCorp(DM->accountSet(), m_key)) {
            EditCode->setText(corp->segment);
            EditCorpName->setText(corp->corpName);
            EditCorpShortName->setText(corp->corpShortName);
            CheckBoxDealer->setChecked(corp->dealer);
            CheckBoxCustomer->setChecked(corp->customer);
            EditCreditMoney->setText(moneyText(corp->creditMoney.toString()));
            EditAddress->setText(corp->address);
            EditPostcode->setText(corp->postcode);
            EditTel->setText(corp->tel);
            EditFax->setText(corp->fax);
            EditLinkman->setText(corp->linkman);
            EditBank->setText(corp->bank);
            EditAccounts->setText(corp->accounts);
            EditTaxNo->setText(corp->taxNo);
            EditReMark->setText(corp->reMark);
            const bool head = !atBranch();
            for (QGroupBox *group : {GroupCode, GroupKind, GroupContact, GroupAccount})
                group->setEnabled(head);
            PanelNew->setEnabled(head);
            PanelOK->setEnabled(head);
            lockCodeWhenUsed(corp->used, QStringLiteral("该单位已经被单据引用，\r不能改变单位编码！"));
        } else {
            for (QLineEdit *field : findChildren<QLineEdit *>()) {
                if (field != ParentCode.mirror)
                    field->clear();
            }
        }
    }
    ShowPage(0);
}

CorpRecord TFrmCorpInfo::record() const
{
    CorpRecord corp;
    corp.category = category();
    corp.segment = EditCode->text();
    corp.corpName = EditCorpName->text();
    corp.corpShortName = EditCorpShortName->text();
    corp.dealer = CheckBoxDealer->isChecked();
    corp.customer = CheckBoxCustomer->isChecked();
    try {
        corp.creditMoney = platform::Currency::fromString(EditCreditMoney->text().trimmed());
    } catch (const platform::ConvertError &) {
        corp.creditMoney = {};
    }
    corp.address = EditAddress->text();
    corp.postcode = EditPostcode->text();
    corp.tel = EditTel->text();
    corp.fax = EditFax->text();
    corp.linkman = EditLinkman->text();
    corp.bank = EditBank->text();
    corp.accounts = EditAccounts->text();
    corp.taxNo = EditTaxNo->text();
    corp.reMark = EditReMark->text();
    return corp;
}

CheckResult TFrmCorpInfo::check()
{
    return checkCorp(DM->accountSet(), record(), segmentLength(), m_mode, m_key);
}

void TFrmCorpInfo::save()
{
    saveCorp(DM->accountSet(), record(), m_mode, m_key);
}

QWidget *TFrmCorpInfo::fieldFor(const QString &column)
{
    ShowPage(0);
    if (column == QLatin1String("CorpName"))
        return EditCorpName;
    if (column == QLatin1String("CorpShortName"))
        return EditCorpShortName;
    if (column == QLatin1String("DealerFlag"))
        return CheckBoxDealer;
    return EditCode;
}

platform::DataSet *TFrmCorpInfo::browserList()
{
    return &DM->QryCorp;
}

bool TFrmCorpInfo::FormKeyDown(QKeyEvent *event)
{
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_N && atBranch()) {
        ShowPage(0);
        return true;
    }
    return false;
}
