/*
 * Exercises what happens to a bill's lines as they are appended, typed into and posted. Each test
 * opens a bill with newBill(), mostly through typed(), sets fields in the order a user would, and
 * reads back the fields that the line events filled in. The events also depend on shared state:
 * the window's rooms, document prefix and cost method, and the globals BillSign, Reposting and
 * SaveAbortB. Order matters throughout, because setting a field runs the events at once and with
 * the values present at that moment.
 */
#include "core/BillWareMethods.h"
#include "core/LineEvents.h"
#include "platform/app/AppError.h"
#include "tests/core/tst_BillTestData.h"

using namespace billtest;
using platform::DataSet;

namespace {

class LineEventsTest : public BillEngineTestBase
{
protected:
    void SetUp() override
    {
        BillEngineTestBase::SetUp();
        // Ware A has the cost method "0", moving average, a price of 6 and a tax rate of 0.17; the
        // amounts expected below build on these.
        insertWare(db(), {QStringLiteral("A"), QStringLiteral("0"), "6", "7.5", QStringLiteral("Maker A"), 0.17});
        window.BillDocPre = QStringLiteral("PRE");
        // The blanks are deliberate: new lines are expected to carry the trimmed 01.
        window.room = QStringLiteral(" 01 ");
        window.cameRoom = QStringLiteral("02");
    }

    // Returns the line still being edited, not posted. The ware code is set first, so the ware's
    // values are in place before a test types anything else; nullptr leaves the code empty.
    DataSet &typed(BillLines which, const char *kind, const char *ware = "A")
    {
        DataSet &lines = newBill(which, QString::fromLatin1(kind));
        lines.append();
        if (ware)
            lines.setValue(QStringLiteral("WareCode"), QString::fromLatin1(ware));
        return lines;
    }

    static Currency moneyOf(DataSet &lines, const char *field)
    {
        return lines.fieldByName(QString::fromLatin1(field)).asCurrency();
    }

    static QString textOf(DataSet &lines, const char *field)
    {
        return lines.fieldByName(QString::fromLatin1(field)).asString();
    }
};

} // namespace

TEST_P(LineEventsTest, NewLinesTakeTheirIdentityAndRoomsFromTheWindow)
{
    // The bill kind decides where the window's room goes: BYD puts it in ComeStorageCode, BSD in
    // OutStorageCode, SPTJD in both, while TJDBD takes its second room from cameRoom. For the two
    // join datasets the list type is the kind with A or B added.
    struct Row
    {
        BillLines lines;
        const char *kind;
        const char *listType;
        const char *roomField; // nullptr: none
        const char *room;
        const char *otherRoomField;
        const char *otherRoom;
    } rows[] = {
        {BillLines::SellFade, "XSD", "XSD", "StorageCode", "01", nullptr, nullptr},
        {BillLines::Trust, "WTDXD", "WTDXD", "StorageCode", "01", nullptr, nullptr},
        {BillLines::BorrowLoan, "BYD", "BYD", "ComeStorageCode", "01", "OutStorageCode", ""},
        {BillLines::BorrowLoan, "BSD", "BSD", "OutStorageCode", "01", "ComeStorageCode", ""},
        {BillLines::BorrowLoan, "SPTJD", "SPTJD", "OutStorageCode", "01", "ComeStorageCode", "01"},
        {BillLines::BorrowLoan, "TJDBD", "TJDBD", "OutStorageCode", "01", "ComeStorageCode", "02"},
        {BillLines::BorrowLoan, "QHDJD", "QHDJD", "OutStorageCode", "", "ComeStorageCode", ""},
        {BillLines::JoinA, "SPCFD", "SPCFDA", "OutStorageCode", "", "ComeStorageCode", ""},
        {BillLines::JoinB, "SPZZD", "SPZZDB", "OutStorageCode", "", "ComeStorageCode", ""},
        {BillLines::Plan, "CGJHD", "CGJHD", "PlanUnit", "", "Clerk", ""},
        {BillLines::Getpayment, "FKD", "FKD", "InOutMode", "", nullptr, nullptr},
        {BillLines::IncomeCost, "QTSRD", "QTSRD", "Subject", "", nullptr, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        DataSet &lines = typed(row.lines, row.kind, nullptr);
        EXPECT_EQ(textOf(lines, "ListType"), QString::fromLatin1(row.listType));
        EXPECT_EQ(textOf(lines, "ListDocPre"), QLatin1String("PRE"));
        EXPECT_EQ(lines.fieldByName(QStringLiteral("ListNo")).asInteger(), 0);
        EXPECT_EQ(lines.fieldByName(QStringLiteral("Lsbz")).asInteger(), 0);
        EXPECT_EQ(lines.fieldByName(QStringLiteral("UnitSign")).asInteger(), 0);
        EXPECT_EQ(textOf(lines, "Lister"), QLatin1String("tester"));
        if (row.roomField)
            EXPECT_EQ(textOf(lines, row.roomField), QString::fromLatin1(row.room));
        if (row.otherRoomField)
            EXPECT_EQ(textOf(lines, row.otherRoomField), QString::fromLatin1(row.otherRoom));
        // Drops the appended line, which was never meant to be posted, before the next bill is
        // opened.
        lines.cancel();
    }
}

TEST_P(LineEventsTest, PostChecksRefuseWithTheirDatasetsMessage)
{
    // The required store depends on dataset and kind together: with only OutStorageCode set, SPCFD
    // passes on JoinA but is refused on JoinB, while SPZZD passes on JoinB. Getpayment likewise
    // words its message by kind.
    struct Row
    {
        BillLines lines;
        const char *kind;
        std::vector<std::pair<const char *, QVariant>> values; // set in this order
        const char *message; // nullptr: the line passes
    } rows[] = {
        {BillLines::SellFade, "XSD", {{"WareCode", QStringLiteral("A")}}, "货品编码或数量不能为空！"},
        {BillLines::BorrowLoan, "BSD", {{"Numb", 2.0}}, "货品编码或数量不能为空！"},
        {BillLines::Getpayment, "FKD", {{"PaymentAndTax", QStringLiteral("5")}}, "支付方式不能为空！"},
        {BillLines::Getpayment, "SKD", {{"PaymentAndTax", QStringLiteral("5")}}, "收入帐户不能为空！"},
        {BillLines::Getpayment, "SKD", {{"InOutMode", QStringLiteral("1001")}}, "金额不能为空！"},
        {BillLines::IncomeCost, "QTSRD", {{"PaymentAndTax", QStringLiteral("5")}}, "项目或金额不能为空！"},
        {BillLines::Plan, "CGJHD", {{"FactNumber", 3.0}}, "货品编码不能为空！"},
        {BillLines::JoinA, "SPCFD", {{"WareCode", QStringLiteral("A")}, {"Numb", 2.0}}, "仓库不能为空！"},
        {BillLines::JoinA, "SPCFD", {{"WareCode", QStringLiteral("A")}, {"Numb", 2.0}, {"OutStorageCode", QStringLiteral("01")}}, nullptr},
        {BillLines::JoinB, "SPCFD", {{"WareCode", QStringLiteral("A")}, {"Numb", 2.0}, {"OutStorageCode", QStringLiteral("01")}}, "仓库不能为空！"},
        {BillLines::JoinB, "SPZZD", {{"WareCode", QStringLiteral("A")}, {"Numb", 2.0}, {"OutStorageCode", QStringLiteral("01")}}, nullptr},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.kind);
        // Clears the texts of the previous row, so that shownTexts() holds this row's message
        // alone.
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        DataSet &lines = typed(row.lines, row.kind, nullptr);
        for (const auto &[field, value] : row.values)
            lines.setValue(QString::fromLatin1(field), value);
        if (!row.message) {
            // Starts at 1 so that the 0 afterwards proves a successful post clears it.
            SaveAbortB = 1;
            lines.post();
            EXPECT_EQ(SaveAbortB, 0);
            continue;
        }
        platform::PromptSeam::queueAnswer(1);
        // A refused post shows its message, raises SaveAbortB and leaves the line open, so the
        // user can correct it.
        EXPECT_THROW(lines.post(), platform::SilentAbort);
        EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(SaveAbortB, 1);
        EXPECT_TRUE(lines.isEditing());
        // While a bill is reposted the checks stand aside.
        Reposting = true;
        lines.post();
        // Must go back to false before the next row, or that row's checks would stand aside as
        // well.
        Reposting = false;
    }
}

TEST_P(LineEventsTest, TypingRunsTheArithmeticOfTheBillsFormat)
{
    BillSign = QStringLiteral("3");
    DataSet &purchase = typed(BillLines::StockFade, "JHD");
    EXPECT_EQ(window.BillLinePriceMethod, WareCostMethod::MovingAverage);
    purchase.setValue(QStringLiteral("ExTaxPrice"), money("10"));
    // The calculation runs on this change: 3 * 10 = 30. No tax rate is typed, so the 17% that
    // makes 5.1 is ware A's.
    purchase.setValue(QStringLiteral("Numb"), 3.0);
    EXPECT_EQ(moneyOf(purchase, "PaymentForGoods"), money("30"));
    EXPECT_EQ(moneyOf(purchase, "Tax"), money("5.1"));
    EXPECT_EQ(moneyOf(purchase, "PaymentAndTax"), money("35.1"));
    EXPECT_EQ(moneyOf(purchase, "IncTaxPrice"), money("11.7"));

    // The format is looked up at each change, so the line already open switches to format 4: 46.8
    // / 1.17 = 40, tax 6.8, and 40 / 3 = 13.33 for one unit.
    BillSign = QStringLiteral("4");
    purchase.setValue(QStringLiteral("PaymentAndTax"), money("46.8"));
    EXPECT_EQ(moneyOf(purchase, "ExTaxPrice"), money("13.33"));
    EXPECT_EQ(moneyOf(purchase, "Tax"), money("6.8"));

    BillSign = QStringLiteral("2");
    DataSet &consignment = typed(BillLines::Trust, "WTDXD");
    consignment.setValue(QStringLiteral("Numb"), 3.0);
    consignment.setValue(QStringLiteral("ExTaxPrice"), money("10"));
    // The discount is 10% of 30, so 3, and the remaining 27 over 3 units gives 9.
    consignment.setValue(QStringLiteral("AgioRate"), 0.1);
    EXPECT_EQ(moneyOf(consignment, "AgioSum"), money("3"));
    EXPECT_EQ(moneyOf(consignment, "AgioPrice"), money("9"));
}

TEST_P(LineEventsTest, UnknownFormatLeavesMoneyButMovingAverageCostFollowsQuantity)
{
    BillSign = QStringLiteral("D");
    DataSet &sale = typed(BillLines::SellFade, "XSD");
    // The price filled in from the ware is kept for comparison, since the unknown format must
    // leave it alone.
    const Currency price = moneyOf(sale, "ExTaxPrice");
    sale.setValue(QStringLiteral("CostPrice"), money("4.5"));
    sale.setValue(QStringLiteral("Numb"), 2.0);
    EXPECT_EQ(moneyOf(sale, "PaymentAndTax"), money("0"));
    EXPECT_EQ(moneyOf(sale, "ExTaxPrice"), price);
    // Cost does not go through the bill format: 2 * 4.5 = 9.
    EXPECT_EQ(moneyOf(sale, "Cost"), money("9"));
}

// A first-in-first-out ware typed after a moving-average one: the first
// line's cost still follows its quantity.
TEST_P(LineEventsTest, ALinesCostFollowsItsOwnWaresMethod)
{
    insertWare(db(), { QStringLiteral("F"), QStringLiteral("1") });
    DataSet &sale = typed(BillLines::SellFade, "XSD");
    sale.setValue(QStringLiteral("CostPrice"), money("4.5"));
    sale.setValue(QStringLiteral("Numb"), 2.0);
    sale.post();
    sale.append();
    sale.setValue(QStringLiteral("WareCode"), QStringLiteral("F"));
    sale.setValue(QStringLiteral("Numb"), 1.0);
    sale.post();
    // The window holds only the method of the ware typed last. Costing the first line by it would
    // leave that line's Cost at 9 instead of 3 * 4.5 = 13.5.
    EXPECT_EQ(window.BillLinePriceMethod, WareCostMethod::FirstInFirstOut);
    sale.first();
    sale.edit();
    sale.setValue(QStringLiteral("Numb"), 3.0);
    EXPECT_EQ(moneyOf(sale, "Cost"), money("13.5"));
}

// The fill reads the ware once; the quantity typed after it, and again
// after it, costs the line from what the fill read. A stored line's ware
// is read once for the bill, not once per change.
TEST_P(LineEventsTest, ATypedLineReadsItsWareOnce)
{
    DataSet &sale = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    sale.append();
    // Counted after the append, so that opening the bill and adding the line stay out of the
    // figure. This is also why typed() is not used here.
    const quint64 before = db().statementsRun();
    sale.setValue(QStringLiteral("WareCode"), QStringLiteral("A"));
    sale.setValue(QStringLiteral("CostPrice"), money("4.5"));
    sale.setValue(QStringLiteral("Numb"), 2.0);
    sale.setValue(QStringLiteral("Numb"), 3.0);
    EXPECT_EQ(db().statementsRun() - before, 1u);
    EXPECT_EQ(moneyOf(sale, "Cost"), money("13.5"));

    // Forgetting the known methods puts the line in the position of one loaded from storage: the
    // first change reads the ware again and the second reuses the answer.
    BillWareMethods(sale).clear();
    const quint64 stored = db().statementsRun();
    sale.setValue(QStringLiteral("Numb"), 4.0);
    sale.setValue(QStringLiteral("Numb"), 5.0);
    EXPECT_EQ(db().statementsRun() - stored, 1u);
    EXPECT_EQ(moneyOf(sale, "Cost"), money("22.5"));
}

// A bill opened again reads its wares afresh: a method known from the
// window's last bill is not carried over to the lines it now loads.
TEST_P(LineEventsTest, ReopenedLinesForgetTheLastBillsWareMethods)
{
    DataSet &sale = typed(BillLines::SellFade, "XSD");
    sale.setValue(QStringLiteral("CostPrice"), money("4.5"));
    sale.setValue(QStringLiteral("Numb"), 2.0);
    sale.post();
    sale.updateBatch();
    // Ware A turns first-in-first-out behind the window's back. Under that method a new quantity
    // leaves Cost alone, so 9 is expected below, where a remembered moving average would give
    // 13.5.
    db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '1' WHERE WareCode = 'A'"));
    DataSet &again = newBill(BillLines::SellFade, QStringLiteral("XSD"));
    ASSERT_EQ(again.recordCount(), 1);
    again.edit();
    again.setValue(QStringLiteral("Numb"), 3.0);
    EXPECT_EQ(moneyOf(again, "Cost"), money("9"));
}

TEST_P(LineEventsTest, MovementAndPlanLinesPriceTheirQuantity)
{
    DataSet &movement = typed(BillLines::BorrowLoan, "BSD");
    movement.setValue(QStringLiteral("CostPrice"), money("5.25"));
    movement.setValue(QStringLiteral("Numb"), 2.0);
    // The price of 6 came from the ware, so 2 units make 12, while Cost uses the typed cost price:
    // 2 * 5.25 = 10.5.
    EXPECT_EQ(moneyOf(movement, "PaymentAndTax"), money("12"));
    EXPECT_EQ(moneyOf(movement, "Cost"), money("10.5"));
    movement.setValue(QStringLiteral("Price"), money("1.005"));
    // The price is rounded before it is multiplied: 1.01 * 2 = 2.02, not 2.01.
    EXPECT_EQ(moneyOf(movement, "PaymentAndTax"), money("2.02"));

    DataSet &plan = typed(BillLines::Plan, "CGJHD");
    EXPECT_EQ(textOf(plan, "Address"), QLatin1String("Maker A"));
    // On plan lines FactNumber is the quantity that gets priced: 4 * 6 = 24.
    plan.setValue(QStringLiteral("FactNumber"), 4.0);
    EXPECT_EQ(moneyOf(plan, "PaymentAndTax"), money("24"));
}

TEST_P(LineEventsTest, UnknownWareCodeDisappearsWithTheQuantity)
{
    DataSet &sale = typed(BillLines::SellFade, "XSD");
    // Typed before the unknown code, so that there is a quantity for the event to reset.
    sale.setValue(QStringLiteral("Numb"), 2.0);
    sale.setValue(QStringLiteral("WareCode"), QStringLiteral("NOPE"));
    EXPECT_EQ(textOf(sale, "WareCode"), QString());
    EXPECT_DOUBLE_EQ(sale.fieldByName(QStringLiteral("Numb")).asFloat(), 0);
    // Only the code and the quantity are wiped; what ware A filled in earlier stays on the line.
    EXPECT_EQ(textOf(sale, "Address"), QLatin1String("Maker A"));
}

TEST_P(LineEventsTest, LinesShowTheirWaresNames)
{
    DataSet &sale = typed(BillLines::SellFade, "XSD");
    EXPECT_EQ(textOf(sale, "WareName"), QLatin1String("A name"));
}

INSTANTIATE_ON_BOTH_BACKENDS(LineEventsTest);
