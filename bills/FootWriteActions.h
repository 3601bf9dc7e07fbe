#pragma once

// What the settlement-number dialog writes into the partner-ledger rows of
// this workstation, and into the shared settlement numbers and credit limits
// that the next ledger of every workstation reads.

#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

// The credit limits of a partner (0 means no limit), kept for it and written
// on its totals rows of every workstation.
void WritePartnerLimits(platform::db::Connection &db, const QString &computerName, const QString &unitCode,
    platform::Currency receivable, platform::Currency payable);

// A settlement number already given on the receivable ('1') or payable ('2')
// side of the ledger.
bool SettlementNumberUsed(
    platform::db::Connection &db, const QString &computerName, const QString &number, bool receivable);

// The settlement number of the ticked lines of the shop.
void WriteTickedSettlement(
    platform::db::Connection &db, const QString &computerName, int unitSign, const QString &number);
// The settlement number of one line of the shop: its side, partner, kind and
// number.
void WriteLineSettlement(platform::db::Connection &db, const QString &computerName, int unitSign, bool receivable,
    const QString &unitCode, const QString &listType, int listNo, const QString &number);

// The summary a red-letter reversal proposes: "红字反冲" + date + "的" + the
// number in ten digits + "号" + the kind's name.
QString ReversalSummary(const QString &date, const QString &kind, const QString &number);
