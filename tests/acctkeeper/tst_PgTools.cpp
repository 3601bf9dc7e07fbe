/*
 * Checks the texts built for the PostgreSQL tools and then runs the tools themselves. The first
 * two tests work on strings alone, while the last needs a server and is skipped on the embedded
 * backend.
 */
#include "ServiceTestSupport.h"

#include "acctkeeper/PgTools.h"

#include <QFileInfo>

using namespace acctkeeper;
using acctkeeper_test::AccountServiceTest;

// The tool's name is put in front unless the error text already begins with it. Another tool's
// name does not count, so a pg_dump error reported for pg_restore carries both.
TEST(PgTools, AFailureNamesTheToolOnce)
{
    struct Case
    {
        const char *errors;
        const char *shown;
    };
    for (const Case &c : {Case{"pg_restore: error: could not open input file", "pg_restore: error: could not open input file"},
                          Case{"could not connect to server", "pg_restore: could not connect to server"},
                          Case{"pg_dump: error: connection failed", "pg_restore: pg_dump: error: connection failed"}})
        EXPECT_EQ(acctkeeper::pgtools::toolFailureText(QStringLiteral("pg_restore"), QString::fromLatin1(c.errors)),
                  QString::fromLatin1(c.shown))
            << c.errors;
}

// The server name is split at the colon into host and port. Inside the quoted values a quote or
// backslash gets a backslash before it, so a database name cannot end its value and add a keyword.
// The password stays out of the text.
TEST(PgTools, ConnectionInfoQuotesEveryValue)
{
    platform::db::ServerSettings settings;
    settings.serverName = QStringLiteral("db.example:6543");
    settings.user = QStringLiteral("o'neil");
    settings.password = QStringLiteral("never in the text");
    const QString info = pgtools::connectionInfo(settings, QStringLiteral("a' host=evil \\x"));
    EXPECT_EQ(info, QStringLiteral("host='db.example' port=6543 user='o\\'neil' dbname='a\\' host=evil \\\\x' "
                                   "connect_timeout=10"));
    EXPECT_FALSE(info.contains(settings.password));
}

namespace {
class PgToolsTest : public AccountServiceTest
{
};
} // namespace

TEST_P(PgToolsTest, AHostileNameIsOnlyEverADatabaseName)
{
    if (settings().isEmbedded())
        GTEST_SKIP() << "the embedded backend runs no tools";
    // The folder has blanks, a semicolon and a leading dash, so the path must reach the tool as
    // one argument.
    const QString file = folder(QStringLiteral("-d x; rm -rf")) + QStringLiteral("/out.dat");
    try {
        // The error must say that the database does not exist, which shows that the whole text was
        // taken as a name.
        pgtools::dumpDatabase(settings(), QStringLiteral("nosuch' host=192.0.2.1 dbname='postgres"), file);
        FAIL() << "a database of that name does not exist";
    } catch (const platform::AppError &error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("does not exist"))) << error.message().toStdString();
        EXPECT_TRUE(error.message().startsWith(QLatin1String("pg_dump: "))) << error.message().toStdString();
        EXPECT_FALSE(error.message().contains(QLatin1String("pg_dump: pg_dump"))) << "the tool is named once";
    }
    // A dump to the same path must succeed, and its table list shows that the file is readable.
    pgtools::dumpDatabase(settings(), testDb().accountSetName(), file);
    EXPECT_TRUE(pgtools::dumpedTables(settings(), file).contains(QStringLiteral("sysdata")));
}

INSTANTIATE_ON_BOTH_BACKENDS(PgToolsTest);
