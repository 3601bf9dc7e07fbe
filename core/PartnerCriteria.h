#pragma once

#include "core/SqlCondition.h"

#include <QString>

// What a window hands to the partner criteria dialog ("模糊查询") before it
// shows it by class through the window registry, and reads back after OK.
// FormMode chooses the dialog's layout: 0 to 6 the partner-account window's
// modes, 12 the customer price tracking.
struct PartnerCriteriaHandOver
{
    // In: the period preset into the date boxes (modes 1, 2), and whether the
    // opener shows one partner's lines (mode 5).
    QString FirstDate;
    QString EndDate;
    bool DetailView = false;
    // Out: row conditions, group conditions, the amount conditions of the
    // increase and the decrease lines, and the flags that keep only one kind
    // of line (a lower bound above 0).
    SqlCondition WhereText;
    SqlCondition HavingText;
    SqlCondition IncreaseWhere;
    SqlCondition DecreaseWhere;
    bool IncreaseOnly = false;
    bool DecreaseOnly = false;
    // Out: the texts of the date, shop, staff and department edits.
    QString ShownFirstDate;
    QString ShownEndDate;
    QString ShopText;
    QString ClerkText;
    QString DeptText;
};
extern PartnerCriteriaHandOver PartnerCriteriaRequest;

// Back to a fresh hand-over, before an opener fills it.
void ClearPartnerCriteriaRequest();
