// The main window's menu bar built from the menu table, its state by rights
// and registered windows, and the commands.

#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/MainMenuItems.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/StockPostingLedger.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMain.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

namespace {

QString objectNameOf(int number)
{
    return QStringLiteral("Mi%1").arg(number);
}

// Every window a command opens is registered, so the command can run now.
bool windowsRegistered(const MenuItemEntry &item)
{
    // An entry without a window class passes, as there is nothing to be registered.
    if (!item.windowClass.isEmpty() && !WindowRegistry::isRegistered(item.windowClass))
        return false;
    return item.secondWindowClass.isEmpty() || WindowRegistry::isRegistered(item.secondWindowClass);
}

} // namespace

// Builds the bar in one pass over the table, so a menu's entry must stand before its children:
// separators and commands use the parent found in menus without a null test. Only an entry of kind
// Menu may lack a parent, and it then goes on the bar itself.
void TFrmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QHash<int, QMenu *> menus;
    int separator = 0;
    for (const MenuItemEntry &item : MainMenuItems()) {
        QMenu *parent = menus.value(item.parent, nullptr);
        if (item.special == MenuSpecial::Separator) {
            QAction *line = parent->addSeparator();
            // The counter runs on across all menus: the first separator, under parent 100, becomes
            // MiL101, and the second, under parent 200, MiL202.
            line->setObjectName(QStringLiteral("MiL%1").arg(item.parent + ++separator));
            continue;
        }
        if (item.special == MenuSpecial::Menu) {
            QMenu *menu = parent ? parent->addMenu(item.caption) : bar->addMenu(item.caption);
            menu->setObjectName(objectNameOf(item.number));
            menu->menuAction()->setObjectName(objectNameOf(item.number));
            menus.insert(item.number, menu);
            // The menu's own action is stored like a command's, so ApplyRightsToMenu can hide a
            // whole menu by its number.
            m_items.insert(item.number, menu->menuAction());
            continue;
        }
        QAction *action = parent->addAction(item.caption);
        action->setObjectName(objectNameOf(item.number));
        // Copied so that the lambda holds the number itself and not a reference to the loop's
        // entry.
        const int number = item.number;
        connect(action, &QAction::triggered, this, [this, number] { MiClick(number); });
        m_items.insert(item.number, action);
    }
}

// Rights decide whether an item is visible, registered windows whether a command is enabled. Needs
// the actions buildMenu stored in m_items, and has to run again after the rights change.
void TFrmMain::ApplyRightsToMenu()
{
    for (const MenuItemEntry &item : MainMenuItems()) {
        if (item.special == MenuSpecial::Separator)
            continue;
        QAction *action = m_items.value(item.number);
        action->setVisible(CurrentRights.allows(item.number));
        if (IsMenuCommand(item))
            action->setEnabled(windowsRegistered(item));
    }
    applyPictureRights();
}

void TFrmMain::MiClick(int number)
{
    const MenuItemEntry *item = FindMenuItem(number);
    if (!item || !IsMenuCommand(*item) || !windowsRegistered(*item))
        return;
    // A hidden item can also be reached by its picture, its link or a key:
    // the right is checked again here.
    if (!MenuCommandAllowed(number))
        return;
    // Modal windows keep a second command from starting; a timer or a picture
    // reached from inside one must not either.
    if (m_inCommand)
        return;
    m_inCommand = true;
    // Clears the flag in its destructor, so an exception out of runCommand cannot leave every
    // later command blocked.
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_inCommand};
    runCommand(number);
}

bool TFrmMain::openWindow(const QString &windowClass)
{
    // Reset before each window, so a caller that tests for Accepted cannot read the result left by
    // an earlier one.
    MenuHandOver.ModalResult = QDialog::Rejected;
    return WindowRegistry::openWindow(windowClass);
}

// Expects a number that MiClick has checked, since the entry is dereferenced without a test. The
// flow panel is hidden while the command runs, so each way out after that point has to restore it.
void TFrmMain::runCommand(int number)
{
    const MenuItemEntry &item = *FindMenuItem(number);
    // Help returns before the panel is hidden and therefore has nothing to restore.
    if (item.special == MenuSpecial::Help) {
        HelpContext(MainHelpContext);
        return;
    }
    HideFlowPanel();
    if (item.sound > 0)
        PlayActionSound(item.sound);
    // Only the first button, result 1, goes on; any other answer ends the command before log text
    // or parameters are touched.
    if (item.special == MenuSpecial::AskFirst
        && ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), item.question, QStringLiteral("确定"),
                      QStringLiteral("退出"))
            != 1) {
        RestoreFlowPanel();
        return;
    }
    if (!item.logContent.isEmpty())
        LogContent = item.logContent;
    // Set before the window opens, so that it finds the parameters of this command in place.
    ApplyMenuParameters(item.parameters);

    switch (item.special) {
    case MenuSpecial::Exit:
        close();
        break;
    case MenuSpecial::ChangePassword:
        MenuHandOver.PassUserCode = CurrentUserCode;
        openWindow(item.windowClass);
        break;
    case MenuSpecial::ChangeOperator: {
        const QString before = CurrentUserCode;
        openWindow(item.windowClass);
        // The code is compared because the window may close without a change; reminders are
        // reloaded only for a different operator.
        if (CurrentUserCode != before) {
            LoadTodayReminders();
            if (SysOption[10] && !ReminderTimes.isEmpty())
                ShowReminder(0);
        }
        break;
    }
    case MenuSpecial::RetailFind:
        openWindow(item.windowClass);
        // The second window opens only if the first was accepted, and opening it resets
        // ModalResult again.
        if (MenuHandOver.ModalResult == QDialog::Accepted)
            openWindow(item.secondWindowClass);
        break;
    case MenuSpecial::Activation:
        openWindow(item.windowClass);
        if (MenuHandOver.ModalResult == QDialog::Accepted)
            ActivateSystem();
        break;
    default:
        openWindow(item.windowClass);
        break;
    }
    RestoreFlowPanel();
}

// Checks the state before asking, so a set already in use brings no pointless question, and relies
// on ActivateAccountSet for the final word.
void TFrmMain::ActivateSystem()
{
    const auto alreadyActivated = [] {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("系统已经启用过，请按返回按钮！"),
                   QStringLiteral("返回"));
    };
    // Another workstation may have activated the set since the login.
    if (ReadSystemActivated(DM->accountSet())) {
        alreadyActivated();
        return;
    }
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("确定后，系统正式开始启用！"),
                   QStringLiteral("确定"), QStringLiteral("取消"))
        != 1)
        return;
    // A false result is reported as already activated: another workstation can get there while the
    // question is still open.
    if (!ActivateAccountSet(DM->accountSet()))
        alreadyActivated();
}
