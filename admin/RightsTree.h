#pragma once

#include "admin/AdminRefusal.h"
#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// The function tree of ReGroup and of each operator's UserRange: codes of 2,
// 4 or 6 digits form a tree by prefix, and one rule switches a node.

// Which rows a switch works on: one operator's rights, or the system-wide
// switches (where a row whose ModifyFlag is clear never changes).
struct TreeScope
{
    static TreeScope operatorRights(const QString &operatorCode) { return { operatorCode }; }
    static TreeScope systemSwitches() { return {}; }
    bool isSystem() const { return operatorCode.isEmpty(); }
    QString operatorCode;
};

// Switches the node: its subtree takes the opposite flag; switching on also
// switches on its parent and group, switching off switches off a parent (and
// then a group) left with no row on. One transaction. False when the scope
// has no such row, or it is a system switch that may not be changed.
bool SwitchTreeNode(platform::db::Connection &db, const TreeScope &scope, const QString &itemCode);

// Who may switch an operator's row: the administrator anything; anyone
// else never switches on a row of his own, and switches on for others only
// functions he holds himself.
std::optional<AdminRefusal> RightSwitchRefusal(
    platform::db::Connection &db, const QString &grantor, const QString &operatorCode, const QString &itemCode);
