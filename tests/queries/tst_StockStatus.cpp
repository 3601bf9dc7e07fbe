/*
 * Posts the same chain of bills for wares of four cost methods and checks that the stock status,
 * the posted ledger, the cost repair and a full rebuild agree. SetUp writes opening stock and
 * builds the ledger from it, postChain() then saves purchases, a sale, a transfer and a second
 * document in the receiving room, and the tests compare snapshots of TblNearCost. The order of the
 * saves matters, because several lines take their cost from what earlier saves left in that table.
 * The shared window object supplies the rooms, so they are set before the save that needs them.
 */
#include "core/LineArithmetic.h"
#include "core/ReturnCost.h"
#include "core/StockLines.h"
#include "core/StockPosting.h"
#include "core/StockPostingLedger.h"
#include "queries/StockStatus.h"
#include "tests/core/tst_BillTestData.h"

#include "core/TempTable.h"

#include <QCheckBox>

using namespace billtest;
using platform::DataSet;

namespace {

// Postings of moving-average wares over an opening stock: what the posting
// wrote into the stock tables is what the stock lines total to.
class StockStatusTest : public BillEngineTestBase
{
protected:
    // Passed to SaveBill by save(). It is never ticked here, so it stays in the unchecked state a
    // new QCheckBox has.
    QCheckBox draftBox;

    // Two wares per cost method, the first with an opening stock of 5 at 2
    // in room A.
    struct MethodWares
    {
        const char *method;
        const char *first;
        const char *second;
    };
    // The order counts. postChain() uses entry 0 by default, and the repair test picks entries 1
    // and 2 as the first-in-first-out and last-in-first-out wares.
    static constexpr MethodWares Methods[] = { { "0", "W1", "W2" }, { "1", "F1", "F2" }, { "2", "L1", "L2" },
        { "3", "P1", "P2" } };

    // The first ware of a method gets its opening of 5 at 2, worth 10, in both InitWareBatch and
    // Initializtion; the second gets none, so its stock comes from purchases alone.
    void SetUp() override
    {
        BillEngineTestBase::SetUp();
        // Counts across the whole loop, giving the four opening rows the IDs 1 to 4.
        int openingId = 0;
        for (const MethodWares &wares : Methods) {
            for (const char *ware : { wares.first, wares.second })
                insertWare(db(), { QString::fromLatin1(ware), QString::fromLatin1(wares.method), "2", "3" });
            const QString first = QString::fromLatin1(wares.first);
            insertRow(db(), QStringLiteral("InitWareBatch"),
                { { QStringLiteral("Type"), QStringLiteral("StorageWare") }, { QStringLiteral("ID"), ++openingId },
                    { QStringLiteral("WareCode"), first }, { QStringLiteral("StoreRoomCode"), QStringLiteral("A") },
                    { QStringLiteral("InitNumber"), 5.0 }, { QStringLiteral("InitPrice"), QStringLiteral("2") },
                    { QStringLiteral("InitMoney"), QStringLiteral("10") } });
            insertRow(db(), QStringLiteral("Initializtion"),
                { { QStringLiteral("Type"), QStringLiteral("StorageWare") }, { QStringLiteral("Code"), first },
                    { QStringLiteral("StoreRoomCode"), QStringLiteral("A") }, { QStringLiteral("Num"), 5.0 },
                    { QStringLiteral("Price"), QStringLiteral("2") }, { QStringLiteral("Qian"), QStringLiteral("10") } });
        }
        // Runs after the loop because it turns the opening rows into ledger rows. The unit costs
        // that postChain() looks up depend on it.
        RebuildLedgerFromOpeningBalances(db());
    }

    // Saves a bill of one line: a new bill of the given table and kind, the ware code, then the
    // fields of the set in the order given. A failed ASSERT leaves this helper but not the test
    // that called it, so later saves still run.
    void save(BillLines which, const char *kind, int docSetId, const char *ware,
        const std::vector<std::pair<const char *, QVariant>> &set)
    {
        DataSet &lines = newBill(which, QString::fromLatin1(kind));
        lines.append();
        lines.setValue(QStringLiteral("WareCode"), QString::fromLatin1(ware));
        for (const auto &[field, value] : set)
            lines.setValue(QString::fromLatin1(field), value);
        ASSERT_TRUE(SaveBill(docSetId, lines, lines.tableName(), &draftBox, 0, 0, 0)) << kind;
    }

    // Reads the unit cost of a ware in one room, as the ledger stands at the moment of the call;
    // roomValue() reads the total value of the same row.
    Currency roomCost(const char *ware, const char *room)
    {
        return moneyAt(db(), QStringLiteral("SELECT CostPrice FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { QString::fromLatin1(ware), QString::fromLatin1(room) });
    }

    // The window leaves the cost of a first-in-first-out or last-in-first-out
    // line open; the cost repair fills it.
    QVariant windowCost(const MethodWares &wares, const char *ware, const char *room)
    {
        // An empty variant leaves CostPrice unset for methods whose cost does not follow the
        // quantity. For the others the current unit cost of the room is filled in, as the window
        // would do.
        if (!CostFollowsQuantity(WareCostMethodOf(QString::fromLatin1(wares.method))))
            return {};
        return QVariant::fromValue(roomCost(ware, room));
    }

    // For the first ware, room A goes 5 + 10 - 6 - 3 = 6. Room B receives the 3, then issues and
    // takes back 3 in the last document, so it ends at 3. The second ware is just bought, 4 into
    // room A.
    void postChain(const MethodWares &wares = Methods[0])
    {
        const char *first = wares.first;
        window.room = QStringLiteral("A");
        save(BillLines::StockFade, "JHD", 5, first,
            { { "ExTaxPrice", QVariant::fromValue(money("3")) }, { "Numb", 10.0 }, { "AgioRate", 0.9 } });
        save(BillLines::StockFade, "JHD", 5, wares.second,
            { { "ExTaxPrice", QVariant::fromValue(money("1.5")) }, { "Numb", 4.0 } });
        // The cost is looked up while the arguments are built, so it already includes the purchase
        // saved above.
        save(BillLines::SellFade, "XSD", 6, first, { { "CostPrice", windowCost(wares, first, "A") }, { "Numb", 6.0 } });
        // Names the receiving room of the transfer; the issuing room is still A.
        window.cameRoom = QStringLiteral("B");
        save(BillLines::BorrowLoan, "TJDBD", 11, first, { { "CostPrice", windowCost(wares, first, "A") }, { "Numb", 3.0 } });
        // The last document works in room B. Its cost can be read there because the transfer has
        // already been saved.
        window.room = QStringLiteral("B");
        save(BillLines::BorrowLoan, "SPTJD", 13, first,
            { { "CostPrice", QVariant::fromValue(roomCost(first, "B")) }, { "Price", QVariant::fromValue(money("4")) },
                { "Numb", 3.0 } });
    }

    Currency roomValue(const QString &ware, const char *room)
    {
        return moneyAt(db(), QStringLiteral("SELECT Cost FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { ware, QString::fromLatin1(room) });
    }

    // Renders the ledger as sorted text lines, so two states compare with one equality check and a
    // failure shows the rows that differ. A row is dropped when both quantity and value are 0; a
    // value left at quantity 0 still shows.
    QStringList ledger()
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, Numb, Cost FROM TblNearCost "
                                                          "WHERE Numb <> 0 OR Cost <> 0 ORDER BY WareCode, StorageCode")))
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(row.value(0).toString(), row.value(1).toString())
                        .arg(row.value(2).toDouble())
                        .arg(Currency::fromVariant(row.value(3)).toString(2));
        return rows;
    }
};

// Compares the stock three ways: as posted, as the status table totals it and as a rebuild writes
// it.
TEST_P(StockStatusTest, TheStatusEqualsThePostedLedgerAndARebuildChangesNothing)
{
    for (const MethodWares &wares : Methods)
        postChain(wares);
    // The stock status repairs the open costs before it reads the stock.
    RecalcReturnCosts(db(), LoginRounding());
    const QStringList posted = ledger();
    // Three rows per method: the first ware in A and in B, the second in A. Over four methods that
    // makes 12. The cast keeps the comparison between signed types.
    ASSERT_EQ(posted.size(), qsizetype(3 * std::size(Methods)));

    const QString status = CreateStatusTable(db());
    // Without a room filter the rooms are added up, so W1 must show 6 + 3 = 9.
    FillStorageStatus(db(), status, {}, LoginRounding());
    for (const MethodWares &wares : Methods) {
        for (const char *ware : { wares.first, wares.second }) {
            const auto sums = db().select(QStringLiteral("SELECT SUM(Numb), SUM(Cost) FROM TblNearCost WHERE WareCode = ?"),
                { QString::fromLatin1(ware) });
            const auto shown = db().select(
                QStringLiteral("SELECT StockNumb, StockSum, StockPrice FROM %1 WHERE WareCode = ?").arg(status),
                { QString::fromLatin1(ware) });
            // One status row per ware is expected, and the lines below index it. Quantities are
            // compared as doubles with a small tolerance, money exactly.
            ASSERT_EQ(shown.size(), 1u) << ware;
            EXPECT_DOUBLE_EQ(shown[0].value(0).toDouble(), sums[0].value(0).toDouble()) << ware;
            EXPECT_EQ(Currency::fromVariant(shown[0].value(1)), Currency::fromVariant(sums[0].value(1))) << ware;
        }
    }
    // A room filter keeps the rooms the code starts with.
    FillStorageStatus(db(), status, QStringLiteral("B"), LoginRounding());
    // The same table is filled again, now for room B: W1 drops from 9 to the 3 in that room, and
    // W2 was never there.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT StockNumb FROM %1 WHERE WareCode = 'W1'").arg(status)).toDouble(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT StockNumb FROM %1 WHERE WareCode = 'W2'").arg(status)).toDouble(), 0);
    DropTempTable(db(), status);

    RebuildStockTables(db(), LoginRounding());
    // The snapshot was taken after the repair, so the rebuild is compared with a ledger that has
    // no open costs.
    EXPECT_EQ(ledger(), posted);
    // Every row's unit cost is its value over its quantity, whatever the
    // ware's cost method.
    for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, Numb, CostPrice, Cost FROM TblNearCost "
                                                      "WHERE Numb <> 0 AND Cost <> 0"))) {
        // Rows with a quantity of 0 are left out by the query because the unit cost is a division
        // by the quantity.
        EXPECT_EQ(Currency::fromVariant(row.value(3)),
            MoneyDivided(Currency::fromVariant(row.value(4)), row.value(2).toDouble(), LineRounding { 2, 4 }))
            << row.value(0).toString().toStdString() << " " << row.value(1).toString().toStdString();
    }
    // The batches of W1 add up to the same 9 as its ledger rows.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Numb) FROM StorageBatchTbl WHERE WareCode = 'W1'")).toDouble(), 9);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM StorageBatchTbl WHERE BatchNo = '0'")).toInt(), 0);
}

// A first-in-first-out or last-in-first-out ware is worth what its opening
// stock and its parcels still hold: the postings priced its issues and its
// returns, so the repair leaves the value as it was.
TEST_P(StockStatusTest, TheRepairTakesTheCostItWritesOutOfTheStockValue)
{
    for (const MethodWares &wares : { Methods[1], Methods[2] }) {
        postChain(wares);
        const QString ware = QString::fromLatin1(wares.first);
        // postChain() ends with the window in room B, and the return has to go back into room A.
        window.room = QStringLiteral("A");
        // The return names its sale through SourceNo, so the number that sale was saved under is
        // looked up first.
        const int saleNo = db().scalar(QStringLiteral("SELECT ListNo FROM SellFade WHERE ListType = 'XSD' AND WareCode = ?"),
                                   { ware })
                               .toInt();
        save(BillLines::SellFade, "XSTHD", 8, wares.first, { { "SourceNo", saleNo }, { "Numb", 2.0 } });
        // Taken after the return is saved and before the repair runs; the repair must leave this
        // value unchanged.
        const Currency before = moneyAt(db(),
            QStringLiteral("SELECT Cost FROM TblNearCost WHERE WareCode = ? AND StorageCode = 'A'"), { ware });
        RecalcReturnCosts(db(), LoginRounding());
        const Currency issued = moneyAt(db(),
            QStringLiteral("SELECT SUM(Cost) FROM OutList WHERE WareCode = ? AND StoreRoomCode = 'A'"), { ware });
        // Without this check, a repair that recorded no issues could still pass the comparisons of
        // unchanged values.
        EXPECT_FALSE(issued.isZero()) << wares.method;
        const Currency returned = moneyAt(db(),
            QStringLiteral("SELECT Cost FROM SellFade WHERE WareCode = ? AND ListType = 'XSTHD'"), { ware });
        // The 2 returned pieces are worth twice the unit cost of the sale they came from. The sale
        // was saved with an open cost, so this relies on the repair having run.
        EXPECT_EQ(returned,
            MoneyTimes(moneyAt(db(), QStringLiteral("SELECT CostPrice FROM SellFade WHERE WareCode = ? AND ListType = 'XSD'"),
                           { ware }),
                2, LoginRounding()))
            << wares.method;
        // Values what is left of the purchased parcels in room A, remaining quantity times
        // purchase price.
        const Currency left = moneyAt(db(),
            QStringLiteral("SELECT SUM(LNumb * ExTaxPrice) FROM WareComeList WHERE WareCode = ? AND StorageCode = 'A'"),
            { ware });
        EXPECT_EQ(roomValue(ware, "A"), before) << wares.method;
        // The 10 is the opening stock of 5 at 2, counted whole; the rest of the room's value is
        // what the parcels still hold.
        EXPECT_EQ(roomValue(ware, "A"), money("10") + left) << wares.method;
        // The transfer brought into room B what it took out of A.
        const Currency moved = moneyAt(db(),
            QStringLiteral("SELECT PaymentAndTax FROM BorrowLoan WHERE WareCode = ? AND ListType = 'TJDBD'"), { ware });
        EXPECT_EQ(moved, moneyAt(db(), QStringLiteral("SELECT Cost FROM BorrowLoan WHERE WareCode = ? AND ListType = 'TJDBD'"),
                             { ware }))
            << wares.method;
        // Rules out that the two sides of the transfer agree merely because both are 0.
        EXPECT_FALSE(moved.isZero()) << wares.method;
    }
    // A second run finds nothing left to price and changes no value.
    const QStringList repaired = ledger();
    // All costs are filled by now, so running the repair again must give the same ledger text.
    RecalcReturnCosts(db(), LoginRounding());
    EXPECT_EQ(ledger(), repaired);
}

TEST_P(StockStatusTest, ALedgerOfOneWareListsItsOpeningAndItsLinesOnly)
{
    postChain();
    const StockLinesStatement lines = StockLinesSql(QStringLiteral("W1"));
    // The statement is wrapped as a subquery and its values are bound unchanged. ComeNumb breaks
    // ties in Id, which puts the issuing half of a transfer (0 in) before the receiving half (3
    // in).
    const auto rows = db().select(QStringLiteral("SELECT ListType, StockCode, ComeNumb, OutNumb FROM (") + lines.sql
            + QStringLiteral(") L ORDER BY Id, ComeNumb"),
        lines.values);
    QStringList seen;
    for (const auto &row : rows)
        seen << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString() + QLatin1Char(' ')
                + QString::number(row.value(2).toDouble()) + QLatin1Char('/') + QString::number(row.value(3).toDouble());
    // The opening has an empty type, hence the leading space. W2 was bought in the same chain and
    // must not appear. Summed up, room A gives 5 + 10 - 6 - 3 = 6 and room B gives 3 - 3 + 3 = 3.
    EXPECT_EQ(seen, (QStringList { " A 5/0", "JHD A 10/0", "XSD A 0/6", "TJDBD A 0/3", "TJDBD B 3/0", "SPTJD B 0/3",
                        "SPTJD B 3/0" }));
}

// Runs the tests above on both database backends.
INSTANTIATE_ON_BOTH_BACKENDS(StockStatusTest);

} // namespace
