/*
 * Runs the whole program inside one test, on a folder and databases made for that test. SetUp
 * clears what an earlier test may have left in process-wide state and builds the RoadProgram. The
 * window actions, such as those of logInAs, have to be registered before runProgram, because they
 * fire while the program runs. walkTheMenu opens the commands from within such a run, and TearDown
 * removes the program and puts the prompts back in scripted mode.
 */
#include "tests/app/RoadFixture.h"

#include "app/RegisterSubsystems.h"
#include "core/KvPanel.h"
#include "core/MainMenuItems.h"
#include "core/UntMain.h"
#include "core/ReportCriteria.h"
#include "core/UntChooseAccount.h"
#include "core/UntLogin.h"
#include "core/WindowRegistry.h"

#include "platform/prompt/PromptSeam.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>

namespace road {

using platform::PromptSeam;

void RoadTestBase::SetUp()
{
    PromptSeam::reset();
    PromptSeam::setScripted(false);
    for (const QString &className : WindowRegistry::registeredClasses())
        WindowRegistry::unregisterWindow(className);
    RegisterSubsystems();
    // Each road is a fresh start of the program: no criteria remembered from
    // an analysis of an earlier road.
    ClearReportCriteria();
    program = std::make_unique<RoadProgram>(GetParam());
    options.lockFolder = lockDir.path();
    options.splashMilliseconds = 10;
    // The ini file carries no master name, so the name RoadProgram settled on is handed over here;
    // program must exist first.
    options.masterName = program->settings().masterName;
}

void RoadTestBase::TearDown()
{
    program.reset();
    PromptSeam::reset();
    PromptSeam::setScripted(true);
}

// Nothing is clicked yet: two actions are stored and run when their windows appear. The code and
// password are captured by value because this call has returned by then.
void RoadTestBase::logInAs(RoadDriver &driver, const QString &code, const QString &password)
{
    driver.onWindow(QStringLiteral("TFrmChooseAccount"), [this](QWidget *window) {
        auto *choice = static_cast<TFrmChooseAccount *>(window);
        const auto found = choice->ListBox1->findItems(program->accountSetName(), Qt::MatchExactly);
        // ASSERT_EQ leaves just this lambda, so without exactly one match nothing is chosen or
        // clicked.
        ASSERT_EQ(found.size(), 1);
        choice->ListBox1->setCurrentItem(found.first());
        choice->PanOk->click();
    });
    driver.onWindow(QStringLiteral("TFrmLogin"), [code, password](QWidget *window) {
        auto *login = static_cast<TFrmLogin *>(window);
        login->EdtUser->setFocus();
        login->EdtUserEnter();
        login->EdtUser->setText(code);
        login->EdtPass->setText(password);
        login->PanOk->click();
    });
}

QStringList RoadTestBase::walkTheMenu(RoadDriver &driver, TFrmMain *main)
{
    driver.leaveOpen(main);
    QStringList walked;
    for (const MenuItemEntry &item : MainMenuItems()) {
        if (driver.gaveUp())
            break;
        if (!IsMenuCommand(item) || item.special == MenuSpecial::Exit || item.special == MenuSpecial::Help)
            continue;
        QAction *action = main->menuItem(item.number);
        if (!action || !action->isEnabled() || !commandVisible(main, item.number))
            continue;
        if (item.special == MenuSpecial::AskFirst)
            PromptSeam::queueAnswer(1);
        // Both counts are taken before the trigger: if neither has grown afterwards, the command
        // opened nothing. With 2 faults before and 4 after, entries 2 and 3 get this command's
        // caption.
        const int closedBefore = driver.closedWindows.size();
        const int faultsBefore = driver.faults.size();
        action->trigger();
        // A window its opener shows without a modal loop is closed by the
        // driver; the next command waits for that.
        road::waitUntil([&] { return visibleWindowsBesides(main).isEmpty(); });
        walked << item.caption;
        if (driver.closedWindows.size() == closedBefore && driver.faults.size() == faultsBefore)
            driver.faults << QStringLiteral("%1 opened nothing").arg(item.caption);
        for (int i = faultsBefore; i < driver.faults.size(); ++i)
            driver.faults[i] = item.caption + QStringLiteral(": ") + driver.faults[i];
    }
    return walked;
}

bool RoadTestBase::commandVisible(TFrmMain *main, int number)
{
    // An action can be visible itself while a menu above it is hidden, so its ancestors are
    // checked too. The climb ends at a negative parent or at a number the table does not hold.
    for (int n = number; n >= 0;) {
        QAction *action = main->menuItem(n);
        if (!action || !action->isVisible())
            return false;
        const MenuItemEntry *item = FindMenuItem(n);
        n = item ? item->parent : -1;
    }
    return true;
}

QWidgetList RoadTestBase::visibleWindowsBesides(QWidget *main)
{
    QWidgetList shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != main && window->isVisible() && !window->inherits("QMenu"))
            shown << window;
    }
    return shown;
}

int RoadTestBase::runProgram()
{
    return RunRuvavazudu(program->folder(), options);
}

} // namespace road
