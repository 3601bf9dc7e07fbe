/*
 * Checks how a counter order gets its number, is stored and is checked against stock,
 * incompatibilities and doses, and how its totals are worked out. An order is rung up in work
 * tables through InsertOrderHead and AppendItemRow; CommitOrder then copies it into PosOrder and
 * PosOrderItems, advances the counter in PosLink and empties the work tables. A commit that fails
 * has to leave the stored orders, the counter and the work tables as they were. The arithmetic
 * tests at the end need no database, but two of them replace the global ZeroRule while they run.
 */
#include "tests/retail/RetailFixture.h"

#include "core/RetailDatasets.h"
#include "core/StockLimit.h"
#include "retail/CounterStock.h"
#include "core/TempTable.h"

#include <set>

namespace retailtests {
namespace {

class RetailOrders : public RetailTest
{
};

TEST_P(RetailOrders, FirstSaleTakesNumberOneAndAdvancesItsCounter)
{
    // Asking for the next number does not use it up: the sale stored two lines below still gets 1.
    // The counter moves only when an order is stored.
    EXPECT_EQ(retail::NextOrderNumber(db(), QStringLiteral("LS_PC")), 1);
    EXPECT_EQ(retail::OrderNumberText(QStringLiteral("LS_PC"), 1), QStringLiteral("LS_PC0000000001"));
    EXPECT_EQ(storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } }), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT OrderName FROM PosOrder WHERE PreFix = 'LS_PC' AND OrderLinkNo = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE ListType = 1")), 1);
    // ListType 1 holds the counter of sales and 2 that of returns, so a sale must leave the second
    // at 0.
    EXPECT_EQ(count(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE ListType = 2")), 0);
}

TEST_P(RetailOrders, ReturnAdvancesOnlyTheReturnCounter)
{
    EXPECT_EQ(storeOrder(db(), OrderStyle::Return, { { "W1", 10, 1 } }), 1);
    // A return is stored under the sale prefix with TH added, which lets both styles have a number
    // 1 side by side.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder WHERE PreFix = 'LS_PCTH' AND OrderStyle = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE ListType = 2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE ListType = 1")), 0);
}

TEST_P(RetailOrders, TwoProcessesOnOnePrefixStoreDistinctNumbers)
{
    // Each worker has work tables of its own, made before the threads start, so the two compete
    // only for the order numbers and the stored orders.
    const retail::WorkTables work[] = { retail::CreateWorkTables(db()), retail::CreateWorkTables(db()) };
    const auto errors = testDb().runOnConnections(2, [this, &work](int worker, Connection &c) {
        for (int i = 0; i < 4; ++i)
            storeThrough(c, work[worker], OrderStyle::Sale, { { "W1", 10, 1 } });
    });
    for (const auto &error : errors)
        EXPECT_EQ(error, "");
    std::set<int> numbers;
    for (const auto &row : db().select(QStringLiteral("SELECT OrderLinkNo FROM PosOrder")))
        numbers.insert(row.value(0).toInt());
    // Two workers with four orders each must give eight different numbers. A number handed out
    // twice would make the set smaller, and a lost advance would leave the counter below 8.
    EXPECT_EQ(numbers.size(), 8u);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrderItems")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE ListType = 1")), 8);
}

TEST_P(RetailOrders, AfterResetNewNumbersPassEveryStoredOrder)
{
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    // The reset takes back the counters but not the orders, so the next number has to be found
    // from the stored ones: after 1 and 2 it is 3.
    retail::ResetPosLink(db());
    EXPECT_EQ(retail::NextOrderNumber(db(), QStringLiteral("LS_PC")), 3);
    EXPECT_EQ(storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } }), 3);
}

TEST_P(RetailOrders, ALongHostNameStoresItsOrders)
{
    // Forty letters of host name, with TH added for a return, put the prefix columns to the test.
    // Looking the line up by the full prefix also shows that nothing was cut off.
    RetailPrefix = DefaultRetailPrefix(QString(40, QLatin1Char('h')));
    UpdatePosPrefix(db());
    EXPECT_EQ(storeOrder(db(), OrderStyle::Return, { { "W1", 10, 1 } }), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrderItems WHERE PreFix = ?"), { RetailPrefix + "TH" }), 1);
}

// The order being rung up is no record of the user's until its commit: on
// a server its work tables skip the log; the stored orders do not.
TEST_P(RetailOrders, OnlyTheWorkTablesSkipTheServersLog)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "SQLite keeps no log apart";
    const retail::WorkTables work = retail::CreateWorkTables(db());
    // In pg_class, relpersistence is u for an unlogged table and p for a permanent one. The name
    // is lowered because Postgres folds unquoted table names to lower case.
    const auto persistence = [this](const QString &table) {
        return db()
            .scalar(QStringLiteral("SELECT relpersistence FROM pg_class WHERE relname = LOWER(?)"), { table })
            .toString();
    };
    EXPECT_EQ(persistence(work.items), QStringLiteral("u"));
    EXPECT_EQ(persistence(work.order), QStringLiteral("u"));
    EXPECT_EQ(persistence(QStringLiteral("PosOrderItems")), QStringLiteral("p"));
    EXPECT_EQ(persistence(QStringLiteral("PosOrder")), QStringLiteral("p"));
    retail::DropWorkTables(db(), work);
}

TEST_P(RetailOrders, CommitKeepsLineNumbersWithTheirGapsAndEmptiesTheWorkTables)
{
    const retail::WorkTables work = retail::CreateWorkTables(db());
    retail::OrderHead head;
    head.prefix = QStringLiteral("LS_PC");
    head.linkNo = 1;
    retail::InsertOrderHead(db(), work, head);
    for (int item : { 1, 2, 3, 4 })
        retail::AppendItemRow(db(), work, head.prefix, 1, item);
    db().exec(QStringLiteral("UPDATE %1 SET Cargoid = 'W1', Quantity = 1").arg(work.items));
    db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderItemNo = 3").arg(work.items));
    EXPECT_EQ(retail::CommitOrder(db(), work, head.prefix), 1);
    QStringList items;
    for (const auto &row : db().select(QStringLiteral("SELECT OrderItemNo FROM PosOrderItems ORDER BY OrderItemNo")))
        items << row.value(0).toString();
    EXPECT_EQ(items.join(u','), QStringLiteral("1,2,4"));
    // The work tables are emptied but still exist, ready for the next order. Dropping them is a
    // step of its own.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(work.order)), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(work.items)), 0);
    retail::DropWorkTables(db(), work);
    EXPECT_FALSE(db().tableExists(work.items));
}

TEST_P(RetailOrders, ANumberTakenMeanwhileMovesTheOrderOn)
{
    const retail::WorkTables work = retail::CreateWorkTables(db());
    retail::OrderHead head;
    head.prefix = QStringLiteral("LS_PC");
    head.linkNo = 1;
    retail::InsertOrderHead(db(), work, head);
    retail::AppendItemRow(db(), work, head.prefix, 1, 1);
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } }); // another counter takes 1
    // Number 1 was free when this order was begun but is taken at commit, so the order is stored
    // as 2 and the caller learns that from the result. OrderName has to move along with it, or the
    // order would show the number of another.
    EXPECT_EQ(retail::CommitOrder(db(), work, head.prefix), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT OrderName FROM PosOrder WHERE OrderLinkNo = 2")), 2);
    retail::DropWorkTables(db(), work);
}

TEST_P(RetailOrders, AFailedCommitLeavesTheWorkTablesAndTheCounter)
{
    // Lines left behind under number 1 without their head make the copy fail.
    db().exec(QStringLiteral("INSERT INTO PosOrderItems (PreFix, OrderLinkNo, OrderItemNo) VALUES ('LS_PC', 1, 1)"));
    const retail::WorkTables work = retail::CreateWorkTables(db());
    retail::OrderHead head;
    head.prefix = QStringLiteral("LS_PC");
    head.linkNo = 1;
    retail::InsertOrderHead(db(), work, head);
    retail::AppendItemRow(db(), work, head.prefix, 1, 1);
    db().exec(QStringLiteral("UPDATE %1 SET Cargoid = 'W1', Quantity = 1").arg(work.items));
    // No head holds number 1, so the commit settles on it and then meets the line already stored
    // there.
    EXPECT_ANY_THROW(retail::CommitOrder(db(), work, head.prefix));
    // The commit has to be undone as a whole: the head and line typed are still there for another
    // try, no head without lines is left in PosOrder, and the counter has not moved.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(work.order)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(work.items)), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE ListType = 1")), 0);
    retail::DropWorkTables(db(), work);
}

// A sale is held to what the counter room can still give: its stock less
// the sales not yet collected, where the ware's method or the stock setting
// limits it; a refused order stays in the work tables as typed.
TEST_P(RetailOrders, ASaleIsHeldToWhatTheCounterRoomCanStillGive)
{
    db().exec(QStringLiteral("UPDATE WareFile SET PriceMethod = '1' WHERE WareCode = 'W2'"));
    // W1 also has 100 units in room 01. They must not count, since the sale is limited by what
    // 0_Shop holds.
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) VALUES "
                             "('W1', '0_Shop', 5, 6, 30), ('W2', '0_Shop', 2, 3, 6), ('W1', '01', 100, 6, 600)"));
    saleLimit = { QStringLiteral("0_Shop"), false, 2 };
    // This sale is stored but not collected, so TblNearCost still says 5 while the room can give
    // only 3 more.
    storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 2 } });
    storeOrder(db(), OrderStyle::Return, { { "W1", 10, 4 } }); // not posted: gives the room nothing
    struct Case
    {
        const char *what;
        std::vector<Line> lines;
        bool negativeAllowed;
        QString refusal; // empty: stored
    };
    // The cases build on each other, as a stored sale uses up stock for the next. Two lines of 2
    // are refused together against the 3 left, though each alone would fit. With negative stock
    // allowed, 4 are stored and W1 stands at -1. W2 is first in first out, so 3 of its 2 units are
    // refused even then; exactly 2 pass, and after that nothing is left for 1 more.
    const std::vector<Case> cases {
        { "beyond what is left after the open sale", { { "W1", 10, 2 }, { "W1", 10, 2 } }, false,
            QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：3\nW1 阿莫西林胶囊") },
        { "below zero where that is allowed", { { "W1", 10, 4 } }, true, {} },
        { "first in first out never below zero", { { "W2", 5, 3 } }, true,
            QStringLiteral("非移动加权平均法不允许负库存，库存余量为：2\nW2 维生素C片") },
        { "exactly what is left", { { "W2", 5, 2 } }, false, {} },
        { "after the sales above", { { "W2", 5, 1 } }, false,
            QStringLiteral("非移动加权平均法不允许负库存，库存余量为：0\nW2 维生素C片") },
    };
    for (const Case &c : cases) {
        saleLimit.negativeStockAllowed = c.negativeAllowed;
        const retail::WorkTables work = retail::CreateWorkTables(db());
        // Earlier cases leave orders behind, so the number is taken afresh each time and compared
        // as a difference.
        const int stored = count(QStringLiteral("SELECT COUNT(*) FROM PosOrder"));
        QString refusal;
        try {
            // Only a shortage is an expected refusal. Any other exception goes on and fails the
            // test.
            storeThrough(db(), work, OrderStyle::Sale, c.lines);
        } catch (const StockShortage &shortage) {
            refusal = shortage.message();
        }
        EXPECT_EQ(refusal, c.refusal) << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), stored + (c.refusal.isEmpty() ? 1 : 0))
            << c.what;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(work.items)),
            c.refusal.isEmpty() ? 0 : int(c.lines.size()))
            << c.what << ": a refused order stays as typed";
        retail::DropWorkTables(db(), work);
    }
    const auto available = retail::CounterAvailable(
        db(), QStringLiteral("0_Shop"), { QStringLiteral("W1"), QStringLiteral("W2"), QStringLiteral("W3") }, 2);
    // The sales not yet collected count against the stock: 5 - 2 - 4 = -1, with the return of 4
    // adding nothing. For W2 it is 2 - 2 = 0.
    EXPECT_DOUBLE_EQ(available.value(QStringLiteral("W1")), -1);
    EXPECT_DOUBLE_EQ(available.value(QStringLiteral("W2")), 0);
    EXPECT_DOUBLE_EQ(available.value(QStringLiteral("W3")), 0) << "a ware the room never held";
}

// Two counters selling the last unit at once: one sale is stored, the other
// refused, whichever comes second.
TEST_P(RetailOrders, TwoCountersCannotBothSellTheLastUnit)
{
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('W1', '0_Shop', 1, 6, 6)"));
    saleLimit = { QStringLiteral("0_Shop"), false, 2 };
    const retail::WorkTables work[] = { retail::CreateWorkTables(db()), retail::CreateWorkTables(db()) };
    // Both workers start from the same single unit. The stock check and the storing have to act as
    // one step, or both could read 1 before either sale is stored.
    const auto errors = testDb().runOnConnections(
        2, [this, &work](int worker, Connection &c) { storeThrough(c, work[worker], OrderStyle::Sale, { { "W1", 10, 1 } }); });
    int refused = 0;
    // The refusal must name a remainder of 0, which shows that the second worker saw the first
    // one's sale. A failure for another reason, such as a lock, is not counted as a refusal.
    for (const auto &error : errors)
        refused += error.find("库存余量为：0") != std::string::npos ? 1 : 0;
    EXPECT_EQ(refused, 1) << errors.front() << " / " << errors.back();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PosOrder")), 1);
    for (const retail::WorkTables &w : work)
        retail::DropWorkTables(db(), w);
}

TEST_P(RetailOrders, IncompatibilityFiresOnlyWhenEveryWareOfARecordIsSold)
{
    db().exec(QStringLiteral("INSERT INTO Taboo (Item, Content, WareList) VALUES (1, '同服减效', '')"));
    db().exec(QStringLiteral("INSERT INTO TabooList (Item, WareCode) VALUES (1, 'W1'), (1, 'W2')"));
    // The record names W1 and W2. Selling W3 as well does not keep it from applying, while W1
    // alone in the second order is not enough.
    const int all = storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 }, { "W2", 5, 1 }, { "W3", 12.5, 1 } });
    const int one = storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 1 } });
    const auto hit = retail::FindTaboo(db(), QStringLiteral("PosOrderItems"), QStringLiteral("LS_PC"), all);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->item, 1);
    EXPECT_EQ(hit->content, QStringLiteral("同服减效"));
    EXPECT_FALSE(retail::FindTaboo(db(), QStringLiteral("PosOrderItems"), QStringLiteral("LS_PC"), one).has_value());
}

TEST_P(RetailOrders, AMaximumDoseOfNoughtSetsNoLimit)
{
    // Nought and null both mean that no maximum is set, so 5 of W1 and 9 of W3 pass. W2 shows
    // where a real limit of 2 lies: 2 units are still allowed and 3 are not.
    db().exec(QStringLiteral("UPDATE WareFile SET SingleMax = 0 WHERE WareCode = 'W1'"));
    db().exec(QStringLiteral("UPDATE WareFile SET SingleMax = NULL WHERE WareCode = 'W3'"));
    db().exec(QStringLiteral("UPDATE WareFile SET SingleMax = 2 WHERE WareCode = 'W2'"));
    const int order = storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 5 }, { "W3", 12.5, 9 }, { "W2", 5, 2 } });
    EXPECT_FALSE(retail::FindOverdose(db(), QStringLiteral("PosOrderItems"), QStringLiteral("LS_PC"), order));
    const int over = storeOrder(db(), OrderStyle::Sale, { { "W1", 10, 5 }, { "W2", 5, 3 } });
    EXPECT_EQ(retail::FindOverdose(db(), QStringLiteral("PosOrderItems"), QStringLiteral("LS_PC"), over),
        QStringLiteral("维生素C"));
}

INSTANTIATE_ON_BOTH_BACKENDS(RetailOrders);

TEST(RetailArithmetic, TotalsFollowTheOrderDiscountAndTheRoundOffRule)
{
    // The rule is a global shared with the other tests, so it is put back at the end. The checks
    // in between are EXPECT ones, which carry on after a failure; an ASSERT would leave the
    // function before the rule is restored.
    const QString savedRule = ZeroRule;
    ZeroRule = QStringLiteral("Y;0.5;0.4");
    // The round-off is the amount due less the total: 12.7 - 13 = -0.30. With the rule off its
    // text is empty, but 10.4405 with the rule on gives 0.00, because the rule ran and left 10.44
    // alone. An order discount is a percentage to pay, so 30 at 95 makes 28.50, and 10.99 at 95
    // makes 10.4405, due as 10.44.
    struct Case
    {
        double lines;
        double discount;
        bool ruleOn;
        const char *total;
        const char *roundOff;
        double due; // what the total holds the customer to
    } cases[] = {
        { 12.7, 100, true, "13.00", "-0.30", 12.7 },
        { 12.3, 100, true, "12.00", "0.30", 12.3 },
        { 30, 95, false, "28.50", "", 28.5 },
        { 25, 100, false, "25.00", "", 25 },
        // A fraction of a cent is not due: the total is what is shown.
        { 10.4405, 100, true, "10.44", "0.00", 10.44 },
        { 10.99, 95, false, "10.44", "", 10.44 },
        { 10.995, 100, false, "11.00", "", 11 },
    };
    for (const Case &c : cases) {
        const RetailTotals totals = ComputeRetailTotals(c.lines, c.discount, c.ruleOn, 2);
        EXPECT_EQ(totals.totalText, QString::fromLatin1(c.total)) << c.lines;
        EXPECT_EQ(totals.roundOffText, QString::fromLatin1(c.roundOff)) << c.lines;
        EXPECT_DOUBLE_EQ(totals.exactTotal, c.due) << c.lines;
        // Paying what the screen shows has to be accepted. The amount held against it is the due
        // less the round-off, such as 12.7 - (-0.30) = 13, and an empty round-off text counts as
        // 0.
        EXPECT_FALSE(retail::ReceivedRefusal(QString::fromLatin1(c.total).toDouble(), totals.exactTotal
                - (c.roundOff[0] ? QString::fromLatin1(c.roundOff).toDouble() : 0)))
            << c.lines << ": paying the total shown is enough";
    }
    ZeroRule = savedRule;
}

TEST(RetailArithmetic, ARefundIsRoundedButNeverRoundedAway)
{
    const QString savedRule = ZeroRule;
    ZeroRule = QStringLiteral("Y;0.5;0.4");
    // Refunds round as sales do, except that 0.3 would become 0 and the customer would get nothing
    // back. It is refunded as 0.30, with no round-off recorded.
    struct Case
    {
        double lines;
        bool ruleOn;
        const char *refund;
        const char *roundOff;
    } cases[] = {
        { 12.3, true, "12.00", "0.30" },
        { 12.7, true, "13.00", "-0.30" },
        { 0.3, true, "0.30", "" },
        { 12.3, false, "12.30", "" },
    };
    for (const Case &c : cases) {
        const RetailTotals totals = ComputeRefundTotals(c.lines, 100, c.ruleOn, 2);
        EXPECT_EQ(totals.totalText, QString::fromLatin1(c.refund)) << c.lines;
        EXPECT_EQ(totals.roundOffText, QString::fromLatin1(c.roundOff)) << c.lines;
    }
    ZeroRule = savedRule;
}

TEST(RetailArithmetic, TheLineFactorIsOneMinusTheRateTakenOff)
{
    // The argument is the share taken off, so a missing value and 0 both leave the full price, and
    // 0.1 turns 12.5 into 12.5 x 0.9 = 11.25.
    EXPECT_DOUBLE_EQ(RetailLineFactor(QVariant()), 1.0);
    EXPECT_DOUBLE_EQ(RetailLineFactor(0.0), 1.0);
    EXPECT_DOUBLE_EQ(RetailLineFactor(0.1), 0.9);
    EXPECT_DOUBLE_EQ(12.5 * RetailLineFactor(0.1), 11.25);
}

TEST(RetailArithmetic, AReceivedAmountBelowTheTotalIsRefused)
{
    // Nought is also below the total but has a message of its own, so it has to be tested before
    // the comparison.
    EXPECT_EQ(retail::ReceivedRefusal(0, 10), QStringLiteral("实收金额不能为零！"));
    EXPECT_EQ(retail::ReceivedRefusal(9.99, 10), QStringLiteral("实收金额不能小于合计金额！"));
    EXPECT_FALSE(retail::ReceivedRefusal(10, 10).has_value());
    // More than the total is accepted, as when 20 is handed over for 13.
    EXPECT_FALSE(retail::ReceivedRefusal(20, 13).has_value());
}

} // namespace
} // namespace retailtests
