#pragma once

// Costing and checking the lines of a posting inside its transaction, once
// the ledger rows of their wares are locked: no line leaves the posting
// without a cost, and none takes stock the ledger does not hold where its
// cost method or the stock setting forbids it.

#include "core/StockPostingLedger.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

using PostedLines = std::vector<std::pair<LedgerLine, WareCostMethod>>;

// The unit cost of a ware leaving or entering a room where nothing better is
// known: the room's last unit cost, else the ware's latest purchase price,
// else its purchase price from the ware file.
platform::Currency LastUnitCost(platform::db::Connection &db, const QString &wareCode, const QString &room);

// The quantity of every room of some wares, by ware and room, as read when
// their rows were locked.
using RoomStock = QHash<std::pair<QString, QString>, double>;
// The unit cost of every room of some wares that holds goods, by ware and
// room, as read when their rows were locked.
using RoomUnitCosts = QHash<std::pair<QString, QString>, platform::Currency>;

// Throws StockShortage when the outgoing quantities of the lines, summed per
// ware and room (per parcel for lines that name one), exceed what the ledger
// holds, wherever StockLimitMessage limits the ware's method. The rooms are
// read from the ledger unless roomStock holds every room of the lines' wares.
void CheckPostedStock(platform::db::Connection &db, const PostedLines &lines, bool negativeStockAllowed,
    const LineRounding &rounding, const RoomStock *roomStock = nullptr);

// Gives a line without a cost (positive quantity) its cost: an outgoing line
// at the moving average of its room, at its parcel's price, or from the
// parcels of its room in the ware's order (drawing them); a returned line at
// the unit cost of the line it returns; a lent-goods sale at its lending
// bill's, a consignment's settlement at its consignment's (goods consigned in
// at what they entered the room with). What no parcel
// covers is costed at LastUnitCost, never at 0. A transfer at the same price
// enters the receiving room at that cost.
void CostPostedLine(platform::db::Connection &db, LedgerLine &line, WareCostMethod method, const LineRounding &rounding,
    const RoomUnitCosts *heldCosts = nullptr);

// Keeps what a posted line drew from each parcel, under the line's id.
void RecordParcelDraws(platform::db::Connection &db, int lineId, const std::vector<ParcelTake> &draws);

// Gives back to its parcels what a posted line drew from them, as when its
// goods come back whole; a line that drew nothing gives nothing back.
void GiveBackParcelDraws(platform::db::Connection &db, int lineId);
