/*
 * Tests the step that turns opening stock into the running cost ledger and marks the account set
 * as activated. The fixture enters opening rows, ActivateAccountSet() builds TblNearCost and
 * StorageBatchTbl from them, and postPurchase() then adds a bill on top. The state lives in two
 * places, the stored SysData flag and the global SystemActivated, and the stored one must win when
 * they disagree. Otherwise a second workstation would rebuild the ledger and lose the bill, which
 * the last two tests try one after the other and then at the same time.
 */
#include "tst_OpeningFixture.h"

#include "core/StockPosting.h"
#include "core/StockPostingLedger.h"

#include <QThread>

#include <atomic>
#include <thread>

using platform::Currency;
using testing_support::Connection;

namespace {

// An account set with the opening stock of one ware in two parcels and an
// opening loan that must stay out of the ledger; a purchase of 5 pieces is
// the bill a workstation posts after activating.
class ActivationTest : public OpeningTest
{
protected:
    void SetUp() override
    {
        OpeningTest::SetUp();
        // The stock row and its parcels agree: 10 at 2.5 and 30 at 3.5 give 40 pieces worth 25 +
        // 105 = 130, an average of 3.25. The loan of 7 pieces uses the same ware and room, so
        // counting it would show up as 47.
        db().exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode, Num, Price, Qian) "
                                 "VALUES ('StorageWare', 'W1', '01', '', 40, 3.25, 130), "
                                 "('LoanWare', 'W1', '01', 'C1', 7, 2, 14)"));
        db().exec(QStringLiteral("INSERT INTO InitWareBatch (Type, StoreRoomCode, WareCode, CorpCode, ID, BatchNumber, "
                                 "Valid, UsefulLife, InitNumber, InitPrice, InitMoney) VALUES "
                                 "('StorageWare', '01', 'W1', '', 1, 'B1', '2024-01-10', 24, 10, 2.5, 25), "
                                 "('StorageWare', '01', 'W1', '', 2, 'B2', '2024-02-10', 24, 30, 3.5, 105), "
                                 "('LoanWare', '01', 'W1', 'C1', 3, 'B1', '2024-01-10', 24, 7, 2, 14)"));
        // A leftover ledger row that activation has to clear; if it survived, ledger() would
        // return two rows.
        db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                                 "VALUES ('stale', '09', 1, 1, 1)"));
    }
    // Takes the connection as a parameter so the bill joins whatever transaction is open on it.
    // Added to the opening stock, 5 pieces for 20 give 45 pieces worth 150.
    static void postPurchase(Connection &connection)
    {
        LedgerLine line;
        line.table = QStringLiteral("StockFade");
        line.listType = QStringLiteral("JHD");
        line.wareCode = QStringLiteral("W1");
        line.numb = 5;
        line.paymentAndTax = money("20");
        // Both amounts are equal, so the whole 20 goes into the cost.
        line.paymentForGoods = line.paymentAndTax;
        line.batchNumb = QStringLiteral("B1");
        line.validDate = QStringLiteral("2024-01-10");
        line.usefulLife = 24;
        line.storageCode = QStringLiteral("01");
        PostLedgerLine(connection, line, WareCostMethod::MovingAverage, LineRounding { 2, 2 });
    }

    // Gives one text per ledger row, such as "W1/01 40 130.00", sorted so that the comparison does
    // not depend on the order the database returns.
    QStringList ledger()
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, Numb, Cost FROM TblNearCost "
                                                          "ORDER BY WareCode, StorageCode")))
            rows << QStringLiteral("%1/%2 %3 %4")
                        .arg(row.value(0).toString(), row.value(1).toString())
                        .arg(row.value(2).toDouble())
                        .arg(Currency::fromVariant(row.value(3)).toString(2));
        return rows;
    }
    QStringList batches()
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT WareCode, StorageCode, BatchNo, ProductDate, Numb "
                                                          "FROM StorageBatchTbl ORDER BY BatchNo")))
            rows << QStringLiteral("%1/%2/%3/%4 %5")
                        .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                             row.value(3).toString())
                        .arg(row.value(4).toDouble());
        return rows;
    }
};

TEST_P(ActivationTest, ActivationBuildsTheLedgerFromTheOpeningStockOnly)
{
    EXPECT_TRUE(ActivateAccountSet(db()));
    EXPECT_TRUE(SystemActivated);
    EXPECT_EQ(number(QStringLiteral("SELECT SysActived FROM SysData")), 1);
    EXPECT_EQ(ledger(), QStringList{QStringLiteral("W1/01 40 130.00")});
    EXPECT_EQ(moneyAt(QStringLiteral("SELECT CostPrice FROM TblNearCost")), money("3.25"));
    // Each parcel keeps its own quantity and production date, and the loan's 7 pieces of B1 are
    // not added to the 10.
    EXPECT_EQ(batches(),
              QStringList({QStringLiteral("W1/01/B1/2024-01-10 10"), QStringLiteral("W1/01/B2/2024-02-10 30")}));
}

// Both workstations read "not activated" at login; the first activates and
// posts a bill, then the second activates or saves its first bill.
TEST_P(ActivationTest, ASecondWorkstationNeverRebuildsOverPostedBills)
{
    const auto other = testDb().openAnotherConnection();
    for (const bool throughFirstPosting : {false, true}) {
        SCOPED_TRACE(throughFirstPosting ? "first posting" : "activation command");
        // Clearing the stored flag lets the second pass activate again. That rebuild discards the
        // first pass's bill, so the ledger comes to 45 once more and not to 50.
        db().exec(QStringLiteral("UPDATE SysData SET SysActived = 0"));
        SystemActivated = false;
        ASSERT_TRUE(ActivateAccountSet(db()));
        postPurchase(db());
        ASSERT_EQ(ledger(), QStringList{QStringLiteral("W1/01 45 150.00")});

        // Puts back what the second workstation remembers from its login, while SysData already
        // says activated.
        SystemActivated = false;
        if (throughFirstPosting)
            ConfirmFirstPosting(*other); // no question: the stored flag is set
        else
            EXPECT_FALSE(ActivateAccountSet(*other));
        // Finding the stored flag set also corrects the remembered one, whichever way was taken.
        EXPECT_TRUE(SystemActivated);
        EXPECT_EQ(ledger(), QStringList{QStringLiteral("W1/01 45 150.00")});
        EXPECT_TRUE(platform::PromptSeam::shownTexts().isEmpty());
    }
}

// The second activation starts while the first one and the bill after it are
// still uncommitted: it waits for them and then finds the set activated.
TEST_P(ActivationTest, ConcurrentActivationsRebuildOnce)
{
    // Holds the activation and the bill uncommitted until first.commit(), so the second activation
    // meets them half done.
    platform::db::Transaction first(db());
    ASSERT_TRUE(ActivateAccountSet(db()));
    postPurchase(db());

    const auto settings = testDb().settings();
    const QString accountSet = testDb().accountSetName();
    // -1 means still running, 0 already activated, 1 activated by the second thread and 2 an
    // exception.
    std::atomic<int> secondResult{-1};
    QString secondError;
    std::thread second([&] {
        try {
            const auto connection = Connection::openDatabase(settings, accountSet);
            secondResult = ActivateAccountSet(*connection) ? 1 : 0;
        } catch (const std::exception &error) {
            // An exception leaving the thread function would end the whole program, so it is kept
            // as text and reported after join().
            secondError = QString::fromUtf8(error.what());
            secondResult = 2;
        }
    });
    if (db().isPostgres()) {
        // Commit only once the second activation waits on the SysData row.
        const auto watcher = testDb().openAnotherConnection();
        // The loop also ends once the thread has a result, so an early failure cannot hang the
        // test. A separate connection does the polling, because inside its open transaction db()
        // would keep seeing the same copy of pg_stat_activity.
        while (secondResult == -1
               && !watcher->exists(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = ? "
                                                  "AND wait_event_type = 'Lock'"),
                                   {accountSet}))
            QThread::msleep(5);
    }
    // On the other backend nothing delays this commit, so the second activation may start after
    // it; the expected result is the same.
    first.commit();
    second.join();
    EXPECT_EQ(secondResult, 0) << secondError.toStdString();
    // 40 pieces here would mean that the second activation had rebuilt the ledger and dropped the
    // bill.
    EXPECT_EQ(ledger(), QStringList{QStringLiteral("W1/01 45 150.00")});
}

INSTANTIATE_ON_BOTH_BACKENDS(ActivationTest);

} // namespace
