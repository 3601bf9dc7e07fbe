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
    QCheckBox draftBox;

    void SetUp() override
    {
        BillEngineTestBase::SetUp();
        for (const char *ware : { "W1", "W2" })
            insertWare(db(), { QString::fromLatin1(ware), QStringLiteral("0"), "2", "3" });
        insertRow(db(), QStringLiteral("InitWareBatch"),
            { { QStringLiteral("Type"), QStringLiteral("StorageWare") }, { QStringLiteral("ID"), 1 },
                { QStringLiteral("WareCode"), QStringLiteral("W1") }, { QStringLiteral("StoreRoomCode"), QStringLiteral("A") },
                { QStringLiteral("InitNumber"), 5.0 }, { QStringLiteral("InitPrice"), QStringLiteral("2") },
                { QStringLiteral("InitMoney"), QStringLiteral("10") } });
        insertRow(db(), QStringLiteral("Initializtion"),
            { { QStringLiteral("Type"), QStringLiteral("StorageWare") }, { QStringLiteral("Code"), QStringLiteral("W1") },
                { QStringLiteral("StoreRoomCode"), QStringLiteral("A") }, { QStringLiteral("Num"), 5.0 },
                { QStringLiteral("Price"), QStringLiteral("2") }, { QStringLiteral("Qian"), QStringLiteral("10") } });
        RebuildLedgerFromOpeningBalances(db());
    }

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

    Currency roomCost(const char *ware, const char *room)
    {
        return moneyAt(db(), QStringLiteral("SELECT CostPrice FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { QString::fromLatin1(ware), QString::fromLatin1(room) });
    }

    void postChain()
    {
        window.room = QStringLiteral("A");
        save(BillLines::StockFade, "JHD", 5, "W1",
            { { "ExTaxPrice", QVariant::fromValue(money("3")) }, { "Numb", 10.0 }, { "AgioRate", 0.9 } });
        save(BillLines::StockFade, "JHD", 5, "W2", { { "ExTaxPrice", QVariant::fromValue(money("1.5")) }, { "Numb", 4.0 } });
        save(BillLines::SellFade, "XSD", 6, "W1", { { "CostPrice", QVariant::fromValue(roomCost("W1", "A")) }, { "Numb", 6.0 } });
        window.cameRoom = QStringLiteral("B");
        save(BillLines::BorrowLoan, "TJDBD", 11, "W1", { { "CostPrice", QVariant::fromValue(roomCost("W1", "A")) }, { "Numb", 3.0 } });
        window.room = QStringLiteral("B");
        save(BillLines::BorrowLoan, "SPTJD", 13, "W1",
            { { "CostPrice", QVariant::fromValue(roomCost("W1", "B")) }, { "Price", QVariant::fromValue(money("4")) },
                { "Numb", 3.0 } });
    }

    QStringList ledger()
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, Numb, Cost FROM TblNearCost "
                                                          "ORDER BY WareCode, StorageCode")))
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(row.value(0).toString(), row.value(1).toString())
                        .arg(row.value(2).toDouble())
                        .arg(Currency::fromVariant(row.value(3)).toString(2));
        return rows;
    }
};

TEST_P(StockStatusTest, TheStatusEqualsThePostedLedgerAndARebuildChangesNothing)
{
    postChain();
    const QStringList posted = ledger();
    ASSERT_EQ(posted.size(), 3);

    const QString status = CreateStatusTable(db());
    FillStorageStatus(db(), status, {}, LoginRounding());
    for (const char *ware : { "W1", "W2" }) {
        const auto sums = db().select(
            QStringLiteral("SELECT SUM(Numb), SUM(Cost) FROM TblNearCost WHERE WareCode = ?"), { QString::fromLatin1(ware) });
        const auto shown = db().select(
            QStringLiteral("SELECT StockNumb, StockSum, StockPrice FROM %1 WHERE WareCode = ?").arg(status),
            { QString::fromLatin1(ware) });
        ASSERT_EQ(shown.size(), 1u) << ware;
        EXPECT_DOUBLE_EQ(shown[0].value(0).toDouble(), sums[0].value(0).toDouble()) << ware;
        EXPECT_EQ(Currency::fromVariant(shown[0].value(1)), Currency::fromVariant(sums[0].value(1))) << ware;
    }
    // A room filter keeps the rooms the code starts with.
    FillStorageStatus(db(), status, QStringLiteral("B"), LoginRounding());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT StockNumb FROM %1 WHERE WareCode = 'W1'").arg(status)).toDouble(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT StockNumb FROM %1 WHERE WareCode = 'W2'").arg(status)).toDouble(), 0);
    DropTempTable(db(), status);

    RebuildStockTables(db(), LoginRounding());
    EXPECT_EQ(ledger(), posted);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(Numb) FROM StorageBatchTbl WHERE WareCode = 'W1'")).toDouble(), 9);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM StorageBatchTbl WHERE BatchNo = '0'")).toInt(), 0);
}

TEST_P(StockStatusTest, ALedgerOfOneWareListsItsOpeningAndItsLinesOnly)
{
    postChain();
    const StockLinesStatement lines = StockLinesSql(QStringLiteral("W1"));
    const auto rows = db().select(QStringLiteral("SELECT ListType, StockCode, ComeNumb, OutNumb FROM (") + lines.sql
            + QStringLiteral(") L ORDER BY Id, ComeNumb"),
        lines.values);
    QStringList seen;
    for (const auto &row : rows)
        seen << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString() + QLatin1Char(' ')
                + QString::number(row.value(2).toDouble()) + QLatin1Char('/') + QString::number(row.value(3).toDouble());
    EXPECT_EQ(seen, (QStringList { " A 5/0", "JHD A 10/0", "XSD A 0/6", "TJDBD A 0/3", "TJDBD B 3/0", "SPTJD B 0/3",
                        "SPTJD B 3/0" }));
}

INSTANTIATE_ON_BOTH_BACKENDS(StockStatusTest);

} // namespace
