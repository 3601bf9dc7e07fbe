/*
 * Fills the cost fields of the current bill line from the cost method of its ware. Outgoing lines
 * are costed by CompleteOutgoingCost when the ware is chosen and adjusted by MoveOutgoingCost when
 * the room changes; returned lines go through CompleteReturnedCost. The functions change the data
 * set's current row, so the caller must stand on the right line first. Where a total is worked
 * out, the unit cost is written before it, because the total is computed from the line itself.
 */
#include "bills/LineCost.h"

#include "core/BillEngine.h"
#include "core/LineArithmetic.h"
#include "core/StockChoice.h"
#include "core/StockPostingLedger.h"
#include "platform/dataset/DataSet.h"

namespace {

// The cost follows the quantity at the unit cost the line now has.
void costAtItsPrice(platform::DataSet &lines)
{
    const platform::Currency cost = LineAmount(lines.fieldByName(QStringLiteral("CostPrice")).asCurrency(),
        lines.fieldByName(QStringLiteral("Numb")).asFloat(), LoginRounding());
    platform::Field &field = lines.fieldByName(QStringLiteral("Cost"));
    // An equal cost is not written again, but a null field is filled even when the cost comes to
    // 0.
    if (field.isNull() || field.asCurrency() != cost)
        field.setValue(cost);
}

// A parcel lies in one room: a line that leaves another keeps none of it.
void dropParcelOfAnotherRoom(platform::DataSet &lines, platform::db::Connection &db, const QString &room)
{
    const int parcel = lines.fieldByName(QStringLiteral("BatchNo")).asInteger();
    // Parcel number 0 means that none was picked; such a line keeps its other cost fields
    // untouched.
    if (parcel == 0 || ParcelLiesIn(db, parcel, room))
        return;
    // These five fields describe one parcel and are cleared together, so that no price or
    // remainder of the old parcel stays behind.
    lines.setValue(QStringLiteral("BatchNo"), 0);
    lines.setValue(QStringLiteral("OutNumber"), 0.0);
    lines.setValue(QStringLiteral("PTblName"), QString());
    lines.setValue(QStringLiteral("CostPrice"), platform::Currency());
    lines.setValue(QStringLiteral("Cost"), platform::Currency());
}

} // namespace

bool ParcelLiesIn(platform::db::Connection &db, int parcelId, const QString &room)
{
    return db.exists(
        QStringLiteral("SELECT 1 FROM WareComeList WHERE Id = ? AND StorageCode = ?"), { parcelId, room.trimmed() });
}

void CompleteOutgoingCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room, const QString &roomName)
{
    const WareCostMethod method = WarePriceMethod(db, wareCode);
    if (method == WareCostMethod::Parcel) {
        // The old parcel is checked before the user picks, because a pick closed without a choice
        // returns early and would otherwise leave a parcel of another room on the line.
        dropParcelOfAnotherRoom(lines, db, room);
        SelectStockLot(wareCode, lines.fieldByName(QStringLiteral("WareName")).asString(), room, roomName);
        // Left without a choice, the line keeps what it had.
        if (PickedLotId == 0)
            return;
        // The pick arrives in shared PickedLot variables instead of a return value, so they are
        // copied at once, before another pick can replace them.
        lines.setValue(QStringLiteral("CostPrice"), PickedLotPrice);
        lines.setValue(QStringLiteral("BatchNo"), PickedLotId);
        lines.setValue(QStringLiteral("OutNumber"), PickedLotQty);
        lines.setValue(QStringLiteral("PTblName"), PickedLotTable);
        costAtItsPrice(lines);
    } else if (method == WareCostMethod::MovingAverage) {
        lines.setValue(QStringLiteral("CostPrice"), RoundMoney(MovingAverageCost(db, wareCode, room), LoginRounding()));
        costAtItsPrice(lines);
    }
}

void MoveOutgoingCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room)
{
    switch (WarePriceMethod(db, wareCode)) {
    case WareCostMethod::Parcel:
        // Unlike CompleteOutgoingCost, no pick is opened here: a parcel that lies in the new room
        // stays, and another is dropped.
        dropParcelOfAnotherRoom(lines, db, room);
        break;
    case WareCostMethod::MovingAverage:
        lines.setValue(QStringLiteral("CostPrice"), RoundMoney(MovingAverageCost(db, wareCode, room), LoginRounding()));
        costAtItsPrice(lines);
        break;
    case WareCostMethod::FirstInFirstOut:
    case WareCostMethod::LastInFirstOut:
        // The posting draws them from the parcels of the room they leave.
        if (!lines.fieldByName(QStringLiteral("Cost")).asCurrency().isZero())
            lines.setValue(QStringLiteral("Cost"), platform::Currency());
        break;
    }
}

void CompleteReturnedCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room, const std::optional<BillTableKind> &source, int unitSign, int sourceNo)
{
    if (!CostFollowsQuantity(WarePriceMethod(db, wareCode)))
        return;
    // Only the unit cost is set here; the line's Cost field is not touched.
    lines.setValue(QStringLiteral("CostPrice"),
        RoundMoney(ReturnedLineCost(db, wareCode, room, source, unitSign, sourceNo), LoginRounding()));
}
