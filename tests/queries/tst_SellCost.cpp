/*
 * Tests the sales cost report from the choice of window for a bill kind, through the stored
 * summary and detail rows, to the report window itself. Criteria are stored under a computer name
 * and the report is then computed for the same name, so those two calls must come in that order.
 * For the window test, the criteria dialog confirms itself and the bill windows are replaced by
 * recorders, so no user is needed.
 */
#include "tests/queries/AnalysisFixture.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "queries/BillView.h"
#include "queries/SearchItem.h"
#include "queries/SellCost.h"
#include "queries/UntSearchItem.h"
#include "queries/UntSellCost.h"
#include "queries/UntSellCostDetail.h"

#include <QLabel>
#include <QSqlRecord>
#include <QTableView>

using namespace analysis_tests;

TEST(BillView, EachKindOpensItsWindow)
{
    // The opened kind equals the stored kind in each row except SPCFDA, which opens as SPCFD. A
    // caller must therefore pass on the returned kind, not the one it asked with.
    const struct {
        const char *kind;
        const char *className;
        const char *openedKind;
    } cases[] = {
        {"XSD", "TFrmSellFade", "XSD"},       {"XSTHD", "TFrmSellFade", "XSTHD"}, {"WTJSD", "TFrmTrust", "WTJSD"},
        {"JHD", "TFrmStockFade", "JHD"},      {"SPCFDA", "TFrmJoin", "SPCFD"},    {"SKD", "TFrmGetpayment", "SKD"},
        {"BSD", "TFrmBorrowLoan", "BSD"},     {"XSDD", "TFrmIndent", "XSDD"},     {"CGJHD", "TFrmPlan", "CGJHD"},
        {"QTSRD", "TFrmIncomeCost", "QTSRD"},
    };
    for (const auto &c : cases) {
        const BillWindowChoice choice = BillWindowOf(QString::fromLatin1(c.kind));
        EXPECT_EQ(choice.className, QString::fromLatin1(c.className)) << c.kind;
        EXPECT_EQ(choice.kind, QString::fromLatin1(c.openedKind)) << c.kind;
    }
}

class SellCostTest : public AnalysisTest
{
protected:
    // SellCostExec gets nothing but the key, so the date range and bill kind have to be stored
    // under PC1 beforehand.
    void fill()
    {
        SearchItemRow row;
        row.kind = QStringLiteral("Sell");
        row.dateFrom = QStringLiteral("2005-03-01");
        row.dateTo = QStringLiteral("2005-04-30");
        row.billKind = QStringLiteral("Z");
        GetSearchItemExec(db(), QStringLiteral("PC1"), row);
        SellCostExec(db(), QStringLiteral("PC1"));
    }
};

TEST_P(SellCostTest, OneRowPerBillWithReturnsNegated)
{
    fill();
    const auto rows = db().select(QStringLiteral("SELECT ListType, ListNo, PaymentAndTaxSum, CostSum, GainSum "
                                                 "FROM SellCost WHERE ComputerName = 'PC1' ORDER BY ListType, ListNo"));
    ASSERT_EQ(rows.size(), 7u); // XSD 1, 2, 4, 5, 6, WTJSD 1, XSTHD 1; the draft left out
    // XSTHD sorts after WTJSD and XSD, so the return is the last row.
    const QSqlRecord &ret = rows.back();
    EXPECT_EQ(ret.value(0).toString(), QStringLiteral("XSTHD"));
    EXPECT_NEAR(ret.value(2).toDouble(), -22, 1e-6);
    EXPECT_NEAR(ret.value(3).toDouble(), -12, 1e-6);
    // Gain leaves tax out: the return is 22 with tax and 20 without, and -20 minus -12 gives -8.
    EXPECT_NEAR(ret.value(4).toDouble(), -8, 1e-6);
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT SUM(GainSum) FROM SellCost")).toDouble(), 92, 1e-6);
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT GainPrice FROM SellCostDetail WHERE ListType = 'XSD' AND "
                                           "ListNo = 1"))
                    .toDouble(),
                40, 1e-6);
    // The detail row holds the returned quantity as a negative number, so that plain sums net
    // returns against sales.
    EXPECT_NEAR(db().scalar(QStringLiteral("SELECT Numb FROM SellCostDetail WHERE ListType = 'XSTHD'")).toDouble(), -2,
                1e-9);
}

INSTANTIATE_ON_BOTH_BACKENDS(SellCostTest);

class SellCostWindowTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // The fixture owns the data module from here on through the raw global pointer; TearDown
        // deletes it.
        DM = testing_support::OpenTestDataModule(testDb()).release();
        AccountSetName = testDb().accountSetName();
        PeriodYear = 2005;
        PeriodNumber = 3;
        LoginDate = QStringLiteral("2005-04-30");
        // Presses OK at once, so OpenWithCriteria goes on with the values the dialog starts with.
        TFrmSearchItem::Runner = [](TFrmSearchItem &dialog) {
            dialog.PanelOk->click();
            return dialog.result();
        };
        for (const char *name : {"TFrmSellFade", "TFrmTrust"}) {
            const QString className = QString::fromLatin1(name);
            // Each recorder writes class, kind, number and open mode, as in "TFrmTrust WTJSD 1 1".
            // It captures the fixture, so it must be unregistered before the fixture is destroyed.
            WindowRegistry::registerWindow(className, [this, className] {
                opened << className + QLatin1Char(' ') + MenuHandOver.BillListType + QLatin1Char(' ')
                        + QString::number(MenuHandOver.BillListNo) + QLatin1Char(' ')
                        + QString::number(MenuHandOver.BillOpenMode);
            });
        }
    }
    // The registry, the Runner and DM outlive a single test, so they are reset here, and the data
    // module goes before the base class shuts down what SetUp prepared first.
    void TearDown() override
    {
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmSellFade"));
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmTrust"));
        TFrmSearchItem::Runner = {};
        delete DM;
        DM = nullptr;
        AnalysisTest::TearDown();
    }
    QStringList opened;
};

TEST_P(SellCostWindowTest, ARowOpensItsBillToView)
{
    TFrmSellCost window;
    ASSERT_TRUE(window.OpenWithCriteria());
    // The gain is 216 before tax minus 124, which is 92; taking the cost from 237.60 would count
    // 21.60 of tax as profit.
    EXPECT_EQ(window.LblSum->text(), QStringLiteral("总计：金额总计 237.60  成本总计 124.00  毛利总计 92.00"));
    platform::DataSet *rows = window.GridDataSet();
    ASSERT_TRUE(rows->locate(QStringLiteral("ListType"), QStringLiteral("WTJSD")));
    window.DBGridDblClick();
    ASSERT_TRUE(rows->locate(QStringLiteral("ListType"), QStringLiteral("XSTHD")));
    // The grid names the kind and pads the number.
    const QModelIndex kind = window.DBGrid->model()->index(rows->recNo(), 2);
    EXPECT_EQ(kind.data().toString(), QStringLiteral("销售退货单"));
    EXPECT_EQ(kind.siblingAtColumn(3).data().toString(), QStringLiteral("0000000001"));
    window.DBGridDblClick();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TFrmTrust WTJSD 1 1"), QStringLiteral("TFrmSellFade XSTHD 1 1")}));
    // The XSTHD row is still current, so the detail window shows that bill's single line.
    const auto detail = window.PrepareDetail();
    ASSERT_TRUE(detail);
    platform::DataSet *lines = detail->GridDataSet();
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_DOUBLE_EQ(lines->value(QStringLiteral("Numb")).toDouble(), -2);
    // GainPrice holds the gain of the whole line, not of one piece: two returned pieces give -8,
    // the same as the bill's GainSum.
    EXPECT_DOUBLE_EQ(lines->value(QStringLiteral("GainPrice")).toDouble(), -8);
    detail->reject();
    EXPECT_EQ(rows->recordCount(), 7); // the list keeps its rows
    window.reject();
    // The count has no key filter, so rows left under another name would fail it too.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SellCostDetail")).toInt(), 0);
}

INSTANTIATE_ON_BOTH_BACKENDS(SellCostWindowTest);
