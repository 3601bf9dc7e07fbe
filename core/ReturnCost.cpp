#include "core/ReturnCost.h"

#include "core/BillEngine.h"
#include "core/BillKinds.h"
#include "core/StockCosting.h"
#include "core/StockPostingLedger.h"
#include "core/UntDm.h"
#include "platform/app/AppError.h"

#include <QSet>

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

// A returned kind, the kind it gives back to (on the same table and in the
// same shop) and the columns its room and cost are kept in.
struct ReturnSource
{
    const char *table;
    const char *kind;
    const char *sourceKind;
    const char *room;
    const char *amount;
    const char *price;
};

const ReturnSource ReturnSources[] = {
    {"SellFade", "XSTHD", "XSD", "StorageCode", "Cost", "CostPrice"},
    {"Trust", "WTDXTHD", "WTDXD", "StorageCode", "Cost", "CostPrice"},
    {"BorrowLoan", "JCHRD", "JCD", "ComeStorageCode", "PaymentAndTax", "Price"},
};

// The first unit cost of the ware on the bill a returned line gives back
// to, with the line's shop, source number and ware as given.
QString sourcePriceSql(const ReturnSource &source, const QString &unitSign, const QString &sourceNo,
                       const QString &ware)
{
    return QStringLiteral("SELECT S.CostPrice FROM %1 S WHERE S.UnitSign = %3 AND S.ListType = '%2' "
                          "AND S.ListNo = %4 AND S.WareCode = %5 ORDER BY S.Id LIMIT 1")
        .arg(QLatin1String(source.table), QLatin1String(source.sourceKind), unitSign, sourceNo, ware);
}

// The stored codes of the methods the repair costs from their parcels, as
// an SQL list.
QString parcelOrderCodes()
{
    return QStringLiteral("('%1', '%2')")
        .arg(WareCostMethodCode(WareCostMethod::FirstInFirstOut), WareCostMethodCode(WareCostMethod::LastInFirstOut));
}

// The returned lines of first-in-first-out and last-in-first-out wares with
// what they hold and their source's unit cost, read in the same statement:
// a read per line would cost far more than the rest of the repair.
QString returnedLinesSql(const ReturnSource &source)
{
    return QStringLiteral(
               "SELECT R.WareCode AS WareCode, R.Numb AS Numb, W.PriceMethod AS PMethod, R.Id AS Id, '%1' AS TblName, "
               "R.ListType AS ListType, R.%3 AS StoreRoomCode, 1 AS Returned, R.UnitSign AS UnitSign, "
               "R.SourceNo AS SourceNo, (%6) AS SourcePrice, R.%4 AS StoredAmount, R.%5 AS StoredPrice "
               "FROM %1 R CROSS JOIN WareFile W "
               "WHERE W.WareCode = R.WareCode AND R.ListType = '%2' AND +R.Id > 0 AND (R.RedNo = 0 OR R.RedNo IS NULL) "
               "AND W.PriceMethod IN %7")
        .arg(QLatin1String(source.table), QLatin1String(source.kind), QLatin1String(source.room),
             QLatin1String(source.amount), QLatin1String(source.price),
             sourcePriceSql(source, QStringLiteral("R.UnitSign"), QStringLiteral("R.SourceNo"),
                            QStringLiteral("R.WareCode")),
             parcelOrderCodes());
}

const ReturnSource *returnSourceOf(const QString &kind)
{
    for (const ReturnSource &source : ReturnSources)
        if (kind == QLatin1String(source.kind))
            return &source;
    return nullptr;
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
void priceReturnedLine(Connection &db, LedgerPosting &ledger, const platform::db::Row &row,
                       const QSet<QString> &pricedWares, const LineRounding &r)
{
    const ReturnSource *source = returnSourceOf(row.value(QStringLiteral("ListType")).toString());
    if (!source)
        return;
    const int id = row.value(QStringLiteral("Id")).toInt();
    const QString ware = row.value(QStringLiteral("WareCode")).toString();
    const double q = RoundQty(row.value(QStringLiteral("Numb")).toDouble(), r);
    // A source line priced earlier in this run is read again.
    const QVariant sourcePrice = pricedWares.contains(ware)
        ? db.scalar(sourcePriceSql(*source, QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")),
                    {row.value(QStringLiteral("UnitSign")), row.value(QStringLiteral("SourceNo")), ware})
        : row.value(QStringLiteral("SourcePrice"));
    const Currency cp = RoundMoney(Currency::fromVariant(sourcePrice), r);
    // Without a priced source the posting costed the line; the repair only
    // fills gaps and never takes a cost away.
    const Currency storedCost = Currency::fromVariant(row.value(QStringLiteral("StoredAmount")));
    if (cp.isZero() && !storedCost.isZero())
        return;
    const Currency amount = MoneyTimes(cp, q, r);
    const Currency storedAmount = RoundMoney(Currency::fromVariant(row.value(QStringLiteral("StoredAmount"))), r);
    // A return priced on an earlier run is seen again but not written.
    if (storedAmount == amount && Currency::fromVariant(row.value(QStringLiteral("StoredPrice"))) == cp)
        return;
    ledger.addCost(ware, roomOf(row), amount - storedAmount);
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE WareCode = ? AND Id = ?")
                .arg(QLatin1String(source->table), QLatin1String(source->price), QLatin1String(source->amount)),
            {cp.toVariant(), amount.toVariant(), ware, id});
}

void priceOutgoingLine(Connection &db, LedgerPosting &ledger, const platform::db::Row &row, bool lastInFirstOut,
    QSet<QString> &pricedWares, const LineRounding &r)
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
        const QString parcelTable = checkedTable(parcel.value(1));
        db.exec(QStringLiteral("UPDATE %1 SET OutNumber = COALESCE(OutNumber, 0) + ? WHERE WareCode = ? AND Id = ?")
                    .arg(parcelTable),
                {given, ware, parcel.value(0).toInt()});
        RecordParcelDraws(db, id, {{parcelTable, parcel.value(0).toInt(), given}});
        total += MoneyTimes(price, given, r);
        need = RoundQty(need - given, r);
    }
    const Currency unitCost = q == 0 ? total : MoneyDivided(total, q, r);
    pricedWares.insert(ware);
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
    const auto rows = db.select(QStringLiteral("SELECT ANo, WareCode, SourceNo, Numb, UnitSign FROM SellFade "
                                               "WHERE ListType = 'JCZXSD' AND (Cost = 0 OR Cost IS NULL) ORDER BY ANo"));
    for (const auto &row : rows) {
        // The lending bill is the one of the sale's own shop.
        const QVariant cost = db.scalar(QStringLiteral("SELECT CostPrice FROM BorrowLoan WHERE UnitSign = ? AND "
                                                       "ListType = 'JCD' AND ListNo = ? AND WareCode = ? ORDER BY Id"),
                                        {row.value(4).toInt(), row.value(2).toInt(), row.value(1).toString()});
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

QString CostRepairReadSql()
{
    QStringList branches { QStringLiteral(
        "SELECT A.WareCode AS WareCode, A.Numb AS Numb, W.PriceMethod AS PMethod, A.Id AS Id, A.TblName AS TblName, "
        "A.ListType AS ListType, A.StoreRoomCode AS StoreRoomCode, 0 AS Returned, NULL AS UnitSign, "
        "NULL AS SourceNo, NULL AS SourcePrice, "
        "NULL AS StoredAmount, NULL AS StoredPrice "
        "FROM OutList A CROSS JOIN WareFile W "
        "WHERE W.WareCode = A.WareCode AND (A.Cost = 0 OR A.Cost IS NULL) AND W.PriceMethod IN %1 "
        "AND A.WareCode IN (SELECT U.WareCode FROM OutList U WHERE U.Cost = 0 OR U.Cost IS NULL)")
                              .arg(parcelOrderCodes()) };
    // Only returns still to price are read, through indexes: those without
    // a cost, and those of wares whose outgoing lines this run prices (their
    // source's cost may change). Every branch is driven by the wares that
    // the partial indexes of uncosted lines list, so no planner walks all the
    // lines of a kind: with nothing to repair nothing is read.
    for (const ReturnSource &source : ReturnSources) {
        const QString amount = QLatin1String(source.amount);
        branches << returnedLinesSql(source)
                + QStringLiteral(" AND (R.%1 = 0 OR R.%1 IS NULL) AND R.WareCode IN (SELECT X.WareCode FROM %2 X "
                                 "WHERE X.ListType = '%3' AND (X.%1 = 0 OR X.%1 IS NULL))")
                      .arg(amount, QLatin1String(source.table), QLatin1String(source.kind))
                 << returnedLinesSql(source)
                + QStringLiteral(" AND R.%1 <> 0 AND R.WareCode IN "
                                 "(SELECT U.WareCode FROM OutList U WHERE U.Cost = 0 OR U.Cost IS NULL)")
                      .arg(amount);
    }
    return branches.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY WareCode, StoreRoomCode, Id");
}

void PlanCostRepair(Connection &db)
{
    // Its statements read a few rows through indexes, where parallel workers
    // would only add their start.
    if (db.isPostgres())
        db.exec(QStringLiteral("SET LOCAL max_parallel_workers_per_gather = 0"));
}

void RecalcReturnCosts(Connection &db, const LineRounding &rounding)
{
    platform::db::Transaction transaction(db);
    LockCostRepair(db);
    PlanCostRepair(db);
    const auto rows = db.select(CostRepairReadSql());
    LedgerPosting ledger(db, rounding);
    QSet<QString> pricedWares;
    for (const auto &row : rows) {
        const WareCostMethod method = WareCostMethodOf(row.value(QStringLiteral("PMethod")).toString());
        if (row.value(QStringLiteral("Returned")).toInt() == 1)
            priceReturnedLine(db, ledger, row, pricedWares, rounding);
        else
            priceOutgoingLine(db, ledger, row, method == WareCostMethod::LastInFirstOut, pricedWares, rounding);
    }
    ledger.apply();
    priceLentGoodsSales(db, rounding);
    transaction.commit();
}
