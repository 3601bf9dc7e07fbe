/*
 * Reads code and name lists of a shop's store rooms and staff. Both list functions go through
 * read, which takes the first selected column as the code and the second as the name, so a new
 * select must keep that order. A NULL StopFlag counts as in use throughout.
 */
#include "gsp/GspStoreLists.h"

#include "platform/db/Connection.h"

namespace {

GspCodeNames read(platform::db::Connection &db, const QString &sql, const QVariantList &params, bool dropCounters)
{
    GspCodeNames list;
    for (const auto &row : db.select(sql, params)) {
        const QString code = row.value(0).toString();
        if (dropCounters && IsCounterRoom(code))
            continue;
        list.append({ code, row.value(1).toString() });
    }
    return list;
}

} // namespace

bool IsCounterRoom(const QString &code)
{
    // The search starts at the second character, so "AShop" is a counter while "Shop01" is not.
    return code.indexOf(QLatin1String("Shop"), 1, Qt::CaseSensitive) >= 1;
}

GspCodeNames GspShopStoreRooms(platform::db::Connection &db, int shop)
{
    // A branch gets the rooms assigned to it in EnterpriseStoreRoom. Shop 0, the head store, has
    // no such list and gets what is left over, minus counters.
    if (shop != 0)
        return read(db,
            QStringLiteral("SELECT StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE DetailFlag = 1 AND "
                           "COALESCE(StopFlag, 0) <> 1 AND StoreRoomCode IN (SELECT StoreRoomCode FROM "
                           "EnterpriseStoreRoom WHERE EnterpriseID = ?) ORDER BY StoreRoomCode"),
            { shop }, false);
    return read(db,
        QStringLiteral("SELECT StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE DetailFlag = 1 AND "
                       "COALESCE(StopFlag, 0) <> 1 "
                       "AND StoreRoomCode NOT IN (SELECT StoreRoomCode FROM EnterpriseStoreRoom) "
                       "ORDER BY StoreRoomCode"),
        {}, true);
}

GspCodeNames GspShopStaff(platform::db::Connection &db, int shop)
{
    return read(db,
        QStringLiteral("SELECT PersonnelCode, PersonnelName FROM PersonnelFile WHERE COALESCE(StopFlag, 0) <> 1 "
                       "AND EnterpriseID = ? AND PersonnelCode <> 'guanliyuan' ORDER BY PersonnelCode"),
        { shop }, false);
}

QString GspNameOf(const GspCodeNames &list, const QString &code)
{
    // The first match wins; an unlisted code gives an empty name.
    for (const auto &[listed, name] : list) {
        if (listed == code)
            return name;
    }
    return {};
}
