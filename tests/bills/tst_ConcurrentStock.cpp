#include "tests/bills/tst_BillWindowFixture.h"

#include "core/AccountSetConnection.h"
#include "platform/app/AppError.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <random>

using namespace billwindows;

namespace {

constexpr const char *WorkerVariable = "RUVA_STOCK_WORKER";
constexpr int Workers = 8;
constexpr int Rounds = 3;
constexpr double Opening = 20; // of each ware
constexpr double PerLine = 2;

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// The typing helpers of the window tests, for the worker, which has no
// account set of its own.
struct Clerk : BillWindowTest
{
    using BillWindowTest::fillHead;
    using BillWindowTest::lineCount;
    using BillWindowTest::typeLine;
};

QByteArray readCommand()
{
    char buffer[64] = {};
    if (!std::fgets(buffer, sizeof buffer, stdin))
        return "end";
    return QByteArray(buffer).trimmed();
}

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

void asUser(const std::function<void()> &event)
{
    try {
        event();
    } catch (const platform::SilentAbort &) {
    }
}

// What one workstation tells of its save.
QByteArray outcomeOf(TFrmSellFade &window, const QStringList &shown, const std::vector<double> &typed)
{
    if (!window.isVisible())
        return "result saved";
    const QString message = shown.isEmpty() ? QString() : shown.last();
    // The posting names the ware after its refusal; the window's own check
    // does not.
    if (!message.contains(QLatin1String("\nA0")))
        return "result refused-window";
    DataSet &lines = window.Lines();
    bool kept = Clerk::lineCount(window) == int(typed.size());
    int i = 0;
    for (lines.first(); kept && !lines.eof(); lines.next())
        kept = lines.fieldByName(QStringLiteral("Numb")).asFloat() == typed[size_t(i++)];
    return kept ? "result refused-posting kept" : "result refused-posting lost";
}

// The worker: a workstation that, round after round, types a sale of both
// wares, says so, waits for the word and saves it, then tells what came of
// the save.
void sellAsWorker()
{
    const auto backend = env("RUVA_STOCK_BACKEND") == QLatin1String("Postgres") ? testing_support::Backend::Postgres
                                                                                : testing_support::Backend::Sqlite;
    PromptSeam::reset();
    PromptSeam::setScripted(true);
    SetKvModalRunner([](QDialog &) { return static_cast<int>(QDialog::Rejected); });
    DM = new TDM;
    auto settings = testing_support::testServerSettings(backend, env("RUVA_STOCK_DIR"));
    settings.masterName = env("RUVA_STOCK_MASTER");
    DM->DBAccinfo = Connection::openMaster(settings);
    DM->bindMaster();
    DM->connectAccountSet(env("RUVA_STOCK_DB"));
    BillLineDatasets().setConnection(&DM->accountSet());
    ComputerName = QStringLiteral("PC") + env("RUVA_STOCK_ID");
    ReadAccountSettings(DM->accountSet(), ComputerName);
    SystemActivated = true;
    SetDecimalFormats(2, 2);
    NumberLen = 2;
    MoneyLen = 2;
    BillDefaultSign = QStringLiteral("1");
    OrderDefaultSign = QStringLiteral("1");
    SysOption[1] = true;
    AccountSetName = env("RUVA_STOCK_DB");
    CurrentUnitSign = 0;
    CurrentUserName = QStringLiteral("张三");
    LoginDate = QStringLiteral("2024-05-06");
    std::mt19937 random(unsigned(QCoreApplication::applicationPid()));
    // A refusal shows its message; every question is answered with its
    // first button.
    const auto answerAll = [] {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        for (int i = 0; i < 8; ++i)
            PromptSeam::queueAnswer(1);
    };
    while (readCommand() == "type") {
        answerAll();
        auto window = std::make_unique<TFrmSellFade>();
        window->BillListType = QStringLiteral("XSD");
        window->BillOpenMode = BillModeNew;
        window->BillListNo = 0;
        window->BillUnitSign = 0;
        window->BillPostDraft = 0;
        window->show();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get(), 1000);
        Clerk::fillHead(*window, QStringLiteral("C01"));
        std::vector<const char *> wares { "A01", "A02" };
        std::shuffle(wares.begin(), wares.end(), random);
        std::vector<double> typed;
        for (const char *ware : wares) {
            // A check that refuses ends its event with the silent abort, as
            // the program's event loop would.
            asUser([&] { Clerk::typeLine(*window, ware, PerLine, "15"); });
            typed.push_back(window->Lines().fieldByName(QStringLiteral("Numb")).asFloat());
        }
        say("typed");
        if (readCommand() != "save")
            break;
        answerAll();
        asUser([&] { window->Pane80->click(); });
        say(outcomeOf(*window, PromptSeam::shownTexts(), typed));
    }
    BillLineDatasets().setConnection(nullptr);
    delete DM;
    DM = nullptr;
}

class ConcurrentStock : public BillWindowTest
{
protected:
    std::unique_ptr<QProcess> startWorker(int id)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(WorkerVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("RUVA_STOCK_BACKEND"),
            GetParam() == testing_support::Backend::Postgres ? QStringLiteral("Postgres") : QStringLiteral("Sqlite"));
        environment.insert(QStringLiteral("RUVA_STOCK_DIR"), testDb().settings().dataDir);
        environment.insert(QStringLiteral("RUVA_STOCK_DB"), testDb().accountSetName());
        environment.insert(QStringLiteral("RUVA_STOCK_MASTER"), testDb().settings().masterName);
        environment.insert(QStringLiteral("RUVA_STOCK_ID"), QString::number(id));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(
            QCoreApplication::applicationFilePath(), { QStringLiteral("--gtest_filter=ConcurrentStockWorker.*") });
        EXPECT_TRUE(process->waitForStarted(30000));
        return process;
    }

    // The next line the worker printed that starts with prefix.
    static QByteArray awaitLine(QProcess &process, const QByteArray &prefix)
    {
        for (;;) {
            while (!process.canReadLine()) {
                if (!process.waitForReadyRead(120000)) {
                    ADD_FAILURE() << "the workstation said no more: " << process.errorString().toStdString();
                    return {};
                }
            }
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(prefix))
                return line;
            if (line.startsWith("result failed")) {
                ADD_FAILURE() << line.toStdString();
                return {};
            }
        }
    }

    void purchaseOpeningStock()
    {
        auto purchase = openWindow(QStringLiteral("JHD"));
        fillHead(*purchase);
        typeLine(*purchase, "A01", Opening, "10");
        typeLine(*purchase, "A02", Opening, "5.5");
        purchase->Pane80->click();
        ASSERT_FALSE(purchase->isVisible()) << shownMessages().join(QLatin1Char('|')).toStdString();
    }
};

} // namespace

// Started by the test below as a workstation of its own.
TEST(ConcurrentStockWorker, SellsWhenStartedByTheStockTest)
{
    if (qEnvironmentVariableIsEmpty(WorkerVariable))
        GTEST_SKIP() << "runs only as a workstation of ConcurrentStock";
    try {
        sellAsWorker();
    } catch (const std::exception &error) {
        say(QByteArray("result failed ") + error.what());
        throw;
    }
}

// Eight workstations type sales of the same two wares, each passing the
// window's check against the stock it sees, and save them at the same
// moment: the posting checks again under the wares' locks, so no room goes
// below zero (negative stock is not allowed), and each refused save is told
// to its workstation with the ware named and its typed lines kept.
TEST_P(ConcurrentStock, SalesSavedAtOnceNeverTakeTheStockBelowZero)
{
    ASSERT_FALSE(SysOption[6]) << "the account set allows no negative stock";
    purchaseOpeningStock();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < Workers; ++i)
        workers.push_back(startWorker(i));
    QMap<QByteArray, int> outcomes;
    for (int round = 0; round < Rounds; ++round) {
        for (const auto &worker : workers)
            worker->write("type\n");
        for (const auto &worker : workers)
            ASSERT_EQ(awaitLine(*worker, "typed"), QByteArray("typed")) << "round " << round;
        // Every sale is typed before any is saved, and all are saved at once
        // while another workstation holds the sales counter a moment: each
        // passes the window's check against the stock it sees, and then
        // they meet in the posting.
        {
            auto other = testDb().openAnotherConnection();
            platform::db::Transaction holding(*other);
            other->exec(QStringLiteral("UPDATE DocSet SET MaxNo = MaxNo WHERE Id = 6"));
            for (const auto &worker : workers)
                worker->write("save\n");
            for (const auto &worker : workers)
                worker->waitForBytesWritten(5000);
            QThread::msleep(2000);
            holding.commit();
        }
        for (const auto &worker : workers) {
            const QByteArray outcome = awaitLine(*worker, "result");
            ASSERT_FALSE(outcome.isEmpty()) << "round " << round;
            ++outcomes[outcome];
        }
    }
    for (const auto &worker : workers) {
        worker->write("end\n");
        worker->closeWriteChannel();
        ASSERT_TRUE(worker->waitForFinished(60000));
        EXPECT_EQ(worker->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(worker->exitCode(), 0);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TblNearCost WHERE Numb < 0")).toInt(), 0);
    const int saved = outcomes.value("result saved");
    // Each saved sale took both wares, and nothing else did.
    for (const char *ware : { "A01", "A02" }) {
        EXPECT_DOUBLE_EQ(ledgerQuantity(ware), Opening - saved * PerLine) << ware;
        EXPECT_DOUBLE_EQ(db().scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM SellFade WHERE WareCode = ?"),
                                 { QString::fromLatin1(ware) })
                             .toDouble(),
            saved * PerLine)
            << ware;
    }
    EXPECT_EQ(saved, int(Opening / PerLine)) << "the stock was sold to the last unit";
    EXPECT_GT(outcomes.value("result refused-posting kept"), 0) << "the saves met in the posting";
    EXPECT_EQ(outcomes.value("result refused-posting lost"), 0);
    int told = 0;
    for (const int count : outcomes)
        told += count;
    EXPECT_EQ(told, Workers * Rounds);
}

INSTANTIATE_ON_BOTH_BACKENDS(ConcurrentStock);
