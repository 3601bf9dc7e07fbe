/*
 * Tests how MenuRights decides which menu functions an operator may use. Two tables take part:
 * ReGroup holds the menu tree with a switch for each function, and UserRange holds each operator's
 * own copy with his choices. The switches are loaded first and the operator second, and a function
 * is open only if both agree. Each test changes the tables, loads the rights and asks for single
 * menu numbers.
 */
#include "core/Rights.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

namespace {

// 进货单 (Mi4), 进货退货单 (Mi5), 销售单 (Mi104) and the report designer.
class RightsTest : public DatabaseTest
{
protected:
    // Each copied row starts closed, so a menu number missing from the list stays refused. Call it
    // once per operator, since a second call would insert the tree again.
    void grant(const QString &code, std::initializer_list<std::pair<int, int>> rights)
    {
        // As the rights window does: a full copy of the tree, then the choices.
        db().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo, ListFlag) "
                                 "SELECT ?, ItemCode, ItemName, 0, MenuNo, 0 FROM ReGroup WHERE Flag2 = 0 OR Flag2 = 1"),
                  {code});
        for (const auto &[menuNo, on] : rights)
            db().exec(QStringLiteral("UPDATE UserRange SET UseFlag = ? WHERE UserCode = ? AND MenuNo = ?"), {on, code, menuNo});
    }
    void switchOff(int menuNo)
    {
        db().exec(QStringLiteral("UPDATE ReGroup SET UseFlag = 0 WHERE MenuNo = ?"), {menuNo});
    }
    // Builds a new object on each call, so it reflects the tables as they are at that moment.
    MenuRights rightsOf(const QString &code)
    {
        MenuRights rights;
        rights.loadSwitches(db());
        rights.loadOperator(db(), code);
        return rights;
    }
};

} // namespace

TEST_P(RightsTest, OperatorSeesOnlyWhatHisRowsOpen)
{
    grant(QStringLiteral("zhang"), {{0, 1}, {4, 1}, {5, 0}, {ReportDesignMenuNo, 0}});
    const MenuRights rights = rightsOf(QStringLiteral("zhang"));
    struct Case
    {
        int menuNo;
        bool allowed;
    } cases[] = {{0, true}, {4, true}, {5, false}, {104, false}, {1103, false}, {ReportDesignMenuNo, false},
                 // Items the tree does not govern are always there.
                 {1117, true}, {1301, true}, {1303, true}};
    for (const Case &c : cases)
        EXPECT_EQ(rights.allows(c.menuNo), c.allowed) << c.menuNo;
    EXPECT_FALSE(rights.designRight());
}

TEST_P(RightsTest, OperatorWithoutRowsGetsNoGovernedFunctionAndAChangeForgetsThePrevious)
{
    grant(QStringLiteral("zhang"), {{0, 1}, {4, 1}, {ReportDesignMenuNo, 1}});
    MenuRights rights;
    rights.loadSwitches(db());
    EXPECT_FALSE(rights.allows(4)) << "menus are closed before any operator is applied";
    rights.loadOperator(db(), QStringLiteral("zhang"));
    EXPECT_TRUE(rights.allows(4));
    EXPECT_TRUE(rights.designRight());
    // Reuses the same object on purpose: this operator has no UserRange rows, so anything still
    // open would be left over from the previous one.
    rights.loadOperator(db(), QStringLiteral("newcomer"));
    EXPECT_FALSE(rights.allows(4)) << "the previous operator's rights were kept";
    EXPECT_FALSE(rights.designRight());
    EXPECT_TRUE(rights.allows(1117));
}

TEST_P(RightsTest, AdministratorUsesEverySwitchedOnFunction)
{
    switchOff(104);
    // No rows were granted here, so the administrator's rights do not depend on UserRange.
    const MenuRights rights = rightsOf(AdministratorCode);
    EXPECT_TRUE(rights.allows(4));
    EXPECT_TRUE(rights.allows(1111));
    EXPECT_TRUE(rights.designRight());
    EXPECT_FALSE(rights.allows(104)) << "a switch binds the administrator too";
}

TEST_P(RightsTest, SwitchingOffTakesTheFunctionFromEveryOperatorAndOnDoesNotGiveItBack)
{
    grant(QStringLiteral("zhang"), {{4, 1}, {104, 1}});
    grant(QStringLiteral("li"), {{4, 1}});
    switchOff(4);
    ClearSwitchedOffRights(db());
    EXPECT_FALSE(rightsOf(QStringLiteral("zhang")).allows(4));
    EXPECT_TRUE(rightsOf(QStringLiteral("zhang")).allows(104));
    // While the switch was off, it alone could explain the refusal. Turning it on again shows that
    // the operators' own flags were cleared.
    db().exec(QStringLiteral("UPDATE ReGroup SET UseFlag = 1 WHERE MenuNo = 4"));
    EXPECT_FALSE(rightsOf(QStringLiteral("zhang")).allows(4));
    EXPECT_FALSE(rightsOf(QStringLiteral("li")).allows(4));
    // Only zhang was granted 104, so a count of 1 shows that clearing left the flags of other
    // functions alone.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM UserRange WHERE MenuNo = 104 AND UseFlag = 1")).toInt(), 1);
}

TEST_P(RightsTest, BranchOnlyFunctionsAreNotReadAtTheHeadStore)
{
    const MenuRights rights = rightsOf(AdministratorCode);
    EXPECT_FALSE(rights.isGoverned(401));
    EXPECT_TRUE(rights.isGoverned(4));
}

INSTANTIATE_ON_BOTH_BACKENDS(RightsTest);
