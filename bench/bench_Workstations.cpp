// Workstations saving bills into one account set at once, each a process of
// its own, as at the counters of a shop: 8 and 32 of them, on SQLite and
// (when RUVA_TEST_PGHOST names a server) on PostgreSQL, in three cases:
// - Usual: purchases of 5 lines each, drawn from 5,000 wares;
// - Contended: purchases naming the same three wares in an order of their own;
// - Selling: sales of those three wares, the stock checked and costed in
//   each posting (no negative stock allowed).
// Each run gives bills per second, the saves that failed and, apart from
// them, the sales refused for lack of stock.

#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/BillWindow.h"
#include "core/LoginState.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DatabaseAdmin.h"
#include "platform/prompt/PromptSeam.h"

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>

using platform::Currency;
using platform::DataSet;
using platform::PromptSeam;
using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

constexpr int BillsPerWorkstation = 40;
constexpr int UsualWareCount = 5000;
constexpr int UsualLinesPerBill = 5;
const QStringList SharedWares { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") };

enum class Case { Usual, Contended, Selling };

QString caseName(Case which)
{
    switch (which) {
    case Case::Usual:
        return QStringLiteral("Usual");
    case Case::Contended:
        return QStringLiteral("Contended");
    case Case::Selling:
        return QStringLiteral("Selling");
    }
    return {};
}

Case caseFromName(const QString &name)
{
    if (name == QLatin1String("Contended"))
        return Case::Contended;
    if (name == QLatin1String("Selling"))
        return Case::Selling;
    return Case::Usual;
}

QString usualWare(int index)
{
    return QStringLiteral("W%1").arg(index, 4, 10, QLatin1Char('0'));
}

class BenchWindow : public IBillWindow
{
public:
    QString storeRoomText() const override { return QStringLiteral("01"); }
};

ServerSettings settingsFor(bool postgres, const QString &dataDir)
{
    ServerSettings settings;
    settings.dataDir = dataDir;
    if (!postgres) {
        settings.serverName = QStringLiteral("(local)");
        return settings;
    }
    settings.serverName = qEnvironmentVariable("RUVA_TEST_PGHOST") + QLatin1Char(':')
        + qEnvironmentVariable("RUVA_TEST_PGPORT", QStringLiteral("5432"));
    settings.user = qEnvironmentVariable("RUVA_TEST_PGUSER", QStringLiteral("postgres"));
    return settings;
}

// The wares of one bill: the three shared ones shuffled, or five distinct
// ones of the usual range.
QStringList waresOfBill(Case which, std::mt19937 &random)
{
    QStringList wares;
    if (which != Case::Usual) {
        wares = SharedWares;
        std::shuffle(wares.begin(), wares.end(), random);
        return wares;
    }
    std::uniform_int_distribution<int> pick(1, UsualWareCount);
    while (wares.size() < UsualLinesPerBill) {
        const QString ware = usualWare(pick(random));
        if (!wares.contains(ware))
            wares.append(ware);
    }
    return wares;
}

// How one workstation's saves ended.
struct Outcome
{
    int saved = 0;
    int refused = 0; // a sale refused for lack of stock
    int failed = 0;
};

// A workstation: connects, says it is ready, waits for the start, saves its
// bills through the bill engine and reports how they ended.
int runWorkstation()
{
    const bool postgres = qEnvironmentVariable("RUVA_BENCH_BACKEND") == QLatin1String("Postgres");
    const Case which = caseFromName(qEnvironmentVariable("RUVA_BENCH_CASE"));
    const bool sales = which == Case::Selling;
    auto db = Connection::openDatabase(
        settingsFor(postgres, qEnvironmentVariable("RUVA_BENCH_DIR")), qEnvironmentVariable("RUVA_BENCH_DB"));
    CurrentUnitSign = 0;
    CurrentUserName = QStringLiteral("bench");
    NumberLen = 2;
    MoneyLen = 2;
    BillSign = QStringLiteral("1");
    SysOption.fill(false);
    const QString kind = sales ? QStringLiteral("XSD") : QStringLiteral("JHD");
    BenchWindow window;
    window.BillListType = kind;
    FrmStockFade = &window;
    FrmSellFade = &window;
    BillLineDatasets().setConnection(db.get());
    DataSet &lines = sales ? BillLineDatasets().TblSellFade : BillLineDatasets().TblStockFade;
    QCheckBox draftBox;
    std::mt19937 random(unsigned(QCoreApplication::applicationPid()));
    Outcome outcome;
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (int bill = 0; bill < BillsPerWorkstation; ++bill) {
        // A refusal answers its message at once instead of waiting for a click.
        PromptSeam::reset();
        for (int answer = 0; answer < 4; ++answer)
            PromptSeam::queueAnswer(1);
        try {
            OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = ?"), lines, { kind });
            for (const QString &ware : waresOfBill(which, random)) {
                lines.append();
                lines.setValue(QStringLiteral("WareCode"), ware);
                lines.setValue(QStringLiteral("CostPrice"), Currency::fromInt(6));
                lines.setValue(QStringLiteral("Numb"), 2.0);
            }
            lines.post();
            if (SaveBill(sales ? 6 : 5, lines, sales ? QStringLiteral("SellFade") : QStringLiteral("StockFade"),
                    &draftBox, 0, 0, 0)) {
                ++outcome.saved;
                continue;
            }
        } catch (const platform::AppError &error) {
            if (error.className() == QLatin1String("EStockShortage")) {
                ++outcome.refused;
                continue;
            }
            std::fprintf(stderr, "save failed: %s\n", error.what());
            ++outcome.failed;
            continue;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "save failed: %s\n", error.what());
            ++outcome.failed;
            continue;
        }
        const QStringList shown = PromptSeam::shownTexts();
        const bool lackOfStock = std::any_of(
            shown.begin(), shown.end(), [](const QString &text) { return text.contains(QStringLiteral("库存")); });
        if (lackOfStock) {
            ++outcome.refused;
        } else {
            std::fprintf(stderr, "save refused: %s\n", qPrintable(shown.join(QLatin1Char(' '))));
            ++outcome.failed;
        }
    }
    BillLineDatasets().setConnection(nullptr);
    FrmStockFade = nullptr;
    FrmSellFade = nullptr;
    std::printf("outcome %d %d %d\n", outcome.saved, outcome.refused, outcome.failed);
    std::fflush(stdout);
    return 0;
}

void seedWares(Connection &db, Case which)
{
    const QString insertWare = QStringLiteral(
        "INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod, BuyPrice, TradePrice, Cess, AgioRate, "
        "UsefulLife) VALUES (?, ?, 1, '0', 6, 7.5, 0.13, 0, 24)");
    platform::db::Transaction transaction(db);
    if (which == Case::Usual) {
        for (int index = 1; index <= UsualWareCount; ++index)
            db.exec(insertWare, { usualWare(index), usualWare(index) });
    } else {
        for (const QString &ware : SharedWares)
            db.exec(insertWare, { ware, ware });
    }
    // The sales draw on stock that outlasts them all.
    if (which == Case::Selling) {
        for (const QString &ware : SharedWares)
            db.exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                                   "VALUES (?, '01', 100000, 6, 600000)"),
                { ware });
    }
    transaction.commit();
}

// Reads a finished workstation's report; one that reported nothing failed
// every bill.
Outcome outcomeOf(QProcess &worker)
{
    Outcome outcome;
    outcome.failed = BillsPerWorkstation;
    const QList<QByteArray> reported = worker.readAllStandardOutput().split('\n');
    for (const QByteArray &line : reported) {
        if (line.startsWith("outcome "))
            std::sscanf(line.constData(), "outcome %d %d %d", &outcome.saved, &outcome.refused, &outcome.failed);
    }
    return outcome;
}

void saveAtOnce(benchmark::State &state, bool postgres, Case which, int workstations)
{
    if (postgres && qEnvironmentVariable("RUVA_TEST_PGHOST").isEmpty()) {
        state.SkipWithError("no PostgreSQL server (RUVA_TEST_PGHOST)");
        return;
    }
    QTemporaryDir folder;
    const ServerSettings settings = settingsFor(postgres, folder.path());
    const QString table = which == Case::Selling ? QStringLiteral("SellFade") : QStringLiteral("StockFade");
    Outcome total;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("benchws_%1_%2").arg(QCoreApplication::applicationPid()).arg(++round);
        platform::db::DatabaseAdmin::createAccountSet(settings, name);
        {
            auto db = Connection::openDatabase(settings, name);
            seedWares(*db, which);
        }
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < workstations; ++i) {
            auto worker = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("RUVA_BENCH_WORKER"), QStringLiteral("1"));
            environment.insert(QStringLiteral("RUVA_BENCH_BACKEND"), postgres ? QStringLiteral("Postgres") : QString());
            environment.insert(QStringLiteral("RUVA_BENCH_DIR"), folder.path());
            environment.insert(QStringLiteral("RUVA_BENCH_DB"), name);
            environment.insert(QStringLiteral("RUVA_BENCH_CASE"), caseName(which));
            worker->setProcessEnvironment(environment);
            worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            worker->start(QCoreApplication::applicationFilePath(), {});
            workers.push_back(std::move(worker));
        }
        for (const auto &worker : workers) {
            while (!worker->canReadLine() && worker->waitForReadyRead(60000)) { }
            worker->readLine();
        }
        state.ResumeTiming();
        // A write only leaves for the pipe while its own process is waited
        // on, so each start is sent at once, not when the one before ends.
        for (const auto &worker : workers)
            worker->write("go\n");
        for (const auto &worker : workers)
            worker->waitForBytesWritten(60000);
        for (const auto &worker : workers)
            worker->waitForFinished(600000);
        state.PauseTiming();
        Outcome runOutcome;
        for (const auto &worker : workers) {
            const Outcome one = outcomeOf(*worker);
            runOutcome.saved += one.saved;
            runOutcome.refused += one.refused;
            runOutcome.failed += one.failed;
        }
        auto db = Connection::openDatabase(settings, name);
        const int stored = db->scalar(QStringLiteral("SELECT COUNT(DISTINCT ListNo) FROM %1").arg(table)).toInt();
        if (stored != runOutcome.saved)
            state.SkipWithError("the bills stored differ from the saves reported");
        db.reset();
        platform::db::DatabaseAdmin::dropDatabase(settings, name);
        total.saved += runOutcome.saved;
        total.refused += runOutcome.refused;
        total.failed += runOutcome.failed;
        state.ResumeTiming();
    }
    state.counters["bills_per_second"] = benchmark::Counter(double(total.saved), benchmark::Counter::kIsRate);
    state.counters["failed_saves"] = total.failed;
    state.counters["refused_for_stock"] = total.refused;
}

void registerRuns()
{
    for (const Case which : { Case::Usual, Case::Contended, Case::Selling }) {
        for (const int workstations : { 8, 32 }) {
            for (const bool postgres : { false, true }) {
                const std::string name = QStringLiteral("saveAtOnce/%1/%2/%3")
                                             .arg(caseName(which))
                                             .arg(workstations)
                                             .arg(QLatin1String(postgres ? "Postgres" : "Sqlite"))
                                             .toStdString();
                benchmark::RegisterBenchmark(
                    name.c_str(), [=](benchmark::State &state) { saveAtOnce(state, postgres, which, workstations); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1);
            }
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("RUVA_BENCH_WORKER"))
        return runWorkstation();
    registerRuns();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
