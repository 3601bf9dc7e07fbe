#include "tests/app/RoadFixture.h"

#include "app/RegisterSubsystems.h"
#include "core/KvPanel.h"
#include "core/MainMenuItems.h"
#include "core/UntChooseAccount.h"
#include "core/UntLogin.h"
#include "core/UntMain.h"
#include "core/UntStartup.h"
#include "core/WindowRegistry.h"
#include "masterdata/UntWare.h"
#include "printing/UntBasePrint.h"

#include "platform/prompt/PromptSeam.h"
#include "platform/report/PreviewWindow.h"

#include "tests/fixtures/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::PromptSeam;
using road::RoadDriver;

namespace {

// The road of an operator who prints a master file: the program's own
// start-up and login, the menu, the browser's print button, the list print
// dialog and its preview.
class RoadPrintingTest : public road::RoadTestBase
{
};

int menuNumber(const QString &caption, const QString &windowClass)
{
    for (const MenuItemEntry &item : MainMenuItems()) {
        if (item.caption == caption && item.windowClass == windowClass)
            return item.number;
    }
    return -1;
}

} // namespace

TEST_P(RoadPrintingTest, TheWareListPrintsFromItsBrowserToThePreview)
{
    program->accountSet().exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, PriceMethod) VALUES "
                       "('W001', '阿莫西林胶囊', 1, '盒', '1'), ('W002', '板蓝根颗粒', 1, '袋', '0')"));
    RoadDriver driver;
    logInAsAdministrator(driver);
    QString dialogTitle;
    int previewPages = 0;
    driver.onWindow(QStringLiteral("TFrmWare"), [](QWidget *window) {
        static_cast<TFrmWare *>(window)->PanPrint->click();
        window->close();
    });
    driver.onWindow(QStringLiteral("TFrmBasePrint"), [&](QWidget *window) {
        auto *dialog = static_cast<TFrmBasePrint *>(window);
        dialogTitle = dialog->windowTitle();
        dialog->Panel2->click();
        dialog->Panel3->click();
    });
    driver.onWindow(QStringLiteral("platform::report::PreviewWindow"), [&](QWidget *window) {
        previewPages = static_cast<platform::report::PreviewWindow *>(window)->pageCount();
        window->close();
    });
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        QAction *wares = main->menuItem(menuNumber(QStringLiteral("库存货品"), QStringLiteral("TFrmWare")));
        ASSERT_NE(wares, nullptr);
        ASSERT_TRUE(wares->isEnabled());
        wares->trigger();
        road::waitUntil([&] { return previewPages > 0 || driver.gaveUp(); });
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogTitle, QStringLiteral("基础信息打印"));
    EXPECT_EQ(previewPages, 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadPrintingTest);
