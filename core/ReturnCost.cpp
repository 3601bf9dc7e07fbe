#include "core/ReturnCost.h"

#include "core/BillEngine.h"
#include "core/BillKinds.h"
#include "core/StockPostingLedger.h"
#include "core/UntDm.h"
#include "platform/app/AppError.h"

using platform::Currency;
using platform::db::Connection;

namespace {

// Key of the lock that keeps two repairs of one account set apart on a
// server; on the embedded database the write transaction does that.
constexpr int RepairLockKey = 7151901;

QString checkedTable(const QVariant &name)
{
    const QString table = StockTableName(name.toString().trimmed());
    if (table.isEmpty())
        throw platform::DatabaseError(QStringLiteral("unknown bill table '%1'").arg(name.toString()));
    return table;
}

struct ReturnSource
{
    const char *table;
    const char *sourceKind;
};

// The bill a returned line gives back to.
const ReturnSource *returnSourceOf(const QString &kind)
{
    static const ReturnSource sale{"SellFade", "XSD"};
    static const ReturnSource consignment{"Trust", "WTDXD"};
    static const ReturnSource lending{"BorrowLoan", "JCD"};
    if (kind == QLatin1String("XSTHD"))
        return &sale;
    if (kind == QLatin1String("WTDXTHD"))
        return &consignment;
    if (kind == QLatin1String("JCHRD"))
        return &lending;
    return nullptr;
}

Currency sourceUnitCost(Connection &db, const ReturnSource &source, int lineId, const QString &ware,
                        const LineRounding &r)
{
    const QString table = QString::fromLatin1(source.table);
    const QVariant cost = db.scalar(
        QStringLiteral("SELECT CostPrice FROM %1 WHERE ListType = ? AND ListNo = (SELECT SourceNo FROM %1 "
                       "WHERE WareCode = ? AND Id = ?) AND WareCode = ? ORDER BY Id")
            .arg(table),
        {QString::fromLatin1(source.sourceKind), ware, lineId, ware});
    return RoundMoney(Currency::fromVariant(cost), r);
}

QString roomOf(const platform::db::Row &row)
{
    const QString room = row.value(QStringLiteral("StoreRoomCode")).toString();
    return room.isNull() ? QStringLiteral("") : room;
}

// Every cost the repair writes also moves the stock value of the line's
// room by the difference, so the value kept in TblNearCost stays the sum of
// the lines' amounts.
// Lines are found by ware and id, which the (WareCode, Id) index of every
// bill table serves; the id alone has no index.
void priceReturnedLine(Connection &db, LedgerPosting &ledger, const platform::db::Row &row, const LineRounding &r)
{
    const QString kind = row.value(QStringLiteral("ListType")).toString();
    const ReturnSource *source = returnSourceOf(kind);
    if (!source)
        return;
    const int id = row.value(QStringLiteral("Id")).toInt();
    const QString ware = row.value(QStringLiteral("WareCode")).toString();
    const double q = RoundQty(row.value(QStringLiteral("Numb")).toDouble(), r);
    const Currency cp = sourceUnitCost(db, *source, id, ware, r);
    const Currency amount = MoneyTimes(cp, q, r);
    const QString table = QString::fromLatin1(source->table);
    const bool lending = kind == QLatin1String("JCHRD");
    const QString amountColumn = lending ? QStringLiteral("PaymentAndTax") : QStringLiteral("Cost");
    const QString priceColumn = lending ? QStringLiteral("Price") : QStringLiteral("CostPrice");
    const auto stored = db.select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE WareCode = ? AND Id = ?").arg(amountColumn, priceColumn, table), {ware, id});
    if (stored.empty())
        return;
    const Currency storedAmount = RoundMoney(Currency::fromVariant(stored[0].value(0)), r);
    // A return priced on an earlier run is re-read but not written again.
    if (storedAmount == amount && Currency::fromVariant(stored[0].value(1)) == cp)
        return;
    ledger.addCost(ware, roomOf(row), amount - storedAmount);
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE WareCode = ? AND Id = ?").arg(table, priceColumn, amountColumn),
            {cp.toVariant(), amount.toVariant(), ware, id});
}

void priceOutgoingLine(Connection &db, LedgerPosting &ledger, const platform::db::Row &row, bool lastInFirstOut,
    const LineRounding &r)
{
    const int id = row.value(QStringLiteral("Id")).toInt();
    const QString ware = row.value(QStringLiteral("WareCode")).toString();
    const QString room = roomOf(row);
    const double q = RoundQty(row.value(QStringLiteral("Numb")).toDouble(), r);
    // Only parcels that came in before the line can serve it.
    const auto parcels = db.select(QStringLiteral("SELECT Id, TblName, LNumb, ExTaxPrice FROM WareComeList "
                                                  "WHERE StorageCode = ? AND WareCode = ? AND Id < ? ORDER BY Id %1")
                                       .arg(lastInFirstOut ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                                   {room, ware, id});
    double need = q;
    Currency total;
    for (const auto &parcel : parcels) {
        if (need <= 0)
            break;
        const double left = RoundQty(parcel.value(2).toDouble(), r);
        if (left <= 0)
            continue; // an exhausted parcel has nothing to give
        const double given = need <= left ? need : left;
        const Currency price = RoundMoney(Currency::fromVariant(parcel.value(3)), r);
        db.exec(QStringLiteral("UPDATE %1 SET OutNumber = COALESCE(OutNumber, 0) + ? WHERE WareCode = ? AND Id = ?")
                    .arg(checkedTable(parcel.value(1))),
                {given, ware, parcel.value(0).toInt()});
        total += MoneyTimes(price, given, r);
        need = RoundQty(need - given, r);
    }
    const Currency unitCost = q == 0 ? total : MoneyDivided(total, q, r);
    const QString table = checkedTable(row.value(QStringLiteral("TblName")));
    db.exec(QStringLiteral("UPDATE %1 SET Cost = ?, CostPrice = ? WHERE WareCode = ? AND Id = ?").arg(table),
            {total.toVariant(), unitCost.toVariant(), ware, id});
    // The line was posted without a cost.
    ledger.addCost(ware, room, -total);
    // A transfer at the same price enters the receiving room at that cost.
    if (row.value(QStringLiteral("ListType")).toString() == QLatin1String("TJDBD")) {
        const auto target = db.select(QStringLiteral("SELECT PaymentAndTax, ComeStorageCode FROM BorrowLoan WHERE WareCode = ? AND Id = ?"), {ware, id});
        if (!target.empty()) {
            const QString inRoom = target[0].value(1).isNull() ? QStringLiteral("") : target[0].value(1).toString();
            ledger.addCost(ware, inRoom, total - RoundMoney(Currency::fromVariant(target[0].value(0)), r));
        }
        db.exec(QStringLiteral("UPDATE BorrowLoan SET PaymentAndTax = ?, Price = ? WHERE WareCode = ? AND Id = ?"),
                {total.toVariant(), unitCost.toVariant(), ware, id});
    }
}

void priceLentGoodsSales(Connection &db, const LineRounding &r)
{
    const auto rows = db.select(QStringLiteral("SELECT ANo, WareCode, SourceNo, Numb FROM SellFade "
                                               "WHERE ListType = 'JCZXSD' AND (Cost = 0 OR Cost IS NULL) ORDER BY ANo"));
    for (const auto &row : rows) {
        const QVariant cost = db.scalar(QStringLiteral("SELECT CostPrice FROM BorrowLoan WHERE ListType = 'JCD' "
                                                       "AND ListNo = ? AND WareCode = ? ORDER BY Id"),
                                        {row.value(2).toInt(), row.value(1).toString()});
        const Currency cp = RoundMoney(Currency::fromVariant(cost), r);
        const Currency amount = MoneyTimes(cp, RoundQty(row.value(3).toDouble(), r), r);
        db.exec(QStringLiteral("UPDATE SellFade SET Cost = ?, CostPrice = ? WHERE ANo = ?"),
                {amount.toVariant(), cp.toVariant(), row.value(0).toInt()});
    }
}

} // namespace

void RecalcReturnCosts()
{
    RecalcReturnCosts(DM->accountSet(), LoginRounding());
}

void LockCostRepair(Connection &db)
{
    if (db.isPostgres())
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {RepairLockKey});
}

void RecalcReturnCosts(Connection &db, const LineRounding &rounding)
{
    platform::db::Transaction transaction(db);
    LockCostRepair(db);
    const auto rows = db.select(QStringLiteral(
        "SELECT A.WareCode AS WareCode, A.Numb AS Numb, W.PriceMethod AS PMethod, A.Id AS Id, A.TblName AS TblName, "
        "A.ListType AS ListType, A.StoreRoomCode AS StoreRoomCode, 0 AS Returned "
        "FROM OutList A JOIN WareFile W ON W.WareCode = A.WareCode "
        "WHERE (A.Cost = 0 OR A.Cost IS NULL) AND W.PriceMethod IN ('1', '2') "
        "UNION ALL "
        "SELECT C.WareCode, C.Numb, W.PriceMethod, C.Id, C.TblName, C.ListType, C.StoreRoomCode, 1 "
        "FROM ComeList C JOIN WareFile W ON W.WareCode = C.WareCode "
        "WHERE C.ListType IN ('WTDXTHD', 'XSTHD', 'JCHRD') AND W.PriceMethod IN ('1', '2') "
        "ORDER BY WareCode, StoreRoomCode, Id"));
    LedgerPosting ledger(db, rounding);
    for (const auto &row : rows) {
        const QString method = row.value(QStringLiteral("PMethod")).toString();
        if (row.value(QStringLiteral("Returned")).toInt() == 1)
            priceReturnedLine(db, ledger, row, rounding);
        else
            priceOutgoingLine(db, ledger, row, method == QLatin1String("2"), rounding);
    }
    ledger.apply();
    priceLentGoodsSales(db, rounding);
    transaction.commit();
}
