/*
 * Posts stock lines against a test database and reads back what they leave: quantity, value and
 * unit cost per ware and room in TblNearCost, quantity per batch in StorageBatchTbl, and the
 * OutNumber drawn on a parcel's own row. A test builds a LedgerLine with trade or movement and
 * sends it through post, or collects several lines in a LedgerPosting and applies them together.
 * It then looks the rows up through ledger, batch and count. The expected figures assume that a
 * test starts with no rows for its wares. Two tests near the end work from several connections at
 * once, to check line ids and the order of writes.
 */
#include "core/StockPostingLedger.h"
#include "platform/app/AppError.h"
#include "tests/core/tst_BillTestData.h"
#include "tests/fixtures/TestDatabase.h"


#include <algorithm>
#include <barrier>
#include <optional>
#include <set>
#include <stdexcept>

using namespace testing_support;
using namespace billtest;

namespace {

// A TblNearCost row as stored. The unit cost is read, not worked out from cost and numb, because
// the two can differ on purpose: a room emptied to 0 pieces and value 0 still carries its last
// unit cost.
struct LedgerRow
{
    double numb;
    Currency costPrice;
    Currency cost;
};

class StockPostingLedgerTest : public DatabaseTest
{
protected:
    // Shared by post and by the tests that build a LedgerPosting themselves, so both ways of
    // posting round alike.
    const LineRounding rounding{2, 2};

    // Gives nullopt when the room has no row, which is a different outcome from a row at nought.
    // It looks at the first row alone, so tests that care about duplicates also call count.
    std::optional<LedgerRow> ledger(const QString &ware, const QString &room)
    {
        const auto rows = db().select(QStringLiteral("SELECT Numb, CostPrice, Cost FROM TblNearCost "
                                                     "WHERE WareCode = ? AND StorageCode = ?"),
                                      {ware, room});
        if (rows.empty())
            return std::nullopt;
        return LedgerRow{rows[0].value(0).toDouble(), Currency::fromVariant(rows[0].value(1)),
                         Currency::fromVariant(rows[0].value(2))};
    }

    // The product date is fixed to the one trade puts into validDate, so a hit also shows that the
    // posting files validDate under ProductDate. Change the two dates together, or the lookup
    // finds nothing.
    std::optional<double> batch(const QString &ware, const QString &room, const QString &batchNo = QStringLiteral("B1"))
    {
        const auto rows = db().select(QStringLiteral("SELECT Numb FROM StorageBatchTbl WHERE WareCode = ? AND "
                                                     "StorageCode = ? AND BatchNo = ? AND ProductDate = ?"),
                                      {ware, room, batchNo, QStringLiteral("2024-01-10")});
        if (rows.empty())
            return std::nullopt;
        return rows[0].value(0).toDouble();
    }

    // A table name cannot be bound as a parameter, so it is put into the SQL text; pass plain
    // table names.
    int count(const QString &table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    // Builds a line of ware W1 without separate tax, since paymentForGoods equals paymentAndTax.
    // Goods coming in are valued at amount less agio, goods going out at cost, so a sale's amount
    // has no bearing on the ledger figures expected here.
    static LedgerLine trade(const char *table, const char *kind, const char *room, double numb, const char *amount,
                            const char *cost = "0", const char *agio = "0")
    {
        LedgerLine line;
        line.table = QString::fromLatin1(table);
        line.listType = QString::fromLatin1(kind);
        line.wareCode = QStringLiteral("W1");
        line.numb = numb;
        line.paymentAndTax = money(amount);
        line.paymentForGoods = line.paymentAndTax;
        line.agioSum = money(agio);
        line.cost = money(cost);
        line.batchNumb = QStringLiteral("B1");
        line.validDate = QStringLiteral("2024-01-10");
        line.usefulLife = 24;
        line.storageCode = QString::fromLatin1(room);
        return line;
    }

    // A movement names two rooms instead of one, so the single room set by trade is cleared again.
    // The goods leave the out room at cost and enter the come room at amount.
    static LedgerLine movement(const char *kind, const char *out, const char *come, double numb, const char *amount,
                               const char *cost)
    {
        LedgerLine line = trade("BorrowLoan", kind, "", numb, amount, cost);
        line.storageCode.clear();
        line.outStorageCode = QString::fromLatin1(out);
        line.comeStorageCode = QString::fromLatin1(come);
        return line;
    }

    // Posts one line by itself. The method is the ware's cost method as its stored code: "0" is
    // the moving average, and "3" makes the line draw on its parcel.
    void post(const LedgerLine &line, const char *method = "0")
    {
        PostLedgerLine(db(), line, WareCostMethodOf(QString::fromLatin1(method)), rounding);
    }
};

} // namespace

TEST_P(StockPostingLedgerTest, PurchaseIntoAnEmptyRoomCreatesItsRowsAndTheAverage)
{
    // The discount comes off first: 105 - 5 = 100 in value, and 100 / 10 pieces gives a unit cost
    // of 10.
    post(trade("StockFade", "JHD", "01", 10, "105", "0", "5"));
    const auto row = ledger(QStringLiteral("W1"), QStringLiteral("01"));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->numb, 10);
    EXPECT_EQ(row->cost, money("100"));
    EXPECT_EQ(row->costPrice, money("10"));
    EXPECT_EQ(batch(QStringLiteral("W1"), QStringLiteral("01")), 10.0);

    // The second purchase adds to the same row: 100 + 65 = 165 over 10 + 5 = 15 pieces gives 11.
    // The count below shows that no second row was made.
    post(trade("StockFade", "JHD", "01", 5, "65"));
    EXPECT_EQ(ledger(QStringLiteral("W1"), QStringLiteral("01"))->costPrice, money("11"));
    EXPECT_EQ(batch(QStringLiteral("W1"), QStringLiteral("01")), 15.0);
    EXPECT_EQ(count(QStringLiteral("TblNearCost")), 1);
}

TEST_P(StockPostingLedgerTest, SaleWithoutLedgerRowGoesBelowZero)
{
    // The sale takes out its cost of 30, not its amount of 99. From nothing that leaves -3 pieces
    // worth -30, and -30 / -3 still gives a positive unit cost of 10.
    post(trade("SellFade", "XSD", "01", 3, "99", "30"));
    const auto row = ledger(QStringLiteral("W1"), QStringLiteral("01"));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->numb, -3);
    EXPECT_EQ(row->cost, money("-30"));
    EXPECT_EQ(row->costPrice, money("10"));
    EXPECT_EQ(batch(QStringLiteral("W1"), QStringLiteral("01")), -3.0);
}

// The tax a bill carries apart is recovered, not stocked: goods come in at
// their amount without it, net of their discount.
TEST_P(StockPostingLedgerTest, ATaxedPurchaseEntersWithoutItsTax)
{
    for (const char *kind : {"JHD", "STDXD"}) {
        SCOPED_TRACE(kind);
        // The kind also serves as the room, so the two purchases land in separate rows and neither
        // average disturbs the other. The first letter picks the table that belongs to the kind.
        LedgerLine line = trade(kind[0] == 'J' ? "StockFade" : "Trust", kind, kind, 10, "117", "0", "5");
        // Leaves paymentAndTax at 117, so 17 of tax stands apart. The value is 100 - 5 = 95, or
        // 9.5 for each of 10 pieces; with the tax left in it would be 112.
        line.paymentForGoods = money("100");
        post(line, "0");
        const auto row = ledger(QStringLiteral("W1"), QString::fromLatin1(kind));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->cost, money("95"));
        EXPECT_EQ(row->costPrice, money("9.5"));
    }
}

TEST_P(StockPostingLedgerTest, TransferMovesTheCostOutAndTheAmountIn)
{
    post(trade("StockFade", "JHD", "A", 10, "100"), "1");
    // Room A gives up 4 pieces at their cost: 100 - 40 = 60 for the 6 left. Room B receives them
    // at the amount of 44, so the pieces still add up to 10 while the total value rises from 100
    // to 104.
    post(movement("TJDBD", "A", "B", 4, "44", "40"), "1");
    const auto a = ledger(QStringLiteral("W1"), QStringLiteral("A"));
    const auto b = ledger(QStringLiteral("W1"), QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    EXPECT_DOUBLE_EQ(a->numb + b->numb, 10);
    EXPECT_EQ(a->cost, money("60"));
    EXPECT_EQ(b->cost, money("44"));
    EXPECT_EQ(batch(QStringLiteral("W1"), QStringLiteral("B")), 4.0);
    // Every room keeps its unit cost at its value over its quantity,
    // whatever the ware's cost method.
    EXPECT_EQ(a->costPrice, money("10"));
}

// A posting averages every room of the wares it moves: the rooms it moves
// from their new value and quantity, the others from what they hold; a room
// whose quantity or value comes to nought keeps its last unit cost.
TEST_P(StockPostingLedgerTest, EveryRoomOfAMovedWareIsAveragedAndAnEmptyOneKeepsItsUnitCost)
{
    // The stored unit costs are wrong for the rooms that hold stock, so an average that was not
    // taken shows up: room 02 holds 60 over 5 pieces, which is 12, but starts with 3.
    struct Room
    {
        const char *room;
        double numb;
        const char *cost;
        const char *costPrice; // as stored before the posting
    } const before[]
        = { { "01", 10, "100", "0" }, { "02", 5, "60", "3" }, { "03", 0, "0", "7" }, { "04", 2, "30", "1" } };
    // Written straight into the table, because a posting would average the unit costs and the
    // stale ones could not be set up.
    for (const Room &room : before)
        db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                                 "VALUES ('W1', ?, ?, ?, ?)"),
            { QString::fromLatin1(room.room), room.numb, money(room.costPrice).toVariant(),
                money(room.cost).toVariant() });
    // The three lines go through one apply, which has to cover a purchase into a known room, one
    // into a new room and a sale that empties a room. Room 02 is named by no line and must be
    // averaged all the same.
    LedgerPosting posting(db(), rounding);
    posting.add(trade("StockFade", "JHD", "01", 10, "120"), WareCostMethod::MovingAverage);
    posting.add(trade("StockFade", "JHD", "05", 4, "50"), WareCostMethod::MovingAverage);
    posting.add(trade("SellFade", "XSD", "04", 2, "40", "30"), WareCostMethod::MovingAverage);
    posting.apply();
    struct Expected
    {
        const char *room;
        double numb;
        const char *cost;
        const char *costPrice;
    } const after[] = {
        { "01", 20, "220", "11" }, // moved: its new value over its new quantity
        { "02", 5, "60", "12" }, // not moved: averaged from what it holds
        { "03", 0, "0", "7" }, // empty: keeps its unit cost
        { "04", 0, "0", "1" }, // emptied by the sale: keeps its unit cost
        { "05", 4, "50", "12.5" }, // new
    };
    for (const Expected &room : after) {
        SCOPED_TRACE(room.room);
        const auto row = ledger(QStringLiteral("W1"), QString::fromLatin1(room.room));
        ASSERT_TRUE(row);
        EXPECT_DOUBLE_EQ(row->numb, room.numb);
        EXPECT_EQ(row->cost, money(room.cost));
        EXPECT_EQ(row->costPrice, money(room.costPrice));
    }
    EXPECT_EQ(batch(QStringLiteral("W1"), QStringLiteral("05")), 4.0);
}

TEST_P(StockPostingLedgerTest, CostAdjustmentInAnEmptyRoomMakesOneRowOfTheDifference)
{
    // Out and come are the same room, so both sides meet in one row: 5 - 5 = 0 pieces and 70 - 50
    // = 20 in value. Two separate inserts would show as a count of 2.
    post(movement("SPTJD", "01", "01", 5, "70", "50"), "0");
    EXPECT_EQ(count(QStringLiteral("TblNearCost")), 1);
    EXPECT_EQ(count(QStringLiteral("StorageBatchTbl")), 1);
    const auto row = ledger(QStringLiteral("W1"), QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(row->numb, 0);
    EXPECT_EQ(row->cost, money("20"));
    // An empty optional never equals 0.0, so this also proves that the batch row exists.
    EXPECT_EQ(batch(QStringLiteral("W1"), QStringLiteral("01")), 0.0);
}

TEST_P(StockPostingLedgerTest, HalvesOfSplitAndAssemblyMoveOppositeWays)
{
    // Both rooms and both values are the same on each line, so the kind alone decides whether the
    // 2 pieces go in or out. Unlike the cost adjustment above, just one side of the movement is
    // posted.
    struct Row
    {
        const char *kind;
        double expected;
    } rows[] = {{"SPCFDA", -2}, {"SPCFDB", 2}, {"SPZZDA", 2}, {"SPZZDB", -2}};
    for (const Row &row : rows) {
        // Without this the kinds would add up in the same row: after -2 from the first, the second
        // would read 0 instead of 2.
        db().exec(QStringLiteral("DELETE FROM TblNearCost"));
        post(movement(row.kind, "01", "01", 2, "20", "20"), "1");
        EXPECT_DOUBLE_EQ(ledger(QStringLiteral("W1"), QStringLiteral("01"))->numb, row.expected) << row.kind;
    }
}

TEST_P(StockPostingLedgerTest, DirectShipmentMovesTheRowOfTheEmptyRoom)
{
    LedgerLine line = trade("StockFade", "ZYJHD", "", 2, "20");
    // The room and the batch are null strings here, while the checks below look for ''. The
    // posting has to store them as empty text, since a NULL in SQL is not equal to ''.
    line.storageCode = QString();
    line.batchNumb = QString();
    post(line);
    ASSERT_TRUE(ledger(QStringLiteral("W1"), QString::fromLatin1("")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM StorageBatchTbl WHERE StorageCode = '' AND BatchNo = ''"))
                  .toInt(),
              1);
}

TEST_P(StockPostingLedgerTest, ParcelDrawOfAnIndividuallyCostedWareAndItsRedCopy)
{
    // The parcel that the sale draws on: 8 pieces came in and none has been drawn yet.
    insertRow(db(), QStringLiteral("StockFade"),
              {{QStringLiteral("Id"), 41}, {QStringLiteral("ListType"), QStringLiteral("JHD")},
               {QStringLiteral("WareCode"), QStringLiteral("W1")}, {QStringLiteral("Numb"), 8.0},
               {QStringLiteral("OutNumber"), 0.0}});
    // The sale points at its parcel by table and row id, batchNo being the id and not the batch
    // text in batchNumb. The table name is in lower case on purpose and must still be recognised.
    LedgerLine sale = trade("SellFade", "XSD", "01", 3, "36", "24");
    sale.batchNo = 41;
    sale.pTblName = QStringLiteral("stockfade");
    post(sale, "3");
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = 41")).toDouble(), 3);
    // The red copy repeats the sale with quantity and cost negated, so it goes through the same
    // path and gives the draw back: 3 - 3 = 0 on the parcel, and -3 + 3 = 0 in the ledger.
    LedgerLine red = sale;
    red.numb = -3;
    red.cost = money("-24");
    post(red, "3");
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = 41")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(ledger(QStringLiteral("W1"), QStringLiteral("01"))->numb, 0);

    // A moving-average ware on the same line draws nothing.
    post(sale, "0");
    EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = 41")).toDouble(), 0);
}

TEST_P(StockPostingLedgerTest, ParcelTableOtherThanABillTableIsRefused)
{
    // Uses method "3" because it is the draw on the parcel that needs the table name; the test
    // above shows that a moving-average ware draws nothing.
    LedgerLine sale = trade("SellFade", "XSD", "01", 3, "36", "24");
    sale.batchNo = 41;
    sale.pTblName = QStringLiteral("WareFile SET WareName = 'x' --");
    EXPECT_THROW(post(sale, "3"), platform::DatabaseError);
}

TEST_P(StockPostingLedgerTest, KindsWithoutStockEffectLeaveTheLedgerAlone)
{
    // Quantity, amount and cost are all set, so a kind that moved stock in either direction would
    // leave a row. Rows are counted because even one at nought would be an effect.
    for (const char *kind : {"JRZJHD", "JCZXSD", "WTJSD", "QHDJD"})
        post(trade("StockFade", kind, "01", 3, "30", "30"));
    EXPECT_EQ(count(QStringLiteral("TblNearCost")), 0);
    EXPECT_EQ(count(QStringLiteral("StorageBatchTbl")), 0);
}

TEST_P(StockPostingLedgerTest, OnlyBatchesAtNoughtAreRemoved)
{
    // Sets a true zero beside its neighbours: a batch below zero is a debt that must stay, and
    // 0.001 must not be taken for nought.
    db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb) "
                             "VALUES ('W1', '01', 'B1', '', 0), ('W1', '01', 'B2', '', 3), ('W1', '01', 'B3', '', -2), "
                             "('W1', '01', 'B4', '', 0.001)"));
    RemoveEmptyBatches(db());
    QStringList kept;
    for (const auto &row : db().select(QStringLiteral("SELECT BatchNo FROM StorageBatchTbl ORDER BY BatchNo")))
        kept << row.value(0).toString();
    EXPECT_EQ(kept, (QStringList{"B2", "B3", "B4"}));
}

TEST_P(StockPostingLedgerTest, ReadsALineFromItsRow)
{
    // The values come in mixed types, amounts as text and quantities as numbers, and some columns
    // are left out, for which the map returns an invalid QVariant.
    const QVariantMap row{{QStringLiteral("ListType"), QStringLiteral("TJDBD")},
                          {QStringLiteral("WareCode"), QStringLiteral("W9")},
                          {QStringLiteral("Numb"), 2.5},
                          {QStringLiteral("PaymentAndTax"), QStringLiteral("12.3456")},
                          {QStringLiteral("Cost"), QStringLiteral("7")},
                          {QStringLiteral("BatchNo"), 17},
                          {QStringLiteral("PTblName"), QStringLiteral("StockFade")},
                          {QStringLiteral("ComeStorageCode"), QStringLiteral("B")},
                          {QStringLiteral("OutStorageCode"), QStringLiteral("A")},
                          {QStringLiteral("UsefulLife"), 12}};
    // The table name goes in as lower case and must come out in its proper spelling.
    const LedgerLine line = LedgerLineFrom(QStringLiteral("borrowloan"), [&](const QString &name) { return row.value(name); });
    EXPECT_EQ(line.table, QLatin1String("BorrowLoan"));
    EXPECT_EQ(line.listType, QLatin1String("TJDBD"));
    EXPECT_DOUBLE_EQ(line.numb, 2.5);
    EXPECT_EQ(line.paymentAndTax, money("12.3456"));
    EXPECT_EQ(line.batchNo, 17);
    EXPECT_EQ(line.outStorageCode, QLatin1String("A"));
    EXPECT_EQ(line.comeStorageCode, QLatin1String("B"));
    // The row holds no batch text. It must still become an empty string rather than a null one,
    // which could reach the database as NULL.
    EXPECT_FALSE(line.batchNumb.isNull());
}

// Workstations taking line ids at the same time never get the same one.
TEST_P(StockPostingLedgerTest, ConcurrentLineIdsAreDistinct)
{
    constexpr int Threads = 4;
    constexpr int PerThread = 25;
    // Sized before the threads start, with one list for each. A thread appends to its own list
    // alone, so no lock is needed.
    std::vector<std::vector<int>> taken(Threads);
    const std::vector<std::string> errors = testDb().runOnConnections(Threads, [&](int t, Connection &connection) {
        for (int i = 0; i < PerThread; ++i) {
            // Each id is taken and committed in a transaction of its own, so the connections can
            // alternate id by id instead of holding on for all 25.
            platform::db::Transaction transaction(connection);
            taken[t].push_back(TakeLineId(connection));
            transaction.commit();
        }
    });
    // The set drops duplicates, so 4 * 25 = 100 ids must leave 100 entries. With 1 as the lowest
    // and 100 as the highest, there can be no gaps either.
    std::set<int> all;
    for (int t = 0; t < Threads; ++t) {
        EXPECT_EQ(errors[t], "");
        all.insert(taken[t].begin(), taken[t].end());
    }
    EXPECT_EQ(all.size(), size_t(Threads * PerThread));
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), Threads * PerThread);
}

// Purchases saved at once that each bring the same wares in for the first
// time: the wares have no rows yet for the posting to lock up front, so only
// the order in which one statement writes the rooms and the batches keeps
// them from waiting on each other in a cycle. A deadlock here would reach
// the caller, which holds the transaction.
TEST_P(StockPostingLedgerTest, FirstPurchasesOfTheSameWaresAtOnceNeverDeadlock)
{
    constexpr int Threads = 8;
    constexpr int Rounds = 6;
    const QStringList wares { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };
    // Lets a round begin once all eight connections have arrived, so their first purchases really
    // meet. The barrier can be used again, which serves all six rounds.
    std::barrier start(Threads);
    const std::vector<std::string> errors = testDb().runOnConnections(Threads, [&](int, Connection &connection) {
        // A failed round is told at the end, so the others still meet each
        // round's start.
        std::string failure;
        for (int round = 0; round < Rounds; ++round) {
            start.arrive_and_wait();
            try {
                platform::db::Transaction transaction(connection);
                LedgerPosting posting(connection, rounding);
                for (const QString &ware : wares) {
                    LedgerLine line = trade("StockFade", "JHD", "01", 2, "24");
                    // The round is part of the code, as in R0A and R1A, so the wares are new in
                    // each round. With the same codes, rows would exist from the second round on
                    // and the case would no longer be tested.
                    line.wareCode = QStringLiteral("R%1%2").arg(round).arg(ware);
                    posting.add(line, WareCostMethod::MovingAverage);
                }
                posting.apply();
                transaction.commit();
            } catch (const std::exception &error) {
                // A later failure replaces an earlier one; one message is enough to fail the
                // connection.
                failure = error.what();
            }
        }
        // Thrown after the last round, so that the message ends up in this connection's entry of
        // errors.
        if (!failure.empty())
            throw std::runtime_error(failure);
    });
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(errors[t], "") << "connection " << t;
    for (int round = 0; round < Rounds; ++round) {
        for (const QString &ware : wares) {
            const QString code = QStringLiteral("R%1%2").arg(round).arg(ware);
            const auto room = ledger(code, QStringLiteral("01"));
            ASSERT_TRUE(room.has_value()) << code.toStdString();
            // Eight purchases of 2 pieces must give 16; a smaller figure means that one connection
            // overwrote another's sum.
            EXPECT_DOUBLE_EQ(room->numb, Threads * 2.0) << code.toStdString();
        }
    }
}

// TEST_P bodies run only through an instantiation. This one runs them on both backends, so the SQL
// written in these tests has to be valid on either.
INSTANTIATE_ON_BOTH_BACKENDS(StockPostingLedgerTest);
