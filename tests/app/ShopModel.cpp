/*
 * Computes the stock, costs, ledger bookings and partner balances that each kind of bill should
 * produce. A bill method moves goods through receive, takeBack or issue, records every line in a
 * Posting, books subjects on it, and hands it to post, which adds the bookings and the partner's
 * debt to the shop's totals. Draws and toLots hold places in a Holding's lots, so parcels are
 * flagged gone and must not be erased or reordered. The bill methods refuse nothing themselves:
 * stockRefusal and reversalRefusal are asked before the goods move.
 */
#include "tests/app/ShopModel.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace shop {

namespace {

Currency money(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

} // namespace

// Splits the amount at its floor and judges the fraction: 12.50 gives 13, 12.40 gives 12, and
// 12.45 is kept as it is. For an amount below zero the floor lies further down, so -2.30 has the
// fraction 0.70 above -3 and gives -2.
Currency counterRounded(Currency exact)
{
    const Currency whole = Currency::fromDouble(std::floor(exact.toDouble()));
    const Currency fraction = exact - whole;
    if (fraction >= money("0.5"))
        return whole + money("1");
    if (fraction <= money("0.4"))
        return whole;
    return exact;
}

// Counts row down over the parcels not gone. With the first of three parcels gone, row 1 is the
// parcel at place 2.
size_t Holding::lotInRow(size_t row) const
{
    for (size_t i = 0; i < lots.size(); ++i) {
        if (lots[i].gone)
            continue;
        if (row == 0)
            return i;
        --row;
    }
    return lots.size();
}

// The inverse of lotInRow: a parcel's row is the number of parcels not gone before it, so with the
// first of three gone, place 2 is row 1.
size_t Holding::rowOfLot(size_t lot) const
{
    if (lot >= lots.size() || lots[lot].gone)
        return shownLots();
    return size_t(std::count_if(lots.begin(), lots.begin() + std::ptrdiff_t(lot), [](const Parcel &p) { return !p.gone; }));
}

size_t Holding::shownLots() const
{
    return size_t(std::count_if(lots.begin(), lots.end(), [](const Parcel &p) { return !p.gone; }));
}

// Decides which way reverse undoes a bill. TJDBD is not listed although its goods enter a room,
// because they must also be given back to the room they left.
bool ShopModel::comesIn(const QString &kind)
{
    return QStringList { "JHD", "XSTHD", "STDXD", "BYD" }.contains(kind);
}

// A ware never added counts as moving average, so its stock leaves by value and not by parcels.
WareCostMethod ShopModel::methodOf(const QString &ware) const
{
    const auto it = m_methods.find(ware);
    return it == m_methods.end() ? WareCostMethod::MovingAverage : it->second;
}

Currency ShopModel::stockValue() const
{
    Currency total;
    for (const auto &[key, h] : stock)
        total += h.value;
    return total;
}

// Rounded to two decimals before any multiplying, so 100 over 3 pieces is 33.33 and issuing all
// three costs 99.99, leaving 0.01 in the value. A quantity of zero gives a zero cost instead of a
// division by zero.
Currency ShopModel::unitCost(const Holding &h)
{
    if (h.quantity == 0)
        return {};
    return Currency::fromDouble(h.value.toDouble() / h.quantity).rounded(2);
}

// The new parcel goes to the end of lots, and callers rely on this when they note its place as
// lots.size() - 1. The quantity must not be zero, since the parcel's unit cost is divided by it.
void ShopModel::receive(const QString &room, const QString &ware, double quantity, Currency amount)
{
    Holding &h = holding(ware, room);
    h.quantity += quantity;
    h.value += amount;
    h.lots.push_back({ quantity, Currency::fromDouble(amount.toDouble() / quantity) });
}

Currency ShopModel::takeBack(const QString &room, const QString &ware, double quantity)
{
    Holding &h = holding(ware, room);
    Currency unit = h.quantity == 0 ? Currency() : unitCost(h);
    // This tests the unit cost and not the quantity, so goods on hand that are valued at nothing
    // also fall back to the purchase price.
    if (unit.isZero())
        unit = m_buyPrices[ware];
    // With 3 pieces worth 100 in the room, 2 given back are valued at 2 x 33.33 = 66.66, and the
    // room then holds 5 worth 166.66.
    const Currency cost = unit.multipliedBy(quantity).rounded(2);
    h.quantity += quantity;
    h.value += cost;
    h.lots.push_back({ quantity, unit });
    return cost;
}

// Costs the goods by the ware's method, then lowers the room's quantity and value together. With
// parcels of 5 at 10 and 5 at 12, issuing 7 first in first out costs 5 x 10 + 2 x 12 = 74 and
// records the draws (0, 5) and (1, 2). The parcels have to hold enough beforehand, because the
// full quantity leaves the total while the cost covers what they gave.
Currency ShopModel::issue(const QString &room, const QString &ware, double quantity, size_t pickedLot, Draws *drawn)
{
    Holding &h = holding(ware, room);
    Currency cost;
    const auto take = [&](size_t lot, double &left) {
        Parcel &parcel = h.lots[lot];
        const double taken = parcel.gone ? 0 : std::min(left, parcel.quantity);
        // Parcels that are gone or empty, and those reached once left is zero, add no cost and no
        // draw.
        if (taken <= 0)
            return;
        // A parcel's unit price is taken at the money decimals.
        cost += parcel.unit.rounded(2).multipliedBy(taken);
        parcel.quantity -= taken;
        left -= taken;
        if (drawn)
            drawn->push_back({ lot, taken });
    };
    double left = quantity;
    switch (methodOf(ware)) {
    case WareCostMethod::FirstInFirstOut:
        for (size_t lot = 0; lot < h.lots.size(); ++lot)
            take(lot, left);
        break;
    case WareCostMethod::LastInFirstOut:
        // The index is unsigned, so it is tested before it is lowered: the body runs from the last
        // place down to 0 and stops without wrapping round.
        for (size_t lot = h.lots.size(); lot-- > 0;)
            take(lot, left);
        break;
    case WareCostMethod::Parcel:
        // The picker's row must be turned into a place first, as the two differ once a parcel is
        // gone. A row that shows no parcel takes nothing.
        if (const size_t lot = h.lotInRow(pickedLot); lot < h.lots.size())
            take(lot, left);
        break;
    case WareCostMethod::MovingAverage:
        // The parcels are left untouched and drawn stays empty, so undoing such an issue changes
        // just the room's totals.
        cost = unitCost(h).multipliedBy(quantity).rounded(2);
        break;
    }
    h.quantity -= quantity;
    h.value -= cost;
    return cost;
}

// Adds the cost as it was recorded and does not work it out again, so the value returns to the
// figure it had even if the unit cost has changed since.
void ShopModel::giveBack(const QString &room, const QString &ware, double quantity, Currency cost, const Draws &drawn)
{
    Holding &h = holding(ware, room);
    for (const auto &[lot, taken] : drawn)
        h.lots[lot].quantity += taken;
    h.quantity += quantity;
    h.value += cost;
}

double ShopModel::available(const QString &room, const QString &ware, size_t pickedLot) const
{
    // Looks the holding up without creating it, so asking about a ware the room never held leaves
    // the stock map as it was.
    const auto it = stock.find(ware + u'/' + room);
    if (it == stock.end())
        return 0;
    if (methodOf(ware) == WareCostMethod::Parcel) {
        const size_t lot = it->second.lotInRow(pickedLot);
        return lot < it->second.lots.size() ? it->second.lots[lot].quantity : 0;
    }
    return it->second.quantity;
}

// With 10 in the room and 6 taken by earlier lines, a line for 5 is refused and the message ends
// in 4, while a line for 4 passes. The negative stock setting frees moving-average wares alone,
// since the other methods need real parcels to draw from.
std::optional<QString> ShopModel::stockRefusal(const QString &room, const Line &line, double earlierLines) const
{
    const WareCostMethod method = methodOf(line.ware);
    if (method == WareCostMethod::MovingAverage && negativeStockAllowed)
        return std::nullopt;
    const double left = available(room, line.ware, line.lot) - earlierLines;
    if (line.quantity <= left)
        return std::nullopt;
    return stockLimitText(method) + QString::number(left);
}

QString stockLimitText(WareCostMethod method)
{
    switch (method) {
    case WareCostMethod::Parcel:
        return QStringLiteral("个别计价法不允许超过该批次剩余数量，该批次余量为：");
    case WareCostMethod::FirstInFirstOut:
    case WareCostMethod::LastInFirstOut:
        return QStringLiteral("非移动加权平均法不允许负库存，库存余量为：");
    // Breaks out to the last text, which points to the system setting, because for this method the
    // setting decides whether stock may go below zero.
    case WareCostMethod::MovingAverage:
        break;
    }
    return QStringLiteral("系统设置不允许负库存，可到系统设置中修改，库存余量为：");
}

// Adds up every line of the ware before taking off the returns: lines of 6 and 4 with 3 returned
// leave 7.
double ShopModel::sourceBalance(const Posting &source, const QString &ware)
{
    double bought = 0;
    for (const Line &line : source.lines)
        if (line.ware == ware)
            bought += line.quantity;
    const auto it = source.returned.find(ware);
    return bought - (it == source.returned.end() ? 0 : it->second);
}

// The pointer leads into postings and holds only until the next bill is posted, as the vector may
// then move its elements.
Posting *ShopModel::postingOf(const QString &kind, int number)
{
    for (Posting &p : postings)
        if (p.kind == kind && p.number == number)
            return &p;
    return nullptr;
}

// For these kinds a draw records the parcel the line created and its full quantity. If 10 came in
// and 3 have left, the parcel holds 7, which is less than 10, and the reversal is refused. Goods
// given back to the parcel make it possible again.
std::optional<QString> ShopModel::reversalRefusal(const Posting &posting) const
{
    if (!QStringList { "JHD", "STDXD", "BYD" }.contains(posting.kind))
        return std::nullopt;
    for (size_t i = 0; i < posting.lines.size(); ++i) {
        const Line &line = posting.lines[i];
        // Moving-average issues never lower a parcel, so its quantity would say nothing about what
        // has left.
        if (methodOf(line.ware) == WareCostMethod::MovingAverage)
            continue;
        const Holding &h = stock.at(line.ware + u'/' + posting.rooms[i]);
        for (const auto &[lot, quantity] : posting.draws[i])
            if (h.lots[lot].quantity < quantity)
                return QStringLiteral("本单据的货品已有出库，不能红字反冲！");
    }
    return std::nullopt;
}

Currency ShopModel::subject(const QString &code) const
{
    const auto it = subjects.find(code);
    return it == subjects.end() ? Currency() : it->second;
}

// Goes one past the highest number and does not fill gaps: after 1, 2 and 5 comes 6. The number is
// not reserved until takeNumber is called.
int ShopModel::nextNumber(const QString &kind) const
{
    const auto it = m_numbers.find(kind);
    return it == m_numbers.end() || it->second.empty() ? 1 : *std::max_element(it->second.begin(), it->second.end()) + 1;
}

bool ShopModel::takeNumber(const QString &kind, int number)
{
    std::vector<int> &taken = m_numbers[kind];
    if (std::find(taken.begin(), taken.end(), number) != taken.end())
        return false;
    taken.push_back(number);
    return true;
}

// Any payment way other than "02" books to 1001.
QString ShopModel::moneySubject(const QString &payWay)
{
    return payWay == QLatin1String("02") ? QStringLiteral("1002") : QStringLiteral("1001");
}

// Touches the posting alone; the shop's balances change in post. Repeated bookings to one subject
// add up, a debit being positive and a credit negative.
void ShopModel::book(Posting &posting, const QString &subject, Currency debitLessCredit)
{
    posting.subjects[subject] += debitLessCredit;
}

// Must run last in a bill method, once all bookings and owed are set, because later changes to the
// posting would not reach the totals. The returned reference, like any other into postings, can be
// invalidated by the next post.
Posting &ShopModel::post(Posting posting)
{
    for (const auto &[code, amount] : posting.subjects)
        subjects[code] += amount;
    if (!posting.partner.isEmpty())
        owed[posting.partner] += posting.owed;
    postings.push_back(std::move(posting));
    return postings.back();
}

// Goods bought come in at their net amount; the supplier is owed what was
// not paid with the bill.
Posting &ShopModel::purchase(
    int number, const QString &partner, const QString &room, const std::vector<Line> &lines, Currency paid)
{
    Posting p { QStringLiteral("JHD"), number, partner };
    Currency net, tax;
    for (const Line &line : lines) {
        receive(room, line.ware, line.quantity, line.net());
        p.rooms.push_back(room);
        // An empty receiving room marks a line that was not moved between rooms; reverse tests for
        // it before it reads toLots.
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(line.net());
        // Noted right after receive, while the new parcel is still the last one; a later line of
        // the same ware adds another behind it.
        p.draws.push_back({ { holding(line.ware, room).lots.size() - 1, line.quantity } });
        net += line.net();
        tax += line.tax();
    }
    const Currency due = net + tax;
    // The bookings sum to zero. Net 100, tax 17 and 50 paid give 1243 +100, 217101 +17, 2121 -67
    // and 1001 -50, with owed at -67. Paying 150 instead puts +33 on 1151.
    book(p, QStringLiteral("1243"), net);
    // The tax a tax invoice carries apart is recovered.
    if (!tax.isZero())
        book(p, QStringLiteral("217101"), tax);
    // Paid beyond the bill is paid in advance, not a payable below zero.
    if (paid > due)
        book(p, QStringLiteral("1151"), paid - due);
    else
        book(p, QStringLiteral("2121"), paid - due);
    book(p, QStringLiteral("1001"), -paid);
    p.owed = paid - due;
    return post(std::move(p));
}

// Goods sent back leave at their cost; the refund's difference from that
// cost is booked to the return difference, kept on 5401.
Posting &ShopModel::purchaseReturn(int number, Posting &source, const std::vector<Line> &lines, Currency refunded)
{
    // The source needs at least one line, and all goods leave from the room of its first.
    const QString room = source.rooms.front();
    // Lowers what sourceBalance allows next. It is done before post, because source may lie in
    // postings and the reference could be invalid afterwards.
    for (const Line &line : lines)
        source.returned[line.ware] += line.quantity;
    Posting p { QStringLiteral("JHTHD"), number, source.partner };
    const Currency cost = issueLines(p, room, lines);
    Currency net, tax;
    for (const Line &line : lines) {
        net += line.net();
        tax += line.tax();
    }
    book(p, QStringLiteral("1243"), -cost);
    if (!tax.isZero())
        book(p, QStringLiteral("217101"), -tax);
    book(p, QStringLiteral("2121"), net + tax - refunded);
    book(p, QStringLiteral("1001"), refunded);
    // Closes the gap between cost and net amount so that the bookings sum to zero: goods that cost
    // 45, returned for 50 without tax or refund, give 1243 -45, 2121 +50 and 5401 -5.
    book(p, QStringLiteral("5401"), cost - net);
    p.owed = net + tax - refunded;
    return post(std::move(p));
}

// A sale: revenue at the listed amount, its discount debited to 5501, the
// goods at their cost to the cost of sales.
Posting &ShopModel::sale(
    int number, const QString &partner, const QString &room, const std::vector<Line> &lines, Currency paid)
{
    Posting p { QStringLiteral("XSD"), number, partner };
    const Currency cost = issueLines(p, room, lines);
    Currency gross, agio, tax;
    for (const Line &line : lines) {
        gross += line.gross();
        agio += line.agio();
        tax += line.tax();
    }
    // With gross 200, discount 20, no tax, cost 120 and 100 paid, due is 180 and 1131 gets +80;
    // 1001 +100, 5501 +20 and 5101 -200 balance it, while 5401 +120 and 1243 -120 balance each
    // other.
    const Currency due = gross - agio + tax;
    // Received beyond the bill is received in advance.
    if (paid > due)
        book(p, QStringLiteral("2131"), due - paid);
    else
        book(p, QStringLiteral("1131"), due - paid);
    if (!tax.isZero())
        book(p, QStringLiteral("217102"), -tax);
    book(p, QStringLiteral("1001"), paid);
    book(p, QStringLiteral("5501"), agio);
    book(p, QStringLiteral("5101"), -gross);
    book(p, QStringLiteral("5401"), cost);
    book(p, QStringLiteral("1243"), -cost);
    p.owed = due - paid;
    return post(std::move(p));
}

// Goods a customer gives back come in at the room's unit cost; its discount
// row is credited to 5501.
Posting &ShopModel::salesReturn(
    int number, const QString &partner, const QString &room, const std::vector<Line> &lines, Currency refunded)
{
    Posting p { QStringLiteral("XSTHD"), number, partner };
    Currency gross, agio, tax, cost;
    for (const Line &line : lines) {
        // Lines are valued one after another, so a second line of the same ware sees a unit cost
        // that already includes the first.
        const Currency c = takeBack(room, line.ware, line.quantity);
        p.rooms.push_back(room);
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(c);
        p.draws.push_back({ { holding(line.ware, room).lots.size() - 1, line.quantity } });
        gross += line.gross();
        agio += line.agio();
        tax += line.tax();
        cost += c;
    }
    const Currency due = gross - agio + tax;
    // What the refund does not cover lowers the customer's debt: due 180 with 100 refunded books
    // -80 here and in owed.
    book(p, QStringLiteral("1131"), refunded - due);
    if (!tax.isZero())
        book(p, QStringLiteral("217102"), tax);
    book(p, QStringLiteral("1001"), -refunded);
    book(p, QStringLiteral("5501"), -agio);
    book(p, QStringLiteral("5101"), gross);
    book(p, QStringLiteral("5401"), -cost);
    book(p, QStringLiteral("1243"), cost);
    p.owed = refunded - due;
    return post(std::move(p));
}

// The receiving room takes the goods at what they cost the issuing one.
Posting &ShopModel::transfer(int number, const QString &from, const QString &to, const std::vector<Line> &lines)
{
    // No partner and no bookings: the cost leaves one room's value and enters the other's, so the
    // total stock value stays the same.
    Posting p { QStringLiteral("TJDBD"), number };
    for (const Line &line : lines) {
        Draws drawn;
        const Currency c = issue(from, line.ware, line.quantity, line.lot, &drawn);
        receive(to, line.ware, line.quantity, c);
        // Keeps the place of the parcel just made, so that reverse can take the goods out of that
        // very parcel.
        p.toLots.push_back(holding(line.ware, to).lots.size() - 1);
        p.rooms.push_back(from);
        p.toRooms.push_back(to);
        p.lines.push_back(line);
        p.costs.push_back(c);
        p.draws.push_back(drawn);
    }
    return post(std::move(p));
}

// Each line leaves the room at its cost into the posting; the whole cost.
Currency ShopModel::issueLines(Posting &p, const QString &room, const std::vector<Line> &lines)
{
    Currency cost;
    for (const Line &line : lines) {
        Draws drawn;
        const Currency c = issue(room, line.ware, line.quantity, line.lot, &drawn);
        p.rooms.push_back(room);
        p.toRooms.push_back({});
        p.lines.push_back(line);
        p.costs.push_back(c);
        p.draws.push_back(drawn);
        cost += c;
    }
    return cost;
}

// Goods lost are written off at their cost.
Posting &ShopModel::loss(int number, const QString &room, const std::vector<Line> &lines)
{
    Posting p { QStringLiteral("BSD"), number };
    const Currency cost = issueLines(p, room, lines);
    book(p, QStringLiteral("1911"), cost);
    book(p, QStringLiteral("1243"), -cost);
    return post(std::move(p));
}

// The debt falls by the whole sum, however many ways it was paid in; amounts with the same way add
// up on one subject.
Posting &ShopModel::receipt(int number, const QString &partner, const std::vector<std::pair<QString, Currency>> &amounts)
{
    Posting p { QStringLiteral("SKD"), number, partner };
    Currency total;
    for (const auto &[way, amount] : amounts) {
        book(p, moneySubject(way), amount);
        total += amount;
    }
    book(p, QStringLiteral("1131"), -total);
    p.owed = -total;
    return post(std::move(p));
}

// Paying 30 by "01" and 70 by "02" books 1001 -30, 1002 -70 and 2121 +100, and owed rises by 100
// towards zero or beyond.
Posting &ShopModel::payment(int number, const QString &partner, const std::vector<std::pair<QString, Currency>> &amounts)
{
    Posting p { QStringLiteral("FKD"), number, partner };
    Currency total;
    for (const auto &[way, amount] : amounts) {
        book(p, moneySubject(way), -amount);
        total += amount;
    }
    book(p, QStringLiteral("2121"), total);
    p.owed = total;
    return post(std::move(p));
}

// Undoes the stock from the recorded draws and costs, then posts a negated copy, so the two bills
// cancel out in subjects and owed. Both are marked reversed. The original may lie in postings, so
// it is read in full before post, and the caller's reference may be invalid afterwards.
Posting &ShopModel::reverse(Posting &original, int number)
{
    original.reversed = true;
    Posting red { original.kind, number, original.partner };
    red.reversed = true;
    for (size_t i = 0; i < original.lines.size(); ++i) {
        const Line &line = original.lines[i];
        const Currency cost = original.costs[i];
        if (comesIn(original.kind)) {
            Holding &h = holding(line.ware, original.rooms[i]);
            for (const auto &[lot, quantity] : original.draws[i]) {
                h.lots[lot].quantity -= quantity;
                // The emptied parcel keeps its place, because draws of other postings refer to
                // parcels by index; lotInRow and issue skip it.
                h.lots[lot].gone = true;
            }
            h.quantity -= line.quantity;
            h.value -= cost;
        } else {
            giveBack(original.rooms[i], line.ware, line.quantity, cost, original.draws[i]);
            // A transfer has two sides: after the issuing room has its goods back, the parcel made
            // in the receiving room is taken out at the same cost.
            if (!original.toRooms[i].isEmpty()) {
                Holding &h = holding(line.ware, original.toRooms[i]);
                h.lots[original.toLots[i]].quantity -= line.quantity;
                h.lots[original.toLots[i]].gone = true;
                h.quantity -= line.quantity;
                h.value -= cost;
            }
        }
        Line negated = line;
        negated.quantity = -line.quantity;
        red.rooms.push_back(original.rooms[i]);
        red.toRooms.push_back(original.toRooms[i]);
        red.lines.push_back(negated);
        red.costs.push_back(-cost);
        // Amounts may be empty, so the index is checked before it is read.
        if (i < original.amounts.size())
            red.amounts.push_back(-original.amounts[i]);
        // The red copy took nothing from parcels, but it still needs an entry to stay in step with
        // its lines.
        red.draws.push_back({});
    }
    for (const auto &[code, amount] : original.subjects)
        red.subjects[code] = -amount;
    red.owed = -original.owed;
    return post(std::move(red));
}

} // namespace shop
