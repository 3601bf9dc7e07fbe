/*
 * Replays outgoing lines against the parcels of their ware and room to work out what each line
 * took. It first loads the draws already kept, then builds the parcels with the quantity still
 * open to be drawn, and last walks OutList by Id, lowering those capacities as it goes. Each line
 * therefore depends on the ones before it, and both tables must be read in Id order. Wares costed
 * by moving average are left out throughout.
 */
#include "core/ParcelDrawReplay.h"

#include "core/BillKinds.h"
#include "core/LineArithmetic.h"
#include "core/StockCosting.h"
#include "core/StockPostingLedger.h"
#include "core/WareCostMethod.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <vector>

using platform::db::Connection;

namespace {

struct Parcel
{
    int id = 0;
    QString table;
    double capacity = 0; // what may still be counted as drawn from it
};

struct Outgoing
{
    int id = 0;
    QString table;
    double quantity = 0;
    int namedParcel = 0;
};

// The null character keeps the two codes apart: ware "A1" with room "2" and ware "A" with room
// "12" get different keys.
QString roomKey(const QString &ware, const QString &room)
{
    return ware + QChar(0) + room;
}

LineRounding setRounding(Connection &db)
{
    LineRounding rounding;
    const QVariant len = db.scalar(QStringLiteral("SELECT NumberLen FROM SysData WHERE Id = 1"));
    // A missing or null setting leaves the default length of LineRounding in place.
    if (!len.isNull())
        rounding.numberLen = len.toInt();
    return rounding;
}

// The parcel a lot line names, when it names one of the stock tables.
int namedParcelOf(Connection &db, const QString &table, int lineId, int batchNo)
{
    if (batchNo == 0)
        return 0;
    // A table name cannot be a bound parameter, so it goes into the SQL text; the caller passes
    // only a name that StockTableName returned.
    const QString named
        = db.scalar(QStringLiteral("SELECT PTblName FROM %1 WHERE Id = ?").arg(table), { lineId }).toString();
    return StockTableName(named.trimmed()).isEmpty() ? 0 : batchNo;
}

} // namespace

int DeriveParcelDraws(Connection &db)
{
    const LineRounding rounding = setRounding(db);
    QStringList wares;
    for (const auto &row : db.select(QStringLiteral("SELECT WareCode FROM WareFile ORDER BY WareCode")))
        wares << row.value(0).toString();
    const QHash<QString, WareCostMethod> methods = WarePriceMethods(db, wares);
    const auto drawsFromParcels = [&](const QString &ware) {
        return methods.value(ware) != WareCostMethod::MovingAverage;
    };

    // Summed, since several lines may have drawn from one parcel. The table is part of the key
    // along with the id.
    QHash<QString, double> keptDraws; // table + id: what the set already keeps as drawn
    QSet<int> linesWithDraws;
    for (const auto &row : db.select(QStringLiteral("SELECT LineId, ParcelTable, ParcelId, Numb FROM ParcelDraw"))) {
        linesWithDraws.insert(row.value(0).toInt());
        keptDraws[row.value(1).toString() + QString::number(row.value(2).toInt())] += row.value(3).toDouble();
    }

    std::map<QString, std::vector<Parcel>> parcels; // by ware and room, in posting order
    // Finds a parcel by id as its room key and its index there. An index stays right while the
    // room's vector grows, where a pointer would not.
    QHash<int, std::pair<QString, size_t>> parcelPlace;
    for (const auto &row : db.select(QStringLiteral("SELECT Id, TblName, WareCode, StorageCode, OutNumber "
                                                    "FROM WareComeList ORDER BY Id"))) {
        const QString ware = row.value(2).toString();
        if (!drawsFromParcels(ware))
            continue;
        const QString table = row.value(1).toString();
        const int id = row.value(0).toInt();
        // Capacity is what went out and has no draw yet, not what is still in stock: OutNumber 10
        // with 4 already kept leaves 6. A negative result counts as 0 below.
        const double out = RoundQty(row.value(4).toDouble() - keptDraws.value(table + QString::number(id)), rounding);
        auto &room = parcels[roomKey(ware, row.value(3).toString())];
        parcelPlace.insert(id, { roomKey(ware, row.value(3).toString()), room.size() });
        room.push_back({ id, table, out > 0 ? out : 0 });
    }

    int derived = 0;
    for (const auto &row : db.select(QStringLiteral("SELECT Id, TblName, WareCode, StoreRoomCode, Numb, BatchNo, "
                                                    "ListType FROM OutList ORDER BY Id"))) {
        const QString ware = row.value(2).toString();
        const int lineId = row.value(0).toInt();
        double need = RoundQty(row.value(4).toDouble(), rounding);
        // Lines with a zero or negative quantity take nothing from a parcel.
        if (!drawsFromParcels(ware) || need <= 0)
            continue;
        const WareCostMethod method = methods.value(ware);
        const QString lineTable = StockTableName(row.value(1).toString());
        const int namedParcel = method == WareCostMethod::Parcel && !lineTable.isEmpty()
            && DrawsFromParcel(row.value(6).toString())
            ? namedParcelOf(db, lineTable, lineId, row.value(5).toInt())
            : 0;
        if (namedParcel != 0) {
            // Its goods come back through its red copy; it only uses up its parcel.
            const auto place = parcelPlace.find(namedParcel);
            if (place != parcelPlace.end()) {
                Parcel &parcel = parcels[place->first][place->second];
                // The capacity is lowered although no draw is recorded, so that later lines cannot
                // claim the same goods. It stops at 0.
                parcel.capacity = RoundQty(std::max(0.0, parcel.capacity - need), rounding);
            }
            continue;
        }
        // The kept draws of this line were already taken off the capacities above, so replaying it
        // would count them twice.
        if (linesWithDraws.contains(lineId))
            continue;
        auto &room = parcels[roomKey(ware, row.value(3).toString())];
        std::vector<ParcelTake> draws;
        // Takes as much as one parcel can give and carries the rest to the next. A need of 8
        // against capacities 5 and 6, oldest first, takes 5 and then 3, leaving 0 and 3; newest
        // first it takes 6 and then 2, leaving 3 in the older one.
        const auto take = [&](Parcel &parcel) {
            // A parcel with an id not below the line's was posted after it and cannot have
            // supplied it.
            if (need <= 0 || parcel.id >= lineId || parcel.capacity <= 0)
                return;
            const double given = need <= parcel.capacity ? need : parcel.capacity;
            parcel.capacity = RoundQty(parcel.capacity - given, rounding);
            need = RoundQty(need - given, rounding);
            draws.push_back({ parcel.table, parcel.id, given });
        };
        if (method == WareCostMethod::LastInFirstOut) {
            for (auto it = room.rbegin(); it != room.rend(); ++it)
                take(*it);
        } else {
            for (Parcel &parcel : room)
                take(parcel);
        }
        // A line that found no parcel gets no record and is not counted. One that was covered only
        // in part is recorded with what it found.
        if (draws.empty())
            continue;
        RecordParcelDraws(db, lineId, draws);
        ++derived;
    }
    return derived;
}
