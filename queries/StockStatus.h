#pragma once

#include "core/LineArithmetic.h"
#include "platform/db/Connection.h"

#include <QString>

// The stock status of every ware from the live stock lines (core/
// StockLines), and the rebuild of the two stock tables from the same lines.

// Creates the status work table of a window (one row per ware) and returns
// its scratch name.
QString CreateStatusTable(platform::db::Connection &db);

// Fills the status work table anew: per ware the quantity (in less out, to
// NumberLen), the value (to MoneyLen) and the average unit cost, 0 where the
// quantity is 0. roomPrefix keeps the rooms whose code starts with it.
void FillStorageStatus(platform::db::Connection &db, const QString &statusTable, const QString &roomPrefix,
    const LineRounding &rounding);

// Replaces TblNearCost and StorageBatchTbl with the totals of every stock
// line, after the cost repair, in one transaction that postings wait for:
// the lines are read only once no posting can add to them. A failure leaves
// both tables as they were.
void RebuildStockTables(platform::db::Connection &db, const LineRounding &rounding);
