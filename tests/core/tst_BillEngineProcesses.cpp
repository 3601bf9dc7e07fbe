/*
 * Runs copies of this test program as separate processes that save bills into one shared database,
 * to check numbering, ledger totals and whole bills under contention and sudden death. A test
 * calls startWorker, which passes the database and workload in environment variables and restarts
 * the executable filtered to the BillSaveWorker test. That worker saves its bills and prints a
 * line for each, which the parent parses with savedNumbers. Once the workers have ended,
 * expectWholeBills compares the stored lines with the ledger and the number counter.
 */
#include "tests/core/tst_BillTestData.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>

using namespace billtest;
using platform::DataSet;
using testing_support::Backend;

namespace {

// Its presence tells a worker from an ordinary run of the test program, where the worker test
// skips itself.
constexpr const char *WorkerVariable = "RUVA_BILL_SAVE_WORKER";

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// The worker: saves sales of ware "A" on the account set its parent names
// and prints each number as soon as the save returned.
void saveBillsAsWorker()
{
    // Any value other than Postgres selects Sqlite.
    const Backend backend = env("RUVA_BILL_BACKEND") == QLatin1String("Postgres") ? Backend::Postgres : Backend::Sqlite;
    const auto settings = testing_support::testServerSettings(backend, env("RUVA_BILL_DIR"));
    auto db = platform::db::Connection::openDatabase(settings, env("RUVA_BILL_DB"), env("RUVA_BILL_FILE"));
    CurrentUnitSign = 0;
    CurrentUserName = QStringLiteral("worker");
    SysOption[6] = true; // the workers sell what nobody bought
    NumberLen = 2;
    MoneyLen = 2;
    BillSign = QStringLiteral("1");
    FakeBillWindow window;
    window.room = QStringLiteral("01");
    window.BillListType = QStringLiteral("XSD");
    // This global and the dataset connection set below point at objects local to this function, so
    // both are reset to null before it returns.
    FrmSellFade = &window;
    BillLineDatasets().setConnection(db.get());
    DataSet &lines = BillLineDatasets().TblSellFade;
    QCheckBox draftBox;
    const int bills = env("RUVA_BILL_COUNT").toInt();
    const int perBill = env("RUVA_BILL_LINES").toInt();
    // Each bill names its wares in an order of its own, as people at the
    // counters type them.
    QStringList wares = env("RUVA_BILL_WARES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (wares.isEmpty())
        wares << QStringLiteral("A");
    // Seeding with the process id gives workers running side by side different shuffles, so they
    // touch the shared wares in different orders.
    std::mt19937 random(unsigned(QCoreApplication::applicationPid()));
    for (int bill = 0; bill < bills; ++bill) {
        // Reopening before each bill starts it from an empty set, because a finished save leaves
        // no line at Lsbz 0.
        OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = 'XSD'"), lines);
        std::shuffle(wares.begin(), wares.end(), random);
        for (int i = 0; i < perBill; ++i) {
            lines.append();
            // The index wraps round the list: three lines over A, B and C use each ware once,
            // while four lines over A alone repeat it.
            lines.setValue(QStringLiteral("WareCode"), wares.at(i % wares.size()));
            // Cost 2 and quantity 1 per line are what the ledger checks count on; changing either
            // means changing expectWholeBills too.
            lines.setValue(QStringLiteral("CostPrice"), Currency::fromInt(2));
            lines.setValue(QStringLiteral("Numb"), 1.0);
        }
        SaveBill(6, lines, QStringLiteral("SellFade"), &draftBox, 0, 0, 0);
        std::printf("saved %d\n", NewBillNo);
        // Standard output is a pipe here and would be buffered, so without the flush the parent
        // would not see progress and a killed worker would take its reported numbers with it.
        std::fflush(stdout);
    }
    FrmSellFade = nullptr;
    BillLineDatasets().setConnection(nullptr);
}

class BillEngineProcessesTest : public BillEngineTestBase
{
protected:
    void SetUp() override
    {
        BillEngineTestBase::SetUp();
        insertWare(db(), {QStringLiteral("A")});
    }

    // The caller owns the process, and destroying a QProcess that still runs kills it. Leaving
    // wares empty makes the worker sell A alone.
    std::unique_ptr<QProcess> startWorker(int bills, int linesPerBill, const QString &wares = {})
    {
        auto process = std::make_unique<QProcess>();
        // Setting a process environment replaces the inherited one entirely, so the worker's
        // variables are added to a copy of the parent's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(WorkerVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("RUVA_BILL_BACKEND"),
                           GetParam() == Backend::Postgres ? QStringLiteral("Postgres") : QStringLiteral("Sqlite"));
        environment.insert(QStringLiteral("RUVA_BILL_DIR"), testDb().settings().dataDir);
        environment.insert(QStringLiteral("RUVA_BILL_DB"), testDb().accountSetName());
        environment.insert(QStringLiteral("RUVA_BILL_FILE"), db().sqliteFile());
        environment.insert(QStringLiteral("RUVA_BILL_COUNT"), QString::number(bills));
        environment.insert(QStringLiteral("RUVA_BILL_LINES"), QString::number(linesPerBill));
        environment.insert(QStringLiteral("RUVA_BILL_WARES"), wares);
        process->setProcessEnvironment(environment);
        // Errors go straight to the parent's error stream, which keeps standard output for the
        // saved numbers.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BillSaveWorker.*")});
        // A fatal ASSERT cannot be used in a function that returns a value, hence EXPECT.
        EXPECT_TRUE(process->waitForStarted(30000));
        return process;
    }

    // The test framework prints to the same stream, so lines without the prefix are ignored.
    // Trimming removes a carriage return: "saved 12\r" yields 12.
    static QList<int> savedNumbers(const QByteArray &output)
    {
        QList<int> numbers;
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("saved "))
                numbers << line.mid(6).trimmed().toInt();
        }
        return numbers;
    }

    // Every stored bill is whole, every posted line moved the ledger once and
    // has an id of its own, and nothing is left unmarked.
    void expectWholeBills(int linesPerBill)
    {
        const auto bills = db().select(QStringLiteral("SELECT ListNo, COUNT(*) FROM SellFade GROUP BY ListNo"));
        for (const auto &bill : bills)
            EXPECT_EQ(bill.value(1).toInt(), linesPerBill) << "bill " << bill.value(0).toInt();
        const int lines = rowCount(QStringLiteral("SellFade"));
        EXPECT_EQ(rowCount(QStringLiteral("SellFade"), QStringLiteral("Lsbz = 0")), 0);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT Id) FROM SellFade")).toInt(), lines);
        // Each line sells 1 at cost 2, so 200 lines must leave a quantity of -200 and a cost of
        // -400. COALESCE turns the null sum of an empty table into 0.
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost")).toDouble(), -lines);
        EXPECT_EQ(moneyAt(db(), QStringLiteral("SELECT COALESCE(SUM(Cost), 0) FROM TblNearCost")), Currency::fromInt(-2 * lines));
        // The counter may be ahead of the highest stored number, but if it were behind, a number
        // already in use could be handed out again.
        EXPECT_GE(db().scalar(QStringLiteral("SELECT MaxNo FROM DocSet WHERE Id = 6")).toInt(),
                  db().scalar(QStringLiteral("SELECT COALESCE(MAX(ListNo), 0) FROM SellFade")).toInt());
    }
};

} // namespace

// Started by the tests below as a separate process.
TEST(BillSaveWorker, SavesBillsWhenStartedByAProcessTest)
{
    if (qEnvironmentVariableIsEmpty(WorkerVariable))
        GTEST_SKIP() << "runs only as the worker process of BillEngineProcessesTest";
    saveBillsAsWorker();
}

TEST_P(BillEngineProcessesTest, TwoProcessesSavingAtOnceGetDistinctConsecutiveNumbers)
{
    constexpr int Bills = 25;
    constexpr int Lines = 4;
    auto first = startWorker(Bills, Lines);
    auto second = startWorker(Bills, Lines);
    // Both workers are already running before the first wait, so their saves can overlap.
    for (QProcess *process : {first.get(), second.get()}) {
        ASSERT_TRUE(process->waitForFinished(240000));
        EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process->exitCode(), 0);
    }
    QList<int> numbers = savedNumbers(first->readAllStandardOutput()) + savedNumbers(second->readAllStandardOutput());
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), 2 * Bills);
    // Sorted, the numbers of both workers together must be exactly 1 to 50; a duplicate or a gap
    // shifts an entry and fails.
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], i + 1);
    EXPECT_EQ(rowCount(QStringLiteral("SellFade")), 2 * Bills * Lines);
    expectWholeBills(Lines);
}

// Eight workstations saving bills of the same three wares, each bill naming
// them in its own order: no save meets a deadlock it cannot get past, every
// bill is stored under a number of its own, and the ledger of every ware
// holds what its posted lines moved.
TEST_P(BillEngineProcessesTest, EightProcessesSavingSharedWaresNeverLoseABill)
{
    constexpr int Workers = 8;
    constexpr int Bills = 50;
    // Equal to the number of wares, so every bill holds each ware once and each ware ends at -(8 *
    // 50) = -400.
    constexpr int Lines = 3;
    insertWare(db(), {QStringLiteral("B")});
    insertWare(db(), {QStringLiteral("C")});
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < Workers; ++i)
        workers.push_back(startWorker(Bills, Lines, QStringLiteral("A,B,C")));
    QList<int> numbers;
    for (const auto &worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(240000));
        EXPECT_EQ(worker->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(worker->exitCode(), 0);
        numbers += savedNumbers(worker->readAllStandardOutput());
    }
    std::sort(numbers.begin(), numbers.end());
    ASSERT_EQ(numbers.size(), Workers * Bills);
    for (int i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], i + 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MaxNo FROM DocSet WHERE Id = 6")).toInt(), Workers * Bills);
    expectWholeBills(Lines);
    for (const QString &ware : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT Numb FROM TblNearCost WHERE WareCode = ? AND StorageCode = '01'"),
                                     {ware})
                             .toDouble(),
                         -double(Workers * Bills))
            << ware.toStdString();
    }
}

// A workstation that dies during a save leaves the bill whole or not at all.
TEST_P(BillEngineProcessesTest, ProcessKilledDuringSavesLeavesWholeBillsOnly)
{
    constexpr int Lines = 30;
    // The fixed seed repeats the same sequence of delays on each run.
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        // A thousand bills keep the worker busy until it is killed; finishing early would show as
        // a normal exit and fail the check below.
        auto worker = startWorker(1000, Lines);
        QByteArray output;
        // Waits until two saves are reported, and also stops if the worker ends by itself, which
        // would otherwise loop forever.
        while (savedNumbers(output).size() < 2 && worker->state() == QProcess::Running) {
            worker->waitForReadyRead(30000);
            output += worker->readAllStandardOutput();
        }
        // A varying pause of 0 to 40 ms lets the kill land at different points of a save.
        QThread::msleep(std::uniform_int_distribution<int>(0, 40)(random));
        worker->kill();
        ASSERT_TRUE(worker->waitForFinished(30000));
        EXPECT_EQ(worker->exitStatus(), QProcess::CrashExit);
    }
    // Three rounds with at least two reported bills of 30 lines give 180 rows or more; further
    // bills may have been stored before the kill.
    EXPECT_GE(rowCount(QStringLiteral("SellFade")), 6 * Lines);
    expectWholeBills(Lines);
}

INSTANTIATE_ON_BOTH_BACKENDS(BillEngineProcessesTest);
