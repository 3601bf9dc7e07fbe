#pragma once

#include "platform/db/Connection.h"

#include <QString>

// Replaces the key's SellCost and SellCostDetail rows from the criteria
// stored under it: per sales bill (returns negated) the amount with tax, the
// cost and the gross profit (amount without tax minus cost); per line the
// price without tax, the cost price, the quantity and the line's profit.
void SellCostExec(platform::db::Connection &db, const QString &key);
