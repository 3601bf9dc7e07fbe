#include "WagesFixture.h"

#include "wages/CashBreakdown.h"
#include "wages/ColumnChooser.h"
#include "wages/WageReports.h"

#include "core/PrintRequest.h"

using platform::Currency;
using namespace wages;

namespace {

QList<int> allFen()
{
    QList<int> fen;
    for (const Denomination &d : Denominations())
        fen.append(d.fen);
    return fen;
}

} // namespace

TEST(SplitAmount, GreedyOverTheChosenDenominations)
{
    const QList<int> yuan{10000, 5000, 2000, 1000, 500, 200, 100};
    struct Case
    {
        const char *amount;
        QList<int> fen;
        QList<int> counts;
    };
    const QList<Case> cases{
        {"186.50", allFen(), {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0}},
        {"1234.56", yuan, {12, 0, 1, 1, 0, 2, 0}},
        {"0", yuan, {0, 0, 0, 0, 0, 0, 0}},
        {"-186.50", allFen(), {-1, -1, -1, -1, -1, 0, -1, -1, 0, 0, 0, 0, 0}},
        {"12.3456", allFen(), {0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0}},
        {"45", {2000}, {2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitAmount(Currency::fromString(QString::fromLatin1(c.amount)), c.fen), c.counts) << c.amount;
}

class CashBreakdownTest : public WagesTest
{
};

TEST_P(CashBreakdownTest, TheRunsCountsAreStoredAndShown)
{
    const int run = makeRun(QStringLiteral("十二月"), {QStringLiteral("应付工资")});
    const int row = addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("AccountPayable, OneCent"),
                           {QStringLiteral("186.5049"), 9});
    SplitIntoDenominations(db(), run, QStringLiteral("AccountPayable"), {10000, 5000, 50});
    const auto stored = db().select(
        QStringLiteral("SELECT HundredYuan, FiveTenYuan, FiveJiao, OneCent FROM Wages WHERE WagesID = ?"), {row});
    EXPECT_EQ(stored.front().value(0).toInt(), 1);
    EXPECT_EQ(stored.front().value(1).toInt(), 1);
    EXPECT_EQ(stored.front().value(2).toInt(), 73);
    EXPECT_EQ(stored.front().value(3).toInt(), 9);

    const ReportTable sheet = BreakdownSheet(db(), run, QStringLiteral("应付工资"), {10000, 5000, 50}, 2);
    EXPECT_EQ(sheet.captions, (QStringList{QStringLiteral("部门名称"), QStringLiteral("人员编码"), QStringLiteral("人员名称"),
                                           QStringLiteral("应付工资"), QStringLiteral("壹佰元"), QStringLiteral("伍拾元"),
                                           QStringLiteral("伍角")}));
    ASSERT_EQ(sheet.rows.size(), 1);
    EXPECT_EQ(sheet.rows.at(0).at(3), QStringLiteral("186.50"));
    EXPECT_EQ(sheet.rows.at(0).at(6), QStringLiteral("73"));
    EXPECT_THROW(SplitIntoDenominations(db(), run, QStringLiteral("Signature"), {100}), platform::AppError);
}

TEST_P(CashBreakdownTest, TheSummaryGroupsByDepartmentWithATotalRow)
{
    const int run = makeRun(QStringLiteral("十二月"), {QStringLiteral("基本工资"), QStringLiteral("奖金")});
    addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("BasicWages, Prize"), {100, 1});
    addRow(run, QStringLiteral("p2"), QStringLiteral("01"), QStringLiteral("BasicWages, Prize"), {200, 2});
    addRow(run, QStringLiteral("p3"), QStringLiteral("02"), QStringLiteral("BasicWages"), {50});
    ColumnList columns{{QStringLiteral("部门名称"), QStringLiteral("基本工资"), QStringLiteral("奖金")},
                       {QStringLiteral("DeptName"), QStringLiteral("BasicWages"), QStringLiteral("Prize")}};
    const ReportTable summary = WageSummary(db(), run, columns, 1, 2);
    ASSERT_EQ(summary.rows.size(), 3);
    EXPECT_EQ(summary.rows.at(0), (QStringList{QStringLiteral("财务部"), QStringLiteral("300.00"), QStringLiteral("3.00")}));
    EXPECT_EQ(summary.rows.at(2), (QStringList{TotalCaption, QStringLiteral("350.00"), QStringLiteral("3.00")}));
    columns.fields[1] = QStringLiteral("BasicWages) FROM Wages; --");
    EXPECT_THROW(WageSummary(db(), run, columns, 1, 2), platform::AppError);
}

INSTANTIATE_ON_BOTH_BACKENDS(CashBreakdownTest);

TEST(ColumnChooser, SummaryOutputsCarryTheKeyCount)
{
    WriteChooserOutput({QStringLiteral("6"), {}, {{QStringLiteral("原值")}, {QStringLiteral("StanMoney")}}, {},
                        {{QStringLiteral("部门编码"), QStringLiteral("部门名称")}, {QStringLiteral("DeptCode"), QStringLiteral("DeptName")}},
                        QStringLiteral("4")});
    EXPECT_EQ(ReportCaptions[0], QStringLiteral("4"));
    EXPECT_EQ(ReportCaptions[1], QStringLiteral("部门编码"));
    EXPECT_EQ(ReportCaptions[3], QStringLiteral("原值"));
    EXPECT_EQ(ReportColumnCount, QStringLiteral("2"));
    EXPECT_EQ(ReportCaptions[4], QStringLiteral("2"));
    EXPECT_EQ(ReportExtraCount, QStringLiteral("Ok"));

    ReportTitle = QStringLiteral("工资汇总表");
    WriteChooserOutput({QStringLiteral("5"), QStringLiteral(" "),
                        {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                         {QStringLiteral("BasicWages"), QStringLiteral("Prize"), QStringLiteral("Imprest")}},
                        {}, {{QStringLiteral("部门名称")}, {QStringLiteral("DeptName")}}, {}});
    EXPECT_EQ(ReportFields[0], QStringLiteral("DeptName"));
    EXPECT_EQ(ReportFields[3], QStringLiteral("Imprest"));
    EXPECT_EQ(ReportColumnCount, QStringLiteral("3"));
    EXPECT_EQ(ReportCaptions[5], QStringLiteral("1"));
    EXPECT_EQ(ReportTitle, QStringLiteral("工资汇总表"));
}
