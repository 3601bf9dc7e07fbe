/*
 * Compares the commands of the menu table with what they do when triggered. Openers registered
 * under the table's class names note their name in opened and answer with nextResult, so no real
 * window is needed. After registration ApplyRightsToMenu enables the items, and each action is
 * triggered and held against its own table entry. The last test uses the core's own windows and a
 * small help folder in their place.
 */
#include "core/MainMenuItems.h"
#include "core/RegisterCoreWindows.h"
#include "core/UntHelp.h"
#include "core/UntMain.h"
#include "platform/help/HelpViewer.h"
#include "tests/core/tst_MainFixture.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QUrl>

using platform::PromptSeam;

namespace {

class MenuCommandsTest : public CoreWindowTest
{
protected:
    void TearDown() override
    {
        delete window;
        CoreWindowTest::TearDown();
    }
    TFrmMain &openMain()
    {
        loginAs(QStringLiteral("guanliyuan"), QStringLiteral("管理员"));
        window = CreateMainWindow();
        showActive(window);
        return *window;
    }
    // An entry may name two windows, and a class may occur in several entries. Empty names and
    // repeats are dropped, so each class gets one opener.
    QStringList windowClasses() const
    {
        QStringList classes;
        for (const MenuItemEntry &item : MainMenuItems())
            for (const QString &name : {item.windowClass, item.secondWindowClass})
                if (!name.isEmpty() && !classes.contains(name))
                    classes << name;
        return classes;
    }

    TFrmMain *window = nullptr;
    QStringList opened;
    // Rejected stops a command that would open a second window after its first. The openers read
    // the value when called, so a test can change it between clicks.
    int nextResult = QDialog::Rejected;
};

} // namespace

TEST_P(MenuCommandsTest, EveryCommandOfARegisteredWindowIsEnabledAndOpensItWithItsParameters)
{
    TFrmMain &main = openMain();
    for (const MenuItemEntry &item : MainMenuItems())
        if (IsMenuCommand(item) && !item.windowClass.isEmpty())
            EXPECT_FALSE(main.menuItem(item.number)->isEnabled()) << "Mi" << item.number << " before registration";
    QHash<QString, QString> handedLog;
    // The name is captured by value because the openers run long after this loop has ended.
    for (const QString &name : windowClasses())
        registerOpener(name, [this, name] {
            opened << name;
            MenuHandOver.ModalResult = nextResult;
        });
    main.ApplyRightsToMenu();
    for (const MenuItemEntry &item : MainMenuItems()) {
        // Exit would ask its question with no answer queued, and help has a test of its own below.
        if (!IsMenuCommand(item) || item.special == MenuSpecial::Exit || item.special == MenuSpecial::Help)
            continue;
        QAction *action = main.menuItem(item.number);
        ASSERT_TRUE(action) << item.number;
        EXPECT_TRUE(action->isEnabled()) << "Mi" << item.number;
        EXPECT_TRUE(action->isVisible()) << "Mi" << item.number;
        opened.clear();
        // A command without a log text must leave LogContent as it was. The marker shows this,
        // where an empty start value could not be told from a text that was cleared.
        LogContent = QStringLiteral("<previous>");
        if (item.special == MenuSpecial::AskFirst)
            PromptSeam::queueAnswer(1);
        action->trigger();
        EXPECT_EQ(opened, QStringList{item.windowClass}) << "Mi" << item.number;
        EXPECT_EQ(LogContent, item.logContent.isEmpty() ? QStringLiteral("<previous>") : item.logContent)
            << "Mi" << item.number;
    }
    // An answer left in the queue would mean that a command marked AskFirst opened its window
    // without asking.
    EXPECT_FALSE(PromptSeam::hasAnswers());
}

TEST_P(MenuCommandsTest, RetailFindOpensTheListOnlyAfterOkAndThePasswordWindowGetsTheOperator)
{
    TFrmMain &main = openMain();
    for (const QString &name : windowClasses())
        registerOpener(name, [this, name] {
            opened << name;
            MenuHandOver.ModalResult = nextResult;
        });
    main.ApplyRightsToMenu();
    // The search window answers Rejected, so the list must not open. With Accepted the same
    // command opens both windows, in this order.
    main.MiClick(303);
    EXPECT_EQ(opened, QStringList{QStringLiteral("TFrmRetailFind")});
    EXPECT_EQ(FormKind, QLatin1String("RetailFind"));
    opened.clear();
    nextResult = QDialog::Accepted;
    main.MiClick(303);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("TFrmRetailFind"), QStringLiteral("TFrmRetailList")}));
    main.MiClick(1105);
    EXPECT_EQ(MenuHandOver.PassUserCode, QLatin1String("guanliyuan"));
}

TEST_P(MenuCommandsTest, HelpAndAboutWorkWithoutAnyOtherSubsystem)
{
    // Registered before the main window is created, so the items are already enabled when it first
    // shows.
    RegisterCoreWindows();
    TFrmMain &main = openMain();
    EXPECT_TRUE(main.menuItem(1301)->isEnabled());
    EXPECT_TRUE(main.menuItem(1303)->isEnabled());
    EXPECT_TRUE(main.menuItem(1103)->isEnabled());
    EXPECT_TRUE(main.menuItem(1117)->isEnabled());
    const QString help = testDb().folder() + QStringLiteral("/Help/");
    QDir().mkpath(help);
    // Two pages exist, so finding 9901.html open proves that the command asks for this page and
    // does not just take the index.
    for (const char *name : {"index.html", "9901.html"}) {
        QFile page(help + QLatin1String(name));
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
    }
    HelpFile = help;
    main.menuItem(1301)->trigger();
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    EXPECT_EQ(HelpWindow()->currentPage(), QUrl::fromLocalFile(help + QStringLiteral("9901.html")));
    // The viewer is closed so that it does not stay on the screen during later tests.
    HelpWindow()->close();
    // The fixture removes only names given to its own helpers, so these are taken out here.
    for (const char *name : {"TFrmChooseAccount", "TFrmMain", "TFrmChangeAccount", "TFrmAbout"})
        WindowRegistry::unregisterWindow(QLatin1String(name));
}

INSTANTIATE_ON_BOTH_BACKENDS(MenuCommandsTest);
