// Calculating a pay run of 2,000 persons with 10 formulas and income tax,
// against updating the same rows raw in one transaction, on SQLite (and on
// PostgreSQL when RUVA_TEST_PGHOST names a server).

#include "wages/WagesCalc.h"
#include "wages/WagesRuns.h"

#include "bench/BenchAccountSet.h"
#include "platform/db/DatabaseAdmin.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// Both benchmarks build their own seeded account set before the timed loop starts, so creating the
// run and its rows stays out of the figures. One then has the wages module price the run from its
// saved formulas, while the other writes fixed values to the same rows, so the gap between their
// row rates is the cost of the calculation over plain writing. As no iteration count is fixed, the
// library may call each function several times, and every call seeds afresh.
constexpr int Persons = 2000;

struct AccountSet : bench::ScratchAccountSet
{
    // Handed to CreateRun, then used as the WagesListID of the seeded rows and as the run that
    // calculate prices.
    int run = 0;

    explicit AccountSet(bool postgres)
        : ScratchAccountSet(QStringLiteral("bench_wages"), postgres)
    {
        db->exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', 'D')"));
        db->exec(QStringLiteral("INSERT INTO TaxBasicFile (TaxBasicName, TaxBegining) VALUES ('T', 1600)"));
        // The brackets meet without a jump: 500 at 5% less 0 and at 10% less 25 both give 25, and
        // 2000 at 10% less 25 and at 15% less 125 both give 175. The last one has no upper bound.
        db->exec(QStringLiteral("INSERT INTO CessFile (CessCode, LevelMin, LevelMax, Cess, SpeedNum) VALUES "
                                "(1, 0, 500, 5, 0), (2, 500, 2000, 10, 25), (3, 2000, NULL, 15, 125)"));
        const QStringList items { QStringLiteral("基本工资"), QStringLiteral("奖金"), QStringLiteral("加班工资"),
            QStringLiteral("物价补贴"), QStringLiteral("岗位津贴"), QStringLiteral("交通补贴"),
            QStringLiteral("理发费"), QStringLiteral("书报费"), QStringLiteral("福利费"), QStringLiteral("病假扣款"),
            QStringLiteral("事假扣款"), QStringLiteral("应付工资"), QStringLiteral("收入所得额"),
            QStringLiteral("税后所得额") };
        // The formulas build on one another: AccountPayable reads four of the results before it,
        // and RealizationPay reads AccountPayable. BasicWages and Prize have no formula and come
        // from the inserted rows.
        const QList<wages::SavedFormula> formulas { { QStringLiteral("加班工资"),
                                                        QStringLiteral("OvertimePay=BasicWages/20") },
            { QStringLiteral("物价补贴"), QStringLiteral("PriceSubsidy=50") },
            { QStringLiteral("岗位津贴"), QStringLiteral("StationSubsidy=BasicWages*0.1") },
            { QStringLiteral("交通补贴"), QStringLiteral("TrafficPay=30+Prize/10") },
            { QStringLiteral("理发费"), QStringLiteral("HaircutPay=10") },
            { QStringLiteral("书报费"), QStringLiteral("BkAndNpaperPay=(BasicWages+Prize)/100") },
            { QStringLiteral("福利费"), QStringLiteral("WelfareCosts=BasicWages*0.05") },
            { QStringLiteral("病假扣款"), QStringLiteral("SickleaveDeduct=BasicWages/30*2") },
            { QStringLiteral("应付工资"),
                QStringLiteral("AccountPayable=BasicWages+Prize+OvertimePay+PriceSubsidy+"
                               "StationSubsidy+TrafficPay-SickleaveDeduct") },
            { QStringLiteral("收入所得额"), QStringLiteral("RealizationPay=AccountPayable-WelfareCosts") } };
        // Must come before the Wages inserts, which carry the run's id.
        wages::CreateRun(*db,
            { QStringLiteral("bench"), QStringLiteral("2026-12-01"), QStringLiteral("guanliyuan"), items, formulas },
            run);
        // One transaction for all 4,000 inserts, which would otherwise each commit alone and slow
        // the set-up.
        platform::db::Transaction transaction(*db);
        for (int i = 0; i < Persons; ++i) {
            const QString code = QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'));
            db->exec(
                QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode, Tax, TaxBasicCode) "
                               "VALUES (?, ?, '01', 1, 1)"),
                { code, code });
            // Basic wages run from 2000 to 3999, so the persons differ in their results. The first
            // gets AccountPayable 2000 + 300 + 100 + 50 + 200 + 60 - 133.33 = 2576.67 and, less
            // 100 for WelfareCosts, RealizationPay 2476.67.
            db->exec(QStringLiteral("INSERT INTO Wages (WagesListID, PersonnelCode, DeptCode, BasicWages, Prize) "
                                    "VALUES (?, ?, '01', ?, ?)"),
                { run, code, 2000 + i, 300 });
        }
        transaction.commit();
    }
};

void calculate(benchmark::State &state, bool postgres)
{
    // Checked before the account set is built, since building it already needs the server.
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    for (auto _ : state)
        wages::CalculateWages(*set.db, set.run, 2);
    // kIsRate divides the total by the measured time: three iterations count as 6,000 rows.
    state.counters["rows_per_second"]
        = benchmark::Counter(double(state.iterations()) * Persons, benchmark::Counter::kIsRate);
}

// The same rows updated raw, each with the columns the calculation writes.
void rawUpdate(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    // The ids are read ahead of the loop, so that only the updates and their commit are timed.
    QList<int> ids;
    for (const auto &row : set.db->select(QStringLiteral("SELECT WagesID FROM Wages ORDER BY WagesID")))
        ids.append(row.value(0).toInt());
    // Each iteration opens and commits a transaction of its own, so the commit is part of the
    // measured time.
    for (auto _ : state) {
        platform::db::Transaction transaction(*set.db);
        for (const int id : ids)
            set.db->exec(QStringLiteral("UPDATE Wages SET OvertimePay = ?, PriceSubsidy = ?, StationSubsidy = ?, "
                                        "TrafficPay = ?, HaircutPay = ?, BkAndNpaperPay = ?, WelfareCosts = ?, "
                                        "SickleaveDeduct = ?, AccountPayable = ?, RealizationPay = ?, TaxBegining = ?, "
                                        "Taxable = ?, Cess = ?, SpeedNum = ?, EndPay = ? WHERE WagesID = ?"),
                { "1.0000", "2.0000", "3.0000", "4.0000", "5.0000", "6.0000", "7.0000", "8.0000", "9.0000", "10.0000",
                    "11.0000", "12.0000", 13.0, "14.0000", "15.0000", id });
        transaction.commit();
    }
    state.counters["rows_per_second"]
        = benchmark::Counter(double(state.iterations()) * Persons, benchmark::Counter::kIsRate);
}

} // namespace

// Wall time is used because a server works in another process, whose effort this one's CPU time
// would miss.
BENCHMARK_CAPTURE(calculate, sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawUpdate, sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(calculate, postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawUpdate, postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// The four runs above register themselves during static initialisation, before main is entered.
int main(int argc, char **argv)
{
    return bench::RunBenchmarks(argc, argv);
}
