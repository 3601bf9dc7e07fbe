#pragma once

#include <QList>
#include <QString>

namespace platform::db {
class Connection;
}

namespace masterdata {

// A table that keeps its own copy of a master record's name next to the code.
struct NameCopy
{
    QString table;
    QString codeColumn;
    QString nameColumn;
};

// Where copies of a ware's and a store room's name live besides the text
// lists (Taboo.WareList "code name," and EnterpriseShop.SRoomList
// "code@name#"). A table that an account set does not hold is skipped.
const QList<NameCopy> &wareNameCopies();
const QList<NameCopy> &storeRoomNameCopies();

// Carry a ware's name into every copy, after any change of the ware.
void UpdateWareNameExec(platform::db::Connection &db, const QString &wareCode, const QString &wareName);
// Carry a store room's name into every copy, after a change of the room.
void UpdateStoreRoomNameExec(platform::db::Connection &db, const QString &storeRoomCode,
                             const QString &storeRoomName);

// The ware list text of an incompatibility record with one ware renamed.
QString renameInWareList(const QString &wareList, const QString &wareCode, const QString &wareName);

} // namespace masterdata
