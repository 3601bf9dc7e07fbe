#pragma once

// When an outgoing quantity may exceed the stock it draws on, and the
// refusal of a save that would take more.

#include "core/WareCostMethod.h"
#include "platform/app/AppError.h"

#include <QString>

// The refusal text of a line that exceeds what its stock allows, by cost
// method; empty when the method does not limit it (moving average with
// negative stock allowed).
QString StockLimitMessage(WareCostMethod method, bool negativeStockAllowed);

// A posting found less stock than it takes; the save it belongs to is rolled
// back whole. The message names the limit, the stock left and the ware.
class StockShortage : public platform::AppError
{
public:
    explicit StockShortage(const QString &message)
        : AppError(QStringLiteral("EStockShortage"), message)
    {
    }
};
