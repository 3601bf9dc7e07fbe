/*
 * Posts kit splits and stock overages, where goods come in without a purchase price. Both value
 * the incoming wares at the buy price kept in the model and record the holding's last lot as the
 * line's draw.
 */
#include "tests/app/ShopModel.h"

namespace shop {

Currency ShopModel::buyPriceOf(const QString &ware) const
{
    const auto it = m_buyPrices.find(ware);
    // A ware with no buy price counts as zero, so it comes into stock without value.
    return it == m_buyPrices.end() ? Currency() : it->second;
}

Posting &ShopModel::split(int number, const QString &kitRoom, const QString &partsRoom, const std::vector<Line> &lines)
{
    Posting p { QStringLiteral("SPCFD"), number };
    // The first line is the kit and the rest are its parts, so `lines` must not be empty.
    const Line &kit = lines.front();
    Draws drawn;
    const Currency kitCost = issue(kitRoom, kit.ware, kit.quantity, kit.lot, &drawn);
    p.rooms.push_back(kitRoom);
    p.toRooms.push_back({});
    p.lines.push_back(kit);
    p.costs.push_back(kitCost);
    p.draws.push_back(drawn);
    Currency partsAmount;
    for (size_t i = 1; i < lines.size(); ++i) {
        const Currency amount = buyPriceOf(lines[i].ware).multipliedBy(lines[i].quantity).rounded(2);
        receive(partsRoom, lines[i].ware, lines[i].quantity, amount);
        p.rooms.push_back(partsRoom);
        p.toRooms.push_back({});
        p.lines.push_back(lines[i]);
        p.costs.push_back(amount);
        p.draws.push_back({ { holding(lines[i].ware, partsRoom).lots.size() - 1, lines[i].quantity } });
        partsAmount += amount;
    }
    // Stock changes by the parts' value less the kit's cost: parts of 30 from a kit of 35 book -5
    // here and +5 on 1244.
    book(p, QStringLiteral("1243"), partsAmount - kitCost);
    book(p, QStringLiteral("1244"), kitCost - partsAmount);
    return post(std::move(p));
}

Posting &ShopModel::overage(int number, const QString &room, const std::vector<Line> &lines)
{
    Posting p { QStringLiteral("BYD"), number };
    Currency amount;
    for (const Line &line : lines) {
        const Currency value = buyPriceOf(line.ware).multipliedBy(line.quantity).rounded(2);
        receive(room, line.ware, line.quantity, value);
        p.rooms.push_back(room);
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(value);
        p.draws.push_back({ { holding(line.ware, room).lots.size() - 1, line.quantity } });
        amount += value;
    }
    book(p, QStringLiteral("1243"), amount);
    book(p, QStringLiteral("1911"), -amount);
    return post(std::move(p));
}

} // namespace shop
