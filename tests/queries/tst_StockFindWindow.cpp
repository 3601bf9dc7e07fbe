#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PartnerCriteria.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntStockFind.h"
#include "tests/fixtures/TestDataModule.h"
#include "tests/fixtures/TestDatabase.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace {

class StockFindWindowTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        MoneyLen = 2;
        NumberLen = 2;
        SetDecimalFormats(2, 2);
        CurrentUnitSign = 0;
        LoginDate = QStringLiteral("2024-03-10");
        DM = testing_support::OpenTestDataModule(testDb()).release();
        CurrentUserName = QStringLiteral("张三");
        AccountSetName = testDb().accountSetName();
        BusinessHistoryFlag = -1;
        ApplyColorScheme(0, 0);
        db().exec(QStringLiteral("DELETE FROM PeriodSet"));
        db().exec(QStringLiteral("INSERT INTO PeriodSet (PeriodYear, PeriodNumber, FirstDate, EndDate) VALUES "
                                 "(2024, 3, '2024-03-01', '2024-03-31')"));
        db().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, CorpShortName, DetailFlag) VALUES "
                                 "('C1', '华东', '华东', 0), ('C10001', '仁和大药房', '仁和', 1)"));
    }

    void TearDown() override
    {
        delete DM;
        DM = nullptr;
        DatabaseTest::TearDown();
    }

    std::unique_ptr<TFrmStockFind> open(int mode)
    {
        FormMode = mode;
        auto window = std::make_unique<TFrmStockFind>();
        EXPECT_TRUE(window->FormShow());
        return window;
    }

    void receivable(const char *kind, int number, const char *amount, const char *paid)
    {
        db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, WareCode, MoneySum, "
                                 "PaymentAndTax, AgioSum, Sign, UnitSign, Lsbz) VALUES (?, ?, '2024-03-05', 'C10001', "
                                 "'W', ?, ?, 0, '1', 0, 1)"),
            { QString::fromLatin1(kind), number, QString::fromLatin1(paid), QString::fromLatin1(amount) });
    }
};

TEST_P(StockFindWindowTest, ReceivableReconciliationCrossesOffABalancedPartnerAndKeepsItsTotals)
{
    receivable("XSD", 1, "100", "0");
    db().exec(QStringLiteral("INSERT INTO Getpayment (ListType, ListNo, HappenDate, Unit, Sign, Lsbz, UnitSign, "
                             "PaymentAndTax) VALUES ('SKD', 1, '2024-03-06', 'C10001', '1', 1, 0, 100)"));
    auto window = open(3);
    EXPECT_EQ(window->PanelM->text(), QStringLiteral("增加总额：  100.00      减少总额：  100.00"));
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("余额：  0.00"));
    EXPECT_EQ(window->GridDataSet()->recordCount(), 2);
    // Both lines have no settlement number and balance: the opening crossed them off.
    window->ComboBox2->setCurrentIndex(2);
    EXPECT_EQ(window->GridDataSet()->recordCount(), 0);
    window->ComboBox2->setCurrentIndex(1);
    EXPECT_EQ(window->GridDataSet()->recordCount(), 2);
}

TEST_P(StockFindWindowTest, PartnerAnalysisShowsTheLimitAboveTheDetailAndTheOverLimitMark)
{
    receivable("XSD", 1, "300", "0");
    db().exec(QStringLiteral("INSERT INTO ComeGoLimit (UnitCode, RecUpLim, PayUpLim) VALUES ('C10001', 200, 0)"));
    auto window = open(5);
    EXPECT_EQ(window->GridDataSet()->value(QStringLiteral("RecFullMark")).toString(), QStringLiteral("✓"));
    ASSERT_TRUE(window->SelectNode(QStringLiteral("C10001")));
    EXPECT_TRUE(window->DetailView);
    EXPECT_EQ(window->PanelGridTitle->text(), QStringLiteral("应收上限：200.00       应付上限：不限制"));
    EXPECT_EQ(window->PanelM->text(), QStringLiteral("应收总额：  300.00      应付总额：  0.00"));
}

TEST_P(StockFindWindowTest, IncomeStartsInThePeriodAndRestoreGoesBackToIt)
{
    db().exec(QStringLiteral("INSERT INTO IncomeCost (ListType, ListNo, HappenDate, Subject, Sign, Lsbz, UnitSign, "
                             "PaymentAndTax) VALUES ('QTSRD', 1, '2024-03-07', 'S1', '1', 1, 0, 80), "
                             "('QTSRD', 2, '2024-02-07', 'S1', '1', 1, 0, 5)"));
    auto window = open(1);
    EXPECT_EQ(window->PanelM->text(), QStringLiteral("增加金额：  80.00      减少金额：  0.00"));
    PartnerCriteriaRequest = {};
    PartnerCriteriaRequest.ShownFirstDate = QStringLiteral("2024-02-01");
    PartnerCriteriaRequest.ShownEndDate = QStringLiteral("2024-02-29");
    PartnerCriteriaRequest.WhereText.add(
        QStringLiteral("HappenDate BETWEEN ? AND ?"), { QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29") });
    window->TakeCriteria();
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("本期余额：  5.00"));
    window->PanelFurClick();
    EXPECT_EQ(window->PanelL->text(), QStringLiteral("本期余额：  80.00"));
    EXPECT_EQ(window->DateCaption, QStringLiteral("日期：2024-03-01 至 2024-03-31"));
}

} // namespace

INSTANTIATE_ON_BOTH_BACKENDS(StockFindWindowTest);
