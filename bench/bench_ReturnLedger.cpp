// Rebuilding a shop's return ledgers from 20,000 posted purchase-return
// lines, on SQLite (and on PostgreSQL when RUVA_TEST_PGHOST names a server):
// the first rebuild against inserting the same ledger rows raw in one
// transaction, and a second rebuild with no new bills, which writes nothing.

#include "bench/BenchAccountSet.h"
#include "gsp/ReturnLedger.h"
#include "platform/db/DatabaseAdmin.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// Times BuildReturnLedger over a scratch account set filled with posted purchase-return lines. One
// benchmark empties the ledger before each iteration so that every row has to be written, another
// leaves it complete so that nothing is new, and the third inserts the finished ledger rows by
// hand as the yardstick. All three read the same bills, which the account set's constructor makes,
// and the last two need one untimed rebuild before their loop.
constexpr int ReturnLines = 20000;
constexpr int LinesPerBill = 20;
// Has to equal the ListType written out in the constructor's INSERT, or the rebuild would find no
// bills of this kind.
const QString Kind = QStringLiteral("JHTHD");

struct AccountSet : bench::ScratchAccountSet
{
    explicit AccountSet(bool postgres)
        : ScratchAccountSet(QStringLiteral("bench_ledger"), postgres)
    {
        platform::db::Transaction transaction(*db);
        for (int i = 0; i < ReturnLines; ++i) {
            const int bill = i / LinesPerBill + 1;
            // Derived from the bill number, so all lines of a bill share one date: bill 30 gets
            // 2024-07-03. The day stays between 1 and 28, which is valid in every month.
            const QString date = QStringLiteral("2024-%1-%2")
                                     .arg(bill % 12 + 1, 2, 10, QLatin1Char('0'))
                                     .arg(bill % 28 + 1, 2, 10, QLatin1Char('0'));
            // The ware code cycles through 500 wares and the quantity through 1 to 7, so it is
            // never zero.
            db->exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, HappenDate, Unit, WareCode, BatchNumb, "
                                    "Numb, Lister, Sign, Lsbz, UnitSign) VALUES ('JHTHD', ?, ?, 'S01', ?, '240101', "
                                    "?, 'P01', '1', 1, 0)"),
                { bill, date, QStringLiteral("W%1").arg(i % 500, 4, 10, QLatin1Char('0')), 1.0 + i % 7 });
        }
        transaction.commit();
    }
};

void firstRebuild(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    for (auto _ : state) {
        state.PauseTiming();
        // Without emptying the ledger, every iteration after the first would be a rebuild with
        // nothing to insert. The timer is paused, so the delete isn't counted.
        set.db->exec(QStringLiteral("DELETE FROM sBackAccount"));
        state.ResumeTiming();
        const ReturnLedgerChanges changes = BuildReturnLedger(*set.db, Kind, 0);
        state.counters["inserted"] = changes.inserted;
    }
    // The library multiplies the line count by the iterations itself and divides by the measured
    // time, so the plain constant is passed.
    state.counters["rows/s"] = benchmark::Counter(ReturnLines, benchmark::Counter::kIsIterationInvariantRate);
}

void secondRebuild(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    // Brings the ledger up to date before timing, so that the loop only meets bills it has already
    // taken in.
    BuildReturnLedger(*set.db, Kind, 0);
    for (auto _ : state) {
        const ReturnLedgerChanges changes = BuildReturnLedger(*set.db, Kind, 0);
        // Adds up all three kinds of change; anything above 0 shows that a repeated rebuild still
        // wrote to the ledger. The counter keeps the value of the last iteration.
        state.counters["written"] = changes.inserted + changes.refreshed + changes.dropped;
    }
}

// The same ledger rows inserted one statement each, prepared once, in one transaction.
void rawInsert(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    BuildReturnLedger(*set.db, Kind, 0);
    // Reads back what a real rebuild wrote, so the raw inserts store the same values. The ten
    // columns stand in the same order as in the INSERT below, which binds them by position.
    const platform::db::Rows rows = set.db->select(QStringLiteral(
        "SELECT GspType, GspNo, HappenDate, GspLister, WareCode, UnitSign, CorpCode, BatchNumb, Numb, SourceANo FROM "
        "sBackAccount"));
    for (auto _ : state) {
        state.PauseTiming();
        set.db->exec(QStringLiteral("DELETE FROM sBackAccount"));
        state.ResumeTiming();
        // Opened after the timer resumes, so its start and commit count as part of the raw insert.
        platform::db::Transaction transaction(*set.db);
        for (const platform::db::Row &row : rows) {
            QVariantList values;
            for (int i = 0; i < row.count(); ++i)
                values << row.value(i);
            set.db->exec(QStringLiteral("INSERT INTO sBackAccount (GspType, GspNo, HappenDate, GspLister, WareCode, "
                                        "UnitSign, CorpCode, BatchNumb, Numb, SourceANo) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                        "?, ?, ?)"),
                values);
        }
        transaction.commit();
    }
    state.counters["rows/s"] = benchmark::Counter(ReturnLines, benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Real time includes the work of a server process, and three iterations are fixed so that each run
// does the same amount of work.
BENCHMARK_CAPTURE(firstRebuild, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(rawInsert, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(secondRebuild, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(firstRebuild, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(rawInsert, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(secondRebuild, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::RunBenchmarks(argc, argv);
}
