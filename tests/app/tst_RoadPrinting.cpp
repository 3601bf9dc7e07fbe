/*
 * Prints the ware list from its browser window to the preview, on each backend, and checks the
 * dialog's title and the page count. The fixture builds a fresh program and start options for each
 * test, and the handlers registered on the driver then carry control from login to menu, browser,
 * print dialog and preview. They run inside RunRuvavazudu, so they must all be in place before it
 * is called.
 */
#include "tests/app/RoadDriver.h"
#include "tests/app/RoadProgram.h"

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
class RoadPrintingTest : public ::testing::TestWithParam<platform::db::Backend>
{
protected:
    void SetUp() override
    {
        // The prompt seam is shared by the whole process. Scripted mode is off while a test here
        // runs, and TearDown turns it on again for the tests that follow.
        PromptSeam::reset();
        PromptSeam::setScripted(false);
        // The window registry also outlives a test, so it is emptied first and
        // RegisterSubsystems() starts without leftovers.
        for (const QString &className : WindowRegistry::registeredClasses())
            WindowRegistry::unregisterWindow(className);
        RegisterSubsystems();
        // Must exist before the options are filled, since the master name comes from its settings.
        program = std::make_unique<road::RoadProgram>(GetParam());
        // A lock folder of its own keeps the test apart from other running instances.
        options.lockFolder = lockDir.path();
        options.splashMilliseconds = 10;
        options.masterName = program->settings().masterName;
    }
    void TearDown() override
    {
        // The program goes first, while the prompt state it ran with is still in place.
        program.reset();
        PromptSeam::reset();
        PromptSeam::setScripted(true);
    }

    // Only registers the two handlers; the login itself happens once the program shows these
    // windows. An ASSERT that fails inside a handler leaves just that handler, not the test.
    void logInAsAdministrator(RoadDriver &driver)
    {
        driver.onWindow(QStringLiteral("TFrmChooseAccount"), [this](QWidget *window) {
            auto *choice = static_cast<TFrmChooseAccount *>(window);
            const auto found = choice->ListBox1->findItems(program->accountSetName(), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            choice->ListBox1->setCurrentItem(found.first());
            choice->PanOk->click();
        });
        driver.onWindow(QStringLiteral("TFrmLogin"), [](QWidget *window) {
            auto *login = static_cast<TFrmLogin *>(window);
            login->EdtUser->setFocus();
            // Called directly, so the field's enter step runs before the text is set even where no
            // real focus event arrives.
            login->EdtUserEnter();
            login->EdtUser->setText(QStringLiteral("guanliyuan"));
            login->EdtPass->setText(road::RoadProgram::AdminPassword);
            login->PanOk->click();
        });
    }

    QTemporaryDir lockDir;
    StartupOptions options;
    std::unique_ptr<road::RoadProgram> program;
};

// Caption and window class must both match, so an entry that shares only one of them is passed
// over. Returns the first match, or -1 if there is none.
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
    // Two wares are enough to fill a list and still fit on one page, which the last check expects.
    program->accountSet().exec(
        QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, PriceMethod) VALUES "
                       "('W001', '阿莫西林胶囊', 1, '盒', '1'), ('W002', '板蓝根颗粒', 1, '袋', '0')"));
    RoadDriver driver;
    logInAsAdministrator(driver);
    QString dialogTitle;
    // 0 stands for no preview yet; the main handler waits for it to rise.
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
        // The count is read before the window closes, and setting it also releases the wait in the
        // main handler.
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
        // The main window may close only after the preview has been seen, or once the driver has
        // given up.
        road::waitUntil([&] { return previewPages > 0 || driver.gaveUp(); });
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    EXPECT_EQ(RunRuvavazudu(program->folder(), options), 0);
    EXPECT_TRUE(driver.faults.isEmpty()) << driver.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dialogTitle, QStringLiteral("基础信息打印"));
    EXPECT_EQ(previewPages, 1);
}

INSTANTIATE_ON_BOTH_BACKENDS(RoadPrintingTest);
