#include "bills/UntBillBase.h"

#include "bills/LineStockChecks.h"
#include "bills/LineWholeness.h"
#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/LineArithmetic.h"
#include "core/LoginState.h"
#include "core/StockPostingLedger.h"
#include "core/TextHelpers.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QTableView>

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
    const QString method = WarePriceMethod(Db(), line.ware);
    const QString message = StockLimitMessage(method, SysOption[6]);
    if (message.isEmpty())
        return;
    DataSet &lines = Lines();
    double stock = 0;
    double others = 0;
    if (method == QLatin1String("3")) {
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

bool TFrmBillBase::LineKeyKnown(const QString &code) const
{
    return WareAllowedOnLine(Db(), code, Source(), CurrentUnitSign, SourceNumber());
}

QString TFrmBillBase::GridTitleOf(const QString &field, const QString &fallback) const
{
    const platform::DataSetModel *model = activeSlot().model;
    if (model) {
        for (const auto &column : model->columns()) {
            if (column.fieldName.compare(field, Qt::CaseInsensitive) == 0 && !column.title.trimmed().isEmpty())
                return column.title.trimmed();
        }
    }
    return fallback;
}

LineWholeRule TFrmBillBase::LineRule() const
{
    LineWholeRule rule;
    rule.keyTitle = GridTitleOf(LineKeyField(), QStringLiteral("货品编码"));
    rule.keyKnown = [this](const QString &code) { return LineKeyKnown(code); };
    // A plan line may stand without its quantity; other goods lines may not.
    if (QuantityField().compare(QLatin1String("Numb"), Qt::CaseInsensitive) == 0)
        rule.quantityTitle = GridTitleOf(QuantityField(), QStringLiteral("数量"));
    if (QuantityField().isEmpty())
        rule.amountTitle = GridTitleOf(QStringLiteral("PaymentAndTax"), QStringLiteral("金额"));
    rule.leavesStock = LinesLeaveStock();
    return rule;
}

bool TFrmBillBase::CheckLinesWhole()
{
    for (int grid = 0; grid < GridCount(); ++grid) {
        const ActiveGridScope scope(*this, grid);
        if (!checkGridLinesWhole())
            return false;
    }
    return true;
}

bool TFrmBillBase::checkGridLinesWhole()
{
    DataSet &lines = Lines();
    if (!lines.isActive())
        return true;
    const LineWholeRule rule = LineRule();
    // Read as the grid shows them, the line being typed included, without
    // moving: nothing is posted while the lines are looked at.
    platform::DataSetModel reader(&lines);
    reader.setColumns({ { LineKeyField(), {} }, { QStringLiteral("Numb"), {} }, { QStringLiteral("PaymentAndTax"), {} },
        { QStringLiteral("CostPrice"), {} }, { QStringLiteral("BatchNo"), {} } });
    const auto valuesAt = [&reader](int row) {
        const auto cell = [&](int column) { return reader.data(reader.index(row, column), Qt::EditRole).toString(); };
        return LineValues { cell(0), cell(1).toDouble(), cell(2).toDouble(), !cell(3).isEmpty(), cell(4).toInt() };
    };
    const auto methodOf = [this](const QString &ware) { return WarePriceMethod(Db(), ware); };
    const auto untouchedNew = [&lines](int row) {
        return row == lines.recNo() && lines.state() == platform::DataSetState::Insert && !lines.modified();
    };
    std::vector<int> uncosted;
    for (int row = 0; row < reader.rowCount(); ++row) {
        if (untouchedNew(row))
            continue;
        const LineValues line = valuesAt(row);
        const LineGap gap = FindLineGap(rule, line, methodOf);
        if (gap == LineGap::Cost || gap == LineGap::Parcel) {
            uncosted.push_back(row);
            continue;
        }
        if (gap != LineGap::None)
            return RefuseSave(LineGapMessage(gap, row + 1, rule, line.key));
    }
    // A line whose ware cell was never left takes its cost now, as leaving
    // that cell gives it (a parcel is picked by the user).
    for (const int row : uncosted) {
        if (lines.recNo() != row)
            lines.moveTo(row);
        if (!lines.isEditing())
            lines.edit();
        leaveGridCell(LineKeyField());
        const LineValues line = valuesAt(row);
        const LineGap gap = FindLineGap(rule, line, methodOf);
        if (gap != LineGap::None)
            return RefuseSave(LineGapMessage(gap, row + 1, rule, line.key));
    }
    return true;
}
