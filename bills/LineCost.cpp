#include "bills/LineCost.h"

#include "core/BillEngine.h"
#include "core/LineArithmetic.h"
#include "core/StockChoice.h"
#include "core/StockPostingLedger.h"
#include "platform/dataset/DataSet.h"

void CompleteOutgoingCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room, const QString &roomName)
{
    const WareCostMethod method = WarePriceMethod(db, wareCode);
    if (method == WareCostMethod::Parcel) {
        SelectStockLot(wareCode, lines.fieldByName(QStringLiteral("WareName")).asString(), room, roomName);
        // Left without a choice, the line keeps what it had.
        if (PickedLotId == 0)
            return;
        lines.setValue(QStringLiteral("CostPrice"), PickedLotPrice);
        lines.setValue(QStringLiteral("BatchNo"), PickedLotId);
        lines.setValue(QStringLiteral("OutNumber"), PickedLotQty);
        lines.setValue(QStringLiteral("PTblName"), PickedLotTable);
    } else if (method == WareCostMethod::MovingAverage) {
        lines.setValue(QStringLiteral("CostPrice"), RoundMoney(MovingAverageCost(db, wareCode, room), LoginRounding()));
    }
}

void CompleteReturnedCost(platform::DataSet &lines, platform::db::Connection &db, const QString &wareCode,
    const QString &room, const std::optional<BillTableKind> &source, int unitSign, int sourceNo)
{
    if (!CostFollowsQuantity(WarePriceMethod(db, wareCode)))
        return;
    lines.setValue(QStringLiteral("CostPrice"),
        RoundMoney(ReturnedLineCost(db, wareCode, room, source, unitSign, sourceNo), LoginRounding()));
}
