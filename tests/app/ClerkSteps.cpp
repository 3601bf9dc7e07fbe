/*
 * Draws the steps of a simulated trading day and writes steps out again as source text for a
 * replay. pickStep chooses an operation by weight, fills in the values common to all of them, and
 * either completes a goods bill itself or passes the step to the picker for its family. The shop
 * model is only read, to keep most quantities within stock while some go beyond it. The random
 * values come from the Dice handed in, so adding, dropping or reordering a draw changes what the
 * same seed yields from there on.
 */
#include "tests/app/ClerkSteps.h"

#include <algorithm>
#include <iterator>

namespace clerk {

// describe puts this text after "Op::", so each name has to match its enumerator letter for letter
// or the replay text no longer compiles.
const char *opName(Op op)
{
    switch (op) {
    case Op::Purchase: return "Purchase";
    case Op::PurchaseReturn: return "PurchaseReturn";
    case Op::Sale: return "Sale";
    case Op::OrderedSale: return "OrderedSale";
    case Op::SalesReturn: return "SalesReturn";
    case Op::Transfer: return "Transfer";
    case Op::Loss: return "Loss";
    case Op::PostDraft: return "PostDraft";
    case Op::Reverse: return "Reverse";
    case Op::Receipt: return "Receipt";
    case Op::Payment: return "Payment";
    case Op::Rebuild: return "Rebuild";
    case Op::Vouchers: return "Vouchers";
    case Op::ConsignOut: return "ConsignOut";
    case Op::ConsignOutReturn: return "ConsignOutReturn";
    case Op::ConsignOutSettle: return "ConsignOutSettle";
    case Op::ConsignIn: return "ConsignIn";
    case Op::ConsignInReturn: return "ConsignInReturn";
    case Op::ConsignInSettle: return "ConsignInSettle";
    case Op::ModifyDraft: return "ModifyDraft";
    case Op::CounterSale: return "CounterSale";
    case Op::CounterReturn: return "CounterReturn";
    case Op::Collect: return "Collect";
    case Op::Assembly: return "Assembly";
    case Op::Split: return "Split";
    case Op::Overage: return "Overage";
    case Op::Income: return "Income";
    case Op::Expense: return "Expense";
    }
    return "?";
}

// A sale and an ordered sale share one kind, so the kind alone does not tell them apart.
// Operations without an entry, such as PostDraft or Collect, give an empty string.
const char *kindOf(Op op)
{
    switch (op) {
    case Op::Purchase: return "JHD";
    case Op::PurchaseReturn: return "JHTHD";
    case Op::Sale: return "XSD";
    case Op::OrderedSale: return "XSD";
    case Op::SalesReturn: return "XSTHD";
    case Op::Transfer: return "TJDBD";
    case Op::Loss: return "BSD";
    case Op::Receipt: return "SKD";
    case Op::Payment: return "FKD";
    case Op::ConsignOut: return "WTDXD";
    case Op::ConsignOutReturn: return "WTDXTHD";
    case Op::ConsignOutSettle: return "WTJSD";
    case Op::ConsignIn: return "STDXD";
    case Op::ConsignInReturn: return "STDXTHD";
    case Op::ConsignInSettle: return "STJSD";
    case Op::Assembly: return "SPZZD";
    case Op::Split: return "SPCFD";
    case Op::Overage: return "BYD";
    case Op::Income: return "QTSRD";
    case Op::Expense: return "YBFYD";
    default: return "";
    }
}

// Assembly and Split are left out although each takes goods from a room, because only some of
// their lines do. pickStockMove decides that line by line.
bool leavesRoom(Op op)
{
    return op == Op::PurchaseReturn || op == Op::Sale || op == Op::OrderedSale || op == Op::Transfer || op == Op::Loss
        || op == Op::ConsignOut || op == Op::ConsignInReturn;
}

bool isGoodsBill(Op op)
{
    // Rests on the order in which Op is declared: an operation inserted before Loss counts as a
    // goods bill, and pickStep then fills it as one.
    return op <= Op::Loss;
}

// The table a kind's lines are kept in.
QString linesTableOf(const QString &kind)
{
    // The prefixes cover a bill together with its return, so JH matches both JHD and JHTHD. A kind
    // that no test matches, a transfer's or a loss's for example, ends up at BorrowLoan.
    if (kind.startsWith(QLatin1String("JH")))
        return QStringLiteral("StockFade");
    if (kind.startsWith(QLatin1String("XS")))
        return QStringLiteral("SellFade");
    if (kind == QLatin1String("SKD") || kind == QLatin1String("FKD"))
        return QStringLiteral("Getpayment");
    if (kind.startsWith(QLatin1String("WT")) || kind.startsWith(QLatin1String("ST")))
        return QStringLiteral("Trust");
    if (kind == QLatin1String("QTSRD") || kind == QLatin1String("YBFYD"))
        return QStringLiteral("IncomeCost");
    return QStringLiteral("BorrowLoan");
}

// One operation of the day with every value the clerk types.

namespace {

const char *leaveText(Leave how)
{
    // Unlike the other name functions, this one includes the "Leave::" prefix, and describe
    // therefore adds none.
    switch (how) {
    case Leave::Tab: return "Leave::Tab";
    case Leave::Enter: return "Leave::Enter";
    case Leave::Click: return "Leave::Click";
    case Leave::RowChange: return "Leave::RowChange";
    }
    return "";
}

// The operations and how often the clerk picks each.
const std::vector<std::pair<Op, int>> Weights {
    { Op::Purchase, 8 },
    { Op::PurchaseReturn, 2 },
    { Op::Sale, 8 },
    { Op::OrderedSale, 2 },
    { Op::SalesReturn, 2 },
    { Op::Transfer, 3 },
    { Op::Loss, 2 },
    { Op::PostDraft, 2 },
    { Op::Reverse, 2 },
    { Op::Receipt, 2 },
    { Op::Payment, 2 },
    { Op::Rebuild, 1 },
    { Op::Vouchers, 1 },
    { Op::ConsignOut, 2 },
    { Op::ConsignOutReturn, 1 },
    { Op::ConsignOutSettle, 2 },
    { Op::ConsignIn, 2 },
    { Op::ConsignInReturn, 1 },
    { Op::ConsignInSettle, 2 },
    { Op::ModifyDraft, 2 },
    { Op::CounterSale, 4 }, // pickCounterStep makes some of these returns and collections
    { Op::Assembly, 2 },
    { Op::Split, 2 },
    { Op::Overage, 2 },
    { Op::Income, 2 },
    { Op::Expense, 2 },
};

Currency moneyBetween(Dice &dice, int lowCents, int highCents)
{
    // Both ends can be drawn, and highCents must not be below lowCents. A cent is 100 raw units,
    // so 250 cents becomes 25000 raw, which is 2.50; the amounts are whole cents.
    return Currency::fromRaw(std::int64_t(lowCents + dice.below(highCents - lowCents + 1)) * 100);
}

// Goods given back to or settled from the bill they came on, at its prices:
// a part of some of its lines, now and then more than is left of one. The
// lines keep the source's order; pick names the source.
Step pickFromSource(Dice &dice, const shop::ShopModel &shop, Step s)
{
    const QLatin1String kind(sourceKindOf(s.op));
    std::vector<const shop::Posting *> sources;
    // Reversed bills and postings without a positive number cannot serve as a source. The pointers
    // lead into the model's own list and hold only while that list is unchanged.
    for (const shop::Posting &p : shop.postings)
        if (p.kind == kind && !p.reversed && p.number > 0)
            sources.push_back(&p);
    // Without a source the step goes back with no lines and with the pick it came with.
    if (sources.empty())
        return s;
    const shop::Posting &source = *dice.of(sources);
    // From here on pick is the source bill's number and no longer a random value to be reduced by
    // the reader.
    s.pick = source.number;
    s.partner = source.partner;
    s.room = source.rooms.front();
    for (const Line &bought : source.lines) {
        // The parcel picker does not come up for copied lines.
        if ((leavesRoom(s.op) && shop.methodOf(bought.ware) == WareCostMethod::Parcel) || dice.chance(40))
            continue;
        // What the source still allows is limited further by what the room holds, if the goods
        // leave it. With 6 left on the bill and 4 in the room, most is 4, and the quantity is 1 to
        // 4 or now and then 5. With nothing left most is still 1, so the line asks for more than
        // there is.
        double left = shop::ShopModel::sourceBalance(source, bought.ware);
        if (leavesRoom(s.op))
            left = std::min(left, shop.available(s.room, bought.ware));
        const int most = std::max(1, int(left));
        Line line = bought;
        line.quantity = dice.chance(10) ? most + 1 : 1 + dice.below(most);
        s.lines.push_back(line);
    }
    return s;
}

} // namespace

std::string describe(const Step &s)
{
    // The values are written as a brace initializer and must follow the member order of Step and
    // Line. A member added there needs its place here too.
    QString lines;
    for (const Line &l : s.lines)
        lines += QStringLiteral("{ \"%1\", %2, M(\"%3\"), %4, %5 }, ")
                     .arg(l.ware, QString::number(l.quantity), l.price.toString(2), QString::number(l.agioRate))
                     .arg(l.lot);
    QString amounts;
    for (const auto &[way, amount] : s.amounts)
        amounts += QStringLiteral("{ \"%1\", M(\"%2\") }, ").arg(way, amount.toString(2));
    // Takes off the separator after the last entry; an empty list stays empty.
    lines.chop(2);
    amounts.chop(2);
    const QString change = QStringLiteral("{ DraftEdit::%1, %2, %3, M(\"%4\"), %5 }")
                               .arg(QLatin1String(draftEditName(s.change.edit)))
                               .arg(s.change.line)
                               .arg(QString::number(s.change.quantity), s.change.price.toString(2),
                                   QLatin1String(s.change.pickLater ? "true" : "false"));
    // The chained calls fill the lowest markers still open: nine texts first, then the pick as
    // %10, then the last four. The closing brace and the space before it are cut off again so that
    // the footer can be appended as the final member.
    return QStringLiteral("{ Op::%1, \"%2\", \"%3\", \"%4\", { %5 }, %6, %7, %8, %9, %10, { %11 }, WarePick::%12, %13, %14 }")
        .arg(QLatin1String(opName(s.op)), s.partner, s.room, s.toRoom, lines,
            QLatin1String(s.paid ? "true" : "false"), QLatin1String(s.draft ? "true" : "false"),
            QLatin1String(leaveText(s.leave)), QLatin1String(s.editorOpen ? "true" : "false"))
        .arg(s.pick)
        .arg(amounts, QLatin1String(warePickName(s.lookup)), change, QString::number(s.orderDiscount))
        .chopped(2)
        .append(QStringLiteral(", { \"%1\", M(\"%2\") } }").arg(s.footer.first, s.footer.second.toString(2)))
        .toStdString();
}

std::string describe(const std::vector<Step> &steps)
{
    // The steps keep their order, since each one depends on the stock and bills the earlier ones
    // left behind.
    std::string text = "replay({\n";
    for (const Step &s : steps)
        text += "    " + describe(s) + ",\n";
    return text + "});\n";
}

// A small generator of its own, so that a seed plays the same day on every

Step pickStep(Dice &dice, const shop::ShopModel &shop)
{
    int total = 0;
    for (const auto &[op, weight] : Weights)
        total += weight;
    // The weights need not come to 100; as listed they make 63. Each is taken off the roll until
    // the rest falls within one: a roll of 9 passes Purchase with 8, leaves 1, and so picks
    // PurchaseReturn.
    int roll = dice.below(total);
    Op op = Op::Purchase;
    for (const auto &[candidate, weight] : Weights) {
        if (roll < weight) {
            op = candidate;
            break;
        }
        roll -= weight;
    }
    Step s { op };
    const Leave leaves[] = { Leave::Tab, Leave::Enter, Leave::Click, Leave::RowChange };
    // These values are drawn before the operation is looked at, so a step may carry some that its
    // operation has no use for.
    s.leave = leaves[dice.below(4)];
    s.editorOpen = dice.chance(20);
    s.pick = dice.below(1000);
    s.lookup = pickWareEntry(dice);
    if (op == Op::CounterSale) {
        // The counter picker may turn the step into a return, a collection or a transfer. Only the
        // transfer goes on below, where it still needs a source room and lines.
        s = pickCounterStep(dice, shop, s);
        if (s.op != Op::Transfer)
            return s;
        op = s.op; // an empty counter room is stocked first
    }
    if (op == Op::Receipt || op == Op::Payment) {
        s.partner = op == Op::Receipt ? dice.of(Customers) : dice.of(Suppliers);
        // One or two amounts; both may fall on the same account, as nothing here keeps them apart.
        const int count = 1 + dice.below(2);
        for (int i = 0; i < count; ++i)
            s.amounts.push_back({ dice.chance(50) ? QStringLiteral("01") : QStringLiteral("02"),
                moneyBetween(dice, 1000, 20000) });
        return s;
    }
    // A purchase draft is now and then moved to another room as it is posted.
    if (op == Op::PostDraft && dice.chance(40))
        s.room = dice.of(Rooms);
    // The range tests here and below follow the declaration order of Op. A new operation placed
    // between two ends of a range is sent to that range's picker.
    if (op >= Op::ConsignOut && op <= Op::ConsignInSettle)
        return pickConsignment(dice, shop, s);
    if (op == Op::ModifyDraft)
        return pickDraftChange(dice, s);
    if (op >= Op::Assembly && op <= Op::Overage)
        return pickStockMove(dice, shop, s);
    if (op == Op::Income || op == Op::Expense)
        return pickIncomeCost(dice, s);
    // Operations such as Reverse, Rebuild and Vouchers need no lines and leave with the common
    // values alone. PostDraft does too, with a room if one was drawn.
    if (!isGoodsBill(op))
        return s;
    if (op == Op::PurchaseReturn)
        return pickFromSource(dice, shop, s);
    s.room = dice.of(Rooms);
    // A transfer that stocks the counter already has its target. Otherwise the last digit of pick
    // decides: 412 ends in 2 and goes to the counter room, 417 ends in 7 and goes to the other of
    // the first two rooms.
    if (op == Op::Transfer && s.toRoom.isEmpty())
        s.toRoom = s.pick % 10 < 3 ? CounterRoom : s.room == Rooms[0] ? Rooms[1] : Rooms[0];
    if (op == Op::Purchase || op == Op::PurchaseReturn)
        s.partner = dice.of(Suppliers);
    else if (op == Op::Sale || op == Op::OrderedSale || op == Op::SalesReturn)
        s.partner = dice.of(Customers);
    // 保 存 with the editor open leaves the grid, which puts the whole total
    // into the amount paid: such a bill is paid with it.
    s.paid = (op != Op::Transfer && op != Op::Loss && op != Op::OrderedSale) && (s.editorOpen || dice.chance(40));
    s.draft = (op == Op::Purchase || op == Op::Sale || op == Op::Loss) && dice.chance(15);
    std::vector<QString> wares(std::begin(Wares), std::end(Wares));
    if (op == Op::OrderedSale) // lines copied from the order bring up no parcel picker
        wares = { QStringLiteral("M01"), QStringLiteral("F01"), QStringLiteral("L01") };
    if (op == Op::SalesReturn)
        wares = { QStringLiteral("M01") }; // a return without its sale comes back at the room's unit cost
    // This counts attempts rather than lines: a ware drawn twice or a lot ware without a parcel is
    // passed over, so the bill may be shorter or even have no lines.
    const int count = 1 + dice.below(std::min<int>(3, int(wares.size())));
    for (int i = 0; i < count; ++i) {
        const QString ware = wares[size_t(dice.below(int(wares.size())))];
        if (std::any_of(s.lines.begin(), s.lines.end(), [&](const Line &l) { return l.ware == ware; }))
            continue;
        Line line { ware };
        if (leavesRoom(op)) {
            const auto it = shop.stock.find(ware + u'/' + s.room);
            if (shop.methodOf(ware) == WareCostMethod::Parcel) {
                // The row is drawn among the parcels the picker would show. A room with no stock
                // entry for the ware counts as having none.
                const size_t lots = it == shop.stock.end() ? 0 : it->second.shownLots();
                if (lots == 0)
                    continue;
                line.lot = size_t(dice.below(int(lots)));
            }
            // For a lot ware this is measured against the chosen parcel, so the lot must be drawn
            // first. With 7 held the quantity is 1 to 7, or now and then 8 to 10. With none held
            // most is 1, and even the smallest quantity is too much.
            const double held = shop.available(s.room, ware, line.lot);
            const int most = std::max(1, int(held));
            line.quantity = dice.chance(10) ? most + 1 + dice.below(3) : 1 + dice.below(most);
        } else {
            line.quantity = 1 + dice.below(9);
        }
        // Bought at 2.00 to 15.00 and sold or taken back at 5.00 to 30.00. Transfers and losses
        // keep the price unset.
        if (op == Op::Purchase)
            line.price = moneyBetween(dice, 200, 1500);
        else if (op == Op::Sale || op == Op::OrderedSale || op == Op::SalesReturn || op == Op::PurchaseReturn)
            line.price = moneyBetween(dice, 500, 3000);
        // A discount on a bought lot would leave its unit cost in fractions.
        if ((op == Op::Sale || op == Op::OrderedSale || op == Op::SalesReturn || (op == Op::Purchase && ware == QLatin1String("M01")))
            && dice.chance(30))
            line.agioRate = dice.chance(50) ? 0.1 : 0.05;
        s.lines.push_back(line);
    }
    return s;
}

// The empty string marks an operation that copies no source; pickConsignment tests for it by
// looking at the first character.
const char *sourceKindOf(Op op)
{
    switch (op) {
    case Op::PurchaseReturn: return "JHD";
    case Op::ConsignOutReturn:
    case Op::ConsignOutSettle: return "WTDXD";
    case Op::ConsignInReturn:
    case Op::ConsignInSettle: return "STDXD";
    default: return "";
    }
}

QString sourceBalanceText(Op op)
{
    // Both settlements share one text, while the two returns differ in direction. PurchaseReturn
    // gets the default.
    switch (op) {
    case Op::ConsignOutReturn: return QStringLiteral("可退回数量：");
    case Op::ConsignInReturn: return QStringLiteral("可退出数量：");
    case Op::ConsignOutSettle:
    case Op::ConsignInSettle: return QStringLiteral("可结算数量：");
    default: return QStringLiteral("可退数量：");
    }
}

bool settles(Op op)
{
    // pickConsignment lets only these two change the copied prices and be paid; a return keeps its
    // source's prices.
    return op == Op::ConsignOutSettle || op == Op::ConsignInSettle;
}

Step pickConsignment(Dice &dice, const shop::ShopModel &shop, Step s)
{
    // Lines copied from their source are typed without an editor left open.
    if (*sourceKindOf(s.op)) {
        // Cleared before the copy, and so also when no source is found.
        s.editorOpen = false;
        s = pickFromSource(dice, shop, s);
        if (!settles(s.op))
            return s;
        // Settled now and then above or below the consignment's prices.
        for (Line &line : s.lines)
            if (dice.chance(50))
                line.price = moneyBetween(dice, 500, 3000);
        s.paid = dice.chance(40);
        return s;
    }
    // What is left are the two consignments that start afresh. Goods going out are bound by the
    // room's stock, goods coming in are not, so only the first kind looks at parcels and
    // availability.
    const bool out = s.op == Op::ConsignOut;
    s.draft = dice.chance(15);
    s.room = dice.of(Rooms);
    s.partner = out ? dice.of(Customers) : dice.of(Suppliers);
    const int count = 1 + dice.below(3);
    for (int i = 0; i < count; ++i) {
        const QString ware = Wares[dice.below(4)];
        if (std::any_of(s.lines.begin(), s.lines.end(), [&](const Line &l) { return l.ware == ware; }))
            continue;
        Line line { ware };
        if (out) {
            if (shop.methodOf(ware) == WareCostMethod::Parcel) {
                const auto it = shop.stock.find(ware + u'/' + s.room);
                const size_t lots = it == shop.stock.end() ? 0 : it->second.shownLots();
                if (lots == 0)
                    continue;
                line.lot = size_t(dice.below(int(lots)));
            }
            const int most = std::max(1, int(shop.available(s.room, ware, line.lot)));
            line.quantity = dice.chance(10) ? most + 1 + dice.below(3) : 1 + dice.below(most);
            line.price = moneyBetween(dice, 500, 3000);
            if (dice.chance(30))
                line.agioRate = dice.chance(50) ? 0.1 : 0.05;
        } else {
            line.quantity = 1 + dice.below(9);
            line.price = moneyBetween(dice, 200, 1500);
            // As on a purchase, only the moving-average ware takes a discount.
            if (ware == QLatin1String("M01") && dice.chance(30))
                line.agioRate = dice.chance(50) ? 0.1 : 0.05;
        }
        s.lines.push_back(line);
    }
    return s;
}

// A line that leaves a room: a parcel picked for a lot ware, a quantity
// steered by what the room holds, now and then beyond it. False when the
// room holds no parcel of a lot ware.
bool fillOutgoing(Dice &dice, const shop::ShopModel &shop, const QString &room, Line &line)
{
    // On false the line has no parcel and its quantity is untouched, so the caller has to drop it.
    if (shop.methodOf(line.ware) == WareCostMethod::Parcel) {
        const auto it = shop.stock.find(line.ware + u'/' + room);
        const size_t lots = it == shop.stock.end() ? 0 : it->second.shownLots();
        if (lots == 0)
            return false;
        line.lot = size_t(dice.below(int(lots)));
    }
    // Same rule as on a sale: with 3 available the quantity is 1 to 3, or now and then 4 to 6.
    const int most = std::max(1, int(shop.available(room, line.ware, line.lot)));
    line.quantity = dice.chance(10) ? most + 1 + dice.below(3) : 1 + dice.below(most);
    return true;
}

Step pickStockMove(Dice &dice, const shop::ShopModel &shop, Step s)
{
    s.room = dice.of(Rooms);
    // An overage adds goods to a single room, so it needs no target room, price or stock check.
    if (s.op == Op::Overage) {
        s.draft = dice.chance(15);
        const int count = 1 + dice.below(2);
        for (int i = 0; i < count; ++i) {
            const QString ware = Wares[dice.below(4)];
            if (std::none_of(s.lines.begin(), s.lines.end(), [&](const Line &l) { return l.ware == ware; }))
                s.lines.push_back({ ware, double(1 + dice.below(5)) });
        }
        return s;
    }
    // The parts are kept in the same room as the kit, or in the other one.
    s.toRoom = dice.chance(60) ? s.room : s.room == Rooms[0] ? Rooms[1] : Rooms[0];
    // For an assembly the parts leave toRoom and the kit is made in room; for a split the kit
    // leaves room and the parts arrive in toRoom. Only the side that leaves is measured against
    // stock.
    const bool assembly = s.op == Op::Assembly;
    Line kit { Kit };
    if (assembly)
        kit.quantity = 1 + dice.below(3);
    else if (!fillOutgoing(dice, shop, s.room, kit))
        return s;
    // The kit has to be the first line, with its parts after it.
    s.lines.push_back(kit);
    const int count = 1 + dice.below(2);
    for (int i = 0; i < count; ++i) {
        Line part { Wares[dice.below(4)] };
        // The kit's own line is among those checked, so the kit cannot become one of its parts.
        if (std::any_of(s.lines.begin(), s.lines.end(), [&](const Line &l) { return l.ware == part.ware; }))
            continue;
        if (!assembly)
            part.quantity = 1 + dice.below(4);
        else if (!fillOutgoing(dice, shop, s.toRoom, part))
            continue;
        s.lines.push_back(part);
    }
    // A kit without parts makes no bill. That happens when no draw gave a usable part, for
    // instance when an assembly finds no parcel of the lot ware drawn.
    if (s.lines.size() < 2)
        s.lines.clear();
    return s;
}

// The names match the enumerators because describe writes them after "WarePick::"; Clerk::pickWare
// also uses them in its tally keys.
const char *warePickName(WarePick how)
{
    switch (how) {
    case WarePick::Typed: return "Typed";
    case WarePick::F5Enter: return "F5Enter";
    case WarePick::F5DoubleClick: return "F5DoubleClick";
    case WarePick::DoubleClickEnter: return "DoubleClickEnter";
    case WarePick::DoubleClickDoubleClick: return "DoubleClickDoubleClick";
    }
    return "";
}

WarePick pickWareEntry(Dice &dice)
{
    // Most wares are typed. A second draw is made only for a lookup, and then the four ways are
    // equally likely.
    if (!dice.chance(20))
        return WarePick::Typed;
    const WarePick picks[] = { WarePick::F5Enter, WarePick::F5DoubleClick, WarePick::DoubleClickEnter,
        WarePick::DoubleClickDoubleClick };
    return picks[dice.below(4)];
}

const char *draftEditName(DraftEdit edit)
{
    // Used after "DraftEdit::" in the replay text as well as in the tally of changed drafts, so a
    // renamed enumerator has to be renamed here too.
    switch (edit) {
    case DraftEdit::None: return "None";
    case DraftEdit::Quantity: return "Quantity";
    case DraftEdit::Price: return "Price";
    case DraftEdit::Add: return "Add";
    case DraftEdit::Remove: return "Remove";
    case DraftEdit::Room: return "Room";
    }
    return "";
}

Step pickDraftChange(Dice &dice, Step s)
{
    const DraftEdit edits[] = { DraftEdit::Quantity, DraftEdit::Price, DraftEdit::Add, DraftEdit::Remove,
        DraftEdit::Room };
    s.change.edit = edits[dice.below(5)];
    // The draft is not known yet, so this is only a candidate. Clerk::modifyDraft reduces it by
    // the draft's line count: 2 on a draft of two lines means the first line.
    s.change.line = dice.below(3);
    s.change.quantity = 1 + dice.below(9);
    s.change.price = moneyBetween(dice, 200, 3000);
    s.change.pickLater = dice.chance(30);
    // The room drawn may be the one the draft is already in; modifyDraft then skips the step.
    if (s.change.edit == DraftEdit::Room)
        s.room = dice.of(Rooms);
    if (s.change.edit == DraftEdit::Add) {
        // The ware the draft does not hold yet, from this one on.
        Line line { Wares[dice.below(4)], double(1 + dice.below(9)), moneyBetween(dice, 200, 3000) };
        // Also a candidate, reduced to the parcels shown when the ware is costed by parcel and set
        // to 0 otherwise.
        line.lot = size_t(dice.below(3));
        s.lines.push_back(line);
    }
    return s;
}

Step pickIncomeCost(Dice &dice, Step s)
{
    const bool income = s.op == Op::Income;
    s.partner = dice.chance(50) ? dice.of(Customers) : dice.of(Suppliers);
    // The footer is typed after the lines, so no editor is left open.
    s.editorOpen = false;
    const auto &items = income ? IncomeItems : CostItems;
    const int count = 1 + dice.below(2);
    Currency total;
    for (int i = 0; i < count; ++i) {
        const Currency amount = moneyBetween(dice, 500, 30000);
        // Items are not checked for repeats, so a bill may hold the same item on two lines.
        s.amounts.push_back({ dice.of(items).first, amount });
        total += amount;
    }
    // All of it, none of it, or a part received or paid with the bill.
    const int share = dice.below(3);
    // The footer stays empty here: no account and an amount of 0, with the whole bill left open.
    if (share == 0)
        return s;
    // The part is half the total, rounded down to a whole cent. For 12.35 the raw 123500 divided
    // by 200 gives 617, and times 100 that is 61700, or 6.17.
    const Currency paid = share == 1 ? total : Currency::fromRaw(total.raw() / 200 * 100);
    s.footer = { dice.chance(50) ? QStringLiteral("01") : QStringLiteral("02"), paid };
    return s;
}

} // namespace clerk
