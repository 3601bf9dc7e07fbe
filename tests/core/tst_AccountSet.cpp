/*
 * Checks how an account set is prepared, opened and protected, and how passwords are hashed. The
 * period tests write a year with CreateYearPeriods and read PeriodSet back, partly through plain
 * SQL, so the writer is judged apart from the lookup functions. The connection tests call
 * ConnectAccountSet with the master database and then, on SQLite, probe the set's lock with
 * tryAcquire to see what the connection holds. The AccountSetTest cases depend on the backend
 * given by GetParam(); the password test at the end needs no database.
 */
#include "core/AccountSetConnection.h"
#include "core/AccountSetPeriods.h"
#include "platform/app/AppError.h"
#include "platform/db/AccountSetLock.h"
#include "platform/security/PasswordHash.h"
#include "tests/fixtures/TestDatabase.h"

#include <QDir>
#include <QFile>

using namespace testing_support;
using platform::db::AccountSetLock;

namespace {

class AccountSetTest : public DatabaseTest
{
protected:
    // Gives each period as one text such as "2 2008-02-01 2008-02-29", so number and both dates
    // are compared at once. ORDER BY puts period n at index n - 1 when the year is complete, which
    // the callers' at() indexes rely on.
    QStringList periodRows(int year)
    {
        QStringList rows;
        for (const auto &row : db().select(QStringLiteral("SELECT PeriodNumber, FirstDate, EndDate FROM PeriodSet "
                                                          "WHERE PeriodYear = ? ORDER BY PeriodNumber"),
                                           {year}))
            rows << QStringLiteral("%1 %2 %3").arg(row.value(0).toInt()).arg(row.value(1).toString(),
                                                                               row.value(2).toString());
        return rows;
    }
};

} // namespace

TEST_P(AccountSetTest, CreateYearPeriodsGivesTheTwelveMonthsWithLeapFebruary)
{
    // The years cover each branch of the Gregorian rule: 2008 divides by 4, 2007 does not, 1900
    // divides by 100 but not by 400, and 2000 divides by 400.
    struct Case
    {
        int year;
        const char *february;
    } cases[] = {{2008, "2 2008-02-01 2008-02-29"}, {2007, "2 2007-02-01 2007-02-28"}, {2000, "2 2000-02-01 2000-02-29"},
                 {1900, "2 1900-02-01 1900-02-28"}};
    for (const Case &c : cases) {
        CreateYearPeriods(db(), QString::number(c.year));
        const QStringList rows = periodRows(c.year);
        // Must stop the test on a short list, because the at() calls below need indexes up to 11.
        ASSERT_EQ(rows.size(), 12) << c.year;
        EXPECT_EQ(rows.at(0), QStringLiteral("1 %1-01-01 %1-01-31").arg(c.year));
        EXPECT_EQ(rows.at(1), QLatin1String(c.february));
        EXPECT_EQ(rows.at(3), QStringLiteral("4 %1-04-01 %1-04-30").arg(c.year));
        EXPECT_EQ(rows.at(11), QStringLiteral("12 %1-12-01 %1-12-31").arg(c.year));
    }
}

TEST_P(AccountSetTest, CreateYearPeriodsReplacesOnlyItsOwnYear)
{
    CreateYearPeriods(db(), QStringLiteral("2006"));
    CreateYearPeriods(db(), QStringLiteral("2007"));
    // March is cut to the 25th so that the second run for 2007 has something to undo. Getting the
    // 31st back shows that the old rows were replaced, and twelve rows instead of 24 that they
    // were not added to.
    db().exec(QStringLiteral("UPDATE PeriodSet SET EndDate = '2007-03-25' WHERE PeriodYear = 2007 AND PeriodNumber = 3"));
    CreateYearPeriods(db(), QStringLiteral("2007"));
    EXPECT_EQ(periodRows(2007).size(), 12);
    EXPECT_EQ(periodRows(2007).at(2), QLatin1String("3 2007-03-01 2007-03-31"));
    EXPECT_EQ(periodRows(2006).size(), 12);
    EXPECT_EQ(CountYearPeriods(db(), 2007), 12);
    EXPECT_EQ(CountYearPeriods(db(), 2005), 0);
}

TEST_P(AccountSetTest, CreateYearPeriodsRefusesATextThatIsNoYearAndKeepsTheRows)
{
    CreateYearPeriods(db(), QStringLiteral("2007"));
    // "0999" and "3001" have four digits and are still refused, so being numeric is not enough.
    // The last text starts with a valid year, so the whole text has to be judged and not its first
    // four characters.
    for (const char *bad : {"", "07", "20x7", "2007-01-01", "0999", "3001", "2007; DELETE FROM PeriodSet"})
        EXPECT_THROW(CreateYearPeriods(db(), QLatin1String(bad)), platform::ConvertError) << bad;
    EXPECT_EQ(CountYearPeriods(db(), 2007), 12);
}

TEST_P(AccountSetTest, FindPeriodNumberLooksAtTheDatesNotTheMonth)
{
    CreateYearPeriods(db(), QStringLiteral("2006"));
    // An edited calendar: period 3 ends early, period 4 starts on the 26th.
    db().exec(QStringLiteral("UPDATE PeriodSet SET EndDate = '2006-03-25' WHERE PeriodYear = 2006 AND PeriodNumber = 3"));
    // March 26 now falls in period 4 although its month is 3; a lookup by month would give 3 here
    // and still pass for 2006-01-01 and 2006-12-31.
    db().exec(QStringLiteral("UPDATE PeriodSet SET FirstDate = '2006-03-26' WHERE PeriodYear = 2006 AND PeriodNumber = 4"));
    struct Case
    {
        const char *date;
        int period; // 0: none
    } cases[] = {{"2006-01-01", 1}, {"2006-03-25", 3}, {"2006-03-26", 4}, {"2006-12-31", 12},
                 {"2007-01-15", 0}, {"2005-12-31", 0}};
    for (const Case &c : cases) {
        // An empty result becomes 0, which cannot be mistaken for a period because numbering
        // starts at 1. The two dates outside 2006 take this path, since no periods were made for
        // their years.
        const auto found = FindPeriodNumber(db(), QLatin1String(c.date));
        EXPECT_EQ(found.value_or(0), c.period) << c.date;
    }
}

TEST_P(AccountSetTest, ConnectOpensTheSetThatAccinfoListsAndMarksItInUse)
{
    const QString name = testDb().accountSetName();
    master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES (?, ?)"), {name, QString()});
    std::unique_ptr<AccountSetConnection> connection;
    ConnectAccountSet(connection, testDb().settings(), master(), name);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->name(), name);
    // Reading a known row through the new connection proves that it reaches the set's own tables,
    // which the name alone would not show.
    EXPECT_EQ(connection->connection().scalar(QStringLiteral("SELECT MoneyCode FROM MoneyFile WHERE MoneyCode = ?"),
                                              {QStringLiteral("benweibi")})
                  .toString(),
              QLatin1String("benweibi"));
    if (GetParam() != Backend::Sqlite)
        return;
    const QString file = testDb().settings().accountSetFile(name);
    // An exclusive lock fails while a shared one succeeds, so the connection itself must hold a
    // shared lock. The lock gained by the second probe is a temporary that ends with its
    // statement, so it does not disturb the exclusive attempt after the reset.
    EXPECT_FALSE(AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Exclusive)) << "deletable while connected";
    EXPECT_TRUE(AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Shared)) << "a second workstation is refused";
    connection.reset();
    EXPECT_TRUE(AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Exclusive));
}

TEST_P(AccountSetTest, ConnectReadsTheFileFromTheRecordedFolder)
{
    if (GetParam() != Backend::Sqlite)
        GTEST_SKIP() << "folders are an embedded notion";
    const QString name = testDb().accountSetName();
    const QString elsewhere = testDb().folder() + QStringLiteral("/Sets");
    QDir().mkpath(elsewhere);
    const QString file = testDb().settings().accountSetFile(name);
    // With the file moved away from the default place, only the folder recorded in Accinfo can
    // lead to it.
    ASSERT_TRUE(QFile::rename(file, elsewhere + QLatin1Char('/') + name + QStringLiteral(".db")));
    master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES (?, ?)"), {name, elsewhere + QLatin1Char('/')});

    std::unique_ptr<AccountSetConnection> connection;
    ConnectAccountSet(connection, testDb().settings(), master(), name);
    // Both sides are cleaned because the recorded folder ends in a slash, and joining it with a
    // file name may double the separator.
    EXPECT_EQ(QDir::cleanPath(connection->connection().sqliteFile()), QDir::cleanPath(elsewhere + QLatin1Char('/') + name + QStringLiteral(".db")));
}

TEST_P(AccountSetTest, ConnectFailureLeavesNothingConnectedAndNoLock)
{
    std::unique_ptr<AccountSetConnection> connection;
    // A working connection comes first so that the failed attempt has something to give up:
    // afterwards the pointer must be empty and the first set's lock free.
    ConnectAccountSet(connection, testDb().settings(), master(), testDb().accountSetName());
    const QString missing = QStringLiteral("nosuchset");
    EXPECT_THROW(ConnectAccountSet(connection, testDb().settings(), master(), missing), platform::db::DbError);
    EXPECT_FALSE(connection);
    EXPECT_THROW(ConnectAccountSet(connection, testDb().settings(), master(), QStringLiteral("../master")),
                 platform::AppError);
    if (GetParam() == Backend::Sqlite) {
        const QString file = testDb().settings().accountSetFile(testDb().accountSetName());
        EXPECT_TRUE(AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Exclusive)) << "old lock still held";
    }
}

TEST_P(AccountSetTest, ConnectIsRefusedWhileTheSetIsUnderMaintenance)
{
    if (GetParam() != Backend::Sqlite)
        GTEST_SKIP() << "the server refuses a dropped database by itself";
    const QString file = testDb().settings().accountSetFile(testDb().accountSetName());
    // The exclusive lock is held by this same process, so the refusal also has to work between two
    // holders within one program.
    auto maintenance = AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Exclusive);
    ASSERT_TRUE(maintenance);
    std::unique_ptr<AccountSetConnection> connection;
    EXPECT_THROW(ConnectAccountSet(connection, testDb().settings(), master(), testDb().accountSetName()),
                 platform::db::DbError);
    maintenance.reset();
    ConnectAccountSet(connection, testDb().settings(), master(), testDb().accountSetName());
    EXPECT_TRUE(connection);
}

TEST_P(AccountSetTest, SampleHoldsTheRowsLoginReliesOn)
{
    const auto admin = db().select(QStringLiteral("SELECT PersonnelName, UserFlag, StopFlag, EnterpriseID, APassWord "
                                                  "FROM PersonnelFile WHERE PersonnelCode = ?"),
                                   {QStringLiteral("guanliyuan")});
    // The checks below index admin[0], so a missing row must end the test here.
    ASSERT_EQ(admin.size(), 1u);
    EXPECT_EQ(admin[0].value(1).toInt(), 1);
    EXPECT_EQ(admin[0].value(2).toInt(), 0);
    EXPECT_EQ(admin[0].value(3).toInt(), 0);
    EXPECT_TRUE(admin[0].value(4).toString().isEmpty()) << "no built-in password";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ExchRate FROM MoneyFile WHERE MoneyCode = ?"), {QStringLiteral("benweibi")})
                  .toDouble(),
              1.0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM EnterpriseShop WHERE EnterpriseID = 0")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SysData")).toInt(), 1);
    for (int id : {1, 6, 9, 10, 11, 12, 13, 14, 15, 16})
        EXPECT_TRUE(db().exists(QStringLiteral("SELECT 1 FROM SysCon WHERE Id = ?"), {id})) << id;
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PosLink WHERE ListType IN (1, 2)")).toInt(), 2);
}

TEST_P(AccountSetTest, RightsTreeIsATreeByPrefixWithOneRowPerMenuNumber)
{
    // Each level adds two characters to the code: "010203" belongs under "0102", and that under
    // "01". Sorting by ItemCode brings a prefix before its extensions, so the parent is already in
    // the set when its child is checked.
    QSet<QString> codes;
    QSet<int> numbers;
    const auto rows = db().select(QStringLiteral("SELECT ItemCode, MenuNo FROM ReGroup ORDER BY ItemCode"));
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        const QString code = row.value(0).toString();
        EXPECT_TRUE(code.size() == 2 || code.size() == 4 || code.size() == 6) << code.toStdString();
        if (code.size() > 2)
            EXPECT_TRUE(codes.contains(code.left(code.size() - 2))) << "orphan " << code.toStdString();
        EXPECT_FALSE(numbers.contains(row.value(1).toInt())) << "two rows govern Mi" << row.value(1).toInt();
        codes.insert(code);
        numbers.insert(row.value(1).toInt());
    }
    EXPECT_TRUE(numbers.contains(2001));
}

INSTANTIATE_ON_BOTH_BACKENDS(AccountSetTest);

TEST(PasswordHash, VerifiesOnlyTheSamePasswordAndSaltsEachHash)
{
    using platform::security::hashPassword;
    using platform::security::verifyPassword;
    const QString stored = hashPassword(QStringLiteral("Abc口令1"));
    EXPECT_FALSE(stored.contains(QLatin1String("Abc"))) << "clear text in the hash";
    // Hashing the same password twice must give different texts, so stored hashes cannot be
    // compared directly; verifyPassword has to be used.
    EXPECT_NE(stored, hashPassword(QStringLiteral("Abc口令1"))) << "unsalted";
    // The entry with a trailing space shows that the typed text is not trimmed before it is
    // compared.
    struct Case
    {
        const char *typed;
        bool matches;
    } cases[] = {{"Abc口令1", true}, {"abc口令1", false}, {"Abc口令", false}, {"", false}, {"Abc口令1 ", false}};
    for (const Case &c : cases)
        EXPECT_EQ(verifyPassword(QString::fromUtf8(c.typed), stored), c.matches) << c.typed;
    EXPECT_TRUE(verifyPassword(QString(), hashPassword(QString()))) << "an empty password may be set";
    // Each text is used as both the typed password and the stored value. Equality must not be
    // enough: a stored value that is no valid hash matches nothing, not even itself.
    for (const char *bad : {"", "   ", "Abc口令1", "$argon2id$v=19$broken"})
        EXPECT_FALSE(verifyPassword(QString::fromUtf8(bad), QString::fromUtf8(bad))) << bad;
}
