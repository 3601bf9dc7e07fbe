#pragma once

#include "masterdata/ShopStoreRoomList.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform::db {
class Connection;
}

namespace masterdata {

// The head store has id 0; every branch owns a retail-counter store room.
constexpr int HeadStoreId = 0;

struct ShopRecord
{
    int id = HeadStoreId;
    QString fullName;
    QString easyName;
    QString legalPerson;
    QString bank;
    QString accountNumber;
    QString taxNumber;
    QString taxPayer;
    QString phone;
    QString zipCode;
    QString address;
    QList<StoreRoomEntry> storeRooms; // chosen by the branch, in order
};

// "3_Shop" and "零售柜台_" + the branch's full name.
QString counterStoreRoomCode(int shopId);
QString counterStoreRoomName(const QString &fullName);

// The shop table holds its rows: without them no shop can be set up.
bool shopDataPresent(platform::db::Connection &db);
// Reads the shop's name, address, phone, tax number, bank and account into
// the Shop* globals the bills print; a shop without a row leaves them.
void readShopGlobals(platform::db::Connection &db, int shopId);

// The shops not deleted, in id order.
QList<ShopRecord> loadShops(platform::db::Connection &db);
std::optional<ShopRecord> loadShop(platform::db::Connection &db, int shopId);

// The message that refuses the full name, when it is refused: empty, or the
// name of another shop, deleted ones included (excludeId is the shop being
// changed; -1 for a new one).
std::optional<QString> checkShopFullName(platform::db::Connection &db, const QString &fullName, int excludeId);
// The chosen list as stored must fit its column.
std::optional<QString> checkStoreRoomListLength(const QList<StoreRoomEntry> &storeRooms);

// A new branch: the largest id plus one (deleted rows included, so ids are
// never reused), its counter store room and its store rooms. Returns the id.
int insertBranch(platform::db::Connection &db, const ShopRecord &shop);
// Writes the shop's fields; a branch's counter is renamed after it and its
// store rooms replaced by the chosen ones.
void updateShop(platform::db::Connection &db, const ShopRecord &shop);

// Staff records that still name the shop.
bool shopHasStaff(platform::db::Connection &db, int shopId);
// Marks a branch deleted and frees its store rooms. Its counter store room
// is removed, unless documents name it: then it stays, stopped, so those
// bills keep a store room.
void deleteBranch(platform::db::Connection &db, int shopId);

// Store rooms a branch may be given: records that are no counters and that
// no other shop holds, in code order (stopped ones too).
QList<StoreRoomEntry> availableStoreRooms(platform::db::Connection &db, int shopId);

} // namespace masterdata
