/*
 * Decides whether the logged-in operator may use a menu function. A system-wide switch list and
 * the operator's own rows are loaded into one shared rights object, which each check asks about
 * the item and then about the menus above it. Reloading either list refreshes the main window's
 * menu if that window exists.
 */
#include "core/Rights.h"

#include "core/BillFindKinds.h"
#include "core/MainMenuItems.h"
#include "core/Sound.h"
#include "core/UntDm.h"
#include "core/UntMain.h"
#include "core/UntMsgBox.h"

using platform::db::Connection;

bool PrintDesignRight = false;
MenuRights CurrentRights;

void MenuRights::loadSwitches(Connection &db)
{
    m_switches.clear();
    for (const auto &row : db.select(QStringLiteral("SELECT MenuNo, UseFlag FROM ReGroup "
                                                    "WHERE Flag = 1 AND (Flag2 = 0 OR Flag2 = 1) ORDER BY ItemCode")))
        m_switches.insert(row.value(0).toInt(), row.value(1).toInt() != 0);
}

void MenuRights::loadOperator(Connection &db, const QString &operatorCode)
{
    m_rights.clear();
    m_administrator = operatorCode == AdministratorCode;
    if (m_administrator)
        return;
    for (const auto &row : db.select(QStringLiteral("SELECT MenuNo, UseFlag FROM UserRange WHERE UserCode = ? "
                                                    "ORDER BY ItemCode"),
                                     {operatorCode}))
        m_rights.insert(row.value(0).toInt(), row.value(1).toInt() != 0);
}

bool MenuRights::allows(int menuNo) const
{
    if (!isGoverned(menuNo))
        return true;
    // Tested before the administrator flag, so a function switched off is closed to the
    // administrator too.
    if (!m_switches.value(menuNo))
        return false;
    return m_administrator || m_rights.value(menuNo, false);
}

void ClearSwitchedOffRights(Connection &db)
{
    db.exec(QStringLiteral("UPDATE UserRange SET UseFlag = 0 WHERE ItemCode IN "
                           "(SELECT ItemCode FROM ReGroup WHERE UseFlag = 0)"));
}

bool MenuCommandAllowed(int menuNo)
{
    if (!CurrentRights.allows(menuNo))
        return false;
    for (int ancestor : MenuAncestors(menuNo))
        if (!CurrentRights.allows(ancestor))
            return false;
    return true;
}

namespace {

bool refuseWithoutRight()
{
    PlayActionSound(5);
    ShowMsgBox(QStringLiteral("警告"), QStringLiteral("W"), QStringLiteral("您没有使用此功能的权限！"),
               QStringLiteral("确定"));
    // The fixed false lets a caller write check || refuseWithoutRight(), so the message appears
    // only when the check fails.
    return false;
}

} // namespace

bool RequireRight(int menuNo)
{
    return MenuCommandAllowed(menuNo) || refuseWithoutRight();
}

bool BillKindAllowed(const QString &kind)
{
    const BillFindKind *found = BillFindKindOfCode(kind.trimmed());
    return found && MenuCommandAllowed(found->menuNo);
}

bool RequireBillRight(const QString &kind)
{
    return BillKindAllowed(kind) || refuseWithoutRight();
}

void ApplyMenuGroups()
{
    Connection &db = DM->accountSet();
    CurrentRights.loadSwitches(db);
    // This changes only the table. Rights already loaded stay in memory, but allows() tests the
    // switch first, so a switched-off function closes at once.
    ClearSwitchedOffRights(db);
    if (FrmMain)
        FrmMain->ApplyRightsToMenu();
}

void ApplyUserRange(const QString &operatorCode)
{
    CurrentRights.loadOperator(DM->accountSet(), operatorCode);
    // Must follow the load, because designRight() reads the new rows. If 2001 has no switch row,
    // it is ungoverned and the result is true.
    PrintDesignRight = CurrentRights.designRight();
    if (FrmMain)
        FrmMain->ApplyRightsToMenu();
}
