#include "core/StockPostingLedger.h"

#include "core/BillKinds.h"
#include "core/StockCosting.h"
#include "platform/app/AppError.h"

#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

using platform::Currency;
using platform::db::Connection;

namespace {

// Ledger keys are never null: a line without room, batch or date meets the
// row of the empty text.
QString keyText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("") : value.toString();
}

double numberOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

Currency amountOf(const LedgerLine &line, StockAmount basis, const LineRounding &r)
{
    switch (basis) {
    case StockAmount::GoodsLessAgio:
        return RoundMoney(line.paymentForGoods, r) - RoundMoney(line.agioSum, r);
    case StockAmount::Payment:
        return RoundMoney(line.paymentAndTax, r);
    case StockAmount::Cost:
        return RoundMoney(line.cost, r);
    case StockAmount::None:
        break;
    }
    return {};
}

// Rows per multi-row statement: a few hundred bound values at most, since
// Qt's SQLite driver finds each value's place by a walk over all of them.
constexpr int RowsPerStatement = 100;

QString rowMarks(int count, const QString &row)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << row;
    return rows.join(QLatin1Char(','));
}

QString checkedParcelTable(const QString &name)
{
    // The table name comes from the line: only the four bill tables are
    // accepted, so it can be written into the statement.
    const QString table = StockTableName(name.trimmed());
    if (table.isEmpty())
        throw platform::DatabaseError(QStringLiteral("unknown parcel table '%1'").arg(name));
    return table;
}

struct RoomMove
{
    QString ware;
    QString room;
    double quantity = 0;
    Currency amount;
};

struct BatchMove
{
    QString ware;
    QString room;
    QString batchNo;
    QString productDate;
    double quantity = 0;
    double usefulLife = 0;
};

} // namespace

LedgerLine LedgerLineFrom(const QString &table, const std::function<QVariant(const QString &)> &value)
{
    LedgerLine line;
    line.table = StockTableName(table);
    const bool movement = line.table == QLatin1String("BorrowLoan");
    line.listType = textOf(value(QStringLiteral("ListType")));
    line.wareCode = textOf(value(QStringLiteral("WareCode")));
    line.numb = numberOf(value(QStringLiteral("Numb")));
    line.paymentAndTax = Currency::fromVariant(value(QStringLiteral("PaymentAndTax")));
    if (!movement) {
        line.paymentForGoods = Currency::fromVariant(value(QStringLiteral("PaymentForGoods")));
        line.agioSum = Currency::fromVariant(value(QStringLiteral("AgioSum")));
    }
    line.cost = Currency::fromVariant(value(QStringLiteral("Cost")));
    line.costPrice = Currency::fromVariant(value(QStringLiteral("CostPrice")));
    line.unitSign = value(QStringLiteral("UnitSign")).toInt();
    line.sourceNo = value(QStringLiteral("SourceNo")).toInt();
    line.batchNo = value(QStringLiteral("BatchNo")).toInt();
    line.pTblName = textOf(value(QStringLiteral("PTblName")));
    line.batchNumb = textOf(value(QStringLiteral("BatchNumb")));
    line.validDate = textOf(value(QStringLiteral("ValidDate")));
    line.usefulLife = numberOf(value(QStringLiteral("UsefulLife")));
    if (movement) {
        line.price = Currency::fromVariant(value(QStringLiteral("Price")));
        line.comeStorageCode = textOf(value(QStringLiteral("ComeStorageCode")));
        line.outStorageCode = textOf(value(QStringLiteral("OutStorageCode")));
    } else {
        line.storageCode = textOf(value(QStringLiteral("StorageCode")));
    }
    return line;
}

WareCostMethod WarePriceMethod(Connection &db, const QString &wareCode)
{
    return WareCostMethodOf(
        db.scalar(QStringLiteral("SELECT PriceMethod FROM WareFile WHERE WareCode = ?"), { wareCode }).toString());
}

struct LedgerPosting::Private
{
    Connection &db;
    LineRounding rounding;
    PostingChecks checks;
    PostedLines lines;
    size_t appliedLines = 0;
    // Keys in the order the lines first named them.
    std::vector<RoomMove> rooms;
    QHash<QString, int> roomIndex;
    std::vector<BatchMove> batches;
    QHash<QString, int> batchIndex;
    std::vector<std::pair<QString, int>> parcels; // table, parcel id
    std::vector<double> parcelQuantities;
    QStringList averagedWares;
    std::optional<RoomStock> lockedStock; // the rooms of averagedWares, read as they were locked
    RoomUnitCosts lockedCosts; // and the unit costs of those that hold goods

    QString moveRoomRow(const QString &ware, const QString &room, double quantity, Currency amount)
    {
        const QString roomKey = ware + QChar(0) + keyText(room);
        auto it = roomIndex.find(roomKey);
        if (it == roomIndex.end()) {
            it = roomIndex.insert(roomKey, int(rooms.size()));
            rooms.push_back({ ware, keyText(room), 0, {} });
        }
        rooms[*it].quantity += quantity;
        rooms[*it].amount += amount;
        return roomKey;
    }

    void moveRoom(const LedgerLine &line, const QString &room, double quantity, Currency amount)
    {
        const QString roomKey = moveRoomRow(line.wareCode, room, quantity, amount);
        const QString batchKey = roomKey + QChar(0) + keyText(line.batchNumb) + QChar(0) + keyText(line.validDate);
        auto bt = batchIndex.find(batchKey);
        if (bt == batchIndex.end()) {
            bt = batchIndex.insert(batchKey, int(batches.size()));
            batches.push_back({ line.wareCode, keyText(room), keyText(line.batchNumb), keyText(line.validDate), 0, 0 });
        }
        batches[*bt].quantity += quantity;
        // The batch row takes the shelf life of the line that moved it last.
        batches[*bt].usefulLife = line.usefulLife;
    }

    void drawParcel(const LedgerLine &line, double quantity)
    {
        if (line.batchNo == 0 || line.pTblName.trimmed().isEmpty())
            return; // no parcel was chosen for the line
        parcels.emplace_back(checkedParcelTable(line.pTblName), line.batchNo);
        parcelQuantities.push_back(quantity);
    }

    void sortByKeys()
    {
        std::vector<size_t> order(parcels.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [this](size_t a, size_t b) { return parcels[a] < parcels[b]; });
        std::vector<std::pair<QString, int>> sortedParcels;
        std::vector<double> sortedQuantities;
        for (const size_t i : order) {
            sortedParcels.push_back(parcels[i]);
            sortedQuantities.push_back(parcelQuantities[i]);
        }
        parcels = std::move(sortedParcels);
        parcelQuantities = std::move(sortedQuantities);
        std::sort(rooms.begin(), rooms.end(),
            [](const RoomMove &a, const RoomMove &b) { return std::tie(a.ware, a.room) < std::tie(b.ware, b.room); });
        std::sort(batches.begin(), batches.end(), [](const BatchMove &a, const BatchMove &b) {
            return std::tie(a.ware, a.room, a.batchNo, a.productDate)
                < std::tie(b.ware, b.room, b.batchNo, b.productDate);
        });
        averagedWares.sort();
    }

    // The averages touch every room of a ware, the rooms this posting does
    // not move included; their rows are locked up front, in key order, before
    // the stock is read or a parcel drawn, so no later statement waits for a
    // row another posting holds while that one waits for ours, and two
    // postings of one ware check and cost its stock one after the other.
    // SQLite runs one writer at a time and needs no row locks.
    // The locking statement also reads the rooms' quantities, so that the
    // stock check under the locks asks the server nothing more.
    void lockRoomRows()
    {
        lockedStock.reset();
        lockedCosts.clear();
        if (!db.isPostgres())
            return;
        RoomStock stock;
        ForEachKeyChunk(averagedWares, [&](const QString &marks, const QVariantList &params) {
            for (const QVariantList &row :
                db.rowValues(QStringLiteral("SELECT WareCode, StorageCode, Numb, CostPrice FROM TblNearCost "
                                            "WHERE WareCode IN (%1) ORDER BY WareCode, StorageCode FOR UPDATE")
                                 .arg(marks),
                    params)) {
                const std::pair<QString, QString> key { row.at(0).toString(), row.at(1).toString() };
                stock[key] += numberOf(row.at(2));
                if (numberOf(row.at(2)) != 0)
                    lockedCosts[key] = Currency::fromVariant(row.at(3));
            }
        });
        lockedStock = std::move(stock);
    }

    void move(const LedgerLine &line, WareCostMethod method)
    {
        const LineRounding &r = rounding;
        const QString &kind = line.listType;
        const StockEffect effect = StockEffectOfKind(kind);
        const double q = RoundQty(line.numb, r);
        if (method == WareCostMethod::Parcel && DrawsFromParcel(kind))
            drawParcel(line, q);
        if (effect == StockEffect::None)
            return;
        const bool movement = line.table == QLatin1String("BorrowLoan");
        const QString inRoom = movement ? line.comeStorageCode : line.storageCode;
        const QString outRoom = movement ? line.outStorageCode : line.storageCode;
        // A transfer leaves the issuing room and enters the receiving one; a
        // cost adjustment takes the old cost out of the room and puts the new
        // amount in, so its quantity stays.
        if (effect == StockEffect::Out || effect == StockEffect::OutThenIn)
            moveRoom(line, outRoom, -q, -amountOf(line, OutAmountOfKind(kind), r));
        if (effect == StockEffect::In || effect == StockEffect::OutThenIn)
            moveRoom(line, inRoom, q, amountOf(line, InAmountOfKind(kind), r));
    }

    void applyRooms()
    {
        for (size_t from = 0; from < rooms.size(); from += RowsPerStatement) {
            const size_t to = std::min(rooms.size(), from + RowsPerStatement);
            QVariantList params;
            for (size_t i = from; i < to; ++i)
                params << rooms[i].ware << rooms[i].room << rooms[i].quantity << rooms[i].amount.toVariant();
            db.rowValues(
                QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) VALUES %1 "
                               "ON CONFLICT (WareCode, StorageCode) DO UPDATE SET "
                               "Numb = TblNearCost.Numb + excluded.Numb, Cost = TblNearCost.Cost + excluded.Cost")
                    .arg(rowMarks(int(to - from), QStringLiteral("(?, ?, ?, 0, ?)"))),
                params);
        }
    }

    void applyBatches()
    {
        for (size_t from = 0; from < batches.size(); from += RowsPerStatement) {
            const size_t to = std::min(batches.size(), from + RowsPerStatement);
            QVariantList params;
            for (size_t i = from; i < to; ++i) {
                const BatchMove &b = batches[i];
                params << b.ware << b.room << b.batchNo << b.productDate << b.quantity << b.usefulLife;
            }
            db.rowValues(
                QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, "
                               "UsefulLife) VALUES %1 "
                               "ON CONFLICT (WareCode, StorageCode, BatchNo, ProductDate) DO UPDATE SET "
                               "Numb = StorageBatchTbl.Numb + excluded.Numb, UsefulLife = excluded.UsefulLife")
                    .arg(rowMarks(int(to - from), QStringLiteral("(?, ?, ?, ?, ?, ?)"))),
                params);
        }
    }

    // On a server the rooms, the batches and the unit costs are written by
    // one statement while the wares' rows are locked, so the locks wait on
    // one round trip, not three. A moved room takes its unit cost in its own
    // upsert (the same value over quantity the averages give); the other
    // rooms of its wares are averaged by the statement itself, which does
    // not see the rows its upsert writes. The count of the upsert's rows
    // gates the update, so every posting writes all its rooms before its
    // batches: the server otherwise orders the two steps by what the update
    // finds, and two first postings of the same wares, whose rows no lock
    // held yet, could each wait on the other's.
    bool applyAtOnce()
    {
        if (!db.isPostgres() || rooms.empty() || int(rooms.size()) > RowsPerStatement
            || int(batches.size()) > RowsPerStatement || averagedWares.size() > RowsPerStatement)
            return false;
        QVariantList params;
        for (const RoomMove &room : rooms)
            params << room.ware << room.room << room.quantity << room.amount.toVariant();
        for (const BatchMove &b : batches)
            params << b.ware << b.room << b.batchNo << b.productDate << b.quantity << b.usefulLife;
        for (const QString &ware : averagedWares)
            params << ware;
        const QString batchStep = batches.empty()
            ? QString()
            : QStringLiteral(
                ", b AS (INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, UsefulLife) "
                "VALUES %1 ON CONFLICT (WareCode, StorageCode, BatchNo, ProductDate) DO UPDATE SET "
                "Numb = StorageBatchTbl.Numb + excluded.Numb, UsefulLife = excluded.UsefulLife)")
                  .arg(rowMarks(int(batches.size()), QStringLiteral("(?, ?, ?, ?, ?, ?)")));
        db.rowValues(
            QStringLiteral(
                "WITH r AS (INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                "SELECT w, s, n, CASE WHEN n <> 0 AND c <> 0 THEN ROUND(CAST(c * 1.0 / n AS NUMERIC), 4) ELSE 0 END, c "
                "FROM (VALUES %1) AS v (w, s, n, c) "
                "ON CONFLICT (WareCode, StorageCode) DO UPDATE SET "
                "Numb = TblNearCost.Numb + excluded.Numb, Cost = TblNearCost.Cost + excluded.Cost, "
                "CostPrice = CASE WHEN TblNearCost.Numb + excluded.Numb <> 0 AND TblNearCost.Cost + excluded.Cost <> 0 "
                "THEN ROUND(CAST((TblNearCost.Cost + excluded.Cost) * 1.0 / (TblNearCost.Numb + excluded.Numb) "
                "AS NUMERIC), 4) ELSE TblNearCost.CostPrice END "
                "RETURNING WareCode, StorageCode)%2 "
                "UPDATE TblNearCost SET CostPrice = ROUND(CAST(Cost * 1.0 / Numb AS NUMERIC), 4) "
                "WHERE (SELECT count(*) FROM r) >= 0 AND WareCode IN (%3) AND Numb <> 0 AND Cost <> 0 "
                "AND NOT EXISTS (SELECT 1 FROM r "
                "WHERE r.WareCode = TblNearCost.WareCode AND r.StorageCode = TblNearCost.StorageCode)")
                .arg(rowMarks(int(rooms.size()),
                         QStringLiteral("(CAST(? AS VARCHAR(24)), CAST(? AS VARCHAR(24)), CAST(? AS DOUBLE PRECISION), "
                                        "CAST(? AS NUMERIC(19,4)))")),
                    batchStep, rowMarks(int(averagedWares.size()), QStringLiteral("?"))),
            params);
        return true;
    }

    void applyAverages()
    {
        // The unit cost of every room of the ware, whatever its cost method,
        // is its value over its quantity; a row whose quantity or cost is 0
        // keeps its last unit cost.
        ForEachKeyChunk(averagedWares, [this](const QString &marks, const QVariantList &params) {
            db.rowValues(
                QStringLiteral("UPDATE TblNearCost SET CostPrice = ROUND(CAST(Cost * 1.0 / Numb AS NUMERIC), 4) "
                               "WHERE WareCode IN (%1) AND Numb <> 0 AND Cost <> 0")
                    .arg(marks),
                params);
        });
    }
};

LedgerPosting::LedgerPosting(Connection &db, const LineRounding &rounding)
    : d(new Private { db, rounding, {}, {}, 0, {}, {}, {}, {}, {}, {}, {}, {}, {} })
{
}

LedgerPosting::~LedgerPosting() = default;

void LedgerPosting::setChecks(const PostingChecks &checks)
{
    d->checks = checks;
}

int LedgerPosting::add(const LedgerLine &line, WareCostMethod method)
{
    d->lines.emplace_back(line, method);
    return int(d->lines.size()) - 1;
}

const LedgerLine &LedgerPosting::line(int index) const
{
    return d->lines.at(size_t(index)).first;
}

void LedgerPosting::addCost(const QString &wareCode, const QString &room, Currency amount)
{
    if (!amount.isZero())
        d->moveRoomRow(wareCode, room, 0, amount);
}

void LedgerPosting::apply()
{
    // Every posting takes its row locks in one order: the room rows of its
    // wares, then parcels, then the batch rows, each sorted by its key. Two
    // postings then never wait for each other in a circle, whatever order
    // their lines name the wares in.
    PostedLines fresh(d->lines.begin() + qsizetype(d->appliedLines), d->lines.end());
    QSet<QString> wares(d->averagedWares.begin(), d->averagedWares.end());
    for (const auto &[line, method] : fresh)
        wares.insert(line.wareCode);
    for (const RoomMove &move : d->rooms)
        wares.insert(move.ware);
    d->averagedWares = QStringList(wares.begin(), wares.end());
    d->averagedWares.sort();
    d->lockRoomRows();
    if (d->checks.checkStock)
        CheckPostedStock(
            d->db, fresh, d->checks.negativeStockAllowed, d->rounding, d->lockedStock ? &*d->lockedStock : nullptr);
    for (size_t i = d->appliedLines; i < d->lines.size(); ++i) {
        auto &[line, method] = d->lines[i];
        if (d->checks.costLines)
            CostPostedLine(d->db, line, method, d->rounding, d->lockedStock ? &d->lockedCosts : nullptr);
        d->move(line, method);
    }
    d->appliedLines = d->lines.size();
    d->sortByKeys();
    for (size_t i = 0; i < d->parcels.size(); ++i) {
        d->db.exec(QStringLiteral("UPDATE %1 SET OutNumber = COALESCE(OutNumber, 0) + ? WHERE Id = ?")
                       .arg(d->parcels[i].first),
            { d->parcelQuantities[i], d->parcels[i].second });
    }
    if (!d->applyAtOnce()) {
        d->applyRooms();
        d->applyBatches();
        d->applyAverages();
    }
    d->parcels.clear();
    d->parcelQuantities.clear();
    d->rooms.clear();
    d->roomIndex.clear();
    d->batches.clear();
    d->batchIndex.clear();
    d->averagedWares.clear();
}

void PostLedgerLine(Connection &db, const LedgerLine &line, WareCostMethod method, const LineRounding &r)
{
    LedgerPosting posting(db, r);
    posting.add(line, method);
    posting.apply();
}

void ForEachKeyChunk(
    const QStringList &keys, const std::function<void(const QString &marks, const QVariantList &params)> &run)
{
    QStringList unique = keys;
    unique.removeDuplicates();
    for (qsizetype from = 0; from < unique.size(); from += RowsPerStatement) {
        const QStringList part = unique.mid(from, RowsPerStatement);
        QVariantList params;
        params.reserve(part.size());
        for (const QString &key : part)
            params << key;
        run(rowMarks(int(part.size()), QStringLiteral("?")), params);
    }
}

QHash<QString, WareCostMethod> WarePriceMethods(Connection &db, const QStringList &wareCodes)
{
    QHash<QString, WareCostMethod> methods;
    ForEachKeyChunk(wareCodes, [&](const QString &marks, const QVariantList &params) {
        for (const QVariantList &row :
            db.rowValues(
                QStringLiteral("SELECT WareCode, PriceMethod FROM WareFile WHERE WareCode IN (%1)").arg(marks), params))
            methods.insert(row.at(0).toString(), WareCostMethodOf(row.at(1).toString()));
    });
    return methods;
}

int TakeLineId(Connection &db)
{
    return TakeLineIds(db, 1);
}

int TakeLineIds(Connection &db, int count)
{
    return db.scalar(QStringLiteral("UPDATE TBLpm SET MaxId = MaxId + ? RETURNING MaxId"), { count }).toInt() - count
        + 1;
}

void RebuildLedgerFromOpeningBalances(Connection &db)
{
    db.exec(QStringLiteral("DELETE FROM TblNearCost"));
    db.exec(QStringLiteral("DELETE FROM StorageBatchTbl"));
    db.exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                           "SELECT Code, COALESCE(StoreRoomCode, ''), SUM(COALESCE(Num, 0)), MAX(COALESCE(Price, 0)), "
                           "SUM(COALESCE(Qian, 0)) FROM Initializtion WHERE Type = 'StorageWare' "
                           "GROUP BY Code, COALESCE(StoreRoomCode, '')"));
    db.exec(QStringLiteral(
        "INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb, UsefulLife) "
        "SELECT WareCode, COALESCE(StoreRoomCode, ''), COALESCE(BatchNumber, ''), COALESCE(Valid, ''), "
        "SUM(COALESCE(InitNumber, 0)), COALESCE(MAX(UsefulLife), 0) FROM InitWareBatch "
        "WHERE Type = 'StorageWare' "
        "GROUP BY WareCode, COALESCE(StoreRoomCode, ''), COALESCE(BatchNumber, ''), COALESCE(Valid, '')"));
}

void RemoveEmptyBatches(Connection &db)
{
    db.exec(QStringLiteral("DELETE FROM StorageBatchTbl WHERE Numb = 0"));
}
