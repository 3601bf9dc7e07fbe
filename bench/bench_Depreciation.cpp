// One period's depreciation over 10,000 cards of mixed methods, against
// updating the same rows raw in one transaction, on SQLite (and on
// PostgreSQL when RUVA_TEST_PGHOST names a server).

#include "wages/Depreciation.h"

#include "bench/BenchAccountSet.h"
#include "platform/db/DatabaseAdmin.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// Times wages::DepreciatePeriod over made-up cards and sets it against two plain updates per card
// on the same tables. The account set's constructor inserts the cards, creates their balances for
// the period and records some work on them, so both benchmarks start from the same state. The
// depreciation run changes that state, and reopenPeriod() puts it back, untimed, before every
// iteration. Setup and runs share the same year and period constants, because the balances created
// for one period are the ones the runs must find.
constexpr int Cards = 10000;
constexpr int Year = 2025;
constexpr int Period = 6;

struct AccountSet : bench::ScratchAccountSet
{
    explicit AccountSet(bool postgres)
        : ScratchAccountSet(QStringLiteral("bench_dep"), postgres)
    {
        // The one entry that all cards refer to by its code A1, so it goes in before them.
        db->exec(QStringLiteral("INSERT INTO FixedList (FixedCode, FixedName, FixedAccount, ClearAccount) "
                                "VALUES ('A1', 'A', '1501', '1701')"));
        const char *methods[] = { "2", "3", "4", "5" };
        platform::db::Transaction transaction(*db);
        for (int i = 0; i < Cards; ++i) {
            // Deals the four methods out in turn, which gives 2,500 cards of each.
            const QString method = QLatin1String(methods[i % 4]);
            // The first card gets the code 2024000001 and 12000 for StanMoney, AlterDep and
            // CutAlterDep alike. Cards of method 3 carry a TotalWork of 1000 and no UseAge; the
            // others have a UseAge of 5 and no TotalWork.
            db->exec(QStringLiteral("INSERT INTO FixedCard (FixedCardCode, FCardYear, Period, FixedCode, State, FDate, "
                                    "BeginDate, StanMoney, AlterDep, NetWorth, ClearCost, AddDeprection, CutAlterDep, "
                                    "DepMethod, UseAge, TotalWork) VALUES (?, '2024', 1, 'A1', '1', '2024-03-10', "
                                    "'2024-03-10', ?, ?, 0, 0, 0, ?, ?, ?, ?)"),
                { QStringLiteral("2024%1").arg(i + 1, 6, 10, QLatin1Char('0')), 12000 + i, 12000 + i, 12000 + i, method,
                    method == QLatin1String("3") ? 0 : 5, method == QLatin1String("3") ? 1000.0 : 0.0 });
        }
        transaction.commit();
        // Called only after the cards are committed, and before the update below, which needs the
        // balance rows to be there.
        wages::AddPeriodBalances(*db, Year, Period);
        // Gives each balance row a work figure of 7, to go with the TotalWork of 1000 on the cards
        // of method 3.
        db->exec(QStringLiteral("UPDATE FixedBalance SET NowWork = 7"));
    }

    // Undoes a run by setting the period's amount and the card's sum to zero and copying AlterDep
    // back into CutAlterDep, which is how the constructor left them. Both tables change in one
    // transaction, and NowWork stays as it is.
    void reopenPeriod()
    {
        platform::db::Transaction transaction(*db);
        db->exec(QStringLiteral("UPDATE FixedBalance SET NowDeprection = 0"));
        db->exec(QStringLiteral("UPDATE FixedCard SET AddDeprection = 0, CutAlterDep = AlterDep"));
        transaction.commit();
    }
};

void depreciate(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    for (auto _ : state) {
        // The reset isn't part of what is measured, but without it the second iteration would meet
        // cards that are already depreciated.
        state.PauseTiming();
        set.reopenPeriod();
        state.ResumeTiming();
        const auto run = wages::DepreciatePeriod(*set.db, Year, Period, 2);
        // The rate below counts all cards, so a run that posted fewer must not pass as a result.
        if (run.posted != Cards)
            state.SkipWithError("not every card was depreciated");
    }
    state.counters["rows_per_second"]
        = benchmark::Counter(double(state.iterations()) * Cards, benchmark::Counter::kIsRate);
}

// The same two updates per card, raw, in one transaction.
void rawUpdate(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    // The ids are collected before the loop, so the timing holds nothing but the updates and their
    // transaction.
    QList<int> ids;
    for (const auto &row : set.db->select(QStringLiteral("SELECT FixedCardID FROM FixedCard ORDER BY FixedCardID")))
        ids.append(row.value(0).toInt());
    for (auto _ : state) {
        platform::db::Transaction transaction(*set.db);
        for (const int id : ids) {
            set.db->exec(QStringLiteral("UPDATE FixedBalance SET NowDeprection = ? WHERE FixedCardID = ? "
                                        "AND FixedPeriod = ? AND FixedYear = ?"),
                { "10.0000", id, Period, Year });
            // There is no reset between iterations: AddDeprection is overwritten with the same
            // value, while CutAlterDep drops by 10 each time, from 12000 to 11970 on the first
            // card after three.
            set.db->exec(
                QStringLiteral("UPDATE FixedCard SET AddDeprection = ?, CutAlterDep = COALESCE(CutAlterDep, 0) "
                               "- ? WHERE FixedCardID = ?"),
                { "10.0000", "10.0000", id });
        }
        transaction.commit();
    }
    // Counts cards, not statements: three iterations make 30,000, though 60,000 updates were run.
    // That keeps the figure comparable with depreciate().
    state.counters["rows_per_second"]
        = benchmark::Counter(double(state.iterations()) * Cards, benchmark::Counter::kIsRate);
}

} // namespace

// Wall-clock time is used because a database server works in its own process, whose CPU time
// wouldn't show here.
BENCHMARK_CAPTURE(depreciate, sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(rawUpdate, sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(depreciate, postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(rawUpdate, postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    return bench::RunBenchmarks(argc, argv);
}
