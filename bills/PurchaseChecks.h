#pragma once

// What a purchase return or a conversion of borrowed goods may still take:
// the balance of its source bill and the stock of the store room. The lines
// of the bill being entered are summed by the caller, so several lines of
// one ware together never take more than either allows.

#include "bills/BillHeaderStore.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

#include <optional>

// The quantity of ware that the source bill of a "JHTHD" (a purchase "JHD")
// or of a "JRZJHD" (a borrowing "JRD") still allows at the shop: the source's
// quantity less what later bills with that source number took (returns;
// give-backs and conversions). Rows of own are not counted. 0 for other kinds.
double SourceBalance(platform::db::Connection &db, const QString &kind, int unitSign, int sourceNo,
    const QString &wareCode, const std::optional<OwnBill> &own);

// The quantity of ware in the store room's ledger row; 0 without one.
double RoomStock(platform::db::Connection &db, const QString &wareCode, const QString &storeRoom);

// The unit cost of a moving-average ware's outgoing line: the room's unit
// cost while the room holds some, else the ware's purchase price.
platform::Currency MovingAverageCost(platform::db::Connection &db, const QString &wareCode, const QString &storeRoom);

// The refusal text of a return that exceeds what its stock allows, by cost
// method; empty when the method does not limit it (moving average with
// negative stock allowed).
QString StockLimitMessage(const QString &priceMethod, bool negativeStockAllowed);
