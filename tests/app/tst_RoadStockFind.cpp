/*
 * Checks the totals line of the partner-account window in several of its modes, each reached
 * through its menu number in the running program. A test first writes its ledger or stock rows
 * straight into the account set, then calls totalsOfMenuItem(), which logs in, opens the item,
 * copies the text of PanelM and leaves the program. The rows must be in place before that call,
 * since the window is opened and read within it.
 */
#include "tests/app/RoadFixture.h"

#include "core/MainMenuItems.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntStockFind.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

// The road of a user who looks at the partner accounts: start-up and login,
// then the menu item of one mode of the partner-account window.
class RoadStockFindTest : public road::RoadTestBase
{
protected:
    // Opens the menu item, lets the window report its totals line, closes.
    QString totalsOfMenuItem(int number)
    {
        RoadDriver driver;
        logInAsAdministrator(driver);
        QString totals;
        bool seen = false;
        driver.onWindow(QStringLiteral("TFrmStockFind"), [&](QWidget *window) {
            // The text is copied out before the window closes, and seen is set so that the main
            // window's handler can go on.
            totals = static_cast<TFrmStockFind *>(window)->PanelM->text();
            seen = true;
            window->close();
        });
        driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
            auto *main = static_cast<TFrmMain *>(window);
            driver.leaveOpen(main);
            QAction *item = main->menuItem(number);
            ASSERT_NE(item, nullptr);
            ASSERT_TRUE(item->isEnabled());
            item->trigger();
            // Keeps the main window open until the totals have been read. The gaveUp() part ends
            // the wait if the window never shows.
            road::waitUntil([&] { return seen || driver.gaveUp(); });
            PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
            main->close();
        });
        EXPECT_EQ(runProgram(), 0);
        EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
        return totals;
    }
};

} // namespace

TEST_P(RoadStockFindTest, CollectionsShowThePaidSaleInTheirTotal)
{
    // Both rows belong to bill 1 and carry the same MoneySum of 100. The expected total is 100.00,
    // not 200.00, so the amount paid counts once per bill and not once per line.
    program->accountSet().exec(QStringLiteral(
        "INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, WareCode, MoneySum, PaymentAndTax, Sign, UnitSign, "
        "Lsbz, InOutCode) VALUES ('XSD', 1, '2024-03-05', 'C01', 'W001', 100, 100, '1', 0, 1, '01'), "
        "('XSD', 1, '2024-03-05', 'C01', 'W002', 100, 50, '1', 0, 1, '01')"));
    EXPECT_EQ(totalsOfMenuItem(805), QStringLiteral("合计金额：  100.00"));
}

TEST_P(RoadStockFindTest, ReceivableReconciliationOpensOverTheLedger)
{
    program->accountSet().exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DetailFlag) VALUES "
                                              "('C01', '仁和大药房', 1)"));
    // The two sides get different amounts so that they cannot be mixed up: PaymentAndTax 100 must
    // show as the increase and MoneySum 40 as the decrease.
    program->accountSet().exec(QStringLiteral(
        "INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, WareCode, MoneySum, PaymentAndTax, AgioSum, Sign, "
        "UnitSign, Lsbz) VALUES ('XSD', 1, '2024-03-05', 'C01', 'W001', 40, 100, 0, '1', 0, 1)"));
    EXPECT_EQ(totalsOfMenuItem(814), QStringLiteral("增加总额：  100.00      减少总额：  40.00"));
}

TEST_P(RoadStockFindTest, StockDistributionOpensFromTheMenu)
{
    program->accountSet().exec(
        QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb) VALUES ('W001', '', 4)"));
    // Only the start of the line is compared; whatever follows the quantity is left open.
    EXPECT_TRUE(totalsOfMenuItem(828).startsWith(QStringLiteral("合计库存数量：  4")));
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadStockFindTest);
