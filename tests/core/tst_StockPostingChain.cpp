/*
 * Saves bills through the posting engine and checks what they leave in the stock ledger, the
 * parcels and the bill lines. The chain test takes one ware of each cost method through purchase,
 * sale, transfer and cost adjustment, each step building on the stock left by the one before, and
 * then runs the cost repair, which must change nothing. A second test gives back the goods of one
 * sale and looks at the parcels. The last fixture rebuilds the ledger from opening balances,
 * starting with leftover rows that have to disappear.
 */
#include "core/ReturnCost.h"
#include "core/StockCosting.h"
#include "core/StockPosting.h"
#include "tests/core/tst_BillTestData.h"

#include <QCheckBox>

using namespace billtest;
using platform::DataSet;

namespace {

// Amounts are kept as text and turned into Currency for the comparison, so they are compared
// exactly; only the quantity is a floating-point number.
struct Ledger
{
    double numb;
    const char *costPrice;
    const char *cost;
};

// One chain of bills on one ware of each cost method: purchase into A, sale
// from A, transfer A to B, cost adjustment in B, then the cost repair.
class StockPostingChainTest : public BillEngineTestBase
{
protected:
    QCheckBox draftBox;

    void expectLedger(const char *method, const char *room, const Ledger &expected, const char *step)
    {
        const auto rows = db().select(QStringLiteral("SELECT Numb, CostPrice, Cost FROM TblNearCost WHERE WareCode = ? "
                                                     "AND StorageCode = ?"),
                                      {QStringLiteral("W%1").arg(QLatin1String(method)), QString::fromLatin1(room)});
        // Exactly one ledger row per ware and room is the rule: a posting that added a second row
        // instead of updating the first fails here, before any value is read.
        ASSERT_EQ(rows.size(), 1u) << step << " method " << method << " room " << room;
        EXPECT_DOUBLE_EQ(rows[0].value(0).toDouble(), expected.numb) << step << " method " << method << " room " << room;
        EXPECT_EQ(Currency::fromVariant(rows[0].value(1)), money(expected.costPrice))
            << step << " method " << method << " room " << room;
        EXPECT_EQ(Currency::fromVariant(rows[0].value(2)), money(expected.cost))
            << step << " method " << method << " room " << room;
    }

    // Types one line of a new bill and saves it; set holds the values typed
    // after the ware code, in order.
    int saveOneLine(BillLines which, const char *kind, int docSetId, const QString &ware,
                    const std::vector<std::pair<const char *, QVariant>> &set)
    {
        // The window's rooms go into the new bill, so a test sets window.room and, for a transfer,
        // window.cameRoom before it calls this.
        DataSet &lines = newBill(which, QString::fromLatin1(kind));
        lines.append();
        lines.setValue(QStringLiteral("WareCode"), ware);
        for (const auto &[field, value] : set)
            lines.setValue(QString::fromLatin1(field), value);
        EXPECT_TRUE(SaveBill(docSetId, lines, lines.tableName(), &draftBox, 0, 0, 0)) << kind;
        // The line just saved is the newest one, so the highest Id of its table is its own. The
        // chain test passes a purchase line's Id on as the parcel number of later bills.
        return db().scalar(QStringLiteral("SELECT MAX(Id) FROM %1").arg(BillLinesTable(which))).toInt();
    }

    Currency ledgerCostPrice(const QString &ware, const char *room)
    {
        return moneyAt(db(), QStringLiteral("SELECT CostPrice FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
                       {ware, QString::fromLatin1(room)});
    }
};

} // namespace

TEST_P(StockPostingChainTest, ChainOfBillsForEveryCostMethod)
{
    // 0 is the moving average, 1 first in first out, 2 last in first out, and 3 the method where
    // the bill names its parcel. A ware of its own for each keeps their ledger rows apart.
    for (const char *method : {"0", "1", "2", "3"}) {
        SCOPED_TRACE(method);
        const QString ware = QStringLiteral("W%1").arg(QLatin1String(method));
        insertWare(db(), {ware, QString::fromLatin1(method), "2", "3"});
        const bool average = QLatin1String(method) == QLatin1String("0");
        const bool parcels = QLatin1String(method) == QLatin1String("3");

        window.room = QStringLiteral("A");
        const int purchase = saveOneLine(BillLines::StockFade, "JHD", 5, ware,
            { { "ExTaxPrice", QVariant::fromValue(money("2")) }, { "Numb", 10.0 } });
        expectLedger(method, "A", { 10, "2", "20" }, "purchase");

        // The window gives a moving-average sale the room's unit cost and a
        // parcel-priced one its parcel; first and last in first out are
        // costed from their parcels by the posting itself.
        std::vector<std::pair<const char *, QVariant>> sale;
        // The unit cost has to be read after the purchase is posted and before the sale, as the
        // window would do it.
        if (average)
            sale.emplace_back("CostPrice", QVariant::fromValue(ledgerCostPrice(ware, "A")));
        if (parcels) {
            // A parcel is named by the table and the Id of the line that brought it in, here the
            // purchase line in StockFade.
            sale = {{"CostPrice", QVariant::fromValue(money("2"))}, {"BatchNo", purchase},
                    {"PTblName", QStringLiteral("StockFade")}};
        }
        sale.emplace_back("Numb", 4.0);
        const int saleId = saveOneLine(BillLines::SellFade, "XSD", 6, ware, sale);
        // Of 10 pieces at 2, selling 4 leaves 6 worth 12. The sale line itself must carry the cost
        // of what went out, 4 at 2, which is 8. With a single purchase price the four methods have
        // to agree.
        expectLedger(method, "A", { 6, "2", "12" }, "sale");
        const auto lineCost = [&](const char *table, int id, const char *column) {
            return moneyAt(db(),
                QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(QLatin1String(column), QLatin1String(table)),
                { id });
        };
        EXPECT_EQ(lineCost("SellFade", saleId, "Cost"), money("8"));
        EXPECT_EQ(lineCost("SellFade", saleId, "CostPrice"), money("2"));

        // window.room is still A, so the transfer goes from A to B.
        window.cameRoom = QStringLiteral("B");
        std::vector<std::pair<const char *, QVariant>> transfer;
        if (parcels) {
            transfer = {{"CostPrice", QVariant::fromValue(money("2"))}, {"BatchNo", purchase},
                        {"PTblName", QStringLiteral("StockFade")}};
        }
        transfer.emplace_back("Numb", 3.0);
        const int transferId = saveOneLine(BillLines::BorrowLoan, "TJDBD", 11, ware, transfer);
        // The 6 left in A split into 3 and 3. Goods move at their cost of 2, so each room holds 6
        // and the total of 12 stays the same.
        expectLedger(method, "A", { 3, "2", "6" }, "transfer");
        expectLedger(method, "B", { 3, "2", "6" }, "transfer");
        EXPECT_EQ(lineCost("BorrowLoan", transferId, "Cost"), money("6"));
        EXPECT_EQ(lineCost("BorrowLoan", transferId, "PaymentAndTax"), money("6"));

        window.room = QStringLiteral("B");
        // The line gives the old unit cost 2, the new one 3 and the quantity 3. The pieces stay,
        // and their value in B rises from 6 to 9.
        std::vector<std::pair<const char *, QVariant>> adjustment{{"CostPrice", QVariant::fromValue(money("2"))},
                                                                  {"Price", QVariant::fromValue(money("3"))},
                                                                  {"Numb", 3.0}};
        saveOneLine(BillLines::BorrowLoan, "SPTJD", 13, ware, adjustment);
        expectLedger(method, "B", { 3, "3", "9" }, "cost adjustment");
        // One row for A and one for B: the adjustment must change B's row and not add another.
        EXPECT_EQ(rowCount(QStringLiteral("TblNearCost"), QStringLiteral("WareCode = ?"), { ware }), 2);

        const double drawn
            = db().scalar(QStringLiteral("SELECT OutNumber FROM StockFade WHERE Id = ?"), { purchase }).toDouble();
        // The sale drew 4 and the transfer 3 from the purchase line, together 7. The moving
        // average draws from no parcel, so its line stays at 0, and the adjustment draws nothing
        // from this line.
        EXPECT_DOUBLE_EQ(drawn, average ? 0 : 7);

        // The repair, the safety net of the stock status, finds nothing left
        // to do.
        const auto snapshot = [&] {
            // Neither snapshot filters by ware, so in later rounds the repair must also leave the
            // wares of the earlier methods alone. The fixed sort order makes two snapshots
            // comparable item by item.
            QStringList values;
            for (const char *table : {"StockFade", "SellFade", "BorrowLoan"}) {
                for (const auto &row : db().select(QStringLiteral("SELECT Id, Cost, CostPrice, OutNumber, PaymentAndTax "
                                                                  "FROM %1 ORDER BY Id").arg(QLatin1String(table)))) {
                    for (int c = 0; c < row.count(); ++c)
                        values << row.value(c).toString();
                }
            }
            return values;
        };
        const auto ledger = [&] {
            QStringList values;
            for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, Numb, CostPrice, Cost "
                                                              "FROM TblNearCost ORDER BY WareCode, StorageCode"))) {
                for (int c = 0; c < row.count(); ++c)
                    values << row.value(c).toString();
            }
            return values;
        };
        const QStringList before = snapshot() + ledger();
        // The comparison covers line costs, draws and ledger rows together, so any value the
        // repair rewrites differently shows up.
        RecalcReturnCosts(db(), LoginRounding());
        EXPECT_EQ(snapshot() + ledger(), before);
    }
}

// Two sales drawn from two parcels; the first one's goods come back. They
// go to the parcels that sale drew from, not to the ones drawn last, so the
// second sale's draws are what the parcels still give out.
TEST_P(StockPostingChainTest, GoodsGivenBackReturnToTheParcelsTheirLineDrew)
{
    struct Case
    {
        const char *method;
        double firstParcelLeft, secondParcelLeft; // after the give-back
    };
    // Parcels 6 at 2 and 8 at 3; sales of 10 and then 2.
    for (const Case &c : { Case { "1", 6, 6 }, Case { "2", 4, 8 } }) {
        SCOPED_TRACE(c.method);
        const QString ware = QStringLiteral("W%1").arg(QLatin1String(c.method));
        insertWare(db(), { ware, QString::fromLatin1(c.method), "2", "3" });
        window.room = QStringLiteral("A");
        std::vector<int> parcels;
        for (const char *price : { "2", "3" })
            parcels.push_back(saveOneLine(BillLines::StockFade, "JHD", 5, ware,
                { { "ExTaxPrice", QVariant::fromValue(money(price)) },
                    { "Numb", QLatin1String(price) == QLatin1String("2") ? 6.0 : 8.0 } }));
        const int firstSale = saveOneLine(BillLines::SellFade, "XSD", 6, ware, { { "Numb", 10.0 } });
        saveOneLine(BillLines::SellFade, "XSD", 6, ware, { { "Numb", 2.0 } });
        GiveBackParcelDraws(db(), firstSale);
        const auto left = [&](int parcel) {
            // LNumb is what a parcel still has to give; its row has the Id of the purchase line.
            return db().scalar(QStringLiteral("SELECT LNumb FROM WareComeList WHERE Id = ?"), { parcel }).toDouble();
        };
        // First in first out: the first sale takes 6 and 4, the second 2 more from the second
        // parcel, leaving 0 and 2; giving back 6 and 4 makes 6 and 6. Last in first out: the first
        // sale takes 8 from the second parcel and 2 from the first, the second sale 2 from the
        // first, leaving 2 and 0; giving back makes 4 and 8.
        EXPECT_DOUBLE_EQ(left(parcels[0]), c.firstParcelLeft);
        EXPECT_DOUBLE_EQ(left(parcels[1]), c.secondParcelLeft);
        EXPECT_EQ(rowCount(QStringLiteral("ParcelDraw"), QStringLiteral("LineId = ?"), { firstSale }), 0)
            << "what was given back is drawn no more";
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(StockPostingChainTest);

namespace {

class OpeningRebuildTest : public BillEngineTestBase
{
protected:
    void SetUp() override
    {
        BillEngineTestBase::SetUp();
        // A skip inside SetUp also keeps the test body from running, so the tests never meet an
        // account set without this table.
        if (!db().tableExists(QStringLiteral("Initializtion")))
            GTEST_SKIP() << "the opening balances are not part of the account set yet";
        // These leftover rows, one here and one in the batch table, belong to a ware that no
        // opening balance mentions. A rebuild that only added or updated rows would leave them
        // standing.
        insertRow(db(), QStringLiteral("TblNearCost"),
                  {{QStringLiteral("WareCode"), QStringLiteral("stale")}, {QStringLiteral("StorageCode"), QStringLiteral("S")},
                   {QStringLiteral("Numb"), 5.0}, {QStringLiteral("Cost"), QStringLiteral("5")}});
        insertRow(db(), QStringLiteral("StorageBatchTbl"),
                  {{QStringLiteral("WareCode"), QStringLiteral("stale")}, {QStringLiteral("StorageCode"), QStringLiteral("S")},
                   {QStringLiteral("Numb"), 5.0}});
    }

    void opening(const char *type, const char *ware, const char *room, double num, const char *price, const char *amount)
    {
        insertRow(db(), QStringLiteral("Initializtion"),
                  {{QStringLiteral("Type"), QString::fromLatin1(type)}, {QStringLiteral("Code"), QString::fromLatin1(ware)},
                   {QStringLiteral("StoreRoomCode"), QString::fromLatin1(room)}, {QStringLiteral("Num"), num},
                   {QStringLiteral("Price"), QString::fromLatin1(price)}, {QStringLiteral("Qian"), QString::fromLatin1(amount)}});
    }

    void openingBatch(int id, const char *ware, const char *batchNo, double num, double life)
    {
        // Room, type and production date are fixed, so two batches of one ware and number differ
        // only in Id, quantity and useful life.
        insertRow(db(), QStringLiteral("InitWareBatch"),
                  {{QStringLiteral("Type"), QStringLiteral("StorageWare")}, {QStringLiteral("ID"), id},
                   {QStringLiteral("WareCode"), QString::fromLatin1(ware)}, {QStringLiteral("StoreRoomCode"), QStringLiteral("01")},
                   {QStringLiteral("BatchNumber"), QString::fromLatin1(batchNo)},
                   {QStringLiteral("Valid"), QStringLiteral("2024-01-10")}, {QStringLiteral("InitNumber"), num},
                   {QStringLiteral("UsefulLife"), life}});
    }
};

} // namespace

TEST_P(OpeningRebuildTest, FirstPostingReplacesTheLedgerByTheOpeningStock)
{
    opening("StorageWare", "A", "01", 10, "2", "20");
    // Only rows of the type StorageWare are stock in the rooms. This one has the same ware and
    // room, so counting it would give 109 pieces instead of 10.
    opening("BorrowWare", "A", "01", 99, "1", "99");
    openingBatch(1, "A", "B1", 4, 12);
    openingBatch(2, "A", "B1", 6, 24);
    SystemActivated = false;
    // The posting asks for confirmation first, and the queued answer accepts it.
    platform::PromptSeam::queueAnswer(1);
    ConfirmFirstPosting(db());
    EXPECT_TRUE(SystemActivated);
    // The activation must be stored in the database as well as in the global flag, or it would be
    // lost when the program ends.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SysActived FROM SysData")).toInt(), 1);
    const auto rooms = db().select(QStringLiteral("SELECT WareCode, StorageCode, Numb, CostPrice, Cost FROM TblNearCost"));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].value(0).toString(), QLatin1String("A"));
    EXPECT_DOUBLE_EQ(rooms[0].value(2).toDouble(), 10);
    EXPECT_EQ(Currency::fromVariant(rooms[0].value(3)), money("2"));
    EXPECT_EQ(Currency::fromVariant(rooms[0].value(4)), money("20"));
    const auto batches = db().select(QStringLiteral("SELECT BatchNo, ProductDate, Numb, UsefulLife FROM StorageBatchTbl"));
    // Both opening batches share ware, room, number and date, so they become one row: the
    // quantities add up to 4 + 6 = 10, while the useful life is 24, not the sum 36.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].value(0).toString(), QLatin1String("B1"));
    EXPECT_DOUBLE_EQ(batches[0].value(2).toDouble(), 10);
    EXPECT_DOUBLE_EQ(batches[0].value(3).toDouble(), 24);
}

TEST_P(OpeningRebuildTest, RebuildWithoutOpeningStockEmptiesTheLedger)
{
    DataSet openingBatches;
    openingBatches.setConnection(&db());
    openingBatches.setSql(QStringLiteral("SELECT * FROM InitWareBatch"));
    openingBatches.open();
    // The data set is open but has no rows, and Initializtion is empty too. The leftover rows must
    // go all the same, so clearing cannot depend on finding opening stock.
    PostStockLedger(openingBatches, 0);
    EXPECT_EQ(rowCount(QStringLiteral("TblNearCost")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("StorageBatchTbl")), 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(OpeningRebuildTest);
