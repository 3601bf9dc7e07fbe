/*
 * Runs one card window as three forms, chosen by GspKind: two verification applications read from
 * sVerifyTest and a return notice read from sBackWareInform. The notice can be tied to a
 * sales-return bill, and that tie is held in m_billNo, m_billShop and m_billPicked, which setBill
 * and unpickBill change together with the bill number field and the ware lookup. Bills arrive from
 * the pick list, from a typed number or from a stored record. FormShow has to run before the tie
 * can be undone fully, because it keeps the general ware lookup that unpickBill puts back.
 */
#include "gsp/UntGSPVerifyTest.h"

#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "gsp/GspLookups.h"
#include "gsp/ReturnBillLink.h"

#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

using K = GspFieldKind;

namespace {

// Indexed by the clamped GspKind in kindOf, as is the list of help contexts there, so both must
// keep the same order.
const char *const Codes[] = { "IVT", "OVT", "BWI" };

// The text has the form yyyy-MM-dd, whatever the locale of the machine.
QString today()
{
    return QDate::currentDate().toString(Qt::ISODate);
}

// setBill writes the bill number in this form and listNoLeft compares against it, so both must go
// through this function for an untouched number to be recognised.
QString padded(int number)
{
    QString text;
    PadNumber10(QString::number(number), text);
    return text;
}

// These must match the column names of the BWI fields in kindOf, since Edit, Button and CodeField
// find their widgets by column.
const QString ListNo = QStringLiteral("ListNo");
const QString UnitCode = QStringLiteral("UnitCode");
const QString WritePerson = QStringLiteral("WritePerson");
const QString WareCode = QStringLiteral("WareCode");

} // namespace

TFrmGSPVerifyTest::TFrmGSPVerifyTest(QWidget *parent)
    : TGspCardWindow(parent)
{
    setObjectName(QStringLiteral("FrmGSPVerifyTest"));
    setHelpCaption(QStringLiteral("帮助(&H)"));
}

TFrmGSPVerifyTest::~TFrmGSPVerifyTest()
{
    closeDown();
}

GspCardKind TFrmGSPVerifyTest::kindOf() const
{
    GspCardKind kind;
    // A GspKind outside the range still gives a valid index: -1 becomes 0 (IVT) and 7 becomes 2
    // (BWI).
    const int index = std::clamp(GspKind, 0, 2);
    kind.code = QString::fromLatin1(Codes[index]);
    const int helps[] = { 60117, 60118, 60110 };
    kind.helpContext = helps[index];
    kind.oftenUsed = true;
    kind.requiredColumn = WareCode;
    kind.requiredMessage = QStringLiteral("请您输入药品编码！");
    // Shared by IVT and OVT, which live in one table and are told apart by the GspType
    // placeholder. The BWI search below has a table of its own and therefore no placeholder.
    const QString verifyPick = QStringLiteral(
        "Select GspNo,WareCode,(Select WareName From WareFile Where WareCode=sVerifyTest.WareCode) as WareName,"
        "AcceptDate,HappenDate,(Select FullName From EnterpriseShop Where EnterpriseID=sVerifyTest.UnitSign) as "
        "UnitName,UnitSign From sVerifyTest Where GspType = ? ");
    // Field names and captions are paired by position, six of both. UnitSign is selected by the
    // query but not listed here.
    const QStringList verifyFields
        = GspTexts({ "GspNo", "WareCode", "WareName", "AcceptDate", "HappenDate", "UnitName" });
    const QStringList verifyCaptions
        = GspTexts({ "报告单编号", "药品编码", "药品名称", "经手日期", "填单日期", "总分店名称" });
    switch (index) {
    case 0:
        kind.wareShowsCode = true;
        kind.fields = { GspField("WareCode", "药品编码", K::Ware, 24), GspField("WareName", "药品名称", K::Info),
            GspField("Standard", "药品规格", K::Info), GspField("Home", "生产厂家", K::Info),
            GspField("GivePerson", "送验人", K::Person, 12), GspField("WareNumb", "数 量", K::Quantity),
            GspField("BatchNumb", "批 号", K::Batch, 30), GspField("SellMode", "销售方式", K::Text, 30),
            GspField("StockCond", "购货情况", K::Text, 100), GspField("CorpCode", "供货单位", K::Corp, 24),
            GspField("RegName", "注册证号", K::Text, 30), GspField("ReportBook", "报告书号", K::Text, 30),
            GspField("AcceptConclude", "验证结论", K::Memo, 250), GspField("AcceptPerson", "经手人", K::Person, 12),
            GspField("AcceptDate", "经手日期", K::Date, 10), GspField("Remark", "备 注", K::Text, 200, true),
            GspField("VerifyUnit", "申验单位", K::Text, 100, true), GspField("ShopAddress", "地 址", K::Fixed),
            GspField("ShopPhone", "电 话", K::Fixed) };
        kind.findSql = verifyPick;
        kind.findFields = verifyFields;
        kind.findCaptions = verifyCaptions;
        kind.print = { QStringLiteral("GSP_GRJKYPYZSQB_DBGRID"),
            QStringLiteral("Select sVerifyTest.*,WareFile.*,(Select Address From CorpFile Where "
                           "CorpFile.CorpCode=sVerifyTest.CorpCode) as CorpAddress,(Select CorpName From CorpFile "
                           "Where CorpFile.CorpCode=sVerifyTest.CorpCode) as CorpName,(Select Tel From CorpFile Where "
                           "CorpFile.CorpCode=sVerifyTest.CorpCode) as tel From sVerifyTest Left Join WareFile On "
                           "WareFile.WareCode=sVerifyTest.WareCode Where sVerifyTest.GspType='IVT'"),
            {}, QStringLiteral("GSPVerifyTest_IVT.frf"), GspTitle, kind.code, {}, {} };
        break;
    case 1:
        kind.wareShowsCode = true;
        // Unlike IVT, this form has GiveDate as a field of its own and lacks CorpCode, RegName,
        // ReportBook and VerifyUnit; extraValues deals with these differences, so the two must be
        // changed together.
        kind.fields = { GspField("WareCode", "药品编码", K::Ware, 24), GspField("WareName", "药品名称", K::Info),
            GspField("Standard", "药品规格", K::Info), GspField("Home", "生产厂家", K::Info),
            GspField("AuthorizeCode", "批准文号", K::Info), GspField("Trademark", "注册商标", K::Info),
            GspField("GivePerson", "送验人", K::Person, 14), GspField("GiveDate", "送验日期", K::Date, 10),
            GspField("WareNumb", "数 量", K::Quantity), GspField("BatchNumb", "批 号", K::Batch, 20),
            GspField("SellMode", "销售方式", K::Text, 30), GspField("StockCond", "购货情况", K::Text, 30),
            GspField("AcceptConclude", "验证结论", K::Memo, 250), GspField("AcceptPerson", "经手人", K::Person, 14),
            GspField("AcceptDate", "经手日期", K::Date, 10), GspField("Remark", "备 注", K::Text, 200, true) };
        kind.findSql = verifyPick;
        kind.findFields = verifyFields;
        kind.findCaptions = verifyCaptions;
        kind.print = { QStringLiteral("GSP_GRJKYPYZSQB_DBGRID"),
            QStringLiteral("Select sVerifyTest.*,WareFile.* From sVerifyTest Left Join WareFile On "
                           "WareFile.WareCode=sVerifyTest.WareCode Where sVerifyTest.GspType='OVT'"),
            {}, QStringLiteral("GSPVerifyTest_OVT.frf"), GspTitle, kind.code, {}, {} };
        break;
    default: {
        // The requesting unit is the bill's customer, so customers are accepted too.
        GspCardField listNo = GspField("ListNo", "退货单号码", K::Text, 24);
        // The button has to be asked for here because this is a plain text field; FormShow
        // connects it to PickReturnBill.
        listNo.hasButton = true;
        kind.fields = { listNo, GspField("UnitCode", "要求退货单位", K::Partner, 24),
            GspField("ComeDate", "来函日期", K::Date, 10), GspField("ComeNo", "来函号", K::Text, 20),
            GspField("InvoiceNo", "原发票号", K::Text, 20), GspField("WareCode", "药品名称", K::Ware, 24),
            GspField("Standard", "规 格", K::Info), GspField("Unit", "单 位", K::Info),
            GspField("Home", "生产厂家", K::Info), GspField("WareNumb", "数 量", K::Quantity),
            GspField("BatchNumb", "生产批号", K::Batch, 30), GspField("BackDate", "复函日期", K::Date, 10),
            GspField("BackNo", "复函号", K::Text, 20),
            GspField("BackResult", "退货原因及答复意见(含到站及收货人)", K::Memo, 250),
            GspField("OfficialSeal", "公 章", K::Text, 20), GspField("WritePerson", "经手人", K::Person, 20) };
        kind.findSql = QStringLiteral(
            "Select GspNo,WareCode,(Select WareName From WareFile Where WareCode=sBackWareInform.WareCode) as "
            "WareName,WritePerson,HappenDate,(Select FullName From EnterpriseShop Where "
            "EnterpriseID=sBackWareInform.UnitSign) as UnitName,UnitSign From sBackWareInform Where 1=1 ");
        kind.findFields = GspTexts({ "GspNo", "WareCode", "WareName", "WritePerson", "HappenDate", "UnitName" });
        kind.findCaptions = GspTexts({ "报告单编号", "药品编码", "药品名称", "经手人", "填单日期", "总分店名称" });
        kind.print = { QStringLiteral("GSP_GRJKYPYZSQB_DBGRID"),
            QStringLiteral("Select sBackWareInform.*,WareFile.*,(Select CorpName From CorpFile Where "
                           "CorpFile.CorpCode=sBackWareInform.UnitCode) as UnitName From sBackWareInform Left Join "
                           "WareFile On WareFile.WareCode=sBackWareInform.WareCode Where 1=1"),
            {}, QStringLiteral("GSPVerifyTest_BWI.frf"), GspTitle, kind.code, {}, {} };
        break;
    }
    }
    return kind;
}

void TFrmGSPVerifyTest::FormShow()
{
    // The base step comes first, since the rest of this method works on the card's fields and
    // their lookups.
    TGspCardWindow::FormShow();
    if (GspKind == 0)
        Edit(QStringLiteral("VerifyUnit"))->setReadOnly(true);
    // Senders and handlers are offered from the working shop's active staff.
    for (const GspCardField &field : Kind().fields) {
        if (field.kind != K::Person)
            continue;
        // The lookup is copied, narrowed and set back. The added condition holds one placeholder
        // and one value is appended for it, so the parameters stay in the order of the question
        // marks.
        CodeLookup staff = CodeField(field.column)->lookup();
        staff.baseSql += QStringLiteral(" And EnterpriseID = ? And StopFlag = 0");
        staff.baseParams << CurrentUnitSign;
        CodeField(field.column)->setLookup(staff);
    }
    if (GspKind != 2)
        return;
    // Kept before a bill can replace it with the list of its own wares; unpickBill restores the
    // field from this copy.
    m_wareLookup = CodeField(WareCode)->lookup();
    QLineEdit *listNo = Edit(ListNo);
    // Lets eventFilter see the double-clicks and keys of the bill number field, which open the
    // bill list.
    listNo->installEventFilter(this);
    connect(Button(ListNo), &QToolButton::clicked, this, &TFrmGSPVerifyTest::PickReturnBill);
    connect(listNo, &QLineEdit::editingFinished, this, &TFrmGSPVerifyTest::listNoLeft);
    // Another requesting unit or handler than the bill's unties the notice from it.
    connect(CodeField(UnitCode), &TCodeField::lookupClosed, this, [this](const QString &picked) {
        // A list closed without a choice leaves the notice tied to its bill, and without a bill
        // there is nothing to untie.
        if (picked.isEmpty() || !m_billPicked)
            return;
        // The ware and its quantity came from the bill's own list, so they go with it, while the
        // unit just picked stays.
        unpickBill();
        CodeField(WritePerson)->clear();
        clearWare();
    });
    connect(CodeField(WritePerson), &TCodeField::lookupClosed, this, [this](const QString &picked) {
        if (picked.isEmpty() || !m_billPicked)
            return;
        // The mirror of the handler above: the handler just picked stays and the requesting unit
        // is cleared.
        unpickBill();
        CodeField(UnitCode)->clear();
        clearWare();
    });
    // QLineEdit sends textEdited for typing but not for setText, so filling the field from a bill
    // does not untie that bill. Here just the bill goes; ware and handler stay as they are.
    connect(Edit(UnitCode), &QLineEdit::textEdited, this, [this] {
        if (m_billPicked)
            unpickBill();
        else
            Edit(ListNo)->clear();
    });
}

void TFrmGSPVerifyTest::clearFields()
{
    // The shop's details are written after the base has cleared the card, otherwise they would be
    // wiped again.
    TGspCardWindow::clearFields();
    if (GspKind == 0) {
        Edit(QStringLiteral("VerifyUnit"))->setText(ShopFullName);
        Edit(QStringLiteral("ShopAddress"))->setText(ShopAddress);
        Edit(QStringLiteral("ShopPhone"))->setText(ShopPhone);
    }
    // Clearing the text alone would leave the old bill number and shop in the members and the
    // bill's ware list in the lookup.
    if (GspKind == 2)
        unpickBill();
}

GspCardValues TFrmGSPVerifyTest::extraValues(bool forNew) const
{
    GspCardValues extra;
    // The IVT form has no field for GiveDate, so the current date is supplied for new and edited
    // records alike.
    if (GspKind == 0)
        extra.append({ QStringLiteral("GiveDate"), today() });
    if (GspKind == 1 && forNew) {
        // These columns belong to the shared table but have no field on the OVT form, so a new
        // record gets entries for them here.
        for (const char *column : { "CorpCode", "RegName", "ReportBook", "VerifyUnit" })
            extra.append({ QString::fromLatin1(column), QString(), true });
    }
    // Added on edits alone: saving a changed notice today yields HappenDate with today's date and
    // GspLister with the current user.
    if (!forNew) {
        extra.append({ QStringLiteral("HappenDate"), today() });
        if (GspKind == 2)
            extra.append({ QStringLiteral("GspLister"), CurrentUserCode });
    }
    return extra;
}

void TFrmGSPVerifyTest::clearWare()
{
    CodeField(WareCode)->clear();
    Edit(QStringLiteral("WareNumb"))->clear();
    Edit(QStringLiteral("BatchNumb"))->clear();
    // Calls the base version by name, so the bill total in this class's override is not worked out
    // for a ware that has just been removed.
    TGspCardWindow::wareChosen(QString(), false);
}

void TFrmGSPVerifyTest::wareChosen(const QString &code, bool picked)
{
    TGspCardWindow::wareChosen(code, picked);
    if (GspKind != 2)
        return;
    if (code.isEmpty()) {
        Edit(QStringLiteral("BatchNumb"))->clear();
        return;
    }
    // The quantity is taken from the bill while a notice is being written. When a stored one is
    // viewed, this return keeps the quantity that was saved with it.
    if (!m_billPicked || State() == GspState::Viewing)
        return;
    double total = 0;
    QString text;
    // If reading the total fails, the quantity field keeps its content. The number is passed on
    // with four decimals, so 12.5 goes in as 12.5000.
    if (attempt([&] {
            total = ReturnBillWareTotal(DM->accountSet(), m_billNo, m_billShop, code);
            FormatDecimalText(QString::number(total, 'f', 4), 1, text);
        }))
        Edit(QStringLiteral("WareNumb"))->setText(text);
}

void TFrmGSPVerifyTest::recordShown()
{
    if (GspKind != 2)
        return;
    // A stored notice stays tied to its bill in the record's own shop.
    bool ok = false;
    // Leading zeros do no harm, as toInt reads base ten: 0012 gives 12. An empty text, letters or
    // 0 lead to unpickBill. Unit and handler are not read from the bill again, so the stored ones
    // stay on the card.
    const int number = Edit(ListNo)->text().trimmed().toInt(&ok);
    if (ok && number > 0)
        setBill(number, CurrentShop());
    else
        unpickBill();
}

// Expects a bill that is known to exist and does not read it. The number alone does not identify a
// bill, so the shop is kept beside it and both go into the ware lookup.
void TFrmGSPVerifyTest::setBill(int number, int shop)
{
    m_billNo = number;
    m_billShop = shop;
    m_billPicked = true;
    Edit(ListNo)->setText(padded(number));
    CodeField(WareCode)->setLookup(ReturnBillWareLookup(number, shop));
}

void TFrmGSPVerifyTest::unpickBill()
{
    m_billNo = 0;
    m_billShop = 0;
    m_billPicked = false;
    Edit(ListNo)->clear();
    // The general lookup is empty until FormShow has stored it. A call before that skips this step
    // and the field keeps the lookup it already has.
    if (TCodeField *ware = CodeField(WareCode); ware && !m_wareLookup.baseSql.isEmpty())
        ware->setLookup(m_wareLookup);
}

void TFrmGSPVerifyTest::FillFromReturnBill(int number, int shop)
{
    ReturnBillParty party;
    // The bill is read before anything on the card changes, so a failed read leaves the former
    // bill, unit and handler in place.
    if (!attempt([&] { party = ReadReturnBill(DM->accountSet(), number, shop); }))
        return;
    setBill(number, shop);
    // A unit whose name is missing shows its code instead: code A1 without a name appears as A1. A
    // bill without a unit empties the field, so none is left over from an earlier bill. The
    // handler below follows the same rule.
    if (party.unit.isEmpty())
        CodeField(UnitCode)->clear();
    else
        CodeField(UnitCode)->setChosen(party.unit, party.unitName.isEmpty() ? party.unit : party.unitName);
    if (party.clerk.isEmpty())
        CodeField(WritePerson)->clear();
    else
        CodeField(WritePerson)->setChosen(party.clerk, party.clerkName.isEmpty() ? party.clerk : party.clerkName);
}

void TFrmGSPVerifyTest::PickReturnBill()
{
    // The method is public and is also reached by key and double-click, so it checks for itself
    // that the card can be edited.
    if (GspKind != 2 || Edit(ListNo)->isReadOnly() || !PnlFields->isEnabled())
        return;
    Edit(ListNo)->setFocus();
    QString picked;
    attempt([&] { picked = PickFromList(ReturnBillPickList()); });
    // Leaving the list without a choice reads the current bill again, which puts its number, unit
    // and handler back over what was typed.
    if (picked.isEmpty()) {
        if (m_billPicked)
            FillFromReturnBill(m_billNo, m_billShop);
        return;
    }
    // The pick is one comma-separated text with the bill number first and the shop third: "12,x,3"
    // means bill 12 of shop 3. A missing part gives 0.
    const QStringList parts = picked.split(QLatin1Char(','));
    FillFromReturnBill(parts.value(0).trimmed().toInt(), parts.value(2).trimmed().toInt());
}

void TFrmGSPVerifyTest::listNoLeft()
{
    const QString text = Edit(ListNo)->text().trimmed();
    if (text.isEmpty()) {
        unpickBill();
        return;
    }
    // Leaving the field unchanged must not search again. The bill may have been picked from
    // another shop, and the search below looks in the working shop alone.
    if (m_billPicked && text == padded(m_billNo))
        return;
    // A typed number names a bill of the working shop.
    bool ok = false;
    const int number = text.toInt(&ok);
    // Stays false for text that is no positive number and also when the check itself fails, so
    // both end like an unknown bill: the tie and the requesting unit are cleared.
    bool found = false;
    if (ok && number > 0)
        attempt([&] { found = ReturnBillExists(DM->accountSet(), number, CurrentUnitSign); });
    if (found) {
        FillFromReturnBill(number, CurrentUnitSign);
        return;
    }
    unpickBill();
    CodeField(UnitCode)->clear();
}

bool TFrmGSPVerifyTest::eventFilter(QObject *watched, QEvent *event)
{
    if (GspKind == 2 && watched == Edit(ListNo)) {
        bool open = event->type() == QEvent::MouseButtonDblClick;
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Enter opens the list just when the field is empty. With a number in it the key is
            // passed on, so that the edit can finish and listNoLeft can look the number up.
            open = key->key() == Qt::Key_F5
                || ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && Edit(ListNo)->text().isEmpty());
        }
        if (open) {
            PickReturnBill();
            // The event ends here; otherwise the field would also handle the key or double-click
            // that opened the list.
            return true;
        }
    }
    return TGspCardWindow::eventFilter(watched, event);
}
