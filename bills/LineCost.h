#pragma once

// The cost data an outgoing or returned bill line takes when its ware is
// chosen, by the ware's cost method.

#include "bills/LineStockChecks.h"

namespace platform {
class DataSet;
}

// The current line leaves the store room: a parcel-priced ware ("3") takes
// the parcel the user picks (unit cost, parcel id, what it had left, its
// table; closed without a choice the line keeps what it had, unless that
// parcel lies in another room); a moving-average ware ("0") takes the room's
// unit cost, or the purchase price while the room holds none. Either then
// costs its quantity. Methods "1" and "2" are costed when the bill is posted.
void CompleteOutgoingCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room, const QString &roomName);

// The current line now leaves another room than it was costed for: a
// moving-average line takes that room's unit cost, a parcel of another room
// is dropped (the line is then picked again), and a first-in or last-in line
// loses any cost, for the posting to draw it from that room's parcels.
void MoveOutgoingCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room);

// The parcel (an incoming line by its id) lies in the store room.
bool ParcelLiesIn(platform::db::Connection &db, int parcelId, const QString &room);

// The current line comes back into the store room (methods "0" and "3"): it
// takes ReturnedLineCost.
void CompleteReturnedCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room, const std::optional<BillTableKind> &source, int unitSign, int sourceNo);
