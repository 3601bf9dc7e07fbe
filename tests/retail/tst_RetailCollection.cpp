/*
 * Runs the retail collection over stored counter orders on two database backends and checks the
 * bills it leaves in SellFade, the counter room's stock in TblNearCost and the IsCollect flags in
 * PosOrder. A test stores orders with storeOrder, lets the collection turn the open orders of one
 * style into bills, and reads the rows back through lineValue, counterRoom or plain SQL. Stock,
 * parcels and cost methods have to be written before collecting, because a sale is costed and
 * posted from them. Sales leave room 0_Shop, whereas returns become bills that do not touch the
 * stock.
 */
#include "tests/retail/RetailFixture.h"

#include "core/StockLimit.h"
#include "core/TempTable.h"
#include "platform/money/Currency.h"
#include "retail/RetailCollection.h"

namespace retailtests {
namespace {

// The helpers write stock and parcels straight into the tables, past the program's own posting. A
// test that gives a ware both must therefore keep them in agreement itself, as with W2 further
// down: parcels of 2 and 5 units worth 6 and 20 match a room of 7 units worth 26.
class RetailCollection : public RetailTest
{
protected:
    retail::CollectionContext context(OrderStyle style)
    {
        retail::CollectionContext context;
        context.loginDate = LoginDate;
        context.billSign = QStringLiteral("1");
        // The bill kind has to follow the style, with the same texts the tests later look for as
        // ListType in SellFade.
        context.docPre = style == OrderStyle::Sale ? QStringLiteral("XSD") : QStringLiteral("XSTHD");
        // The counter sells what the tests never bought, unless they say.
        context.negativeStockAllowed = true;
        return context;
    }

    retail::CollectionResult collect(OrderStyle style) { return collect(style, context(style)); }

    // The result may name a work table, which is dropped here as soon as the collection returns.
    // The name stays in the returned result, so a test must not query that table afterwards.
    retail::CollectionResult collect(OrderStyle style, const retail::CollectionContext &context)
    {
        const retail::CollectionResult result = retail::CollectRetailOrders(db(), style, context);
        if (!result.workTable.isEmpty())
            DropTempTable(db(), result.workTable);
        return result;
    }

    // Price and cost travel as text, so the digits written in the test are the ones handed to the
    // database. Cost is not worked out from the other two: the caller keeps them in step, as in 7
    // units at 3.7143 for a cost of 26.
    void counterStock(const char *ware, double numb, const char *costPrice, const char *cost)
    {
        db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                                 "VALUES (?, '0_Shop', ?, ?, ?)"),
            { QString::fromLatin1(ware), numb, QString::fromLatin1(costPrice), QString::fromLatin1(cost) });
    }

    // A posted purchase line into the counter room: a parcel sales draw on.
    void parcel(int id, const char *ware, double numb, const char *amount)
    {
        // OutNumber starts at 0, so the whole parcel is still to be drawn. The amount fills both
        // PaymentForGoods and PaymentAndTax, which makes the unit cost the same from either: 6 / 2
        // = 3 for a parcel of two units worth 6. The id doubles as the bill number, so each parcel
        // is a bill of its own.
        db().exec(QStringLiteral("INSERT INTO StockFade (Id, ListType, ListNo, WareCode, StorageCode, Numb, "
                                 "PaymentForGoods, PaymentAndTax, AgioSum, OutNumber, Lsbz, UnitSign) "
                                 "VALUES (?, 'JHD', ?, ?, '0_Shop', ?, ?, ?, 0, 0, 1, 0)"),
            { id, id, QString::fromLatin1(ware), numb, QString::fromLatin1(amount), QString::fromLatin1(amount) });
    }

    double counterRoom(const char *column, const char *ware)
    {
        // A placeholder can stand for a value but not for a column, so the column name is put into
        // the SQL text and has to be a fixed name from the test.
        return number(QStringLiteral("SELECT %1 FROM TblNearCost WHERE WareCode = ? AND StorageCode = '0_Shop'")
                          .arg(QString::fromLatin1(column)),
            { QString::fromLatin1(ware) });
    }

    double lineValue(const char *column, const char *ware, const QString &kind = QStringLiteral("XSD"))
    {
        // Sums over the ware's lines of that kind in the whole table. For quantities and amounts
        // that gives the total; a price or a rate read this way means something only while the
        // ware has a single line.
        return number(QStringLiteral("SELECT SUM(%1) FROM SellFade WHERE ListType = ? AND WareCode = ?")
                          .arg(QString::fromLatin1(column)),
            { kind, QString::fromLatin1(ware) });
    }
};

TEST_P(RetailCollection, OrdersOfOneGroupMakeOneBillSummedPerWare)
{
    // The three orders share the default cashier and payment way and so fall into one group. W1 is
    // sold as 1 and 2 at the same price and becomes one line of 3, which is why three orders leave
    // two lines.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 2 } });
    storeOrder(db(), OrderStyle::Sale, { { "W2", 5, 1 } });
    const auto result = collect(OrderStyle::Sale);
    ASSERT_EQ(result.billNumbers.size(), 1);
    EXPECT_EQ(result.collectedOrders, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListType = 'XSD' AND ListNo = ?"),
                  { result.billNumbers.front() }),
        2);
    EXPECT_DOUBLE_EQ(lineValue("Numb", "W1"), 3);
    EXPECT_DOUBLE_EQ(lineValue("Numb", "W2"), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder WHERE IsCollect = 1")), 3);
    // The docket carries the first and last order of the group with unpadded numbers, LS_PC1 and
    // LS_PC3, unlike the ten-digit text that OrderNumberText gives.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Docket FROM SellFade WHERE WareCode = 'W1'")).toString(),
        QStringLiteral("张三2024-05-06汇总零售单从LS_PC1到LS_PC3"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT InOutCode FROM SellFade WHERE WareCode = 'W1'")).toString(),
        QStringLiteral("01"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PLSign FROM SellFade WHERE WareCode = 'W1'")).toString(),
        QStringLiteral("L"));
}

TEST_P(RetailCollection, TwoPricesMakeTwoLinesAndTwoCashiersConsecutiveBills)
{
    // Price separates lines even within one order: W1 at 10 and at 12 stays as two lines, since
    // one summed line could not carry both prices.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 }, { "W1", 12, 1 } }, "zhang");
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } }, "li");
    const auto result = collect(OrderStyle::Sale);
    ASSERT_EQ(result.billNumbers.size(), 2);
    EXPECT_EQ(result.billNumbers.at(1), result.billNumbers.at(0) + 1);
    // Groups go by operator, cashier and payment way: "li" before "zhang".
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListNo = ? AND Clerk = 'zhang'"),
                  { result.billNumbers.back() }),
        2);
    // Line ids are distinct and taken from the counter.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT Id) FROM SellFade")), 3);
    // The stored maximum must end up at the highest id in use. If it lagged behind, the next lines
    // to draw on it would get ids already given out.
    EXPECT_EQ(count(QStringLiteral("SELECT MaxID FROM TBLpm")), count(QStringLiteral("SELECT MAX(Id) FROM SellFade")));
}

TEST_P(RetailCollection, DiscountsAndTaxGiveTheBillValues)
{
    // Line factor 0.9 under an order discount of 95: one line per factor.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 117, 1 } }, "zhang", "现金", 100, 120);
    // W2 comes to 2 x 10 = 20 before discounts. The factors multiply to 0.9 x 0.95 = 0.855, which
    // leaves 17.10 to pay and 2.90 taken off: a rate of 2.9 / 20 = 0.145 and a unit price of 17.1
    // / 2 = 8.55.
    storeOrder(db(), OrderStyle::Sale, { { "W2", 10, 2, 0.9 } }, "li", "现金", 95);
    collect(OrderStyle::Sale);
    // The price contains its tax at 17 percent: 117 / 1.17 = 100 for the goods and 17 of tax.
    // MoneySum follows the 120 received, not the 117 asked.
    EXPECT_DOUBLE_EQ(lineValue("PaymentAndTax", "W1"), 117);
    EXPECT_DOUBLE_EQ(lineValue("Tax", "W1"), 17);
    EXPECT_DOUBLE_EQ(lineValue("PaymentForGoods", "W1"), 100);
    EXPECT_DOUBLE_EQ(lineValue("ExTaxPrice", "W1"), 100);
    EXPECT_DOUBLE_EQ(lineValue("MoneySum", "W1"), 120);
    EXPECT_DOUBLE_EQ(lineValue("AgioMoney", "W2"), 17.1);
    EXPECT_DOUBLE_EQ(lineValue("AgioSum", "W2"), 2.9);
    EXPECT_NEAR(lineValue("AgioRate", "W2"), 0.145, 1e-9);
    EXPECT_DOUBLE_EQ(lineValue("AgioPrice", "W2"), 8.55);
}

TEST_P(RetailCollection, ReturnsBecomeUnpostedReturnBillsWithoutRoundOff)
{
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('W1', '0_Shop', 10, 6, 60)"));
    // This open sale is here to stay open: collecting returns must leave orders of the other style
    // alone, which the count of IsCollect = 0 checks below.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Return, { { "W1", 10, 2 } });
    const auto result = collect(OrderStyle::Return);
    ASSERT_EQ(result.billNumbers.size(), 1);
    EXPECT_DOUBLE_EQ(lineValue("Numb", "W1", QStringLiteral("XSTHD")), 2);
    EXPECT_DOUBLE_EQ(lineValue("ZeroMoney", "W1", QStringLiteral("XSTHD")), 0);
    EXPECT_DOUBLE_EQ(lineValue("MoneySum", "W1", QStringLiteral("XSTHD")), 20);
    // The room still holds 10 and not 12, because collecting a return writes the bill without
    // moving the goods.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Numb FROM TblNearCost WHERE WareCode = 'W1'")), 10);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder WHERE IsCollect = 0 AND OrderStyle = 0")), 1);
    // Unposted, so neither a stock line nor a parcel a sale could draw on.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade WHERE ListType = 'XSTHD' AND Id <> 0")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM WareComeList WHERE ListType = 'XSTHD'")), 0);
}

TEST_P(RetailCollection, ABillIsPaidWhatChangedHandsAndKeepsTheRoundOffAside)
{
    struct Case
    {
        const char *what;
        OrderStyle style;
        double price;
        double paid; // received, or refunded
        double zeroMoney;
        double moneySum;
    };
    // The round-off is the price less what changed hands: 12.3 - 12 = 0.3, and 12.7 - 13 = -0.3,
    // so rounding up gives a negative amount. A paid amount of 0 counts as not recorded, not as a
    // refund of nothing, so the last case has no round-off and MoneySum takes the full 12.3.
    const Case cases[] = {
        { "a sale rounded down", OrderStyle::Sale, 12.3, 12, 0.3, 12 },
        { "a sale rounded up", OrderStyle::Sale, 12.7, 13, -0.3, 13 },
        { "a return refunded rounded down", OrderStyle::Return, 12.3, 12, 0.3, 12 },
        { "a return refunded rounded up", OrderStyle::Return, 12.7, 13, -0.3, 13 },
        { "a return stored without its refund", OrderStyle::Return, 12.3, 0, 0, 12.3 },
    };
    for (const Case &c : cases) {
        // The cases share one database. Each order is collected before the next is stored, so the
        // single bill expected holds this case's order alone.
        storeOrder(db(), c.style, { { "W1", c.price, 1 } }, "zhang", "现金", 100, c.paid);
        const auto result = collect(c.style);
        ASSERT_EQ(result.billNumbers.size(), 1) << c.what;
        // The loop leaves bills of both kinds behind, so a row is looked up by kind and number
        // together.
        const auto rows = db().select(QStringLiteral("SELECT ZeroMoney, MoneySum, PaymentAndTax FROM SellFade "
                                                     "WHERE ListType = ? AND ListNo = ?"),
            { retail::CollectionKind(c.style), result.billNumbers.front() });
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_NEAR(rows.front().value(0).toDouble(), c.zeroMoney, 1e-9) << c.what;
        EXPECT_NEAR(rows.front().value(1).toDouble(), c.moneySum, 1e-9) << c.what;
        EXPECT_NEAR(rows.front().value(2).toDouble(), c.price, 1e-9) << c.what << ": the full price stays on the line";
    }
}

TEST_P(RetailCollection, SalesPostOutOfTheCounterRoomWithTheirCosts)
{
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('W1', '0_Shop', 10, 6, 60)"));
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 3 } });
    collect(OrderStyle::Sale);
    // Three units at 6 leave the room: the line takes 18 and the room keeps 7 units worth 42. Line
    // and room together must still make the 60 there was before the sale.
    EXPECT_DOUBLE_EQ(
        number(QStringLiteral("SELECT Numb FROM TblNearCost WHERE WareCode = 'W1' AND StorageCode = '0_Shop'")), 7);
    EXPECT_DOUBLE_EQ(
        number(QStringLiteral("SELECT Cost FROM TblNearCost WHERE WareCode = 'W1' AND StorageCode = '0_Shop'")), 42);
    EXPECT_DOUBLE_EQ(lineValue("CostPrice", "W1"), 6);
    EXPECT_DOUBLE_EQ(lineValue("Cost", "W1"), 18);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT StorageCode FROM SellFade")).toString(), QStringLiteral("0_Shop"));
}

TEST_P(RetailCollection, AFailureLeavesEveryOrderOpen)
{
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Sale, { { "W2", 5, 1 } }, "li");
    // Taking this row away makes the collection fail. The two orders belong to different cashiers
    // and would make two bills, so a run that kept its finished part would show up in the counts
    // below.
    db().exec(QStringLiteral("DELETE FROM DocSet WHERE Id = 6"));
    retail::CollectionContext context;
    EXPECT_ANY_THROW(retail::CollectRetailOrders(db(), OrderStyle::Sale, context));
    // Both counts matter. An order marked without its bill would never be booked, and a bill kept
    // while its order stays open would be booked again by the next collection.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder WHERE IsCollect = 0")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade")), 0);
}

TEST_P(RetailCollection, AnOrderStoredByAnotherProcessMeanwhileStaysOpen)
{
    if (GetParam() != platform::db::Backend::Postgres)
        GTEST_SKIP() << "SQLite lets no second writer in while the collection holds its lock";
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    auto other = testDb().openAnotherConnection();
    // The insert stays uncommitted while the collection runs on this same thread. A collection
    // that waited for the other transaction to end would never return, since the commit comes
    // after it.
    other->begin();
    other->exec(QStringLiteral("INSERT INTO PosOrder (PreFix, OrderLinkNo, OrderName, OrderStyle, IsCollect, PS, "
                               "Lister, MoneyName, Subtotal, SSubTotal, ZSubTotal, OrderDiscount) "
                               "VALUES ('LS_PC', 99, 99, 0, 0, 'zhang', 'zhang', '现金', 10, 10, 0, 100)"));
    const auto result = collect(OrderStyle::Sale);
    other->commit();
    // The collection could not see order 99, so it must neither count nor mark it. Once committed,
    // the order is open and left for the next collection.
    EXPECT_EQ(result.collectedOrders, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT IsCollect FROM PosOrder WHERE OrderLinkNo = 99")), 0);
}

// The tax of a collected line is the part the rate holds of what the
// customer paid after the line and order discounts, at the money decimals.
TEST_P(RetailCollection, TheTaxIsInsideWhatTheCustomerPaid)
{
    // The order discount leaves 135 x 0.95 = 128.25, and the tax inside that is 128.25 x 0.17 /
    // 1.17 = 18.6346, stored as 18.63. Taken from the undiscounted 135 it would be 19.62.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 135, 1 } }, "zhang", "现金", 95);
    collect(OrderStyle::Sale);
    EXPECT_DOUBLE_EQ(lineValue("AgioMoney", "W1"), 128.25);
    EXPECT_DOUBLE_EQ(lineValue("Tax", "W1"), 18.63);
    EXPECT_DOUBLE_EQ(lineValue("PaymentAndTax", "W1") - lineValue("Tax", "W1"), lineValue("PaymentForGoods", "W1"));
}

// Every cost method leaves the counter room with its cost, in the
// collection's own transaction: first in first out from the oldest parcels,
// an individually costed ware from its parcels too.
TEST_P(RetailCollection, SalesOfEveryCostMethodCarryTheirCost)
{
    // Method 1 draws first in first out and method 3 costs a ware individually. Both have to be
    // set before the collection, which picks the way of costing by them.
    db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '1' WHERE WareCode = 'W2'"));
    db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '3' WHERE WareCode = 'W3'"));
    parcel(1, "W2", 2, "6");
    parcel(2, "W2", 5, "20");
    parcel(3, "W3", 4, "20");
    counterStock("W2", 7, "3.7143", "26");
    counterStock("W3", 4, "5", "20");
    storeOrder(db(), OrderStyle::Sale, { { "W2", 5, 3 }, { "W3", 12.5, 3 } });
    collect(OrderStyle::Sale);
    // Three units of W2 take both units of parcel 1 at 3 and one of parcel 2 at 20 / 5 = 4, so
    // they cost 6 + 4 = 10; the room's average of 3.7143 would give 11.14. The unit cost is 10 /
    // 3, stored as 3.33. W3 takes 3 units at 5 = 15. The rooms keep 26 - 10 = 16 and 20 - 15 = 5.
    EXPECT_DOUBLE_EQ(lineValue("Cost", "W2"), 10);
    EXPECT_DOUBLE_EQ(lineValue("CostPrice", "W2"), 3.33);
    EXPECT_DOUBLE_EQ(lineValue("Cost", "W3"), 15);
    EXPECT_DOUBLE_EQ(counterRoom("Cost", "W2"), 16);
    EXPECT_DOUBLE_EQ(counterRoom("Cost", "W3"), 5);
    // OutNumber records what has been drawn from a parcel. Without it the next sale would be
    // costed from units that are already gone.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(OutNumber) FROM StockFade WHERE WareCode = 'W2'")), 3);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = 3")), 3);
}

// Where negative stock is allowed, the collection names the wares it takes
// below zero before it writes anything; declined, nothing is collected, and
// accepted, what is taken beyond the stock is costed at the room's unit cost.
TEST_P(RetailCollection, WaresTakenBelowZeroAreNamedBeforeTheCollection)
{
    counterStock("W1", 1, "6", "6");
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 3 }, { "W3", 12.5, 1 } });
    QStringList named;
    bool answer = false;
    retail::CollectionContext c = context(OrderStyle::Sale);
    // Both variables are captured by reference, so setting answer later changes what this same
    // context replies, and named holds the wares of the latest question.
    c.confirmBelowZero = [&](const QStringList &wares) {
        named = wares;
        return answer;
    };
    const auto declined = collect(OrderStyle::Sale, c);
    // Declining is an ordinary result and not an exception, with the order still open and no bill
    // written.
    EXPECT_TRUE(declined.declined);
    EXPECT_EQ(named, QStringList({ QStringLiteral("W1 阿莫西林胶囊"), QStringLiteral("W3 板蓝根颗粒") }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder WHERE IsCollect = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SellFade")), 0);
    answer = true;
    collect(OrderStyle::Sale, c);
    // All three units cost 6, the one in stock and the two beyond it. The room goes from 1 to -2
    // units and from 6 to 6 - 18 = -12, so its unit cost is still -12 / -2 = 6.
    EXPECT_DOUBLE_EQ(lineValue("Cost", "W1"), 18);
    EXPECT_DOUBLE_EQ(counterRoom("Numb", "W1"), -2);
    EXPECT_DOUBLE_EQ(counterRoom("Cost", "W1"), -12);
}

// A customer who paid has left with the goods: a sale the counter made is
// booked even where the room no longer holds it (its transfer reversed
// since), by every cost method, at the room's last cost where no parcel is
// left.
TEST_P(RetailCollection, ASaleTheCounterMadeIsBookedWhateverTheStockSays)
{
    db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '1' WHERE WareCode = 'W2'"));
    counterStock("W1", 1, "6", "6");
    // W1 is sold two units beyond its stock, and W2 is given neither stock nor a parcel here, so
    // the room has to end at -2 for both.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 3 }, { "W2", 5, 2 } });
    retail::CollectionContext c = context(OrderStyle::Sale);
    // The setting that refuses a sale at the counter must not stop the collection of one already
    // made; otherwise the order would stay open for good.
    c.negativeStockAllowed = false;
    const auto result = collect(OrderStyle::Sale, c);
    EXPECT_EQ(result.collectedOrders, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder WHERE IsCollect = 0")), 0);
    EXPECT_DOUBLE_EQ(counterRoom("Numb", "W1"), -2);
    EXPECT_DOUBLE_EQ(lineValue("Cost", "W1"), 18);
    EXPECT_DOUBLE_EQ(counterRoom("Numb", "W2"), -2);
}

// A line factor leaves the exact amount with a fraction of a cent: every
// amount is stored at the money decimals, and what the lines ask beyond
// what changed hands is round-off, so nothing is left owed.
TEST_P(RetailCollection, AFractionOfACentIsRoundOffNeverOwed)
{
    struct Case
    {
        const char *what;
        double received;
        double zeroMoney;
    };
    // The 11.7325 asked is stored as 11.73. Paying that leaves no round-off, as the quarter cent
    // is simply not asked for, while paying 11.7 leaves 0.03.
    const Case cases[] = {
        { "paid the shown total", 11.73, 0 },
        { "paid the total rounded down", 11.7, 0.03 },
    };
    for (const Case &c : cases) {
        // 12.35 x 0.95 = 11.7325
        storeOrder(db(), OrderStyle::Sale, { { "W1", 12.35, 1, 0.95 } }, "zhang", "现金", 100, c.received);
        const auto result = collect(OrderStyle::Sale);
        ASSERT_EQ(result.billNumbers.size(), 1) << c.what;
        const auto rows = db().select(QStringLiteral("SELECT PaymentAndTax, AgioSum, AgioMoney, PaymentForGoods, Tax, "
                                                     "MoneySum, ZeroMoney FROM SellFade WHERE ListNo = ?"),
            { result.billNumbers.front() });
        ASSERT_EQ(rows.size(), 1u) << c.what;
        // Comparing each value with its own rounding catches an amount such as 11.7325 stored
        // unrounded in any column. The indexes here and below follow the order of the SELECT list,
        // so the two have to change together.
        for (int column = 0; column < 7; ++column) {
            const double value = rows.front().value(column).toDouble();
            EXPECT_NEAR(value, platform::roundDecimal(value, 2), 1e-9) << c.what << ": column " << column;
        }
        const auto money = [&](int column) { return platform::Currency::fromVariant(rows.front().value(column)); };
        EXPECT_EQ(money(2).toString(), QStringLiteral("11.7300")) << c.what;
        EXPECT_EQ(money(6), platform::Currency::fromDouble(c.zeroMoney)) << c.what;
        // Currency amounts are compared without a tolerance, so the parts must add up to the last
        // digit. In the second case 12.35 - 0.62 taken off - 0.03 round-off = 11.70 paid.
        EXPECT_EQ(money(0) - money(1) - money(6), money(5)) << c.what << ": due = paid";
    }
}

// GoogleTest runs a TEST_P only for the parameters it is instantiated with, so without this line
// none of the tests above would run.
INSTANTIATE_ON_BOTH_BACKENDS(RetailCollection);

} // namespace
} // namespace retailtests
