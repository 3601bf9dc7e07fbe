#pragma once

#include "core/SqlCondition.h"

#include <QString>

// What a window hands to the bill criteria dialog ("模糊查询") before it
// shows it, and reads back after OK. The dialog lives in the queries
// subsystem and opens by class through the window registry, so the bill
// windows that use it never include a query header.
struct BillCriteriaHandOver
{
    // 1 bill criteria, 2 head change; 0 for the warning layouts, which
    // FormKind ("ValidWarn", "MaxMinWarn") chooses.
    int QueryMode = 1;
    QString DateFrom; // preset range "YYYY-MM-DD", used with FormMode 30 or 31
    QString DateTo;
    // Head change: the bill's values in, the edited values out. HeadClerk
    // comes back as the picked staff code (empty when none was picked) and
    // HeadDept as that person's department.
    QString HeadClerk;
    QString HeadDept;
    QString HeadDocket;
    QString HeadAddSay;
    // Out, bill criteria and warning layouts: the chosen conditions.
    SqlCondition Condition;
    // Out: the texts of the two date edits, for the opener's caption.
    QString ShownDateFrom;
    QString ShownDateTo;
};
extern BillCriteriaHandOver BillCriteriaRequest;

// Back to a fresh hand-over, before an opener fills it.
void ClearBillCriteriaRequest();
