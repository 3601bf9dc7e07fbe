/*
 * Checks how operators' rights are switched, copied, granted and taken away, by running the rights
 * functions on a real database. A test lays down rows with plain SQL, calls one function such as
 * SwitchTreeNode or AddOperator, and reads the tables back, so that what counts is the stored
 * state. The functions that can refuse return an optional refusal: a false result means the action
 * may go on, and its text is compared word for word.
 */
#include "AdminFixture.h"

#include "admin/Operators.h"
#include "admin/RightsTree.h"

namespace {

// A small tree of one operator: group 01, functions 0101 and 0102, and the
// sub-functions 010101 and 010102 of 0101.
class RightsTreeTest : public AdminTest
{
protected:
    // Gives two operators the same seven rows, all on, so that li's rows can show a switch for
    // zhang staying with zhang. Codes nest by prefix, two digits a level: 010101 lies under 0101,
    // which lies under 01.
    void SetUp() override
    {
        AdminTest::SetUp();
        for (const char *user : { "zhang", "li" })
            for (const char *code : { "01", "0101", "010101", "010102", "0102", "02", "0201" })
                dm().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo) "
                                         "VALUES (?, ?, ?, 1, 0)"),
                    { QLatin1String(user), QLatin1String(code), QLatin1String(code) });
    }
    // Writes one row of zhang's and nothing else. It bypasses the tree rule, so a test can set up
    // any start state, even one that switching would not produce.
    void set(const char *code, int on)
    {
        dm().exec(QStringLiteral("UPDATE UserRange SET UseFlag = ? WHERE UserCode = 'zhang' AND ItemCode = ?"),
            { on, QLatin1String(code) });
    }
    // Joins the flags into one string in ItemCode order. A code sorts before the longer codes that
    // begin with it, so a parent stands just ahead of its subtree: "1101111" means that only the
    // third code, 010101, is off.
    QString flags(const char *user = "zhang")
    {
        QString result;
        for (const auto &row : dm().select(QStringLiteral("SELECT UseFlag FROM UserRange WHERE UserCode = ? "
                                                          "ORDER BY ItemCode"),
                 { QLatin1String(user) }))
            result += row.value(0).toString();
        return result;
    }
};

} // namespace

// Flags in code order: 01 0101 010101 010102 0102 02 0201.
TEST_P(RightsTreeTest, SwitchingFollowsTheTreeRule)
{
    // Both start and after hold seven flags in code order. In the last row 0101 goes off and takes
    // 010101 and 010102 with it, while 0102 is still on and keeps 01 on, which gives 1000111.
    struct Case
    {
        const char *start;
        const char *code;
        const char *after;
    } cases[] = {
        { "1111111", "010101", "1101111" }, // a sibling stays on: parent and group stay
        { "1101111", "010102", "1000111" }, // last sub-function off: 0101 off; 0102 keeps 01 on
        { "1000111", "0102", "0000011" }, // last function off: the group goes too
        { "0000011", "010101", "1110011" }, // on: parent and group come on
        { "0000011", "01", "1111111" }, // a group on: its whole subtree
        { "1111111", "01", "0000011" }, // a group off: its whole subtree
        { "1111111", "0101", "1000111" },
    };
    // Must stay in the order that flags() reads, because c.start[i] belongs to codes[i].
    const char *codes[] = { "01", "0101", "010101", "010102", "0102", "02", "0201" };
    for (const Case &c : cases) {
        // All seven flags are written anew for each case, so no case depends on what the one
        // before it left behind.
        for (int i = 0; i < 7; ++i)
            set(codes[i], c.start[i] - '0');
        // No target state is passed: the node's present flag decides the direction. 010101 starts
        // as 1 in the first case and goes off, and starts as 0 in the fourth and comes on.
        ASSERT_TRUE(SwitchTreeNode(dm(), TreeScope::operatorRights(QStringLiteral("zhang")), QLatin1String(c.code)));
        EXPECT_EQ(flags(), QLatin1String(c.after)) << c.start << " switching " << c.code;
        EXPECT_EQ(flags("li"), QStringLiteral("1111111")) << "another operator's rows never change";
    }
}

TEST_P(RightsTreeTest, SystemSwitchesLeaveFixedRowsAlone)
{
    // 系统管理 (12), 系统参数设置 (1207) and 权限设置 (1211) cannot be switched.
    EXPECT_FALSE(SwitchTreeNode(dm(), TreeScope::systemSwitches(), QStringLiteral("1207")));
    // 1208 is expected to end at 0, so its ReGroup row has to start switched on.
    ASSERT_TRUE(SwitchTreeNode(dm(), TreeScope::systemSwitches(), QStringLiteral("1208")));
    EXPECT_EQ(number(QStringLiteral("SELECT UseFlag FROM ReGroup WHERE ItemCode = '1208'")), 0);
    for (const char *code : { "12", "1207", "1211" })
        EXPECT_EQ(number(QStringLiteral("SELECT UseFlag FROM ReGroup WHERE ItemCode = ?"), { QLatin1String(code) }), 1)
            << code;
}

TEST_P(RightsTreeTest, NewOperatorStartsWithTheSwitchedOnFunctions)
{
    // Two functions are turned off first; with every flag at 1, a copy of the flags could not be
    // told from a plain default of 1.
    dm().exec(QStringLiteral("UPDATE ReGroup SET UseFlag = 0 WHERE ItemCode IN ('0104', '0201')"));
    addStaff(QStringLiteral("wang"), QStringLiteral("王五"));
    ASSERT_FALSE(AddOperator(
        dm(), { QStringLiteral("wang"), QStringLiteral("pw"), QStringLiteral("pw") }, 0, AdministratorCode));
    // Counts wang's rows whose flag equals the one in ReGroup. A missing row or a differing flag
    // makes this smaller than the number of functions with Flag2 0 or 1.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM UserRange u JOIN ReGroup r ON r.ItemCode = u.ItemCode "
                                    "WHERE u.UserCode = 'wang' AND u.UseFlag = r.UseFlag")),
        number(QStringLiteral("SELECT COUNT(*) FROM ReGroup WHERE Flag2 = 0 OR Flag2 = 1")));
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM UserRange WHERE UserCode = 'wang' AND ItemCode = '0501'")), 0)
        << "branch-only functions are not copied";
    // The stored text is tested through verifyPassword and not against a fixed value, so the test
    // does not depend on the form of the hash.
    const QString stored = text(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'wang'"));
    EXPECT_NE(stored, QStringLiteral("pw"));
    EXPECT_TRUE(platform::security::verifyPassword(QStringLiteral("pw"), stored));
}

TEST_P(RightsTreeTest, AddingAnOperatorRefusesBadInput)
{
    // Of these three only wang can become an operator. The other two exist as staff, yet are
    // refused with the same text as an empty code.
    addStaff(QStringLiteral("wang"), QStringLiteral("王五"));
    addStaff(QStringLiteral("far"), QStringLiteral("分店员工"), 1);
    addStaff(QStringLiteral("gone"), QStringLiteral("离职员工"), 0, 1);
    // Apart from the mismatch row, password and confirmation are equal, so that only the code can
    // cause the refusal.
    struct Case
    {
        const char *code;
        const char *password;
        const char *confirmation;
        const char *refusal;
    } cases[] = {
        { "", "a", "a", "用户姓名不允许为空！" },
        { "wang", "a", "b", "口令与校验口令不一致！" },
        { "guanliyuan", "", "", "操作员已存在，请重新选择" },
        { "far", "", "", "用户姓名不允许为空！" },
        { "gone", "", "", "用户姓名不允许为空！" },
    };
    for (const Case &c : cases) {
        const auto refusal = AddOperator(dm(),
            { QLatin1String(c.code), QLatin1String(c.password), QLatin1String(c.confirmation) }, 0, AdministratorCode);
        // Stops the test before refusal is dereferenced when there is none.
        ASSERT_TRUE(refusal) << c.code;
        EXPECT_EQ(refusal->text, QString::fromUtf8(c.refusal)) << c.code;
    }
    // The count is still one after five refused calls, so none of them turned a staff member into
    // an operator.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM PersonnelFile WHERE UserFlag = 1")), 1);
    const QList<OperatorEntry> candidates = ReadOperatorCandidates(dm(), 0);
    ASSERT_EQ(candidates.size(), 1);
    EXPECT_EQ(candidates.front().code, QStringLiteral("wang"));
}

TEST_P(RightsTreeTest, AnEmptyPasswordIsStoredHashedAndLogsIn)
{
    addStaff(QStringLiteral("wang"), QStringLiteral("王五"));
    // An empty password is accepted as long as the confirmation is empty too.
    ASSERT_FALSE(AddOperator(dm(), { QStringLiteral("wang"), QString(), QString() }, 0, AdministratorCode));
    EXPECT_FALSE(text(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'wang'")).isEmpty());
    EXPECT_EQ(CheckOperatorPassword(dm(), QStringLiteral("wang"), QString(), 0), OperatorCheck::Passed);
}

TEST_P(RightsTreeTest, AdministratorAndCurrentOperatorAreProtected)
{
    // The first argument is the operator to delete, the second the one logged in. They differ
    // here, so only the administrator rule can apply; in the next call they are equal.
    EXPECT_EQ(DeleteOperatorRefusal(AdministratorCode, QStringLiteral("zhang"))->text,
        QStringLiteral("系统管理员不能被删除！"));
    EXPECT_EQ(DeleteOperatorRefusal(QStringLiteral("zhang"), QStringLiteral("zhang"))->text,
        QStringLiteral("当前操作员不能被删除！"));
    EXPECT_EQ(GrantRefusal(AdministratorCode)->text, QStringLiteral("系统管理员不能被授权！"));
    EXPECT_FALSE(GrantRefusal(QStringLiteral("zhang")));
    addOperator(QStringLiteral("wang"), QStringLiteral("王五"), QStringLiteral("pw"));
    // Deleting an operator clears UserFlag in PersonnelFile and removes the rights rows.
    DeleteOperator(dm(), QStringLiteral("wang"));
    EXPECT_EQ(number(QStringLiteral("SELECT UserFlag FROM PersonnelFile WHERE PersonnelCode = 'wang'")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM UserRange WHERE UserCode = 'wang'")), 0);
}

TEST_P(RightsTreeTest, NobodyRaisesHisOwnRightsOrGrantsWhatHeLacks)
{
    set("0102", 0);
    set("0201", 0);
    const QString zhang = QStringLiteral("zhang");
    const QString li = QStringLiteral("li");
    dm().exec(
        QStringLiteral("UPDATE UserRange SET UseFlag = 0 WHERE UserCode = 'li' AND ItemCode IN ('0102', '010101')"));
    // zhang's own 0102 is off, so switching it would add a right. His 0101 is on, so the same call
    // only takes one away and passes.
    EXPECT_EQ(
        RightSwitchRefusal(dm(), zhang, zhang, QStringLiteral("0102"))->text, QStringLiteral("不能给自己增加权限！"));
    EXPECT_FALSE(RightSwitchRefusal(dm(), zhang, zhang, QStringLiteral("0101"))) << "restricting himself is fine";
    // li lacks 0102 and so does zhang, who therefore cannot give it. li also lacks 010101, but
    // zhang holds that one, and the administrator may give 0102 as well.
    EXPECT_EQ(
        RightSwitchRefusal(dm(), zhang, li, QStringLiteral("0102"))->text, QStringLiteral("不能授予您没有的权限！"));
    EXPECT_FALSE(RightSwitchRefusal(dm(), zhang, li, QStringLiteral("010101")));
    EXPECT_FALSE(RightSwitchRefusal(dm(), AdministratorCode, li, QStringLiteral("0102")));

    // An operator he adds gets only what he holds himself.
    addStaff(QStringLiteral("wang"), QStringLiteral("王五"));
    // zhang gets a row for every function in ReGroup, all off, and then only 01 and 0104 on.
    dm().exec(QStringLiteral("DELETE FROM UserRange WHERE UserCode = 'zhang'"));
    dm().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo) "
                             "SELECT 'zhang', ItemCode, ItemName, 0, MenuNo FROM ReGroup"));
    dm().exec(
        QStringLiteral("UPDATE UserRange SET UseFlag = 1 WHERE UserCode = 'zhang' AND ItemCode IN ('01', '0104')"));
    ASSERT_FALSE(AddOperator(dm(), { QStringLiteral("wang"), QString(), QString() }, 0, zhang));
    // The two are 01 and 0104. Had the administrator added wang, the flags would have followed
    // ReGroup instead.
    EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM UserRange WHERE UserCode = 'wang' AND UseFlag = 1")), 2);
}

// TEST_P cases do not run until their suite is instantiated with parameters.
INSTANTIATE_ON_BOTH_BACKENDS(RightsTreeTest);
