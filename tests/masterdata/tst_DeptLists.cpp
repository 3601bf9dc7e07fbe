/*
 * Tests the functions that the flat lists are built on, directly against the database: the SELECT
 * of each list, the refusal of deletions, the stop flag and the sort order. A FlatListInfo found
 * by its kind describes a list, and the functions build their SQL from it. Several kinds share
 * InOutFile, so a number of tests use the same code under two kinds to show that one does not
 * touch the other. The fixture adds such rows and reads back the codes that a list shows.
 */
#include "masterdata/FlatLists.h"

#include "tests/masterdata/MasterdataFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace masterdata;

namespace {

class DeptListsTest : public MasterdataTest
{
public:
    // Gives the set-up lambdas in the case table, which are not members of the fixture, a way to
    // the connection.
    platform::db::Connection &sql() { return db(); }
    void addInOut(const QString &type, const QString &code, const QString &name)
    {
        db().exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName) VALUES (?, ?, ?)"),
            { type, code, name });
    }
    // Subject holds the code of an income or expense item. The list type decides which of the two
    // kinds the line uses, as both may have the same code.
    void addIncomeCostLine(const QString &listType, const QString &subject)
    {
        db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, Subject) VALUES (?, 1, ?)"),
            { listType, subject });
    }

protected:
    // Runs the list's own SELECT in its default order and returns the codes as shown. A unitSign
    // of 0 is the head store, another value a branch.
    QStringList listCodes(const QString &kind, int unitSign = 0)
    {
        const FlatListInfo &list = *FindFlatList(kind);
        QVariantList params;
        QStringList result;
        // FlatListSql fills params with the values for its placeholders, so the same list has to
        // go on to select. Column 0 is the stop flag and column 1 the code.
        for (const auto &row : db().select(FlatListSql(list, unitSign, DefaultListOrder(list), params), params))
            result << row.value(1).toString();
        return result;
    }
};

TEST_P(DeptListsTest, EveryListRunsAndShowsItsColumnsWithoutTheReservedRows)
{
    db().exec(QStringLiteral("INSERT INTO MoneyFile (MoneyCode, MoneyName, ExchRate) VALUES ('USD', '美元', 7.1)"));
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '采购部')"));
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode) "
                             "VALUES ('001', '张三', '01')"));
    for (const FlatListInfo &list : FlatLists()) {
        QVariantList params;
        const QString sql = FlatListSql(list, 0, DefaultListOrder(list), params);
        // The query may return more fields than the list shows, hence at least and not equal.
        // Running it also proves that the SQL is valid on the backend under test.
        EXPECT_GE(db().exec(sql, params).record().count(), list.columns.size()) << list.kind.toStdString();
        EXPECT_EQ(list.columns.first().caption, QStringLiteral("停用")) << list.kind.toStdString();
    }
    EXPECT_EQ(listCodes(QStringLiteral("Money")), QStringList { QStringLiteral("USD") });
    // PersonnelFile also holds the reserved row guanliyuan, which the list has to leave out, so
    // 001 stands alone.
    EXPECT_EQ(listCodes(QStringLiteral("Personnel")), QStringList { QStringLiteral("001") });
    const auto staff = db().select(QStringLiteral("SELECT * FROM PersonnelFile WHERE PersonnelCode = '001'"));
    ASSERT_EQ(staff.size(), 1u);
    QVariantList params;
    const FlatListInfo &personnel = *FindFlatList(QStringLiteral("Personnel"));
    const auto rows = db().select(FlatListSql(personnel, 0, DefaultListOrder(personnel), params), params);
    // The insert above names no EnterpriseID, and such a person is shown as belonging to the head
    // store, 总店. The next column shows the department's name in place of its code 01.
    EXPECT_EQ(rows.front().value(3).toString(), QStringLiteral("总店"));
    EXPECT_EQ(rows.front().value(4).toString(), QStringLiteral("采购部"));
}

TEST_P(DeptListsTest, ABranchSeesOnlyItsOwnStaff)
{
    db().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, EnterpriseID) VALUES "
                             "('001', '总店员工', 0), ('101', '分店员工', 1)"));
    // The head store sees the staff of both units, while unit 1 sees 101 and not 001.
    EXPECT_EQ(
        listCodes(QStringLiteral("Personnel"), 0), (QStringList { QStringLiteral("001"), QStringLiteral("101") }));
    EXPECT_EQ(listCodes(QStringLiteral("Personnel"), 1), QStringList { QStringLiteral("101") });
}

TEST_P(DeptListsTest, DeleteIsRefusedForUsedCodesAndTheUseViewMarksThem)
{
    struct Case
    {
        const char *name;
        const char *kind;
        const char *code;
        std::function<void(DeptListsTest &)> setUp;
        bool refused;
        // Run after the refusal check, because that check may itself set the flag: a code found in
        // use goes from 0 to 1, a free one stays at 0.
        const char *usedFlagQuery; // UsedFlag of the row afterwards
        int usedFlagAfter;
    };
    // Two ways of being used are covered. Departments and InOutFile items are found through rows
    // that name their code, while a summary counts as used by its own flag. The expense and income
    // cases have the same set-up, code 01 under both kinds and one YBFYD line, and differ in the
    // kind asked about: Cost is refused and marked, Income stays free with flag 0.
    const Case cases[] = {
        { "department named by staff", "Dept", "01",
            [](DeptListsTest &t) {
                t.sql().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '采购部')"));
                t.sql().exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, DeptCode) "
                                            "VALUES ('001', '张三', '01')"));
            },
            true, "SELECT UsedFlag FROM DeptFile WHERE DeptCode = '01'", 1 },
        { "free department", "Dept", "02",
            [](DeptListsTest &t) {
                t.sql().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('02', '销售部')"));
            },
            false, "SELECT UsedFlag FROM DeptFile WHERE DeptCode = '02'", 0 },
        { "summary with its flag set", "Brief", "01",
            [](DeptListsTest &t) {
                t.sql().exec(QStringLiteral("INSERT INTO BriefFile (BriefCode, UsedFlag) VALUES ('01', 1)"));
            },
            true, "SELECT UsedFlag FROM BriefFile WHERE BriefCode = '01'", 1 },
        { "summary without flag", "Brief", "02",
            [](DeptListsTest &t) { t.sql().exec(QStringLiteral("INSERT INTO BriefFile (BriefCode) VALUES ('02')")); },
            false, "SELECT UsedFlag FROM BriefFile WHERE BriefCode = '02'", 0 },
        { "expense code on an expense bill", "Cost", "01",
            [](DeptListsTest &t) {
                t.addInOut(QStringLiteral("Cost"), QStringLiteral("01"), QStringLiteral("运费"));
                t.addInOut(QStringLiteral("Income"), QStringLiteral("01"), QStringLiteral("利息"));
                t.addIncomeCostLine(QStringLiteral("YBFYD"), QStringLiteral("01"));
            },
            true, "SELECT UsedFlag FROM InOutFile WHERE InOutType = 'Cost' AND InOutCode = '01'", 1 },
        { "income code of the same code stays free", "Income", "01",
            [](DeptListsTest &t) {
                t.addInOut(QStringLiteral("Cost"), QStringLiteral("01"), QStringLiteral("运费"));
                t.addInOut(QStringLiteral("Income"), QStringLiteral("01"), QStringLiteral("利息"));
                t.addIncomeCostLine(QStringLiteral("YBFYD"), QStringLiteral("01"));
            },
            false, "SELECT UsedFlag FROM InOutFile WHERE InOutType = 'Income' AND InOutCode = '01'", 0 },
        { "payment method on a bill", "InOutMode", "X1",
            [](DeptListsTest &t) {
                t.addInOut(QStringLiteral("InOutMode"), QStringLiteral("X1"), QStringLiteral("现金"));
                t.sql().exec(
                    QStringLiteral("INSERT INTO Getpayment (ListType, ListNo, InOutMode) VALUES ('SKD', 1, 'X1')"));
            },
            true, "SELECT UsedFlag FROM InOutFile WHERE InOutType = 'InOutMode' AND InOutCode = 'X1'", 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database and reuse codes such as 01, so rows left by an earlier case
        // could clash with an insert or make a free code look used. The reserved person guanliyuan
        // is kept.
        db().exec(QStringLiteral("DELETE FROM DeptFile"));
        db().exec(QStringLiteral("DELETE FROM PersonnelFile WHERE PersonnelCode <> 'guanliyuan'"));
        db().exec(QStringLiteral("DELETE FROM BriefFile"));
        db().exec(QStringLiteral("DELETE FROM InOutFile"));
        db().exec(QStringLiteral("DELETE FROM IncomeCost"));
        db().exec(QStringLiteral("DELETE FROM Getpayment"));
        c.setUp(*this);
        const FlatListInfo &list = *FindFlatList(QString::fromLatin1(c.kind));
        // An empty optional means that the deletion may go ahead; otherwise it holds the message
        // for the user.
        const std::optional<QString> refusal = FlatListDeleteRefusal(db(), list, QString::fromLatin1(c.code));
        EXPECT_EQ(refusal.has_value(), c.refused);
        if (refusal)
            EXPECT_EQ(*refusal, QStringLiteral("该") + list.noun + QStringLiteral("已经被单据引用，\r不允许删除！"));
        EXPECT_EQ(number(QString::fromLatin1(c.usedFlagQuery)), c.usedFlagAfter);
    }
}

TEST_P(DeptListsTest, DeleteAndStopTouchOnlyTheirOwnListOfInOutFile)
{
    addInOut(QStringLiteral("Cost"), QStringLiteral("01"), QStringLiteral("运费"));
    addInOut(QStringLiteral("Income"), QStringLiteral("01"), QStringLiteral("利息"));
    const FlatListInfo &cost = *FindFlatList(QStringLiteral("Cost"));
    // The return value is the new state of the flag, so two calls give 1 and then 0. The Income
    // row with the same code 01 must stay at 0 in between, which fails if the update is limited by
    // the code alone.
    EXPECT_EQ(SwitchStopFlag(db(), cost, QStringLiteral("01")), 1);
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM InOutFile WHERE InOutType = 'Income'")), 0);
    EXPECT_EQ(SwitchStopFlag(db(), cost, QStringLiteral("01")), 0);
    EXPECT_EQ(number(QStringLiteral("SELECT StopFlag FROM InOutFile WHERE InOutType = 'Cost'")), 0);
    // No value means that the row was deleted. Income 01 has to survive, as the two lists are told
    // apart by InOutType and not by table.
    EXPECT_EQ(DeleteFlatListRow(db(), cost, QStringLiteral("01")), std::nullopt);
    EXPECT_EQ(listCodes(QStringLiteral("Cost")), QStringList());
    EXPECT_EQ(listCodes(QStringLiteral("Income")), QStringList { QStringLiteral("01") });
}

// The browser asks first; a bill of another workstation may use the code
// before the answer comes.
TEST_P(DeptListsTest, ACodeUsedMeanwhileIsNotDeleted)
{
    addInOut(QStringLiteral("Cost"), QStringLiteral("01"), QStringLiteral("运费"));
    const FlatListInfo &cost = *FindFlatList(QStringLiteral("Cost"));
    ASSERT_EQ(FlatListDeleteRefusal(db(), cost, QStringLiteral("01")), std::nullopt);
    // Plays the part of the other workstation by setting the flag between the question and the
    // deletion.
    db().exec(QStringLiteral("UPDATE InOutFile SET UsedFlag = 1 WHERE InOutType = 'Cost'"));
    // The deletion must check for use again rather than rely on the earlier answer. It returns a
    // refusal and the row stays in the list.
    EXPECT_NE(DeleteFlatListRow(db(), cost, QStringLiteral("01")), std::nullopt);
    EXPECT_EQ(listCodes(QStringLiteral("Cost")), QStringList { QStringLiteral("01") });
}

TEST_P(DeptListsTest, ATitleClickSortsAscendingThenDescending)
{
    struct Case
    {
        const char *current;
        const char *field;
        const char *expected;
        bool descending;
    };
    // The same field turns the direction round, and another field starts ascending. The last case
    // shows that field names are compared without regard to case: deptcode counts as the current
    // DeptCode, so DESC is added, and the result keeps the spelling passed in.
    const Case cases[] = {
        { " ORDER BY DeptCode", "DeptCode", " ORDER BY DeptCode DESC", true },
        { " ORDER BY DeptCode DESC", "DeptCode", " ORDER BY DeptCode", false },
        { " ORDER BY DeptCode", "DeptName", " ORDER BY DeptName", false },
        { " ORDER BY DeptCode", "deptcode", " ORDER BY deptcode DESC", true },
    };
    for (const Case &c : cases) {
        bool descending = false;
        EXPECT_EQ(ToggledListOrder(QString::fromLatin1(c.current), QString::fromLatin1(c.field), descending),
            QString::fromLatin1(c.expected))
            << c.current << " / " << c.field;
        EXPECT_EQ(descending, c.descending) << c.current << " / " << c.field;
    }
    db().exec(QStringLiteral("INSERT INTO DeptFile (DeptCode, DeptName) VALUES ('01', '乙'), ('02', '甲')"));
    const FlatListInfo &dept = *FindFlatList(QStringLiteral("Dept"));
    QVariantList params;
    bool descending = false;
    // The default order of departments is by code ascending, so toggling on DeptCode makes it
    // descending and 02 comes before 01. This takes the toggled text through a real query, where
    // the loop above compares strings alone.
    const auto rows = db().select(
        FlatListSql(dept, 0, ToggledListOrder(DefaultListOrder(dept), QStringLiteral("DeptCode"), descending), params),
        params);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.front().value(1).toString(), QStringLiteral("02"));
}

INSTANTIATE_ON_BOTH_BACKENDS(DeptListsTest);

} // namespace
