#pragma once

// The conditions of the statistics criteria dialog, from what was typed:
// row conditions on the bill lines and group conditions on the sums the
// statistics grid shows. Every value is bound.

#include "core/SqlCondition.h"
#include "queries/BlurQueConditions.h"

#include <QString>

// Which fields a statistics type opens, and what its code and name mean.
struct StatQueLayout
{
    QString codeColumn = QStringLiteral("WareCode");
    QString codeKind = QStringLiteral("0"); // "0" wares, "1" accounts, "2" payment ways, "3" expense, "4" income items
    QString codeLabel = QStringLiteral("货品编码");
    QString nameLabel = QStringLiteral("货品名称");
    bool currencyOpen = true;
    bool quantityOpen = true;
    bool amountOpen = true;
};
StatQueLayout StatQueLayoutOf(int statType);

struct StatQueInputs
{
    BlurQueInputs bill; // date, number, clerk, docket, lister, shop
    QString checker;
    QString code;
    QString name;
    QString money;
    // Bounds as typed; an empty box sets no bound, a typed 0 is one.
    QString quantityFrom;
    QString quantityTo;
    QString amountFrom;
    QString amountTo;
};

enum class StatQueField { None, DateFrom, NumberFrom, QuantityFrom, AmountFrom };

struct StatQueOutcome
{
    SqlCondition where;
    SqlCondition having;
    QString refusal;
    StatQueField focus = StatQueField::None;
};

StatQueOutcome StatCriteriaConditions(int statType, const StatQueInputs &inputs);
