/*
 * Keeps the retail counter's side of the model: what is still free to sell, what an open order
 * comes to, and the one bill that all open orders of a side are gathered into. Open sales only
 * reserve stock, which counterAvailable subtracts; collectCounter then merges the lines by ware
 * and price factor, drops the orders and, for sales, moves the stock. Amounts are rounded per line
 * in counterAmount, per order in counterExact and per gathered line in collectCounter.
 */
#include "tests/app/ShopModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

namespace shop {

namespace {

// The order's discount as the factor its lines are taken by.
double orderFactor(const CounterOrder &order)
{
    return order.orderDiscount / 100;
}

// A collected line: the ware at one price factor, summed over the orders.
struct Gathered
{
    QString ware;
    QString factorKey;
    double factor = 1;
    double quantity = 0;
    Currency asked;
};

// The amount divided, rounded once to the money decimals: rounding first
// to the four decimals money keeps would take 124.88496 to 124.89.
Currency dividedToCents(Currency amount, double divisor)
{
    // raw() counts ten-thousandths, so the quotient comes out in cents: 20.00 by 1.17 is
    // 2000000000 / 1170000 = 1709 with 470000 left, less than half, hence 17.09.
    const std::int64_t scaled = std::llround(divisor * 1000000);
    const std::int64_t numerator = amount.raw() * 10000;
    std::int64_t cents = numerator / scaled;
    if (2 * (numerator % scaled) >= scaled)
        ++cents;
    return Currency::fromRaw(cents * 100);
}

} // namespace

double ShopModel::counterAvailable(const QString &ware) const
{
    // Only open sales lower the figure; open returns don't raise it. It can go below zero.
    const auto it = stock.find(ware + u'/' + CounterRoom);
    double left = it == stock.end() ? 0 : it->second.quantity;
    for (const CounterOrder &order : openCounterOrders)
        for (const CounterLine &line : order.lines)
            if (order.sale && line.ware == ware)
                left -= line.quantity;
    return left;
}

std::optional<QString> ShopModel::counterRefusal(const QString &ware, double ordered) const
{
    const WareCostMethod method = methodOf(ware);
    // An empty result means the order may go ahead. With negative stock allowed, moving-average
    // wares skip the check. Otherwise, with 10 in the room and 3 in open sales, 7 more pass and 8
    // are refused.
    if (method == WareCostMethod::MovingAverage && negativeStockAllowed)
        return std::nullopt;
    const double left = counterAvailable(ware);
    if (ordered <= left)
        return std::nullopt;
    const auto facts = m_counterWares.find(ware);
    const QString name = facts == m_counterWares.end() ? QString() : facts->second.name;
    return stockLimitText(method) + QString::number(left) + u'\n' + ware + u' ' + name;
}

Currency ShopModel::counterAmount(const CounterLine &line) const
{
    const auto facts = m_counterWares.find(line.ware);
    const Currency price = facts == m_counterWares.end() ? Currency() : facts->second.retailPrice;
    return price.multipliedBy(line.quantity).multipliedBy(line.factor).rounded(2);
}

Currency ShopModel::counterExact(const CounterOrder &order) const
{
    Currency sum;
    for (const CounterLine &line : order.lines)
        sum += counterAmount(line);
    return sum.multipliedBy(orderFactor(order)).rounded(2);
}

Currency ShopModel::counterDue(const CounterOrder &order) const
{
    const Currency exact = counterExact(order);
    const Currency rounded = counterRounded(exact);
    // A return that would round to nothing is paid out exactly; a sale keeps the rounded zero.
    return !order.sale && rounded.isZero() ? exact : rounded;
}

bool ShopModel::hasOpenCounterOrders(bool sale) const
{
    return std::any_of(openCounterOrders.begin(), openCounterOrders.end(),
        [sale](const CounterOrder &order) { return order.sale == sale; });
}

Posting &ShopModel::collectCounter(bool sale, int number)
{
    std::vector<Gathered> gathered;
    Currency paid;
    for (const CounterOrder &order : openCounterOrders) {
        if (order.sale != sale)
            continue;
        paid += order.settled;
        for (const CounterLine &line : order.lines) {
            const double factor = line.factor * orderFactor(order);
            // Comparing six decimals as text lets 0.9 x 0.9 merge with a plain 0.81, which as
            // doubles may differ in the last bits.
            const QString key = QString::number(factor, 'f', 6);
            auto it = std::find_if(gathered.begin(), gathered.end(),
                [&](const Gathered &g) { return g.ware == line.ware && g.factorKey == key; });
            if (it == gathered.end())
                it = gathered.insert(gathered.end(), Gathered { line.ware, key, factor });
            it->quantity += line.quantity;
            it->asked += counterAmount(line).multipliedBy(orderFactor(order));
        }
    }
    std::erase_if(openCounterOrders, [sale](const CounterOrder &order) { return order.sale == sale; });

    Posting p { sale ? QStringLiteral("XSD") : QStringLiteral("XSTHD"), number };
    // Every line of a moving-average ware leaves at the unit cost the room
    // held when the bill was posted, however many lines the ware has.
    std::map<QString, Currency> units;
    // Must run before the loop below, which lowers the holding's quantity and value and so could
    // shift the unit cost.
    for (const Gathered &g : gathered)
        if (methodOf(g.ware) == WareCostMethod::MovingAverage && !units.count(g.ware))
            units[g.ware] = unitCost(holding(g.ware, CounterRoom));
    Currency payments, revenue, tax, cost;
    for (const Gathered &g : gathered) {
        const CounterWare &facts = m_counterWares[g.ware];
        const Currency payment = facts.retailPrice.multipliedBy(g.quantity).rounded(2);
        const Currency asked = g.asked.rounded(2);
        // The retail price holds the ware's tax.
        const Currency lineTax = asked - dividedToCents(asked, 1 + facts.taxRate);
        Draws drawn;
        Currency lineCost;
        if (sale && methodOf(g.ware) == WareCostMethod::Parcel) {
            // Lot wares leave the counter room from the oldest parcel on.
            const Holding &h = holding(g.ware, CounterRoom);
            // With parcels of 2 and 5, a sale of 4 takes 2 from the first and 2 from the second;
            // lineCost adds up both.
            double left = g.quantity;
            for (size_t row = 0; row < h.shownLots() && left > 0; ++row) {
                const double taken = std::min(left, h.lots[h.lotInRow(row)].quantity);
                if (taken > 0)
                    lineCost += issue(CounterRoom, g.ware, taken, row, &drawn);
                left -= taken;
            }
        } else if (sale && methodOf(g.ware) == WareCostMethod::MovingAverage) {
            // The holding is lowered directly instead of through issue(), so that the unit cost
            // saved above applies; the line's draws stay empty.
            Holding &h = holding(g.ware, CounterRoom);
            lineCost = units[g.ware].multipliedBy(g.quantity).rounded(2);
            h.quantity -= g.quantity;
            h.value -= lineCost;
        } else if (sale) {
            lineCost = issue(CounterRoom, g.ware, g.quantity, 0, &drawn);
        }
        p.rooms.push_back(CounterRoom);
        p.toRooms.push_back({});
        // A factor of 0.81 is passed on as a discount of 0.19.
        p.lines.push_back({ g.ware, g.quantity, facts.retailPrice, 1 - g.factor });
        p.costs.push_back(lineCost);
        p.draws.push_back(drawn);
        p.amounts.push_back(asked);
        payments += payment;
        revenue += payment - lineTax;
        tax += lineTax;
        cost += lineCost;
    }
    // What the lines ask beyond what changed hands, discounts and round-off
    // alike, is the discount subject's.
    const auto side = [sale](Currency amount) { return sale ? amount : -amount; };
    // The four amounts cancel out: a 100 line asked and paid at 90 with 17% tax books 90, 10,
    // -86.92 and -13.08. A return books them with the signs reversed.
    book(p, moneySubject(QStringLiteral("01")), side(paid));
    book(p, QStringLiteral("5501"), side(payments - paid));
    book(p, QStringLiteral("5101"), side(-revenue));
    book(p, QStringLiteral("217102"), side(-tax));
    // Returns book no cost, as their lines left lineCost at zero.
    if (sale) {
        book(p, QStringLiteral("5401"), cost);
        book(p, QStringLiteral("1243"), -cost);
    }
    return post(std::move(p));
}

} // namespace shop
