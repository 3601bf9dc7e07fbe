// The retail counter over 50,000 wares: a scanned bar code and a typed ware
// code to a filled line, the start of the next order, and the commit of an
// order, on SQLite (and on PostgreSQL when RUVA_TEST_PGHOST names a server).

#include "core/AccountSettings.h"
#include "core/CounterRoom.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/DatabaseAdmin.h"
#include "platform/prompt/PromptSeam.h"
#include "retail/UntRetail.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// Drives the real retail window through its own handlers and times the steps of a sale. Counter
// sets up all the window needs, namely databases, wares, stock and the program's global settings,
// and takes the databases down again at the end. The two line benchmarks start a new order after
// every twenty lines with the timer paused, and bracket each timed step with RoundTripCount to
// report statements sent per line. The commit benchmark enters five lines untimed and times the
// final click alone. The global DM links these parts, so only one Counter may exist at a time.
constexpr int WareCount = 50000;

struct Counter
{
    // Declared first and so destroyed last, after everything that may still use the files in it.
    QTemporaryDir folder;
    ServerSettings settings;
    // The process id in the name keeps two runs on the same server from using each other's
    // databases.
    QString name = QStringLiteral("bret%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<TFrmRetail> window;

    explicit Counter(bool postgres)
    {
        settings.dataDir = folder.path();
        if (postgres) {
            settings.serverName = qEnvironmentVariable("RUVA_TEST_PGHOST") + QLatin1Char(':')
                + qEnvironmentVariable("RUVA_TEST_PGPORT", QStringLiteral("5432"));
            settings.user = qEnvironmentVariable("RUVA_TEST_PGUSER", QStringLiteral("postgres"));
            // A master database of its own, named after this run, so that dropping it at the end
            // touches no other.
            settings.masterName = name + QStringLiteral("m");
        } else {
            settings.serverName = QStringLiteral("(local)");
        }
        if (postgres)
            platform::db::DatabaseAdmin::createEmptyDatabase(settings, settings.masterName);
        else
            platform::db::DatabaseAdmin::createMasterIfMissing(settings);
        platform::db::DatabaseAdmin::createAccountSet(settings, name);
        // The order matters: the master connection is stored in DM, its tables are built through
        // it, and only then is it bound and the account set connected.
        DM = new TDM;
        DM->DBAccinfo = Connection::openMaster(settings);
        platform::db::DatabaseAdmin::buildMaster(*DM->DBAccinfo);
        DM->bindMaster();
        DM->connectAccountSet(name);
        Connection &db = DM->accountSet();
        platform::db::Transaction transaction(db);
        db.exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) "
                               "VALUES ('bench', 'bench', 0)"));
        // Inserts 500 wares per statement, 100 statements in all. WareCount has to stay a multiple
        // of 500, or the last batch would run past it.
        for (int first = 0; first < WareCount; first += 500) {
            QStringList rows;
            // The padded number replaces every %1 in the row: ware 42 gets the code W000042 and
            // the bar code 69000042.
            for (int i = first; i < first + 500; ++i)
                rows << QStringLiteral("('W%1', 'Ware %1', 'W%1', 1, 12.5, 0.1, '69%1')")
                            .arg(i, 6, 10, QLatin1Char('0'));
            db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, ShortName, DetailFlag, RetailPrice, "
                                   "AgioRate, BarCode) VALUES ")
                + rows.join(u','));
        }
        // The counter room holds every ware, so each scan passes the stock
        // check a shop that forbids negative stock makes.
        db.exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                               "SELECT WareCode, ?, 1000000, 5, 5000000 FROM WareFile"),
            { CounterRoomCode(0) });
        transaction.commit();
        // These globals are filled in before the window is constructed, as they would be after a
        // login.
        RetailPrefix = QStringLiteral("LS_BENCH");
        UpdatePosPrefix(db);
        CurrentUserName = QStringLiteral("bench");
        AccountSetName = name;
        LoginDate = QStringLiteral("2024-05-06");
        MoneyLen = NumberLen = 2;
        SetDecimalFormats(2, 2);
        FormKind = QStringLiteral("Retail");
        // Switched on before the window exists, so that prompts take queued answers instead of
        // waiting for a user.
        platform::PromptSeam::setScripted(true);
        window = std::make_unique<TFrmRetail>();
        window->ReceiptPrintOn = false;
        window->show();
    }

    ~Counter()
    {
        // Queued ahead of closing, so a question asked on the way out finds its answer.
        platform::PromptSeam::queueAnswer(1);
        // The window goes while DM still exists, and DM goes before its database is dropped, so no
        // connection of this program is left open on it.
        window.reset();
        delete DM;
        DM = nullptr;
        platform::db::DatabaseAdmin::dropDatabase(settings, name);
        // An embedded master needs no drop, because it lies in the temporary folder and goes with
        // it.
        if (!settings.isEmbedded())
            platform::db::DatabaseAdmin::dropDatabase(settings, settings.masterName);
    }

    // Must pad exactly as the insert in the constructor does, or the codes would match no ware.
    static QString code(int i) { return QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0')); }

    // The first line written reads the shape of the window's work table;
    // the steps timed are those of a counter at work.
    void warmUp()
    {
        // Dropping the leading W and adding 69 turns a ware code into its bar code: W049999
        // becomes 69049999, the last ware.
        window->EdtBarCode->setText(QStringLiteral("69") + code(WareCount - 1).mid(1));
        window->EdtBarCodeEnter();
    }

    // Discards the order and starts the next one.
    void nextOrder()
    {
        // The answer must be queued before the click, since the handler may ask before it returns.
        platform::PromptSeam::queueAnswer(1);
        window->PnlDelClick();
    }
};

bool hasServer(bool postgres)
{
    // SQLite needs no server; for PostgreSQL the host variable must be set and not empty.
    return !postgres || !qEnvironmentVariableIsEmpty("RUVA_TEST_PGHOST");
}

// On a server a statement run is one round trip; one prepared afresh takes
// two more, to prepare it and to let it go.
quint64 roundTrips()
{
    const Connection &db = DM->accountSet();
    // Ten statements run, two of them prepared afresh, count as 10 + 2 * 2 = 14 trips.
    return db.statementsRun() + 2 * db.statementsPrepared();
}

// The round trips of the timed steps, per step.
class RoundTripCount
{
public:
    // Stores the running total as a baseline, and pause() adds the difference: from 100 to 107
    // adds 7. Each pause() needs its own resume() before it, or the earlier trips are counted
    // again.
    void resume() { m_from = roundTrips(); }
    void pause() { m_trips += roundTrips() - m_from; }
    void report(benchmark::State &state) const
    {
        // Avoids a division by zero when no iteration was run.
        if (state.iterations() > 0)
            state.counters["round_trips"] = double(m_trips) / double(state.iterations());
    }

private:
    quint64 m_from = 0;
    quint64 m_trips = 0;
};

void scanToLine(benchmark::State &state, bool postgres)
{
    if (!hasServer(postgres)) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    Counter counter(postgres);
    counter.warmUp();
    RoundTripCount trips;
    int i = 0;
    for (auto _ : state) {
        // Also true for the first iteration, so the line left by warmUp() is discarded before
        // anything is timed. The order never grows beyond twenty lines, which keeps the steps
        // comparable.
        if (i % 20 == 0) {
            state.PauseTiming();
            counter.nextOrder();
            state.ResumeTiming();
        }
        trips.resume();
        // Steps through the wares by 7: numbers 0, 7, 14 and so on. As 7 shares no factor with
        // 50,000, every ware comes up once before one repeats, and neighbouring scans ask for
        // different wares.
        counter.window->EdtBarCode->setText(QStringLiteral("69") + Counter::code(i++ * 7 % WareCount).mid(1));
        counter.window->EdtBarCodeEnter();
        trips.pause();
    }
    trips.report(state);
}

void typedCodeToLine(benchmark::State &state, bool postgres)
{
    if (!hasServer(postgres)) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    Counter counter(postgres);
    counter.warmUp();
    platform::DataSetModel *model = counter.window->GridModel();
    RoundTripCount trips;
    int i = 0;
    for (auto _ : state) {
        if (i % 20 == 0) {
            state.PauseTiming();
            counter.nextOrder();
            state.ResumeTiming();
        }
        trips.resume();
        // Looked up anew in each iteration, because NewItemLine() below moves the entry on to
        // another line.
        const QModelIndex cell = model->index(DM->QryPosOrderItems.recNo(), model->columnOf(QStringLiteral("Cargoid")));
        model->setData(cell, Counter::code(i++ * 13 % WareCount));
        // Called directly, as no keyboard or focus event drives the grid here.
        counter.window->DBGridItemColExit();
        counter.window->NewItemLine();
        trips.pause();
    }
    trips.report(state);
}

void nextOrderStarts(benchmark::State &state, bool postgres)
{
    if (!hasServer(postgres)) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    Counter counter(postgres);
    for (auto _ : state)
        counter.nextOrder();
}

void commitOrder(benchmark::State &state, bool postgres)
{
    if (!hasServer(postgres)) {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    Counter counter(postgres);
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration needs a new set of lines, because the click below commits the order.
        // They are wares 0, 101, 202, 303 and 404.
        for (int line = 0; line < 5; ++line) {
            counter.window->EdtBarCode->setText(QStringLiteral("69") + Counter::code(line * 101).mid(1));
            counter.window->EdtBarCodeEnter();
        }
        counter.window->EdtSSubTotal->setText(QStringLiteral("1000"));
        state.ResumeTiming();
        counter.window->PnlNewClick();
    }
}

} // namespace

// The library may call the function several times to settle on an iteration count, and again for
// each repetition; each call builds a new Counter with all its wares.
BENCHMARK_CAPTURE(scanToLine, Sqlite, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(typedCodeToLine, Sqlite, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(nextOrderStarts, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(commitOrder, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(scanToLine, Postgres, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(typedCodeToLine, Postgres, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK_CAPTURE(nextOrderStarts, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(commitOrder, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window is made of widgets, so a full QApplication is needed, and it must exist before
    // the first Counter.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
