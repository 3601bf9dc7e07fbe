/*
 * Saves an assembly and a transfer through their own windows, reverses each, and checks both the
 * bill rows and the stock that result. Stock is captured as text before and after, so one
 * comparison covers rooms, quantities, costs and batches together. The assembly is reversed
 * through the bill browser, the transfer by calling ReverseBill directly. Goods are received first
 * because both bills draw on them.
 */
#include "tests/bills/JoinWindowFixture.h"

#include "bills/UntBorrowLoan.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "queries/BillFind.h"
#include "queries/RedReversal.h"
#include "queries/UntBillFind.h"

#include <QSqlRecord>

using namespace billwindows;

// Red-letter reversal of bills that their own windows saved, with every
// column those saves write.
class ReversalOfSavedBillsTest : public JoinWindowTest
{
protected:
    // Quantity, cost and batch quantity of every room that holds the ware.
    QString stockOf(const char *ware)
    {
        QStringList rooms;
        // Batches are summed in a subquery, so a ware with several batches still gives one row per
        // room, and COALESCE turns no batches into 0. A room drops out when quantity and cost are
        // both zero; a value left on an empty room would still show. The fixed room order lets two
        // results be compared as plain strings.
        for (const QSqlRecord &row :
            db().select(QStringLiteral("SELECT n.StorageCode, n.Numb, n.Cost, (SELECT COALESCE(SUM(b.Numb), 0) FROM "
                                       "StorageBatchTbl b WHERE b.WareCode = n.WareCode AND b.StorageCode = "
                                       "n.StorageCode) FROM TblNearCost n WHERE n.WareCode = ? AND (n.Numb <> 0 OR "
                                       "n.Cost <> 0) ORDER BY n.StorageCode"),
                { QString::fromLatin1(ware) }))
            rooms << QStringLiteral("%1: %2 %3 %4")
                         .arg(row.value(0).toString().trimmed())
                         .arg(row.value(1).toDouble())
                         .arg(platform::Currency::fromVariant(row.value(2)).toString())
                         .arg(row.value(3).toDouble());
        return rooms.join(QStringLiteral(", "));
    }

    int count(const QString &sql) { return db().scalar(sql).toInt(); }
};

TEST_P(ReversalOfSavedBillsTest, AnAssemblyReversedFromTheBrowserGetsBothHalvesUnderOneRedNumber)
{
    receiveGoods();
    const QString parts = stockOf("A01");
    const QString goods = stockOf("A02");
    enterAssembly(false);
    // Had the assembly moved nothing, the equal-stock checks after the reversal would pass without
    // proving anything.
    ASSERT_NE(stockOf("A01"), parts);
    ASSERT_NE(stockOf("A02"), goods);

    const auto askedBefore = TFrmBillFind::AskReversalSummary;
    QStringList asked;
    // Replaces the summary prompt: it notes its three arguments and returns a fixed text that the
    // red rows must carry as their Docket.
    TFrmBillFind::AskReversalSummary = [&asked](const QString &date, const QString &kind, const QString &number) {
        asked << date << kind << number;
        return std::optional<QString>(QStringLiteral("红字反冲组装"));
    };
    FormMode = BillFindFormal;
    {
        TFrmBillFind browser;
        browser.show();
        platform::DataSet &rows = *browser.List();
        // The SPZZDB half alone is picked, yet the SPZZDA half must be reversed along with it.
        ASSERT_TRUE(rows.locate(QStringLiteral("ListType"), QStringLiteral("SPZZDB")));
        browser.PanelRedClick();
        browser.reject();
    }
    TFrmBillFind::AskReversalSummary = askedBefore;
    // Three strings mean the hook ran exactly once, so the two halves share one summary.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.at(1), QStringLiteral("SPZZDB"));

    EXPECT_EQ(docSetMaxNo(15), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListType = 'SPZZDA' AND ListNo = 2 AND "
                                   "RedNo = 1 AND Numb = -1 AND CreateFlag = 0 AND Docket = '红字反冲组装'")),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListType = 'SPZZDB' AND ListNo = 2 AND "
                                   "RedNo = 1 AND Numb = -3 AND CreateFlag = 0 AND Docket = '红字反冲组装'")),
        1);
    // The link runs both ways: the red rows point back to 1, and both original halves now point to
    // 2.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListType LIKE 'SPZZD%' AND ListNo = 1 "
                                   "AND RedNo = 2")),
        2);
    // The rooms on the red lines are the bill's own, so the posting finds them.
    EXPECT_EQ(joinColumn("SPZZDA", 2, "ComeStorageCode"), QStringLiteral("02"));
    EXPECT_EQ(joinColumn("SPZZDB", 2, "OutStorageCode"), QStringLiteral("01"));
    EXPECT_EQ(stockOf("A01"), parts) << "the parts are back at their cost";
    EXPECT_EQ(stockOf("A02"), goods) << "the assembled goods are gone";

    // A red bill cannot be reversed in its turn; ReverseBill reports this through a non-empty
    // refusal.
    const BillRef red { QStringLiteral("SPZZDA"), 2, 0, QStringLiteral("BorrowLoan") };
    EXPECT_EQ(
        ReverseBill(db(), red, QStringLiteral("x")).refusal, QStringLiteral("本单据已经被冲销，不能被再次冲销！"));
}

TEST_P(ReversalOfSavedBillsTest, ATransferIsReversedBackIntoBothRoomsAtTheCostItMovedWith)
{
    receiveGoods();
    {
        auto window = openBill<TFrmBorrowLoan>(QStringLiteral("TJDBD"));
        typeCode(window->StoragePair, QStringLiteral("01"));
        typeCode(window->CameStoragePair, QStringLiteral("02"));
        typeCode(window->ClerkPair, QStringLiteral("zhang"));
        typeMoveLine(*window, "A01", 5);
        window->Pane80->click();
        ASSERT_FALSE(window->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
    // Cost travels with the goods: 20 pieces worth 200 split into 15 at 150 and 5 at 50.
    ASSERT_EQ(stockOf("A01"), QStringLiteral("01: 15 150.0000 15, 02: 5 50.0000 5"));
    // A dearer purchase into the room the goods left moves its average.
    receiveGoods("A01", 5, "16");
    // Five more at 16 add 80, so the average in room 01 rises from 10 to 11.50. Returning five at
    // that average would give 57.50 instead of 50, which the checks below tell apart.
    ASSERT_EQ(stockOf("A01"), QStringLiteral("01: 20 230.0000 20, 02: 5 50.0000 5"));

    const ReversalOutcome outcome
        = ReverseBill(db(), { QStringLiteral("TJDBD"), 1, 0, QStringLiteral("BorrowLoan") }, QStringLiteral("冲调拨"));
    ASSERT_TRUE(outcome.refusal.isEmpty()) << outcome.refusal.toStdString();
    EXPECT_EQ(outcome.redNumber, 2);
    // The red row keeps the original rooms and flips the signs: minus 5 out of 01 puts goods back
    // there, minus 5 into 02 takes them away.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BorrowLoan WHERE ListType = 'TJDBD' AND ListNo = 2 AND "
                                   "RedNo = 1 AND Numb = -5 AND Cost = -50 AND OutStorageCode = '01' AND "
                                   "ComeStorageCode = '02'")),
        1);
    // 230 plus the original 50 is 280. Room 02 is missing from the text because both its figures
    // are zero.
    EXPECT_EQ(stockOf("A01"), QStringLiteral("01: 25 280.0000 25")) << "room 02 is empty again, the value is whole";
}

INSTANTIATE_ON_BOTH_BACKENDS(ReversalOfSavedBillsTest);
