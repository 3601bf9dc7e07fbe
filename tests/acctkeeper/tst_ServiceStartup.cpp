/*
 * Checks what the service does before its window can open: read its settings, connect to the
 * master database and create the tables that are missing. Most tests run against a real database
 * on both backends and differ in the server settings they hand to the data module. The outcome of
 * the start tells apart a ready service, a missing server name and a server that cannot be
 * reached. The settings test needs no database and works on an ini file in a temporary folder.
 */
#include "acctkeeper/MasterTables.h"
#include "acctkeeper/ServiceData.h"
#include "acctkeeper/ServiceSettings.h"
#include "platform/db/DatabaseAdmin.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace acctkeeper;
using namespace testing_support;
namespace admin = platform::db::DatabaseAdmin;

namespace {

// Adds to the shared database fixture a master database that has no tables, and removes it again
// when a server had to hold it.
class ServiceStartupTest : public DatabaseTest
{
protected:
    // Settings of a master database that does not exist yet.
    platform::db::ServerSettings freshServer()
    {
        // An embedded database needs only a data folder that is not there yet, since the master is
        // a file below it. A server needs an empty database under a unique name. It is noted in
        // m_dropped only after it was created, so a failed creation leaves nothing to drop.
        auto server = testDb().settings();
        server.dataDir = testDb().folder() + QStringLiteral("/fresh/Data");
        if (!server.isEmbedded()) {
            server.masterName = uniqueDatabaseName("mstfresh");
            admin::createEmptyDatabase(server, server.masterName);
            m_dropped = server;
        }
        return server;
    }

    void TearDown() override
    {
        // The server name stays empty on the embedded backend and in tests that never asked for a
        // fresh server, so nothing is dropped for them. The test's own data module is a local
        // variable and is gone by now, so it no longer holds the database open.
        if (!m_dropped.serverName.isEmpty())
            admin::dropDatabase(m_dropped, m_dropped.masterName);
        DatabaseTest::TearDown();
    }

    platform::db::ServerSettings m_dropped;
};

} // namespace

TEST_P(ServiceStartupTest, FreshServerGetsTheThreeMasterTables)
{
    TDM dm({}, freshServer());
    ASSERT_EQ(prepareService(dm), StartupOutcome::Ready);
    for (const char *table : {"Accinfo", "LogFile", "EnterpriseShop"})
        EXPECT_TRUE(dm.master().tableExists(QString::fromLatin1(table))) << table;
    dm.master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES (?, ?)"),
                     {QStringLiteral("a"), QStringLiteral("/x")});
    // The insert gave only a name and a path, so the table has to accept a row without
    // EnterpriseId and read it back as 0.
    EXPECT_EQ(dm.master().scalar(QStringLiteral("SELECT EnterpriseId FROM Accinfo")).toInt(), 0);
    dm.master().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID) VALUES (1)"));
    EXPECT_EQ(dm.master().scalar(QStringLiteral("SELECT JoinFlag + DeleteFlag FROM EnterpriseShop")).toInt(), 0);
}

TEST_P(ServiceStartupTest, ExistingMasterKeepsItsTablesAndGetsOnlyTheMissingOne)
{
    // The returned list names the tables the call had to create. The fixture's master is already
    // complete, so the first call returns an empty list, and after the drop below only LogFile is
    // returned.
    EXPECT_TRUE(ensureMasterTables(master()).isEmpty());
    master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES ('kept', '')"));
    master().exec(QStringLiteral("DROP TABLE LogFile"));
    EXPECT_EQ(ensureMasterTables(master()), QStringList{QStringLiteral("LogFile")});
    EXPECT_TRUE(master().tableExists(QStringLiteral("LogFile")));
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT AccountName FROM Accinfo")).toString(), QLatin1String("kept"));
}

TEST_P(ServiceStartupTest, StartUpStopsWithoutServerNameOrServer)
{
    auto noName = testDb().settings();
    // A name made of blanks counts as no name, so the start ends before any connection is tried.
    noName.serverName = QStringLiteral("  ");
    TDM unnamed({}, noName);
    EXPECT_EQ(prepareService(unnamed), StartupOutcome::NoServerName);

    auto unreachable = testDb().settings();
    if (unreachable.isEmbedded()) {
        // A data folder below a plain file can never hold the master file.
        QFile blocker(testDb().folder() + QStringLiteral("/blocker"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        unreachable.dataDir = blocker.fileName() + QStringLiteral("/Data");
    } else {
        // Port 1 on the local machine normally has no listener, so the connection is refused at
        // once instead of waiting for a timeout.
        unreachable.serverName = QStringLiteral("127.0.0.1:1");
    }
    TDM dm({}, unreachable);
    EXPECT_EQ(prepareService(dm), StartupOutcome::NotConnected);
    EXPECT_FALSE(dm.masterConnected());
}

TEST(ServiceSettings, ReadsTheServiceKeysAndTheFoldersBesideTheProgram)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // A folder without an ini file is no error: the settings come back with an empty server name.
    EXPECT_TRUE(readServiceSettings(folder).serverName.isEmpty());
    QFile ini(folder + QStringLiteral("Marlex.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The blanks around the server name must be trimmed, and the empty password must stay empty.
    // No user is given, so the user name falls back to its default.
    ini.write("[setservice]\r\nSERVERNAME= db.example:5433 \r\nServerIp=10.0.0.5\r\npasswrod=\r\n");
    ini.close();
    const ServiceSettings settings = readServiceSettings(folder);
    EXPECT_EQ(settings.serverName, QLatin1String("db.example:5433"));
    EXPECT_EQ(settings.serverIp, QLatin1String("10.0.0.5"));
    EXPECT_EQ(settings.dbUser, QLatin1String("sa"));
    EXPECT_TRUE(settings.dbPassword.isEmpty());
    EXPECT_EQ(settings.backupDir(), folder + QStringLiteral("Backup"));
    EXPECT_EQ(settings.server().dataDir, folder + QStringLiteral("Data"));
    // The port is taken from the part after the colon, while serverName keeps the whole text.
    EXPECT_EQ(settings.server().port(), 5433);
}

// TEST_P bodies run only for a suite that is instantiated, so without this line the database tests
// above would not run. The settings test is a plain TEST and does not depend on it.
INSTANTIATE_ON_BOTH_BACKENDS(ServiceStartupTest);
