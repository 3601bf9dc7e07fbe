#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QSet>
#include <QString>

// What the logged-in operator may use: the system-wide function switches of
// ReGroup and the operator's own rights in UserRange, both keyed by the
// number N of the main window's item MiN (2001: the report designer).

// The operator's right 2001: design report templates in the print dialogs.
extern bool PrintDesignRight;

inline const QString AdministratorCode = QStringLiteral("guanliyuan");
// What stands where the administrator's code would show.
inline const QString AdministratorCodeShown = QStringLiteral("***********");
inline QString ShownStaffCode(const QString &code)
{
    return code == AdministratorCode ? AdministratorCodeShown : code;
}
inline constexpr int ReportDesignMenuNo = 2001;

class MenuRights
{
public:
    // The switch list: ReGroup rows with Flag 1 and Flag2 0 or 1; with two
    // rows for one number the last one read wins.
    void loadSwitches(platform::db::Connection &db);
    // One operator's rights, replacing the previous operator's entirely: a
    // function the tree governs stays closed unless the operator has a row
    // that opens it. The administrator has no rows of his own and may use
    // every function that is switched on.
    void loadOperator(platform::db::Connection &db, const QString &operatorCode);

    // Numbers that the function tree governs; every other item is always open.
    bool isGoverned(int menuNo) const { return m_switches.contains(menuNo); }
    bool isSwitchedOn(int menuNo) const { return m_switches.value(menuNo, true); }
    bool allows(int menuNo) const;
    bool designRight() const { return allows(ReportDesignMenuNo); }

private:
    QHash<int, bool> m_switches;
    QHash<int, bool> m_rights;
    bool m_administrator = false;
};

// Takes every function that is switched off system-wide from every operator.
// Switching it on again does not give it back: the administrator grants it.
void ClearSwitchedOffRights(platform::db::Connection &db);

// The rights in force on this workstation, applied to the main window.
extern MenuRights CurrentRights;
// An item is usable when it and every menu that holds it are allowed.
bool MenuCommandAllowed(int menuNo);

// The check every opener and writing handler of a governed function makes:
// true when MenuCommandAllowed(menuNo); otherwise says so (sound 5) and
// returns false.
bool RequireRight(int menuNo);

// The same for a bill of the kind (a halves' code "SPCFDA" stands for its
// bill), opened or changed from anywhere: the menu command of its kind
// governs it. A code that no command governs is refused.
bool BillKindAllowed(const QString &kind);
bool RequireBillRight(const QString &kind);

// The system-wide switches of the connected account set, in force for
// everyone from now on; every operator loses the functions switched off.
void ApplyMenuGroups();
// One operator's rights, replacing the previous operator's; sets
// PrintDesignRight.
void ApplyUserRange(const QString &operatorCode);
