#pragma once

#include <QList>
#include <QString>

// The main window's menu bar as data: every top menu, sub-menu, separator and
// command with what its command hands to the window it opens. Wiring a window
// of another subsystem takes no change here: the item is enabled as soon as
// that subsystem registers its window class.

// How a command opens its window: G keeps it in the class's global instance,
// S opens it through ShowFormModal, C lets the window show itself while it is
// created. Openers registered in WindowRegistry take care of the difference;
// the mode is kept for them and for the reader.
enum class MenuOpenMode { None, G, S, C };

enum class MenuSpecial {
    None,
    Menu,            // a top menu or a sub-menu: no command of its own
    Separator,
    RetailFind,      // filter window first, the list only after OK
    AskFirst,        // a question before the window opens
    Activation,      // confirmation window, then the activation itself
    ChangeOperator,  // reminders follow a change of operator
    ChangePassword,  // hands over the logged-in operator
    ChangeAccount,
    Exit,
    Help,
};

struct MenuItemEntry
{
    int number;          // N of the item MiN; separators have -1
    int parent;          // number of the top menu or sub-menu; -1 for a top menu
    QString caption;
    QString windowClass; // empty for menus, separators and window-less commands
    MenuOpenMode mode;
    // Hand-over to the window, "Name=value" pairs separated by ";": the mode
    // globals FormMode and FormKind and the window fields of WindowHandOver.
    QString parameters;
    int sound;           // PlayActionSound event before the window opens; 0 none
    QString logContent;  // LogContent the command sets; empty: the window's own or none
    MenuSpecial special;
    QString question;    // for AskFirst
    QString secondWindowClass; // the list window of RetailFind
};

const QList<MenuItemEntry> &MainMenuItems();
const MenuItemEntry *FindMenuItem(int number);
// The numbers of the top menu and sub-menus that hold number, innermost first.
QList<int> MenuAncestors(int number);
// The command that opens the browser of a master file (its FormKind: "Ware",
// "Corp", "StoreRoom", "Personnel", ...), whose right also governs adding and
// changing that file's records from a lookup; -1 when no command opens it.
int MasterFileCommand(const QString &formKind);
// True for items that run a command (not menus or separators).
bool IsMenuCommand(const MenuItemEntry &item);
