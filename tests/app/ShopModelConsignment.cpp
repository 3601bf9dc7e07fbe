/*
 * Posts consigned goods in both directions: goods handed to a partner, and a partner's goods held
 * here. Each direction has an opening bill, a return and a settlement; the last two take the
 * opening posting as `source`, find their wares in it and add to its `returned` quantities.
 * Settlements move no stock: they book the sale through bookSold and take the cost off the
 * consignment subject (1251 out, 1252 in).
 */
#include "tests/app/ShopModel.h"

namespace shop {

namespace {

// The line of the source bill that brought the ware.
size_t lineOf(const Posting &source, const QString &ware)
{
    // The first line with the ware wins when a bill repeats it. A ware the source lacks gives
    // lines.size(), which is no valid index, so callers must pass wares of the source.
    for (size_t i = 0; i < source.lines.size(); ++i)
        if (source.lines[i].ware == ware)
            return i;
    return source.lines.size();
}

// A line's unit cost is kept at the money decimals.
Currency unitOf(Currency cost, double quantity)
{
    // The quantity must not be zero. 10.00 for 3 gives 3.33, so returning all 3 later costs 9.99,
    // not 10.00.
    return Currency::fromDouble(cost.toDouble() / quantity).rounded(2);
}

} // namespace

void ShopModel::bookSold(Posting &p, Currency paid)
{
    // Reads p.lines, so the settlements call this only after their line loop.
    Currency gross, agio;
    for (const Line &line : p.lines) {
        gross += line.gross();
        agio += line.agio();
    }
    // Net is gross less discount; an overpayment goes to 2131 instead of 1131. The four amounts
    // cancel out: gross 100, discount 10 and 60 paid book 30, 60, 10 and -100.
    const Currency net = gross - agio;
    if (paid > net)
        book(p, QStringLiteral("2131"), net - paid);
    else
        book(p, QStringLiteral("1131"), net - paid);
    book(p, QStringLiteral("1001"), paid);
    book(p, QStringLiteral("5501"), agio);
    book(p, QStringLiteral("5101"), -gross);
    p.owed = net - paid;
}

Posting &ShopModel::consignOut(int number, const QString &partner, const QString &room, const std::vector<Line> &lines)
{
    Posting p { QStringLiteral("WTDXD"), number, partner };
    const Currency cost = issueLines(p, room, lines);
    book(p, QStringLiteral("1251"), cost);
    book(p, QStringLiteral("1243"), -cost);
    return post(std::move(p));
}

Posting &ShopModel::consignOutReturn(int number, Posting &source, const std::vector<Line> &lines)
{
    const QString room = source.rooms.front();
    Posting p { QStringLiteral("WTDXTHD"), number, source.partner };
    Currency cost;
    for (const Line &line : lines) {
        const size_t i = lineOf(source, line.ware);
        const Currency c = unitOf(source.costs[i], source.lines[i].quantity).multipliedBy(line.quantity).rounded(2);
        source.returned[line.ware] += line.quantity;
        receive(room, line.ware, line.quantity, c);
        p.rooms.push_back(room);
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(c);
        // The receipt's lot is taken to be the last one in the holding, so this must be read
        // straight after receive().
        p.draws.push_back({ { holding(line.ware, room).lots.size() - 1, line.quantity } });
        cost += c;
    }
    book(p, QStringLiteral("1243"), cost);
    book(p, QStringLiteral("1251"), -cost);
    return post(std::move(p));
}

Posting &ShopModel::consignOutSettlement(int number, Posting &source, const std::vector<Line> &lines, Currency paid)
{
    Posting p { QStringLiteral("WTJSD"), number, source.partner };
    Currency cost;
    for (const Line &line : lines) {
        const size_t i = lineOf(source, line.ware);
        const Currency c = unitOf(source.costs[i], source.lines[i].quantity).multipliedBy(line.quantity).rounded(2);
        source.returned[line.ware] += line.quantity;
        p.rooms.push_back(source.rooms[i]);
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(c);
        // No lot is drawn, as the goods left the room with the consignment bill.
        p.draws.push_back({});
        cost += c;
    }
    bookSold(p, paid);
    book(p, QStringLiteral("5401"), cost);
    book(p, QStringLiteral("1251"), -cost);
    return post(std::move(p));
}

Posting &ShopModel::consignIn(int number, const QString &partner, const QString &room, const std::vector<Line> &lines)
{
    Posting p { QStringLiteral("STDXD"), number, partner };
    Currency net;
    for (const Line &line : lines) {
        receive(room, line.ware, line.quantity, line.net());
        p.rooms.push_back(room);
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(line.net());
        p.draws.push_back({ { holding(line.ware, room).lots.size() - 1, line.quantity } });
        net += line.net();
    }
    book(p, QStringLiteral("1252"), net);
    book(p, QStringLiteral("2191"), -net);
    return post(std::move(p));
}

Posting &ShopModel::consignInReturn(int number, Posting &source, const std::vector<Line> &lines)
{
    const QString room = source.rooms.front();
    Posting p { QStringLiteral("STDXTHD"), number, source.partner };
    for (const Line &line : lines)
        source.returned[line.ware] += line.quantity;
    // Unlike in consignOutReturn, the cost comes from issuing the stock and not from the source's
    // lines.
    const Currency cost = issueLines(p, room, lines);
    book(p, QStringLiteral("2191"), cost);
    book(p, QStringLiteral("1252"), -cost);
    return post(std::move(p));
}

// The settled goods cost the unit price their parcel came in at; they stay
// in the room.
Posting &ShopModel::consignInSettlement(int number, Posting &source, const std::vector<Line> &lines, Currency paid)
{
    Posting p { QStringLiteral("STJSD"), number, source.partner };
    Currency cost;
    for (const Line &line : lines) {
        const size_t i = lineOf(source, line.ware);
        // The source's first draw holds the index of the lot consignIn received, so lots must keep
        // their positions. A unit of 3.333 counts as 3.33, making 3 pieces cost 9.99.
        const Parcel &parcel = holding(line.ware, source.rooms[i]).lots[source.draws[i].front().first];
        const Currency c = parcel.unit.rounded(2).multipliedBy(line.quantity).rounded(2);
        source.returned[line.ware] += line.quantity;
        p.rooms.push_back(source.rooms[i]);
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(c);
        p.draws.push_back({});
        cost += c;
    }
    bookSold(p, paid);
    book(p, QStringLiteral("5401"), cost);
    book(p, QStringLiteral("1252"), -cost);
    return post(std::move(p));
}

} // namespace shop
