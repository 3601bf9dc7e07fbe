// Export and import of a period of bill rows through an exchange file,
// against inserting the same rows by one prepared statement in one
// transaction, on SQLite (and on PostgreSQL when RUVA_TEST_PGHOST names a
// server). The export's peak memory is reported with the rows, so a growth
// with them shows.

#include "admin/DataExchange.h"
#include "admin/TableCatalog.h"
#include "bench/BenchAccountSet.h"
#include "platform/db/DatabaseAdmin.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// Measures how fast rows of StockFade go out to an exchange file and come back in, with a plain
// prepared insert as the yardstick. Each benchmark makes its own scratch account set and fills it
// through insertRows before timing starts. The export and import also need tickBills first, which
// marks the one table to exchange and names its file. Sizes hands every benchmark the row count as
// argument 0 and the backend as argument 1, and the functions read them back by those positions.
const QString InsertBill = QStringLiteral(
    "INSERT INTO StockFade (ListType, ListNo, HappenDate, Unit, WareCode, Numb, IncTaxPrice, ExTaxPrice, TaxRate, Tax, "
    "PaymentAndTax, Remark, State) VALUES ('JHD', ?, ?, 'C001', ?, ?, ?, ?, 0.13, ?, ?, ?, 1)");

// The nine values stand in the order of the question marks in InsertBill. Row 45 becomes bill 3
// (45 / 20 + 1), dated 2024-03-18, ware W0045, quantity 46, tax 59.8000 and total 519.8000.
QVariantList billRow(int i)
{
    // Cycles through 1 to 50, so no row has a quantity of zero.
    const double numb = 1 + i % 50;
    // The day cycles through 1 to 28, which keeps each row inside the March period that marchRun()
    // exports. The remark carries a tab and Chinese characters, so the exchange has to cope with
    // more than plain words.
    return { i / 20 + 1, QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
        QStringLiteral("W%1").arg(i % 500, 4, 10, QLatin1Char('0')), numb, QStringLiteral("11.3000"),
        QStringLiteral("10.0000"), QString::number(numb * 1.3, 'f', 4), QString::number(numb * 11.3, 'f', 4),
        QStringLiteral("行%1\t备注").arg(i) };
}

long peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct AccountSet : bench::ScratchAccountSet
{
    explicit AccountSet(bool postgres)
        : ScratchAccountSet(QStringLiteral("bench_exchange"), postgres)
    {
    }

    // The rows by one prepared statement in one transaction.
    void insertRows(int rows)
    {
        // Delete and inserts form one transaction, so the table is replaced as a whole and a
        // second call doesn't double the rows. It also spares a commit for each row.
        platform::db::Transaction transaction(*db);
        db->exec(QStringLiteral("DELETE FROM StockFade"));
        QSqlQuery insert(db->database());
        // Prepared once before the loop; each row then only binds new values, by position from 0.
        insert.prepare(InsertBill);
        for (int i = 0; i < rows; ++i) {
            const QVariantList values = billRow(i);
            for (int v = 0; v < values.size(); ++v)
                insert.bindValue(v, values.at(v));
            insert.exec();
        }
        transaction.commit();
    }

    void tickBills(const QString &file)
    {
        // Clears every mark first, so that the bill table is the only one left ticked. The callers
        // rely on this when they take the first ticked table.
        db->exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 0"));
        db->exec(
            QStringLiteral("UPDATE TableInfo SET SaveFlag = 1, SaveFileName = ? WHERE ItemCode = '0201'"), { file });
    }
};

exchange::ExportRun marchRun()
{
    // The period runs over the whole of March 2024, which covers all the dates billRow() makes.
    exchange::ExportRun run;
    run.accountSet = QStringLiteral("bench");
    run.operatorName = QStringLiteral("bench");
    run.period = { 2024, QDate(2024, 3, 1), QDate(2024, 3, 31), false, 3, 3 };
    return run;
}

exchange::Prompts silentPrompts()
{
    // Messages are swallowed and each question is answered with true, so an import runs through
    // without a user. The third callback is left empty.
    return { [](const QString &) {}, [](const QString &) { return true; }, {} };
}

bool wantsPostgres(const benchmark::State &state)
{
    return state.range(1) == 1;
}

// The rows as the table holds them, every column but the identity, written
// back by one prepared statement in one transaction: what the import does
// without the file.
void BM_PreparedInsert(benchmark::State &state)
{
    // Checked before the account set is built, since building one for PostgreSQL already needs the
    // server.
    if (bench::SkipWithoutServer(state, wantsPostgres(state)))
        return;
    AccountSet set(wantsPostgres(state));
    const int rows = int(state.range(0));
    set.insertRows(rows);
    QStringList columns;
    const auto shape = exchange::readTableShape(*set.db, QStringLiteral("StockFade"));
    // Identity columns are left out so that the database numbers the rows itself when they are
    // inserted again.
    for (const auto &column : shape->columns)
        if (!column.identity)
            columns << column.catalogName;
    // All rows are read into memory ahead of the loop, so the timing covers writing only.
    std::vector<QVariantList> stored;
    // The same column list builds this SELECT and the INSERT below, so value i of a stored row
    // belongs to placeholder i.
    QSqlQuery read = set.db->exec(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(" FROM StockFade ORDER BY ANo"));
    while (read.next()) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i)
            values << read.value(i);
        stored.push_back(values);
    }
    // Ends the SELECT before the loop deletes and refills the table it read from.
    read.finish();
    // Repeats "?, " once less than there are columns and closes with a bare question mark: three
    // columns give "?, ?, ?". At least one column is needed.
    const QString insertSql = QStringLiteral("INSERT INTO StockFade (") + columns.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + QString(QStringLiteral("?, ")).repeated(int(columns.size()) - 1)
        + QLatin1Char('?') + QLatin1Char(')');
    for (auto _ : state) {
        platform::db::Transaction transaction(*set.db);
        // The delete lies inside the timing and the transaction; each iteration therefore starts
        // from an empty table and pays for clearing it.
        set.db->exec(QStringLiteral("DELETE FROM StockFade"));
        QSqlQuery insert(set.db->database());
        insert.prepare(insertSql);
        for (const QVariantList &values : stored) {
            for (int v = 0; v < values.size(); ++v)
                insert.bindValue(v, values.at(v));
            insert.exec();
        }
        transaction.commit();
    }
    // The library divides rows times iterations by the measured time to get the rate.
    state.counters["rows_per_s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ExportBills(benchmark::State &state)
{
    if (bench::SkipWithoutServer(state, wantsPostgres(state)))
        return;
    AccountSet set(wantsPostgres(state));
    const int rows = int(state.range(0));
    set.insertRows(rows);
    const QString file = QDir(set.folder.path()).filePath(QStringLiteral("bills.txt"));
    set.tickBills(file);
    const auto table = exchange::TickedTables(*set.db).first();
    // Taken after the rows are in, so only growth beyond the peak of the setup is reported. An
    // export that stays below that peak shows 0.
    const long before = peakRssKb();
    for (auto _ : state)
        benchmark::DoNotOptimize(exchange::ExportTable(*set.db, table, marchRun()));
    state.counters["rows_per_s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_rss_growth_kb"] = double(peakRssKb() - before);
}

void BM_ImportBills(benchmark::State &state)
{
    if (bench::SkipWithoutServer(state, wantsPostgres(state)))
        return;
    AccountSet set(wantsPostgres(state));
    const int rows = int(state.range(0));
    set.insertRows(rows);
    const QString file = QDir(set.folder.path()).filePath(QStringLiteral("bills.txt"));
    set.tickBills(file);
    // One untimed export writes the file that the timed import reads. The rows it came from are
    // still in the table when the import starts.
    exchange::ExportTable(*set.db, exchange::TickedTables(*set.db).first(), marchRun());
    for (auto _ : state) {
        if (!exchange::ImportTables(*set.db, silentPrompts()))
            state.SkipWithError("import failed");
    }
    state.counters["rows_per_s"] = benchmark::Counter(double(rows) * state.iterations(), benchmark::Counter::kIsRate);
}

// Rows, and 0 SQLite / 1 PostgreSQL.
void Sizes(benchmark::internal::Benchmark *b)
{
    // The order inside Args must match what the benchmarks read: rows from range(0), backend from
    // range(1). Two backends and two sizes give four runs of each benchmark, with SQLite first.
    for (const int backend : { 0, 1 })
        for (const int rows : { 10000, 100000 })
            b->Args({ rows, backend });
    b->Unit(benchmark::kMillisecond)->Iterations(1);
}

BENCHMARK(BM_PreparedInsert)->Apply(Sizes);
BENCHMARK(BM_ExportBills)->Apply(Sizes);
BENCHMARK(BM_ImportBills)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchmarks(argc, argv);
}
