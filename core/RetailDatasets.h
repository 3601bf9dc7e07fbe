#pragma once

// The retail counter's datasets of the data module and what their events
// reach of the open retail windows. The counter window, the order list and
// the incompatibility record dialog implement the interfaces below and put
// themselves into FrmRetail, FrmRetailList and FrmTabooInfo while open.

#include "platform/dataset/DataSet.h"

#include <QList>
#include <QString>

// The counter window (one order being entered or shown).
class IRetailWindow
{
public:
    virtual ~IRetailWindow() = default;

    QString RetailOrderKind; // "Retail" sale order, "DisRetail" return order
    int RetailViewMode = 0; // 0 new order on the work tables, 1 a stored order read-only
    QString RetailOrderPrefix; // PreFix of the order
    int RetailOrderName = 0; // OrderName of the order
    int RetailOrderLinkNo = 0; // OrderLinkNo of the order
    int RetailOrderStyle = 0; // 0 sale, 1 return
    QString RetailWorkOrderTable; // the window's work copy of PosOrder
    QString RetailWorkItemsTable; // the window's work copy of PosOrderItems
    double RetailOrderDiscount = 100; // whole-order discount in percent
    double RetailSubtotal = 0; // exact total after the order discount
    double RetailQuantity = 0; // sum of the line quantities

    bool isReturnOrder() const { return RetailOrderKind == QLatin1String("DisRetail"); }

    // Adds the next empty line to the work lines table.
    virtual void AppendItemRow() = 0;
    // Reopens the lines of the order.
    virtual void OpenOrderItems() = 0;
    // What the counter room can still give of a ware, as the lines show
    // it; empty where the window shows none.
    virtual QVariant AvailableOf(const QString &wareCode) = 0;
    // Shows the totals the line events computed: the total (rounded by the
    // round-off rule when it is on), the round-off and, for a return order,
    // the refund.
    virtual void ShowOrderTotals(const QString &totalText, const QString &roundOffText, const QString &refundText) = 0;
};
extern IRetailWindow *FrmRetail;

// The order list.
class IRetailListWindow
{
public:
    virtual ~IRetailListWindow() = default;
    virtual void ShowListSums(const QString &quantityText, const QString &amountText) = 0;
};
extern IRetailListWindow *FrmRetailList;

// The incompatibility record dialog.
class ITabooInfoWindow
{
public:
    virtual ~ITabooInfoWindow() = default;
    QString TabooWorkTable; // the dialog's work copy of the record's TabooList rows
    int TabooItem = 0; // the record's number
};
extern ITabooInfoWindow *FrmTabooInfo;

class TRetailDatasets
{
public:
    TRetailDatasets();
    TRetailDatasets(const TRetailDatasets &) = delete;
    TRetailDatasets &operator=(const TRetailDatasets &) = delete;

    platform::DataSet QryPosOrder { QStringLiteral("QryPosOrder") };
    // The counter's lines, with the ware's names from TblLookup.
    platform::DataSet QryPosOrderItems { QStringLiteral("QryPosOrderItems") };
    // The order list, with OrderKindName and OrderNumberText for display.
    platform::DataSet QryRetailFind { QStringLiteral("QryRetailFind") };
    platform::DataSet QryTabooList { QStringLiteral("QryTabooList") };
    platform::DataSet QryShowCollect { QStringLiteral("QryShowCollect") };
    platform::DataSet QryBarCode { QStringLiteral("QryBarCode") };

    QList<platform::DataSet *> retailDataSets();

protected:
    // Binds the lookup fields and the events; the data module calls it once
    // with its ware table.
    void prepareRetailDatasets(platform::DataSet &wareLookup);
};

// True, after saying "货品编码不能为空！", when the open order has a line
// without a ware code or without a quantity.
bool HasEmptyOrderItems();

// True when the open order has a line without a ware code.
bool HasBlankOrderItem();

// Adds the order's next empty line to the work table through the open lines,
// which then hold it as a reopening would show it, without reading the
// order again.
void AppendOrderLine(platform::DataSet &lines, const QString &prefix, int linkNo, int itemNo);

// A ware's row as a counter line takes it: its discount rate and price.
struct RetailWareRow
{
    QString code;
    QVariant agioRate;
    QVariant retailPrice;
};

// While it lives, a line that takes the ware fills from this row, which a
// scan has just read, instead of reading the ware again.
class OfferedRetailWare
{
public:
    explicit OfferedRetailWare(RetailWareRow row);
    ~OfferedRetailWare();
    OfferedRetailWare(const OfferedRetailWare &) = delete;
    OfferedRetailWare &operator=(const OfferedRetailWare &) = delete;

private:
    RetailWareRow m_row;
    const RetailWareRow *m_previous;
};

// Sums the order's lines (the current line as edited) and hands the totals
// to the counter window.
void RecalcRetailTotals(platform::DataSet &lines);

// The whole-order arithmetic of the counter, apart from any window.
struct RetailTotals
{
    double exactTotal = 0; // order discount / 100 x the sum of the line amounts, at the money decimals
    QString totalText; // what the total shows: rounded by the rule when it is on
    QString roundOffText; // exact total minus the shown total; empty when the rule is off
};
RetailTotals ComputeRetailTotals(double lineAmountSum, double orderDiscount, bool zeroRuleOn, int moneyDecimals);
// A return's refund: rounded by the rule as a sale's total is, except that a
// refund the rule would round away to nothing is paid exact.
RetailTotals ComputeRefundTotals(double lineAmountSum, double orderDiscount, bool zeroRuleOn, int moneyDecimals);

// The price factor of a counter line: 1 minus the ware's AgioRate (the
// fraction taken off), 1 when the rate is empty or 0.
double RetailLineFactor(const QVariant &agioRate);
