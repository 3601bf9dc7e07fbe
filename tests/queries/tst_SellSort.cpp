#include "tests/queries/AnalysisFixture.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "queries/SearchItem.h"
#include "queries/SellSort.h"
#include "queries/UntSearchItem.h"
#include "queries/UntSellSort.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>

using namespace analysis_tests;

namespace {

const QString Key = QStringLiteral("PC1");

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

class SellSortTest : public AnalysisTest
{
};

TEST_P(SellSortTest, RanksEachKindWithSharesAddingUpToHundred)
{
    db().exec(QStringLiteral("UPDATE SellFade SET Unit = 'C02', Clerk = 'wang', StorageCode = '02' "
                             "WHERE WareCode = 'B%1'"));
    GetSearchItemExec(db(), Key, Range());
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

TEST_P(SellSortTest, NothingSoldGivesZeroShares)
{
    SearchItemRow row = Range();
    row.ware = QStringLiteral("none");
    GetSearchItemExec(db(), Key, row);
    SellSortExec(db(), Key, QStringLiteral("SellSortWare"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM SellSort")).toInt(), 0);
    db().exec(QStringLiteral("UPDATE SellFade SET Cost = PaymentForGoods"));
    db().exec(QStringLiteral("UPDATE Trust SET Cost = PaymentForGoods"));
    GetSearchItemExec(db(), Key, Range());
    SellSortExec(db(), Key, QStringLiteral("SellSortWare"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(GainPercent) FROM SellSort")).toDouble(), 0.0);
}

INSTANTIATE_ON_BOTH_BACKENDS(SellSortTest);

class SellSortWindowTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        DM = testing_support::OpenTestDataModule(testDb()).release();
        AccountSetName = testDb().accountSetName();
        PeriodYear = 2005;
        PeriodNumber = 3;
        LoginDate = QStringLiteral("2005-04-30");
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
    db().exec(QStringLiteral("UPDATE SellFade SET Unit = 'C02' WHERE WareCode = 'B%1'"));
    TFrmSellSort window;
    ASSERT_TRUE(window.OpenWithCriteria());
    window.show();
    EXPECT_EQ(window.EditType->text(), QStringLiteral("货品排行榜"));
    EXPECT_EQ(window.LblSum->text(), QStringLiteral("总计：数量总计 21.00  金额总计 216.00  税额合计 21.60\n"
                                                    "      价税总计 237.60  利润总计 92.00"));
    window.DBGridTitleClick(8);
    window.DBGridTitleClick(8);
    EXPECT_TRUE(window.OrderText().endsWith(QStringLiteral(" DESC")));
    const QString sums = window.LblSum->text();
    window.ComboBoxType->setCurrentIndex(1);
    window.ComboBoxTypeChange(1);
    // Only the ranking ran again; the totals stay.
    EXPECT_EQ(window.LblSum->text(), sums);
    EXPECT_EQ(window.ColumnTitles().mid(0, 2), (QStringList{QStringLiteral("客户编码"), QStringLiteral("客户名称")}));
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

INSTANTIATE_ON_BOTH_BACKENDS(SellSortWindowTest);
