/*
 * Checks what WareCodeFill proposes for a bill line once a ware code has been typed: which fields
 * get a value, whether the quantity is reset and whether the code is cleared. The fixture stores
 * three wares, line() adds earlier bills that can serve as price sources, and fill() builds the
 * context and returns the proposal. Nothing is written to a line, so the tests inspect the
 * returned WareFill through assigned() and assignedMoney(). Prices within a test are mostly kept
 * different, so the figure itself shows which source was used.
 */
#include "core/PriceFill.h"
#include "tests/core/tst_BillTestData.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;
using namespace billtest;

namespace {

// Returns nothing when the fill does not mention the field, which is a different result from a
// field filled with 0 or an empty text. If a field is assigned more than once the last value
// counts, as it would when the assignments are applied in order. Callers that use the result
// without testing it rely on the field being there.
std::optional<QVariant> assigned(const WareFill &fill, const char *field)
{
    std::optional<QVariant> value;
    for (const auto &[name, v] : fill.assignments) {
        if (name == QLatin1String(field))
            value = v;
    }
    return value;
}

// Keeps the unassigned case apart from an amount of 0, so a test can demand either one. Comparing
// the result with a plain amount fails when the field was not filled.
std::optional<Currency> assignedMoney(const WareFill &fill, const char *field)
{
    const auto value = assigned(fill, field);
    if (!value)
        return std::nullopt;
    return Currency::fromVariant(*value);
}

class PriceFillTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A has method 0, a purchase price of 6, a wholesale price of 7.5, a tax rate of 0.13 and
        // a rate of 0.05 that comes back as AgioRate. P has the same prices but method 3, which
        // changes how movements fill the cost price.
        insertWare(db(), {QStringLiteral("A"), QStringLiteral("0"), "6", "7.5", QStringLiteral("Maker A"), 0.13, 0.05});
        insertWare(db(), {QStringLiteral("P"), QStringLiteral("3"), "6", "7.5"});
        WareSpec category{QStringLiteral("CAT")};
        // The category row exists in the ware file but has no purchase price. It stands for a code
        // that can be found and still must not be used on a line.
        category.buyPrice = nullptr;
        insertWare(db(), category);
    }

    // A stored line of a bill of the head store.
    void line(const char *table, const char *kind, int listNo, int id, const char *ware, const char *price,
              const char *sign = "1", const QVariant &redNo = QVariant())
    {
        // A null sign is stored as a database NULL and not as an empty text, which one of the
        // default price rows depends on.
        QVariantMap row{{QStringLiteral("ListType"), QString::fromLatin1(kind)},
                        {QStringLiteral("ListNo"), listNo},
                        {QStringLiteral("WareCode"), QString::fromLatin1(ware)},
                        {QStringLiteral("ExTaxPrice"), QString::fromLatin1(price)},
                        {QStringLiteral("Sign"), sign ? QVariant(QString::fromLatin1(sign)) : QVariant()},
                        {QStringLiteral("RedNo"), redNo},
                        {QStringLiteral("UnitSign"), 0}};
        // Rows of Indent are inserted without an Id, so the id passed for that table is ignored
        // and the callers give 0.
        if (QLatin1String(table) != QLatin1String("Indent"))
            row.insert(QStringLiteral("Id"), id);
        insertRow(db(), QString::fromLatin1(table), row);
    }

    WareFill fill(BillLines lines, const char *kind, const char *ware, const char *sign = "1", const char *sourceNo = "",
                  bool switch11 = false, bool switch12 = false, const char *caption = "订货单")
    {
        // Both price switches are off and the source number is empty unless a test says otherwise,
        // so a plain call shows the default price. The date is fixed to make the filled ValidDate
        // predictable.
        WareFillContext c;
        c.lines = lines;
        c.billKind = QString::fromLatin1(kind);
        c.billSign = QString::fromLatin1(sign);
        c.sourceNo = QString::fromLatin1(sourceNo);
        c.sourceKindCaption = QString::fromUtf8(caption);
        c.lastSalePrice = switch11;
        c.lastPurchasePrice = switch12;
        c.today = QStringLiteral("2024-03-05");
        return WareCodeFill(db(), c, QString::fromLatin1(ware));
    }
};

} // namespace

TEST_P(PriceFillTest, SourceBillPriceWhateverTheFormat)
{
    // The sale and the draft share bill number 12, so the sign on the line is what decides whether
    // it can be a source.
    line("SellFade", "XSD", 12, 3, "A", "8.5");
    line("SellFade", "XSD", 12, 4, "P", "1", "D1"); // a draft is no source
    // Without a source, format 4 would fill a price of 0. Here the source's 8.5 must win, and the
    // number padded with zeros must still find bill 12.
    const WareFill ret = fill(BillLines::SellFade, "XSTHD", "A", "4", "0000000012");
    EXPECT_EQ(assignedMoney(ret, "ExTaxPrice"), money("8.5"));
    EXPECT_EQ(assigned(ret, "TaxRate")->toDouble(), 0.13);
    EXPECT_TRUE(ret.resetQuantity);
    EXPECT_EQ(ret.priceMethod, WareCostMethod::MovingAverage);

    // P does stand on bill 12, but only on the draft line. The price is left unassigned instead of
    // falling back to the 7.5 or the 0 of the default rules.
    const WareFill draftSource = fill(BillLines::SellFade, "XSTHD", "P", "1", "12");
    EXPECT_FALSE(assigned(draftSource, "ExTaxPrice"));
}

// A source bill without the ware gives no price and is no error; the rest of
// the line is still filled.
TEST_P(PriceFillTest, SourceBillWithoutTheWareGivesNoPrice)
{
    line("Indent", "XSDD", 7, 0, "P", "9");
    // Order 7 exists but lists only P. The price stays unassigned, while the address, the rate and
    // the date, which do not depend on the source bill, are filled as usual.
    const WareFill sale = fill(BillLines::SellFade, "XSD", "A", "1", "7");
    EXPECT_FALSE(assigned(sale, "ExTaxPrice"));
    EXPECT_EQ(assigned(sale, "Address")->toString(), QStringLiteral("Maker A"));
    EXPECT_DOUBLE_EQ(assigned(sale, "AgioRate")->toDouble(), 0.05);
    EXPECT_EQ(assigned(sale, "ValidDate")->toString(), QStringLiteral("2024-03-05"));
}

TEST_P(PriceFillTest, SourceKindPanelChoosesOrderOrQuotation)
{
    // Five bills share the number 7 and differ in kind and price, so each expected amount
    // identifies exactly one of them. An ordinary sale reads the order at 9, or the quotation at 8
    // when the caption says so.
    line("Indent", "XSDD", 7, 0, "A", "9");
    line("Indent", "BJD", 7, 0, "A", "8");
    line("Indent", "CGDD", 7, 0, "A", "5");
    line("Indent", "XJD", 7, 0, "A", "4");
    line("StockFade", "ZYJHD", 7, 9, "A", "3");
    EXPECT_EQ(assignedMoney(fill(BillLines::SellFade, "XSD", "A", "1", "7"), "ExTaxPrice"), money("9"));
    EXPECT_EQ(assignedMoney(fill(BillLines::SellFade, "XSD", "A", "1", "7", false, false, "报价单"), "ExTaxPrice"),
              money("8"));
    // For this kind the source is a stored purchase of kind ZYJHD and not an order, although the
    // caption is still the default one.
    EXPECT_EQ(assignedMoney(fill(BillLines::SellFade, "ZYXSD", "A", "1", "7"), "ExTaxPrice"), money("3"));
    EXPECT_EQ(assignedMoney(fill(BillLines::StockFade, "JHD", "A", "1", "7"), "ExTaxPrice"), money("5"));
    EXPECT_EQ(assignedMoney(fill(BillLines::StockFade, "ZYJHD", "A", "1", "7", false, false, "询价单"), "ExTaxPrice"),
              money("4"));
    // This kind takes no price from bill 7, even though several bills of that number hold the
    // ware.
    EXPECT_FALSE(assigned(fill(BillLines::StockFade, "JRZJHD", "A", "1", "7"), "ExTaxPrice"));
}

TEST_P(PriceFillTest, DefaultPricesWithoutSource)
{
    // Only the first sale may count. The return and the line without a sign have higher ids, 4 and
    // 5 against 3, so taking simply the newest row would give 1 or 2 instead of 9. The purchases
    // follow the same pattern, with a return of id 7 after the real purchase of id 6.
    line("SellFade", "XSD", 1, 3, "A", "9");
    line("SellFade", "XSTHD", 2, 4, "A", "1");
    line("SellFade", "XSD", 3, 0, "A", "7", "D1");
    line("SellFade", "XSD", 4, 5, "A", "2", nullptr);
    line("StockFade", "JHD", 1, 6, "A", "5.5");
    line("StockFade", "JHTHD", 2, 7, "A", "1");
    // A price of "0" here means the field is filled with zero, not left out. With the last sale
    // switch on, P has no earlier sale and gets 0 and not its wholesale price of 7.5. Format 4
    // gives 0 as well, even with the switch on and a last sale of 9 to be found.
    struct Row
    {
        const char *name;
        BillLines lines;
        const char *kind;
        const char *ware;
        const char *sign;
        bool switch11;
        bool switch12;
        const char *price;
    } rows[] = {
        {"last sale, skipping returns, drafts and lines without a sign", BillLines::SellFade, "XSD", "A", "1", true, false, "9"},
        {"no earlier sale", BillLines::SellFade, "XSD", "P", "1", true, false, "0"},
        {"wholesale price", BillLines::SellFade, "XSD", "A", "2", false, false, "7.5"},
        {"sales in format 4", BillLines::SellFade, "XSD", "A", "4", true, false, "0"},
        {"last purchase", BillLines::StockFade, "JHD", "A", "1", false, true, "5.5"},
        {"purchase price", BillLines::StockFade, "JHD", "A", "3", false, false, "6"},
        {"purchase in format 4", BillLines::StockFade, "JHD", "A", "4", false, false, "0"},
        {"consignment", BillLines::Trust, "WTDXD", "A", "1", false, false, "7.5"},
        {"purchase order", BillLines::Indent, "CGDD", "A", "1", false, false, "6"},
        {"sales order", BillLines::Indent, "XSDD", "A", "1", false, false, "7.5"},
        {"sales order in format 4", BillLines::Indent, "XSDD", "A", "4", false, false, "0"},
    };
    for (const Row &row : rows) {
        const WareFill f = fill(row.lines, row.kind, row.ware, row.sign, "", row.switch11, row.switch12);
        EXPECT_EQ(assignedMoney(f, "ExTaxPrice"), money(row.price)) << row.name;
    }
    // Order lines keep the quantity already typed and carry no costing method, unlike the sale
    // lines checked in the first test.
    EXPECT_FALSE(fill(BillLines::Indent, "XSDD", "A").resetQuantity);
    EXPECT_FALSE(fill(BillLines::Indent, "XSDD", "A").priceMethod);
}

TEST_P(PriceFillTest, MovementPricesFromTheRecentStockPrice)
{
    // The latest purchase of A: 2 at 10.40, so its recent stock price is 5.20.
    insertRow(db(), QStringLiteral("StockFade"),
              {{QStringLiteral("Id"), 8}, {QStringLiteral("ListType"), QStringLiteral("JHD")},
               {QStringLiteral("WareCode"), QStringLiteral("A")}, {QStringLiteral("Numb"), 2.0},
               {QStringLiteral("PaymentForGoods"), QStringLiteral("10.4")}, {QStringLiteral("PaymentAndTax"), QStringLiteral("10.4")}});
    insertRow(db(), QStringLiteral("StockFade"),
              {{QStringLiteral("Id"), 9}, {QStringLiteral("ListType"), QStringLiteral("JHD")},
               {QStringLiteral("WareCode"), QStringLiteral("P")}, {QStringLiteral("Numb"), 2.0},
               {QStringLiteral("PaymentForGoods"), QStringLiteral("10.4")}, {QStringLiteral("PaymentAndTax"), QStringLiteral("10.4")}});
    // Price and cost price are filled independently. TJDBD gives both for A but leaves the cost
    // price of P open, as P is of method 3. JCHRD takes the recent 5.2 only with the purchase
    // switch on, and BSD keeps the ware file's 6 even then.
    struct Row
    {
        const char *kind;
        const char *ware;
        bool switch12;
        const char *price; // nullptr: not filled
        const char *costPrice;
    } rows[] = {
        {"TJDBD", "A", false, "5.2", "5.2"}, {"TJDBD", "P", false, "5.2", nullptr},
        {"YJDBD", "A", false, nullptr, "5.2"}, {"SPTJD", "A", false, nullptr, "5.2"},
        {"JCHRD", "A", false, nullptr, nullptr}, {"JCHRD", "A", true, "5.2", nullptr},
        {"JRD", "A", false, "6", nullptr},    {"BSD", "A", true, "6", nullptr},
    };
    for (const Row &row : rows) {
        const WareFill f = fill(BillLines::BorrowLoan, row.kind, row.ware, "1", "", false, row.switch12);
        // A null expectation demands that the field is absent from the fill, so a value of 0 would
        // fail there.
        const auto expectMoney = [&](const char *field, const char *value) {
            if (value)
                EXPECT_EQ(assignedMoney(f, field), money(value)) << row.kind << " " << row.ware << " " << field;
            else
                EXPECT_FALSE(assigned(f, field)) << row.kind << " " << row.ware << " " << field;
        };
        expectMoney("Price", row.price);
        expectMoney("CostPrice", row.costPrice);
        EXPECT_TRUE(f.resetQuantity);
    }
    // Without a recent price the lent goods coming back take the purchase price.
    db().exec(QStringLiteral("DELETE FROM StockFade"));
    EXPECT_EQ(assignedMoney(fill(BillLines::BorrowLoan, "JCHRD", "A", "1", "", false, true), "Price"), money("6"));
}

TEST_P(PriceFillTest, UnusableCodesAreCleared)
{
    // NOPE is in no row, while CAT is the category row from the set-up. Both must give the same
    // result, with the code cleared and nothing assigned. The quantity is reset on a sale line but
    // not on a movement line.
    for (const char *code : {"NOPE", "CAT"}) {
        const WareFill sale = fill(BillLines::SellFade, "XSD", code);
        EXPECT_TRUE(sale.clearCode) << code;
        EXPECT_TRUE(sale.resetQuantity) << code;
        EXPECT_TRUE(sale.assignments.empty()) << code;
        EXPECT_FALSE(fill(BillLines::BorrowLoan, "BSD", code).resetQuantity) << code;
    }
    // An empty code is not an error: there is nothing to clear and nothing to fill.
    const WareFill empty = fill(BillLines::SellFade, "XSD", "");
    EXPECT_FALSE(empty.clearCode);
    EXPECT_TRUE(empty.assignments.empty());
}

TEST_P(PriceFillTest, PlanLinesTakeWhatTheyFind)
{
    // Plan lines differ from sales on an empty code: the price is set to 0 and the address
    // emptied, so values of a ware typed before do not stay behind. The address must be assigned
    // here, as the next check reads it without testing.
    const WareFill cleared = fill(BillLines::Plan, "CGJHD", "");
    EXPECT_EQ(assignedMoney(cleared, "Price"), money("0"));
    EXPECT_EQ(assigned(cleared, "Address")->toString(), QString());
    EXPECT_FALSE(cleared.clearCode);
    const WareFill known = fill(BillLines::Plan, "CGJHD", "A");
    EXPECT_EQ(assignedMoney(known, "Price"), money("6"));
    EXPECT_EQ(assigned(known, "Address")->toString(), QStringLiteral("Maker A"));
    EXPECT_FALSE(assigned(known, "ValidDate"));
    // A line of a split's lower half takes the purchase price of 6 as well, and takes it in Price
    // instead of ExTaxPrice.
    EXPECT_EQ(assignedMoney(fill(BillLines::JoinB, "SPCFD", "A"), "Price"), money("6"));
}

// Runs every test above on both database backends. A fixture without this line would have its
// TEST_P cases compiled but not run.
INSTANTIATE_ON_BOTH_BACKENDS(PriceFillTest);
