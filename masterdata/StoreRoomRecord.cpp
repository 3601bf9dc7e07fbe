/*
 * Loads, checks and saves a single store room. A stored code is split into category and segment on
 * loading and joined again through fullCode() for the check and the save. checkStoreRoom returns
 * the first failure together with the column it concerns. saveStoreRoom repeats none of these
 * checks, so it relies on them having passed.
 */
#include "masterdata/StoreRoomRecord.h"

#include "masterdata/NameCopies.h"
#include "platform/db/Connection.h"

namespace masterdata {

// Only detail records are found; a category's code gives nullopt, like an unknown one. The
// keeper's name is looked up without regard to StopFlag, so a keeper who has since been stopped is
// still shown by name.
std::optional<StoreRoomRecord> loadStoreRoom(platform::db::Connection &db, const QString &storeRoomCode)
{
    const auto rows = db.select(QStringLiteral("SELECT StoreRoomName,Keeper,(SELECT PersonnelName FROM PersonnelFile "
                                               "WHERE PersonnelCode = StoreRoomFile.Keeper),ReMark,UsedFlag "
                                               "FROM StoreRoomFile WHERE StoreRoomCode = ? AND DetailFlag = 1"),
                                {storeRoomCode});
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    StoreRoomRecord room;
    // The split follows the code levels read from the database at this moment, not a division
    // stored with the room.
    const CodePosition position = CodeLevels::read(db, CodedFile::StoreRoom).position(storeRoomCode);
    room.category = position.category;
    room.segment = position.segment;
    room.storeRoomName = r.value(0).toString().trimmed();
    room.keeper = r.value(1).toString().trimmed();
    room.keeperName = r.value(2).toString().trimmed();
    room.reMark = r.value(3).toString().trimmed();
    room.used = r.value(4).toInt() == 1;
    return room;
}

// nullopt means there is no such code or the person is stopped; an active person with a blank name
// gives an empty string instead.
std::optional<QString> activeStaffName(platform::db::Connection &db, const QString &personnelCode)
{
    const auto rows = db.select(QStringLiteral("SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = ? "
                                               "AND StopFlag = 0"),
                                {personnelCode.trimmed()});
    if (rows.empty())
        return std::nullopt;
    return rows.front().value(0).toString().trimmed();
}

// The checks on the entered text come first and those that query the database later. An empty
// result means the record may be saved.
CheckResult checkStoreRoom(platform::db::Connection &db, const StoreRoomRecord &room, int segmentLength,
                           SaveMode mode, const QString &editKey)
{
    const CodedFileInfo &info = codedFileInfo(CodedFile::StoreRoom);
    if (auto failed = checkSegmentLength(info, room.segment.trimmed(), segmentLength))
        return failed;
    // "Shop" in a code marks a branch's counter. An ordinary room with it would be missing from
    // availableStoreRooms, and its assignment would be skipped when a shop's rooms are replaced.
    if (containsShopMark(room.segment.trimmed()))
        return RecordCheck{QStringLiteral("仓库编码不能使用'Shop'，请重新填写！"), info.codeColumn};
    if (room.storeRoomName.trimmed().isEmpty())
        return RecordCheck{QStringLiteral("仓库名称不能为空，请填写！"), QStringLiteral("StoreRoomName")};
    // "@" and "#" separate the entries of a shop's store-room list.
    if (room.storeRoomName.contains(QLatin1Char('@')) || room.storeRoomName.contains(QLatin1Char('#')))
        return RecordCheck{QStringLiteral("仓库名称不能包含【@】或【#】，请重新填写！"), QStringLiteral("StoreRoomName")};
    // A code that names no active staff member counts as no keeper.
    if (room.keeper.trimmed().isEmpty() || !activeStaffName(db, room.keeper))
        return RecordCheck{QStringLiteral("保管员不能为空，请填写！"), QStringLiteral("Keeper")};
    const QString code = room.fullCode().trimmed();
    // Only an edit passes its old key; a new record passes an empty one.
    if (auto failed = checkCodeFree(db, info, code, mode == SaveMode::Edit ? editKey : QString()))
        return failed;
    return checkCodeKept(db, info, mode, editKey, code, QStringLiteral("该仓库已经被单据引用，\r不能改变仓库编码！"));
}

void saveStoreRoom(platform::db::Connection &db, const StoreRoomRecord &room, SaveMode mode,
                   const QString &editKey)
{
    const QString code = room.fullCode().trimmed();
    const QString name = room.storeRoomName.trimmed();
    const QString keeper = room.keeper.trimmed();
    // The order serves both statements: five values for the INSERT, and for the UPDATE the same
    // five followed by the old key.
    const QVariantList values = {code, name, keeper, room.reMark.trimmed(), pinyinOf(name)};
    platform::db::Transaction transaction(db);
    if (mode == SaveMode::New) {
        db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode,StoreRoomName,Keeper,ReMark,ToSpell,"
                               "DetailFlag) VALUES (?,?,?,?,?,1)"),
                values);
    } else {
        // The row is found by editKey because the code itself may change in this statement. From
        // here on the room is known by the new code, which is what the next call receives.
        db.exec(QStringLiteral("UPDATE StoreRoomFile SET StoreRoomCode = ?, StoreRoomName = ?, Keeper = ?, "
                               "ReMark = ?, ToSpell = ? WHERE StoreRoomCode = ?"),
                values + QVariantList{editKey});
        UpdateStoreRoomNameExec(db, code, name);
    }
    // Marks the keeper's staff record as used, in the same transaction as the room that names it.
    if (!keeper.isEmpty())
        db.exec(QStringLiteral("UPDATE PersonnelFile SET UsedFlag = 1 WHERE PersonnelCode = ?"), {keeper});
    transaction.commit();
}

} // namespace masterdata
