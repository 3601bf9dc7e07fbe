/*
 * Lets the user pick the parcel or batch an outgoing line takes. Each selection opens a query on
 * the account set, wraps it with its labels in a StockPickList and hands that to the installed
 * picker window or to a scripted answer. Either way the chosen row becomes the current row, and
 * the results are read from it into globals. Those globals are shared, so a caller must use them
 * before the next selection overwrites them.
 */
#include "core/StockChoice.h"

#include "core/GlobalSettings.h"
#include "core/LineArithmetic.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"

#include <cmath>

int PickedLotId = 0;
double PickedLotQty = 0;
QString PickedLotTable;
platform::Currency PickedLotPrice;

namespace {

// The static is built on the first call, so a window can be installed even while other files'
// globals are still being initialised.
StockPickerWindow &parcelWindow()
{
    static StockPickerWindow window;
    return window;
}

StockPickerWindow &batchWindow()
{
    static StockPickerWindow window;
    return window;
}

// A scripted answer stands for the user: the row to choose, or none.
bool choose(const QString &kind, StockPickList &list, const StockPickerWindow &window)
{
    if (const auto answer = platform::PromptSeam::take(kind, list.label1)) {
        // A null answer becomes -1 and, like a row past the end, counts as no choice; a list of 3
        // rows accepts 0 to 2.
        const int row = answer->isNull() ? -1 : answer->toInt();
        if (row < 0 || row >= list.rows->recordCount())
            return false;
        list.rows->moveTo(row);
        return true;
    }
    // With no window installed the result is the same as leaving the picker without a choice.
    return window ? window(list) : false;
}

void clearPickedLot()
{
    PickedLotId = 0;
    PickedLotQty = 0;
    PickedLotTable.clear();
    PickedLotPrice = {};
}

LineRounding rounding()
{
    return { NumberLen, MoneyLen };
}

} // namespace

void SetParcelPickerWindow(StockPickerWindow window)
{
    parcelWindow() = std::move(window);
}

void SetBatchPickerWindow(StockPickerWindow window)
{
    batchWindow() = std::move(window);
}

platform::Currency SelectStockLot(
    const QString &wareCode, const QString &wareName, const QString &roomCode, const QString &roomName)
{
    platform::DataSet rows(QStringLiteral("QrySinglePrice"));
    rows.setConnection(&DM->accountSet());
    StockPickList list;
    list.label1 = QStringLiteral("货品：") + wareCode + wareName;
    list.label2 = QStringLiteral("仓库：") + roomCode + roomName;
    // Kept without an ORDER BY, so that a picker sorting the list can append its own to the same
    // statement and params.
    list.statement = QStringLiteral("SELECT Id, LNumb, ExTaxPrice, ValidDate, TblName FROM WareComeList "
                                    "WHERE WareCode = ? AND StorageCode = ?");
    list.params = { wareCode, roomCode };
    list.rows = &rows;
    rows.setSql(list.statement + QStringLiteral(" ORDER BY Id"), list.params);
    rows.open();
    const bool chosen = choose(QStringLiteral("parcel"), list, parcelWindow());
    // An empty list has no row to read, so it counts as no choice even if the picker returned
    // true.
    if (!chosen || rows.isEmpty()) {
        clearPickedLot();
        return {};
    }
    const LineRounding r = rounding();
    PickedLotQty = RoundQty(rows.fieldByName(QStringLiteral("LNumb")).asFloat(), r);
    PickedLotId = rows.fieldByName(QStringLiteral("Id")).asInteger();
    // Costing adds what is drawn to OutNumber in this table, under the parcel's Id, so the two
    // belong together.
    PickedLotTable = rows.fieldByName(QStringLiteral("TblName")).asString().trimmed();
    PickedLotPrice = RoundMoney(rows.fieldByName(QStringLiteral("ExTaxPrice")).asCurrency(), r);
    return PickedLotPrice;
}

QString BatchLossDate(const QString &productDate, double usefulLife)
{
    // Only the first ten characters are parsed, which leaves out a time of day stored after the
    // date.
    const auto date = ParseDateText(productDate.left(10));
    if (!date)
        return {};
    // The fraction is rounded to 6 decimals before it is cut to whole days, because 2.3 months
    // leaves slightly under 0.3 in binary: times 30 that is 8.99..., which would be cut to 8
    // instead of 9.
    const double months = std::trunc(usefulLife);
    // The fraction of a month counts as whole days of 30.
    const int days
        = static_cast<int>(std::trunc(platform::roundDecimal((usefulLife - std::floor(usefulLife)) * 30, 6)));
    // Months go on before days: 15 January 2024 with a life of 1.5 gives 15 February, then 15 days
    // more, 1 March. Adding months stops at the end of a shorter month.
    return DateText(date->addMonths(static_cast<int>(months)).addDays(days));
}

bool SelectBatchNo(
    const QString &wareCode, const QString &wareName, const QString &roomCode, const QString &roomName, QString &batch)
{
    // Cleared before the list is shown, so both are empty after a selection without a choice,
    // while batch is written only on success.
    ReportTitle.clear();
    ReportItem.clear();
    platform::DataSet rows(QStringLiteral("QryReport"));
    rows.setConnection(&DM->accountSet());
    rows.addCalculatedField(QStringLiteral("LossDate"));
    // Worked out per row from its production date and shelf life, as the query itself returns no
    // expiry date.
    rows.onCalcFields = [](platform::DataSet &ds) {
        ds.setValue(QStringLiteral("LossDate"),
            BatchLossDate(ds.fieldByName(QStringLiteral("ProductDate")).asString(),
                ds.fieldByName(QStringLiteral("UsefulLife")).asFloat()));
    };
    StockPickList list;
    list.label1 = QStringLiteral("货品编码：") + wareCode + QStringLiteral(" 货品名称：") + wareName;
    list.label2 = QStringLiteral("仓库编码：") + roomCode + QStringLiteral(" 仓库名称：") + roomName;
    list.statement
        = QStringLiteral("SELECT BatchNo, Numb, ProductDate, UsefulLife FROM StorageBatchTbl WHERE WareCode = ?");
    list.params = { wareCode };
    // Without a room code the list covers the ware's batches in every room. The room value is
    // appended after the ware code to match the order of the markers.
    if (!roomCode.isEmpty()) {
        list.statement += QStringLiteral(" AND StorageCode = ?");
        list.params << roomCode;
    }
    list.rows = &rows;
    rows.setSql(list.statement + QStringLiteral(" ORDER BY WareCode"), list.params);
    rows.open();
    rows.fieldByName(QStringLiteral("Numb")).displayFormat = QtyFormat;
    if (!choose(QStringLiteral("batch"), list, batchWindow()) || rows.isEmpty())
        return false;
    const QString productDate = rows.fieldByName(QStringLiteral("ProductDate")).asString().trimmed();
    ReportTitle = productDate.isEmpty() ? GetTodayText() : productDate;
    const QVariant quantity = rows.fieldByName(QStringLiteral("Numb")).value();
    ReportItem = quantity.isNull() ? QStringLiteral("0") : GeneralNumberText(quantity.toDouble());
    batch = rows.fieldByName(QStringLiteral("BatchNo")).asString().trimmed();
    return true;
}
