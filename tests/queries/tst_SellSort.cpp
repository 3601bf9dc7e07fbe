/*
 * Tests the sales ranking by ware, customer, clerk and room, together with the window that shows
 * it and the window that lists the sales behind one ranked row. Criteria are stored under a key,
 * SellSortExec ranks them into SellSort, and CorpQuerySellExec writes the lines for one code into
 * CorpQuery. The windows work on these same tables and empty their own one when closed. Expected
 * figures follow from the fixture's sales, which several tests first reshape with SQL so that the
 * groups differ.
 */
#include "tests/queries/AnalysisFixture.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "queries/SearchItem.h"
#include "queries/SellSort.h"
#include "queries/UntCorpQuerySell.h"
#include "queries/UntSearchItem.h"
#include "queries/UntSellSort.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>

using namespace analysis_tests;

namespace {

const QString Key = QStringLiteral("PC1");

// Gives each test a fresh copy of the common criteria, so a test can narrow one field without
// affecting the others.
SearchItemRow Range()
{
    SearchItemRow row;
    row.kind = QStringLiteral("Sell");
    row.dateFrom = QStringLiteral("2005-03-01");
    row.dateTo = QStringLiteral("2005-04-30");
    row.billKind = QStringLiteral("Z");
    return row;
}

} // namespace

// Adds nothing to the base; googletest needs a suite name of its own to attach the parameters to.
class SellSortTest : public AnalysisTest
{
};

TEST_P(SellSortTest, RanksEachKindWithSharesAddingUpToHundred)
{
    // Moves the sales of one ware to another customer, clerk and room, so that each of the four
    // rankings splits into the same two groups. The code B%1 contains a marker that QString::arg
    // would replace, so it also shows up code that builds its SQL text that way.
    db().exec(QStringLiteral("UPDATE SellFade SET Unit = 'C02', Clerk = 'wang', StorageCode = '02' "
                             "WHERE WareCode = 'B%1'"));
    GetSearchItemExec(db(), Key, Range());
    // Gain is the amount before tax minus cost: 146 - 84 = 62 for one group and 70 - 40 = 30 for
    // the other. Their gain shares are 62/92 and 30/92, about 67.4 and 32.6 percent.
    const struct {
        const char *stem;
        const char *code;
        double numb;
        double gain;
    } cases[] = {
        {"SellSortWare", "A01", 14, 146 - 84},
        {"SellSortCorp", "C01", 14, 146 - 84},
        {"SellSortClerk", "wang", 7, 70 - 40},
        {"SellSortSRoom", "02", 7, 70 - 40},
    };
    for (const auto &c : cases) {
        SellSortExec(db(), Key, QString::fromLatin1(c.stem));
        const auto rows = db().select(QStringLiteral("SELECT ACode, Numb, Gain, PaymentAndTaxPercent, GainPercent "
                                                     "FROM SellSort WHERE ComputerName = ? ORDER BY ACode"),
                                      {Key});
        // All four rankings run under one key, so each run has to replace the rows of the one
        // before; otherwise the second pass would find four.
        ASSERT_EQ(rows.size(), 2u) << c.stem;
        double amountShares = 0;
        double gainShares = 0;
        bool found = false;
        for (const QSqlRecord &row : rows) {
            amountShares += row.value(3).toDouble();
            gainShares += row.value(4).toDouble();
            if (row.value(0).toString() == QLatin1String(c.code)) {
                found = true;
                EXPECT_DOUBLE_EQ(row.value(1).toDouble(), c.numb) << c.stem;
                EXPECT_NEAR(row.value(2).toDouble(), c.gain, 1e-6) << c.stem;
            }
        }
        EXPECT_TRUE(found) << c.stem;
        EXPECT_NEAR(amountShares, 100, 1e-9) << c.stem;
        EXPECT_NEAR(gainShares, 100, 1e-9) << c.stem;
    }
}

// Covers two ways a share can lose its divisor: no sales at all, and sales whose total gain is
// zero.
TEST_P(SellSortTest, NothingSoldGivesZeroShares)
{
    SearchItemRow row = Range();
    row.ware = QStringLiteral("none");
    GetSearchItemExec(db(), Key, row);
    SellSortExec(db(), Key, QStringLiteral("SellSortWare"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SellSort")).toInt(), 0);
    // Cost equal to the amount makes each gain zero. Both tables are changed because the ranking
    // draws on consignment settlements in Trust as well as on SellFade.
    db().exec(QStringLiteral("UPDATE SellFade SET Cost = PaymentForGoods"));
    db().exec(QStringLiteral("UPDATE Trust SET Cost = PaymentForGoods"));
    GetSearchItemExec(db(), Key, Range());
    SellSortExec(db(), Key, QStringLiteral("SellSortWare"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(GainPercent) FROM SellSort")).toDouble(), 0.0);
}

INSTANTIATE_ON_BOTH_BACKENDS(SellSortTest);

// Although it stands below the instantiation, this test still runs on both back ends, since
// googletest pairs tests with parameters at start-up.
TEST_P(SellSortTest, LinesOfARankedCodeAsStoredWithTheirKindNames)
{
    SearchItemRow criteria = Range();
    criteria.docket = QStringLiteral("首批"); // the key's other criteria still hold
    GetSearchItemExec(db(), Key, criteria);
    CorpQuerySellExec(db(), Key, QStringLiteral("SellSortWare"), QStringLiteral("A01"), QStringLiteral("2005-03-01"),
                      QStringLiteral("2005-04-30"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CorpQuery WHERE ComputerName = ?"), {Key}).toInt(), 1);

    GetSearchItemExec(db(), Key, Range());
    // Clears the first result, so the list below can hold nothing but lines from the second call.
    db().exec(QStringLiteral("DELETE FROM CorpQuery"));
    // The lines window's own range replaces the stored one.
    CorpQuerySellExec(db(), Key, QStringLiteral("SellSortCorp"), QStringLiteral("C01"), QStringLiteral("2005-04-01"),
                      QStringLiteral("2005-04-04"));
    const auto rows = db().select(QStringLiteral("SELECT CNListType, ListNo, Numb, WareName FROM CorpQuery "
                                                 "WHERE ComputerName = ? ORDER BY ListType, ListNo"),
                                  {Key});
    QStringList lines;
    for (const QSqlRecord &row : rows)
        lines << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString() + QLatin1Char(' ')
                + QString::number(row.value(2).toDouble()) + QLatin1Char(' ') + row.value(3).toString();
    // Order follows the stored kind codes WTJSD, XSD, XSTHD, not the displayed names. The return
    // shows 2, not -2: these lines keep the quantity as entered, unlike the cost report's detail.
    EXPECT_EQ(lines, (QStringList{"委托结算单 1 1 阿莫西林胶囊", "销售单 2 5 阿莫西林胶囊", "销售退货单 1 2 阿莫西林胶囊"}));
}

class SellSortWindowTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // Ownership passes to the global DM, which TearDown deletes before the base class closes
        // down.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        AccountSetName = testDb().accountSetName();
        PeriodYear = 2005;
        PeriodNumber = 3;
        LoginDate = QStringLiteral("2005-04-30");
        // The dialog is static-hooked to accept its starting values; TearDown removes the hook so
        // that later suites get the real behaviour.
        TFrmSearchItem::Runner = [](TFrmSearchItem &dialog) {
            dialog.PanelOk->click();
            return dialog.result();
        };
    }
    void TearDown() override
    {
        TFrmSearchItem::Runner = {};
        delete DM;
        DM = nullptr;
        AnalysisTest::TearDown();
    }
};

TEST_P(SellSortWindowTest, SwitchingKindRerunsRankingAndRenamesTitles)
{
    // Gives the customer ranking a second row, so its order can be checked after the switch.
    db().exec(QStringLiteral("UPDATE SellFade SET Unit = 'C02' WHERE WareCode = 'B%1'"));
    TFrmSellSort window;
    ASSERT_TRUE(window.OpenWithCriteria());
    window.show();
    EXPECT_EQ(window.EditType->text(), QStringLiteral("货品排行榜"));
    // The totals fit together: 216 plus 21.60 tax is 237.60, and 216 minus a cost of 124 is 92.
    EXPECT_EQ(window.LblSum->text(), QStringLiteral("总计：数量总计 21.00  金额总计 216.00  税额合计 21.60\n"
                                                    "      价税总计 237.60  利润总计 92.00"));
    window.DBGridTitleClick(8);
    // The second click on the same title turns the sort to descending, leaving a state that the
    // change of kind must undo.
    window.DBGridTitleClick(8);
    EXPECT_TRUE(window.OrderText().endsWith(QStringLiteral(" DESC")));
    const QString sums = window.LblSum->text();
    window.ComboBoxType->setCurrentIndex(1);
    // The handler is called outright, so the result does not depend on which combo box signal it
    // is connected to.
    window.ComboBoxTypeChange(1);
    // Only the ranking ran again; the totals stay.
    EXPECT_EQ(window.LblSum->text(), sums);
    EXPECT_EQ(window.ColumnTitles().mid(0, 2), (QStringList{QStringLiteral("客户编码"), QStringLiteral("客户名称")}));
    // A new kind starts again in code order, and no title may keep a sort arrow from the old one.
    EXPECT_EQ(window.OrderText(), QStringLiteral("ACode"));
    EXPECT_EQ(window.ColumnTitles().join(QString()).count(QStringLiteral("▼")), 0);
    platform::DataSet *rows = window.GridDataSet();
    ASSERT_EQ(rows->recordCount(), 2);
    rows->first();
    EXPECT_EQ(rows->value(QStringLiteral("ACode")).toString(), QStringLiteral("C01"));
    window.reject();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SellSort")).toInt(), 0);
}

TEST_P(SellSortWindowTest, PrintHandsOverTheTotalsAndTheRanking)
{
    QStringList handed;
    // The values are noted while the print window is being opened, because PrintGrid is set just
    // for that time and is null again once PanelPrintClick returns.
    WindowRegistry::registerWindow(QStringLiteral("TFrmBasePrint"), [&handed] {
        handed << FormKind << BasePrintRequest.RankingKind << BasePrintRequest.SumText1 << BasePrintRequest.SumText2
               << QString::number(PrintGrid != nullptr);
    });
    TFrmSellSort window;
    ASSERT_TRUE(window.OpenWithCriteria());
    window.PanelPrintClick();
    WindowRegistry::unregisterWindow(QStringLiteral("TFrmBasePrint"));
    EXPECT_EQ(handed, (QStringList{QStringLiteral("SellSort"), QStringLiteral("货品排行榜"), window.SumLine1,
                                   window.SumLine2, QStringLiteral("1")}));
    EXPECT_EQ(PrintGrid, nullptr);
    window.reject();
}

TEST_P(SellSortWindowTest, LinesWindowListsTheRowsSalesWithReversedBillsInRed)
{
    // Bills 5 and 6 are made to name each other in RedNo, as a bill and its reversal do.
    db().exec(QStringLiteral("UPDATE SellFade SET RedNo = 6 WHERE ListNo = 5"));
    db().exec(QStringLiteral("UPDATE SellFade SET RedNo = 5 WHERE ListNo = 6"));
    // Bill 10 has the highest number but an early date, so sorting by date and sorting by number
    // give visibly different lists.
    db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, WareCode, Numb, PaymentAndTax, "
                             "Sign, UnitSign, Lsbz) VALUES ('XSD', 10, '2005-04-01', 'C01', 'B%1', 1, 11, '1', 0, 1)"));
    TFrmSellSort window;
    ASSERT_TRUE(window.OpenWithCriteria());
    // PrepareLines takes its code from the current row of the ranking, so the row has to be
    // located first.
    ASSERT_TRUE(window.GridDataSet()->locate(QStringLiteral("ACode"), QStringLiteral("B%1")));
    const auto lines = window.PrepareLines();
    lines->show();
    EXPECT_EQ(lines->windowTitle(), QStringLiteral("销售明细"));
    EXPECT_EQ(lines->EditFirst->text(), ReportDateFrom);
    platform::DataSet *rows = lines->GridDataSet();
    QStringList numbers;
    for (rows->first(); !rows->eof(); rows->next())
        numbers << rows->value(QStringLiteral("ListNoNew")).toString();
    // In date order (5 and 6 share a day); the draft stays out.
    ASSERT_EQ(numbers.size(), 4);
    // Two numbers are compared and no more, since the order of 5 and 6 within their shared day is
    // not fixed.
    EXPECT_EQ(numbers.mid(0, 2), (QStringList{"0000000010", "0000000004"}));
    EXPECT_EQ(rows->value(QStringLiteral("CNListType")).toString(), QStringLiteral("销售单"));
    EXPECT_FALSE(lines->IsRedRow(0));
    // Rows 2 and 3 are bills 5 and 6 in either order; the reversed bill and its reversal are both
    // red.
    EXPECT_TRUE(lines->IsRedRow(2));
    EXPECT_TRUE(lines->IsRedRow(3));

    // "单据号" sorts by the number and fills anew; the row stays current.
    ASSERT_TRUE(rows->locate(QStringLiteral("ListNo"), 5));
    lines->DBGridTitleClick(2);
    lines->DBGridTitleClick(2);
    EXPECT_EQ(lines->OrderText(), QStringLiteral("ListNo DESC"));
    EXPECT_EQ(lines->ColumnTitles().value(2), QStringLiteral("单据号▼"));
    EXPECT_EQ(rows->value(QStringLiteral("ListNo")).toInt(), 5);
    rows->first();
    // Numbers sort by value: compared as unpadded text, 10 would come last in descending order,
    // after 4.
    EXPECT_EQ(rows->value(QStringLiteral("ListNo")).toInt(), 10);
    // recNo is 0 on the first row, so this asks about row 2, which is bill 5. Redness must follow
    // the bill to its new place after the sort.
    EXPECT_TRUE(lines->IsRedRow(rows->recNo() + 2)); // 10, 6, 5, 4

    // A reversed range is refused and the rows stay.
    platform::PromptSeam::queueAnswer(1);
    // The answer was queued beforehand because the refusal prompt appears inside PanelSearchClick
    // and would otherwise have none to take.
    lines->EditFirst->setText(QStringLiteral("2005-05-01"));
    lines->PanelSearchClick();
    EXPECT_TRUE(platform::PromptSeam::shownTexts().contains(QStringLiteral("起始日期不能大于终止日期！")));
    EXPECT_EQ(rows->recordCount(), 4);
    lines->EditFirst->setText(QStringLiteral("2005-04-07"));
    lines->PanelSearchClick();
    // The later start drops bills 10 and 4 and leaves the latest day's 5 and 6.
    EXPECT_EQ(rows->recordCount(), 2);
    // A new search also drops the sort by number and returns to date order.
    EXPECT_EQ(lines->OrderText(), QStringLiteral("HappenDate"));
    lines->reject();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CorpQuery")).toInt(), 0);
    // Closing the lines window clears CorpQuery but must leave SellSort alone, as the ranking
    // window is still open and using it.
    EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SellSort")).toInt(), 0);

    // An empty ranking opens the lines window with no code: nothing is read.
    db().exec(QStringLiteral("DELETE FROM SellSort"));
    // With its dataset closed, the ranking window has no current row to take a code from.
    window.GridDataSet()->close();
    const auto none = window.PrepareLines();
    EXPECT_TRUE(none->RankCode.isEmpty());
    EXPECT_TRUE(none->GridDataSet()->isEmpty());
    window.reject();
}

INSTANTIATE_ON_BOTH_BACKENDS(SellSortWindowTest);
