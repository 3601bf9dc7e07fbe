#pragma once

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QList>
#include <QString>

// The three warning lists: the expiry of the stock batches, the stock limits
// per ware and store room, and the cash and bank balances against their
// limits.

// Replaces the computer's ValidWarn rows: one per batch with stock, its
// expiry date from the production date and the shelf life (none without
// either), flagged when that date is not after the reference date.
void ValidWarnExec(platform::db::Connection &db, const QString &computer, const QString &referenceDate);
// Whether a batch of that expiry date has expired on the reference date; a
// batch without an expiry date never has.
bool ExpiryReached(const QString &validDate, const QString &referenceDate);

// Gives every (ware, room) pair of the stock ledger its MaxMinWarn row
// (limits 0), renews the stock of every row and its flags.
void FillStockLimitRows(platform::db::Connection &db);
// Above the upper or below the lower limit; never when both limits are 0.
void SetStockLimitFlags(platform::db::Connection &db);
// Sets the limits of the chosen rows (by SelectID) and keeps each ware's
// limits, summed over its rooms, in WareFile.
void SetStockLimits(platform::db::Connection &db, const QList<int> &selectIds, double upper, double lower);

// Replaces the computer's CashBankWarn and TblInOutMoneyFz rows: for every
// cash or bank subject its opening plus what formal bills took in through
// it less what they paid out, with its limits and flags.
void CashBankWarnExec(platform::db::Connection &db, const QString &computer);
// Stores a subject's amount limits and flags its rows of the computer.
void SetCashBankLimits(platform::db::Connection &db, const QString &computer, const QString &subjectCode,
    platform::Currency upper, platform::Currency lower);
