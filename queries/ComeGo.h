#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// The partner ledger of one workstation (ComeGoList) and its partner totals
// (ComeGoAssay), and the reconciliation on them. A side is "1" for
// receivables and "2" for payables.

inline const QString ReceivableSide = QStringLiteral("1");
inline const QString PayableSide = QStringLiteral("2");

// Replaces the computer's ledger lines and totals: one line per formal bill
// naming a partner and per side, and the opening balances; settlement
// numbers come from ComeGoFootNo, credit limits from ComeGoLimit; nothing is
// crossed off yet.
void Proc_ComeGo(platform::db::Connection &db, const QString &computer);

// Crosses off the shop's open lines of that side whose partner and
// settlement number group balances exactly (lines without a number form one
// group per partner).
void AutoCrossOff(platform::db::Connection &db, const QString &computer, int unitSign, const QString &side);
// Clears the selection of the shop's lines of that side.
void ClearSelection(platform::db::Connection &db, const QString &computer, int unitSign, const QString &side);
// Copies the over-limit flags of View_ComeGoAssayFull onto the computer's
// ComeGoAssay rows.
void CopyOverLimitFlags(platform::db::Connection &db, const QString &computer);

// What the partner-account window does when it opens in a reconciliation
// mode, in one transaction: the ledger, the cross-off of its side, the flags.
void PrepareComeGo(platform::db::Connection &db, const QString &computer, int unitSign, const QString &side);

// The refusal of a manual adjustment of the shop's selected lines of that
// side, or nothing when they are of one partner and balance to within 0.001.
std::optional<QString> ManualAdjustmentRefusal(
    platform::db::Connection &db, const QString &computer, int unitSign, const QString &side);

// A click on the selection mark of a line (identified by its shop, side,
// partner, kind and number): inverts it on a line of the working shop that is
// not crossed off; a line of another shop gives the refusal to show and
// changes nothing.
std::optional<QString> ToggleSelection(platform::db::Connection &db, const QString &computer, int workingShop,
    int lineShop, const QString &side, const QString &unitCode, const QString &listType, int listNo);
// The refusal of a settlement-number edit on a line of another shop.
std::optional<QString> SettlementEditRefusal(int workingShop, int lineShop);
