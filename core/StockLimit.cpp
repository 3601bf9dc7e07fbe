/*
 * Picks the refusal text by cost method: parcel, first-in and last-in wares are refused even when
 * negative stock is allowed, so only moving average reads negativeStockAllowed.
 */
#include "core/StockLimit.h"

QString StockLimitMessage(WareCostMethod method, bool negativeStockAllowed)
{
    switch (method) {
    case WareCostMethod::Parcel:
        return QStringLiteral("个别计价法不允许超过该批次剩余数量，该批次余量为：");
    case WareCostMethod::FirstInFirstOut:
    case WareCostMethod::LastInFirstOut:
        return QStringLiteral("非移动加权平均法不允许负库存，库存余量为：");
    case WareCostMethod::MovingAverage:
        break;
    }
    if (negativeStockAllowed)
        return {};
    return QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：");
}
