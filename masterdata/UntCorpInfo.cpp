/*
 * Lets the user enter or change a company on two pages, the first with code, names, roles and
 * credit, the second with contact and bank details. The base dialog keeps the mode, the key and
 * the code group; this class adds the fields and the steps of showing, checking and saving.
 * showMode fills the widgets from a stored record or for a new one, and record() gathers them back
 * for both check() and save(). A column named by a failed check is turned into its widget by
 * fieldFor.
 */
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

// Formats an amount with two decimals and turns text that is no number into zero, so callers need
// not handle a conversion error.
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

// Compares code ranges by hand because QChar's own letter test would also accept Chinese
// characters.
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

// Besides the widgets, this sets the input rules: byte or character limits, allowed characters,
// and what happens when a field is left.
void TFrmCorpInfo::buildUi()
{
    setWindowTitle(QStringLiteral("单位信息"));
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(MakePageButtons(this, PanPage1, PanPage2, QStringLiteral("基本信息(&N)"),
                                     QStringLiteral("其它信息(&L)"), [this](int page) { ShowPage(page); }));
    // Alt+N belongs to "新增(&N)"; the page keeps its caption only.
    PanPage1->setShortcut(QKeySequence());
    Pages = new QStackedWidget(this);
    outer->addWidget(Pages, 1);

    auto *page1 = new QWidget(Pages);
    auto *page1Layout = new QVBoxLayout(page1);
    // The base builds the code group, with EditCode in it, on the first page; the two name rows
    // are added to the same form.
    QFormLayout *codeForm = buildCodeGroup(page1, QStringLiteral(" 编码名称 "), QStringLiteral("单位编码 *"));
    EditCorpName = AddEditRow(codeForm, QStringLiteral("单位全名 *"), QStringLiteral("EditCorpName"));
    EditCorpShortName = AddEditRow(codeForm, QStringLiteral("单位简称 *"), QStringLiteral("EditCorpShortName"));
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
    EditCreditMoney = new QLineEdit(GroupKind);
    EditCreditMoney->setObjectName(QStringLiteral("EditCreditMoney"));
    LabYuan = new QLabel(QStringLiteral("元"), GroupKind);
    credit->addWidget(EditCreditMoney, 1);
    credit->addWidget(LabYuan);
    LabCredit = new QLabel(QStringLiteral("客户信用额度"), GroupKind);
    kindForm->addRow(LabCredit, credit);
    EditReMark = AddEditRow(kindForm, QStringLiteral("备    注"), QStringLiteral("EditReMark"));
    page1Layout->addWidget(GroupCode);
    page1Layout->addWidget(GroupKind);
    Pages->addWidget(page1);

    auto *page2 = new QWidget(Pages);
    auto *page2Layout = new QVBoxLayout(page2);
    GroupContact = new QGroupBox(QStringLiteral(" 联系方式 "), page2);
    auto *contactForm = new QFormLayout(GroupContact);
    EditTel = AddEditRow(contactForm, QStringLiteral("电话"), QStringLiteral("EditTel"));
    EditLinkman = AddEditRow(contactForm, QStringLiteral("联系人"), QStringLiteral("EditLinkman"));
    EditAddress = AddEditRow(contactForm, QStringLiteral("地址"), QStringLiteral("EditAddress"));
    EditFax = AddEditRow(contactForm, QStringLiteral("传真"), QStringLiteral("EditFax"));
    EditPostcode = AddEditRow(contactForm, QStringLiteral("邮  编"), QStringLiteral("EditPostcode"));
    GroupAccount = new QGroupBox(QStringLiteral(" 单位帐号 "), page2);
    auto *accountForm = new QFormLayout(GroupAccount);
    EditBank = AddEditRow(accountForm, QStringLiteral("开户银行"), QStringLiteral("EditBank"));
    EditAccounts = AddEditRow(accountForm, QStringLiteral("帐    号"), QStringLiteral("EditAccounts"));
    EditTaxNo = AddEditRow(accountForm, QStringLiteral("税务登记号"), QStringLiteral("EditTaxNo"));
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
    // setMaxLength counts characters, not bytes. The rules set below for these five fields accept
    // ASCII characters, for which the two counts are equal.
    for (const auto &[field, length] : coded) {
        SetUpPlainKeys(field);
        field->setMaxLength(length);
    }
    auto accepts = [](QLineEdit *field, std::function<bool(QChar)> rule) {
        // The validator has the field as its parent and is deleted together with it.
        field->setValidator(new TextRuleValidator(0, std::move(rule), field));
        InstallIllegalCharFilter(field);
    };
    // isDigit() is also true for digits of other scripts, such as full-width ones, so the code
    // limit of 128 keeps to 0 to 9.
    accepts(EditTel, [](QChar c) { return c.isDigit() && c.unicode() < 128 ? true : c == QLatin1Char('-'); });
    accepts(EditFax, [](QChar c) { return c.isDigit() && c.unicode() < 128 ? true : c == QLatin1Char('-'); });
    accepts(EditAccounts, [](QChar c) { return isAsciiAlnum(c) || c == QLatin1Char('-'); });
    accepts(EditPostcode, isTaxChar);
    accepts(EditTaxNo, isTaxChar);
    for (QLineEdit *field : {EditCorpShortName, EditLinkman, EditAddress, EditReMark})
        connect(field, &QLineEdit::editingFinished, this, [field] { TrimEdit(field); });
    connect(EditCorpName, &QLineEdit::editingFinished, this, [this] {
        TrimEdit(EditCorpName);
        // Proposes a short name from the full one, cut to the byte limit of the short name. One
        // that is already filled in stays untouched.
        if (EditCorpShortName->text().trimmed().isEmpty())
            EditCorpShortName->setText(platform::text::gbkLeft(EditCorpName->text(), CorpShortNameBytes));
    });
    EditCreditMoney->setMaxLength(8);
    InstallEditKeyFilter(EditCreditMoney, 1);
    SetUpPlainKeys(EditCreditMoney);
    // textChanged also reports changes made by code, so clearing the field in showMode gives "0"
    // as well. The call set off by that "0" finds text and stops.
    connect(EditCreditMoney, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            EditCreditMoney->setText(QStringLiteral("0"));
    });
    connect(EditCreditMoney, &QLineEdit::editingFinished, this,
            [this] { EditCreditMoney->setText(moneyText(EditCreditMoney->text())); });
    connect(CheckBoxCustomer, &QCheckBox::clicked, this, &TFrmCorpInfo::CheckBoxCustomerClick);
    // This is the last field of the first page. The page is turned before the focus moves, because
    // EditTel lies on the second page and is hidden until then.
    OnLeaveKeys(EditReMark, [this] {
        TrimEdit(EditReMark);
        ShowPage(1);
        EditTel->setFocus();
    });
}

void TFrmCorpInfo::ShowPage(int page)
{
    TurnPage(Pages, PanPage1, PanPage2, page);
}

// Credit belongs to customers, so removing the tick disables the amount and sets it to zero.
// Ticking the box again enables the field but does not bring the old amount back.
void TFrmCorpInfo::CheckBoxCustomerClick()
{
    const bool customer = CheckBoxCustomer->isChecked();
    for (QWidget *part : {static_cast<QWidget *>(EditCreditMoney), static_cast<QWidget *>(LabCredit),
                          static_cast<QWidget *>(LabYuan)})
        part->setEnabled(customer);
    if (!customer)
        EditCreditMoney->setText(moneyText(QStringLiteral("0")));
}

// Fills the dialog for the current mode and ends on the first page in either case.
void TFrmCorpInfo::showMode()
{
    if (m_mode == SaveMode::New) {
        showNew(QStringLiteral("新增单位"), typedFields());
        // Comes after showNew, which is handed the credit field among the typed ones, so that a
        // new company starts with a formatted zero.
        EditCreditMoney->setText(moneyText(QStringLiteral("0")));
    } else {
        setWindowTitle(QStringLiteral("修改单位信息"));
        // The record is read afresh by key. If it no longer exists, the else branch empties the
        // fields rather than leaving those of the company shown before.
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
            showStored({GroupCode, GroupKind, GroupContact, GroupAccount}, corp->used,
                       QStringLiteral("该单位已经被单据引用，\r不能改变单位编码！"));
        } else {
            for (QLineEdit *field : typedFields())
                field->clear();
        }
    }
    ShowPage(0);
}

// Searches the widget tree, so a line edit added to the dialog later is included without a change
// here. The mirror of the parent code is left out, as it shows a choice instead of typed text.
QList<QLineEdit *> TFrmCorpInfo::typedFields() const
{
    QList<QLineEdit *> fields = findChildren<QLineEdit *>();
    fields.removeAll(ParentCode.mirror);
    return fields;
}

// Takes the texts as they stand in the widgets, without trimming. A credit amount that cannot be
// read becomes the default value instead of an error.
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

// Builds its own record, as save() does, so both see the widgets as they are at the time of the
// call.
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
    // The widgets returned below are on the first page, which must be showing before one of them
    // can take the focus.
    ShowPage(0);
    if (column == QLatin1String("CorpName"))
        return EditCorpName;
    if (column == QLatin1String("CorpShortName"))
        return EditCorpShortName;
    if (column == QLatin1String("DealerFlag"))
        return CheckBoxDealer;
    // Other column names, the code's among them, lead to the code field.
    return EditCode;
}

bool TFrmCorpInfo::FormKeyDown(QKeyEvent *event)
{
    // At a branch Alt+N turns to the first page. Elsewhere the key is passed on, so the button for
    // a new record gets it.
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_N && atBranch()) {
        ShowPage(0);
        return true;
    }
    return false;
}
