#pragma once

// The store rooms and staff of the working shop, as the store-room records
// offer them.

#include <QList>
#include <QPair>
#include <QString>

namespace platform::db {
class Connection;
}

using GspCodeNames = QList<QPair<QString, QString>>; // code, name

// A shop's counter room: "Shop" after the first character of its code,
// matched case-sensitively.
bool IsCounterRoom(const QString &code);
// Store rooms in use of shop: a branch's listed rooms, its counters
// included; for the head store the rooms no shop lists, without counters.
GspCodeNames GspShopStoreRooms(platform::db::Connection &db, int shop);
// Staff in use of shop, without the built-in administrator.
GspCodeNames GspShopStaff(platform::db::Connection &db, int shop);
QString GspNameOf(const GspCodeNames &list, const QString &code);
