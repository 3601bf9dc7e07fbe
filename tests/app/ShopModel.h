#pragma once

// The shop as the tests keep it, worked out from what the clerk typed and
// the shop's own rules, never from the program: stock per ware, room and
// parcel under the four cost methods, what each line cost, what each
// partner owes, each subject's balance by the booking rules, the bill
// numbers taken per kind, and whether an operation must be refused.

#include "core/WareCostMethod.h"
#include "platform/money/Currency.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace shop {

using platform::Currency;

// Goods that came into a room on one line: what is left of them and their
// unit cost. A parcel whose bill was reversed is gone from the lists.
struct Parcel
{
    double quantity = 0;
    Currency unit;
    bool gone = false;
};

// The ledger of one ware in one room: moving-average wares leave at value /
// quantity, the others from their parcels, kept in the order they came in.
struct Holding
{
    double quantity = 0;
    Currency value;
    std::vector<Parcel> lots;
    // The place of the parcel shown in the given row of the parcel picker
    // (the parcels not gone, in order); lots.size() when there is none.
    size_t lotInRow(size_t row) const;
    // The picker's row of a parcel; shownLots() when it is gone.
    size_t rowOfLot(size_t lot) const;
    size_t shownLots() const;
};

// What a line took from each parcel of its room: the parcel's place among
// the room's parcels and the quantity.
using Draws = std::vector<std::pair<size_t, double>>;

// A goods line as typed: the share taken off is rounded on the line total.
struct Line
{
    QString ware;
    double quantity = 0;
    Currency price;
    double agioRate = 0;
    size_t lot = 0; // the picker's row of the parcel picked, for a ware costed by parcel
    double taxRate = 0; // the tax a tax invoice carries apart on the net amount
    Currency gross() const { return price.multipliedBy(quantity); }
    Currency agio() const { return gross().multipliedBy(agioRate).rounded(2); }
    Currency net() const { return gross() - agio(); }
    Currency tax() const { return net().multipliedBy(taxRate).rounded(2); }
    // What the partner is charged: the net amount and its tax.
    Currency due() const { return net() + tax(); }
};

// What a posted bill moved, kept so that its red copy can undo exactly it.
struct Posting
{
    QString kind;
    int number = 0;
    QString partner;
    std::vector<QString> rooms; // the room each line left or entered
    std::vector<QString> toRooms; // the room a moved line entered
    std::vector<size_t> toLots; // the parcel a moved line made there
    std::vector<Line> lines;
    std::vector<Currency> costs; // what each line cost
    std::vector<Draws> draws;
    std::map<QString, Currency> subjects; // debit less credit
    Currency owed; // what the partner owes more (+) or is owed more (-)
    bool reversed = false;
    std::map<QString, double> returned; // per ware: what later returns gave back of it
    // What each line came to where that is not its net (the counter's lines,
    // taken by their factors, tax included); empty otherwise.
    std::vector<Currency> amounts;
};

// A line rung up at the counter: the ware at its retail price, its amount
// taken by the line's factor.
struct CounterLine
{
    QString ware;
    double quantity = 0;
    double factor = 1;
};

// A counter order as stored: a sale or a return, its lines, the order's
// discount in percent, and what changed hands.
struct CounterOrder
{
    bool sale = true;
    std::vector<CounterLine> lines;
    double orderDiscount = 100;
    Currency settled;
};

// What the counter knows of a ware: its name, retail price (tax included)
// and tax rate.
struct CounterWare
{
    QString name;
    Currency retailPrice;
    double taxRate = 0;
};

class ShopModel
{
public:
    // A ware, its cost method and its file purchase price.
    void addWare(const QString &ware, WareCostMethod method, Currency buyPrice)
    {
        m_methods[ware] = method;
        m_buyPrices[ware] = buyPrice;
    }
    WareCostMethod methodOf(const QString &ware) const;
    Currency buyPriceOf(const QString &ware) const;
    bool negativeStockAllowed = false;

    // Goods, keyed ware + '/' + room.
    std::map<QString, Holding> stock;
    Holding &holding(const QString &ware, const QString &room) { return stock[ware + u'/' + room]; }
    Currency stockValue() const;
    static Currency unitCost(const Holding &h);

    // Goods come into a room at an amount, as one parcel.
    void receive(const QString &room, const QString &ware, double quantity, Currency amount);
    // A moving-average ware given back by a customer comes in at the room's
    // unit cost, or at the ware's purchase price when the room holds none;
    // returns what it is valued at. The goods make a parcel of their own.
    Currency takeBack(const QString &room, const QString &ware, double quantity);
    // Goods leave a room by the ware's cost method: at the room's unit cost,
    // from the oldest or the newest parcels, or from the parcel in the
    // picker's row.
    Currency issueLines(Posting &p, const QString &room, const std::vector<Line> &lines);
    Currency issue(const QString &room, const QString &ware, double quantity, size_t pickedLot = 0,
        Draws *drawn = nullptr);
    // Goods that left come back at the cost they took, into the parcels they
    // were drawn from.
    void giveBack(const QString &room, const QString &ware, double quantity, Currency cost, const Draws &drawn);

    // What a room can still give of a ware (of the picked parcel, for a ware
    // costed by parcel), less what earlier lines of the same bill take.
    double available(const QString &room, const QString &ware, size_t pickedLot = 0) const;
    // The message a line leaving a room must be refused with, or nothing.
    std::optional<QString> stockRefusal(const QString &room, const Line &line, double earlierLines) const;
    // What a return made from the posting may still give back of a ware.
    static double sourceBalance(const Posting &source, const QString &ware);
    // Whether a kind's goods come into their room.
    static bool comesIn(const QString &kind);
    // The posting of a kind and number, if the shop has it.
    Posting *postingOf(const QString &kind, int number);
    // The message a red copy of the posting must be refused with: a
    // purchase whose parcels have been drawn since.
    std::optional<QString> reversalRefusal(const Posting &posting) const;

    // What each partner owes (+) or is owed (-), the opening balances included.
    std::map<QString, Currency> owed;
    std::map<QString, Currency> opening;
    // Each subject's debits less credits over the vouchers of the posted bills.
    std::map<QString, Currency> subjects;
    Currency subject(const QString &code) const;

    // Bill numbers: the next one of a kind, and the ones shown on saved bills.
    int nextNumber(const QString &kind) const;
    // Takes the number; false when it was taken before.
    bool takeNumber(const QString &kind, int number);

    // The bills as posted, in order.
    std::vector<Posting> postings;

    // Goods bills: each works out its lines' costs and books its subjects
    // and partner; paid is what moved in cash with the bill.
    Posting &purchase(int number, const QString &partner, const QString &room, const std::vector<Line> &lines,
        Currency paid);
    // Goods sent back to the supplier of a purchase, from its room.
    Posting &purchaseReturn(int number, Posting &source, const std::vector<Line> &lines, Currency refunded);
    Posting &sale(int number, const QString &partner, const QString &room, const std::vector<Line> &lines,
        Currency paid);
    Posting &salesReturn(int number, const QString &partner, const QString &room, const std::vector<Line> &lines,
        Currency refunded);
    Posting &transfer(int number, const QString &from, const QString &to, const std::vector<Line> &lines);
    Posting &loss(int number, const QString &room, const std::vector<Line> &lines);
    // Parts assembled into kits in a room: the parts leave at their cost
    // (from partsRoom, when given), the kits enter at their line amounts,
    // and the difference is booked to 1244. The posting holds the kits'
    // lines, then the parts'.
    Posting &assembly(int number, const QString &room, const std::vector<Line> &kits, const std::vector<Line> &parts,
        const QString &partsRoom = {});
    // Money bills: amounts by payment way ("01" cash, "02" bank).
    Posting &receipt(int number, const QString &partner, const std::vector<std::pair<QString, Currency>> &amounts);
    Posting &payment(int number, const QString &partner, const std::vector<std::pair<QString, Currency>> &amounts);
    // Income and expense bills: amounts by the subject of each line's item;
    // paid is what the footer's payment way took in or paid out of the
    // total, the rest waits on other receivables (1133) or other payables
    // (2181), never on the partner's trading account.
    Posting &income(int number, const QString &partner, const std::vector<std::pair<QString, Currency>> &bySubject,
        const QString &payWay, Currency paid);
    Posting &expense(int number, const QString &partner, const std::vector<std::pair<QString, Currency>> &bySubject,
        const QString &payWay, Currency paid);
    // Goods sent to a customer on consignment stay the shop's, on 1251, at
    // the cost they left the room with; given back, they come in at that
    // unit cost; settled, they are sold at the settlement's amounts and cost
    // what they left at. Returns and settlements draw on one balance.
    Posting &consignOut(int number, const QString &partner, const QString &room, const std::vector<Line> &lines);
    Posting &consignOutReturn(int number, Posting &source, const std::vector<Line> &lines);
    Posting &consignOutSettlement(int number, Posting &source, const std::vector<Line> &lines, Currency paid);
    // Goods a supplier consigns to the shop enter the room at their net
    // amount, on 1252 against 2191; sent back, they leave at their cost;
    // settled, they are sold at what they entered at and stay in the room.
    Posting &consignIn(int number, const QString &partner, const QString &room, const std::vector<Line> &lines);
    Posting &consignInReturn(int number, Posting &source, const std::vector<Line> &lines);
    Posting &consignInSettlement(int number, Posting &source, const std::vector<Line> &lines, Currency paid);
    // A kit split into parts: the kit (the first line) leaves its room at
    // its cost, the parts enter theirs at their file purchase prices; 1244
    // keeps what the two halves differ by.
    Posting &split(int number, const QString &kitRoom, const QString &partsRoom, const std::vector<Line> &lines);
    // Goods found over the books come in at the ware's file purchase price
    // (the window shows no price for them), against 1911.
    Posting &overage(int number, const QString &room, const std::vector<Line> &lines);
    // The red copy: every line, amount and booking of the bill negated, the
    // goods back where they came from at the cost they took.
    Posting &reverse(Posting &original, int number);

    // The subject a payment way books to.
    static QString moneySubject(const QString &payWay);

    // The retail counter: its wares, and the orders it stored that the
    // collection has not taken yet, in the order they were stored.
    void addCounterWare(const QString &ware, const CounterWare &facts) { m_counterWares[ware] = facts; }
    std::vector<CounterOrder> openCounterOrders;
    // "可售数量": the counter room's stock less the open sales.
    double counterAvailable(const QString &ware) const;
    // The message a sale line must be refused with when the order asks for
    // ordered of the ware in all, or nothing.
    std::optional<QString> counterRefusal(const QString &ware, double ordered) const;
    // A line's amount at the money decimals.
    Currency counterAmount(const CounterLine &line) const;
    // The order's total after its discount, at the money decimals.
    Currency counterExact(const CounterOrder &order) const;
    // What the counter asks for a sale or pays out for a return: the total
    // by the round-off rule (a refund the rule would take to nothing is
    // paid exactly).
    Currency counterDue(const CounterOrder &order) const;
    bool hasOpenCounterOrders(bool sale) const;
    // The collection of the open sales or returns into one bill: lines per
    // ware and factor in the order the wares first came, sales costed from
    // the counter room (parcels oldest first), the round-off and the
    // discounts on 5501, the tax the prices hold on 217102.
    Posting &collectCounter(bool sale, int number);

private:
    Posting &post(Posting posting);
    // The money side of a sale at the lines' amounts: revenue, discount,
    // what was paid and what is left owed or paid in advance.
    void bookSold(Posting &posting, Currency paid);
    void book(Posting &posting, const QString &subject, Currency debitLessCredit);

    std::map<QString, WareCostMethod> m_methods;
    std::map<QString, Currency> m_buyPrices;
    std::map<QString, std::vector<int>> m_numbers;
    std::map<QString, CounterWare> m_counterWares;
};

// The counter's own room.
inline const QString CounterRoom = QStringLiteral("0_Shop");

// What a stock limit's refusal says before the quantity left, by the
// ware's cost method.
QString stockLimitText(WareCostMethod method);

// The counter's rule "Y;0.5;0.4": a fraction from 0.5 goes up to the next
// whole amount, one to 0.4 down, anything between is kept.
Currency counterRounded(Currency exact);

} // namespace shop
