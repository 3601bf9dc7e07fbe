/*
 * Keeps shop rows, the counter store room of each branch and the assignment of store rooms to
 * shops in step with each other. A shop's chosen rooms are stored twice: as text in SRoomList,
 * which the load functions read back, and as rows of EnterpriseStoreRoom, which
 * availableStoreRooms uses to see what other shops hold. Inserting, updating and deleting each run
 * in one transaction over these tables. The check functions only return a message; the writing
 * functions do not call them, so a caller has to check first.
 */
#include "masterdata/ShopRecord.h"

#include "masterdata/NameCopies.h"
#include "masterdata/RecordChecks.h"
#include "core/CounterRoom.h"
#include "core/LoginState.h"
#include "core/UntGlobal.h"
#include "platform/db/Connection.h"

namespace masterdata {

using platform::db::Connection;
using platform::db::Transaction;

// Counted on the formatted text, separators included. A room "01@主仓库#" takes 7 characters, so 71
// such rooms (497) fit and 72 (504) are refused.
static constexpr int StoreRoomListChars = 500;

// Depends on the id alone, so renaming a branch leaves the code as it is and only the counter's
// name changes. Insert, update and delete all find the counter through it.
QString counterStoreRoomCode(int shopId)
{
    return CounterRoomCode(shopId);
}

QString counterStoreRoomName(const QString &fullName)
{
    return QStringLiteral("零售柜台_") + fullName.trimmed();
}

// Reads by column name, so every name used here has to be in shopColumns. The fields are trimmed,
// but SRoomList goes to the parser as stored.
static ShopRecord shopFromRow(const platform::db::Row &r)
{
    auto text = [&r](const char *name) { return r.value(QLatin1String(name)).toString().trimmed(); };
    ShopRecord shop;
    shop.id = r.value(QStringLiteral("EnterpriseID")).toInt();
    shop.fullName = text("FullName");
    shop.easyName = text("EasyName");
    shop.legalPerson = text("LegalPerson");
    shop.bank = text("Bank");
    shop.accountNumber = text("AccountNumber");
    shop.taxNumber = text("TaxNumber");
    shop.taxPayer = text("TaxPayer");
    shop.phone = text("Phone");
    shop.zipCode = text("ZipCode");
    shop.address = text("Address");
    shop.storeRooms = parseStoreRoomList(r.value(QStringLiteral("SRoomList")).toString());
    return shop;
}

static const QString shopColumns = QStringLiteral(
    "EnterpriseID,ParentID,FullName,EasyName,LegalPerson,Bank,AccountNumber,TaxNumber,TaxPayer,Phone,ZipCode,"
    "Address,SRoomList");

// Rows marked deleted count too.
bool shopDataPresent(Connection &db)
{
    return db.exists(QStringLiteral("SELECT 1 FROM EnterpriseShop"));
}

// Values are taken by position, so the indexes 0 to 5 must follow the order of the select list.
// DeleteFlag is not tested: a deleted shop's row still fills the globals.
void readShopGlobals(Connection &db, int shopId)
{
    const auto rows = db.select(QStringLiteral("SELECT FullName,Address,Phone,TaxNumber,Bank,AccountNumber "
                                               "FROM EnterpriseShop WHERE EnterpriseID = ?"),
                                {shopId});
    if (rows.empty())
        return;
    const auto &r = rows.front();
    ShopFullName = r.value(0).toString().trimmed();
    ShopAddress = r.value(1).toString().trimmed();
    ShopPhone = r.value(2).toString().trimmed();
    ShopTaxNumber = r.value(3).toString().trimmed();
    ShopBank = r.value(4).toString().trimmed();
    ShopAccountNumber = r.value(5).toString().trimmed();
}

QList<ShopRecord> loadShops(Connection &db)
{
    QList<ShopRecord> shops;
    for (const auto &row : db.select(QStringLiteral("SELECT %1 FROM EnterpriseShop WHERE DeleteFlag = 0 "
                                                    "ORDER BY EnterpriseID")
                                         .arg(shopColumns)))
        shops << shopFromRow(row);
    return shops;
}

// An id that is unknown and one that is marked deleted both give nullopt.
std::optional<ShopRecord> loadShop(Connection &db, int shopId)
{
    const auto rows = db.select(
        QStringLiteral("SELECT %1 FROM EnterpriseShop WHERE EnterpriseID = ? AND DeleteFlag = 0").arg(shopColumns),
        {shopId});
    if (rows.empty())
        return std::nullopt;
    return shopFromRow(rows.front());
}

// nullopt means the name is accepted. The trimmed name is compared, and ids start at 0, so -1
// excludes no shop.
std::optional<QString> checkShopFullName(Connection &db, const QString &fullName, int excludeId)
{
    const QString name = fullName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("全称必须填写！");
    if (db.exists(QStringLiteral("SELECT 1 FROM EnterpriseShop WHERE FullName = ? AND EnterpriseID <> ?"),
                  {name, excludeId}))
        return QStringLiteral("全称与现存或曾经删除过的其它店全称重复，请更换！");
    return std::nullopt;
}

std::optional<QString> checkStoreRoomListLength(const QList<StoreRoomEntry> &storeRooms)
{
    if (formatStoreRoomList(storeRooms).length() <= StoreRoomListChars)
        return std::nullopt;
    return QStringLiteral("指定的仓库太多，仓库列表超过%1个字符，请减少仓库！").arg(StoreRoomListChars);
}

// The order is shared by the INSERT and the UPDATE: eleven values from FullName to SRoomList. A
// new column has to be added at the same place in both statements and here.
static QVariantList fieldValues(const ShopRecord &shop)
{
    return {shop.fullName.trimmed(),      shop.easyName.trimmed(),  shop.legalPerson.trimmed(),
            shop.bank.trimmed(),          shop.accountNumber.trimmed(), shop.taxNumber.trimmed(),
            shop.taxPayer.trimmed(),      shop.phone.trimmed(),     shop.zipCode.trimmed(),
            shop.address.trimmed(),       formatStoreRoomList(shop.storeRooms)};
}

// Deletes and rewrites the assignment, so it belongs inside the caller's transaction; otherwise a
// failure halfway would leave the shop with part of its rooms. Codes containing "Shop" are spared,
// which keeps the branch's own counter assigned.
static void replaceAssignedStoreRooms(Connection &db, const ShopRecord &shop)
{
    db.exec(QStringLiteral("DELETE FROM EnterpriseStoreRoom WHERE EnterpriseID = ? AND StoreRoomCode NOT LIKE '%Shop%'"),
            {shop.id});
    for (const StoreRoomEntry &entry : shop.storeRooms)
        db.exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (?, ?)"),
                {shop.id, entry.code});
}

int insertBranch(Connection &db, const ShopRecord &shop)
{
    Transaction transaction(db);
    ShopRecord branch = shop;
    // With a largest id of 7 the branch becomes 8. The id in the passed record is ignored; the
    // caller learns the new one from the return value.
    branch.id = db.scalar(QStringLiteral("SELECT MAX(EnterpriseID) FROM EnterpriseShop")).toInt() + 1;
    db.exec(QStringLiteral("INSERT INTO EnterpriseShop (EnterpriseID,ParentID,FullName,EasyName,LegalPerson,Bank,"
                           "AccountNumber,TaxNumber,TaxPayer,Phone,ZipCode,Address,SRoomList) "
                           "VALUES (?,0,?,?,?,?,?,?,?,?,?,?,?)"),
            QVariantList{branch.id} + fieldValues(branch));
    // The counter is a detail record marked used from the start, and its name and spelling derive
    // from the branch's full name.
    const QString counterName = counterStoreRoomName(branch.fullName);
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode,StoreRoomName,DetailFlag,UsedFlag,ToSpell) "
                           "VALUES (?,?,1,1,?)"),
            {counterStoreRoomCode(branch.id), counterName, pinyinOf(counterName)});
    // The counter's assignment is written here because it is not part of shop.storeRooms;
    // replaceAssignedStoreRooms then leaves it alone.
    db.exec(QStringLiteral("INSERT INTO EnterpriseStoreRoom (EnterpriseID, StoreRoomCode) VALUES (?, ?)"),
            {branch.id, counterStoreRoomCode(branch.id)});
    replaceAssignedStoreRooms(db, branch);
    transaction.commit();
    return branch.id;
}

void updateShop(Connection &db, const ShopRecord &shop)
{
    Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE EnterpriseShop SET FullName = ?, EasyName = ?, LegalPerson = ?, Bank = ?, "
                           "AccountNumber = ?, TaxNumber = ?, TaxPayer = ?, Phone = ?, ZipCode = ?, Address = ?, "
                           "SRoomList = ? WHERE EnterpriseID = ?"),
            fieldValues(shop) + QVariantList{shop.id});
    // The head store stops at its own row: the counter and the EnterpriseStoreRoom rows are
    // handled for branches only.
    if (shop.id != HeadStoreId) {
        const QString code = counterStoreRoomCode(shop.id);
        const QString counterName = counterStoreRoomName(shop.fullName);
        db.exec(QStringLiteral("UPDATE StoreRoomFile SET StoreRoomName = ?, ToSpell = ? WHERE StoreRoomCode = ?"),
                {counterName, pinyinOf(counterName), code});
        // Called after the rename in StoreRoomFile and before the commit, with the same code and
        // name.
        UpdateStoreRoomNameExec(db, code, counterName);
        replaceAssignedStoreRooms(db, shop);
    }
    transaction.commit();
}

// deleteBranch does not ask this itself, so a caller that wants to keep staff from losing their
// shop has to ask before deleting. No status is tested: any staff record with the id counts.
bool shopHasStaff(Connection &db, int shopId)
{
    return db.exists(QStringLiteral("SELECT 1 FROM PersonnelFile WHERE EnterpriseID = ?"), {shopId});
}

// For the head store this returns without doing anything or reporting it. The branch row is only
// flagged, so its full name stays taken for checkShopFullName and its id still counts in
// insertBranch's maximum.
void deleteBranch(Connection &db, int shopId)
{
    if (shopId == HeadStoreId)
        return;
    Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE EnterpriseShop SET DeleteFlag = 1 WHERE EnterpriseID = ?"), {shopId});
    db.exec(QStringLiteral("DELETE FROM EnterpriseStoreRoom WHERE EnterpriseID = ?"), {shopId});
    // With the assignment gone, the use view names the counter only where
    // documents do.
    const QString counter = counterStoreRoomCode(shopId);
    // The result chooses between stopping and deleting the counter, so the call has to come before
    // either statement.
    if (MarkCodeUsed(db, QStringLiteral("VerifyStock"), QStringLiteral("StoreRoomFile"), QStringLiteral("StoreRoomCode"),
                     counter))
        db.exec(QStringLiteral("UPDATE StoreRoomFile SET StopFlag = 1 WHERE StoreRoomCode = ?"), {counter});
    else
        db.exec(QStringLiteral("DELETE FROM StoreRoomFile WHERE StoreRoomCode = ?"), {counter});
    transaction.commit();
}

// The inner query leaves out the shop itself, so rooms it already holds stay in its list. If shop
// 3 holds room 0102, the room is offered to shop 3 but not to shop 4.
QList<StoreRoomEntry> availableStoreRooms(Connection &db, int shopId)
{
    QList<StoreRoomEntry> rooms;
    const auto rows = db.select(QStringLiteral("SELECT StoreRoomCode, StoreRoomName FROM StoreRoomFile "
                                               "WHERE StoreRoomCode NOT LIKE '%Shop%' AND DetailFlag = 1 "
                                               "AND StoreRoomCode NOT IN (SELECT StoreRoomCode FROM "
                                               "EnterpriseStoreRoom WHERE EnterpriseID <> ?) "
                                               "ORDER BY StoreRoomCode"),
                                {shopId});
    for (const auto &row : rows)
        rooms << StoreRoomEntry{row.value(0).toString().trimmed(), row.value(1).toString().trimmed()};
    return rooms;
}

} // namespace masterdata
