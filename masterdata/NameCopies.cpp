/*
 * Carries a changed ware or store room name into the tables and texts that repeat it beside the
 * code. Both update routines work inside one transaction: they first set the plain name columns
 * listed in a static table list, then rewrite the texts that hold names inside a longer string,
 * and commit last, so columns and texts change together. The plain columns are set without a
 * comparison, while a text goes back to the database only when the rename altered it.
 */
#include "masterdata/NameCopies.h"

#include "masterdata/ShopStoreRoomList.h"
#include "platform/db/Connection.h"

namespace masterdata {

const QList<NameCopy> &wareNameCopies()
{
    static const QList<NameCopy> copies = {
        {QStringLiteral("MaxMinWarn"), QStringLiteral("WareCode"), QStringLiteral("WareName")},
        {QStringLiteral("ValidWarn"), QStringLiteral("WareCode"), QStringLiteral("WareName")},
    };
    return copies;
}

const QList<NameCopy> &storeRoomNameCopies()
{
    static const QList<NameCopy> copies = {
        {QStringLiteral("MaxMinWarn"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName")},
        {QStringLiteral("ValidWarn"), QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName")},
    };
    return copies;
}

static void updateCopies(platform::db::Connection &db, const QList<NameCopy> &copies, const QString &code,
                         const QString &name)
{
    // The name is bound before the code, in the order of the placeholders. The first ware copy
    // gives "UPDATE MaxMinWarn SET WareName = ? WHERE WareCode = ?".
    for (const NameCopy &copy : copies) {
        if (!db.tableExists(copy.table))
            continue;
        // Table and column names are our own constants, never user input.
        db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(copy.table, copy.nameColumn, copy.codeColumn),
                {name, code});
    }
}

QString renameInWareList(const QString &wareList, const QString &wareCode, const QString &wareName)
{
    // Entries are "code name,": ware names hold neither blanks nor commas.
    QStringList entries = wareList.split(QLatin1Char(','));
    bool changed = false;
    for (QString &entry : entries) {
        // The first blank parts the code from the name, and the code must match in full: renaming
        // W1 in "W1 Salt,W10 Rice," leaves the W10 entry alone. The empty piece after the last
        // comma has no blank and is skipped, but it stays in the list, so the join puts that comma
        // back.
        const qsizetype blank = entry.indexOf(QLatin1Char(' '));
        if (blank < 0 || entry.left(blank) != wareCode)
            continue;
        entry = wareCode + QLatin1Char(' ') + wareName;
        changed = true;
    }
    return changed ? entries.join(QLatin1Char(',')) : wareList;
}

void UpdateWareNameExec(platform::db::Connection &db, const QString &wareCode, const QString &wareName)
{
    platform::db::Transaction transaction(db);
    updateCopies(db, wareNameCopies(), wareCode, wareName);
    if (db.tableExists(QStringLiteral("Taboo"))) {
        // TabooList names the wares of an Item by code, so it picks the records whose WareList has
        // to be parsed.
        const auto rows = db.select(QStringLiteral("SELECT Item, WareList FROM Taboo WHERE Item IN "
                                                   "(SELECT Item FROM TabooList WHERE WareCode = ?)"),
                                    {wareCode});
        for (const auto &row : rows) {
            const QString list = row.value(1).toString();
            const QString renamed = renameInWareList(list, wareCode, wareName);
            if (renamed != list)
                db.exec(QStringLiteral("UPDATE Taboo SET WareList = ? WHERE Item = ?"), {renamed, row.value(0)});
        }
    }
    transaction.commit();
}

void UpdateStoreRoomNameExec(platform::db::Connection &db, const QString &storeRoomCode,
                             const QString &storeRoomName)
{
    platform::db::Transaction transaction(db);
    updateCopies(db, storeRoomNameCopies(), storeRoomCode, storeRoomName);
    // The query cannot tell which shops hold the room, so each shop with a list is parsed and
    // searched.
    const auto shops = db.select(QStringLiteral("SELECT EnterpriseID, SRoomList FROM EnterpriseShop "
                                                "WHERE SRoomList IS NOT NULL AND SRoomList <> '' "
                                                "ORDER BY EnterpriseID"));
    for (const auto &shop : shops) {
        QList<StoreRoomEntry> entries = parseStoreRoomList(shop.value(1).toString());
        bool changed = false;
        for (StoreRoomEntry &entry : entries) {
            // Comparing the name too keeps a list that already carries the new name from being
            // written again.
            if (entry.code == storeRoomCode && entry.name != storeRoomName) {
                entry.name = storeRoomName;
                changed = true;
            }
        }
        if (changed)
            db.exec(QStringLiteral("UPDATE EnterpriseShop SET SRoomList = ? WHERE EnterpriseID = ?"),
                    {formatStoreRoomList(entries), shop.value(0)});
    }
    transaction.commit();
}

} // namespace masterdata
