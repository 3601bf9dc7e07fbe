/*
 * Checks the connection layer on both backends: binding of values, error kinds, transactions, the
 * master tables, and the creating, opening and dropping of databases. The tests work through db()
 * and master() of the shared fixture, and those about missing or new databases call the static
 * functions with settings taken from it. Failures are expected as exceptions, with DbError
 * carrying a kind that does not depend on the backend. A last plain test covers the splitting of
 * SQL scripts, which needs no database.
 */
#include "platform/db/AccountSetName.h"
#include "platform/db/DatabaseAdmin.h"
#include "platform/money/Currency.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFileInfo>

using namespace testing_support;
using platform::db::DbError;

namespace {

// Adds nothing to its base; it exists to give these tests a suite name of their own, which the
// instantiation below refers to.
class ConnectionTest : public DatabaseTest
{
};

} // namespace

TEST_P(ConnectionTest, BindsValuesSoQuotesAreData)
{
    // The backends declare an identity column differently, so the dialect supplies that piece of
    // the statement.
    db().exec(QStringLiteral("CREATE TABLE Probe (Id @IDENTITY@, Name VARCHAR(40), Amount NUMERIC(19,4))")
                  .replace(QLatin1String("@IDENTITY@"), db().dialect().identityColumn()));
    // Spliced into the SQL text, the quote would end the literal and the rest would run as a
    // statement. Bound, the whole string must be stored and found again unchanged.
    const QString hostile = QStringLiteral("x'); DROP TABLE Probe; --");
    // The amount travels as text, so no binary double comes in between. The column keeps 2.6750,
    // which rounds to 2.68 at two decimals.
    db().exec(QStringLiteral("INSERT INTO Probe (Name, Amount) VALUES (?, ?)"), {hostile, QStringLiteral("2.675")});
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Name FROM Probe WHERE Name = ?"), {hostile}).toString(), hostile);
    const auto amount = platform::Currency::fromVariant(db().scalar(QStringLiteral("SELECT Amount FROM Probe")));
    EXPECT_EQ(amount.toString(2), QLatin1String("2.68"));
    EXPECT_EQ(amount.toString(4), QLatin1String("2.6750"));
}

TEST_P(ConnectionTest, DuplicateKeyIsRecognisedByDriverCode)
{
    db().exec(QStringLiteral("CREATE TABLE Probe (Code VARCHAR(10) NOT NULL PRIMARY KEY)"));
    db().exec(QStringLiteral("INSERT INTO Probe (Code) VALUES (?)"), {QStringLiteral("A")});
    // FAIL only records a failure and returns, it does not throw, so the handler below sees
    // nothing but real database errors.
    try {
        db().exec(QStringLiteral("INSERT INTO Probe (Code) VALUES (?)"), {QStringLiteral("A")});
        FAIL() << "duplicate accepted";
    } catch (const DbError &error) {
        EXPECT_EQ(error.kind(), DbError::Kind::DuplicateKey) << error.nativeCode().toStdString();
        EXPECT_EQ(error.className(), QLatin1String("EOleException"));
    }
}

TEST_P(ConnectionTest, TransactionRollsBackWhenLeftWithoutCommit)
{
    db().exec(QStringLiteral("CREATE TABLE Probe (Code VARCHAR(10))"));
    {
        platform::db::Transaction outer(db());
        db().exec(QStringLiteral("INSERT INTO Probe (Code) VALUES ('a')"));
        {
            // The inner transaction ends without a commit, and so does the outer one around it, so
            // neither 'a' nor 'b' survives.
            platform::db::Transaction inner(db());
            db().exec(QStringLiteral("INSERT INTO Probe (Code) VALUES ('b')"));
        }
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Probe")).toInt(), 0);
    {
        // Only this block commits. The count of 1 therefore also shows that the two earlier rows
        // did not come back with it.
        platform::db::Transaction outer(db());
        db().exec(QStringLiteral("INSERT INTO Probe (Code) VALUES ('c')"));
        outer.commit();
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Probe")).toInt(), 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(ConnectionTest, MasterTablesExistAndLogIdsAreDistinct)
{
    for (const char *table : {"Accinfo", "LogFile", "EnterpriseShop"})
        EXPECT_TRUE(master().tableExists(QString::fromLatin1(table))) << table;
    const QString insert = QStringLiteral("INSERT INTO LogFile (AccountName, LogDate, StartTime, ComputerName) VALUES (?, ?, ?, ?)");
    // A computer name of 200 characters must fit the log table. The two inserts are otherwise
    // identical, so only the generated Id can tell the rows apart.
    const QString host(200, QLatin1Char('h'));
    master().exec(insert, {QStringLiteral("a"), QStringLiteral("2026-12-18"), QStringLiteral("2026-12-18 10:00:00"), host});
    master().exec(insert, {QStringLiteral("a"), QStringLiteral("2026-12-18"), QStringLiteral("2026-12-18 10:00:00"), host});
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT COUNT(DISTINCT Id) FROM LogFile")).toInt(), 2);
    // An invalid variant means there was no value to read: the table exists in a new master
    // database, but no JoinFlag has been stored.
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT JoinFlag FROM EnterpriseShop")).isValid(), false);
}

TEST_P(ConnectionTest, OpeningNeverCreatesAMissingDatabase)
{
    // This is a copy, so the changes made to it below do not reach the fixture's own settings.
    auto settings = testDb().settings();
    EXPECT_THROW(platform::db::Connection::openDatabase(settings, QStringLiteral("nosuchset")), DbError);
    // Only the embedded backend keeps a database in a file of its own, so only there can a stray
    // file be looked for.
    if (settings.isEmbedded())
        EXPECT_FALSE(QFileInfo::exists(settings.accountSetFile(QStringLiteral("nosuchset"))));
    settings.masterName = QStringLiteral("nosuchmaster");
    // Points to a folder that this test does not create. Opening must fail and must not leave a
    // master file behind.
    settings.dataDir = testDb().folder() + QStringLiteral("/empty");
    EXPECT_THROW(platform::db::Connection::openMaster(settings), DbError);
    EXPECT_FALSE(QFileInfo::exists(settings.masterFile()));
}

TEST_P(ConnectionTest, HostileAccountSetNamesAreRefusedBeforeTheyReachSqlOrAPath)
{
    namespace admin = platform::db::DatabaseAdmin;
    const QString hostile[] = {QStringLiteral("a\"; DROP DATABASE x; --"), QStringLiteral("../escape"),
                               QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral("with space"),
                               QStringLiteral("tab\tname"), QStringLiteral("x'y"), QString(30, QLatin1Char('n')),
                               QString()};
    // The list mixes SQL fragments, path parts, blanks, a quote, a name of 30 letters and an empty
    // name. Creation has to refuse them by itself, without relying on the caller having asked
    // isAcceptable.
    for (const QString &name : hostile) {
        EXPECT_FALSE(platform::db::AccountSetName::isAcceptable(name)) << name.toStdString();
        EXPECT_THROW(admin::createEmptyDatabase(testDb().settings(), name), platform::AppError) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(testDb().folder() + QStringLiteral("/escape.db")));
    // Chinese characters and digits are accepted, so the rule is not limited to ASCII letters.
    EXPECT_TRUE(platform::db::AccountSetName::isAcceptable(QStringLiteral("医药公司2026")));
}

TEST_P(ConnectionTest, AccountSetIsCreatedAndDroppedWhole)
{
    namespace admin = platform::db::DatabaseAdmin;
    // A generated name keeps the test from meeting a database that already exists.
    const QString name = uniqueDatabaseName("made");
    admin::createAccountSet(testDb().settings(), name);
    EXPECT_TRUE(admin::databaseExists(testDb().settings(), name));
    admin::dropDatabase(testDb().settings(), name);
    EXPECT_FALSE(admin::databaseExists(testDb().settings(), name));
}

INSTANTIATE_ON_BOTH_BACKENDS(ConnectionTest);

// The semicolons in the comment and inside '1;2' do not split, and the blank lines after the last
// statement add no empty part, which leaves two parts. The size is asserted first because at(1)
// needs a second part.
TEST(SqlScript, SplitsAtSemicolonsOutsideQuotesAndComments)
{
    const auto parts = platform::db::splitSqlScript(
        QStringLiteral("-- a comment; with semicolon\nCREATE TABLE a (x TEXT);\nINSERT INTO a VALUES ('1;2');\n\n"));
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts.at(1), QLatin1String("INSERT INTO a VALUES ('1;2')"));
}
