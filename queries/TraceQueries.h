#pragma once

#include "core/SqlCondition.h"

#include <QList>
#include <QString>

namespace platform {
class DataSet;
}

// What the chart window draws: the opener's prepared rows, or income and
// expense sums it reads itself, per period or per income or expense code.
enum TraceChartKind {
    TraceOtherIncome = 1,
    TraceExpenses = 2,
    TraceIncomeByCode = 3,
    TraceExpensesByCode = 4,
    TracePrepared = 99,
};

// The conditions an opener hands over for the per-code charts, over
// IncomeCost columns: the rows' own conditions (bill state included), and the
// amount conditions of the bills and of the opening entries. An empty amount
// condition is not given.
struct TraceFilters
{
    SqlCondition rows;
    SqlCondition billAmount;
    SqlCondition openingAmount;
};

// The period chart of other income (kind 1) or expenses (kind 2): first
// PeriodNumber 0 with the opening entries, then one row per period of year up
// to period whose end is not before the system start, each with the sum of
// its bills. Sets the dataset's statement and opens it.
void OpenTracePeriods(platform::DataSet &rows, int kind, int year, int period, const QString &systemStart);

// The per-code chart of income (kind 3) or expense (kind 4) codes: one row
// per code (PeriodNumber) with Payment = the bills minus the opening entries;
// where exactly one amount condition is given, that side alone (the opening
// side negated).
void OpenTraceCodes(platform::DataSet &rows, int kind, const TraceFilters &filters);

// One point of a chart as its rows give it.
struct TracePoint
{
    QString label;
    double position = 0;
    double value = 0;
};

// The rows of an open dataset as points: the label as the field shows it,
// the position and value as numbers. Positions that are not numbers or do
// not rise from row to row become the row's place (1, 2, ...), so that the
// periods of two years do not fall on one another.
QList<TracePoint> TracePointsOf(platform::DataSet &rows, const QString &labelField, const QString &positionField,
                                const QString &valueField);
