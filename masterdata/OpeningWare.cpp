/*
 * Edits an opening ware entry through a scratch copy of its parcels and writes the result back.
 * loadScratchParcels fills the rows tagged with the computer name, the dialog's changes are made
 * there, checkWareEntry tests them together with the chosen codes, and saveWareEntry replaces the
 * stored parcels and updates the entry's totals. Because scratch rows carry the computer name,
 * workstations share one table without seeing each other's work. Lookups for the dialogs' code
 * fields are here as well.
 */
#include "masterdata/OpeningWare.h"

#include "core/CodeField.h"
#include "core/UntDm.h"

using platform::Currency;
using platform::db::Connection;

namespace masterdata {

namespace {

// Used for both the target and the source of the copies between InitWareBatch and InitWareBatchFz,
// so values always land in the column they came from. The key columns and ComputerName are left
// out because the copies supply them separately.
const QString ParcelColumns = QStringLiteral(
    "ID, BatchNumber, Valid, UsefulLife, InitNumber, InitPrice, InitMoney, OutNumber, Cost, CostPrice, BatchNo");

// Ignores any partner code in the key when the category has none, so that a leftover code cannot
// make a stock entry miss its row.
QString partnerOf(const OpeningCategory &category, const OpeningKey &key)
{
    return codeText(category.partner ? key.corpCode : QString());
}

// The key as stored: empty texts where a code is missing.
OpeningKey stored(const OpeningCategory &category, const OpeningKey &key)
{
    return {codeText(key.code), codeText(key.storeRoomCode), partnerOf(category, key)};
}

// Looks for the full key of type, ware, store room and partner; the same ware in another store
// room is a different entry.
bool entryExists(Connection &db, const OpeningCategory &category, const OpeningKey &given)
{
    const OpeningKey key = stored(category, given);
    return db.exists(QStringLiteral("SELECT 1 FROM Initializtion WHERE Type = ? AND Code = ? AND StoreRoomCode = ? "
                                    "AND CorpCode = ?"),
                     {category.type, key.code, key.storeRoomCode, partnerOf(category, key)});
}

void deleteParcels(Connection &db, const OpeningCategory &category, const OpeningKey &given)
{
    const OpeningKey key = stored(category, given);
    db.exec(QStringLiteral("DELETE FROM InitWareBatch WHERE Type = ? AND WareCode = ? AND StoreRoomCode = ? "
                           "AND CorpCode = ?"),
            {category.type, key.code, key.storeRoomCode, partnerOf(category, key)});
}

// Table and column are inserted into the statement text, so they must be fixed names from the
// code; only the code is bound. An empty code is skipped, as happens with the partner of a stock
// entry.
void markUsed(Connection &db, const QString &table, const QString &column, const QString &code)
{
    if (!code.isEmpty())
        db.exec(QStringLiteral("UPDATE %1 SET UsedFlag = 1 WHERE %2 = ?").arg(table, column), {code});
}

} // namespace

// A non-empty result doubles as the sign that the code is accepted, which is why a found record
// must never yield an empty text.
QString acceptedCodeName(Connection &db, OpeningCodeKind kind, const QString &code)
{
    if (code.isEmpty())
        return {};
    QString sql;
    // Each case ends inside a WHERE clause, because the conditions shared by all kinds are
    // appended after the switch. A new kind needs its own case, or sql would consist of that
    // appended part alone.
    switch (kind) {
    case OpeningCodeKind::Ware:
        sql = QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = ?");
        break;
    case OpeningCodeKind::StoreRoom:
        sql = QStringLiteral("SELECT StoreRoomName FROM StoreRoomFile WHERE StoreRoomCode = ?");
        break;
    case OpeningCodeKind::Partner:
        sql = QStringLiteral("SELECT CorpName FROM CorpFile WHERE CorpCode = ?");
        break;
    case OpeningCodeKind::Subject:
        sql = QStringLiteral("SELECT SubjectName FROM SubjectFile WHERE SubjectCode = ?");
        break;
    case OpeningCodeKind::CashBankSubject:
        sql = QStringLiteral("SELECT SubjectName FROM SubjectFile WHERE SubjectCode = ? AND Kind IN ('A', 'B')");
        break;
    }
    const auto rows = db.select(sql + QStringLiteral(" AND DetailFlag = 1 AND StopFlag = 0"), {code});
    if (rows.empty())
        return {};
    const QString name = rows.front().value(0).toString();
    // A record without a name still counts as found.
    return name.isEmpty() ? code : name;
}

void clearScratchParcels(Connection &db, const QString &computer)
{
    db.exec(QStringLiteral("DELETE FROM InitWareBatchFz WHERE ComputerName = ?"), {computer});
}

OpeningEntryNames openingEntryNames(Connection &db, const QString &type, const OpeningKey &key)
{
    // Left joins keep the entry's row when a ware, store room or partner record is missing, so the
    // other names are still returned. The partner code is used as given, since only the type is
    // known here and not the category's partner flag.
    const auto rows = db.select(
        QStringLiteral("SELECT w.WareName, s.StoreRoomName, c.CorpShortName FROM Initializtion i "
                       "LEFT JOIN WareFile w ON w.WareCode = i.Code "
                       "LEFT JOIN StoreRoomFile s ON s.StoreRoomCode = i.StoreRoomCode "
                       "LEFT JOIN CorpFile c ON c.CorpCode = i.CorpCode "
                       "WHERE i.Type = ? AND i.Code = ? AND i.StoreRoomCode = ? AND i.CorpCode = ?"),
        {type, codeText(key.code), codeText(key.storeRoomCode), codeText(key.corpCode)});
    if (rows.empty())
        return {};
    const auto &row = rows.front();
    return {row.value(0).toString(), row.value(1).toString(), row.value(2).toString()};
}

void loadScratchParcels(Connection &db, const QString &computer, const OpeningCategory &category,
                        const OpeningKey &given)
{
    const OpeningKey key = stored(category, given);
    platform::db::Transaction transaction(db);
    // Clearing comes first even for an empty ware code, so a new entry starts with no parcels.
    clearScratchParcels(db, computer);
    if (!key.code.isEmpty()) {
        // The computer name is the first bound value because its mark stands in the SELECT list,
        // ahead of the conditions. Parcels keep their ID in the copy.
        db.exec(QStringLiteral("INSERT INTO InitWareBatchFz (%1, ComputerName) SELECT %1, ? FROM InitWareBatch "
                               "WHERE Type = ? AND WareCode = ? AND StoreRoomCode = ? AND CorpCode = ?")
                    .arg(ParcelColumns),
                {computer, category.type, key.code, key.storeRoomCode, partnerOf(category, key)});
    }
    transaction.commit();
}

void deleteScratchParcel(Connection &db, const QString &computer, int id)
{
    // The ID alone is not enough: two workstations that loaded the same entry hold scratch rows
    // with the same ID.
    db.exec(QStringLiteral("DELETE FROM InitWareBatchFz WHERE ID = ? AND ComputerName = ?"), {id, computer});
}

void applyWareShelfLife(Connection &db, const QString &computer, const QString &wareCode)
{
    // A null shelf life is written as 0, so the scratch rows never receive NULL here.
    const QVariant life = db.scalar(QStringLiteral("SELECT UsefulLife FROM WareFile WHERE WareCode = ?"), {wareCode});
    db.exec(QStringLiteral("UPDATE InitWareBatchFz SET UsefulLife = ? WHERE ComputerName = ?"),
            {life.isNull() ? 0.0 : life.toDouble(), computer});
}

// The price is the average weighted by quantity. Parcels of 10 for 100 and 30 for 200 give number
// 40, amount 300 and price 7.5, not the mean of the two parcel prices.
ParcelTotals scratchParcelTotals(Connection &db, const QString &computer)
{
    ParcelTotals totals;
    for (const auto &row : db.select(QStringLiteral("SELECT InitNumber, InitMoney FROM InitWareBatchFz "
                                                    "WHERE ComputerName = ? ORDER BY ID"),
                                     {computer})) {
        totals.number += row.value(0).toDouble();
        totals.amount += Currency::fromVariant(row.value(1));
    }
    // Dividing by 1 when the number is 0 avoids a division by zero and makes the price equal to
    // the amount.
    totals.price = totals.amount.dividedBy(totals.number == 0 ? 1.0 : totals.number);
    return totals;
}

WareEntryProblem checkWareEntry(Connection &db, const QString &computer, const OpeningCategory &category,
                                const OpeningKey &chosen, bool editing, const OpeningKey &former)
{
    // One parcel with number, price and money all different from 0 is enough to pass; other
    // parcels may still be incomplete.
    if (!db.exists(QStringLiteral("SELECT 1 FROM InitWareBatchFz WHERE ComputerName = ? AND InitNumber <> 0 "
                                  "AND InitPrice <> 0 AND InitMoney <> 0"),
                   {computer}))
        return WareEntryProblem::NoParcels;
    if (chosen.code.isEmpty())
        return WareEntryProblem::NoWare;
    if (chosen.storeRoomCode.isEmpty())
        return WareEntryProblem::NoStoreRoom;
    if (category.partner && chosen.corpCode.isEmpty())
        return WareEntryProblem::NoPartner;
    // An edit that keeps its key would otherwise find its own row and be reported as a duplicate.
    // The partner is compared through partnerOf, so it makes no difference in a category without
    // partners.
    const bool sameEntry = editing && chosen.code == former.code && chosen.storeRoomCode == former.storeRoomCode
        && partnerOf(category, chosen) == partnerOf(category, former);
    if (!sameEntry && entryExists(db, category, chosen))
        return WareEntryProblem::Duplicate;
    return WareEntryProblem::None;
}

// Expects checkWareEntry to have returned None, since it does not look for duplicates itself and
// removes the parcels already stored under the chosen key.
void saveWareEntry(Connection &db, const QString &computer, const OpeningCategory &category,
                   const OpeningKey &chosenKey, bool editing, const OpeningKey &formerKey, bool clearScratch)
{
    const OpeningKey chosen = stored(category, chosenKey);
    const OpeningKey former = stored(category, formerKey);
    const QString corp = chosen.corpCode;
    platform::db::Transaction transaction(db);
    // Only rows with all three values 0 count as blank; a parcel with a number but no price is
    // kept.
    db.exec(QStringLiteral("DELETE FROM InitWareBatchFz WHERE ComputerName = ? AND InitNumber = 0 "
                           "AND InitPrice = 0 AND InitMoney = 0"),
            {computer});
    // Stamps the chosen key on the scratch rows, which may still lack one or carry the former one.
    // The copy into InitWareBatch below reads the key from these rows.
    db.exec(QStringLiteral("UPDATE InitWareBatchFz SET Type = ?, StoreRoomCode = ?, WareCode = ?, CorpCode = ? "
                           "WHERE ComputerName = ?"),
            {category.type, chosen.storeRoomCode, chosen.code, corp, computer});
    // Old parcels must go before the new ones are inserted, or the stored set would hold both.
    // When the key was changed, the former key's parcels are removed too, as no entry would own
    // them any more.
    deleteParcels(db, category, chosen);
    if (editing)
        deleteParcels(db, category, former);
    db.exec(QStringLiteral("INSERT INTO InitWareBatch (Type, StoreRoomCode, WareCode, CorpCode, %1) "
                           "SELECT Type, StoreRoomCode, WareCode, CorpCode, %1 FROM InitWareBatchFz "
                           "WHERE ComputerName = ?")
                .arg(ParcelColumns),
            {computer});
    // An entry that another workstation deleted meanwhile is written anew,
    // so its parcels never stay without it.
    const int moved = editing
        ? db.execAffected(QStringLiteral("UPDATE Initializtion SET Code = ?, StoreRoomCode = ?, CorpCode = ? "
                                         "WHERE Type = ? AND Code = ? AND StoreRoomCode = ? AND CorpCode = ?"),
                          {chosen.code, chosen.storeRoomCode, corp, category.type, former.code,
                           former.storeRoomCode, partnerOf(category, former)})
        : 0;
    // Reached for a new entry as well as for an edit whose former row is gone. Num, Price and Qian
    // are filled by the update that follows, so both paths share it.
    if (moved == 0)
        db.exec(QStringLiteral("INSERT INTO Initializtion (Type, Code, StoreRoomCode, CorpCode) VALUES (?, ?, ?, ?)"),
                {category.type, chosen.code, chosen.storeRoomCode, corp});
    // Must come after the blank rows are dropped and before the scratch rows are cleared; after
    // clearing, the totals would all be 0.
    const ParcelTotals totals = scratchParcelTotals(db, computer);
    db.exec(QStringLiteral("UPDATE Initializtion SET Num = ?, Price = ?, Qian = ? "
                           "WHERE Type = ? AND Code = ? AND StoreRoomCode = ? AND CorpCode = ?"),
            {totals.number, totals.price.toVariant(), totals.amount.toVariant(), category.type, chosen.code,
             chosen.storeRoomCode, corp});
    if (clearScratch)
        clearScratchParcels(db, computer);
    markUsed(db, QStringLiteral("WareFile"), QStringLiteral("WareCode"), chosen.code);
    markUsed(db, QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"), chosen.storeRoomCode);
    markUsed(db, QStringLiteral("CorpFile"), QStringLiteral("CorpCode"), corp);
    transaction.commit();
}

TCodeField *NewOpeningCodeField(QLineEdit *edit, QToolButton *button, OpeningCodeKind kind, QObject *parent)
{
    // The lookup runs whenever the field needs it, long after this function has returned, so kind
    // is captured by value. The connection is fetched from DM at each lookup rather than held.
    return new TCodeField(edit, button, [kind](const QString &code) { return acceptedCodeName(DM->accountSet(), kind, code); },
                          parent);
}

} // namespace masterdata
