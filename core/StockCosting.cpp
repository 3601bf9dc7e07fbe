#include "core/StockCosting.h"

#include "core/BillKinds.h"
#include "core/StockLimit.h"
#include "core/TextHelpers.h"
#include "platform/app/AppError.h"

#include <QHash>

using platform::Currency;
using platform::db::Connection;

namespace {

QString keyText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

bool isMovement(const LedgerLine &line)
{
    return line.table == QLatin1String("BorrowLoan");
}

QString outRoomOf(const LedgerLine &line)
{
    return keyText(isMovement(line) ? line.outStorageCode : line.storageCode);
}

QString inRoomOf(const LedgerLine &line)
{
    return keyText(isMovement(line) ? line.comeStorageCode : line.storageCode);
}

// A line that takes goods out of a room at its cost. A cost adjustment
// leaves its quantity where it is.
bool leavesRoom(const LedgerLine &line)
{
    const StockEffect effect = StockEffectOfKind(line.listType);
    return (effect == StockEffect::Out || effect == StockEffect::OutThenIn)
        && OutAmountOfKind(line.listType) == StockAmount::Cost && line.listType != QLatin1String("SPTJD");
}

bool namesParcel(const LedgerLine &line, WareCostMethod method)
{
    return method == WareCostMethod::Parcel && DrawsFromParcel(line.listType) && line.batchNo != 0
        && !line.pTblName.trimmed().isEmpty();
}

QString checkedTable(const QString &name)
{
    const QString table = StockTableName(name.trimmed());
    if (table.isEmpty())
        throw platform::DatabaseError(QStringLiteral("unknown parcel table '%1'").arg(name));
    return table;
}

// A returned kind, the bill it gives back to and the columns its cost is
// kept in (the same the cost repair reads).
struct ReturnedKind
{
    const char *kind;
    const char *table;
    const char *sourceKind;
    bool costInPayment; // BorrowLoan keeps it as Price and PaymentAndTax
};

const ReturnedKind ReturnedKinds[] = {
    { "XSTHD", "SellFade", "XSD", false },
    { "WTDXTHD", "Trust", "WTDXD", false },
    { "JCHRD", "BorrowLoan", "JCD", true },
};

const ReturnedKind *returnedKindOf(const QString &kind)
{
    for (const ReturnedKind &returned : ReturnedKinds) {
        if (kind == QLatin1String(returned.kind))
            return &returned;
    }
    return nullptr;
}

// A kind that moves no stock but sells goods that moved earlier on the bill
// it names: a lent-goods sale and a consignment's settlement cost what the
// goods left the room with; the settlement of goods consigned in costs what
// they entered the room with.
struct SoldKind
{
    const char *kind;
    const char *table;
    const char *sourceKind;
    bool sourceCameIn;
};

const SoldKind SoldKinds[] = {
    { "JCZXSD", "BorrowLoan", "JCD", false },
    { "WTJSD", "Trust", "WTDXD", false },
    { "STJSD", "Trust", "STDXD", true },
};

const SoldKind *soldKindOf(const QString &kind)
{
    for (const SoldKind &sold : SoldKinds) {
        if (kind == QLatin1String(sold.kind))
            return &sold;
    }
    return nullptr;
}

Currency sourceUnitCost(Connection &db, const char *table, const char *kind, const LedgerLine &line)
{
    if (line.sourceNo == 0)
        return {};
    return Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT CostPrice FROM %1 WHERE UnitSign = ? AND ListType = ? AND ListNo = ? "
                                 "AND WareCode = ? ORDER BY Id LIMIT 1")
                      .arg(QLatin1String(table)),
            { line.unitSign, QLatin1String(kind), line.sourceNo, line.wareCode }));
}

// What one unit of the ware brought into the ledger on an incoming source
// bill: the parcel price its line has as a parcel.
Currency broughtInUnitCost(Connection &db, const char *table, const char *kind, const LedgerLine &line)
{
    if (line.sourceNo == 0)
        return {};
    return Currency::fromVariant(db.scalar(
        QStringLiteral("SELECT w.ExTaxPrice FROM WareComeList w JOIN %1 t ON t.Id = w.Id WHERE w.TblName = ? "
                       "AND t.UnitSign = ? AND t.ListType = ? AND t.ListNo = ? AND t.WareCode = ? ORDER BY t.Id LIMIT 1")
            .arg(QLatin1String(table)),
        { QLatin1String(table), line.unitSign, QLatin1String(kind), line.sourceNo, line.wareCode }));
}

// Draws q from the parcels of the room, oldest (or newest) first; what they
// do not hold is costed at the room's last unit cost.
Currency costFromParcels(Connection &db, LedgerLine &line, double q, bool newestFirst, const LineRounding &r)
{
    const QString room = outRoomOf(line);
    const auto parcels = db.select(QStringLiteral("SELECT Id, TblName, LNumb, ExTaxPrice FROM WareComeList "
                                                  "WHERE StorageCode = ? AND WareCode = ? AND LNumb > 0 ORDER BY Id %1")
                                       .arg(newestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC")),
        { room, line.wareCode });
    double need = q;
    Currency total;
    for (const auto &parcel : parcels) {
        if (need <= 0)
            break;
        const double left = RoundQty(parcel.value(2).toDouble(), r);
        if (left <= 0)
            continue;
        const double given = need <= left ? need : left;
        const QString table = checkedTable(parcel.value(1).toString());
        db.exec(QStringLiteral("UPDATE %1 SET OutNumber = COALESCE(OutNumber, 0) + ? WHERE WareCode = ? AND Id = ?")
                    .arg(table),
            { given, line.wareCode, parcel.value(0).toInt() });
        line.draws.push_back({ table, parcel.value(0).toInt(), given });
        total += MoneyTimes(RoundMoney(Currency::fromVariant(parcel.value(3)), r), given, r);
        need = RoundQty(need - given, r);
    }
    if (need > 0)
        total += MoneyTimes(RoundMoney(LastUnitCost(db, line.wareCode, room), r), need, r);
    return total;
}

Currency parcelPrice(Connection &db, const LedgerLine &line)
{
    return Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT ExTaxPrice FROM WareComeList WHERE WareCode = ? AND Id = ?"),
            { line.wareCode, line.batchNo }));
}

// The unit cost of what the room holds now, 0 when it holds nothing; from
// the rows' locked read when the posting made one.
Currency heldUnitCost(Connection &db, const QString &wareCode, const QString &room, const RoomUnitCosts *heldCosts)
{
    if (heldCosts)
        return heldCosts->value({ wareCode, room });
    const auto rows = db.select(
        QStringLiteral("SELECT Numb, CostPrice FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"), { wareCode, room });
    if (rows.empty() || rows.front().value(0).toDouble() == 0)
        return {};
    return Currency::fromVariant(rows.front().value(1));
}

void costOutgoingLine(Connection &db, LedgerLine &line, WareCostMethod method, double q, const LineRounding &r,
    const RoomUnitCosts *heldCosts)
{
    Currency total;
    if (CostsFromParcelOrder(method) || (method == WareCostMethod::Parcel && !namesParcel(line, method))) {
        total = costFromParcels(db, line, q, method == WareCostMethod::LastInFirstOut, r);
    } else {
        // A moving-average line leaves at what the room's goods cost when it
        // is posted: a draft or a bill kept open may have been typed while
        // the room held goods at another cost.
        Currency unit = method == WareCostMethod::MovingAverage
            ? RoundMoney(heldUnitCost(db, line.wareCode, outRoomOf(line), heldCosts), r)
            : Currency();
        if (unit.isZero())
            unit = RoundMoney(line.costPrice, r);
        if (unit.isZero())
            unit = RoundMoney(method == WareCostMethod::Parcel ? parcelPrice(db, line)
                                                               : LastUnitCost(db, line.wareCode, outRoomOf(line)),
                r);
        total = MoneyTimes(unit, q, r);
    }
    line.cost = total;
    line.costPrice = MoneyDivided(total, q, r);
    line.costedByPosting = true;
    // A transfer at the same price enters the receiving room at what it
    // took out of the issuing one.
    if (line.listType == QLatin1String("TJDBD")) {
        line.paymentAndTax = line.cost;
        line.price = line.costPrice;
    }
}

void costReturnedLine(Connection &db, LedgerLine &line, const ReturnedKind &returned, double q, const LineRounding &r)
{
    Currency unit = RoundMoney(sourceUnitCost(db, returned.table, returned.sourceKind, line), r);
    if (unit.isZero())
        unit = RoundMoney(LastUnitCost(db, line.wareCode, inRoomOf(line)), r);
    const Currency amount = MoneyTimes(unit, q, r);
    if (returned.costInPayment) {
        line.price = unit;
        line.paymentAndTax = amount;
    } else {
        line.costPrice = unit;
        line.cost = amount;
    }
    line.costedByPosting = true;
}

} // namespace

Currency LastUnitCost(Connection &db, const QString &wareCode, const QString &room)
{
    const Currency roomCost = Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT CostPrice FROM TblNearCost WHERE WareCode = ? AND StorageCode = ?"),
            { wareCode, room }));
    if (!roomCost.isZero())
        return roomCost;
    const Currency purchased = Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT NearStockPrice FROM NearStockPrice WHERE WareCode = ?"), { wareCode }));
    if (!purchased.isZero())
        return purchased;
    return Currency::fromVariant(
        db.scalar(QStringLiteral("SELECT BuyPrice FROM WareFile WHERE WareCode = ?"), { wareCode }));
}

void CheckPostedStock(Connection &db, const PostedLines &lines, bool negativeStockAllowed, const LineRounding &r,
    const RoomStock *roomStock)
{
    struct Need
    {
        QString ware;
        QString room;
        QString parcelTable;
        int parcelId = 0;
        double quantity = 0;
        QString message;
    };
    std::vector<Need> needs;
    QHash<QString, size_t> index;
    for (const auto &[line, method] : lines) {
        if (!leavesRoom(line))
            continue;
        const double q = RoundQty(line.numb, r);
        const QString message = StockLimitMessage(method, negativeStockAllowed);
        if (q <= 0 || message.isEmpty())
            continue;
        const bool parcel = namesParcel(line, method);
        const QString key = parcel
            ? QStringLiteral("P") + checkedTable(line.pTblName) + QChar(0) + QString::number(line.batchNo) + QChar(0)
                + outRoomOf(line)
            : QStringLiteral("R") + line.wareCode + QChar(0) + outRoomOf(line);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, needs.size());
            needs.push_back({ line.wareCode, outRoomOf(line), parcel ? checkedTable(line.pTblName) : QString(),
                parcel ? line.batchNo : 0, 0, message });
        }
        needs[*it].quantity = RoundQty(needs[*it].quantity + q, r);
    }
    // What the ledger holds, read for all the needs at once.
    QStringList wares;
    QStringList parcelIds;
    for (const Need &need : needs) {
        if (need.parcelId != 0)
            parcelIds << QString::number(need.parcelId);
        else
            wares << need.ware;
    }
    QHash<QString, double> held;
    const auto sumInto = [&held](const QString &key, const QVariant &quantity) {
        held[key] += quantity.isNull() ? 0.0 : quantity.toDouble();
    };
    if (roomStock) {
        for (auto room = roomStock->constBegin(); room != roomStock->constEnd(); ++room)
            held[QStringLiteral("R") + room.key().first + QChar(0) + keyText(room.key().second)] += room.value();
    } else {
        ForEachKeyChunk(wares, [&](const QString &marks, const QVariantList &params) {
            for (const QVariantList &row : db.rowValues(
                     QStringLiteral("SELECT WareCode, StorageCode, Numb FROM TblNearCost WHERE WareCode IN (%1)")
                         .arg(marks),
                     params))
                sumInto(
                    QStringLiteral("R") + row.at(0).toString() + QChar(0) + keyText(row.at(1).toString()), row.at(2));
        });
    }
    ForEachKeyChunk(parcelIds, [&](const QString &marks, const QVariantList &params) {
        QVariantList ids;
        for (const QVariant &id : params)
            ids << id.toInt();
        // A parcel gives only to lines that leave the room it lies in.
        for (const QVariantList &row : db.rowValues(
                 QStringLiteral("SELECT WareCode, Id, LNumb, StorageCode FROM WareComeList WHERE Id IN (%1)").arg(marks),
                 ids))
            sumInto(QStringLiteral("P") + row.at(0).toString() + QChar(0) + QString::number(row.at(1).toInt())
                    + QChar(0) + keyText(row.at(3).toString()),
                row.at(2));
    });
    for (const Need &need : needs) {
        const QString key = need.parcelId != 0
            ? QStringLiteral("P") + need.ware + QChar(0) + QString::number(need.parcelId) + QChar(0) + need.room
            : QStringLiteral("R") + need.ware + QChar(0) + need.room;
        const double stock = RoundQty(held.value(key), r);
        if (RoundQty(stock - need.quantity, r) >= 0)
            continue;
        const QString name
            = db.scalar(QStringLiteral("SELECT WareName FROM WareFile WHERE WareCode = ?"), { need.ware })
                  .toString()
                  .trimmed();
        throw StockShortage(
            need.message + GeneralNumberText(stock) + QStringLiteral("\n") + need.ware + QStringLiteral(" ") + name);
    }
}

void CostPostedLine(
    Connection &db, LedgerLine &line, WareCostMethod method, const LineRounding &r, const RoomUnitCosts *heldCosts)
{
    const double q = RoundQty(line.numb, r);
    if (q <= 0)
        return;
    if (leavesRoom(line)) {
        if (RoundMoney(line.cost, r).isZero() || method == WareCostMethod::MovingAverage)
            costOutgoingLine(db, line, method, q, r, heldCosts);
        return;
    }
    // A cost adjustment takes out the value the room holds for its quantity;
    // the quantity itself stays, so no parcel is drawn.
    if (line.listType == QLatin1String("SPTJD")) {
        if (RoundMoney(line.cost, r).isZero()) {
            Currency unit = RoundMoney(line.costPrice, r);
            if (unit.isZero())
                unit = RoundMoney(LastUnitCost(db, line.wareCode, outRoomOf(line)), r);
            line.costPrice = unit;
            line.cost = MoneyTimes(unit, q, r);
            line.costedByPosting = true;
        }
        return;
    }
    if (const ReturnedKind *returned = returnedKindOf(line.listType)) {
        const Currency held = returned->costInPayment ? line.paymentAndTax : line.cost;
        if (RoundMoney(held, r).isZero())
            costReturnedLine(db, line, *returned, q, r);
        return;
    }
    if (const SoldKind *sold = soldKindOf(line.listType); sold && RoundMoney(line.cost, r).isZero()) {
        const Currency unit = sold->sourceCameIn ? broughtInUnitCost(db, sold->table, sold->sourceKind, line)
                                                 : sourceUnitCost(db, sold->table, sold->sourceKind, line);
        line.costPrice = RoundMoney(unit, r);
        line.cost = MoneyTimes(line.costPrice, q, r);
        line.costedByPosting = true;
    }
}

void RecordParcelDraws(Connection &db, int lineId, const std::vector<ParcelTake> &draws)
{
    if (draws.empty())
        return;
    // A line draws each parcel once, so one statement holds all its draws;
    // a cost repair that draws for the line again adds to them.
    QStringList rows;
    QVariantList values;
    for (const ParcelTake &take : draws) {
        rows << QStringLiteral("(?, ?, ?, ?)");
        values << lineId << take.table << take.id << take.quantity;
    }
    db.exec(QStringLiteral(
                "INSERT INTO ParcelDraw (LineId, ParcelTable, ParcelId, Numb) VALUES %1 "
                "ON CONFLICT (LineId, ParcelTable, ParcelId) DO UPDATE SET Numb = ParcelDraw.Numb + excluded.Numb")
                .arg(rows.join(u',')),
        values);
}

void GiveBackParcelDraws(Connection &db, int lineId)
{
    for (const auto &row : db.select(
             QStringLiteral("SELECT ParcelTable, ParcelId, Numb FROM ParcelDraw WHERE LineId = ? ORDER BY ParcelId"),
             { lineId }))
        db.exec(QStringLiteral("UPDATE %1 SET OutNumber = COALESCE(OutNumber, 0) - ? WHERE Id = ?")
                    .arg(checkedTable(row.value(0).toString())),
            { row.value(2).toDouble(), row.value(1).toInt() });
    db.exec(QStringLiteral("DELETE FROM ParcelDraw WHERE LineId = ?"), { lineId });
}
