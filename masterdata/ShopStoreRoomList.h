#pragma once

#include <QList>
#include <QString>

namespace masterdata {

// One entry of a shop's store-room list: the room's code and name.
struct StoreRoomEntry
{
    QString code;
    QString name;
    bool operator==(const StoreRoomEntry &) const = default;
    // "code@name"
    QString text() const { return code + QLatin1Char('@') + name; }
    static StoreRoomEntry fromText(const QString &text);
};

// The text form kept in EnterpriseShop.SRoomList: "code@name#" per room, in
// the chosen order. A text without both "@" and "#" is an empty list.
QList<StoreRoomEntry> parseStoreRoomList(const QString &text);
QString formatStoreRoomList(const QList<StoreRoomEntry> &entries);

} // namespace masterdata
