#pragma once

// The rules of the stock movement bills (transfers, cost adjustments,
// losses, overages, loans, donations, own use, registrations and
// distribution): which room columns a kind stores, what its head needs and
// which columns its fixed line grid shows.

#include "bills/BillGridColumns.h"
#include "bills/HeaderCodes.h"

#include <QString>

#include <optional>
#include <vector>

// The two rooms of a head: the single or outgoing room and the incoming one.
struct StockMoveRooms
{
    QString storage;
    QString cameStorage;
};

// The stored room columns of a kind, fed from the head's rooms; none for a
// registration, which names no room.
struct StoredRoomColumns
{
    QString comeStorageCode;
    QString outStorageCode;
};
std::optional<StoredRoomColumns> StoredRoomsOfKind(const QString &kind, const StockMoveRooms &head);

// The head's rooms of a stored bill, read back from its room columns.
StockMoveRooms HeadRoomsOfKind(const QString &kind, const QString &comeStorageCode, const QString &outStorageCode);

// The column that holds the single or outgoing room of a kind.
QString StorageColumnOfKind(const QString &kind);

// The kinds that name a partner and must have one.
bool StockMoveNeedsPartner(const QString &kind);
// The kinds that show the single or outgoing room, and those that must have it.
bool StockMoveShowsStorage(const QString &kind);
bool StockMoveNeedsStorage(const QString &kind);
// The kinds that show the incoming room.
bool StockMoveShowsCameStorage(const QString &kind);
// Donations are entered without a department or clerk.
bool StockMoveHasClerk(const QString &kind);
// The kinds whose lines leave the single or outgoing room at their cost,
// and are therefore bound by its stock.
bool StockMoveGoodsLeave(const QString &kind);
// The kinds that show prices and amounts.
bool StockMoveShowsValues(const QString &kind);

// How the single or outgoing room code is checked when it is left; none for
// the kinds whose code is not checked.
std::optional<HeaderCodeRule> StorageRuleOfKind(const QString &kind);
// How the incoming room code is checked: a transfer at the same price may
// also stock the working shop's own counter room.
HeaderCodeRule CameStorageRuleOfKind(const QString &kind, int unitSign);

// The first thing the head lacks for the save, as its message; empty when it
// is complete (the date and clerk are the frame's checks).
QString StockMoveHeadFault(const QString &kind, const QString &partner, const StockMoveRooms &rooms);

// The fixed columns of the line grid of a kind; layoutFlags are the
// workstation's layout switches ("C0" leaves out the remark, "0D" the shelf
// life, "00" both).
std::vector<BillGridColumn> StockMoveGridColumns(const QString &kind, const QString &layoutFlags);
