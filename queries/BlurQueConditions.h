#pragma once

// The conditions of the bill criteria dialog and of its warning layouts,
// from what was typed; every value is bound.

#include "core/SqlCondition.h"

#include <QString>

struct BlurQueInputs
{
    QString dateFrom; // "YYYY-MM-DD" or empty
    QString dateTo;
    QString numberFrom; // digits or empty
    QString numberTo;
    QString clerk;  // warnings: ware code
    QString docket; // warnings: ware name
    QString lister; // warnings: store room name
    QString shop;   // expiry warnings: batch number
    int category = 0; // 0 every bill, 1 formal bills, 2 drafts
};

// Which edit a refusal sends the focus to.
enum class BlurQueField { None, DateFrom, NumberFrom, NumberTo };

struct BlurQueOutcome
{
    SqlCondition condition;
    QString refusal; // the message; empty when accepted
    BlurQueField focus = BlurQueField::None;
};

// The bill criteria: date range, number range, clerk, summary, lister, shop
// and category, in that order.
BlurQueOutcome BillCriteriaCondition(const BlurQueInputs &inputs);
// The expiry warning list: expiry range, ware code and name, room, batch.
SqlCondition ValidWarnCondition(const BlurQueInputs &inputs);
// The stock-limit warning list: ware code and name, room.
SqlCondition MaxMinWarnCondition(const BlurQueInputs &inputs);
