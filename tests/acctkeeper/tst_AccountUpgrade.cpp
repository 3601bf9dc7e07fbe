/*
 * Upgrades account sets that carry no schema version and checks the result, the backup and the
 * log, then the cases where the set must stay as it was. A set comes either from the earlier
 * build's tables or from a current set whose version table is dropped. Every test reads the set
 * through short-lived connections that are closed before the upgrade it expects to succeed,
 * because an open one makes the upgrade refuse. Unchanged sets are proved by comparing a text
 * digest of all tables and views, and on SQLite the file's bytes as well.
 */
#include "PreviousBuildSet.h"
#include "ServiceTestSupport.h"

#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/AccountUpgrade.h"
#include "core/AccountSetConnection.h"
#include "platform/db/SchemaVersion.h"

#include <QFile>
#include <QFileInfo>

#include <map>

using namespace acctkeeper;
using acctkeeper_test::AccountServiceTest;
using platform::db::Connection;
namespace version = platform::db::SchemaVersion;

namespace {

// Helpers that make an old set and look at it from outside the upgrade: through a connection, as a
// raw file, and through the log in the master database.
class AccountUpgradeTest : public AccountServiceTest
{
protected:
    // Returns the registry row that upgradeAccountSet() needs, read back after the set has been
    // built and registered.
    RegisteredAccount makePrevious(const QString &name)
    {
        acctkeeper_test::makePreviousBuildSet(settings(), master(), input(name, folder(QStringLiteral("data"))));
        return *findAccount(master(), name);
    }

    // Holding the result keeps the set in use, which blocks an upgrade; the tests therefore put it
    // in a block of its own.
    std::unique_ptr<AccountSetConnection> connect(const QString &name)
    {
        return AccountSetConnection::open(settings(), master(), name);
    }

    // Opens and closes its own connection, so the set is free again when the text is returned.
    QString contents(const QString &name)
    {
        auto set = connect(name);
        return acctkeeper_test::setContents(set->connection());
    }

    // Of use on the embedded backend only, where the whole set is one file.
    QByteArray fileBytes(const QString &name)
    {
        QFile file(AccountSetConnection::sqliteFileOf(settings(), master(), name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The log rows are in the master, not in the set, so they can still be read after the set's
    // own changes were rolled back. Sorting by Id gives the order in which they were written.
    QStringList logContents(const QString &name)
    {
        QStringList contents;
        for (const auto &row : master().select(
                 QStringLiteral("SELECT Content FROM LogFile WHERE AccountName = ? ORDER BY Id"), { name }))
            contents << row.value(0).toString();
        return contents;
    }
};

} // namespace

TEST_P(AccountUpgradeTest, APreviousBuildsSetIsBroughtToTheBuildsVersionAfterABackup)
{
    const QString name = newName("old");
    const RegisteredAccount account = makePrevious(name);
    // A set without a version table reads as version 0, which is what makes every step due.
    EXPECT_EQ(accountSetVersion(settings(), master(), name), 0) << "the previous build kept no version";
    {
        auto set = connect(name);
        EXPECT_FALSE(set->connection().tableExists(QStringLiteral("ParcelDraw")));
    }

    const UpgradeResult result = upgradeAccountSet(settings(), master(), account, folder(QStringLiteral("backup")));
    ASSERT_TRUE(result.done) << result.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(result.backupFile));
    EXPECT_TRUE(result.message.contains(result.backupFile)) << result.message.toStdString();
    EXPECT_EQ(accountSetVersion(settings(), master(), name), version::buildVersion());
    auto set = connect(name);
    Connection &db = set->connection();
    EXPECT_TRUE(db.tableExists(QStringLiteral("ParcelDraw")));
    // Selecting PLSign by name fails if a view was not rebuilt with that column, even when the
    // view returns no rows.
    for (const char *view : { "SellIndentQueryDetail", "SellPlanQueryDetail", "StockIndentQueryDetail",
             "StockPlanQueryDetail", "SellIndentPlanQueryDetail", "StockIndentPlanQueryDetail" })
        EXPECT_NO_THROW(db.select(QStringLiteral("SELECT D.PLSign FROM %1 D").arg(QLatin1String(view)))) << view;
    EXPECT_TRUE(db.exists(QStringLiteral("SELECT 1 FROM Base WHERE TblName = 'ParcelDraw' AND TypeFlag = 1")));
    QStringList stepsLogged;
    // The expected log is built from the step list itself, so adding a step needs no change here.
    for (const auto &step : version::upgradeSteps())
        stepsLogged << QStringLiteral("<升级>") + step.name;
    EXPECT_EQ(logContents(name), stepsLogged) << "one log row per step";
    EXPECT_TRUE(db.exists(QStringLiteral("SELECT 1 FROM VoucherSubject WHERE ListType = 'STJSD' AND FlagCode = 7")));

    // A second upgrade finds nothing to do and takes no backup.
    const UpgradeResult again = upgradeAccountSet(settings(), master(), account, folder(QStringLiteral("backup2")));
    EXPECT_FALSE(again.done);
    EXPECT_TRUE(again.backupFile.isEmpty());
}

// Counter returns collected by an earlier build carried line ids, so the
// stock figures counted goods the counter never took back into stock. The
// upgrade takes the ids off those lines only.
TEST_P(AccountUpgradeTest, CounterReturnsCollectedBeforeLoseTheirLineIds)
{
    const QString name = newName("ret");
    const RegisteredAccount account = makePrevious(name);
    {
        auto set = connect(name);
        // Id, type, list number and PLSign vary from row to row; the rest is fixed.
        const QString insert = QStringLiteral(
            "INSERT INTO SellFade (Id, ListType, ListNo, WareCode, StorageCode, Numb, PLSign) VALUES (?, ?, ?, 'M01', "
            "'0_Shop', 2, ?)");
        // Only the first row is both a return (XSTHD) and marked with a PLSign. The second lacks
        // the mark and the third is a sale (XSD), so each shows that one condition alone does not
        // clear an id.
        set->connection().exec(insert, { 7, QStringLiteral("XSTHD"), 1, QStringLiteral("L") });
        set->connection().exec(insert, { 8, QStringLiteral("XSTHD"), 2, QString() });
        set->connection().exec(insert, { 9, QStringLiteral("XSD"), 1, QStringLiteral("L") });
    }
    const UpgradeResult result = upgradeAccountSet(settings(), master(), account, folder(QStringLiteral("backup")));
    ASSERT_TRUE(result.done) << result.message.toStdString();
    auto set = connect(name);
    std::map<int, int> idOf;
    // List number 1 occurs under both types, so the key is the number times ten, plus one for a
    // sale: return 1 becomes 10, return 2 becomes 20 and sale 1 becomes 11.
    for (const auto &row : set->connection().select(QStringLiteral("SELECT ListNo, Id, ListType FROM SellFade")))
        idOf[row.value(0).toInt() * 10 + (row.value(2).toString() == QLatin1String("XSD") ? 1 : 0)] = row.value(1).toInt();
    EXPECT_EQ(idOf[10], 0) << "the counter's return";
    EXPECT_EQ(idOf[20], 8) << "an ordinary sales return";
    EXPECT_EQ(idOf[11], 9) << "the counter's sale";
}

// A set made after the parcel draws but before sets carried a version has
// most of what the first step brings: the step makes only what is missing.
TEST_P(AccountUpgradeTest, ASetWithoutAVersionThatHasTheDrawsIsUpgradedToo)
{
    const QString name = newName("mid");
    createAccountSet(settings(), master(), input(name, folder(QStringLiteral("data"))));
    {
        auto set = connect(name);
        // Dropping the version table turns a current set into one that reads as version 0 but
        // already has the newer tables.
        set->connection().execScript(QStringLiteral("DROP TABLE SchemaVersion;"));
        // A row to lose: a step that dropped and recreated ParcelDraw would leave the count at 0
        // below.
        set->connection().exec(
            QStringLiteral("INSERT INTO ParcelDraw (LineId, ParcelTable, ParcelId, Numb) VALUES (5, 'StockFade', 2, 1)"));
    }
    ASSERT_EQ(accountSetVersion(settings(), master(), name), 0);
    const UpgradeResult result
        = upgradeAccountSet(settings(), master(), *findAccount(master(), name), folder(QStringLiteral("backup")));
    ASSERT_TRUE(result.done) << result.message.toStdString();
    auto set = connect(name);
    EXPECT_EQ(version::storedVersion(set->connection()), version::buildVersion());
    EXPECT_EQ(set->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM ParcelDraw")).toInt(), 1)
        << "the draws it kept stay";
    // Exactly two Base rows may name ParcelDraw afterwards, so a step that added them again to a
    // set that has them would show here.
    EXPECT_EQ(set->connection()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM Base WHERE TblName = 'ParcelDraw'"))
                  .toInt(),
              2);
}

// A later step that fails takes the earlier ones back with it: the set is as
// it was, byte for byte on SQLite and row for row on a server, and the
// message names the step and the backup.
TEST_P(AccountUpgradeTest, AFailingStepLeavesTheSetAsItWas)
{
    const QString name = newName("old");
    const RegisteredAccount account = makePrevious(name);
    // Both snapshots are taken before the upgrade, and contents() has closed its connection by the
    // time the file is read.
    const QString before = contents(name);
    const QByteArray bytes = settings().isEmbedded() ? fileBytes(name) : QByteArray();

    // The real steps run first and the broken one comes last, so there is finished work to take
    // back. Its number follows the last real one: after step 3 it would be named "4-broken". The
    // script fails because its table does not exist.
    std::vector<UpgradeStep> steps = buildUpgradeSteps();
    const int broken = steps.back().step.number + 1;
    steps.push_back({ { broken, QStringLiteral("%1-broken").arg(broken), QStringLiteral(
                                                                              "INSERT INTO NoSuchTable (Id) VALUES (1);") },
        {} });
    const UpgradeResult result = upgradeAccountSet(settings(), master(), account, folder(QStringLiteral("backup")), steps);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.message.contains(QStringLiteral("%1-broken").arg(broken))) << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(result.backupFile)) << result.message.toStdString();
    // The backup is made before the steps run, and it stays on disk when one of them fails.
    EXPECT_TRUE(QFileInfo::exists(result.backupFile));

    EXPECT_EQ(contents(name), before);
    if (settings().isEmbedded())
        EXPECT_TRUE(fileBytes(name) == bytes) << "the file is byte for byte as it was";
    EXPECT_EQ(accountSetVersion(settings(), master(), name), 0);
    // The single row names the step that failed. The steps before it ran but were taken back, so
    // they must not appear as done.
    EXPECT_EQ(logContents(name), QStringList { QStringLiteral("<升级失败>%1-broken").arg(broken) });
}

TEST_P(AccountUpgradeTest, ASetInUseOrNewerThanTheBuildIsNotTouched)
{
    const QString name = newName("old");
    const RegisteredAccount account = makePrevious(name);
    {
        // Stays open during the upgrade call and closes with the block. The empty backupFile shows
        // that the refusal comes before the backup.
        auto workstation = connect(name);
        const UpgradeResult result = upgradeAccountSet(settings(), master(), account, folder(QStringLiteral("b1")));
        EXPECT_FALSE(result.done);
        EXPECT_TRUE(result.message.contains(QStringLiteral("其他工作站正在使用"))) << result.message.toStdString();
        EXPECT_TRUE(result.backupFile.isEmpty());
    }
    EXPECT_EQ(accountSetVersion(settings(), master(), name), 0);

    {
        // The old set has no version table, so one is made by hand with a number one above what
        // this build knows.
        auto set = connect(name);
        set->connection().execScript(QStringLiteral("CREATE TABLE SchemaVersion (Version INTEGER NOT NULL);"));
        set->connection().exec(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"),
            { version::buildVersion() + 1 });
    }
    // Taken after the version row is written, so the text includes it and a lowered version would
    // show as a difference.
    const QString before = contents(name);
    const UpgradeResult newer = upgradeAccountSet(settings(), master(), account, folder(QStringLiteral("b2")));
    EXPECT_FALSE(newer.done);
    EXPECT_TRUE(newer.message.contains(QStringLiteral("新"))) << newer.message.toStdString();
    EXPECT_EQ(contents(name), before);
    // Covers both refusals: unlike a failing step, an upgrade that did not start leaves no log
    // row.
    EXPECT_TRUE(logContents(name).isEmpty());
}

// Runs the tests of this fixture on both backends; the isEmbedded() branches above choose the
// checks that make sense for each.
INSTANTIATE_ON_BOTH_BACKENDS(AccountUpgradeTest);
