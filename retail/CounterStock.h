#pragma once

// What the counter room of a shop can still give: its stock less what the
// counter has sold and the collection has not yet taken out of it. A sale is
// held to that figure where the ware's cost method or the stock setting
// forbids going below zero, when a line is typed and again when the order is
// stored, under the locks the posting takes on the room's stock rows.

#include "core/WareCostMethod.h"
#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace retail {

// Per ware: the room's stock less the quantities of the open sale orders.
// A ware the room never held reads as 0 less those quantities.
QHash<QString, double> CounterAvailable(
    platform::db::Connection &db, const QString &room, const QStringList &wares, int quantityDecimals);

// The refusal of a sale that takes more of a ware than the room can still
// give, where the ware's method or the stock setting limits it: the limit's
// text, what is left, and the ware. ordered holds the sale's quantity per
// ware.
std::optional<QString> CounterStockRefusal(platform::db::Connection &db, const QString &room,
    const QHash<QString, double> &ordered, bool negativeStockAllowed, int quantityDecimals);

// The refusal of one ware's sale of ordered, when the room can still give
// available of it and its method or the stock setting limits it.
std::optional<QString> WareStockRefusal(platform::db::Connection &db, const QString &ware, WareCostMethod method,
    bool negativeStockAllowed, double available, double ordered, int quantityDecimals);

// A ware that can be sold, found by its bar code, with what a scanned line
// needs of it in one read: its price and discount, its cost method, and what
// the counter room can still give of it.
struct ScannedWare
{
    QString code;
    QVariant agioRate;
    QVariant retailPrice;
    WareCostMethod method = WareCostMethod::MovingAverage;
    double available = 0;
};
std::optional<ScannedWare> ScannedWareOf(
    platform::db::Connection &db, const QString &barCode, const QString &room, int quantityDecimals);

// Locks the room's stock rows of the wares in the posting's order, so that
// two counters, or a counter and a collection, check one after the other.
void LockCounterStock(platform::db::Connection &db, const QString &room, QStringList wares);

} // namespace retail
