/*
 * Checks the rules a purchase bill is held to: how much of a source bill is still open, what a
 * room holds and at which cost, which message a stock limit gives, and which grid columns a bill
 * format shows. The database tests write bill lines, wares and stock rows directly and then ask
 * the check functions about them, so no window or posting code takes part. The message test needs
 * no database and stands in a suite of its own.
 */
#include "bills/BillGridColumns.h"
#include "bills/HeaderCodes.h"
#include "bills/PurchaseChecks.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class PurchaseChecksTest : public testing_support::DatabaseTest
{
protected:
    // Writes one bill line. A sourceNo of 0 marks a bill that draws on no other; otherwise it is
    // the number of the bill whose balance this line reduces. A unitSign other than 0 puts the
    // line in another shop.
    void line(const char *table, const char *kind, int number, int sourceNo, const char *ware, double quantity,
        int unitSign = 0)
    {
        db().exec(QStringLiteral("INSERT INTO %1 (ListType, ListNo, SourceNo, WareCode, Numb, UnitSign, Lsbz) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 1)")
                      .arg(QString::fromLatin1(table)),
            { QString::fromLatin1(kind), number, sourceNo, QString::fromLatin1(ware), quantity, unitSign });
    }
};

} // namespace

// The balance is the source quantity less what later bills of the same shop took. For purchase 12,
// ware A has 10 - 4 = 6, since the other shop's 1 does not count. For borrowing 5 both the goods
// given back and those converted to a purchase count: 10 - 3 - 2 - 1 = 4. A ware missing from the
// source, an unknown number and a kind that has no source all give 0.
TEST_P(PurchaseChecksTest, SourceBalanceIsWhatLaterBillsLeftOfTheSource)
{
    line("StockFade", "JHD", 12, 0, "A", 10);
    line("StockFade", "JHD", 12, 0, "B", 3);
    line("StockFade", "JHTHD", 1, 12, "A", 4);
    line("StockFade", "JHTHD", 2, 12, "A", 1, 1); // another shop's return
    line("BorrowLoan", "JRD", 5, 0, "A", 10);
    line("BorrowLoan", "JRHCD", 1, 5, "A", 3);
    line("StockFade", "JRZJHD", 1, 5, "A", 2);
    line("StockFade", "JRZJHD", 2, 5, "A", 1); // the stored draft being posted
    struct Case
    {
        const char *kind;
        int sourceNo;
        const char *ware;
        // The bill being saved, left out of the sum so that a stored bill does not compete with
        // itself: without return 1 the balance is 10 again, and without conversion 2 it is 10 - 3
        // - 2 = 5.
        std::optional<OwnBill> own;
        double expected;
    } cases[] = {
        { "JHTHD", 12, "A", std::nullopt, 6 },
        { "JHTHD", 12, "B", std::nullopt, 3 },
        { "JHTHD", 12, "C", std::nullopt, 0 },
        { "JHTHD", 99, "A", std::nullopt, 0 },
        { "JHTHD", 12, "A", OwnBill { 0, QStringLiteral("JHTHD"), 1 }, 10 },
        { "JRZJHD", 5, "A", std::nullopt, 4 },
        { "JRZJHD", 5, "A", OwnBill { 0, QStringLiteral("JRZJHD"), 2 }, 5 },
        { "JHD", 12, "A", std::nullopt, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.ware + (c.own ? " own" : ""));
        EXPECT_EQ(SourceBalance(db(), QString::fromLatin1(c.kind), 0, c.sourceNo, QString::fromLatin1(c.ware), c.own),
            c.expected);
    }
}

TEST_P(PurchaseChecksTest, RoomStockAndTheCostOfAMovingAverageReturn)
{
    db().exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, BuyPrice) VALUES ('A', 'a', 1, 7.5)"));
    // Room 02 keeps a cost price of 9 with a quantity of 0, so the test can tell whether a
    // leftover cost is wrongly used. Room 03 has no row at all.
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('A', '01', 4, 6.25, 25), ('A', '02', 0, 9, 0)"));
    EXPECT_EQ(RoomStock(db(), QStringLiteral("A"), QStringLiteral("01")), 4);
    EXPECT_EQ(RoomStock(db(), QStringLiteral("A"), QStringLiteral("03")), 0);
    EXPECT_EQ(
        MovingAverageCost(db(), QStringLiteral("A"), QStringLiteral("01")), platform::Currency::fromString("6.25"));
    // An empty room has no cost of its own: the purchase price stands in.
    EXPECT_EQ(
        MovingAverageCost(db(), QStringLiteral("A"), QStringLiteral("02")), platform::Currency::fromString("7.5"));
    EXPECT_EQ(
        MovingAverageCost(db(), QStringLiteral("A"), QStringLiteral("03")), platform::Currency::fromString("7.5"));
}

// An empty message means there is no limit to enforce, which happens only for method 0 with
// negative stock allowed. The other methods ignore that setting. The texts end in a colon because
// the remaining quantity is added after them. Plain TEST needs another suite name than the
// fixture's, as gtest does not let the two mix.
TEST(PurchaseChecks, StockLimitMessageFollowsTheCostMethod)
{
    struct Case
    {
        const char *method;
        bool negativeAllowed;
        const char *message;
    } cases[] = {
        { "0", false, "系统设置不允许负库存，可到系统设置中修改，库存余量为：" },
        { "0", true, "" },
        { "1", true, "非移动加权平均法不允许负库存，库存余量为：" },
        { "2", false, "非移动加权平均法不允许负库存，库存余量为：" },
        { "3", true, "个别计价法不允许超过该批次剩余数量，该批次余量为：" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(StockLimitMessage(QString::fromLatin1(c.method), c.negativeAllowed), QString::fromUtf8(c.message))
            << c.method << c.negativeAllowed;
}

TEST_P(PurchaseChecksTest, GridColumnsFollowTheLayoutOfTheFormat)
{
    // Packs a column into one string: the field name, then * if it is read-only, then … if it has
    // an ellipsis button. An exact match on such a string therefore checks the name and both flags
    // at once.
    const auto fields = [&](const char *sign) {
        QStringList names;
        for (const BillGridColumn &column : BillGridColumns(db(), QStringLiteral("B"), QString::fromLatin1(sign)))
            names << column.fieldName + (column.readOnly ? QStringLiteral("*") : QString())
                    + (column.ellipsis ? QStringLiteral("…") : QString());
        return names;
    };
    const QStringList simple = fields("1");
    EXPECT_EQ(simple.first(), QStringLiteral("WareCode…"));
    EXPECT_TRUE(simple.contains(QStringLiteral("WareName*")));
    EXPECT_TRUE(simple.contains(QStringLiteral("ExTaxPrice…")));
    EXPECT_TRUE(simple.contains(QStringLiteral("Numb…")));
    EXPECT_FALSE(simple.contains(QStringLiteral("Tax*"))) << "no tax in the simple format";
    // In this format the amount with tax is typed and the price becomes read-only, the reverse of
    // the simple format, where the price can be edited.
    const QStringList fromAmount = fields("4");
    EXPECT_TRUE(fromAmount.contains(QStringLiteral("ExTaxPrice*"))) << "the prices follow from the amount";
    EXPECT_TRUE(fromAmount.contains(QStringLiteral("PaymentAndTax…")));
    EXPECT_TRUE(fromAmount.contains(QStringLiteral("Tax*")));
    // Comparing whole lists also pins the column order and the flags, not just the set of names.
    EXPECT_EQ(fields("x"), simple) << "an unknown format shows the simple one";
    for (const BillGridColumn &column : BillGridColumns(db(), QStringLiteral("A"), QStringLiteral("1")))
        EXPECT_NE(column.fieldName, QStringLiteral("BatchNumb")) << "order bills have their own layout";
}

INSTANTIATE_ON_BOTH_BACKENDS(PurchaseChecksTest);
