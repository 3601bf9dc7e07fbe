/*
 * Runs creation, backup, restore and deletion of account sets against real databases, then checks
 * the input rules that come before those actions without a database. The database tests share one
 * pattern: make a set, mark it through the MoneyName of its SysData row, run an action, and read
 * the mark back to see which rows survived. Connections are opened for single statements and
 * closed again, because a set that somebody has open is refused for restore and deletion. After
 * refused or failed actions the tests also look for leftovers: databases, registry rows, files and
 * the staging database of a server restore.
 */
#include "ServiceTestSupport.h"

#include "acctkeeper/AccountActions.h"
#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/AccountRegistry.h"
#include "acctkeeper/ServiceErrors.h"
#include "core/AccountSetConnection.h"
#include "core/LoginState.h"
#include "platform/security/PasswordHash.h"

#include <QFile>
#include <QFileInfo>

using namespace acctkeeper;
using acctkeeper_test::AccountServiceTest;
using platform::db::Connection;
namespace admin = platform::db::DatabaseAdmin;

namespace {

// Helpers around one set in the test's master database. Names come from newName(), so TearDown()
// of the base class can drop the databases on a server.
class AccountMaintenanceTest : public AccountServiceTest
{
protected:
    // Creates the set with createAccountSet() and returns the row read back from the registry, so
    // later calls work with what was registered and not with what was typed.
    RegisteredAccount make(const QString &name, const QString &where)
    {
        createAccountSet(settings(), master(), input(name, where));
        return *findAccount(master(), name);
    }

    // The set counts as in use for as long as the caller keeps the returned object. For a set that
    // is gone the call throws DbError.
    std::unique_ptr<AccountSetConnection> connect(const QString &name)
    {
        std::unique_ptr<AccountSetConnection> connection;
        ConnectAccountSet(connection, settings(), master(), name);
        return connection;
    }

    // The temporary connection lives until the end of the full expression, so it is closed before
    // the caller goes on. Keeping it in a member would make the next restore fail with
    // AccountSetInUse.
    QString moneyName(const QString &name)
    {
        return connect(name)->connection().scalar(QStringLiteral("SELECT MoneyName FROM SysData")).toString();
    }

    // Writes the mark that the tests follow through backup and restore. As in moneyName(), the
    // connection is gone when the call returns.
    void setMoneyName(const QString &name, const QString &value)
    {
        connect(name)->connection().exec(QStringLiteral("UPDATE SysData SET MoneyName = ?"), {value});
    }

    // Whether a server restore into target left its staging database behind.
    bool stagingLeft(const QString &target)
    {
        // Staging is a matter for servers only: on the embedded backend the first operand is
        // false, no database is looked up and the answer is false.
        return !settings().isEmbedded() && admin::databaseExists(settings(), restoreStagingName(target));
    }
};

} // namespace

TEST_P(AccountMaintenanceTest, CreationWritesTheSetUpRowsAndRegistersTheSetLast)
{
    const QString name = newName();
    // The trailing slash is deliberate: the registry has to keep the path exactly as typed.
    const QString typed = folder(QStringLiteral("sets")) + QLatin1Char('/');
    make(name, typed);

    EXPECT_EQ(master().scalar(QStringLiteral("SELECT Path FROM Accinfo WHERE AccountName = ?"), {name}).toString(), typed);
    auto set = connect(name);
    Connection &db = set->connection();
    const auto sys = db.select(QStringLiteral("SELECT MoneyCode, MoneyName, FirstDate, FormType, EnterpriseKind, Method, "
                                              "MoneySign, NumberLen, MoneyLen FROM SysData"));
    ASSERT_EQ(sys.size(), 1u);
    // Same order as the columns of the SELECT above. MoneyName, FirstDate and MoneySign repeat
    // what input() supplied; numbers are compared as text, so 2 must read "2".
    const QStringList expected{"benweibi", "美元", "2024-03-05", "A1B1CD", "2", "0", "$", "0", "2"};
    for (int column = 0; column < expected.size(); ++column)
        EXPECT_EQ(sys[0].value(column).toString(), expected[column]) << sys[0].fieldName(column).toStdString();

    const auto periods = db.select(QStringLiteral("SELECT PeriodYear, PeriodNumber, FirstDate, EndDate FROM PeriodSet "
                                                  "ORDER BY PeriodYear, PeriodNumber"));
    // The start date is 5 March, yet the whole year gets its periods. Sorted by year and number,
    // index 1 is February, which ends on the 29th in the leap year 2024, and index 11 is December.
    ASSERT_EQ(periods.size(), 12u);
    EXPECT_EQ(periods[1].value(3).toString(), QLatin1String("2024-02-29"));
    EXPECT_EQ(periods[11].value(0).toInt(), 2024);
    EXPECT_EQ(periods[11].value(3).toString(), QLatin1String("2024-12-31"));

    const auto admin = db.select(QStringLiteral("SELECT PersonnelName, APassWord FROM PersonnelFile WHERE PersonnelCode = ?"),
                                 {QStringLiteral("guanliyuan")});
    ASSERT_EQ(admin.size(), 1u);
    EXPECT_EQ(admin[0].value(0).toString(), QStringLiteral("老板"));
    const QString hash = admin[0].value(1).toString();
    // The stored value must not hold the typed password, must verify against it, and must tell
    // upper from lower case: "S3cret" fails where "s3cret" passes.
    EXPECT_FALSE(hash.contains(QLatin1String("s3cret")));
    EXPECT_TRUE(platform::security::verifyPassword(QStringLiteral("s3cret"), hash));
    EXPECT_FALSE(platform::security::verifyPassword(QStringLiteral("S3cret"), hash));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MoneyName FROM MoneyFile WHERE MoneyCode = 'benweibi'")).toString(),
              QStringLiteral("美元"));

    // The business program's login takes the administrator with that password.
    ReadHeadStoreAndStartDate(db);
    // SystemStartDate is shared state filled by the call above, and both login checks below take
    // it as an argument, so that call has to come first.
    EXPECT_EQ(SystemStartDate, QLatin1String("2024-03-05"));
    const auto operators = ReadOperators(db, 0);
    ASSERT_EQ(operators.size(), 1);
    EXPECT_EQ(operators.front().code, QLatin1String("guanliyuan"));
    EXPECT_EQ(operators.front().name, QStringLiteral("老板"));
    const auto login = CheckLoginValues(db, {QStringLiteral("2024-03-05"), QStringLiteral("guanliyuan"),
                                             QStringLiteral("s3cret")}, SystemStartDate, 0);
    EXPECT_TRUE(login.passed) << login.message.toStdString();
    EXPECT_FALSE(login.periodMissing);
    // Same date and operator as the login that passed, so the empty password alone causes the
    // refusal.
    EXPECT_FALSE(CheckLoginValues(db, {QStringLiteral("2024-03-05"), QStringLiteral("guanliyuan"), QString()},
                                  SystemStartDate, 0)
                     .passed);
}

// input() gives both sets the same administrator and password, so a hash that depended on the
// password alone would come out equal here.
TEST_P(AccountMaintenanceTest, TwoSetsNeverShareAnAdministratorHash)
{
    const QString first = newName();
    const QString second = newName();
    make(first, folder(QStringLiteral("a")));
    make(second, folder(QStringLiteral("a")));
    const QString sql = QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'guanliyuan'");
    EXPECT_NE(connect(first)->connection().scalar(sql).toString(), connect(second)->connection().scalar(sql).toString());
}

TEST_P(AccountMaintenanceTest, FailedCreationLeavesNoDatabaseAndNoRow)
{
    const QString name = newName();
    NewAccountInput bad = input(name, folder(QStringLiteral("b")));
    // The year is not a number, so creation has to throw, and afterwards neither the registry nor
    // the database may show a trace of the attempt.
    bad.startDate = QStringLiteral("abcd-01-01");
    EXPECT_THROW(createAccountSet(settings(), master(), bad), platform::AppError);
    EXPECT_FALSE(findAccount(master(), name));
    // The file path matters for the embedded backend, where a set is a file of its own; on a
    // server the name identifies the database.
    EXPECT_FALSE(admin::databaseExists(settings(), name, newAccountSetFile(settings(), bad)));

    // A database of that name that nobody registered is refused and kept.
    const NewAccountInput good = input(name, folder(QStringLiteral("b")));
    // The name can be used again only because the failed attempt left nothing behind. The input is
    // now valid, which leaves the existing database as the reason for the refusal, and cleaning up
    // after that refusal must not delete it.
    admin::createEmptyDatabase(settings(), name, newAccountSetFile(settings(), good));
    EXPECT_THROW(createAccountSet(settings(), master(), good), platform::AppError);
    EXPECT_TRUE(admin::databaseExists(settings(), name, newAccountSetFile(settings(), good)));
    EXPECT_FALSE(findAccount(master(), name));
}

TEST_P(AccountMaintenanceTest, BackupThenRestoreBringsTheOldRowsBack)
{
    const QString name = newName();
    const RegisteredAccount account = make(name, folder(QStringLiteral("data")));
    // A folder whose name holds quotes, a semicolon, blanks and dots is only a path.
    const QString backups = folder(QStringLiteral("it's; DROP TABLE Accinfo; -- ..x"));
    const QString file = backupFilePath(backups, name, QDate::currentDate());
    EXPECT_EQ(QFileInfo(file).fileName(), name + QLatin1Char('_') + QDate::currentDate().toString(Qt::ISODate) + ".dat");

    // The mark is changed after the backup, so reading the first currency name again proves that
    // the rows came from the file.
    backupAccountSet(settings(), master(), account, file);
    ASSERT_TRUE(QFileInfo::exists(file));
    setMoneyName(name, QStringLiteral("changed"));
    restoreAccountSet(settings(), master(), account, file);
    EXPECT_EQ(moneyName(name), QStringLiteral("美元"));

    // A second backup replaces the first one in the same file.
    setMoneyName(name, QStringLiteral("second"));
    backupAccountSet(settings(), master(), account, file);
    setMoneyName(name, QStringLiteral("third"));
    restoreAccountSet(settings(), master(), account, file);
    EXPECT_EQ(moneyName(name), QStringLiteral("second"));
    // Hidden files are listed too, so a temporary or half-written file left beside the backup
    // would show up.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
    // The backup folder's name contains a DROP TABLE for this very table. It would be missing if
    // the path had been run as SQL text.
    EXPECT_TRUE(master().tableExists(QStringLiteral("Accinfo")));
    EXPECT_FALSE(stagingLeft(name));
}

TEST_P(AccountMaintenanceTest, RestoreIntoAnotherSetReplacesOnlyThatSet)
{
    const QString source = newName();
    const QString target = newName();
    const RegisteredAccount from = make(source, folder(QStringLiteral("one")));
    const RegisteredAccount into = make(target, folder(QStringLiteral("two")));
    setMoneyName(source, QStringLiteral("from source"));
    const QString file = backupFilePath(folder(QStringLiteral("bk")), source, QDate(2024, 3, 5));
    backupAccountSet(settings(), master(), from, file);
    // The account passed in decides which set is overwritten, not the set name inside the file
    // name: the file is named after source, but target receives the rows.
    restoreAccountSet(settings(), master(), into, file);
    EXPECT_EQ(moneyName(target), QStringLiteral("from source"));
    EXPECT_EQ(moneyName(source), QStringLiteral("from source"));
    EXPECT_EQ(accountNames(master()), (QStringList{source, target}));
}

TEST_P(AccountMaintenanceTest, RestoreRefusesAFileThatIsNoAccountSetAndKeepsTheTarget)
{
    const QString name = newName();
    const RegisteredAccount account = make(name, folder(QStringLiteral("data")));
    setMoneyName(name, QStringLiteral("kept"));
    // The name has the form of a real backup, set name plus date, so the refusal has to come from
    // the content.
    const QString junk = folder(QStringLiteral("bk")) + QStringLiteral("/junk_2024-03-05.dat");
    QFile text(junk);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a backup at all");
    text.close();
    EXPECT_THROW(restoreAccountSet(settings(), master(), account, junk), platform::AppError);

    // A real backup, but of a database that is no account set: the master.
    const QString masterCopy = folder(QStringLiteral("bk")) + QStringLiteral("/master_2024-03-05.dat");
    // Both branches produce a readable database copy of the master. VACUUM INTO writes it as a new
    // SQLite file; on a server the normal backup is used with an account record built by hand,
    // since the master is not registered as a set.
    if (settings().isEmbedded())
        master().exec(QStringLiteral("VACUUM INTO ?"), {masterCopy});
    else
        backupAccountSet(settings(), master(), {settings().masterName, {}}, masterCopy);
    EXPECT_THROW(restoreAccountSet(settings(), master(), account, masterCopy), platform::AppError);

    // Checked after both refusals, so neither the unreadable file nor the readable but foreign
    // database may have touched the target.
    EXPECT_EQ(moneyName(name), QStringLiteral("kept"));
    EXPECT_FALSE(stagingLeft(name));
}

TEST_P(AccountMaintenanceTest, SetInUseIsNeitherRestoredNorDeleted)
{
    const QString name = newName();
    const RegisteredAccount account = make(name, folder(QStringLiteral("data")));
    const QString file = backupFilePath(folder(QStringLiteral("bk")), name, QDate(2024, 3, 5));
    backupAccountSet(settings(), master(), account, file);
    {
        // The open connection plays the workstation, and the end of this block closes it. Both
        // refusals must be AccountSetInUse, not just some error.
        auto workstation = connect(name);
        workstation->connection().exec(QStringLiteral("UPDATE SysData SET MoneyName = 'in use'"));
        EXPECT_THROW(restoreAccountSet(settings(), master(), account, file), AccountSetInUse);
        EXPECT_THROW(deleteAccountSet(settings(), master(), account), AccountSetInUse);
    }
    // The backup holds the original currency name, so "in use" shows that the restore changed
    // nothing. Being able to connect at all shows that the deletion did not happen either.
    EXPECT_EQ(moneyName(name), QStringLiteral("in use"));
    EXPECT_TRUE(findAccount(master(), name));
    EXPECT_FALSE(stagingLeft(name));

    // The same call that was refused above now succeeds, the only difference being that the
    // connection is closed.
    deleteAccountSet(settings(), master(), account);
    EXPECT_FALSE(findAccount(master(), name));
    EXPECT_THROW(connect(name), platform::db::DbError);
    // On the embedded backend the data folder must end up empty, hidden files included.
    if (settings().isEmbedded())
        EXPECT_TRUE(QDir(folder(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_P(AccountMaintenanceTest, ByNameAnUnknownSetOrAFailedCopyIsOnlyAFailure)
{
    const QString name = newName();
    make(name, folder(QStringLiteral("data")));
    setMoneyName(name, QStringLiteral("kept"));
    const QString backups = folder(QStringLiteral("bk"));
    const QString file = backupFilePath(backups, name, QDate(2024, 3, 5));

    // newName() returns a name that was not registered, and the refusal must come before a backup
    // file is created.
    EXPECT_FALSE(backupAccountNamed(settings(), master(), newName(), file));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A folder that cannot exist: its parent is a plain file.
    QFile plain(backups + QStringLiteral("/plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The ByName calls report failure through their return value, where backupAccountSet() and
    // restoreAccountSet() throw.
    EXPECT_FALSE(backupAccountNamed(settings(), master(), name, plain.fileName() + QStringLiteral("/x.dat")));

    ASSERT_TRUE(backupAccountNamed(settings(), master(), name.toUpper(), file)) << "names match in any case";
    setMoneyName(name, QStringLiteral("changed"));
    EXPECT_FALSE(restoreAccountNamed(settings(), master(), newName(), file));
    // This file exists but is empty, so the set is found and the failure comes from the file. The
    // next check shows that the set kept its rows.
    EXPECT_FALSE(restoreAccountNamed(settings(), master(), name, plain.fileName()));
    EXPECT_EQ(moneyName(name), QStringLiteral("changed"));
    EXPECT_TRUE(restoreAccountNamed(settings(), master(), name, file));
    EXPECT_EQ(moneyName(name), QStringLiteral("kept"));
    EXPECT_FALSE(stagingLeft(name));
}

// The TEST_P bodies above run only through this line. A new one on the same fixture is picked up
// without further registration.
INSTANTIATE_ON_BOTH_BACKENDS(AccountMaintenanceTest);

TEST(AccountActionCheck, RefusesInTheDialogsOrderAndMatchesNamesInAnyCase)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("north_2_2024-03-05.dat")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QStringList names{QStringLiteral("North"), QStringLiteral("south")};
    const QString missing = dir.filePath(QStringLiteral("nope"));
    // Each case holds the input as action, set name, backup folder and restore file, then the
    // expected message and the expected entry. An empty message means accepted, and the entry is
    // then the name as the list spells it: "NORTH" gives "North". Some wrong inputs differ by
    // action: an empty name has its own text for Delete and Restore, but for Backup it counts as a
    // name that does not exist.
    const struct
    {
        AccountActionInput input;
        QString message;
        QString entry;
    } cases[] = {
        {{AccountAction::Delete, {}, {}, {}}, QStringLiteral("帐套名称不能为空！"), {}},
        {{AccountAction::Delete, QStringLiteral("west"), {}, {}}, QStringLiteral("帐套名称不存在,请重新输入！"), {}},
        {{AccountAction::Delete, QStringLiteral("NORTH"), {}, {}}, {}, QStringLiteral("North")},
        {{AccountAction::Backup, {}, dir.path(), {}}, QStringLiteral("帐套名称不存在,请重新输入！"), {}},
        {{AccountAction::Backup, QStringLiteral("south"), missing, {}}, QStringLiteral("备份路径错误,请重新输入！"), {}},
        {{AccountAction::Backup, QStringLiteral("south"), {}, {}}, QStringLiteral("备份路径错误,请重新输入！"), {}},
        {{AccountAction::Backup, QStringLiteral("South"), dir.path(), {}}, {}, QStringLiteral("south")},
        {{AccountAction::Restore, {}, {}, file.fileName()}, QStringLiteral("帐套名称不允许为空,请重新输入！"), {}},
        {{AccountAction::Restore, QStringLiteral("x';--"), {}, file.fileName()}, QStringLiteral("帐套名称不存在,请重新输入！"), {}},
        {{AccountAction::Restore, QStringLiteral("north"), {}, missing}, QStringLiteral("帐套文件不存在,请重新输入！"), {}},
        {{AccountAction::Restore, QStringLiteral("north"), {}, dir.path()}, QStringLiteral("帐套文件不存在,请重新输入！"), {}},
        {{AccountAction::Restore, QStringLiteral("north"), {}, file.fileName()}, {}, QStringLiteral("North")},
    };
    // entry starts empty for each case, so the refused cases also prove that no name is handed out
    // with a message.
    for (const auto &c : cases) {
        QString entry;
        EXPECT_EQ(accountActionProblem(c.input, names, &entry), c.message) << c.input.name.toStdString();
        EXPECT_EQ(entry, c.entry) << c.input.name.toStdString();
    }
}

TEST(AccountActionCheck, BackupFileIsNamedAfterTheSetAndTheDay)
{
    const QDate day(2024, 3, 5);
    // A folder with or without a trailing slash gives a single separator. The set name may itself
    // contain underscores, as in north_2_2024-03-05.dat, so the first underscore does not mark the
    // end of the name.
    EXPECT_EQ(backupFilePath(QStringLiteral("/b"), QStringLiteral("abc"), day), QLatin1String("/b/abc_2024-03-05.dat"));
    EXPECT_EQ(backupFilePath(QStringLiteral("/b/"), QStringLiteral("north_2"), day),
              QLatin1String("/b/north_2_2024-03-05.dat"));
}
