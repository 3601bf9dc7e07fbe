/*
 * Checks how TDM ties its shared queries to their connections. The master connection is set and
 * bound first; connectAccountSet then gives the account set's queries their connection without
 * opening them. closeConnections undoes both, so no query keeps a pointer to a connection that is
 * gone.
 */
#include "core/UntDm.h"

#include "tests/fixtures/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class DmTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // bindMaster comes second because it passes DBAccinfo on to the master query.
        dm.DBAccinfo = platform::db::Connection::openMaster(testDb().settings());
        dm.bindMaster();
    }
    TDM dm;
};

TEST_P(DmTest, SharedQueriesWorkOnTheConnectedAccountSetAndMasterQueryOnTheMaster)
{
    // Before connectAccountSet there is no account set, and asking for it throws instead of
    // returning a null reference.
    EXPECT_THROW(dm.accountSet(), platform::db::DbError);
    dm.connectAccountSet(testDb().accountSetName());
    for (platform::DataSet *query : dm.accountSetDataSets()) {
        EXPECT_EQ(query->connection(), &dm.accountSet()) << query->name().toStdString();
        EXPECT_FALSE(query->isActive()) << query->name().toStdString();
    }
    dm.QryGlobal.setSql(QStringLiteral("SELECT Id FROM DocSet WHERE Id = ?"), { 1 });
    dm.QryGlobal.open();
    EXPECT_TRUE(dm.QryGlobal.isActive());

    master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES (?, ?)"),
        { QStringLiteral("总店帐套"), QString() });
    dm.QryAccinfo.setSql(QStringLiteral("SELECT AccountName FROM Accinfo ORDER BY AccountName"));
    dm.QryAccinfo.open();
    ASSERT_EQ(dm.QryAccinfo.recordCount(), 1);
    // The lower-case name finds AccountName, so field names are matched without regard to case.
    EXPECT_EQ(dm.QryAccinfo.fieldByName(QStringLiteral("accountname")).asString(), QStringLiteral("总店帐套"));
}

TEST_P(DmTest, ClosingLeavesNoDatasetOnAGoneConnection)
{
    dm.connectAccountSet(testDb().accountSetName());
    dm.QryPublic.setSql(QStringLiteral("SELECT Id FROM DocSet"));
    // Leaves a query open on purpose, so that closing has an active one to deal with.
    dm.QryPublic.open();
    dm.closeConnections();
    EXPECT_EQ(dm.DbSource(), nullptr);
    EXPECT_EQ(dm.DBAccinfo, nullptr);
    EXPECT_FALSE(dm.QryPublic.isActive());
    for (platform::DataSet *query : dm.accountSetDataSets())
        EXPECT_EQ(query->connection(), nullptr) << query->name().toStdString();
    EXPECT_EQ(dm.QryAccinfo.connection(), nullptr);
}

INSTANTIATE_ON_BOTH_BACKENDS(DmTest);

} // namespace
