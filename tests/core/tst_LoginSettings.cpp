/*
 * Checks how ReadAccountSettings turns the stored settings into globals, and what it writes back.
 * Each test edits SysData, SysCon or DocSet, calls the read with a computer name, and looks at the
 * globals and, for the retail prefix, at the tables too. The computer name matters only while the
 * account set has no prefix; after that the stored prefix wins for every workstation. Since the
 * globals outlive a read, stale values have to be cleared by the read itself.
 */
#include "core/AccountSettings.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

namespace {

class LoginSettingsTest : public DatabaseTest
{
protected:
    // Reads back what the settings read stored in PosLink. Type 1 holds the retail prefix as it
    // is, and type 2 the same prefix with "TH" added.
    QString fixPre(int listType)
    {
        return db().scalar(QStringLiteral("SELECT FixPre FROM PosLink WHERE ListType = ?"), {listType}).toString();
    }
};

} // namespace

TEST_P(LoginSettingsTest, SysDataRowBecomesTheSettings)
{
    db().exec(QStringLiteral("UPDATE SysData SET SysActived = 1, Rebate = 0.95, Rate = 0.17, MoneyLen = 3, NumberLen = 2, "
                             "MoneySign = '$', Method = '2', ZeroRule = 'y;10.00;0.50', SellPriceRule = '0.9;0.8;0.6;0.5;', "
                             "DefultDocPre = 'LS_PC01'"));
    // "thishost" must not show up in any prefix below, because SysData already has one.
    ReadAccountSettings(db(), QStringLiteral("thishost"));
    EXPECT_TRUE(SystemActivated);
    EXPECT_EQ(DefaultRebate.toString(2), QLatin1String("0.95"));
    EXPECT_EQ(DefaultTaxRate.toString(2), QLatin1String("0.17"));
    EXPECT_EQ(MoneyLen, 3);
    EXPECT_EQ(NumberLen, 2);
    EXPECT_EQ(CurrencySymbol, QLatin1String("$"));
    EXPECT_EQ(CostMethod, QLatin1String("2"));
    EXPECT_TRUE(ZeroRuleOn);
    EXPECT_EQ(SellPriceRule, QLatin1String("0.9;0.8;0.6;0.5;"));
    EXPECT_EQ(RetailPrefix, QLatin1String("LS_PC01"));
    EXPECT_EQ(fixPre(1), QLatin1String("LS_PC01"));
    EXPECT_EQ(fixPre(2), QLatin1String("LS_PC01TH"));
}

TEST_P(LoginSettingsTest, ZeroRuleIsOnOnlyWithALeadingY)
{
    // Only the first character decides, in either case. A leading blank is not skipped, so "
    // y;1;0" is off, and so is an empty rule.
    struct Case
    {
        const char *rule;
        bool on;
    } cases[] = {{"y;10;0.5", true}, {"Y;1;0", true}, {"n;10;0.5", false}, {"", false}, {" y;1;0", false}};
    for (const Case &c : cases) {
        db().exec(QStringLiteral("UPDATE SysData SET ZeroRule = ?"), {QLatin1String(c.rule)});
        ReadAccountSettings(db(), QStringLiteral("h"));
        EXPECT_EQ(ZeroRuleOn, c.on) << c.rule;
    }
}

TEST_P(LoginSettingsTest, EmptyRetailPrefixTakesTheComputerNameAndIsWrittenBack)
{
    db().exec(QStringLiteral("UPDATE SysData SET DefultDocPre = ''"));
    ReadAccountSettings(db(), QStringLiteral("PC02"));
    EXPECT_EQ(RetailPrefix, QLatin1String("LS_PC02"));
    // The generated prefix is stored in the account set, which is what makes the second read below
    // independent of its computer name.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DefultDocPre FROM SysData")).toString(), QLatin1String("LS_PC02"));
    EXPECT_EQ(fixPre(2), QLatin1String("LS_PC02TH"));
    // The next workstation keeps the account set's prefix.
    ReadAccountSettings(db(), QStringLiteral("OTHER"));
    EXPECT_EQ(RetailPrefix, QLatin1String("LS_PC02"));
    // A host name longer than the column is cut, not refused.
    db().exec(QStringLiteral("UPDATE SysData SET DefultDocPre = NULL"));
    ReadAccountSettings(db(), QStringLiteral("workstation-of-the-accounts-department"));
    // "LS_" and the first 17 characters of the name make 20 in all. The "TH" for type 2 is added
    // after the cut, so that prefix is 22 long.
    EXPECT_EQ(RetailPrefix, QLatin1String("LS_workstation-of-th"));
    EXPECT_EQ(fixPre(2), QLatin1String("LS_workstation-of-thTH"));
}

TEST_P(LoginSettingsTest, SwitchesAndPrefixesOutsideTheirRangeAreLeftOut)
{
    db().exec(QStringLiteral("DELETE FROM SysCon"));
    // Ids 0, 10, 11 and 51 lie within the switches, while 52 and -1 fall just outside either end
    // and must be passed over without failing the read.
    db().exec(QStringLiteral("INSERT INTO SysCon (Id, Name, State) VALUES (0, 'a', 1), (10, 'b', 1), (11, 'c', 0), "
                             "(51, 'd', 1), (52, 'e', 1), (-1, 'f', 1)"));
    // With all switches on beforehand, one that reads false afterwards was cleared by the read: 11
    // through its State 0, and 1 for want of a row.
    SysOption.fill(true);
    ReadAccountSettings(db(), QStringLiteral("h"));
    EXPECT_TRUE(SysOption[0]);
    EXPECT_TRUE(SysOption[10]);
    EXPECT_FALSE(SysOption[11]);
    EXPECT_TRUE(SysOption[51]);
    EXPECT_FALSE(SysOption[1]) << "a switch without a row reads as off";

    db().exec(QStringLiteral("DELETE FROM DocSet"));
    // Ids 1 and 100 are the outermost ones taken. 101 is beyond the end, and 0 is left out
    // although DocPre has an element 0, which stays empty.
    db().exec(QStringLiteral("INSERT INTO DocSet (Id, ListType, DocPre) VALUES (1, 'JHD', 'JHX'), (100, 'ZZ', 'ZZX'), "
                             "(101, 'YY', 'YYX'), (0, 'XX', 'XXX')"));
    ReadAccountSettings(db(), QStringLiteral("h"));
    EXPECT_EQ(DocPre[1], QLatin1String("JHX"));
    EXPECT_EQ(DocPre[100], QLatin1String("ZZX"));
    EXPECT_TRUE(DocPre[0].isEmpty());
    EXPECT_TRUE(DocPre[2].isEmpty());
}

INSTANTIATE_ON_BOTH_BACKENDS(LoginSettingsTest);
