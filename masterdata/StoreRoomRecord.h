#pragma once

#include "masterdata/RecordChecks.h"

#include <QString>

#include <optional>

namespace masterdata {

// One store room as its dialog enters it; keeper is a PersonnelCode.
struct StoreRoomRecord
{
    QString category = CodeLevels::AllCategory;
    QString segment;
    QString storeRoomName;
    QString keeper;
    QString keeperName; // read only
    QString reMark;
    bool used = false;

    QString fullCode() const { return CodeLevels::fullCode(category, segment); }
};

std::optional<StoreRoomRecord> loadStoreRoom(platform::db::Connection &db, const QString &storeRoomCode);
// The keeper's name when the code names a staff member who is not stopped.
std::optional<QString> activeStaffName(platform::db::Connection &db, const QString &personnelCode);
CheckResult checkStoreRoom(platform::db::Connection &db, const StoreRoomRecord &room, int segmentLength,
                           SaveMode mode, const QString &editKey);
// Inserts or updates the room, carries its name into the copies (a change
// only) and marks the keeper as used.
void saveStoreRoom(platform::db::Connection &db, const StoreRoomRecord &room, SaveMode mode,
                   const QString &editKey);

} // namespace masterdata
