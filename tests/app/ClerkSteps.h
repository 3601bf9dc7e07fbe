#pragma once

// The random clerk's operations: what one step of the day is, how it is
// printed for replay(), and how the dice choose the next one.

#include "tests/app/GridTyping.h"
#include "tests/app/RoadDriver.h"
#include "tests/app/ShopModel.h"

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace clerk {

using road::Leave;
using shop::Currency;
using shop::Line;

enum class Op {
    Purchase,
    PurchaseReturn,
    Sale,
    OrderedSale,
    SalesReturn,
    Transfer,
    Loss,
    PostDraft,
    Reverse,
    Receipt,
    Payment,
    Rebuild,
    Vouchers,
    ConsignOut,
    ConsignOutReturn,
    ConsignOutSettle,
    ConsignIn,
    ConsignInReturn,
    ConsignInSettle,
    ModifyDraft,
    CounterSale,
    CounterReturn,
    Collect,
    Assembly,
    Split,
    Overage,
    Income,
    Expense,
};

const char *opName(Op op);
// The bill kind a goods or money operation types.
const char *kindOf(Op op);
bool leavesRoom(Op op);
bool isGoodsBill(Op op);
// The kind of the bill whose lines an operation copies by its number, or "".
const char *sourceKindOf(Op op);
// What a line copied from a source may still take, as its refusal names it.
QString sourceBalanceText(Op op);
// A consignment's settlement: sold, at prices of its own, and paid for.
bool settles(Op op);
QString linesTableOf(const QString &kind);

// How a line's ware is entered: its code typed, or picked from the ware
// lookup, opened by F5 or a double click on the code cell and picked there
// by Enter or a double click.
enum class WarePick { Typed, F5Enter, F5DoubleClick, DoubleClickEnter, DoubleClickDoubleClick };
const char *warePickName(WarePick how);

// What 修改单据 changes on a stored draft: one line's quantity or price
// (the line counted from the top), a line added (the step's line), a line
// deleted, or the room (the step's room). With pickLater the first parcel
// picker the save brings up is closed without a choice.
enum class DraftEdit { None, Quantity, Price, Add, Remove, Room };
const char *draftEditName(DraftEdit edit);
struct DraftChange
{
    DraftEdit edit = DraftEdit::None;
    int line = 0;
    double quantity = 0;
    Currency price;
    bool pickLater = false;
};

struct Step
{
    Op op;
    QString partner;
    QString room;
    QString toRoom; // where a transfer's goods go
    std::vector<Line> lines;
    bool paid = false; // paid in cash with the bill
    bool draft = false; // saved with 草  稿 ticked
    Leave leave = Leave::Enter; // how each typed cell is left
    bool editorOpen = false; // 保 存 clicked while the last cell's editor is open
    int pick = 0; // which draft to post or bill to reverse
    std::vector<std::pair<QString, Currency>> amounts; // a money bill's lines: payment way and amount
    WarePick lookup = WarePick::Typed; // how the typed lines' wares are entered
    DraftChange change {}; // what 修改单据 changes
    double orderDiscount = 100; // a counter order's discount, in percent
    // An income or expense bill's account and what it receives or pays of
    // the total; amounts holds its lines' items and amounts.
    std::pair<QString, Currency> footer {};
};

// The step as replay() takes it.
std::string describe(const Step &s);
std::string describe(const std::vector<Step> &steps);

class Dice
{
public:
    explicit Dice(std::uint64_t seed)
        : m_state(seed)
    {
    }
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T> const T &of(const std::vector<T> &items) { return items[size_t(below(int(items.size())))]; }

private:
    std::uint64_t m_state;
};

inline const QString Wares[] = { QStringLiteral("M01"), QStringLiteral("F01"), QStringLiteral("L01"), QStringLiteral("P01") };
inline const std::vector<QString> Rooms { QStringLiteral("01"), QStringLiteral("02") };
// The counter's own room: it is stocked by transfers only.
using shop::CounterRoom;
inline const std::vector<QString> Customers { QStringLiteral("C01"), QStringLiteral("C02") };
// The kit the shop assembles from its wares and splits into them again.
inline const QString Kit = QStringLiteral("K01");
inline const std::vector<QString> Suppliers { QStringLiteral("S01"), QStringLiteral("S02") };

// A step at the counter: a sale of what its room can give (now and then
// more), a return, or the collection; the counter's line factors are kept
// as the share they take off (agioRate), paid means the customer hands
// over more than the total. An empty counter room makes it a transfer
// into the room, whose lines pickStep chooses.
Step pickCounterStep(Dice &dice, const shop::ShopModel &shop, Step s);

// A step chosen by the dice. What the shop holds steers the quantities, so
// that most lines can be served and now and then one asks for too much.
Step pickStep(Dice &dice, const shop::ShopModel &shop);
// The goods of a step that sends goods out on consignment or takes them in,
// or that gives them back or settles them from the bill it names.
Step pickConsignment(Dice &dice, const shop::ShopModel &shop, Step s);
// Now and then the wares are picked from the lookup instead of typed.
WarePick pickWareEntry(Dice &dice);
// A change to one of the stored drafts; pick names the draft.
Step pickDraftChange(Dice &dice, Step s);
// An assembly or split: the kit's line first, in room, then its parts' in
// toRoom; or goods found over the books.
Step pickStockMove(Dice &dice, const shop::ShopModel &shop, Step s);
// An income or expense bill: a partner, items and amounts, and what the
// footer's account receives or pays of them.
Step pickIncomeCost(Dice &dice, Step s);
// The shop's income and expense items and the subjects they book to.
inline const std::vector<std::pair<QString, QString>> IncomeItems { { QStringLiteral("01"), QStringLiteral("5102") } };
inline const std::vector<std::pair<QString, QString>> CostItems { { QStringLiteral("01"), QStringLiteral("5501") },
    { QStringLiteral("02"), QStringLiteral("5502") } };

} // namespace clerk
