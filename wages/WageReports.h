#pragma once

// The rows of the report grid's wage kinds, as texts ready to show: the
// cash breakdown sheet (1), the pay sheet and slips (2, 3), the summary (5)
// and the income-tax return (8). Every column name handed over is checked
// against the columns the kind knows before it enters a statement.

#include "wages/WagesItems.h"

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wages {

inline const QString TotalCaption = QStringLiteral("合  计：");

struct ReportTable
{
    QStringList captions;
    QStringList fields;
    QList<QStringList> rows;
};

// True for a column of amounts or counts, which the grid aligns right.
bool IsNumberField(const QString &field);

// Throws platform::DatabaseError for a column that is not one of the kind's.
ReportTable BreakdownSheet(platform::db::Connection &db, int runId, const QString &itemDesc,
    const QList<int> &denominationFen, int moneyDecimals);
ReportTable WageSheet(platform::db::Connection &db, int runId, const ColumnList &columns, int moneyDecimals);
// keyCount leading entries are key columns (DeptCode, DeptName,
// PersonnelCode, PersonnelName); the rest are numeric items to sum.
ReportTable WageSummary(
    platform::db::Connection &db, int runId, const ColumnList &columns, int keyCount, int moneyDecimals);
ReportTable TaxReturn(platform::db::Connection &db, int runId, int moneyDecimals);

} // namespace wages
