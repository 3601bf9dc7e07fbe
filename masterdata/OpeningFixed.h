#pragma once

// The opening fixed assets of one fixed-asset subject: its opening cards
// and the hub entry holding their total net value.

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

namespace masterdata {

// The opening cards of the subject, as the dialog lists them.
QString OpeningFixedCardsSql();

platform::Currency OpeningFixedTotal(platform::db::Connection &db, const QString &subject);
// Writes the subject's FixedAssets entry with that total (inserted or
// updated) and returns it.
platform::Currency WriteOpeningFixedTotal(platform::db::Connection &db, const QString &subject);
// Deletes an opening card; its depreciation rows stay.
void DeleteOpeningFixedCard(platform::db::Connection &db, const QString &cardCode);

} // namespace masterdata
