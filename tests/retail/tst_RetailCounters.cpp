#include "core/AccountSettings.h"
#include "retail/RetailOrders.h"
#include "tests/fixtures/WorkerProcess.h"

#include <QDateTime>
#include <QSet>
#include <QThread>

#include <cstdio>

using namespace testing_support;

namespace {

constexpr int OrdersPerCounter = 100;

// One counter's day: the login takes the retail prefix, then every order is
// stored as the counter window stores it.
void runCounterAsWorker()
{
    auto db = openWorkerAccountSet();
    // Every counter starts at the moment its parent named.
    const qint64 start = qEnvironmentVariable("RUVA_COUNTER_START").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < start)
        QThread::msleep(1);
    ReadAccountSettings(*db, qEnvironmentVariable("RUVA_COUNTER_NAME"));
    const QString prefix = retail::OrderPrefix(RetailPrefix, retail::OrderStyle::Sale);
    const retail::WorkTables work = retail::CreateWorkTables(*db);
    for (int order = 0; order < OrdersPerCounter; ++order) {
        // A cashier's pace, not a loop's: eight loops writing nonstop would
        // starve one of them of the embedded file's write lock.
        QThread::msleep(10);
        retail::OrderHead head;
        head.prefix = prefix;
        head.linkNo = retail::NextOrderNumber(*db, prefix);
        head.moneyName = QStringLiteral("现金");
        head.orderDate = QStringLiteral("2024-05-06");
        retail::InsertOrderHead(*db, work, head);
        retail::AppendItemRow(*db, work, prefix, head.linkNo, 1);
        db->exec(QStringLiteral("UPDATE %1 SET Cargoid = 'W1', Price = 10, Quantity = 1, Amount = 10").arg(work.items));
        try {
            std::printf("stored %s %d\n", prefix.toUtf8().constData(), retail::CommitOrder(*db, work, prefix));
        } catch (const platform::db::DbError &error) {
            std::printf("failed %s\n", error.message().left(80).toUtf8().constData());
            retail::ClearWorkTables(*db, work);
        }
        std::fflush(stdout);
    }
    retail::DropWorkTables(*db, work);
}

class RetailCountersTest : public DatabaseTest
{
};

} // namespace

// Started by the test below as one counter of several.
TEST(RetailCounterWorker, StoresOrdersWhenStartedByAProcessTest)
{
    if (!runsAsWorker())
        GTEST_SKIP() << "runs only as a worker process of RetailCountersTest";
    runCounterAsWorker();
}

// Eight counters of different computers start at once on a fresh account
// set, which has no retail prefix yet: they agree on one prefix, the first
// one written, and every order is stored under it with a number of its own.
TEST_P(RetailCountersTest, CountersStartingAtOnceOnAFreshSetStoreEveryOrderUnderOnePrefix)
{
    constexpr int Counters = 8;
    ASSERT_TRUE(db().scalar(QStringLiteral("SELECT COALESCE(DefultDocPre, '') FROM SysData")).toString().isEmpty());
    const QString start = QString::number(QDateTime::currentMSecsSinceEpoch() + 3000);
    std::vector<std::unique_ptr<QProcess>> counters;
    for (int i = 0; i < Counters; ++i)
        counters.push_back(startWorker(QStringLiteral("RetailCounterWorker.*"),
            workerEnvironment(testDb(), db(),
                { { QStringLiteral("RUVA_COUNTER_NAME"), QStringLiteral("PC%1").arg(i) },
                    { QStringLiteral("RUVA_COUNTER_START"), start } })));
    QSet<QByteArray> prefixes;
    int stored = 0;
    for (const auto &counter : counters) {
        for (const QByteArray &line : finishedWorkerLines(*counter, "stored ")) {
            prefixes.insert(line.split(' ').value(0));
            ++stored;
        }
    }
    EXPECT_EQ(stored, Counters * OrdersPerCounter);
    ASSERT_EQ(prefixes.size(), 1);
    const QString prefix = QString::fromUtf8(*prefixes.begin());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DefultDocPre FROM SysData")).toString(), prefix);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT FixPre FROM PosLink WHERE ListType = 1")).toString(), prefix);
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(DISTINCT OrderLinkNo) FROM PosOrder WHERE PreFix = ?"), { prefix })
            .toInt(),
        Counters * OrdersPerCounter);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PosMaxLinkNo FROM PosLink WHERE ListType = 1")).toInt(),
        Counters * OrdersPerCounter);
}

INSTANTIATE_ON_BOTH_BACKENDS(RetailCountersTest);
