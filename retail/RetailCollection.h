#pragma once

// Collecting the open retail orders of one kind into sales bills: one bill per
// operator, cashier and payment way, its lines summed per ware, price and
// price factor; sales bills are posted out of the shop's counter room.

#include "retail/RetailOrders.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace retail {

struct CollectionContext
{
    QString loginDate;
    int unitSign = 0;
    QString billSign; // BillDefaultSign
    QString docPre; // the bill kind's number prefix
    int moneyDecimals = 2;
    int quantityDecimals = 2;
    bool negativeStockAllowed = false; // the stock setting for moving-average wares
    // Asked with the wares ("code name") a sale collection takes below zero
    // where that is allowed, before anything is written; false collects
    // nothing.
    std::function<bool(const QStringList &wares)> confirmBelowZero;
};

struct CollectionResult
{
    QList<int> billNumbers; // in the order they were made
    int collectedOrders = 0;
    QString workTable; // the new bills' lines (the caller drops it)
    bool declined = false; // confirmBelowZero said no
};

// Whether open orders of the style exist.
bool HasOpenOrders(platform::db::Connection &db, OrderStyle style);

// Runs the whole collection as one transaction that holds the write lock
// while it reads the open orders, so no order lands in two bills and an
// order stored meanwhile stays open. A failure rolls everything back and
// throws; nothing is then collected, numbered or posted. With no open order
// left at that moment it makes nothing: no bill, no work table. Sales lines
// are posted with their cost, whatever the ware's cost method, the parcels'
// wares from the counter room's parcels in the method's order (lot wares
// oldest first); the counter held each sale to its room's stock, so no sale
// is refused here for want of it. Return lines are stored unposted, without
// a line id. Every amount is at the money decimals, and what the lines ask
// beyond what changed hands is the bill's round-off (ZeroMoney).
CollectionResult CollectRetailOrders(platform::db::Connection &db, OrderStyle style, const CollectionContext &context);

// The DocSet counter and kind code of a style: 6 "XSD", 8 "XSTHD".
int CollectionDocSetId(OrderStyle style);
QString CollectionKind(OrderStyle style);

} // namespace retail
