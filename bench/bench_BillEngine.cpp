// Saving and posting bills against inserting the same rows raw: a 200-line
// purchase, then a 200-line sale of the same wares, on SQLite (and on
// PostgreSQL when RUVA_TEST_PGHOST names a server).

#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/BillWindow.h"
#include "core/LoginState.h"
#include "core/TextHelpers.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DatabaseAdmin.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using platform::Currency;
using platform::DataSet;
using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

constexpr int LinesPerBill = 200;

class BenchWindow : public IBillWindow
{
public:
    QString storeRoomText() const override { return QStringLiteral("01"); }
};

struct AccountSet
{
    QTemporaryDir folder;
    ServerSettings settings;
    QString name = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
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
        platform::db::Transaction transaction(*db);
        for (int i = 0; i < LinesPerBill; ++i) {
            db->exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, PriceMethod, BuyPrice, "
                                    "TradePrice, Cess, AgioRate, UsefulLife) VALUES (?, ?, 1, '0', 6, 7.5, 0.13, 0, 24)"),
                     {wareCode(i), QStringLiteral("Ware %1").arg(i)});
        }
        transaction.commit();
    }

    ~AccountSet()
    {
        BillLineDatasets().setConnection(nullptr);
        db.reset();
        platform::db::DatabaseAdmin::dropDatabase(settings, name);
    }

    static QString wareCode(int i) { return QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0')); }
};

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

void saveAndPost(benchmark::State &state, bool postgres)
{
    if (postgres && qEnvironmentVariable("RUVA_TEST_PGHOST").isEmpty()) {
        state.SkipWithError("no PostgreSQL server (RUVA_TEST_PGHOST)");
        return;
    }
    AccountSet set(postgres);
    BenchWindow window;
    setUpLogin(window);
    BillLineDatasets().setConnection(set.db.get());
    QCheckBox draftBox;
    for (auto _ : state) {
        state.PauseTiming();
        typeBill(BillLineDatasets().TblStockFade, window, QStringLiteral("JHD"));
        state.ResumeTiming();
        SaveBill(5, BillLineDatasets().TblStockFade, QStringLiteral("StockFade"), &draftBox, 0, 0, 0);
        state.PauseTiming();
        typeBill(BillLineDatasets().TblSellFade, window, QStringLiteral("XSD"));
        state.ResumeTiming();
        SaveBill(6, BillLineDatasets().TblSellFade, QStringLiteral("SellFade"), &draftBox, 0, 0, 0);
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(double(state.iterations()) * 2 * LinesPerBill, benchmark::Counter::kIsRate);
}

// The same rows as the saves write, each insert bound on its own, in one
// transaction.
void rawInsert(benchmark::State &state, bool postgres)
{
    if (postgres && qEnvironmentVariable("RUVA_TEST_PGHOST").isEmpty()) {
        state.SkipWithError("no PostgreSQL server (RUVA_TEST_PGHOST)");
        return;
    }
    AccountSet set(postgres);
    BenchWindow window;
    setUpLogin(window);
    BillLineDatasets().setConnection(set.db.get());
    QCheckBox draftBox;
    // One saved bill of each kind gives the rows to insert.
    typeBill(BillLineDatasets().TblStockFade, window, QStringLiteral("JHD"));
    SaveBill(5, BillLineDatasets().TblStockFade, QStringLiteral("StockFade"), &draftBox, 0, 0, 0);
    typeBill(BillLineDatasets().TblSellFade, window, QStringLiteral("XSD"));
    SaveBill(6, BillLineDatasets().TblSellFade, QStringLiteral("SellFade"), &draftBox, 0, 0, 0);
    struct Table
    {
        QString name;
        QStringList columns;
        std::vector<QVariantList> rows;
    };
    std::vector<Table> tables;
    for (const QString &name : {QStringLiteral("StockFade"), QStringLiteral("SellFade")}) {
        Table table{name, {}, {}};
        for (const auto &row : set.db->select(QStringLiteral("SELECT * FROM %1").arg(name))) {
            QVariantList values;
            for (int c = 0; c < row.count(); ++c) {
                if (row.fieldName(c).compare(QLatin1String("ANo"), Qt::CaseInsensitive) == 0)
                    continue;
                if (table.rows.empty())
                    table.columns << row.fieldName(c);
                values << row.value(c);
            }
            table.rows.push_back(values);
        }
        tables.push_back(table);
    }
    for (auto _ : state) {
        platform::db::Transaction transaction(*set.db);
        for (const Table &table : tables) {
            QStringList marks;
            for (int i = 0; i < table.columns.size(); ++i)
                marks << QStringLiteral("?");
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(table.name, table.columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            for (const QVariantList &values : table.rows)
                set.db->exec(sql, values);
        }
        transaction.commit();
    }
    state.counters["lines_per_second"] =
        benchmark::Counter(double(state.iterations()) * 2 * LinesPerBill, benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(saveAndPost, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawInsert, Sqlite, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(saveAndPost, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawInsert, Postgres, true)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
