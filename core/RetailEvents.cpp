/*
 * Reacts to edits in the retail counter's lines, the order list and the incompatibility list. On a
 * counter line the events form a chain: a ware code sets quantity, discount and price, each of
 * these recomputes the line's Amount, and a changed Amount recomputes the order totals, which go
 * to the counter window. While a ware is filled in, the totals are held back and counted once. The
 * handlers reach the windows through the global pointers, and file-level flags tell them whether a
 * line is being added by the window or the open lines lag behind the work table.
 */
#include "core/RetailDatasets.h"

#include "core/AccountSettings.h"
#include "core/GlobalSettings.h"
#include "core/MainMenuParameters.h"
#include "core/QueryHelpers.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"
#include "platform/money/Currency.h"

#include <QMetaObject>

#include <optional>

using platform::Currency;
using platform::DataSet;
using platform::Field;

// Null while the window is not open, so the code below tests each pointer before it relies on it.
IRetailWindow *FrmRetail = nullptr;
IRetailListWindow *FrmRetailList = nullptr;
ITabooInfoWindow *FrmTabooInfo = nullptr;

namespace {

double numberOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

QString moneyText(double value)
{
    QString text;
    FormatDecimalText(GeneralNumberText(value), 2, text);
    return text;
}

// A money column as the counter and the list show it: the money sign and the
// amount, or nothing for 0.
QString signedMoneyText(const QVariant &value)
{
    const double amount = numberOf(value);
    return amount == 0 ? QString() : CurrencySymbol + moneyText(amount);
}

void lineAmount(Field &field, bool withDiscountedPrice)
{
    DataSet &lines = *field.dataSet();
    const double price = numberOf(lines.value(QStringLiteral("Price")));
    const double discount = numberOf(lines.value(QStringLiteral("Discount")));
    // The counter keeps money at the money decimals.
    lines.setValue(QStringLiteral("Amount"),
        platform::roundDecimal(price * numberOf(lines.value(QStringLiteral("Quantity"))) * discount, MoneyLen));
    if (withDiscountedPrice)
        lines.setValue(QStringLiteral("Disprice"), discount * price);
}

// A ware typed or scanned sets the line's quantity, discount and price one
// after the other, each changing its amount: the order's totals, a read of
// the work table, are counted once, after the last of them.
int totalsHeld = 0;
bool totalsPending = false;

// Counts holds instead of setting a flag, so a hold inside another does not release the outer one.
// The destructor also releases it when filling the line throws.
struct TotalsHeld
{
    TotalsHeld() { ++totalsHeld; }
    ~TotalsHeld() { --totalsHeld; }
    TotalsHeld(const TotalsHeld &) = delete;
    TotalsHeld &operator=(const TotalsHeld &) = delete;
};

// The ware row a scan has just read, while its line takes the ware.
const RetailWareRow *offeredWare = nullptr;

// The offered row is taken only when its code equals the line's; another code is read from
// WareFile. An unknown code gives nullopt.
std::optional<RetailWareRow> wareRow(DataSet &lines, const QString &code)
{
    if (offeredWare && offeredWare->code == code)
        return *offeredWare;
    const auto rows = lines.connection()->select(
        QStringLiteral("SELECT AgioRate, RetailPrice FROM WareFile WHERE WareCode = ?"), { code });
    if (rows.empty())
        return std::nullopt;
    return RetailWareRow { code, rows.front().value(0), rows.front().value(1) };
}

// Quantity is set to 1 first, so that the discount and price changes that follow compute the
// amount for one piece.
void fillFromWare(Field &field, DataSet &lines, const QString &code)
{
    lines.setValue(QStringLiteral("Quantity"), 1.0);
    const auto ware = wareRow(lines, code);
    // A ware without a price is refused like an unknown one, while a price of 0 is accepted. The
    // code is emptied, and the quantity of 0 brings the line's amount to 0 as well.
    if (!ware || ware->retailPrice.isNull()) {
        field.setValue(QString());
        lines.setValue(QStringLiteral("Quantity"), 0.0);
        return;
    }
    lines.setValue(QStringLiteral("Discount"), RetailLineFactor(ware->agioRate));
    lines.setValue(QStringLiteral("Price"), ware->retailPrice.toDouble());
}

void CargoidChange(Field &field)
{
    if (field.isNull()) {
        field.setValue(QString());
        return;
    }
    // Emptying the code leaves the line's quantity, discount and price as they are.
    const QString code = field.asString();
    if (code.isEmpty())
        return;
    DataSet &lines = *field.dataSet();
    // Only the outermost change may reset the mark; a nested one would lose an amount change
    // already noted by the outer hold.
    if (totalsHeld == 0)
        totalsPending = false;
    {
        const TotalsHeld held;
        fillFromWare(field, lines, code);
    }
    // The hold has ended with the block above. The totals are counted here only if an amount did
    // change, and only when no outer hold remains to do it.
    if (totalsHeld == 0 && totalsPending) {
        totalsPending = false;
        RecalcRetailTotals(lines);
    }
}

// Recomputes the totals at once, or under a hold just notes that CargoidChange has to do it.
void AmountChange(Field &field)
{
    if (totalsHeld > 0) {
        totalsPending = true;
        return;
    }
    RecalcRetailTotals(*field.dataSet());
}

// The grid holds every line of the order as last written to the work
// table, but for the line the grid's own append adds beneath it until the
// lines are reopened.
bool linesBehind = false;

// The window adds a line of its own through the grid's rows.
bool addingLine = false;

void PosOrderItemsNewRecord(DataSet &)
{
    // AppendOrderLine's own append raises this event too; without this exit the abort below would
    // stop it.
    if (addingLine)
        return;
    // The grid never adds a line of its own: the next line is a work-table
    // row, so the line the grid began is dropped and the lines reopened.
    if (FrmRetail && FrmRetail->RetailViewMode == 0 && !HasEmptyOrderItems()) {
        // From here until the lines are reopened the open dataset may lack the new row, so
        // linesBehind makes the blank-line checks ask the work table.
        FrmRetail->AppendItemRow();
        linesBehind = true;
        // Queued, so that the reopening runs after this event and its abort have unwound, not in
        // the middle of the dataset's insert. The window may have closed by then, hence the second
        // test of FrmRetail.
        QMetaObject::invokeMethod(
            DM,
            [] {
                if (FrmRetail)
                    FrmRetail->OpenOrderItems();
                linesBehind = false;
            },
            Qt::QueuedConnection);
    }
    // Reached whether or not a row was added, so the line begun by the grid is dropped in both
    // cases.
    platform::abortSilently();
}

bool isBlank(const QVariant &value)
{
    return value.isNull() || value.toString().isEmpty();
}

// Whether a line of the open order has no ware code, or, with quantity,
// no quantity either.
bool orderHasLineWithout(bool quantity)
{
    // Needs FrmRetail to be set; both callers test it first. The two branches must apply the same
    // conditions: a null or 0 quantity counts as missing in the SQL and, through numberOf, in the
    // loop.
    const DataSet &lines = DM->QryPosOrderItems;
    if (linesBehind || !lines.isActive()) {
        const QString condition = quantity
            ? QStringLiteral("Cargoid IS NULL OR Cargoid = '' OR Quantity IS NULL OR Quantity = 0")
            : QStringLiteral("Cargoid IS NULL OR Cargoid = ''");
        // A table name cannot be a bound parameter, so it goes through CheckedTempTableName before
        // it becomes part of the statement.
        return DM->accountSet().exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                           .arg(CheckedTempTableName(FrmRetail->RetailWorkItemsTable), condition));
    }
    for (int row = 0; row < lines.recordCount(); ++row) {
        if (isBlank(lines.valueAt(row, QStringLiteral("Cargoid"))))
            return true;
        if (quantity && numberOf(lines.valueAt(row, QStringLiteral("Quantity"))) == 0)
            return true;
    }
    return false;
}

void RetailFindAfterOpen(DataSet &orders)
{
    if (FormKind != QLatin1String("RetailFind") || !FrmRetailList)
        return;
    // Summing moves the cursor through the whole list, so the position is kept and restored, with
    // the controls disabled meanwhile so that the grid does not follow.
    const int current = orders.recNo();
    double quantity = 0;
    double amount = 0;
    orders.disableControls();
    for (orders.first(); !orders.eof(); orders.next()) {
        quantity += numberOf(orders.value(QStringLiteral("Quantity")));
        amount += numberOf(orders.value(QStringLiteral("Subtotal")));
    }
    if (current >= 0)
        orders.moveTo(current);
    orders.enableControls();
    QString quantityText;
    QString amountText;
    FormatDecimalText(GeneralNumberText(quantity), 1, quantityText);
    FormatDecimalText(GeneralNumberText(amount), 2, amountText);
    FrmRetailList->ShowListSums(quantityText, amountText);
}

// Fills the display columns of one list row. A row with neither prefix nor style gets no kind; a
// prefix with a null style reads as style 0, a sale order. An order number of 0 or null leaves the
// number text empty even when there is a prefix.
void RetailFindCalcFields(DataSet &orders)
{
    const QString prefix = orders.value(QStringLiteral("PreFix")).toString();
    const QVariant style = orders.value(QStringLiteral("OrderStyle"));
    QString kind;
    if (!prefix.isEmpty() || !style.isNull())
        kind = style.toInt() == 1 ? QStringLiteral("零售退货单") : QStringLiteral("零售单");
    orders.setValue(QStringLiteral("OrderKindName"), kind);
    const int number = orders.value(QStringLiteral("OrderName")).toInt();
    QString padded;
    if (number != 0)
        PadNumber10(QString::number(number), padded);
    orders.setValue(QStringLiteral("OrderNumberText"), number != 0 ? prefix.trimmed() + padded : QString());
    orders.setValue(QStringLiteral("SubtotalText"), signedMoneyText(orders.value(QStringLiteral("Subtotal"))));
}

// Empties the typed code again unless it names a ware with DetailFlag 1 and StopFlag 0 that is not
// yet in the dialog's work table, so a ware cannot be entered twice.
void TabooListWareCodeChange(Field &field)
{
    const QString code = field.asString();
    if (code.isEmpty() || !FrmTabooInfo)
        return;
    QString found;
    LookupCode(*field.dataSet()->connection(), QStringLiteral("WareFile"), QStringLiteral("WareCode"), code,
        QStringLiteral(" AND DetailFlag = 1 AND StopFlag = 0 AND WareCode NOT IN (SELECT WareCode FROM %1)")
            .arg(CheckedTempTableName(FrmTabooInfo->TabooWorkTable)),
        found);
    if (found.isEmpty())
        field.setValue(QString());
}

void TabooListBeforePost(DataSet &wares)
{
    // A row left without a ware code is discarded, and the abort stops the post without a message.
    if (wares.value(QStringLiteral("WareCode")).toString().trimmed().isEmpty()) {
        wares.cancel();
        platform::abortSilently();
    }
    // Item is part of the key, and the user does not type it, so it is filled in just before the
    // row is written.
    if (FrmTabooInfo)
        wares.setValue(QStringLiteral("Item"), FrmTabooInfo->TabooItem);
}

// Each name serves both as the field shown here and as the column read from the ware table, so the
// two must match.
void addWareLookups(DataSet &dataset, const QString &key, DataSet &wares, const QStringList &names)
{
    for (const QString &name : names)
        dataset.addLookupField(name, key, &wares, QStringLiteral("WareCode"), name);
}

} // namespace

TRetailDatasets::TRetailDatasets() = default;

QList<DataSet *> TRetailDatasets::retailDataSets()
{
    return { &QryPosOrder, &QryPosOrderItems, &QryRetailFind, &QryTabooList, &QryShowCollect, &QryBarCode };
}

// Sets up fields first and handlers after them, since fieldByName needs the field to exist. The
// handlers attached to the order lines make up the chain from Cargoid to the totals.
void TRetailDatasets::prepareRetailDatasets(DataSet &wareLookup)
{
    QryPosOrder.setSql(QStringLiteral("SELECT * FROM PosOrder"));

    QryPosOrderItems.setKeyFields(
        { QStringLiteral("PreFix"), QStringLiteral("OrderLinkNo"), QStringLiteral("OrderItemNo") });
    for (const char *name : { "PreFix", "OrderLinkNo", "OrderItemNo", "Cargoid", "Unitname", "Quantity", "Price",
             "Amount", "Discount", "Disprice" })
        QryPosOrderItems.addDataField(QString::fromLatin1(name));
    addWareLookups(QryPosOrderItems, QStringLiteral("Cargoid"), wareLookup,
        { QStringLiteral("ShortName"), QStringLiteral("Standard"), QStringLiteral("Type"), QStringLiteral("Unit"),
            QStringLiteral("Home") });
    QryPosOrderItems.addCalculatedField(QStringLiteral("PriceText"));
    QryPosOrderItems.addCalculatedField(QStringLiteral("AmountText"));
    QryPosOrderItems.addCalculatedField(QStringLiteral("Available"));
    QryPosOrderItems.onCalcFields = [](DataSet &lines) {
        lines.setValue(QStringLiteral("PriceText"), signedMoneyText(lines.value(QStringLiteral("Price"))));
        lines.setValue(QStringLiteral("AmountText"), signedMoneyText(lines.value(QStringLiteral("Amount"))));
        const QString ware = lines.value(QStringLiteral("Cargoid")).toString().trimmed();
        // A line without a ware, or a closed counter window, shows an empty value instead of 0.
        lines.setValue(
            QStringLiteral("Available"), ware.isEmpty() || !FrmRetail ? QVariant() : FrmRetail->AvailableOf(ware));
    };
    QryPosOrderItems.afterOpen = [](DataSet &lines) { lines.last(); };
    QryPosOrderItems.onNewRecord = PosOrderItemsNewRecord;
    QryPosOrderItems.fieldByName(QStringLiteral("Cargoid")).onChange = CargoidChange;
    QryPosOrderItems.fieldByName(QStringLiteral("Quantity")).onChange = [](Field &f) { lineAmount(f, false); };
    QryPosOrderItems.fieldByName(QStringLiteral("Price")).onChange = [](Field &f) { lineAmount(f, true); };
    QryPosOrderItems.fieldByName(QStringLiteral("Discount")).onChange = [](Field &f) { lineAmount(f, true); };
    QryPosOrderItems.fieldByName(QStringLiteral("Amount")).onChange = AmountChange;

    QryRetailFind.addCalculatedField(QStringLiteral("OrderKindName"));
    QryRetailFind.addCalculatedField(QStringLiteral("OrderNumberText"));
    QryRetailFind.addCalculatedField(QStringLiteral("SubtotalText"));
    QryRetailFind.onCalcFields = RetailFindCalcFields;
    QryRetailFind.afterOpen = RetailFindAfterOpen;

    QryTabooList.setKeyFields({ QStringLiteral("Item"), QStringLiteral("WareCode") });
    QryTabooList.addDataField(QStringLiteral("WareCode"));
    QryTabooList.addDataField(QStringLiteral("Item"));
    addWareLookups(QryTabooList, QStringLiteral("WareCode"), wareLookup,
        { QStringLiteral("WareName"), QStringLiteral("Unit"), QStringLiteral("Standard"), QStringLiteral("Type"),
            QStringLiteral("Trademark"), QStringLiteral("Home"), QStringLiteral("ReMark") });
    QryTabooList.fieldByName(QStringLiteral("WareCode")).onChange = TabooListWareCodeChange;
    QryTabooList.beforePost = TabooListBeforePost;
}

// The grid holds the order's lines as last written, the current one as
// edited: the sums need no read of the table beneath.
void RecalcRetailTotals(DataSet &lines)
{
    if (!FrmRetail || !lines.isActive())
        return;
    const IRetailWindow &window = *FrmRetail;
    double amount = 0;
    double quantity = 0;
    // A line still being inserted is not in recordCount yet, so one more row is read to include it
    // in the sums.
    const int rows = lines.recordCount() + (lines.state() == platform::DataSetState::Insert ? 1 : 0);
    for (int row = 0; row < rows; ++row) {
        amount += numberOf(lines.valueAt(row, QStringLiteral("Amount")));
        quantity += numberOf(lines.valueAt(row, QStringLiteral("Quantity")));
    }
    // Both kinds of order are summed alike; only the rounding differs, and a return shows its
    // total a second time as the refund.
    const RetailTotals totals = window.isReturnOrder()
        ? ComputeRefundTotals(amount, window.RetailOrderDiscount, ZeroRuleOn, MoneyLen)
        : ComputeRetailTotals(amount, window.RetailOrderDiscount, ZeroRuleOn, MoneyLen);
    FrmRetail->RetailSubtotal = totals.exactTotal;
    FrmRetail->RetailQuantity = quantity;
    FrmRetail->ShowOrderTotals(
        totals.totalText, totals.roundOffText, window.isReturnOrder() ? totals.totalText : QString());
}

bool HasEmptyOrderItems()
{
    // A stored order shown read-only is not checked, so no message appears for it.
    if (!FrmRetail || FrmRetail->RetailViewMode == 1)
        return false;
    const bool empty = orderHasLineWithout(true);
    if (empty)
        ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("货品编码不能为空！"), QStringLiteral("确定"));
    return empty;
}

bool HasBlankOrderItem()
{
    return FrmRetail && FrmRetail->RetailViewMode == 0 && orderHasLineWithout(false);
}

void AppendOrderLine(DataSet &lines, const QString &prefix, int linkNo, int itemNo)
{
    // Undoes the preparation on every way out, also when a setValue or the post throws: the
    // half-filled line is then cancelled and the controls come back on. The flag must be set
    // before append, which raises PosOrderItemsNewRecord.
    struct Adding
    {
        DataSet &lines;
        explicit Adding(DataSet &l)
            : lines(l)
        {
            lines.disableControls();
            addingLine = true;
        }
        ~Adding()
        {
            addingLine = false;
            if (lines.isEditing())
                lines.cancel();
            lines.enableControls();
        }
    } adding(lines);
    lines.append();
    lines.setValue(QStringLiteral("PreFix"), prefix);
    lines.setValue(QStringLiteral("OrderLinkNo"), linkNo);
    lines.setValue(QStringLiteral("OrderItemNo"), itemNo);
    lines.post();
}

// Publishes the address of its own member, so the offer is valid only during this object's life,
// and a copy would not be the row pointed to. The previous offer is restored at the end, so nested
// offers must end in reverse order.
OfferedRetailWare::OfferedRetailWare(RetailWareRow row)
    : m_row(std::move(row))
    , m_previous(offeredWare)
{
    offeredWare = &m_row;
}

OfferedRetailWare::~OfferedRetailWare()
{
    offeredWare = m_previous;
}

// Works out the exact total first, then what is shown. A line sum of 101.38 at an order discount
// of 90 is 91.242, or 91.24 at two decimals. If the rule turns that into 91, the total shows 91
// and the round-off is 0.24; when the rule rounds up, the round-off is negative.
RetailTotals ComputeRetailTotals(double lineAmountSum, double orderDiscount, bool zeroRuleOn, int moneyDecimals)
{
    RetailTotals totals;
    // The amount due is the total as it is shown, at the money decimals.
    const Currency exact = Currency::fromDouble(orderDiscount / 100.0 * lineAmountSum).rounded(moneyDecimals);
    totals.exactTotal = exact.toDouble();
    Currency shown = exact;
    if (zeroRuleOn) {
        QString rounded;
        ApplyZeroRule(rounded, totals.exactTotal);
        // "-1" from the rule means no rounding: the exact total is shown and the round-off text
        // stays empty.
        if (rounded != QLatin1String("-1")) {
            shown = Currency::fromString(rounded);
            totals.roundOffText = (exact - shown).toString(moneyDecimals);
        }
    }
    totals.totalText = shown.toString(moneyDecimals);
    return totals;
}

RetailTotals ComputeRefundTotals(double lineAmountSum, double orderDiscount, bool zeroRuleOn, int moneyDecimals)
{
    const RetailTotals rounded = ComputeRetailTotals(lineAmountSum, orderDiscount, zeroRuleOn, moneyDecimals);
    // If the rule takes a refund of 0.30 down to 0, the second call with the rule off gives 0.30.
    // A refund that is 0 anyway stays 0.
    if (Currency::fromString(rounded.totalText).isZero())
        return ComputeRetailTotals(lineAmountSum, orderDiscount, false, moneyDecimals);
    return rounded;
}

// A rate of 0.15 gives 0.85, which fillFromWare stores as the line's Discount and lineAmount
// multiplies by.
double RetailLineFactor(const QVariant &agioRate)
{
    const double rate = numberOf(agioRate);
    return rate == 0 ? 1.0 : 1.0 - rate;
}
