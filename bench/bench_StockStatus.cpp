// Opening the stock status and the stock ledger of one ware over a generated
// account set of posted lines (RUVA_BENCH_LINES, 1,000,000 by default) in
// the four goods tables: purchases, sales, returns, purchase returns,
// consignment, transfers and cost adjustments of 5,000 wares of the four
// cost methods in 20 rooms, every line costed. Opening the status is the
// cost repair (with nothing left to price, though it still re-reads the
// returns), the status fill and the root list. Each runs first without
// planner statistics, then after ANALYZE, on SQLite and on PostgreSQL when
// RUVA_TEST_PGHOST names a server (vacuumed, as its autovacuum would leave
// the tables).

#include "core/ReturnCost.h"
#include "platform/db/DatabaseAdmin.h"
#include "queries/StockLedger.h"
#include "queries/StockStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

constexpr int Wares = 5000;
constexpr int Rooms = 20;
const LineRounding Rounding { 2, 2 };

int lineCount()
{
    bool ok = false;
    const int lines = qEnvironmentVariableIntValue("RUVA_BENCH_LINES", &ok);
    return ok && lines > 0 ? lines : 1000000;
}

// Every line of a block of 20 ids names the same ware, so a return finds
// its sale (six ids before it) on the bill its SourceNo names.
const QString Ware = QStringLiteral("('W' || ((i / 20) % %1))").arg(Wares);
const QString Room = QStringLiteral("('R' || ((i / 7) % %1))").arg(Rooms);
const QString OtherRoom = QStringLiteral("('R' || ((i / 7 + 1) % %1))").arg(Rooms);
const QString Quantity = QStringLiteral("(1 + i % 7)");
const QString LineColumns = QStringLiteral("Id, ListType, ListNo, HappenDate, WareCode, Numb, BatchNumb, ValidDate, "
                                           "UsefulLife, UnitSign, RedNo, Lsbz, Docket");
const QString LineValues = QStringLiteral("i, %1, i / 20 + 1, '2024-' || CASE WHEN i % 12 < 9 THEN '0' ELSE '' END "
                                          "|| (i % 12 + 1) || '-15', ")
    + Ware + QStringLiteral(", ") + Quantity + QStringLiteral(", 'B' || (i % 3), '2023-06-01', 24, 0, 0, 1, 'bench'");

struct Kind
{
    const char *table;
    const char *code;
    int slot; // i % 20
    QString values;
};

QList<Kind> kinds()
{
    const QString q = Quantity;
    const QString purchase = Room + QStringLiteral(", %1 * 3, 0, 0, 0, NULL").arg(q);
    const QString issue = Room + QStringLiteral(", %1 * 4, 0, %1 * 2, 2, NULL").arg(q);
    const QString back = Room + QStringLiteral(", %1 * 4, 0, %1 * 2, 2, i / 20 + 1").arg(q);
    QList<Kind> list;
    for (int slot : { 0, 1, 2, 3, 4, 5, 19 })
        list << Kind { "StockFade", "JHD", slot, purchase };
    for (int slot : { 6, 7, 8, 9, 10, 11 })
        list << Kind { "SellFade", "XSD", slot, issue };
    list << Kind { "SellFade", "XSTHD", 12, back };
    list << Kind { "StockFade", "JHTHD", 13, issue };
    list << Kind { "Trust", "WTDXD", 14, issue };
    list << Kind { "Trust", "STDXD", 15, purchase };
    for (int slot : { 16, 17 })
        list << Kind { "BorrowLoan", "TJDBD", slot,
            Room + QStringLiteral(", ") + OtherRoom + QStringLiteral(", %1 * 2, 2, %1 * 2, 2").arg(q) };
    list << Kind { "BorrowLoan", "SPTJD", 18, Room + QStringLiteral(", ") + Room
            + QStringLiteral(", %1 * 2 + 1, 2, %1 * 2, 2").arg(q) };
    return list;
}

struct AccountSet
{
    QTemporaryDir folder;
    ServerSettings settings;
    QString name = QStringLiteral("bench_status_%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<Connection> db;

    explicit AccountSet(bool postgres)
    {
        settings.dataDir = folder.path();
        if (postgres) {
            settings.serverName = qEnvironmentVariable("RUVA_TEST_PGHOST") + QLatin1Char(':')
                + qEnvironmentVariable("RUVA_TEST_PGPORT", QStringLiteral("5432"));
            settings.user = qEnvironmentVariable("RUVA_TEST_PGUSER", QStringLiteral("postgres"));
        } else {
            settings.serverName = QStringLiteral("(local)");
        }
        platform::db::DatabaseAdmin::createAccountSet(settings, name);
        db = Connection::openDatabase(settings, name);
        QElapsedTimer timer;
        timer.start();
        generate();
        std::fprintf(stderr, "%s: %d lines generated and the stock tables rebuilt in %.1f s\n",
            postgres ? "PostgreSQL" : "SQLite", lineCount(), timer.elapsed() / 1000.0);
    }

    ~AccountSet()
    {
        db.reset();
        platform::db::DatabaseAdmin::dropDatabase(settings, name);
    }

    void generate()
    {
        {
            platform::db::Transaction transaction(*db);
            db->exec(QStringLiteral("CREATE TABLE BenchN (i INTEGER NOT NULL)"));
            db->exec(QStringLiteral("INSERT INTO BenchN (i) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                    "SELECT i + 1 FROM n WHERE i < %1) SELECT i FROM n")
                         .arg(lineCount()));
            db->exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, StopFlag, PriceMethod) "
                                    "SELECT 'W' || (i - 1), 'ware ' || (i - 1), 1, 0, CAST((i - 1) % 4 AS VARCHAR(1)) "
                                    "FROM BenchN WHERE i <= %1")
                         .arg(Wares));
            for (const Kind &kind : kinds()) {
                const bool move = QLatin1String(kind.table) == QLatin1String("BorrowLoan");
                db->exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, %5 FROM BenchN WHERE i % 20 = %6")
                             .arg(QLatin1String(kind.table), LineColumns,
                                 move ? QStringLiteral("OutStorageCode, ComeStorageCode, PaymentAndTax, Price, Cost, "
                                                       "CostPrice")
                                      : QStringLiteral("StorageCode, PaymentAndTax, AgioSum, Cost, CostPrice, "
                                                       "SourceNo"),
                                 LineValues.arg(QStringLiteral("'%1'").arg(QLatin1String(kind.code))), kind.values)
                             .arg(kind.slot));
            }
            db->exec(QStringLiteral("UPDATE TBLpm SET MaxId = ?"), { lineCount() });
            db->exec(QStringLiteral("DROP TABLE BenchN"));
            transaction.commit();
        }
        RebuildStockTables(*db, Rounding);
        // A server's autovacuum marks the pages of written tables as visible,
        // which lets it read an index alone; the column statistics stay
        // for ANALYZE.
        if (db->isPostgres())
            db->exec(QStringLiteral("VACUUM"));
    }
};

// Generated once per backend and shared by the runs; dropped before the
// application object goes.
std::unique_ptr<AccountSet> sets[2];

AccountSet *accountSet(bool postgres)
{
    std::unique_ptr<AccountSet> &set = sets[postgres ? 1 : 0];
    if (!set)
        set = std::make_unique<AccountSet>(postgres);
    return set.get();
}

AccountSet *prepared(benchmark::State &state, bool postgres, bool analyzed)
{
    if (postgres && qEnvironmentVariable("RUVA_TEST_PGHOST").isEmpty()) {
        state.SkipWithError("no PostgreSQL server (RUVA_TEST_PGHOST)");
        return nullptr;
    }
    AccountSet *set = accountSet(postgres);
    if (analyzed)
        set->db->exec(QStringLiteral("ANALYZE"));
    return set;
}

// The rows the status grid lists under the tree's root.
int rootList(Connection &db, const QString &statusTable)
{
    int rows = 0;
    db.read(QStringLiteral("SELECT S.WareCode, W.WareName, NULLIF(S.StockNumb, 0), NULLIF(S.StockPrice, 0), "
                           "NULLIF(S.StockSum, 0), W.PriceMethod FROM %1 S JOIN WareFile W ON W.WareCode = S.WareCode "
                           "WHERE W.DetailFlag = 1 AND W.StopFlag = 0 AND S.WareCode LIKE ? ESCAPE '\\'")
                .arg(statusTable),
        { QStringLiteral("%") }, [&rows](QSqlQuery &query) {
            while (query.next())
                ++rows;
        });
    return rows;
}

void openStatus(benchmark::State &state, bool postgres, bool analyzed)
{
    AccountSet *set = prepared(state, postgres, analyzed);
    if (!set)
        return;
    Connection &db = *set->db;
    const QString statusTable = CreateStatusTable(db);
    for (auto _ : state) {
        RecalcReturnCosts(db, Rounding);
        FillStorageStatus(db, statusTable, {}, Rounding);
        state.counters["wares"] = rootList(db, statusTable);
    }
}

void repairOnly(benchmark::State &state, bool postgres, bool analyzed)
{
    AccountSet *set = prepared(state, postgres, analyzed);
    if (!set)
        return;
    for (auto _ : state)
        RecalcReturnCosts(*set->db, Rounding);
}

void fillOnly(benchmark::State &state, bool postgres, bool analyzed)
{
    AccountSet *set = prepared(state, postgres, analyzed);
    if (!set)
        return;
    const QString statusTable = CreateStatusTable(*set->db);
    for (auto _ : state)
        FillStorageStatus(*set->db, statusTable, {}, Rounding);
}

void wareLedger(benchmark::State &state, bool postgres, bool analyzed)
{
    AccountSet *set = prepared(state, postgres, analyzed);
    if (!set)
        return;
    for (auto _ : state) {
        const auto rows
            = StockLedgerRows(*set->db, QStringLiteral("W17"), {}, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-31"),
                Rounding);
        state.counters["rows"] = rows.size();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Without planner statistics first, then after ANALYZE, which the
    // analysed runs take on their first call.
    for (const bool postgres : { false, true }) {
        for (const bool analyzed : { false, true }) {
            const std::string suffix = std::string(postgres ? "Postgres" : "Sqlite") + (analyzed ? "Analyzed" : "");
            const std::pair<const char *, void (*)(benchmark::State &, bool, bool)> runs[]
                = { { "openStatus", openStatus }, { "repairOnly", repairOnly }, { "fillOnly", fillOnly },
                      { "wareLedger", wareLedger } };
            for (const auto &[name, run] : runs)
                benchmark::RegisterBenchmark((std::string(name) + "/" + suffix).c_str(), run, postgres, analyzed)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(3);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::unique_ptr<AccountSet> &set : sets)
        set.reset();
    return 0;
}
