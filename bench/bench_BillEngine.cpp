// Saving and posting bills against inserting the same rows raw: a 200-line
// purchase, then a 200-line sale of the same wares, on SQLite (and on
// PostgreSQL when RUVA_TEST_PGHOST names a server). The baselines insert
// the rows the saves stored through one statement prepared once: on SQLite
// through its C library and through QtSql, on PostgreSQL through QtSql.

#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/BillWindow.h"
#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "platform/dataset/DataSet.h"
#include "bench/BenchAccountSet.h"
#include "platform/db/DatabaseAdmin.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>

using platform::Currency;
using platform::DataSet;
using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

// Sets the number of wares, the lines of both bills and the factor in the reported rate, so these
// always agree.
constexpr int LinesPerBill = 200;

// Takes the place of the purchase and sale windows for the bill code; setUpLogin points both
// globals at it, so it has to live as long as bills are typed and saved.
class BenchWindow : public IBillWindow
{
public:
    QString storeRoomText() const override { return QStringLiteral("01"); }
};

// Adds the wares that the bill lines refer to, W0000 to W0199, to the scratch account set.
struct AccountSet : bench::ScratchAccountSet
{
    explicit AccountSet(bool postgres)
        : ScratchAccountSet(QStringLiteral("bench"), postgres)
    {
        // One transaction around all inserts spares a commit for each ware.
        platform::db::Transaction transaction(*db);
        for (int i = 0; i < LinesPerBill; ++i) {
            db->exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod, BuyPrice, "
                                    "TradePrice, Cess, AgioRate, UsefulLife) VALUES (?, ?, 1, '0', 6, 7.5, 0.13, 0, 24)"),
                     {wareCode(i), QStringLiteral("Ware %1").arg(i)});
        }
        transaction.commit();
    }

    // Runs before the base class destructor, so the shared datasets let go of the connection
    // before it is closed and the database dropped.
    ~AccountSet()
    {
        BillLineDatasets().setConnection(nullptr);
    }

    // Pads the number to four digits: 7 becomes W0007.
    static QString wareCode(int i) { return QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0')); }
};

// Fills the program-wide state the bill code works with. The two window pointers keep their value
// after a benchmark ends, so each benchmark calls this again with its own window.
void setUpLogin(BenchWindow &window)
{
    CurrentUnitSign = 0;
    CurrentUserName = QStringLiteral("bench");
    NumberLen = 2;
    MoneyLen = 2;
    BillSign = QStringLiteral("1");
    SysOption.fill(false);
    FrmStockFade = &window;
    FrmSellFade = &window;
}

// Opens the lines of one kind of bill and enters 200 of them, each with 2 pieces of a different
// ware at a cost price of 6.
void typeBill(DataSet &lines, BenchWindow &window, const QString &kind)
{
    window.BillListType = kind;
    OpenBillLines(QStringLiteral("UnitSign = 0 And Lsbz = 0 And ListType = ?"), lines, {kind});
    for (int i = 0; i < LinesPerBill; ++i) {
        lines.append();
        lines.setValue(QStringLiteral("WareCode"), AccountSet::wareCode(i));
        lines.setValue(QStringLiteral("CostPrice"), Currency::fromInt(6));
        lines.setValue(QStringLiteral("Numb"), 2.0);
    }
    lines.post();
}

// Declared ahead because saveAndPost uses it before its definition.
void countRows(benchmark::State &state);

// Each iteration buys 2 pieces of every ware and then sells 2, in that order. Only the SaveBill
// calls are timed; typing the lines happens while the clock is stopped.
void saveAndPost(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    BenchWindow window;
    setUpLogin(window);
    BillLineDatasets().setConnection(set.db.get());
    QCheckBox draftBox;
    quint64 statements = 0;
    quint64 prepared = 0;
    // One save, with the statements it sent counted apart from the typing.
    const auto save = [&](int docSetId, DataSet &lines, const QString &table) {
        // The connection's counters run on over its whole life, so the save's share is the
        // difference between after and before.
        const quint64 runBefore = set.db->statementsRun();
        const quint64 preparedBefore = set.db->statementsPrepared();
        state.ResumeTiming();
        SaveBill(docSetId, lines, table, &draftBox, 0, 0, 0);
        state.PauseTiming();
        statements += set.db->statementsRun() - runBefore;
        prepared += set.db->statementsPrepared() - preparedBefore;
    };
    for (auto _ : state) {
        // An iteration starts with the clock running, so it is stopped first; save starts it again
        // for the measured call alone.
        state.PauseTiming();
        typeBill(BillLineDatasets().TblStockFade, window, QStringLiteral("JHD"));
        save(5, BillLineDatasets().TblStockFade, QStringLiteral("StockFade"));
        typeBill(BillLineDatasets().TblSellFade, window, QStringLiteral("XSD"));
        save(6, BillLineDatasets().TblSellFade, QStringLiteral("SellFade"));
        // The clock has to be running again when the iteration ends, as the library and the next
        // PauseTiming expect.
        state.ResumeTiming();
    }
    countRows(state);
    // Every iteration saves two bills: 400 statements in 10 iterations are reported as 20 per
    // bill.
    state.counters["statements_per_bill"] = double(statements) / (2.0 * double(state.iterations()));
    state.counters["prepared_per_bill"] = double(prepared) / (2.0 * double(state.iterations()));
}

// The rows one purchase and one sale of the bench store, as inserts.
struct TableRows
{
    QString name;
    QStringList columns;
    // Each row holds its values in the order of columns, which is what ties them to the question
    // marks.
    std::vector<QVariantList> rows;

    // Builds one question mark per column: table T with columns A and B gives INSERT INTO T (A,B)
    // VALUES (?,?).
    QString insertSql() const
    {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
};

// Gets the baselines' rows by really saving one purchase and one sale and reading both tables
// back, so the baselines write the same columns and values as a save. The saved rows stay in the
// tables, and the baselines add their copies to them.
std::vector<TableRows> savedRows(AccountSet &set, BenchWindow &window)
{
    BillLineDatasets().setConnection(set.db.get());
    QCheckBox draftBox;
    typeBill(BillLineDatasets().TblStockFade, window, QStringLiteral("JHD"));
    SaveBill(5, BillLineDatasets().TblStockFade, QStringLiteral("StockFade"), &draftBox, 0, 0, 0);
    typeBill(BillLineDatasets().TblSellFade, window, QStringLiteral("XSD"));
    SaveBill(6, BillLineDatasets().TblSellFade, QStringLiteral("SellFade"), &draftBox, 0, 0, 0);
    std::vector<TableRows> tables;
    for (const QString &name : {QStringLiteral("StockFade"), QStringLiteral("SellFade")}) {
        TableRows table{name, {}, {}};
        for (const auto &row : set.db->select(QStringLiteral("SELECT * FROM %1").arg(name))) {
            QVariantList values;
            for (int c = 0; c < row.count(); ++c) {
                // Left out of columns and values alike, so the database supplies ANo itself for
                // every copy. The comparison ignores case because PostgreSQL folds unquoted names
                // to lower case.
                if (row.fieldName(c).compare(QLatin1String("ANo"), Qt::CaseInsensitive) == 0)
                    continue;
                // The row is added only after this loop, so rows is empty throughout the first row
                // and the names are collected exactly once.
                if (table.rows.empty())
                    table.columns << row.fieldName(c);
                values << row.value(c);
            }
            table.rows.push_back(values);
        }
        tables.push_back(table);
    }
    return tables;
}

// Counts 400 lines per iteration, and kIsRate divides by the elapsed time: 50 iterations in 2
// seconds give 10,000 lines per second.
void countRows(benchmark::State &state)
{
    state.counters["lines_per_second"] =
        benchmark::Counter(double(state.iterations()) * 2 * LinesPerBill, benchmark::Counter::kIsRate);
}

// The same rows through QtSql: one statement per table, prepared once and
// run for every row, in one transaction.
void preparedOnceQtSql(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    BenchWindow window;
    setUpLogin(window);
    // Saving the bills and preparing the statements happen before the measuring loop and do not
    // count towards the time.
    const std::vector<TableRows> tables = savedRows(set, window);
    std::vector<QSqlQuery> inserts;
    for (const TableRows &table : tables) {
        QSqlQuery query(set.db->database());
        query.prepare(table.insertSql());
        // The copy in the vector shares the prepared statement with query, so it outlives the
        // loop's local variable. Its index matches the table's index in tables.
        inserts.push_back(query);
    }
    for (auto _ : state) {
        // The transaction is opened with the dialect's own statement, as the databases differ
        // here, and closed by the COMMIT below.
        set.db->exec(set.db->dialect().beginWrite());
        for (size_t t = 0; t < tables.size(); ++t) {
            for (const QVariantList &values : tables[t].rows) {
                // QtSql counts bound positions from 0, unlike the SQLite C library used further
                // down.
                for (int i = 0; i < values.size(); ++i)
                    inserts[t].bindValue(i, values.at(i));
                // SkipWithError marks the run as failed but does not leave the loops;
                // RatioReporter then ignores its rate.
                if (!inserts[t].exec())
                    state.SkipWithError(inserts[t].lastError().text().toUtf8().constData());
            }
        }
        set.db->exec(QStringLiteral("COMMIT"));
    }
    // Releases the statements while their connection is still open; set closes it at the end of
    // the function.
    inserts.clear();
    countRows(state);
}

// Binds one value by its type; index counts from 1, as the SQLite library requires. Null is tested
// first because a null QVariant can still carry a type such as Int.
void bindSqlite(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    // The integer types and Bool share SQLite's 64-bit integer; true is stored as 1.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, value.toDouble());
        return;
    // Everything else, dates for example, goes in as UTF-8 text in the form toString gives.
    default: {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; text is gone by the time the
        // statement is stepped.
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// What the database itself does: the same rows through the SQLite C
// library, one statement per table prepared once, in one transaction, WAL
// and full sync on disk.
void preparedOnceSqliteC(benchmark::State &state)
{
    AccountSet set(false);
    BenchWindow window;
    setUpLogin(window);
    const std::vector<TableRows> tables = savedRows(set, window);
    // The path has to be fetched now, because the connection that knows it is closed two steps
    // later.
    const QString file = set.db->sqliteFile();
    // The datasets still point at the connection after savedRows, so they are detached before it
    // is destroyed.
    BillLineDatasets().setConnection(nullptr);
    // Closes the program's own connection, which leaves the one opened below to do the writing.
    set.db.reset();
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE, SQLite opens only an existing file and does not make an empty
    // one.
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    std::vector<sqlite3_stmt *> inserts;
    for (const TableRows &table : tables) {
        const QByteArray sql = table.insertSql().toUtf8();
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr);
        inserts.push_back(statement);
    }
    for (auto _ : state) {
        // Takes the write lock at the start of the transaction instead of at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t t = 0; t < tables.size(); ++t) {
            for (const QVariantList &values : tables[t].rows) {
                // The value at position 0 goes to parameter 1, hence the shift by one.
                for (int i = 0; i < values.size(); ++i)
                    bindSqlite(inserts[t], i + 1, values.at(i));
                // An INSERT returns no rows, so a successful step ends with SQLITE_DONE straight
                // away.
                if (sqlite3_step(inserts[t]) != SQLITE_DONE)
                    state.SkipWithError(sqlite3_errmsg(db));
                // A statement has to be reset before it can be bound and run for the next row; the
                // reset keeps it prepared.
                sqlite3_reset(inserts[t]);
            }
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so they
    // go first.
    for (sqlite3_stmt *statement : inserts)
        sqlite3_finalize(statement);
    sqlite3_close(db);
    // Gives set an open connection again, the state in which the other benchmarks leave it.
    set.db = Connection::openDatabase(set.settings, set.name);
    countRows(state);
}

// The bench's first baseline: the same rows through Connection, each insert
// bound on its own, in one transaction.
void rawInsert(benchmark::State &state, bool postgres)
{
    if (bench::SkipWithoutServer(state, postgres))
        return;
    AccountSet set(postgres);
    BenchWindow window;
    setUpLogin(window);
    const std::vector<TableRows> tables = savedRows(set, window);
    for (auto _ : state) {
        // Each iteration writes both tables in a single transaction, as the prepared baselines do.
        platform::db::Transaction transaction(*set.db);
        for (const TableRows &table : tables) {
            // The text is built once per table, but exec receives it again with every row; this is
            // where the run differs from the baselines that prepare once.
            const QString sql = table.insertSql();
            for (const QVariantList &values : table.rows)
                set.db->exec(sql, values);
        }
        transaction.commit();
    }
    countRows(state);
}

// Prints each rate and how the saves compare with the baselines.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Prints as usual, then remembers the rate of each successful run under its full name for
    // Finalize.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto found = run.counters.find("lines_per_second");
            if (found != run.counters.end() && !run.error_occurred)
                m_rates[run.benchmark_name()] = found->second.value;
        }
    }

    // The comparisons wait until all benchmarks have reported, since a baseline may run after the
    // benchmark measured against it.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        ratio("saveAndPost/Sqlite", "preparedOnceSqliteC");
        ratio("saveAndPost/Sqlite", "preparedOnceQtSql/Sqlite");
        ratio("rawInsert/Sqlite", "preparedOnceSqliteC");
        ratio("saveAndPost/Postgres", "preparedOnceQtSql/Postgres");
        ratio("rawInsert/Postgres", "preparedOnceQtSql/Postgres");
    }

private:
    std::map<std::string, double> m_rates;

    // Looks up by the start of the name, because UseRealTime adds a suffix to it. Returns 0 when
    // no such run was recorded.
    double rate(const std::string &prefix) const
    {
        for (const auto &[name, value] : m_rates) {
            // With the start position 0, rfind can match only at the very beginning of the name.
            if (name.rfind(prefix, 0) == 0)
                return value;
        }
        return 0;
    }

    // Shows how many times faster the baseline is: 5,000 lines per second against 20,000 prints
    // 1/4.0.
    void ratio(const std::string &measured, const std::string &baseline)
    {
        const double a = rate(measured);
        const double b = rate(baseline);
        // A benchmark that was filtered out, skipped or failed has the rate 0; its comparison is
        // left out, which also avoids dividing by zero.
        if (a <= 0 || b <= 0)
            return;
        std::printf("%-22s %9.0f lines/s = 1/%.1f of %-28s %9.0f rows/s\n", measured.c_str(), a, b / a,
                    baseline.c_str(), b);
    }
};

} // namespace

// The last argument of each capture is the postgres flag. Real time is used because waiting for
// the disk or a server does not show up in the process's CPU time.
BENCHMARK_CAPTURE(saveAndPost, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawInsert, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(preparedOnceQtSql, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(preparedOnceSqliteC)->Unit(benchmark::kMillisecond)->UseRealTime();
// These are registered even without a server; SkipWithoutServer then ends each one with a message.
BENCHMARK_CAPTURE(saveAndPost, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawInsert, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(preparedOnceQtSql, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // Has to be set before the QApplication is created, which is when Qt picks its platform
    // plugin; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A full QApplication is required because the benchmarks create a QCheckBox, which is a
    // widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Passing the reporter replaces the default output, so the rates are collected and the ratios
    // printed at the end.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
