#include "bills/UntBillBase.h"

#include "bills/LineStockChecks.h"
#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/LineArithmetic.h"
#include "core/LoginState.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "platform/dataset/DataSet.h"

using platform::DataSet;

namespace {

// Quantities are compared as the ledger keeps them.
double qty(double value)
{
    return RoundQty(value, LoginRounding());
}

} // namespace

std::optional<TFrmBillBase::CheckedLine> TFrmBillBase::LineToCheck() const
{
    if (SelectedGridField().compare(QLatin1String("Numb"), Qt::CaseInsensitive) != 0 && !CheckingLines)
        return std::nullopt;
    const DataSet &lines = Lines();
    if (!lines.isActive() || lines.isEmpty())
        return std::nullopt;
    const QString ware = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    if (ware.isEmpty())
        return std::nullopt;
    return CheckedLine { ware, qty(lines.fieldByName(QStringLiteral("Numb")).asFloat()) };
}

void TFrmBillBase::CheckSourceBalance(const CheckedLine &line, int sourceNo)
{
    const SourceBalanceRule *rule = SourceBalanceRuleOf(BillListType);
    if (!rule || sourceNo == 0)
        return;
    // Every line of the ware in this bill draws on the same balance; the
    // bill's own stored rows are the lines themselves.
    const double available
        = qty(SourceBalance(Db(), BillListType, CurrentUnitSign, sourceNo, line.ware, ShownStoredBill())
            - otherLinesQuantity(line.ware, 0));
    if (line.quantity > available)
        refuseLine(rule->refusal + GeneralNumberText(available), QStringLiteral("退出"));
}

void TFrmBillBase::CheckStockBalance(const CheckedLine &line, const QString &room)
{
    // The line's own ware decides, not the ware chosen last in the grid.
    const WareCostMethod method = WarePriceMethod(Db(), line.ware);
    const QString message = StockLimitMessage(method, SysOption[6]);
    if (message.isEmpty())
        return;
    DataSet &lines = Lines();
    double stock = 0;
    double others = 0;
    if (method == WareCostMethod::Parcel) {
        // What the parcel has left now: another bill may have drawn on it
        // since it was picked.
        const int parcel = lines.fieldByName(QStringLiteral("BatchNo")).asInteger();
        stock = qty(ParcelRemaining(Db(), parcel));
        others = parcel == 0 ? 0 : otherLinesQuantity(line.ware, parcel);
    } else {
        stock = qty(RoomStock(Db(), line.ware, room.trimmed()));
        others = otherLinesQuantity(line.ware, 0);
    }
    if (lines.fieldByName(QStringLiteral("OutNumber")).isNull()
        || qty(lines.fieldByName(QStringLiteral("OutNumber")).asFloat()) != stock)
        lines.setValue(QStringLiteral("OutNumber"), stock);
    const double available = qty(stock - others);
    if (available < line.quantity)
        refuseLine(message + GeneralNumberText(available), QStringLiteral("返回"));
}
