#pragma once

// The fixed-asset kinds of the report grid: the card list (4), the summary
// by card, asset, account or department (6) and the change balance (7).
// Column names handed over are checked against the kind's own columns.

#include "wages/WageReports.h"

namespace wages {

// The 24 columns of the card list, in their built-in order.
const ColumnList &AssetListColumns();
ReportTable AssetList(platform::db::Connection &db, const ColumnList &columns, int moneyDecimals);

// The key columns and value columns the summary knows.
const ColumnList &AssetSummaryKeys();
const ColumnList &AssetSummaryValues();
// direction "1" by card, "2" by asset code, "3" by asset account, "4" by
// department; the first keyCount columns are keys, the rest values.
ReportTable AssetSummary(
    platform::db::Connection &db, const QString &direction, const ColumnList &columns, int keyCount, int moneyDecimals);

ReportTable AssetChangeBalance(platform::db::Connection &db, int moneyDecimals);

} // namespace wages
