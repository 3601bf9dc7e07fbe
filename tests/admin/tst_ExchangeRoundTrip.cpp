/*
 * Sends one filled account set through text files from SQLite to PostgreSQL and on to a second
 * SQLite set, exporting again at each stop. The three exports must have equal bodies, which shows
 * that neither backend changes a value on the way. The order matters: each import reads the files
 * of the export just before it, and each export has its own folder so that earlier files stay for
 * comparison. The last checks query the databases directly for references, special characters, the
 * password and new identities.
 */
#include "admin/DataExchange.h"
#include "platform/text/GbkText.h"

#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange;
using platform::db::Backend;
using platform::db::Connection;
using testing_support::TestDatabase;

namespace {

// Collects the messages and answers yes to each question; the third callback stays empty. The list
// is held by pointer and must outlive the returned Prompts.
Prompts silent(QStringList *messages)
{
    return { [messages](const QString &text) { messages->append(text); }, [](const QString &) { return true; }, {} };
}

// Each four-character code gets the file <code>.txt in the folder. Export and import both come
// through here, so given the same folder they meet at the same files.
void tickEverything(Connection &db, const QString &folder)
{
    for (const auto &row : db.select(QStringLiteral("SELECT ItemCode FROM TableInfo WHERE LENGTH(ItemCode) = 4")))
        SetTableFile(
            db, row.value(0).toString(), QDir(folder).filePath(row.value(0).toString() + QStringLiteral(".txt")));
    db.exec(QStringLiteral("UPDATE TableInfo SET SaveFlag = 1"));
}

void exportEverything(Connection &db, const QString &folder)
{
    tickEverything(db, folder);
    ExportRun run;
    run.accountSet = QStringLiteral("set");
    run.operatorName = QStringLiteral("op");
    // The range 2000 to 2099 includes the bill date 2024-03-05 used in fill, so the period leaves
    // none of its rows out.
    run.period = { 2024, QDate(2000, 1, 1), QDate(2099, 12, 31), false, 1, 12 };
    QStringList messages;
    ExportTables(db, run, silent(&messages));
}

void importEverything(Connection &db, const QString &folder)
{
    // File paths and ticks live in each set's own TableInfo, so the receiving set must be prepared
    // as well.
    tickEverything(db, folder);
    QStringList messages;
    ASSERT_TRUE(ImportTables(db, silent(&messages))) << messages.join(QLatin1Char('\n')).toStdString();
}

// The files' lines from the column names on: what the rows are, without the
// set's name and folder.
QMap<QString, QByteArray> bodies(const QString &folder)
{
    QMap<QString, QByteArray> result;
    for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.txt") }, QDir::Files)) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // Each turn cuts one line, up to and including its newline. Without a newline indexOf
        // gives -1, mid(0) follows, and the bytes stay as they are.
        for (int line = 0; line < 2; ++line)
            bytes = bytes.mid(bytes.indexOf('\n') + 1);
        result.insert(name, bytes);
    }
    return result;
}

// The values are ones that a text format easily damages: NULL beside an empty string, a backslash
// and a slash, tabs and line breaks inside a field, very small numbers such as 1e-7, and 𠀀, which
// lies outside the basic plane and takes four bytes in GB18030.
void fill(Connection &db)
{
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, CreditMoney, Address, TaxNo, ReMark) VALUES "
                           "('C1', '华北医药', 2.675, NULL, 'A\\B/1', ?), ('C2', '', 0.0001, '', NULL, NULL)"),
        { QStringLiteral("第一行\r\n第二行\t制表€𠀀") });
    db.exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName, ReMark) VALUES ('D9', '销售部', '')"));
    db.exec(QStringLiteral("INSERT INTO TaxBasicFile (TaxBasicName, TaxBegining) VALUES ('外籍', 4000.5)"));
    // The subselect ties the person to the tax row just inserted through its generated identity,
    // so the join at the end of the test can tell whether identities survive.
    db.exec(
        QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, TaxBasicCode, UserFlag, APassWord) "
                       "VALUES ('p1', '张三', (SELECT MAX(TaxBasicCode) FROM TaxBasicFile), 0, 'hash')"));
    db.exec(QStringLiteral(
        "INSERT INTO StockFade (ListType, ListNo, HappenDate, WareCode, Numb, Rate, IncTaxPrice, Remark) "
        "VALUES ('JHD', 1, '2024-03-05', 'W1', 0.1, 6.8275, 11.3, NULL), "
        "('JHD', 1, '2024-03-05', 'W2', 1e-7, NULL, 0, '')"));
}

// The first line where two files' bodies differ, empty when they are equal.
std::string firstDifference(const QByteArray &a, const QByteArray &b)
{
    const QStringList left = platform::text::fromGb18030(a).value_or(QString()).split(QStringLiteral("\r\n"));
    const QStringList right = platform::text::fromGb18030(b).value_or(QString()).split(QStringLiteral("\r\n"));
    // value(i) gives an empty string past the end of the shorter list, so both files can be walked
    // to the length of the longer one.
    for (int i = 0; i < std::max(left.size(), right.size()); ++i)
        if (left.value(i) != right.value(i))
            return (left.value(i) + QStringLiteral("  <>  ") + right.value(i)).toStdString();
    return {};
}

void expectSameBodies(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    // The file names must agree first, since value() on a missing name would give an empty body
    // and a misleading difference.
    ASSERT_EQ(before.keys(), after.keys());
    for (const QString &name : before.keys())
        EXPECT_EQ(firstDifference(before.value(name), after.value(name)), std::string()) << name.toStdString();
}

} // namespace

TEST(ExchangeRoundTrip, SqliteToPostgresAndBackKeepsEveryRow)
{
    if (qEnvironmentVariableIsEmpty("RUVA_TEST_PGHOST"))
        GTEST_SKIP() << "needs a PostgreSQL server (RUVA_TEST_PGHOST)";
    // All three folders last until the end of the test, because the first export is compared with
    // both later ones.
    QTemporaryDir fromSqlite, fromPostgres, back;
    TestDatabase first(Backend::Sqlite);
    TestDatabase server(Backend::Postgres);
    TestDatabase last(Backend::Sqlite);
    fill(first.accountSet());
    exportEverything(first.accountSet(), fromSqlite.path());
    importEverything(server.accountSet(), fromSqlite.path());
    exportEverything(server.accountSet(), fromPostgres.path());
    expectSameBodies(bodies(fromSqlite.path()), bodies(fromPostgres.path())); // either backend, the same bytes

    // This set starts without the rows from fill and gets them from the PostgreSQL export, so its
    // own export shows the whole way there and back.
    importEverything(last.accountSet(), fromPostgres.path());
    exportEverything(last.accountSet(), back.path());
    const auto before = bodies(fromSqlite.path());
    expectSameBodies(before, bodies(back.path()));
    // Equal bodies could also be equally empty, so one file is checked for a known name in GB18030
    // bytes.
    EXPECT_TRUE(
        before.value(QStringLiteral("0102.txt")).contains(*platform::text::toGb18030(QStringLiteral("华北医药"))));

    // identity values of the master files survive, so references hold
    Connection &db = last.accountSet();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TaxBasicName FROM TaxBasicFile t JOIN PersonnelFile p ON "
                                       "p.TaxBasicCode = t.TaxBasicCode WHERE p.PersonnelCode = 'p1'"))
                  .toString(),
        QStringLiteral("外籍"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT ReMark FROM CorpFile WHERE CorpCode = 'C1'")).toString(),
        QStringLiteral("第一行\r\n第二行\t制表€𠀀"));
    // The row was filled with 'hash', yet the password arrives empty: the exchange doesn't carry
    // it over.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'p1'")).toString(),
        QString());
    // the server numbers new master rows past the kept identities
    Connection &pg = server.accountSet();
    // Inserting explicit identities doesn't advance a PostgreSQL sequence by itself. Unless the
    // import moves it on, the next generated code could collide with an imported one.
    const int kept = pg.scalar(QStringLiteral("SELECT MAX(TaxBasicCode) FROM TaxBasicFile")).toInt();
    pg.exec(QStringLiteral("INSERT INTO TaxBasicFile (TaxBasicName) VALUES ('新')"));
    EXPECT_GT(pg.scalar(QStringLiteral("SELECT MAX(TaxBasicCode) FROM TaxBasicFile")).toInt(), kept);
}
