#pragma once

// The cash breakdown: each person's amount split greedily over the chosen
// notes and coins, the counts stored in the denomination columns of Wages.

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QList>
#include <QString>

namespace wages {

// The counts for the denominations (values in fen, largest first). The
// amount is first rounded to whole fen; a negative amount gives negative
// counts, each division truncating toward zero. The rest that no chosen
// denomination covers stays unpaid.
QList<int> SplitAmount(platform::Currency amount, const QList<int> &denominationFen);

// Splits every row of the run by the item column and stores the counts of
// the chosen denominations, in one transaction. Throws platform::AppError
// for a column that is not numeric or a value that is no denomination.
void SplitIntoDenominations(
    platform::db::Connection &db, int runId, const QString &itemColumn, const QList<int> &denominationFen);

} // namespace wages
