#pragma once

// What an outgoing or converted bill line may still take: the balance of its
// source bill, the stock of the store room, what a parcel has left, and the
// unit cost the line leaves the ledger at. The lines of the bill being
// entered are summed by the caller, so several lines of one ware together
// never take more than either allows.

#include "bills/BillHeaderStore.h"
#include "core/StockLimit.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QString>

#include <optional>
#include <vector>

// The bill a kind draws on (return, conversion, direct-shipment sale) and
// the kinds whose lines with its number already took from it.
struct BillTableKind
{
    QString table;
    QString kind;
};
struct SourceBalanceRule
{
    QString kind;
    BillTableKind source;
    std::vector<BillTableKind> drawing;
    QString refusal; // the text before the balance: "可退数量："
};

// The rule of a kind; none for a kind that draws on no source balance.
const SourceBalanceRule *SourceBalanceRuleOf(const QString &kind);

// The quantity of ware that the source bill still allows at the shop: the
// source's quantity less what bills of the drawing kinds with that source
// number took. The rows of own (the bill being modified or posted) are its
// shown lines, which the caller counts, so they stay out. 0 for a kind
// without a rule.
double SourceBalance(platform::db::Connection &db, const QString &kind, int unitSign, int sourceNo,
    const QString &wareCode, const std::optional<OwnBill> &own);

// The quantity of ware in the store room's ledger row; 0 without one.
double RoomStock(platform::db::Connection &db, const QString &wareCode, const QString &storeRoom);

// What a parcel (an incoming line by its line id) has left now; 0 when it
// is no parcel or is used up. Drafts have taken nothing from it.
double ParcelRemaining(platform::db::Connection &db, int parcelId);

// The unit cost of a moving-average ware's outgoing line: the room's unit
// cost while the room holds some, else the ware's purchase price.
platform::Currency MovingAverageCost(platform::db::Connection &db, const QString &wareCode, const QString &storeRoom);

// The unit cost a returned ware comes back at: the cost of the ware on the
// source bill when there is one, else the room's unit cost while the room
// holds some, else, when either is 0, the ware's purchase price.
platform::Currency ReturnedLineCost(platform::db::Connection &db, const QString &wareCode, const QString &storeRoom,
    const std::optional<BillTableKind> &source, int unitSign, int sourceNo);
