#include "tests/app/ClerkSteps.h"

#include <algorithm>
#include <iterator>

namespace clerk {

namespace {

// Shares a counter line or an order may take off: each leaves amounts with
// fractions of a cent.
const std::vector<double> LineShares { 0.05, 0.1, 0.12, 0.15, 0.02 };
const std::vector<double> OrderDiscounts { 95, 90, 88, 85, 98 };

bool taken(const Step &s, const QString &ware)
{
    return std::any_of(s.lines.begin(), s.lines.end(), [&](const Line &l) { return l.ware == ware; });
}

Step counterSale(Dice &dice, const shop::ShopModel &shop, Step s)
{
    std::vector<QString> held;
    for (const QString &ware : Wares)
        if (shop.counterAvailable(ware) > 0)
            held.push_back(ware);
    if (held.empty()) {
        // An empty room is mostly stocked by a transfer, now and then asked
        // for a ware all the same.
        const int roll = dice.below(100);
        if (roll < 60) {
            s.op = Op::Transfer;
            s.toRoom = CounterRoom;
            return s;
        }
        if (roll < 80)
            return s;
        s.lines.push_back({ dice.of(std::vector<QString>(std::begin(Wares), std::end(Wares))), 1 });
        return s;
    }
    const int count = 1 + dice.below(std::min<int>(3, int(held.size())));
    for (int i = 0; i < count; ++i) {
        const QString ware = dice.of(held);
        if (taken(s, ware))
            continue;
        const int most = std::max(1, int(shop.counterAvailable(ware)));
        Line line { ware };
        line.quantity = dice.chance(8) ? most + 1 + dice.below(2) : 1 + dice.below(std::min(most, 9));
        if (dice.chance(30))
            line.agioRate = dice.of(LineShares);
        s.lines.push_back(line);
    }
    if (dice.chance(30))
        s.orderDiscount = dice.of(OrderDiscounts);
    s.paid = dice.chance(50);
    return s;
}

Step counterReturn(Dice &dice, Step s)
{
    const std::vector<QString> wares(std::begin(Wares), std::end(Wares));
    const int count = 1 + dice.below(2);
    for (int i = 0; i < count; ++i) {
        const QString ware = dice.of(wares);
        if (taken(s, ware))
            continue;
        Line line { ware, double(1 + dice.below(3)) };
        if (dice.chance(20))
            line.agioRate = dice.of(LineShares);
        s.lines.push_back(line);
    }
    return s;
}

} // namespace

Step pickCounterStep(Dice &dice, const shop::ShopModel &shop, Step s)
{
    // The day is collected more often the more orders wait (with nothing
    // open, the collection's refusal is a replay of its own).
    const size_t open = shop.openCounterOrders.size();
    const int collectShare = open == 0 ? 0 : open == 1 ? 10 : open < 4 ? 25 : 50;
    const int roll = dice.below(100);
    if (roll < collectShare) {
        s.op = Op::Collect;
        return s;
    }
    if (roll < collectShare + 8) {
        s.op = Op::CounterReturn;
        return counterReturn(dice, s);
    }
    return counterSale(dice, shop, s);
}

} // namespace clerk
