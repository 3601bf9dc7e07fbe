/*
 * Runs the rebuild of an account set, through its window or by calling RebuildAccountSet directly,
 * and checks which rows, counters and flags survive. The fixture puts known rows into several
 * tables and logs in as zhang, so the tests can compare exact counts afterwards. The rebuild needs
 * the set for itself: it is refused while another session is connected, keeps new ones out while
 * it holds the set, and goes back to sharing when done. The three booleans passed to it choose
 * what is emptied.
 */
#include "AdminFixture.h"

#include "admin/Rebuild.h"
#include "admin/UntSysRebuild.h"
#include "core/AccountSetConnection.h"
#include "core/BillEngine.h"
#include "core/KvPanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QThread>

namespace {

// Checks run on the data module's connection: on a server the rebuild
// refuses while any other session, the fixture's own included, is open.
class RebuildTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        testDb().accountSet().close();
        addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw"));
        // With the administrator this makes three rows in PersonnelFile: the tests expect 3 where
        // the operators are kept and 2 after a full rebuild.
        addOperator(QStringLiteral("li"), QStringLiteral("李四"), QStringLiteral("pw"));
        dm().exec(
            QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, FullName) VALUES (1, 0, '分店')"));
        dm().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName) VALUES ('usd', '美元')"));
        dm().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES ('A01', '板蓝根', 1)"));
        dm().exec(QStringLiteral("INSERT INTO StockFade (ListType, ListNo, WareCode, StorageCode, Numb, Lsbz) "
                                 "VALUES ('JHD', 1, 'A01', '01', 1, 1)"));
        // Uses up number 1 of document 5, so MaxNo is 1. A test can then tell a counter that was
        // reset from one that was left alone.
        TakeBillNumber(dm(), 5);
        dm().exec(QStringLiteral("UPDATE SysData SET SysActived = 1"));
        // Activation is held in SysData and in this global. Both are set, because a full rebuild
        // has to clear both and a failed one neither.
        SystemActivated = true;
        logIn(QStringLiteral("zhang"), QStringLiteral("张三"));
        // zhang may rebuild: his copy of the tree has every function on.
    }
    int count(const char *table) { return number(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }

    // Names are lower-cased because PostgreSQL folds unquoted names while SQLite keeps the
    // spelling of the CREATE statement.
    QSet<QString> tablesOfTheSet()
    {
        const QString sql = dm().isPostgres()
            ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                             "AND table_type = 'BASE TABLE'")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
        // Views and SQLite's own internal tables are left out by the queries, since a rebuild has
        // no business with them.
        QSet<QString> tables;
        for (const auto &row : dm().select(sql))
            tables.insert(row.value(0).toString().toLower());
        return tables;
    }
};

} // namespace

// A table added to the schema has to be entered in Base or in the settings set below, otherwise
// this test fails. It keeps a new table from being forgotten by the rebuild.
TEST_P(RebuildTest, EveryTableIsListedOrASettingsTableAndEveryListedTableExists)
{
    const QSet<QString> settings { QStringLiteral("sysdata"), QStringLiteral("syscon"), QStringLiteral("periodset"),
        QStringLiteral("docset"), QStringLiteral("formset"), QStringLiteral("len"), QStringLiteral("regroup"),
        QStringLiteral("base"), QStringLiteral("tableinfo"), QStringLiteral("poslink"),
        QStringLiteral("schemaversion") };
    QSet<QString> listed;
    for (const auto &row : dm().select(QStringLiteral("SELECT TblName FROM Base")))
        listed.insert(row.value(0).toString().toLower());
    const QSet<QString> tables = tablesOfTheSet();
    for (const QString &table : tables)
        EXPECT_TRUE(listed.contains(table) || settings.contains(table)) << "not in Base: " << table.toStdString();
    for (const QString &table : listed)
        EXPECT_TRUE(tables.contains(table)) << "Base names a missing table: " << table.toStdString();
    // The two sets must not overlap: a settings table that is listed in Base could be emptied.
    for (const QString &table : settings)
        EXPECT_FALSE(listed.contains(table)) << "a settings table is listed: " << table.toStdString();
}

TEST_P(RebuildTest, WindowAsksForAChoiceAndADeclinedQuestionDeletesNothing)
{
    TFrmSysRebuild window;
    window.show();
    answer({ 1 });
    // Nothing is ticked yet, so the click gets no further than the request to choose.
    window.PanOk->click();
    EXPECT_EQ(shown().last(), QStringLiteral("请选择删除选项！"));
    window.CheckBox1->click();
    // The first choice includes the second: CheckBox2 is ticked along with it and locked, so it
    // cannot be taken out again.
    EXPECT_TRUE(window.CheckBox2->isChecked());
    EXPECT_FALSE(window.CheckBox2->isEnabled());
    // Answer 2 declines the question. The rows stay and the window remains open for another
    // choice.
    answer({ 2 });
    window.PanOk->click();
    EXPECT_EQ(shown().last(), QStringLiteral("所选数据清除后不能恢复，确定要进行系统重建吗？"));
    EXPECT_EQ(count("WareFile"), 1);
    EXPECT_EQ(count("StockFade"), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_P(RebuildTest, FullRebuildKeepsWhatTheLoginNeedsAndNumbersFromOne)
{
    TFrmSysRebuild window;
    window.show();
    window.CheckBox1->click();
    // The first answer confirms the question, the second closes the message of success.
    answer({ 1, 1 });
    window.PanOk->click();
    ASSERT_EQ(shown().last(), QStringLiteral("系统重建成功！"));
    EXPECT_EQ(window.result(), QDialog::Accepted);

    EXPECT_EQ(count("WareFile"), 0);
    EXPECT_EQ(count("StockFade"), 0);
    // The administrator and zhang, who runs the rebuild, are kept; li is deleted. Without the
    // running operator's row he could not log in again.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM PersonnelFile")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM PersonnelFile WHERE PersonnelCode IN ('guanliyuan', "
                                    "'zhang')")),
        2);
    // zhang keeps his row in PersonnelFile but loses his rights, as do all operators except the
    // administrator.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM UserRange WHERE UserCode <> 'guanliyuan'")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT EnterpriseID FROM EnterpriseShop")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT MoneyCode FROM MoneyFile")), QStringLiteral("benweibi"));
    EXPECT_EQ(number(QStringLiteral("SELECT SysActived FROM SysData")), 0);
    EXPECT_FALSE(SystemActivated);
    EXPECT_EQ(number(QStringLiteral("SELECT MaxId FROM TBLpm")), 0);
    // SetUp already took number 1, so without the reset this call would answer 2.
    EXPECT_EQ(TakeBillNumber(dm(), 5), 1);
    // The kept row still has its password, so zhang passes the same check as before the rebuild.
    EXPECT_EQ(CheckOperatorPassword(dm(), QStringLiteral("zhang"), QStringLiteral("pw"), 0), OperatorCheck::Passed);
    EXPECT_EQ(text(QStringLiteral("SELECT FixPre FROM PosLink WHERE ListType = 1")), RetailPrefix);
}

// The rebuild checks the file first: a damaged one is left as it is, with
// the reason, and the rows it still holds are not emptied.
TEST_P(RebuildTest, ADamagedFileStopsTheRebuildBeforeItEmptiesAnything)
{
    if (dm().isPostgres())
        GTEST_SKIP() << "a server keeps its own checks";
    // Moves the pages from the write-ahead log into the main file and empties the log. Newer
    // copies left in the log could otherwise hide the damage done below.
    dm().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QFile file(dm().sqliteFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 blocks = file.size() / 4096;
    ASSERT_GE(blocks, 8);
    // Overwrites three whole blocks at a quarter, half and three quarters of the file. With the
    // minimum of 8 blocks these are 2, 4 and 6, so block 0 with the file header is never hit.
    for (const qint64 block : { blocks / 4, blocks / 2, blocks * 3 / 4 }) {
        file.seek(block * 4096);
        file.write(QByteArray(4096, '\x5a'));
    }
    file.close();
    QFile read(dm().sqliteFile());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray before = read.readAll();
    read.close();

    TFrmSysRebuild window;
    window.show();
    window.CheckBox1->click();
    answer({ 1, 1 });
    window.PanOk->click();
    // Only the beginning is compared, because the reason found by the check follows after the line
    // break.
    EXPECT_TRUE(shown().last().startsWith(
        QStringLiteral("帐套的数据文件已损坏，系统重建没有进行，所有数据保持不变！请用备份恢复。\n")))
        << shown().last().toStdString();
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a failure does not print the whole file twice, as
    // EXPECT_EQ would try to.
    EXPECT_TRUE(read.readAll() == before) << "nothing was written to the file";
}

TEST_P(RebuildTest, WagesOnlyLeavesActivationAndCounters)
{
    // Called without the window, so no question is asked and no answer needs queueing. Only the
    // third choice is on.
    const RebuildResult result = RebuildAccountSet(*DM->DbSource(), { false, false, true }, CurrentUserCode);
    EXPECT_EQ(result.outcome, RebuildOutcome::Done);
    EXPECT_EQ(number(QStringLiteral("SELECT SysActived FROM SysData")), 1);
    EXPECT_TRUE(SystemActivated);
    // The counter still stands at the 1 that SetUp took; a rebuild of the wages alone does not
    // restart the numbers.
    EXPECT_EQ(number(QStringLiteral("SELECT MaxNo FROM DocSet WHERE Id = 5")), 1);
    EXPECT_EQ(count("StockFade"), 1);
}

TEST_P(RebuildTest, BusinessRebuildKeepsMasterFilesAndListedOnceIsEmptiedOnce)
{
    // WareFile is in Base already, as the first test requires, so this adds a second row for it.
    // Its Flag of 1 must keep the table out of the list in spite of the TypeFlag.
    dm().exec(QStringLiteral("INSERT INTO Base (TblName, Flag, TypeFlag) VALUES ('WareFile', 1, 1)"));
    const QStringList tables = RebuildTables(dm(), { false, true, false });
    EXPECT_FALSE(tables.contains(QStringLiteral("WareFile"))) << "a row with Flag 1 is never emptied";
    EXPECT_EQ(tables.count(QStringLiteral("StockFade")), 1);
    ASSERT_EQ(
        RebuildAccountSet(*DM->DbSource(), { false, true, false }, CurrentUserCode).outcome, RebuildOutcome::Done);
    EXPECT_EQ(count("WareFile"), 1);
    EXPECT_EQ(count("StockFade"), 0);
    // All three operators stay here, where a full rebuild leaves two.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM PersonnelFile")), 3);
}

TEST_P(RebuildTest, ARefusedDeleteLeavesEveryTableAsItWas)
{
    if (dm().isPostgres()) {
        // PostgreSQL needs a function for the trigger to call, while SQLite takes the body inline.
        // Either way the first DELETE on WareFile fails.
        dm().exec(QStringLiteral("CREATE FUNCTION refuse_delete() RETURNS trigger AS $$ BEGIN "
                                 "RAISE EXCEPTION 'kept'; END; $$ LANGUAGE plpgsql"));
        dm().exec(QStringLiteral("CREATE TRIGGER keep_wares BEFORE DELETE ON WareFile "
                                 "FOR EACH ROW EXECUTE FUNCTION refuse_delete()"));
    } else {
        // ABORT undoes only the failing statement and leaves the transaction open, so bringing
        // back rows deleted earlier is up to the rebuild's own rollback.
        dm().exec(QStringLiteral("CREATE TRIGGER keep_wares BEFORE DELETE ON WareFile "
                                 "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    }
    const RebuildResult result = RebuildAccountSet(*DM->DbSource(), { true, true, true }, CurrentUserCode);
    EXPECT_EQ(result.outcome, RebuildOutcome::Failed);
    EXPECT_TRUE(result.message.contains(QStringLiteral("WareFile"))) << result.message.toStdString();
    EXPECT_EQ(count("StockFade"), 1) << "emptied before the failure, put back";
    EXPECT_EQ(count("WareFile"), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM PersonnelFile")), 3);
    EXPECT_EQ(number(QStringLiteral("SELECT SysActived FROM SysData")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT MaxNo FROM DocSet WHERE Id = 5")), 1);
    // The global must change only after the database work has succeeded, or the program would
    // disagree with SysData.
    EXPECT_TRUE(SystemActivated);
}

TEST_P(RebuildTest, RefusedWhileAnotherWorkstationIsConnected)
{
    auto settings = testDb().settings();
    // The name is made of program and computer. The program is the same as ours, so the refusal
    // lists the computer alone, KASSE2.
    settings.clientName = QCoreApplication::applicationName() + QStringLiteral("@KASSE2");
    auto other = AccountSetConnection::open(settings, master(), testDb().accountSetName());
    const RebuildResult result = RebuildAccountSet(*DM->DbSource(), { true, true, true }, CurrentUserCode);
    EXPECT_EQ(result.outcome, RebuildOutcome::InUse);
    EXPECT_EQ(
        result.message, QStringLiteral("其他工作站正在使用本帐套，不能进行系统重建！\n正在使用本帐套的计算机：KASSE2"));
    EXPECT_EQ(count("WareFile"), 1);
    // Closes the other workstation's connection; the second rebuild below can succeed only after
    // that.
    other.reset();
    if (dm().isPostgres()) {
        // The server ends the closed session's backend on its own time.
        const QString others = QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
                                              "AND pid <> pg_backend_pid() AND backend_type = 'client backend'");
        // Waits at most 500 times 10 ms, about five seconds. Without the wait the next rebuild
        // could still find the old session and be refused.
        for (int i = 0; i < 500 && DM->DbSource()->connection().exists(others); ++i)
            QThread::msleep(10);
    }
    using platform::db::AccountSetLock;
    // A refused upgrade must not leave the set unlocked under a running workstation.
    if (!dm().isPostgres())
        EXPECT_FALSE(AccountSetLock::tryAcquire(dm().sqliteFile(), AccountSetLock::Mode::Exclusive));
    // The same connection that was refused before can now take the set alone, so the refusal left
    // it usable.
    EXPECT_EQ(
        RebuildAccountSet(*DM->DbSource(), { false, true, false }, CurrentUserCode).outcome, RebuildOutcome::Done);
    if (!dm().isPostgres())
        EXPECT_FALSE(AccountSetLock::tryAcquire(dm().sqliteFile(), AccountSetLock::Mode::Exclusive))
            << "back to the shared lock after the rebuild";
}

// While the rebuild holds the set, a workstation that connects is kept
// out; once it is done, the workstation connects again.
TEST_P(RebuildTest, AWorkstationConnectingWhileTheSetIsHeldAloneIsKeptOut)
{
    AccountSetConnection &own = *DM->DbSource();
    ASSERT_TRUE(own.tryHoldAlone());
    try {
        AccountSetConnection::open(testDb().settings(), master(), testDb().accountSetName());
        // Reached only if open did not throw. A workstation is turned away at once with
        // NotConnected and does not wait for the set.
        ADD_FAILURE() << "connected under a rebuild";
    } catch (const platform::db::DbError &error) {
        EXPECT_EQ(error.kind(), platform::db::DbError::Kind::NotConnected);
        EXPECT_EQ(error.message(), QStringLiteral("帐套【%1】正在维护，暂时不能连接！").arg(testDb().accountSetName()));
    }
    // Has to come before the next open, which would otherwise be kept out like the first.
    own.releaseAlone();
    auto other = AccountSetConnection::open(testDb().settings(), master(), testDb().accountSetName());
    EXPECT_EQ(other->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM WareFile")).toInt(), 1);
    // The connection in other must still be alive here, since it is what prevents a second
    // exclusive hold.
    EXPECT_FALSE(own.tryHoldAlone()) << "the workstation holds it now";
}

// The service program's connection to the set, kept after it made it, is
// named as such.
TEST_P(RebuildTest, RefusalNamesTheServiceProgramHoldingTheSet)
{
    if (!dm().isPostgres())
        GTEST_SKIP() << "the service program keeps no connection to an embedded file";
    auto settings = testDb().settings();
    settings.clientName = QStringLiteral("acctkeeper@PC9");
    // A plain Connection is enough to count as a user of the set. It stays open until the test
    // ends, so the rebuild meets it.
    auto service = platform::db::Connection::openDatabase(settings, testDb().accountSetName());
    const RebuildResult result = RebuildAccountSet(*DM->DbSource(), { true, true, true }, CurrentUserCode);
    EXPECT_EQ(result.outcome, RebuildOutcome::InUse);
    // The client name acctkeeper@PC9 is turned round to computer first, and the program is added
    // in brackets because it differs from ours.
    EXPECT_TRUE(result.message.endsWith(QStringLiteral("：PC9（acctkeeper）"))) << result.message.toStdString();
    EXPECT_EQ(count("WareFile"), 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(RebuildTest);
