/*
 * Checks the rules that limit and cost a bill line: what is left of a source bill, a room or a
 * parcel, which unit cost applies, and which message and grid columns follow from the settings.
 * Rows are inserted straight into the tables and the functions are called without any window, so
 * each expected figure can be worked out from the inserts above it. The database tests run on both
 * backends; the message test needs no database and runs once.
 */
#include "bills/BillGridColumns.h"
#include "bills/HeaderCodes.h"
#include "bills/LineStockChecks.h"
#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class LineStockChecksTest : public testing_support::DatabaseTest
{
protected:
    // Inserts one ledger row with Lsbz 1. The table name is spliced into the text because SQL
    // cannot bind it, while the values are bound. UnitSign defaults to 0, the shop that the
    // balance test asks for.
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

TEST_P(LineStockChecksTest, SourceBalanceIsWhatLaterBillsLeftOfTheSource)
{
    // Numbers are reused on purpose: purchase 12 and sale 12 both hold ware A, as do JRD 5 and JCD
    // 5. A balance that ignored the kind would mix them up.
    line("StockFade", "JHD", 12, 0, "A", 10);
    line("StockFade", "JHD", 12, 0, "B", 3);
    line("StockFade", "JHTHD", 1, 12, "A", 4);
    line("StockFade", "JHTHD", 2, 12, "A", 1, 1); // another shop's return
    line("BorrowLoan", "JRD", 5, 0, "A", 10);
    line("BorrowLoan", "JRHCD", 1, 5, "A", 3);
    line("StockFade", "JRZJHD", 1, 5, "A", 2);
    line("StockFade", "JRZJHD", 2, 5, "A", 1); // the stored draft being posted
    line("SellFade", "XSD", 12, 0, "A", 10);
    line("SellFade", "XSTHD", 1, 12, "A", 4);
    line("SellFade", "XSTHD", 2, 12, "A", 6); // a stored draft return
    line("StockFade", "ZYJHD", 3, 0, "A", 8);
    line("SellFade", "ZYXSD", 1, 3, "A", 5);
    line("BorrowLoan", "JCD", 5, 0, "A", 20);
    line("BorrowLoan", "JCHRD", 1, 5, "A", 5);
    line("SellFade", "JCZXSD", 1, 5, "A", 8);
    // The balance is the source quantity less what later bills took. For JRZJHD on source 5 that
    // is 10 - 3 - 2 - 1 = 4, where both JRHCD and JRZJHD rows count. For JCZXSD it is 20 - 5 - 8 =
    // 7. An unknown ware or source number gives 0, and so do JHD and XSD, which draw on no source
    // here.
    struct Case
    {
        const char *kind;
        int sourceNo;
        const char *ware;
        // Names a stored bill whose own rows are left out, so that a draft does not compete with
        // itself when posted. Leaving out JRZJHD 2 turns 4 into 5, and leaving out XSTHD 2 turns
        // 10 - 4 - 6 = 0 into 6.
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
        { "XSTHD", 12, "A", std::nullopt, 0 },
        { "XSTHD", 12, "A", OwnBill { 0, QStringLiteral("XSTHD"), 2 }, 6 },
        { "ZYXSD", 3, "A", std::nullopt, 3 },
        { "JCZXSD", 5, "A", std::nullopt, 7 },
        { "JCZXSD", 5, "A", OwnBill { 0, QStringLiteral("JCZXSD"), 1 }, 15 },
        { "XSD", 12, "A", std::nullopt, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.ware + (c.own ? " own" : ""));
        EXPECT_EQ(SourceBalance(db(), QString::fromLatin1(c.kind), 0, c.sourceNo, QString::fromLatin1(c.ware), c.own),
            c.expected);
    }
}

TEST_P(LineStockChecksTest, RoomStockAndTheCostOfAMovingAverageReturn)
{
    db().exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, BuyPrice) VALUES ('A', 'a', 1, 7.5)"));
    // Room 02 is empty but still carries a cost price of 9, which must not be used. Room 03 has no
    // row at all.
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('A', '01', 4, 6.25, 25), ('A', '02', 0, 9, 0)"));
    EXPECT_EQ(RoomStock(db(), QStringLiteral("A"), QStringLiteral("01")), 4);
    // A missing row counts as no stock, not as an error.
    EXPECT_EQ(RoomStock(db(), QStringLiteral("A"), QStringLiteral("03")), 0);
    EXPECT_EQ(
        MovingAverageCost(db(), QStringLiteral("A"), QStringLiteral("01")), platform::Currency::fromString("6.25"));
    // An empty room has no cost of its own: the purchase price stands in.
    EXPECT_EQ(
        MovingAverageCost(db(), QStringLiteral("A"), QStringLiteral("02")), platform::Currency::fromString("7.5"));
    // A room without a row falls back to the purchase price just as an empty one does.
    EXPECT_EQ(
        MovingAverageCost(db(), QStringLiteral("A"), QStringLiteral("03")), platform::Currency::fromString("7.5"));
}

TEST_P(LineStockChecksTest, AReturnComesBackAtItsSourceCostElseTheRoomsElseThePurchasePrice)
{
    db().exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, BuyPrice) VALUES ('A', 'a', 1, 7.5)"));
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('A', '01', 4, 6.25, 25), ('A', '02', 0, 9, 0)"));
    // Sale 12 has a cost of 5.8 to hand back; sale 13 exists but its cost is 0.
    db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, WareCode, Numb, CostPrice, UnitSign, Lsbz) "
                             "VALUES ('XSD', 12, 'A', 10, 5.8, 0, 1), ('XSD', 13, 'A', 1, 0, 0, 1)"));
    const BillTableKind sale { QStringLiteral("SellFade"), QStringLiteral("XSD") };
    struct Case
    {
        const char *room;
        // Zero stands for a return without a source; the loop then passes no table kind either.
        // Only in that case is the room's cost tried. A source line without cost goes straight to
        // the purchase price: sale 13 gives 7.5 although room 01 has stock at 6.25.
        int sourceNo;
        const char *cost;
    } cases[] = {
        { "01", 12, "5.8" }, // the sale's cost, whatever the room holds
        { "01", 13, "7.5" }, // a source line without cost
        { "01", 0, "6.25" },
        { "02", 0, "7.5" }, // a room without stock has no cost of its own
        { "03", 0, "7.5" },
    };
    for (const Case &c : cases) {
        const auto source = c.sourceNo != 0 ? std::optional<BillTableKind>(sale) : std::nullopt;
        EXPECT_EQ(ReturnedLineCost(db(), QStringLiteral("A"), QString::fromLatin1(c.room), source, 0, c.sourceNo),
            platform::Currency::fromString(c.cost))
            << c.room << " " << c.sourceNo;
    }
}

TEST_P(LineStockChecksTest, AParcelHasWhatItsPostedBillsLeftOfIt)
{
    // Parcel 7 received 10 and gave out 4, so 6 remain. The second row has Id 0 and 10 unused
    // pieces, which would be returned if 0 were looked up like a real parcel.
    db().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, WareCode, StorageCode, Numb, OutNumber, Id, "
                             "ExTaxPrice, PaymentAndTax, UnitSign, Lsbz) "
                             "VALUES ('JHD', 1, 'L', '01', 10, 4, 7, 8, 80, 0, 1), "
                             "('JHD', 2, 'L', '01', 10, 0, 0, 8, 80, 0, 1)"));
    EXPECT_EQ(ParcelRemaining(db(), 7), 6);
    EXPECT_EQ(ParcelRemaining(db(), 0), 0) << "no parcel";
    EXPECT_EQ(ParcelRemaining(db(), 99), 0);
}

TEST(LineStockChecks, StockLimitMessageFollowsTheCostMethod)
{
    // An empty message means that no limit applies, which happens only for method 0 with negative
    // stock allowed. Methods 1 and 3 keep their limit even with that option on. The texts end in a
    // colon so that the remaining quantity can be appended.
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
        EXPECT_EQ(StockLimitMessage(WareCostMethodOf(QString::fromLatin1(c.method)), c.negativeAllowed),
            QString::fromUtf8(c.message))
            << c.method << c.negativeAllowed;
}

TEST_P(LineStockChecksTest, GridColumnsFollowTheLayoutOfTheFormat)
{
    // Packs each column into one string: the field name, then * if read-only, then … if it has an
    // ellipsis button. One lookup thus checks the name and both flags, and WareName* also says
    // that there is no button.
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
    // In format 4 the amount is typed and the price is derived, so the read-only mark moves to the
    // price.
    const QStringList fromAmount = fields("4");
    EXPECT_TRUE(fromAmount.contains(QStringLiteral("ExTaxPrice*"))) << "the prices follow from the amount";
    EXPECT_TRUE(fromAmount.contains(QStringLiteral("PaymentAndTax…")));
    EXPECT_TRUE(fromAmount.contains(QStringLiteral("Tax*")));
    EXPECT_EQ(fields("x"), simple) << "an unknown format shows the simple one";
    // Layout A is walked column by column because a name with a flag attached would slip past a
    // plain contains().
    for (const BillGridColumn &column : BillGridColumns(db(), QStringLiteral("A"), QStringLiteral("1")))
        EXPECT_NE(column.fieldName, QStringLiteral("BatchNumb")) << "order bills have their own layout";
}

INSTANTIATE_ON_BOTH_BACKENDS(LineStockChecksTest);
