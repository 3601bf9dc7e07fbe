// Eight workstations saving purchase bills, or sales bills of the same wares
// (the stock checked and costed in each posting, no negative stock allowed),
// into one account set at once, each a process of its own, as at the
// counters of a shop: bills per second on SQLite and (when RUVA_TEST_PGHOST
// names a server) on PostgreSQL. Each bill names the same three wares in an
// order of its own.

#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/BillWindow.h"
#include "core/LoginState.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DatabaseAdmin.h"

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <string>

using platform::Currency;
using platform::DataSet;
using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

constexpr int Workstations = 8;
constexpr int BillsPerWorkstation = 50;
const QStringList Wares{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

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

// A workstation: connects, says it is ready, waits for the start, saves its
// bills through the bill engine.
int runWorkstation()
{
    const bool postgres = qEnvironmentVariable("RUVA_BENCH_BACKEND") == QLatin1String("Postgres");
    auto db = Connection::openDatabase(settingsFor(postgres, qEnvironmentVariable("RUVA_BENCH_DIR")),
                                       qEnvironmentVariable("RUVA_BENCH_DB"));
    CurrentUnitSign = 0;
    CurrentUserName = QStringLiteral("bench");
    NumberLen = 2;
    MoneyLen = 2;
    BillSign = QStringLiteral("1");
    SysOption.fill(false);
    const bool sales = qEnvironmentVariable("RUVA_BENCH_KIND") == QLatin1String("XSD");
    const QString kind = sales ? QStringLiteral("XSD") : QStringLiteral("JHD");
    BenchWindow window;
    window.BillListType = kind;
    FrmStockFade = &window;
    FrmSellFade = &window;
    BillLineDatasets().setConnection(db.get());
    DataSet &lines = sales ? BillLineDatasets().TblSellFade : BillLineDatasets().TblStockFade;
    QCheckBox draftBox;
    std::mt19937 random(unsigned(QCoreApplication::applicationPid()));
    QStringList wares = Wares;
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
    for (int bill = 0; bill < BillsPerWorkstation; ++bill) {
        OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = ?"), lines, {kind});
        std::shuffle(wares.begin(), wares.end(), random);
        for (const QString &ware : wares) {
            lines.append();
            lines.setValue(QStringLiteral("WareCode"), ware);
            lines.setValue(QStringLiteral("CostPrice"), Currency::fromInt(6));
            lines.setValue(QStringLiteral("Numb"), 2.0);
        }
        lines.post();
        SaveBill(sales ? 6 : 5, lines, sales ? QStringLiteral("SellFade") : QStringLiteral("StockFade"), &draftBox, 0,
                 0, 0);
    }
    BillLineDatasets().setConnection(nullptr);
    FrmStockFade = nullptr;
    FrmSellFade = nullptr;
    return 0;
}

void saveAtOnce(benchmark::State &state, bool postgres, bool sales)
{
    if (postgres && qEnvironmentVariable("RUVA_TEST_PGHOST").isEmpty()) {
        state.SkipWithError("no PostgreSQL server (RUVA_TEST_PGHOST)");
        return;
    }
    QTemporaryDir folder;
    const ServerSettings settings = settingsFor(postgres, folder.path());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString name = QStringLiteral("benchws_%1_%2").arg(QCoreApplication::applicationPid()).arg(++round);
        platform::db::DatabaseAdmin::createAccountSet(settings, name);
        {
            auto db = Connection::openDatabase(settings, name);
            for (const QString &ware : Wares)
                db->exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod, BuyPrice, "
                                        "TradePrice, Cess, AgioRate, UsefulLife) VALUES (?, ?, 1, '0', 6, 7.5, 0.13, 0, 24)"),
                         {ware, ware});
            // The sales draw on stock that outlasts them all.
            if (sales) {
                for (const QString &ware : Wares)
                    db->exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                                            "VALUES (?, '01', 100000, 6, 600000)"),
                             {ware});
            }
        }
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < Workstations; ++i) {
            auto worker = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("RUVA_BENCH_WORKER"), QStringLiteral("1"));
            environment.insert(QStringLiteral("RUVA_BENCH_BACKEND"), postgres ? QStringLiteral("Postgres") : QString());
            environment.insert(QStringLiteral("RUVA_BENCH_DIR"), folder.path());
            environment.insert(QStringLiteral("RUVA_BENCH_DB"), name);
            environment.insert(QStringLiteral("RUVA_BENCH_KIND"), sales ? QStringLiteral("XSD") : QStringLiteral("JHD"));
            worker->setProcessEnvironment(environment);
            worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            worker->start(QCoreApplication::applicationFilePath(), {});
            workers.push_back(std::move(worker));
        }
        for (const auto &worker : workers) {
            while (!worker->canReadLine() && worker->waitForReadyRead(30000)) {
            }
            worker->readLine();
        }
        state.ResumeTiming();
        for (const auto &worker : workers)
            worker->write("go\n");
        for (const auto &worker : workers)
            worker->waitForFinished(600000);
        state.PauseTiming();
        auto db = Connection::openDatabase(settings, name);
        const int stored =
            db->scalar(QStringLiteral("SELECT COUNT(DISTINCT ListNo) FROM %1").arg(QLatin1String(sales ? "SellFade" : "StockFade")))
                .toInt();
        if (stored != Workstations * BillsPerWorkstation)
            state.SkipWithError("not every bill was stored");
        db.reset();
        platform::db::DatabaseAdmin::dropDatabase(settings, name);
        state.ResumeTiming();
    }
    state.counters["bills_per_second"] = benchmark::Counter(
        double(state.iterations()) * Workstations * BillsPerWorkstation, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(saveAtOnce, Sqlite, false, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(saveAtOnce, Postgres, true, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(saveAtOnce, SalesSqlite, false, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(saveAtOnce, SalesPostgres, true, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!qEnvironmentVariableIsEmpty("RUVA_BENCH_WORKER"))
        return runWorkstation();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
