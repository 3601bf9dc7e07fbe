#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Fills MonthSell under the key from the criteria stored there by
// GetSearchItemExec, replacing the key's earlier rows: one "NoMonth" row per
// shop and ware over the range, and one "Month" row per accounting period
// that holds business. AverPrice is the amount with tax (sales) or without
// tax (purchases) per unit, 0 where the quantity sums to 0.
void MonthSellExec(platform::db::Connection &db, const QString &key);
void MonthStockExec(platform::db::Connection &db, const QString &key);
