// Workstations saving bills into one account set at once, each a process of
// its own, as at the counters of a shop: 8 and 32 of them, on SQLite and
// (when RUVA_TEST_PGHOST names a server) on PostgreSQL, in three cases:
// - Usual: purchases of 5 lines each, drawn from 5,000 wares;
// - Contended: purchases naming the same three wares in an order of their own;
// - Selling: sales of those three wares, the stock checked and costed in
//   each posting (no negative stock allowed).
// Each run gives bills per second, the saves that failed and, apart from
// them, the sales refused for lack of stock, and the round trips a bill
// takes once the statements are prepared, its typing included.
//
// Each case runs first as its floor: the same workstations, through the
// same driver, send only what a bill cannot do without (one statement for
// the number and the line ids, one insert of the lines, one that locks and
// reads the wares' stock rows, one that updates them, the commit), with no
// data sets and no windows. The program's run of the case reports its
// bills per second as a share of the floor's.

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
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

using platform::Currency;
using platform::DataSet;
using platform::PromptSeam;
using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// RUVA_BENCH_BILLS asks for more, for a run long enough to profile.
const int BillsPerWorkstation
    = qEnvironmentVariableIntValue("RUVA_BENCH_BILLS") > 0 ? qEnvironmentVariableIntValue("RUVA_BENCH_BILLS") : 40;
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
    // Over the bills after the first, when every statement is prepared.
    quint64 steadyBills = 0;
    quint64 steadyRoundTrips = 0;
};

// On a server a statement run is one round trip; one prepared afresh takes
// two more, to prepare it and to let it go.
quint64 roundTrips(const Connection &db)
{
    return db.statementsRun() + 2 * db.statementsPrepared();
}

void reportOutcome(const Outcome &outcome)
{
    std::printf("outcome %d %d %d %llu %llu\n", outcome.saved, outcome.refused, outcome.failed,
        static_cast<unsigned long long>(outcome.steadyBills),
        static_cast<unsigned long long>(outcome.steadyRoundTrips));
    std::fflush(stdout);
}

void waitForStart()
{
    std::printf("ready\n");
    std::fflush(stdout);
    std::string go;
    std::getline(std::cin, go);
}

struct FloorLine
{
    QString ware;
    double quantity = 2;
};

// The floor's bill: the least a bill needs, its statements fixed. On a
// server the number and the ids come in one statement of their own
// transaction, not waiting for the disk; SQLite, which writes one
// transaction at a time, takes them in the bill's. True when stored, false
// when refused for lack of stock.
bool saveFloorBill(Connection &db, bool sales, std::vector<FloorLine> lines)
{
    // Rows are locked and written in key order, as the posting does.
    std::sort(lines.begin(), lines.end(), [](const FloorLine &a, const FloorLine &b) { return a.ware < b.ware; });
    const int count = int(lines.size());
    const QString kind = sales ? QStringLiteral("XSD") : QStringLiteral("JHD");
    const int docSetId = sales ? 6 : 5;
    const QString marks = QStringList(count, QStringLiteral("?")).join(QLatin1Char(','));
    QVariantList wares;
    for (const FloorLine &line : lines)
        wares << line.ware;
    std::optional<platform::db::Transaction> transaction;
    QVariantList counters;
    if (db.isPostgres()) {
        counters
            = db.rowValues(QStringLiteral("WITH s AS (SELECT set_config('synchronous_commit', 'off', true) AS v), "
                                          "n AS (UPDATE DocSet SET MaxNo = MaxNo + 1 WHERE Id = ? RETURNING MaxNo), "
                                          "i AS (UPDATE TBLpm SET MaxId = MaxId + ? RETURNING MaxId) "
                                          "SELECT (SELECT MaxNo FROM n), (SELECT MaxId FROM i) FROM s"),
                    { docSetId, count })
                  .front();
        transaction.emplace(db);
    } else {
        transaction.emplace(db);
        counters << db.rowValues(QStringLiteral("UPDATE DocSet SET MaxNo = MaxNo + 1 WHERE Id = ? RETURNING MaxNo"),
                          { docSetId })
                        .front()
                        .front()
                 << db.rowValues(QStringLiteral("UPDATE TBLpm SET MaxId = MaxId + ? RETURNING MaxId"), { count })
                        .front()
                        .front();
    }
    const int number = counters.at(0).toInt();
    const int firstId = counters.at(1).toInt() - count + 1;
    QVariantList lineValues;
    for (int i = 0; i < count; ++i)
        lineValues << firstId + i << kind << number << lines[size_t(i)].ware << QStringLiteral("01")
                   << lines[size_t(i)].quantity << 6 << 12 << 6 << 12 << QStringLiteral("bench");
    db.rowValues(QStringLiteral("INSERT INTO %1 (Id, ListType, ListNo, UnitSign, Lsbz, Sign, WareCode, StorageCode, "
                                "Numb, ExTaxPrice, PaymentAndTax, CostPrice, Cost, Lister) VALUES %2")
                     .arg(sales ? QStringLiteral("SellFade") : QStringLiteral("StockFade"),
                         QStringList(count, QStringLiteral("(?, ?, ?, 0, 1, '1', ?, ?, ?, ?, ?, ?, ?, ?)"))
                             .join(QLatin1Char(','))),
        lineValues);
    const auto held = db.rowValues(QStringLiteral("SELECT WareCode, Numb FROM TblNearCost WHERE WareCode IN (%1) "
                                                  "AND StorageCode = '01' ORDER BY WareCode%2")
                                       .arg(marks, db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString()),
        wares);
    if (sales) {
        for (const FloorLine &line : lines) {
            const auto row = std::find_if(
                held.begin(), held.end(), [&](const QVariantList &r) { return r.at(0).toString() == line.ware; });
            if (row == held.end() || row->at(1).toDouble() < line.quantity)
                return false; // the transaction rolls back
        }
    }
    QVariantList moves;
    for (const FloorLine &line : lines)
        moves << line.ware << (sales ? -line.quantity : line.quantity) << (sales ? -12 : 12);
    db.rowValues(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) VALUES %1 "
                                "ON CONFLICT (WareCode, StorageCode) DO UPDATE SET "
                                "Numb = TblNearCost.Numb + excluded.Numb, Cost = TblNearCost.Cost + excluded.Cost")
                     .arg(QStringList(count, QStringLiteral("(?, '01', ?, 6, ?)")).join(QLatin1Char(','))),
        moves);
    transaction->commit();
    return true;
}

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
    // The bill window is open before its first bill: the ware lookup its
    // grid fills from is read when it opens, not with a bill.
    OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = ?"), lines, { kind });
    waitForStart();
    quint64 steadyFrom = 0;
    for (int bill = 0; bill < BillsPerWorkstation; ++bill) {
        if (bill == 1)
            steadyFrom = roundTrips(*db);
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
    outcome.steadyBills = BillsPerWorkstation - 1;
    outcome.steadyRoundTrips = roundTrips(*db) - steadyFrom;
    BillLineDatasets().setConnection(nullptr);
    FrmStockFade = nullptr;
    FrmSellFade = nullptr;
    reportOutcome(outcome);
    return 0;
}

// A workstation of the floor: the same bills through the same driver, each
// by the floor's statements alone.
int runFloorWorkstation()
{
    const bool postgres = qEnvironmentVariable("RUVA_BENCH_BACKEND") == QLatin1String("Postgres");
    const Case which = caseFromName(qEnvironmentVariable("RUVA_BENCH_CASE"));
    auto db = Connection::openDatabase(
        settingsFor(postgres, qEnvironmentVariable("RUVA_BENCH_DIR")), qEnvironmentVariable("RUVA_BENCH_DB"));
    std::mt19937 random(unsigned(QCoreApplication::applicationPid()));
    Outcome outcome;
    waitForStart();
    quint64 steadyFrom = 0;
    for (int bill = 0; bill < BillsPerWorkstation; ++bill) {
        if (bill == 1)
            steadyFrom = roundTrips(*db);
        std::vector<FloorLine> lines;
        for (const QString &ware : waresOfBill(which, random))
            lines.push_back({ ware, 2 });
        try {
            if (saveFloorBill(*db, which == Case::Selling, lines))
                ++outcome.saved;
            else
                ++outcome.refused;
        } catch (const std::exception &error) {
            std::fprintf(stderr, "floor save failed: %s\n", error.what());
            ++outcome.failed;
        }
    }
    outcome.steadyBills = BillsPerWorkstation - 1;
    outcome.steadyRoundTrips = roundTrips(*db) - steadyFrom;
    reportOutcome(outcome);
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
        if (!line.startsWith("outcome "))
            continue;
        unsigned long long bills = 0;
        unsigned long long trips = 0;
        std::sscanf(line.constData(), "outcome %d %d %d %llu %llu", &outcome.saved, &outcome.refused, &outcome.failed,
            &bills, &trips);
        outcome.steadyBills = bills;
        outcome.steadyRoundTrips = trips;
    }
    return outcome;
}

// The floor's bills per second by case, workstations and backend, for the
// program's run of the same case to compare with.
std::map<std::string, double> &floorRates()
{
    static std::map<std::string, double> rates;
    return rates;
}

std::string caseKey(Case which, int workstations, bool postgres)
{
    return QStringLiteral("%1/%2/%3")
        .arg(caseName(which))
        .arg(workstations)
        .arg(QLatin1String(postgres ? "Postgres" : "Sqlite"))
        .toStdString();
}

void saveAtOnce(benchmark::State &state, bool postgres, Case which, int workstations, bool floor)
{
    if (postgres && qEnvironmentVariable("RUVA_TEST_PGHOST").isEmpty()) {
        state.SkipWithError("no PostgreSQL server (RUVA_TEST_PGHOST)");
        return;
    }
    QTemporaryDir folder;
    const ServerSettings settings = settingsFor(postgres, folder.path());
    const QString table = which == Case::Selling ? QStringLiteral("SellFade") : QStringLiteral("StockFade");
    Outcome total;
    std::chrono::nanoseconds elapsed { 0 };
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
            environment.insert(QStringLiteral("RUVA_BENCH_FLOOR"), floor ? QStringLiteral("1") : QString());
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
        const auto started = std::chrono::steady_clock::now();
        // A write only leaves for the pipe while its own process is waited
        // on, so each start is sent at once, not when the one before ends.
        for (const auto &worker : workers)
            worker->write("go\n");
        for (const auto &worker : workers)
            worker->waitForBytesWritten(60000);
        for (const auto &worker : workers)
            worker->waitForFinished(600000);
        elapsed += std::chrono::steady_clock::now() - started;
        state.PauseTiming();
        Outcome runOutcome;
        for (const auto &worker : workers) {
            const Outcome one = outcomeOf(*worker);
            runOutcome.saved += one.saved;
            runOutcome.refused += one.refused;
            runOutcome.failed += one.failed;
            runOutcome.steadyBills += one.steadyBills;
            runOutcome.steadyRoundTrips += one.steadyRoundTrips;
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
        total.steadyBills += runOutcome.steadyBills;
        total.steadyRoundTrips += runOutcome.steadyRoundTrips;
        state.ResumeTiming();
    }
    state.counters["bills_per_second"] = benchmark::Counter(double(total.saved), benchmark::Counter::kIsRate);
    state.counters["failed_saves"] = total.failed;
    state.counters["refused_for_stock"] = total.refused;
    // Refused bills take their round trips too; every bill counts.
    if (total.steadyBills > 0)
        state.counters["round_trips_per_bill"] = double(total.steadyRoundTrips) / double(total.steadyBills);
    const double seconds = double(elapsed.count()) / 1e9;
    const double rate = seconds > 0 ? total.saved / seconds : 0;
    const std::string key = caseKey(which, workstations, postgres);
    if (floor) {
        floorRates()[key] = rate;
        return;
    }
    const auto found = floorRates().find(key);
    if (found != floorRates().end() && found->second > 0)
        state.counters["share_of_floor"] = rate / found->second;
}

// Each case's floor runs just before the program's run of it, so that both
// meet the machine as it is then.
void registerRuns()
{
    for (const Case which : { Case::Usual, Case::Contended, Case::Selling }) {
        for (const int workstations : { 8, 32 }) {
            for (const bool postgres : { false, true }) {
                for (const bool floor : { true, false }) {
                    const std::string name
                        = "saveAtOnce/" + caseKey(which, workstations, postgres) + (floor ? "/floor" : "");
                    benchmark::RegisterBenchmark(name.c_str(),
                        [=](benchmark::State &state) { saveAtOnce(state, postgres, which, workstations, floor); })
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime()
                        ->Iterations(1);
                }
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
        return qEnvironmentVariableIsEmpty("RUVA_BENCH_FLOOR") ? runWorkstation() : runFloorWorkstation();
    registerRuns();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
