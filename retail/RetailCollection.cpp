/*
 * Turns open counter orders into bills in one pass: readOpenOrders fetches them sorted, groupsOf
 * cuts them into one group per bill, linesOf sums each group's items, and CollectRetailOrders
 * prices, costs and writes the lines. The lines go into a work table first and are copied to
 * SellFade at the end, after which the orders are marked collected, all in one transaction. Sales
 * and returns share this path, but only sales ask about stock, post to the ledger and get line ids
 * and costs.
 */
#include "retail/RetailCollection.h"

#include "retail/CounterStock.h"

#include "core/BillEngine.h"
#include "core/CounterRoom.h"
#include "core/LoginState.h"
#include "core/SampleTables.h"
#include "core/StockCosting.h"
#include "core/StockLimit.h"
#include "core/StockPostingLedger.h"
#include "core/TempTable.h"
#include "platform/money/Currency.h"
#include "platform/text/GbkText.h"

#include <map>
#include <tuple>
#include <vector>

namespace retail {

using platform::Currency;
using platform::db::Connection;
using platform::db::Transaction;

namespace {

// Counted in GBK bytes, where a Chinese character takes two, so 60 bytes hold at most 30 of them.
constexpr int DocketBytes = 60;

double numberOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// One PosOrder row with NULLs already replaced: text becomes empty, amounts 0, and a missing order
// discount 100, which is a percentage and means no discount.
struct StoredOrder
{
    QString prefix;
    int linkNo = 0;
    int orderName = 0;
    QString lister;
    QString cashier;
    QString moneyName;
    double subtotal = 0;
    double received = 0;
    double change = 0;
    double orderDiscount = 100;
};

// The orders of one bill. They are borrowed pointers into the vector given to groupsOf, so adding
// to or destroying that vector leaves them dangling.
struct Group
{
    QString lister;
    QString cashier;
    QString moneyName;
    std::vector<const StoredOrder *> orders;
};

// A bill line in the making: factor is the share of the price left after line and order discount,
// while numb and agioMoney grow with each item merged into it.
struct BillLine
{
    QString wareCode;
    double price = 0;
    double factor = 1;
    double numb = 0;
    double agioMoney = 0;
};

// The first three sort keys are lister, cashier and payment way, which groupsOf needs to find a
// bill's orders side by side; COALESCE makes NULL and empty text one value there. On PostgreSQL
// the rows stay locked until the transaction ends, so a second collection has to wait.
std::vector<StoredOrder> readOpenOrders(Connection &db, OrderStyle style)
{
    const QString lock = db.isPostgres() ? QStringLiteral(" FOR UPDATE") : QString();
    std::vector<StoredOrder> orders;
    for (const auto &r : db.select(QStringLiteral("SELECT PreFix, OrderLinkNo, OrderName, COALESCE(Lister, ''), "
                                                  "COALESCE(PS, ''), COALESCE(MoneyName, ''), Subtotal, SSubTotal, "
                                                  "ZSubTotal, OrderDiscount FROM PosOrder "
                                                  "WHERE IsCollect = 0 AND OrderStyle = ? "
                                                  "ORDER BY 4, 5, 6, PreFix, OrderLinkNo")
                 + lock,
             { int(style) })) {
        StoredOrder o;
        o.prefix = r.value(0).toString();
        o.linkNo = r.value(1).toInt();
        o.orderName = r.value(2).toInt();
        o.lister = r.value(3).toString();
        o.cashier = r.value(4).toString();
        o.moneyName = r.value(5).toString();
        o.subtotal = numberOf(r.value(6));
        o.received = numberOf(r.value(7));
        o.change = numberOf(r.value(8));
        o.orderDiscount = r.value(9).isNull() ? 100.0 : r.value(9).toDouble();
        orders.push_back(o);
    }
    return orders;
}

OrderHead amountsOf(const StoredOrder &order, OrderStyle style)
{
    OrderHead head;
    head.style = style;
    head.subtotal = order.subtotal;
    head.received = order.received;
    head.change = order.change;
    return head;
}

// Compares each order with the last group only, so it needs the sort order of readOpenOrders:
// listers A, B, A unsorted would give A two bills.
std::vector<Group> groupsOf(const std::vector<StoredOrder> &orders)
{
    std::vector<Group> groups;
    for (const StoredOrder &o : orders) {
        if (groups.empty() || groups.back().lister != o.lister || groups.back().cashier != o.cashier
            || groups.back().moneyName != o.moneyName)
            groups.push_back(Group { o.lister, o.cashier, o.moneyName, {} });
        groups.back().orders.push_back(&o);
    }
    return groups;
}

// Lines of one group summed per ware, price and factor, in the order the
// wares first appear.
std::vector<BillLine> linesOf(Connection &db, const Group &group)
{
    std::vector<BillLine> lines;
    std::map<std::tuple<QString, qint64, qint64>, size_t> index;
    for (const StoredOrder *order : group.orders) {
        const double orderFactor = order->orderDiscount / 100.0;
        for (const auto &r :
            db.select(QStringLiteral("SELECT Cargoid, Price, Discount, Quantity, Amount FROM PosOrderItems "
                                     "WHERE PreFix = ? AND OrderLinkNo = ? AND Cargoid <> '' "
                                     "ORDER BY OrderItemNo"),
                { order->prefix, order->linkNo })) {
            const QString ware = r.value(0).toString();
            const double price = numberOf(r.value(1));
            // A line discount of 0.8 in an order at 90 percent gives 0.8 * 0.9 = 0.72. A missing
            // line discount counts as 1.
            const double factor = (r.value(2).isNull() ? 1.0 : r.value(2).toDouble()) * orderFactor;
            // Prices and factors are compared as the money columns keep them.
            const auto key = std::make_tuple(
                ware, Currency::fromDouble(price).raw(), qint64(platform::roundDecimal(factor, 6) * 1e6));
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, lines.size()).first;
                lines.push_back(BillLine { ware, price, factor, 0, 0 });
            }
            lines[it->second].numb += numberOf(r.value(3));
            // Only the order's factor is applied to the stored amount: 160 in an order at 90
            // percent adds 144.
            lines[it->second].agioMoney += numberOf(r.value(4)) * orderFactor;
        }
    }
    return lines;
}

// The group must hold at least one order, as those of groupsOf do. Its orders run by prefix and
// link number, so the two ends of the list give the range named in the text. gbkLeft cuts off what
// goes over the limit.
QString docketOf(Connection &db, const Group &group, OrderStyle style, const QString &loginDate)
{
    const StoredOrder &first = *group.orders.front();
    const StoredOrder &last = *group.orders.back();
    const QString text = OperatorName(db, group.lister) + loginDate
        + (style == OrderStyle::Sale ? QStringLiteral("汇总零售单") : QStringLiteral("汇总零售退货单"))
        + QStringLiteral("从") + first.prefix.trimmed() + QString::number(first.orderName) + QStringLiteral("到")
        + last.prefix.trimmed() + QString::number(last.orderName);
    return platform::text::gbkLeft(text, DocketBytes);
}

// The 48 columns in the order in which CollectRetailOrders binds its values. The same list serves
// the insert into the work table and the copy to SellFade, so a column added here needs another
// mark and another value at the same position.
const QString sellFadeColumns = QStringLiteral(
    "Id, ListType, ListNo, SourceNo, OtherNo, HappenDate, Unit, Dept, Clerk, StorageCode, MoneyType, Rate, Docket, "
    "AddSay, WareCode, Address, ValidDate, Numb, IncTaxPrice, ExTaxPrice, AgioRate, AgioSum, AgioPrice, AgioMoney, "
    "PaymentForGoods, TaxRate, Tax, PaymentAndTax, Remark, Lister, Checker, Sign, PLSign, InOutCode, MoneySum, "
    "Poundage, BatchNo, CostPrice, Cost, OutNumber, RedNo, PTblName, Lsbz, ListDocPre, UnitSign, UsefulLife, "
    "BatchNumb, ZeroMoney");

struct WareFacts
{
    QString home;
    double taxRate = 0;
    QVariant usefulLife;
    QVariant valid;
    WareCostMethod method = WareCostMethod::MovingAverage;
    QString name;
};

// An unknown ware yields the defaults instead of an error: tax rate 0, moving average and no valid
// date.
WareFacts wareFacts(Connection &db, const QString &code)
{
    WareFacts facts;
    const auto rows = db.select(
        QStringLiteral("SELECT Home, Cess, UsefulLife, Valid, PriceMethod, WareName FROM WareFile WHERE WareCode = ?"),
        { code });
    if (rows.empty())
        return facts;
    const auto &r = rows.front();
    facts.home = r.value(0).toString();
    facts.taxRate = numberOf(r.value(1));
    facts.usefulLife = r.value(2).isNull() ? QVariant(0) : r.value(2);
    facts.valid = r.value(3);
    facts.method = WareCostMethodOf(r.value(4).toString());
    facts.name = r.value(5).toString().trimmed();
    return facts;
}

QString counterRoom(const CollectionContext &c)
{
    return CounterRoomCode(c.unitSign);
}

// The wares the sales would take below zero in the counter room where that
// is allowed, as "code name"; the others are refused by the posting.
QStringList waresGoingBelowZero(Connection &db, const CollectionContext &c)
{
    // Summed over all groups, since each bill alone may fit: with 3 held, two bills of 2 leave -1.
    // The map also puts the wares in code order for the question.
    std::map<QString, double> taken;
    const std::vector<StoredOrder> orders = readOpenOrders(db, OrderStyle::Sale);
    for (const Group &group : groupsOf(orders)) {
        for (const BillLine &line : linesOf(db, group))
            taken[line.wareCode] += line.numb;
    }
    QStringList wares;
    for (const auto &[ware, quantity] : taken) {
        const double held = db.scalar(QStringLiteral("SELECT COALESCE(SUM(Numb), 0) FROM TblNearCost "
                                                     "WHERE WareCode = ? AND StorageCode = ?"),
                                  { ware, counterRoom(c) })
                                .toDouble();
        const WareFacts facts = wareFacts(db, ware);
        if (platform::roundDecimal(held - quantity, c.quantityDecimals) < 0
            && StockLimitMessage(facts.method, c.negativeStockAllowed).isEmpty())
            wares << ware + QLatin1Char(' ') + facts.name;
    }
    return wares;
}

LedgerLine ledgerLineOf(
    const BillLine &line, const WareFacts &facts, const QString &kind, const QString &room, const CollectionContext &c)
{
    LedgerLine ledger;
    ledger.table = QStringLiteral("SellFade");
    ledger.listType = kind;
    ledger.wareCode = line.wareCode;
    ledger.numb = line.numb;
    ledger.storageCode = room;
    ledger.unitSign = c.unitSign;
    ledger.batchNumb = QStringLiteral("");
    ledger.validDate = facts.valid.isNull() ? QStringLiteral("") : facts.valid.toString();
    ledger.usefulLife = facts.usefulLife.toDouble();
    return ledger;
}

} // namespace

int CollectionDocSetId(OrderStyle style)
{
    return style == OrderStyle::Sale ? 6 : 8;
}

QString CollectionKind(OrderStyle style)
{
    return style == OrderStyle::Sale ? QStringLiteral("XSD") : QStringLiteral("XSTHD");
}

bool HasOpenOrders(Connection &db, OrderStyle style)
{
    return db.exists(QStringLiteral("SELECT 1 FROM PosOrder WHERE IsCollect = 0 AND OrderStyle = ?"), { int(style) });
}

CollectionResult CollectRetailOrders(Connection &db, OrderStyle style, const CollectionContext &c)
{
    CollectionResult result;
    const bool sale = style == OrderStyle::Sale;
    // Asked before anything is written or locked: the answer may take a
    // while. The posting checks again under its locks.
    if (sale && c.confirmBelowZero) {
        // The question is skipped for returns and when confirmBelowZero is empty. The orders read
        // for it are read again in the transaction, as the set may have changed by then.
        const QStringList belowZero = waresGoingBelowZero(db, c);
        if (!belowZero.isEmpty() && !c.confirmBelowZero(belowZero)) {
            result.declined = true;
            return result;
        }
    }
    // Created ahead of the transaction, so a rollback does not remove it; the handler at the end
    // does. After a success it stays for the caller.
    CreateTempTable(db, QStringLiteral("SellFade"), SampleTableDefinition(db.dialect(), QStringLiteral("SellFade")),
        result.workTable);
    const QString work = result.workTable;
    const QString kind = CollectionKind(style);
    const QString room = counterRoom(c);
    const LineRounding rounding { c.quantityDecimals, c.moneyDecimals };
    try {
        Transaction transaction(db);
        const std::vector<StoredOrder> orders = readOpenOrders(db, style);
        // Another counter may have collected them since the caller looked.
        if (orders.empty()) {
            DropTempTable(db, work);
            result.workTable.clear();
            return result;
        }
        const std::vector<Group> groups = groupsOf(orders);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(work, sellFadeColumns, QStringList(48, QStringLiteral("?")).join(u','));
        for (const Group &group : groups) {
            // The bill is paid what changed hands at the counter.
            Currency moneySum;
            for (const StoredOrder *o : group.orders)
                moneySum = moneySum + Currency::fromDouble(SettledAmount(amountsOf(*o, style)));
            // Rounded once, after adding up the orders: two of 1.004 make 2.008 and so 2.01 at two
            // decimals, where rounding each first would give 2.00.
            const Currency paid = moneySum.rounded(c.moneyDecimals);
            const int number = TakeBillNumber(db, CollectionDocSetId(style));
            result.billNumbers << number;
            const QString docket = docketOf(db, group, style, c.loginDate);
            // Like every bill, the collected one names its lister.
            const QString lister = OperatorName(db, group.lister);
            const QVariant dept = db.scalar(
                QStringLiteral("SELECT DeptCode FROM PersonnelFile WHERE PersonnelCode = ?"), { group.lister });
            // The payment way is stored by code. Sorting makes the lowest code win when several
            // entries share the name; with no match the line gets empty text.
            const QVariant inOutCode = db.scalar(QStringLiteral("SELECT InOutCode FROM InOutFile WHERE InOutType = "
                                                                "'InOutMode' AND InOutName = ? ORDER BY InOutCode"),
                { group.moneyName });
            const std::vector<BillLine> lines = linesOf(db, group);
            std::vector<WareFacts> facts;
            // Sales leave the counter room at their cost, costed under the
            // locks of the wares' rows. The counter held every sale to what
            // its room could give, so none is refused here for want of
            // stock. Returns are not posted.
            LedgerPosting posting(db, rounding);
            posting.setChecks({ true, false, c.negativeStockAllowed });
            for (const BillLine &line : lines) {
                // facts, asked and the posting's lines are filled in the order of lines, so one
                // index fits all of them further down.
                facts.push_back(wareFacts(db, line.wareCode));
                if (sale)
                    posting.add(ledgerLineOf(line, facts.back(), kind, room, c), facts.back().method);
            }
            // Has to follow the last add and come before the insert loop, which reads each line's
            // cost price, cost and draws from the posting.
            if (sale)
                posting.apply();
            // What the lines ask at the money decimals; the bill's round-off
            // is what they ask beyond what changed hands, so a fraction of a
            // cent is round-off too, never left owed.
            std::vector<Currency> asked;
            Currency askedSum;
            for (const BillLine &line : lines) {
                // Rounded per line before summing, so askedSum is the exact total of the amounts
                // the lines store.
                asked.push_back(RoundMoney(Currency::fromDouble(line.agioMoney), rounding));
                askedSum += asked.back();
            }
            // Lines asking 10.03 and 5.00 against 15.00 paid give 0.03. The figure belongs to the
            // whole bill and is repeated on each of its lines, as MoneySum is, so it must not be
            // summed over them.
            const double zeroMoney = (askedSum - paid).toDouble();
            // Only posted lines carry a line id: the stock figures count
            // exactly those.
            int nextId = lines.empty() || !sale ? 0 : TakeLineIds(db, int(lines.size()));
            for (size_t i = 0; i < lines.size(); ++i) {
                const BillLine &line = lines[i];
                const WareFacts &ware = facts[i];
                const Currency price = Currency::fromDouble(line.price);
                const Currency payment = RoundMoney(price.multipliedBy(line.numb), rounding);
                // With a tax rate of 0.13, an amount of 113.00 divided by 1.13 leaves 100.00, so
                // the tax is 13.00.
                const Currency agioMoney = asked[i];
                // The tax is the part of what the customer paid, after every
                // discount, that the rate holds, at the money decimals.
                const Currency tax = agioMoney - MoneyDivided(agioMoney, 1 + ware.taxRate, rounding);
                const Currency costPrice = sale ? posting.line(int(i)).costPrice : Currency();
                const Currency cost = sale ? posting.line(int(i)).cost : Currency();
                // Uses nextId before it is advanced below, so the draws are recorded under the id
                // this line is about to get.
                if (sale)
                    RecordParcelDraws(db, nextId, posting.line(int(i)).draws);
                const int lineId = sale ? nextId++ : 0;
                // For two pieces at 100 with factor 0.72 the line stores payment 200, agioMoney
                // 144, AgioSum 56, AgioRate 0.28 and AgioPrice 72.
                db.exec(insert,
                    { lineId, kind, number, 0, 0, c.loginDate, QString(), dept, group.cashier, room, QString(), 0,
                        docket, QString(), line.wareCode, ware.home, ware.valid, line.numb, price.toVariant(),
                        Currency::fromDouble(line.price / (1 + ware.taxRate)).toVariant(),
                        platform::roundDecimal(1 - line.factor, 6), (payment - agioMoney).toVariant(),
                        Currency::fromDouble(line.price * line.factor).toVariant(), agioMoney.toVariant(),
                        (payment - tax).toVariant(), ware.taxRate, tax.toVariant(), payment.toVariant(), QString(),
                        lister, QString(), c.billSign, QStringLiteral("L"),
                        inOutCode.isNull() ? QVariant(QString()) : inOutCode, paid.toVariant(), 0, 0,
                        costPrice.toVariant(), cost.toVariant(), 0, 0, QStringLiteral("0"), 1, c.docPre, c.unitSign,
                        ware.usefulLife, QString(), zeroMoney });
            }
        }
        // ANo sorts the copy into the order the lines were written; it is not in the column list,
        // so its value is not carried over.
        db.exec(QStringLiteral("INSERT INTO SellFade (%1) SELECT %1 FROM %2 ORDER BY ANo").arg(sellFadeColumns, work));
        for (const StoredOrder &o : orders)
            db.exec(QStringLiteral("UPDATE PosOrder SET IsCollect = 1 WHERE PreFix = ? AND OrderLinkNo = ?"),
                { o.prefix, o.linkNo });
        transaction.commit();
        result.collectedOrders = int(orders.size());
    } catch (...) {
        // A failing drop is swallowed so that the caller gets the first exception, which throw
        // passes on. The Transaction object is already gone here, since leaving the try block
        // destroyed it.
        try {
            DropTempTable(db, work);
        } catch (...) {
        }
        throw;
    }
    return result;
}

} // namespace retail
