/*
 * Charts the sales of one ware through the program's windows and checks the chart's title and
 * number of points. The test stores a single sale, the main window's handler triggers the menu
 * command, and each further handler clicks on to the next window. The chart's handler leaves its
 * findings in local variables, which the main handler waits for and the test checks once the
 * program has ended.
 */
#include "tests/app/RoadFixture.h"

#include "core/KvPanel.h"
#include "core/MainMenuItems.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntMonthSell.h"
#include "queries/UntSearchItem.h"
#include "queries/UntTrace.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

// The road of a user who charts a ware's sales: the program's start-up and
// login, 查询 > 销售状况, its criteria, the monthly comparison and the chart.
class RoadAnalysisTest : public road::RoadTestBase
{
};

} // namespace

TEST_P(RoadAnalysisTest, SalesStatusChartsOneWaresMonths)
{
    // Read once and used for the sale and for both ends of the period, so the sale stays inside it
    // even if midnight passes during the test.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    platform::db::Connection &db = program->accountSet();
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES ('W001', '阿莫西林胶囊', 1)"));
    db.exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, WareCode, Numb, PaymentForGoods, Tax, "
                           "PaymentAndTax, Sign, UnitSign, Lsbz) VALUES ('XSD', 1, ?, 'W001', 12, 120, 12, 132, '1', 0, 1)"),
            {today});
    RoadDriver driver;
    logInAsAdministrator(driver);
    QString chartTitle;
    // -1 means the chart has not been seen yet. An empty chart would give 0, which ends the wait
    // below and then fails the final check.
    int points = -1;
    driver.onWindow(QStringLiteral("TFrmSearchItem"), [&](QWidget *window) {
        auto *dialog = static_cast<TFrmSearchItem *>(window);
        dialog->EditFirst->setText(today);
        dialog->EditEnd->setText(today);
        dialog->PanelOk->click();
    });
    driver.onWindow(QStringLiteral("TFrmMonthSell"), [&](QWidget *window) {
        auto *sales = static_cast<TFrmMonthSell *>(window);
        sales->PanelNumberComp->click();
        window->close();
    });
    driver.onWindow(QStringLiteral("TFrmTrace"), [&](QWidget *window) {
        auto *chart = static_cast<TFrmTrace *>(window);
        chartTitle = chart->ChartTitle;
        points = chart->CurrentChart()->points().size();
        chart->PanelClose->click();
    });
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        int number = -1;
        // Finds the command by the window it opens, so no menu number is fixed here. Without a
        // match number stays -1; with several, the last one wins.
        for (const MenuItemEntry &item : MainMenuItems())
            if (item.windowClass == QLatin1String("TFrmMonthSell"))
                number = item.number;
        QAction *sales = main->menuItem(number);
        ASSERT_NE(sales, nullptr);
        ASSERT_TRUE(sales->isEnabled());
        sales->trigger();
        // Keeps the main window open until the chart has been read. gaveUp() ends the wait when
        // the chart never comes, so the test fails instead of hanging.
        road::waitUntil([&] { return points >= 0 || driver.gaveUp(); });
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chartTitle, QStringLiteral("阿莫西林胶囊 每月数量比较"));
    // One sale lies in one month, hence one point.
    EXPECT_EQ(points, 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadAnalysisTest);
