#pragma once

#include "core/SqlCondition.h"

#include <QString>

#include <optional>

// The conditions of the partner criteria dialog, from what its boxes hold.
// An amount box left empty sets no bound; a typed 0 is a bound.
struct PartnerCriteriaInput
{
    int mode = 0; // the opener's FormMode: 0 to 6, 12 the price tracking
    bool detailView = false;
    // Bill page.
    QString dateFrom, dateTo, numberFrom, numberTo;
    QString dept, clerk, shop, account, partner, docket;
    QString increaseFrom, increaseTo, decreaseFrom, decreaseTo;
    // Ware page.
    QString wareCode, wareName, standard, shortName, model, origin, unit, remark;
    QString corpCode, corpName, corpShortName;
    QString totalFrom, totalTo;
};

struct PartnerCriteriaRefusal
{
    QString message;
    QString box; // the object name of the box to correct
};

struct PartnerCriteriaAnswer
{
    std::optional<PartnerCriteriaRefusal> refusal;
    SqlCondition where;
    SqlCondition having;
    SqlCondition increase;
    SqlCondition decrease;
    bool increaseOnly = false;
    bool decreaseOnly = false;
};

// Whether the mode's dialog shows the ware page rather than the bill page.
bool PartnerCriteriaWarePage(int mode);
PartnerCriteriaAnswer BuildPartnerCriteria(const PartnerCriteriaInput &input);
