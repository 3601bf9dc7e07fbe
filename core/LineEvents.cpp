/*
 * Hooks handlers onto a bill-line dataset so that an edit to one column recalculates the columns
 * that depend on it. BindLineEvents chooses the handlers by line kind and has to run before the
 * dataset is opened. On priced lines an edit goes through ChangeRunsCount into Count; the other
 * ware lines multiply price by quantity directly, and cost is worked out separately from the
 * ware's costing method. Those methods are kept per ware beside the dataset, filled by the
 * ware-code handler and read by the cost step. The session and bill globals BillSign,
 * CurrentUnitSign, Reposting and SaveAbortB steer the handlers or carry their outcome.
 */
#include "core/LineEvents.h"

#include "core/AccountSettings.h"
#include "core/BillEngine.h"
#include "core/BillLineDatasets.h"
#include "core/BillWareMethods.h"
#include "core/BillWindow.h"
#include "core/GlobalSettings.h"
#include "core/LineArithmetic.h"
#include "core/LoginState.h"
#include "core/PriceFill.h"
#include "core/Sound.h"
#include "core/StockPostingLedger.h"
#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"
#include "platform/dataset/DataSet.h"

using platform::Currency;
using platform::DataSet;

namespace {

// Lines of these kinds have the tax and discount columns that CountLine works on. Ware lines of
// other kinds have one Price and take the amountFromPrice path instead.
bool isPriced(BillLines which)
{
    return which == BillLines::Indent || which == BillLines::SellFade || which == BillLines::StockFade
           || which == BillLines::Trust;
}

bool isJoin(BillLines which)
{
    return which == BillLines::JoinA || which == BillLines::JoinB;
}

QString windowKind(BillLines which)
{
    const IBillWindow *window = OwnerWindow(which);
    return window ? window->BillListType : QString();
}

// Empty when no window is open or the window has no method yet; costFromQuantity then leaves Cost
// alone.
std::optional<WareCostMethod> windowPriceMethod(BillLines which)
{
    const IBillWindow *window = OwnerWindow(which);
    return window ? window->BillLinePriceMethod : std::nullopt;
}

// Several of these columns have change handlers of their own, so an equal value is not written
// again and starts no further round. Null is tested separately because a null column must still
// receive its amount, even when that amount is zero.
void setMoneyIfChanged(DataSet &lines, const char *field, Currency value)
{
    platform::Field &f = lines.fieldByName(QString::fromLatin1(field));
    if (f.isNull() || f.asCurrency() != value)
        f.setValue(value);
}

// The method of the line's own ware: the window only remembers the ware
// filled last, which need not be this line's. A ware the bill's fills did
// not name (a stored line) is read once and kept with them.
std::optional<WareCostMethod> lineWareMethod(BillLines which, DataSet &lines)
{
    // The trimmed code is the key of the kept methods; LineWareCodeChange trims in the same way
    // before it inserts, otherwise its entries would not be found here.
    const QString ware = lines.fieldByName(QStringLiteral("WareCode")).asString().trimmed();
    if (ware.isEmpty() || !lines.connection())
        return windowPriceMethod(which);
    QHash<QString, WareCostMethod> &known = BillWareMethods(lines);
    const auto found = known.constFind(ware);
    if (found != known.constEnd())
        return *found;
    const WareCostMethod method = WarePriceMethod(*lines.connection(), ware);
    known.insert(ware, method);
    return method;
}

// Moving-average and parcel-costed wares carry their cost from the quantity.
void costFromQuantity(BillLines which, DataSet &lines)
{
    // Without a known method, or with one whose cost does not follow the quantity, the stored Cost
    // stays as it is.
    const std::optional<WareCostMethod> method = lineWareMethod(which, lines);
    if (!method || !CostFollowsQuantity(*method))
        return;
    // The unit cost is rounded before it is multiplied. With two money decimals, 2.504 times 3
    // gives 2.50 * 3 = 7.50, not the 7.51 that rounding only the product would give.
    lines.setValue(QStringLiteral("Cost"),
                   LineAmount(lines.fieldByName(QStringLiteral("CostPrice")).asCurrency(),
                              lines.fieldByName(QStringLiteral("Numb")).asFloat(), LoginRounding()));
}

// PaymentAndTax := m(m(price) * q(quantity)).
void amountFromPrice(DataSet &lines, const char *quantityField)
{
    // The quantity column is a parameter because plan lines count in FactNumber and the other
    // lines in Numb.
    lines.setValue(QStringLiteral("PaymentAndTax"),
                   LineAmount(lines.fieldByName(QStringLiteral("Price")).asCurrency(),
                              lines.fieldByName(QString::fromLatin1(quantityField)).asFloat(), LoginRounding()));
}

// Takes the whole line as plain values, so the arithmetic never sees a line that is only partly
// written back.
PricedLine readPriced(const DataSet &lines)
{
    const auto money = [&](const char *name) { return lines.fieldByName(QString::fromLatin1(name)).asCurrency(); };
    const auto number = [&](const char *name) { return lines.fieldByName(QString::fromLatin1(name)).asFloat(); };
    PricedLine line;
    line.numb = number("Numb");
    line.exTaxPrice = money("ExTaxPrice");
    line.incTaxPrice = money("IncTaxPrice");
    line.agioRate = number("AgioRate");
    line.agioSum = money("AgioSum");
    line.agioPrice = money("AgioPrice");
    line.agioMoney = money("AgioMoney");
    line.paymentForGoods = money("PaymentForGoods");
    line.taxRate = number("TaxRate");
    line.tax = money("Tax");
    line.paymentAndTax = money("PaymentAndTax");
    return line;
}

// The field already holds its new value here, so ChangeRunsCount judges the line as edited.
void onPricedChange(BillLines which, PricedField field, DataSet &lines)
{
    if (ChangeRunsCount(field, BillSign, readPriced(lines), LoginRounding()))
        Count(lines, BillSign);
    // The cost step does not depend on whether Count ran: a new quantity changes Cost under any
    // grid format. Indent lines are left out.
    if (field == PricedField::Numb && which != BillLines::Indent)
        costFromQuantity(which, lines);
}

// The handler receives the whole dataset rather than the changed field, since each calculation
// needs other columns of the same line.
void bindChange(DataSet &lines, const char *field, std::function<void(DataSet &)> handler)
{
    lines.addDataField(QString::fromLatin1(field)).onChange = [handler, &lines](platform::Field &) { handler(lines); };
}

// Does not return to its caller: the silent abort leaves by exception, which is why the checks
// need no return after calling it. SaveAbortB has to be set before that, as nothing after the
// abort runs.
void refuse(const QString &message)
{
    PlayActionSound(5);
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), message, QStringLiteral("返回"));
    SaveAbortB = 1;
    platform::abortSilently();
}

QString text(const DataSet &lines, const char *field)
{
    return lines.fieldByName(QString::fromLatin1(field)).asString().trimmed();
}

bool isZeroAtFourDecimals(double value)
{
    return platform::roundDecimal(value, 4) == 0;
}

void checkWareAndQuantity(const DataSet &lines)
{
    if (text(lines, "WareCode").isEmpty()
        || isZeroAtFourDecimals(lines.fieldByName(QStringLiteral("Numb")).asFloat()))
        refuse(QStringLiteral("货品编码或数量不能为空！"));
}

void checkJoinRoom(BillLines which, const DataSet &lines)
{
    // The kind comes from the window, not from the line's ListType, which LineNewRecord extends
    // with A or B and which would match neither name below.
    const QString kind = windowKind(which);
    // The half that goes out needs its issuing room, the half that comes in
    // its receiving room.
    const bool upper = which == BillLines::JoinA;
    const bool split = kind == QLatin1String("SPCFD");
    const bool assembly = kind == QLatin1String("SPZZD");
    if (!split && !assembly)
        return;
    // The comparison covers four cases. A split issues from JoinA (true == true) and receives in
    // JoinB (true == false); an assembly receives in JoinA (false == true) and issues from JoinB
    // (false == false).
    const char *room = (split == upper) ? "OutStorageCode" : "ComeStorageCode";
    if (text(lines, room).isEmpty())
        refuse(QStringLiteral("仓库不能为空！"));
}

// Collects what the price fill needs from globals and the window, so WareCodeFill gets it all in
// one value. Without a window the bill kind and source fields keep their defaults.
WareFillContext fillContext(BillLines which)
{
    const IBillWindow *window = OwnerWindow(which);
    WareFillContext context;
    context.lines = which;
    context.billSign = BillSign;
    context.unitSign = CurrentUnitSign;
    context.lastSalePrice = SysOption[11];
    context.lastPurchasePrice = SysOption[12];
    context.today = GetTodayText();
    context.rounding = LoginRounding();
    if (window) {
        context.billKind = window->BillListType;
        context.sourceNo = window->sourceNoText().trimmed();
        context.sourceKindCaption = window->sourceKindCaption();
    }
    return context;
}

} // namespace

// Reads the line once, calculates on the copy and writes back only the eight money columns;
// quantity and the two rates are inputs. Writing a bound column such as AgioSum re-enters
// onPricedChange, where ChangeRunsCount has to stop a second round. That test uses BillSign, so a
// caller passing another format would have the nested changes judged by the wrong one.
void Count(DataSet &lines, const QString &format)
{
    // The columns can only be written in edit state; a line already being edited or inserted is
    // left in its state.
    if (!lines.isEditing())
        lines.edit();
    PricedLine line = readPriced(lines);
    CountLine(line, format, LoginRounding());
    setMoneyIfChanged(lines, "PaymentForGoods", line.paymentForGoods);
    setMoneyIfChanged(lines, "Tax", line.tax);
    setMoneyIfChanged(lines, "PaymentAndTax", line.paymentAndTax);
    setMoneyIfChanged(lines, "AgioSum", line.agioSum);
    setMoneyIfChanged(lines, "AgioMoney", line.agioMoney);
    setMoneyIfChanged(lines, "AgioPrice", line.agioPrice);
    setMoneyIfChanged(lines, "ExTaxPrice", line.exTaxPrice);
    setMoneyIfChanged(lines, "IncTaxPrice", line.incTaxPrice);
}

// Fills the columns shared by every kind first, then those of the kind. Income, cost and payment
// lines return early because they have no ware code to default.
void LineNewRecord(BillLines which, DataSet &lines)
{
    const IBillWindow *window = OwnerWindow(which);
    QString kind = window ? window->BillListType : QString();
    // The two halves of a split or assembly bill are told apart by this suffix: kind SPCFD is
    // stored as SPCFDA and SPCFDB.
    if (which == BillLines::JoinA)
        kind += QLatin1Char('A');
    else if (which == BillLines::JoinB)
        kind += QLatin1Char('B');
    lines.setValue(QStringLiteral("ListType"), kind);
    lines.setValue(QStringLiteral("UnitSign"), CurrentUnitSign);
    lines.setValue(QStringLiteral("ListDocPre"), window ? window->BillDocPre : QString());
    lines.setValue(QStringLiteral("ListNo"), 0);
    lines.setValue(QStringLiteral("Lister"), CurrentUserName);
    // Unsaved lines are found by Lsbz 0, whatever the table's default.
    lines.setValue(QStringLiteral("Lsbz"), 0);
    const QString room = window ? window->storeRoomText().trimmed() : QString();
    switch (which) {
    case BillLines::IncomeCost:
        lines.setValue(QStringLiteral("Subject"), QStringLiteral(""));
        return;
    case BillLines::Getpayment:
        lines.setValue(QStringLiteral("InOutMode"), QStringLiteral(""));
        return;
    case BillLines::Plan:
        lines.setValue(QStringLiteral("PlanUnit"), QStringLiteral(""));
        lines.setValue(QStringLiteral("Clerk"), QStringLiteral(""));
        break;
    case BillLines::SellFade:
    case BillLines::StockFade:
    case BillLines::Trust:
        lines.setValue(QStringLiteral("StorageCode"), room);
        break;
    case BillLines::JoinA:
    case BillLines::JoinB:
        lines.setValue(QStringLiteral("ComeStorageCode"), QStringLiteral(""));
        lines.setValue(QStringLiteral("OutStorageCode"), QStringLiteral(""));
        break;
    // The kind decides which side the window's room fills: receiving, issuing, or both for SPTJD.
    // TJDBD and YJDBD move between two rooms and take the receiving one from the window's second
    // room field. A kind in none of the lists gets no room columns set.
    case BillLines::BorrowLoan: {
        const auto oneOf = [&](std::initializer_list<const char *> codes) {
            for (const char *c : codes) {
                if (kind == QLatin1String(c))
                    return true;
            }
            return false;
        };
        const QString cameRoom = window ? window->cameStoreRoomText().trimmed() : QString();
        if (oneOf({"SZD", "BYD", "JRD", "JCHRD"})) {
            lines.setValue(QStringLiteral("ComeStorageCode"), room);
            lines.setValue(QStringLiteral("OutStorageCode"), QStringLiteral(""));
        } else if (oneOf({"JZD", "BSD", "JCD", "JRHCD", "ZYD"})) {
            lines.setValue(QStringLiteral("ComeStorageCode"), QStringLiteral(""));
            lines.setValue(QStringLiteral("OutStorageCode"), room);
        } else if (oneOf({"SPTJD"})) {
            lines.setValue(QStringLiteral("ComeStorageCode"), room);
            lines.setValue(QStringLiteral("OutStorageCode"), room);
        } else if (oneOf({"TJDBD", "YJDBD"})) {
            lines.setValue(QStringLiteral("ComeStorageCode"), cameRoom);
            lines.setValue(QStringLiteral("OutStorageCode"), room);
        }
        break;
    }
    case BillLines::Indent:
        break;
    }
    // Written last because WareCode is bound to LineWareCodeChange: the other defaults are in
    // place before that handler can run.
    lines.setValue(QStringLiteral("WareCode"), QStringLiteral(""));
}

// The first failing check ends the method through refuse, so the user sees one message per
// attempt. The return for Reposting also leaves SaveAbortB at its previous value.
void LineBeforePost(BillLines which, DataSet &lines)
{
    if (Reposting)
        return;
    switch (which) {
    case BillLines::Indent:
    case BillLines::SellFade:
    case BillLines::StockFade:
    case BillLines::Trust:
    case BillLines::BorrowLoan:
        checkWareAndQuantity(lines);
        break;
    case BillLines::JoinA:
    case BillLines::JoinB:
        checkWareAndQuantity(lines);
        checkJoinRoom(which, lines);
        break;
    case BillLines::Plan:
        if (text(lines, "WareCode").isEmpty())
            refuse(QStringLiteral("货品编码不能为空！"));
        break;
    case BillLines::IncomeCost:
        if (text(lines, "Subject").isEmpty() || lines.fieldByName(QStringLiteral("PaymentAndTax")).asCurrency().isZero())
            refuse(QStringLiteral("项目或金额不能为空！"));
        break;
    case BillLines::Getpayment: {
        if (lines.fieldByName(QStringLiteral("PaymentAndTax")).asCurrency().isZero())
            refuse(QStringLiteral("金额不能为空！"));
        if (text(lines, "InOutMode").isEmpty()) {
            // SKD and YSD lines are asked for the receiving account, other payment kinds for the
            // way of paying; the check itself is the same.
            const QString kind = text(lines, "ListType");
            refuse(kind == QLatin1String("SKD") || kind == QLatin1String("YSD") ? QStringLiteral("收入帐户不能为空！")
                                                                               : QStringLiteral("支付方式不能为空！"));
        }
        break;
    }
    }
    // Reached only when no check refused, so it clears the mark left by an earlier refusal.
    SaveAbortB = 0;
}

// Turns a new ware code into the fill's effects, in an order that matters: remember the costing
// method, reset the quantity, then either clear the code or assign the filled columns. Each write
// can run the handler bound to its column.
void LineWareCodeChange(BillLines which, DataSet &lines)
{
    platform::Field &code = lines.fieldByName(QStringLiteral("WareCode"));
    if (code.isNull() && which != BillLines::Plan) {
        code.setValue(QStringLiteral(""));
        return; // the change runs again for the empty code
    }
    const WareFill fill = WareCodeFill(*lines.connection(), fillContext(which), code.asString());
    // Known before the quantity is reset, whose change costs the line.
    if (fill.priceMethod)
        BillWareMethods(lines).insert(code.asString().trimmed(), *fill.priceMethod);
    if (fill.resetQuantity)
        lines.setValue(QStringLiteral("Numb"), 0.0);
    // Clearing the code runs this handler again for the empty code; returning here keeps the
    // refused ware's columns and method from being written afterwards.
    if (fill.clearCode) {
        code.setValue(QStringLiteral(""));
        return;
    }
    // The window keeps the last filled method as the fallback that lineWareMethod uses for a line
    // without a code.
    if (fill.priceMethod) {
        if (IBillWindow *window = OwnerWindow(which))
            window->BillLinePriceMethod = *fill.priceMethod;
    }
    // Assigned in the order given; a filled price or quantity runs its own change handler, which
    // brings the amounts up to date.
    for (const auto &[field, value] : fill.assignments)
        lines.setValue(field, value);
}

void BindLineEvents(BillLines which, DataSet &lines)
{
    // Methods kept from earlier use of this dataset are dropped, so the bill starts by reading
    // them afresh.
    ForgetBillWareMethods(lines);
    lines.onNewRecord = [which](DataSet &ds) { LineNewRecord(which, ds); };
    lines.beforePost = [which](DataSet &ds) { LineBeforePost(which, ds); };
    // Payment, income and cost lines have amounts typed in directly, so no column of theirs starts
    // a calculation.
    if (which == BillLines::Getpayment || which == BillLines::IncomeCost)
        return;
    bindChange(lines, "WareCode", [which](DataSet &ds) { LineWareCodeChange(which, ds); });
    if (isPriced(which)) {
        const std::pair<const char *, PricedField> fields[] = {
            {"Numb", PricedField::Numb},       {"ExTaxPrice", PricedField::ExTaxPrice},
            {"AgioRate", PricedField::AgioRate}, {"AgioSum", PricedField::AgioSum},
            {"TaxRate", PricedField::TaxRate}, {"PaymentAndTax", PricedField::PaymentAndTax},
        };
        // The copy in the capture list is needed because C++17 lambdas cannot capture a structured
        // binding by name.
        for (const auto &[name, field] : fields)
            bindChange(lines, name, [which, field = field](DataSet &ds) { onPricedChange(which, field, ds); });
        return;
    }
    if (which == BillLines::Plan) {
        // Either factor recalculates the amount; plan lines have no cost step.
        for (const char *name : {"FactNumber", "Price"})
            bindChange(lines, name, [](DataSet &ds) { amountFromPrice(ds, "FactNumber"); });
        return;
    }
    // Movement lines and both halves of split and assembly bills.
    bindChange(lines, "Numb", [which](DataSet &ds) {
        amountFromPrice(ds, "Numb");
        costFromQuantity(which, ds);
    });
    bindChange(lines, "Price", [which](DataSet &ds) {
        amountFromPrice(ds, "Numb");
        // A new price recalculates cost only on split and assembly lines; on movement lines Cost
        // waits for a change of quantity.
        if (isJoin(which))
            costFromQuantity(which, ds);
    });
}
