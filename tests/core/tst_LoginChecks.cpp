/*
 * Runs the login checks against a seeded test database, through a parameterized fixture
 * instantiated for both backends. SetUp gives the account set its start date and a staff table in
 * which the rows differ in their flags, shop and password, so that a refusal can be traced to one
 * cause. The tests then feed date, code and password to CheckLoginValues, which only judges, and
 * to ApplyLogin, which moves the session. The session lives in globals such as LoginDate,
 * PeriodNumber and CurrentUserCode, so a test presets those whose change it wants to see. Periods
 * must exist before a login date can be accepted.
 */
#include "core/AccountSetPeriods.h"
#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "platform/security/PasswordHash.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

namespace {

class LoginChecksTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db().exec(QStringLiteral("UPDATE SysData SET FirstDate = '2006-03-01'"));
        // "guanliyuan", "zhang" and "nopass" meet all three conditions for an operator: UserFlag
        // 1, StopFlag 0, shop 0. "stopped", "clerk" and "branch" each break exactly one of them,
        // so a refusal of one of these points at a single condition.
        addStaff(QStringLiteral("guanliyuan"), QStringLiteral("管理员"), 1, 0, 0, QStringLiteral("Secret1"));
        addStaff(QStringLiteral("zhang"), QStringLiteral("张三"), 1, 0, 0, QStringLiteral("Zhang"));
        addStaff(QStringLiteral("stopped"), QStringLiteral("李四"), 1, 1, 0, QStringLiteral("x"));
        addStaff(QStringLiteral("clerk"), QStringLiteral("王五"), 0, 0, 0, QStringLiteral("x"));
        addStaff(QStringLiteral("branch"), QStringLiteral("赵六"), 1, 0, 1, QStringLiteral("x"));
        addStaff(QStringLiteral("nopass"), QStringLiteral("钱七"), 1, 0, 0, QString());
    }

    // An empty password leaves APassWord as it comes: no hash at all.
    void addStaff(
        const QString &code, const QString &name, int userFlag, int stopFlag, int shop, const QString &password)
    {
        // The test is for a null string, so QString() stores an empty column, while a non-null
        // empty string would still be hashed.
        const QString hash = password.isNull() ? QStringLiteral("") : platform::security::hashPassword(password);
        // Deleting first lets a code that already has a row be seeded again without leaving two
        // rows for it.
        db().exec(QStringLiteral("DELETE FROM PersonnelFile WHERE PersonnelCode = ?"), { code });
        db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, UserFlag, StopFlag, "
                                 "EnterpriseID, APassWord) VALUES (?, ?, ?, ?, ?, ?)"),
            { code, name, userFlag, stopFlag, shop, hash });
    }
};

} // namespace

TEST_P(LoginChecksTest, ChecksRunInOrderAndTheFirstFailureGivesItsMessage)
{
    // Fills SystemStartDate and CurrentUnitSign, which are passed to the check below; it must run
    // after SetUp has written FirstDate.
    ReadHeadStoreAndStartDate(db());
    ASSERT_EQ(SystemStartDate, QLatin1String("2006-03-01"));
    // Only 2006 and 2024 get periods, which leaves 2007-01-15 as a valid date after the start that
    // no period holds.
    CreateYearPeriods(db(), QStringLiteral("2006"));
    CreateYearPeriods(db(), QStringLiteral("2024"));
    // Rows with more than one fault pin the order of the checks. "2006-02-30" sorts before the
    // start date 2006-03-01, yet the expected message is the one for an invalid date, so validity
    // is tested before the start date. The all-empty row must report the date, not the operator.
    struct Case
    {
        const char *date;
        // Surrounding blanks are dropped: " zhang " logs in and two blanks count as no operator. A
        // code containing quotes is compared as plain text and simply matches nobody.
        const char *code;
        // Compared with case, so "zhang" fails where "Zhang" passes. For "nopass" the stored hash
        // is empty, and an empty password must still be refused rather than taken as equal.
        const char *password;
        const char *message; // empty: passes
    } cases[] = {
        { "", "", "", "登陆日期不能为空！" },
        { "2006-02-28", "zhang", "Zhang", "登陆日期不能小于启用日期！" },
        { "2006-02-30", "zhang", "Zhang", "输入日期不合法！" },
        { "2006-03-01", "  ", "Zhang", "操作员不能为空！" },
        { "2006-03-01", "nobody", "Zhang", "操作员名称错误，请重新输入！" },
        { "2006-03-01", "stopped", "x", "操作员名称错误，请重新输入！" },
        { "2006-03-01", "clerk", "x", "操作员名称错误，请重新输入！" },
        { "2006-03-01", "branch", "x", "操作员名称错误，请重新输入！" },
        { "2006-03-01", "zhang' OR '1'='1", "Zhang", "操作员名称错误，请重新输入！" },
        { "2006-03-01", "zhang", "zhang", "操作员口令错误，请重新输入！" },
        { "2006-03-01", "zhang", "", "操作员口令错误，请重新输入！" },
        { "2006-03-01", "nopass", "", "操作员口令错误，请重新输入！" },
        { "2006-03-01", "zhang", "Zhang", "" },
        { "2006-03-01", " zhang ", "Zhang", "" },
        { "2024-12-31", "guanliyuan", "Secret1", "" },
        // The period comes last: the operator is known by then.
        { "2007-01-15", "zhang", "Zhang", "没有设置此会计期！" },
        { "2007-01-15", "zhang", "x", "操作员口令错误，请重新输入！" },
    };
    for (const Case &c : cases) {
        const LoginInput input { QString::fromUtf8(c.date), QString::fromUtf8(c.code), QString::fromUtf8(c.password) };
        const LoginCheckResult result = CheckLoginValues(db(), input, SystemStartDate, CurrentUnitSign);
        EXPECT_EQ(result.message, QString::fromUtf8(c.message)) << c.date << " " << c.code << " " << c.password;
        // The first character of an empty literal is the terminating zero, so an empty message
        // stands for an expected pass.
        EXPECT_EQ(result.passed, *c.message == 0) << c.code;
    }
}

TEST_P(LoginChecksTest, OperatorListHoldsOnlyActiveOperatorsOfTheShop)
{
    QStringList codes;
    for (const OperatorEntry &entry : ReadOperators(db(), 0))
        codes << entry.code + QLatin1Char('=') + entry.name;
    // The list comes sorted by code: "nopass" was added last but stands before "zhang". It is
    // listed although it cannot log in, because the password plays no part here.
    EXPECT_EQ(codes,
        (QStringList {
            QStringLiteral("guanliyuan=管理员"), QStringLiteral("nopass=钱七"), QStringLiteral("zhang=张三") }));
    // Shop 1 has just "branch", the operator whom a login for shop 0 refuses.
    EXPECT_EQ(ReadOperators(db(), 1).size(), 1);
}

TEST_P(LoginChecksTest, LoginSelectsThePeriodByDateAndCountsTheYear)
{
    CreateYearPeriods(db(), QStringLiteral("2006"));
    // Moves the border between periods 5 and 6 away from the month's end, so 2006-05-21 gives 6
    // only if the period is read from the rows and not from the month.
    db().exec(
        QStringLiteral("UPDATE PeriodSet SET EndDate = '2006-05-20' WHERE PeriodYear = 2006 AND PeriodNumber = 5"));
    // Has to follow the change above, or 21 to 31 May would belong to no period.
    db().exec(
        QStringLiteral("UPDATE PeriodSet SET FirstDate = '2006-05-21' WHERE PeriodYear = 2006 AND PeriodNumber = 6"));
    struct Case
    {
        const char *date;
        // The period left by an earlier session. Starting at 3 shows it replaced by 12, and
        // starting at 7 shows it kept when the login is refused.
        int periodBefore;
        int period;
        int count;
        bool refused;
    } cases[] = {
        { "2006-05-20", 0, 5, 12, false },
        { "2006-05-21", 0, 6, 12, false },
        { "2006-12-31", 3, 12, 12, false },
        // No period holds a date of 2007: refused, and nothing changes.
        { "2007-01-15", 7, 7, 12, true },
    };
    for (const Case &c : cases) {
        PeriodNumber = c.periodBefore;
        // A date that none of the cases uses, so an unchanged LoginDate can be recognised.
        LoginDate = QStringLiteral("2006-01-01");
        const LoginInput input { QLatin1String(c.date), QStringLiteral("zhang"), QStringLiteral("Zhang") };
        const LoginCheckResult check = CheckLoginValues(db(), input, QStringLiteral("2006-03-01"), 0);
        EXPECT_EQ(check.passed, !c.refused) << c.date;
        EXPECT_EQ(check.periodMissing, c.refused) << c.date;
        EXPECT_EQ(check.message, c.refused ? QStringLiteral("没有设置此会计期！") : QString()) << c.date;
        // Called even after a failed check, because ApplyLogin must itself return false and leave
        // the date and period alone when no period fits.
        EXPECT_EQ(ApplyLogin(db(), input, QStringLiteral("张三")), !c.refused) << c.date;
        EXPECT_EQ(LoginDate, c.refused ? QStringLiteral("2006-01-01") : QLatin1String(c.date));
        // Not reset between cases: on the refused row, 2006 is what the earlier rows left behind,
        // so that row has to stay after them. The same holds for the count and the operator.
        EXPECT_EQ(PeriodYear, 2006) << c.date;
        EXPECT_EQ(PeriodNumber, c.period) << c.date;
        EXPECT_EQ(PeriodCount, c.count) << c.date;
        EXPECT_EQ(CurrentUserCode, QLatin1String("zhang"));
        EXPECT_EQ(CurrentUserName, QStringLiteral("张三"));
    }
}

TEST_P(LoginChecksTest, HeadStoreRowFillsTheShopGlobals)
{
    db().exec(QStringLiteral("UPDATE EnterpriseShop SET FullName = ?, Address = ?, Phone = ?, TaxNumber = ?, Bank = ?, "
                             "AccountNumber = ? WHERE EnterpriseID = 0"),
        { QStringLiteral("康泰医药公司"), QStringLiteral("中山路1号"), QStringLiteral("0571-1234"),
            QStringLiteral("330100"), QStringLiteral("工商银行"), QStringLiteral("6222") });
    // A second shop below the head store, so the read has to pick the right row and not merely the
    // only one.
    db().exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID, ParentID, FullName) VALUES (1, 0, '分店')"));
    // A value other than 0, so that the 0 expected below can only come from the read.
    CurrentUnitSign = 5;
    ReadHeadStoreAndStartDate(db());
    EXPECT_EQ(CurrentUnitSign, 0);
    EXPECT_EQ(ShopFullName, QStringLiteral("康泰医药公司"));
    EXPECT_EQ(ShopAddress, QStringLiteral("中山路1号"));
    EXPECT_EQ(ShopPhone, QStringLiteral("0571-1234"));
    EXPECT_EQ(ShopTaxNumber, QStringLiteral("330100"));
    EXPECT_EQ(ShopBank, QStringLiteral("工商银行"));
    EXPECT_EQ(ShopAccountNumber, QStringLiteral("6222"));
}

INSTANTIATE_ON_BOTH_BACKENDS(LoginChecksTest);
