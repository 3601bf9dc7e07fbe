/*
 * Checks how wages are split into notes and coins, and how the wage and asset reports are put
 * together. The plain tests need no database: they cover the splitting arithmetic and the layout
 * of the shared report arrays. The others first store wage rows or asset cards, then compare the
 * report tables cell by cell, including group rows, total rows and refused column names.
 */
#include "WagesFixture.h"

#include "wages/AssetReports.h"
#include "wages/CashBreakdown.h"
#include "wages/ColumnChooser.h"
#include "wages/WageReports.h"

#include "core/PrintRequest.h"

using platform::Currency;
using namespace wages;

namespace {

// Gives the full set in the order Denominations() lists it, so the expected counts below line up
// by position.
QList<int> allFen()
{
    QList<int> fen;
    for (const Denomination &d : Denominations())
        fen.append(d.fen);
    return fen;
}

} // namespace

// Takes as many as fit of each denomination in turn and carries the remainder on. 1234.56 over
// whole yuan gives 12 x 100, 1 x 20, 1 x 10 and 2 x 2; the 0.56 has no denomination and is
// dropped.
TEST(SplitAmount, GreedyOverTheChosenDenominations)
{
    const QList<int> yuan { 10000, 5000, 2000, 1000, 500, 200, 100 };
    struct Case
    {
        const char *amount;
        QList<int> fen;
        QList<int> counts;
    };
    // The amount is rounded to fen before it is split: 12.3456 becomes 12.35, hence 10 + 2 + 0.20
    // + 0.10 + 0.05. A negative amount gives the same counts with the sign turned, and 45 over
    // twenties alone leaves 5 unallotted.
    const QList<Case> cases {
        { "186.50", allFen(), { 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0 } },
        { "1234.56", yuan, { 12, 0, 1, 1, 0, 2, 0 } },
        { "0", yuan, { 0, 0, 0, 0, 0, 0, 0 } },
        { "-186.50", allFen(), { -1, -1, -1, -1, -1, 0, -1, -1, 0, 0, 0, 0, 0 } },
        { "12.3456", allFen(), { 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0 } },
        { "45", { 2000 }, { 2 } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitAmount(Currency::fromString(QString::fromLatin1(c.amount)), c.fen), c.counts) << c.amount;
}

class CashBreakdownTest : public WagesTest
{
};

TEST_P(CashBreakdownTest, TheRunsCountsAreStoredAndShown)
{
    const int run = makeRun(QStringLiteral("十二月"), { QStringLiteral("应付工资") });
    // OneCent is filled beforehand with 9 although that coin is not among the chosen ones, to see
    // whether the split touches it.
    const int row = addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("AccountPayable, OneCent"),
        { QStringLiteral("186.5049"), 9 });
    // 186.5049 counts as 186.50. One hundred and one fifty leave 36.50, which is 73 coins of 0.50.
    SplitIntoDenominations(db(), run, QStringLiteral("AccountPayable"), { 10000, 5000, 50 });
    const auto stored = db().select(
        QStringLiteral("SELECT HundredYuan, FiveTenYuan, FiveJiao, OneCent FROM Wages WHERE WagesID = ?"), { row });
    EXPECT_EQ(stored.front().value(0).toInt(), 1);
    EXPECT_EQ(stored.front().value(1).toInt(), 1);
    EXPECT_EQ(stored.front().value(2).toInt(), 73);
    // Columns of denominations that were not chosen keep what they held.
    EXPECT_EQ(stored.front().value(3).toInt(), 9);

    // The sheet has three columns for department and person, then the amount at index 3 and one
    // column per chosen denomination from index 4 on.
    const ReportTable sheet = BreakdownSheet(db(), run, QStringLiteral("应付工资"), { 10000, 5000, 50 }, 2);
    EXPECT_EQ(sheet.captions,
        (QStringList { QStringLiteral("部门名称"), QStringLiteral("人员编码"), QStringLiteral("人员名称"),
            QStringLiteral("应付工资"), QStringLiteral("壹佰元"), QStringLiteral("伍拾元"), QStringLiteral("伍角") }));
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows.at(0).at(3), QStringLiteral("186.50"));
    EXPECT_EQ(sheet.rows.at(0).at(6), QStringLiteral("73"));
    // Signature is a column that cannot be split, and the call throws instead of writing counts.
    EXPECT_THROW(SplitIntoDenominations(db(), run, QStringLiteral("Signature"), { 100 }), platform::AppError);
}

// The last two arguments of WageSummary are the number of leading key columns and the decimals:
// here one key, the department name, and two decimals.
TEST_P(CashBreakdownTest, TheSummaryGroupsByDepartmentWithATotalRow)
{
    const int run = makeRun(QStringLiteral("十二月"), { QStringLiteral("基本工资"), QStringLiteral("奖金") });
    addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("BasicWages, Prize"), { 100, 1 });
    addRow(run, QStringLiteral("p2"), QStringLiteral("01"), QStringLiteral("BasicWages, Prize"), { 200, 2 });
    // This row has no prize, so the prize total stays at 1 + 2 = 3.00 while the basic wage total
    // is 100 + 200 + 50 = 350.00.
    addRow(run, QStringLiteral("p3"), QStringLiteral("02"), QStringLiteral("BasicWages"), { 50 });
    ColumnList columns { { QStringLiteral("部门名称"), QStringLiteral("基本工资"), QStringLiteral("奖金") },
        { QStringLiteral("DeptName"), QStringLiteral("BasicWages"), QStringLiteral("Prize") } };
    const ReportTable summary = WageSummary(db(), run, columns, 1, 2);
    // Two department rows and the total row, which comes last.
    ASSERT_EQ(summary.rows.size(), 3);
    EXPECT_EQ(summary.rows.at(0),
        (QStringList { QStringLiteral("财务部"), QStringLiteral("300.00"), QStringLiteral("3.00") }));
    EXPECT_EQ(summary.rows.at(2), (QStringList { TotalCaption, QStringLiteral("350.00"), QStringLiteral("3.00") }));
    // Field names become part of the SQL text, so one that is no plain column has to be refused
    // before a query is run.
    columns.fields[1] = QStringLiteral("BasicWages) FROM Wages; --");
    EXPECT_THROW(WageSummary(db(), run, columns, 1, 2), platform::AppError);
}

// The TEST_P bodies above run only through this line, once for each database backend.
INSTANTIATE_ON_BOTH_BACKENDS(CashBreakdownTest);

// The chooser's result is passed on in global arrays, and this test pins their positions. Captions
// start at index 1, keys before values, and the number of keys follows the last caption. Fields
// start at index 0.
TEST(ColumnChooser, SummaryOutputsCarryTheKeyCount)
{
    WriteChooserOutput({ QStringLiteral("6"), {}, { { QStringLiteral("原值") }, { QStringLiteral("StanMoney") } }, {},
        { { QStringLiteral("部门编码"), QStringLiteral("部门名称") },
            { QStringLiteral("DeptCode"), QStringLiteral("DeptName") } },
        QStringLiteral("4") });
    EXPECT_EQ(ReportCaptions[0], QStringLiteral("4"));
    EXPECT_EQ(ReportCaptions[1], QStringLiteral("部门编码"));
    EXPECT_EQ(ReportCaptions[3], QStringLiteral("原值"));
    // The count is the index of the last field, not the number of columns: two keys and one value
    // give 2, and one key and three values give 3 further down.
    EXPECT_EQ(ReportColumnCount, QStringLiteral("2"));
    EXPECT_EQ(ReportCaptions[4], QStringLiteral("2"));
    EXPECT_EQ(ReportExtraCount, QStringLiteral("Ok"));

    // Set beforehand to see that the second call leaves the title as it was.
    ReportTitle = QStringLiteral("工资汇总表");
    WriteChooserOutput({ QStringLiteral("5"), QStringLiteral(" "),
        { { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") },
            { QStringLiteral("BasicWages"), QStringLiteral("Prize"), QStringLiteral("Imprest") } },
        {}, { { QStringLiteral("部门名称") }, { QStringLiteral("DeptName") } }, {} });
    EXPECT_EQ(ReportFields[0], QStringLiteral("DeptName"));
    EXPECT_EQ(ReportFields[3], QStringLiteral("Imprest"));
    EXPECT_EQ(ReportColumnCount, QStringLiteral("3"));
    // One key and three values fill captions 1 to 4, so the key count lands at index 5.
    EXPECT_EQ(ReportCaptions[5], QStringLiteral("1"));
    EXPECT_EQ(ReportTitle, QStringLiteral("工资汇总表"));
}

// Stores four cards that differ in the points the reports select on: department, reduction (alter
// 2) and opening flag (init). C1 is an opening card, C2 an addition, C3 a reduced card, and C4
// belongs to department 99, which does not exist.
class AssetReportsTest : public WagesTest
{
protected:
    void SetUp() override
    {
        WagesTest::SetUp();
        db().exec(QStringLiteral("INSERT INTO SubjectFile (SubjectCode, SubjectName) VALUES ('w1501', '固定资产'), "
                                 "('w5502', '管理费用')"));
        db().exec(QStringLiteral("INSERT INTO FixedMethod (FixedMethodCode, FixedMethodName, FixedMethodType) "
                                 "VALUES ('01', '购入', '1')"));
        db().exec(QStringLiteral("INSERT INTO FixedList (FixedCode, FixedName, FixedAccount) VALUES "
                                 "('A', '电脑', 'w1501'), ('B', '汽车', 'w1501')"));
        // The method's key is assigned by the database and each card needs it, so it is read back
        // first.
        const int method = db().scalar(QStringLiteral("SELECT MAX(FixedMethodID) FROM FixedMethod")).toInt();
        struct Card
        {
            const char *code;
            const char *asset;
            const char *dept;
            int alter;
            int init;
            int cost;
        };
        // The cost is bound twice: once as StanMoney, and once to derive AlterDep as cost less the
        // fixed depreciation of 100. C1 thus gets 1000 and 900.
        for (const Card &c : { Card { "C1", "A", "01", 1, 1, 1000 }, Card { "C2", "A", "02", 1, 0, 500 },
                 Card { "C3", "A", "01", 2, 0, 300 }, Card { "C4", "B", "99", 1, 0, 9000 } })
            db().exec(
                QStringLiteral("INSERT INTO FixedCard (FixedCardCode, FixedCode, DeptCode, AlterType, Init, "
                               "StanMoney, Deprection, AlterDep, FixedMethodID, MoneyCode, SubjectCode, UserID, State) "
                               "VALUES (?, ?, ?, ?, ?, ?, 100, ? - 100, ?, 'benweibi', 'w5502', 'guanliyuan', '1')"),
                { QString::fromLatin1(c.code), QString::fromLatin1(c.asset), QString::fromLatin1(c.dept), c.alter,
                    c.init, c.cost, c.cost, method });
    }
};

TEST_P(AssetReportsTest, ListSummaryAndBalanceReadTheCards)
{
    const ReportTable list = AssetList(db(), AssetListColumns(), 2);
    // C3 is reduced; C4's department has no row.
    ASSERT_EQ(list.rows.size(), 2);
    EXPECT_EQ(list.rows.at(0).at(5), QStringLiteral("使用中"));
    EXPECT_EQ(list.rows.at(1).at(8), QStringLiteral("业务部"));

    const ColumnList byDepartment { { QStringLiteral("部门编码"), QStringLiteral("部门名称"), QStringLiteral("原值") },
        { QStringLiteral("DeptCode"), QStringLiteral("DeptName"), QStringLiteral("StanMoney") } };
    // Two key columns and two decimals. The reduced C3 is left out, so department 01 shows only
    // C1's 1000, and the total is 1000 + 500 = 1500 without C4.
    const ReportTable summary = AssetSummary(db(), QStringLiteral("4"), byDepartment, 2, 2);
    ASSERT_EQ(summary.rows.size(), 3);
    EXPECT_EQ(summary.rows.at(0),
        (QStringList { QStringLiteral("01"), QStringLiteral("财务部"), QStringLiteral("1000.00") }));
    EXPECT_EQ(summary.rows.at(2), (QStringList { TotalCaption, QString(), QStringLiteral("1500.00") }));
    // A field with anything beyond a plain column name throws, even when the column itself exists.
    EXPECT_THROW(
        AssetSummary(db(), QStringLiteral("4"), { { QStringLiteral("x") }, { QStringLiteral("c.StanMoney;") } }, 0, 2),
        platform::AppError);

    // One row for each asset kind and a total row. Unlike the list, this report does not need the
    // department to exist.
    const ReportTable balance = AssetChangeBalance(db(), 2);
    ASSERT_EQ(balance.rows.size(), 3);
    // A: opening 1000, added 500 + 300, reduced 300, at the end 1500.
    EXPECT_EQ(balance.rows.at(0).mid(2, 4),
        (QStringList { QStringLiteral("1000.00"), QStringLiteral("800.00"), QStringLiteral("300.00"),
            QStringLiteral("1500.00") }));
    // 1500 for kind A plus 9000 for C4, which the list and the summary leave out.
    EXPECT_EQ(balance.rows.at(2).at(5), QStringLiteral("10500.00"));
}

INSTANTIATE_ON_BOTH_BACKENDS(AssetReportsTest);
