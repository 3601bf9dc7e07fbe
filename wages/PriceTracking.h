#pragma once

// The customer price tracking: per ware, partner and shop the highest,
// lowest and latest purchase and sale prices of the posted bills.

#include "core/SqlCondition.h"
#include "platform/db/Connection.h"

#include <QString>

namespace wages {

// Replaces this computer's CostFollow rows, in one transaction.
void CorpCostFollow(platform::db::Connection &db, const QString &computerName);

// The grouped price list of this computer's rows, by ware and partner, and
// by shop as well when shop is not negative. criteria holds " AND ..."
// conditions on the ware (w.) and partner (u.) columns.
QString PriceTrackingSql(int shop, const SqlCondition &criteria, const QString &order);
QVariantList PriceTrackingValues(const QString &computerName, int shop, const SqlCondition &criteria);

} // namespace wages
