/*
 * Posts a kit assembly: the kits come into stock at their line net, the parts leave at whatever
 * issue() costs them, and the difference between the two is booked.
 */
#include "tests/app/ShopModel.h"

namespace shop {

Posting &ShopModel::assembly(int number, const QString &room, const std::vector<Line> &kits,
    const std::vector<Line> &parts, const QString &partsRoom)
{
    const QString &from = partsRoom.isEmpty() ? room : partsRoom;
    Posting p { QStringLiteral("SPZZD"), number };
    Currency made, used;
    for (const Line &kit : kits) {
        receive(room, kit.ware, kit.quantity, kit.net());
        p.rooms.push_back(room);
        p.toRooms.push_back({});
        p.lines.push_back(kit);
        p.costs.push_back(kit.net());
        p.draws.push_back({ { holding(kit.ware, room).lots.size() - 1, kit.quantity } });
        made += kit.net();
    }
    for (const Line &part : parts) {
        Draws drawn;
        const Currency c = issue(from, part.ware, part.quantity, part.lot, &drawn);
        p.rooms.push_back(from);
        p.toRooms.push_back({});
        p.lines.push_back(part);
        p.costs.push_back(c);
        p.draws.push_back(drawn);
        used += c;
    }
    // Stock value moves only by the difference, with the opposite amount on 1244: kits at 60 from
    // parts costing 50 book +10 and -10.
    book(p, QStringLiteral("1243"), made - used);
    book(p, QStringLiteral("1244"), used - made);
    return post(std::move(p));
}

} // namespace shop
