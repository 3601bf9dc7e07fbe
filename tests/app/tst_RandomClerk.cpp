// A clerk who picks the day's work at random: seeded steps choose an
// operation by weight, with random wares, quantities, prices, discounts,
// rooms and partners, and type it through the real windows. The shop's
// model works out what each step must do, or that it must be refused; the
// books are checked against it after every step, after every voucher run
// and at the end of the day. A failing day is printed with its seed and
// shrunk to the fewest steps that still fail, in the form replay() takes.

#include "tests/app/ShopModel.h"
#include "tests/app/TradingWeek.h"

#include "tests/app/GridTyping.h"

#include "bills/CodeNamePair.h"
#include "bills/UntBillBase.h"
#include "bills/UntBorrowLoan.h"
#include "bills/UntFootWrite.h"
#include "bills/UntSinglePrice.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/prompt/PromptSeam.h"
#include "queries/UntBillFind.h"
#include "queries/UntQueryBase.h"

#include "tests/fixtures/TestDatabase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <optional>

using road::Leave;
using road::RoadDriver;
using shop::Currency;
using shop::Line;
using week::M;

namespace {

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
};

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
    }
    return "?";
}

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
    default: return "";
    }
}

bool leavesRoom(Op op)
{
    return op == Op::PurchaseReturn || op == Op::Sale || op == Op::OrderedSale || op == Op::Transfer || op == Op::Loss;
}

bool isGoodsBill(Op op)
{
    return op <= Op::Loss;
}

// The table a kind's lines are kept in.
QString linesTableOf(const QString &kind)
{
    if (kind.startsWith(QLatin1String("JH")))
        return QStringLiteral("StockFade");
    if (kind.startsWith(QLatin1String("XS")))
        return QStringLiteral("SellFade");
    if (kind == QLatin1String("SKD") || kind == QLatin1String("FKD"))
        return QStringLiteral("Getpayment");
    return QStringLiteral("BorrowLoan");
}

// One operation of the day with every value the clerk types.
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
};

const char *leaveText(Leave how)
{
    switch (how) {
    case Leave::Tab: return "Leave::Tab";
    case Leave::Enter: return "Leave::Enter";
    case Leave::Click: return "Leave::Click";
    case Leave::RowChange: return "Leave::RowChange";
    }
    return "";
}

// The step as replay() takes it.
std::string describe(const Step &s)
{
    QString lines;
    for (const Line &l : s.lines)
        lines += QStringLiteral("{ \"%1\", %2, M(\"%3\"), %4, %5 }, ")
                     .arg(l.ware, QString::number(l.quantity), l.price.toString(2), QString::number(l.agioRate))
                     .arg(l.lot);
    QString amounts;
    for (const auto &[way, amount] : s.amounts)
        amounts += QStringLiteral("{ \"%1\", M(\"%2\") }, ").arg(way, amount.toString(2));
    lines.chop(2);
    amounts.chop(2);
    return QStringLiteral("{ Op::%1, \"%2\", \"%3\", \"%4\", { %5 }, %6, %7, %8, %9, %10, { %11 } }")
        .arg(QLatin1String(opName(s.op)), s.partner, s.room, s.toRoom, lines,
            QLatin1String(s.paid ? "true" : "false"), QLatin1String(s.draft ? "true" : "false"),
            QLatin1String(leaveText(s.leave)), QLatin1String(s.editorOpen ? "true" : "false"))
        .arg(s.pick)
        .arg(amounts)
        .toStdString();
}

std::string describe(const std::vector<Step> &steps)
{
    std::string text = "replay({\n";
    for (const Step &s : steps)
        text += "    " + describe(s) + ",\n";
    return text + "});\n";
}

// A small generator of its own, so that a seed plays the same day on every
// machine and library.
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

const QString Wares[] = { QStringLiteral("M01"), QStringLiteral("F01"), QStringLiteral("L01"), QStringLiteral("P01") };
const std::vector<QString> Rooms { QStringLiteral("01"), QStringLiteral("02") };
const std::vector<QString> Customers { QStringLiteral("C01"), QStringLiteral("C02") };
const std::vector<QString> Suppliers { QStringLiteral("S01"), QStringLiteral("S02") };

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
};

Currency moneyBetween(Dice &dice, int lowCents, int highCents)
{
    return Currency::fromRaw(std::int64_t(lowCents + dice.below(highCents - lowCents + 1)) * 100);
}

// Goods sent back from a purchase, at its prices: a part of some of its
// lines, now and then more than is left of one. The lines keep the
// purchase's order; pick names the purchase.
Step pickPurchaseReturn(Dice &dice, const shop::ShopModel &shop, Step s)
{
    std::vector<const shop::Posting *> sources;
    for (const shop::Posting &p : shop.postings)
        if (p.kind == QLatin1String("JHD") && !p.reversed && p.number > 0)
            sources.push_back(&p);
    if (sources.empty())
        return s;
    const shop::Posting &source = *dice.of(sources);
    s.pick = source.number;
    s.partner = source.partner;
    s.room = source.rooms.front();
    for (const Line &bought : source.lines) {
        // The parcel picker does not come up for copied lines.
        if (shop.methodOf(bought.ware) == WareCostMethod::Parcel || dice.chance(40))
            continue;
        const int most = std::max(1, int(std::min(shop::ShopModel::sourceBalance(source, bought.ware),
                                         shop.available(s.room, bought.ware))));
        Line line = bought;
        line.quantity = dice.chance(10) ? most + 1 : 1 + dice.below(most);
        s.lines.push_back(line);
    }
    return s;
}

// A step chosen by the dice. What the shop holds steers the quantities, so
// that most lines can be served and now and then one asks for too much.
Step pickStep(Dice &dice, const shop::ShopModel &shop)
{
    int total = 0;
    for (const auto &[op, weight] : Weights)
        total += weight;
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
    s.leave = leaves[dice.below(4)];
    s.editorOpen = dice.chance(20);
    s.pick = dice.below(1000);
    if (op == Op::Receipt || op == Op::Payment) {
        s.partner = op == Op::Receipt ? dice.of(Customers) : dice.of(Suppliers);
        const int count = 1 + dice.below(2);
        for (int i = 0; i < count; ++i)
            s.amounts.push_back({ dice.chance(50) ? QStringLiteral("01") : QStringLiteral("02"),
                moneyBetween(dice, 1000, 20000) });
        return s;
    }
    // A purchase draft is now and then moved to another room as it is posted.
    if (op == Op::PostDraft && dice.chance(40))
        s.room = dice.of(Rooms);
    if (!isGoodsBill(op))
        return s;
    if (op == Op::PurchaseReturn)
        return pickPurchaseReturn(dice, shop, s);
    s.room = dice.of(Rooms);
    if (op == Op::Transfer)
        s.toRoom = s.room == Rooms[0] ? Rooms[1] : Rooms[0];
    if (op == Op::Purchase || op == Op::PurchaseReturn)
        s.partner = dice.of(Suppliers);
    else if (op == Op::Sale || op == Op::OrderedSale || op == Op::SalesReturn)
        s.partner = dice.of(Customers);
    // 保 存 with the editor open leaves the grid, which puts the whole total
    // into the amount paid: such a bill is paid with it.
    s.paid = (op != Op::Transfer && op != Op::Loss && op != Op::OrderedSale) && (s.editorOpen || dice.chance(40));
    s.draft = (op == Op::Purchase || op == Op::Sale) && dice.chance(15);
    std::vector<QString> wares(std::begin(Wares), std::end(Wares));
    if (op == Op::OrderedSale) // lines copied from the order bring up no parcel picker
        wares = { QStringLiteral("M01"), QStringLiteral("F01"), QStringLiteral("L01") };
    if (op == Op::SalesReturn)
        wares = { QStringLiteral("M01") }; // a return without its sale comes back at the room's unit cost
    const int count = 1 + dice.below(std::min<int>(3, int(wares.size())));
    for (int i = 0; i < count; ++i) {
        const QString ware = wares[size_t(dice.below(int(wares.size())))];
        if (std::any_of(s.lines.begin(), s.lines.end(), [&](const Line &l) { return l.ware == ware; }))
            continue;
        Line line { ware };
        if (leavesRoom(op)) {
            const auto it = shop.stock.find(ware + u'/' + s.room);
            if (shop.methodOf(ware) == WareCostMethod::Parcel) {
                const size_t lots = it == shop.stock.end() ? 0 : it->second.shownLots();
                if (lots == 0)
                    continue;
                line.lot = size_t(dice.below(int(lots)));
            }
            const double held = shop.available(s.room, ware, line.lot);
            const int most = std::max(1, int(held));
            line.quantity = dice.chance(10) ? most + 1 + dice.below(3) : 1 + dice.below(most);
        } else {
            line.quantity = 1 + dice.below(9);
        }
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

// The rows of the tables a refused operation must leave as they were.
QStringList tablesSnapshot(platform::db::Connection &db)
{
    QStringList rows;
    for (const char *table : { "TblNearCost", "WareComeList", "StorageBatchTbl", "StockFade", "SellFade",
             "BorrowLoan", "Getpayment", "ParcelDraw", "Voucher" }) {
        for (const auto &row : db.select(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)))) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values << row.value(i).toString();
            rows << QLatin1String(table) + u':' + values.join(u'|');
        }
    }
    rows.sort();
    return rows;
}

// The row of the bill browser's grid that lists the bill.
int rowOfBill(const QTableView *grid, const QString &kind, int number)
{
    const auto *model = static_cast<const platform::DataSetModel *>(grid->model());
    const int kindColumn = model->columnOf(QStringLiteral("ListType"));
    const int numberColumn = model->columnOf(QStringLiteral("ListNo"));
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->data(model->index(row, kindColumn)).toString().trimmed() == kind
            && model->data(model->index(row, numberColumn)).toInt() == number)
            return row;
    }
    return -1;
}

// A typed cell, left the way the step says.
void typeCell(QTableView *grid, int row, const QString &field, const QString &text, Leave how)
{
    if (!road::cellOf(grid, row, field).isValid()) {
        ADD_FAILURE() << "no cell " << field.toStdString();
        return;
    }
    if (!grid->window()->isActiveWindow())
        road::activate(grid->window());
    road::clickCell(grid, row, field);
    road::typeText(text);
    road::leaveCell(grid, how);
}

class RandomClerk : public week::TradingWeek
{
protected:
    void SetUp() override
    {
        week::TradingWeek::SetUp();
        addWares();
    }

    void addWares()
    {
        program->accountSet().exec(
            QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Standard, Type, Unit, Home, "
                           "BuyPrice, TradePrice, PriceMethod, Cess, AgioRate, UsefulLife, RetailPrice) VALUES "
                           "('L01', '复方甘草片', 1, '100片', '片剂', '瓶', '华北制药', 2, 5, '2', 0, 0, 36, 6), "
                           "('P01', '人参', 1, '50g', '饮片', '盒', '吉林参茸', 2, 5, '3', 0, 0, 24, 6)"));
    }

    // A fresh program and account set, for the next play of a day.
    void freshShop()
    {
        week::TradingWeek::TearDown();
        week::TradingWeek::SetUp();
        addWares();
    }

    struct Outcome
    {
        QStringList problems;
        int failedStep = -1;
        std::vector<Step> steps;
        std::map<QString, int> tally;
    };

    // Plays a day: the steps given, then, while fewer than count, steps the
    // dice choose. Stops at the first step whose checks fail.
    Outcome playDay(std::vector<Step> given, std::optional<std::uint64_t> seed, int count);

    // Plays the steps on a fresh shop and fails the test with what went
    // wrong.
    void replay(const std::vector<Step> &steps);

    // Drops steps while the day still fails; returns the shortest failing day.
    std::vector<Step> shrink(std::vector<Step> steps, const QString &kind);
};

// A bill stored as a draft. A parcel picked on it is kept by its place
// among the room's parcels: the picker's rows move as bills are reversed.
struct Draft
{
    Step step;
    int number;
    std::vector<size_t> parcels;
};

// The clerk at work inside the running program.
class Clerk
{
public:
    Clerk(RoadDriver &driver, platform::db::Connection &db, TFrmMain *main, shop::ShopModel &shop)
        : m_driver(driver)
        , m_db(db)
        , m_main(main)
        , m_shop(shop)
    {
    }

    // Does the step and checks the books; the problems found are returned.
    QStringList perform(const Step &step);
    // The day's last checks.
    QStringList closeDay();
    // How often each operation was done, refused or found nothing to work on.
    std::map<QString, int> tally;

private:
    QStringList goodsBill(const Step &step);
    QStringList postDraft(const Step &step);
    QStringList orderedSale(const Step &step);
    QStringList reverse(const Step &step);
    QStringList moneyBill(const Step &step);
    QStringList rebuild();
    QStringList vouchers();

    void typeGoodsBill(TFrmBillBase &window, const Step &step, size_t refusedLine);
    // The purchase's lines copied by its number, cut down to the step's.
    void typeReturnedLines(TFrmBillBase &window, const Step &step, size_t refusedLine);
    // The line the shop cannot serve was typed: 保 存 unless it was refused
    // already, then the window is closed.
    void leaveRefusedBill(TFrmBillBase &window, const Step &step);
    // The amount paid, then 保 存.
    void saveGoodsBill(TFrmBillBase &window, const Step &step, bool editorLeftOpen);
    // Messages shown since the last call.
    QStringList newMessages();
    QStringList checkLedger();
    QStringList checkLineCosts(const shop::Posting &posting);
    QStringList expectMessages(const QStringList &shown, const QStringList &expected, const char *what);
    void book(const Step &step, int number);
    int savedNumber(const QString &kind, int shown);

    RoadDriver &m_driver;
    platform::db::Connection &m_db;
    TFrmMain *m_main;
    shop::ShopModel &m_shop;
    // Nothing this step can work on: no draft, no bill, no stock.
    QStringList skipped()
    {
        m_result = QStringLiteral("skipped");
        return {};
    }

    std::vector<Draft> m_drafts;
    QString m_result;
    qsizetype m_faultsSeen = 0;
    int m_pickersShown = 0;
    int m_shownNumber = 0;
};

QStringList Clerk::newMessages()
{
    QStringList messages;
    for (qsizetype i = m_faultsSeen; i < m_driver.faults.size(); ++i)
        messages << m_driver.faults[i];
    m_faultsSeen = m_driver.faults.size();
    return messages;
}

QStringList Clerk::expectMessages(const QStringList &shown, const QStringList &expected, const char *what)
{
    QStringList wanted;
    for (const QString &text : expected)
        wanted << QStringLiteral("message: ") + text;
    if (shown == wanted)
        return {};
    return { QStringLiteral("%1: the program showed [%2] where [%3] is right")
                 .arg(QLatin1String(what), shown.join(QStringLiteral("; ")), wanted.join(QStringLiteral("; "))) };
}

QStringList Clerk::perform(const Step &step)
{
    newMessages();
    m_result = QStringLiteral("done");
    QStringList problems;
    switch (step.op) {
    case Op::PostDraft:
        problems = postDraft(step);
        break;
    case Op::Reverse:
        problems = reverse(step);
        break;
    case Op::Receipt:
    case Op::Payment:
        problems = moneyBill(step);
        break;
    case Op::OrderedSale:
        problems = orderedSale(step);
        break;
    case Op::Rebuild:
        problems = rebuild();
        break;
    case Op::Vouchers:
        problems = vouchers();
        break;
    default:
        problems = goodsBill(step);
        break;
    }
    ++tally[QLatin1String(opName(step.op)) + u' ' + m_result];
    return problems + checkLedger();
}

void Clerk::typeGoodsBill(TFrmBillBase &window, const Step &step, size_t refusedLine)
{
    if (!step.partner.isEmpty())
        week::typeHeadCode(window.UnitPair, step.partner);
    week::typeHeadCode(window.StoragePair, step.room);
    if (!step.toRoom.isEmpty())
        week::typeHeadCode(static_cast<TFrmBorrowLoan &>(window).CameStoragePair, step.toRoom);
    week::typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
    if (step.paid)
        week::typeHeadCode(window.InoutPair, QStringLiteral("01"));
    if (step.draft)
        QTest::mouseClick(window.CheckBox_Sign, Qt::LeftButton);
    m_shownNumber = window.Edit_ListNo->text().right(10).toInt();
    if (step.op == Op::PurchaseReturn) {
        typeReturnedLines(window, step, refusedLine);
        if (refusedLine < step.lines.size()) {
            leaveRefusedBill(window, step);
            return;
        }
        saveGoodsBill(window, step, false);
        return;
    }
    QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    const bool leaving = leavesRoom(step.op);
    bool editorLeftOpen = false;
    for (size_t i = 0; i < step.lines.size() && i <= refusedLine; ++i) {
        if (i > 0)
            road::pressKey(Qt::Key_F4);
        const int row = window.Lines().recNo();
        const Line &line = step.lines[i];
        const bool lastLine = i + 1 == step.lines.size();
        if (leaving && m_shop.methodOf(line.ware) == WareCostMethod::Parcel) {
            const int lot = int(line.lot);
            m_driver.onWindow(QStringLiteral("TFrmSinglePrice"), [this, lot](QWidget *w) {
                ++m_pickersShown;
                auto *picker = static_cast<TFrmSinglePrice *>(w);
                road::activate(picker);
                road::waitUntil([&] { return picker->DBGrid->model()->rowCount() > lot; }, 5000);
                road::clickCell(picker->DBGrid, picker->DBGrid->model()->index(lot, 0));
                road::pressKey(Qt::Key_Return);
            });
        }
        typeCell(window.DBGrid1, row, QStringLiteral("WareCode"), line.ware, Leave::Enter);
        // A refused quantity is left by Enter: the check runs as the cell is left.
        const bool quantityLast = line.price.isZero() && line.agioRate == 0;
        const Leave quantityLeave = i == refusedLine ? Leave::Enter : step.leave;
        if (i != refusedLine && lastLine && quantityLast && step.editorOpen) {
            road::clickCell(window.DBGrid1, row, QStringLiteral("Numb"));
            road::typeText(QString::number(line.quantity));
            editorLeftOpen = true;
        } else {
            typeCell(window.DBGrid1, row, QStringLiteral("Numb"), QString::number(line.quantity), quantityLeave);
        }
        if (i == refusedLine)
            break;
        if (!line.price.isZero()) {
            const bool priceLast = line.agioRate == 0;
            if (lastLine && priceLast && step.editorOpen) {
                road::clickCell(window.DBGrid1, row, QStringLiteral("ExTaxPrice"));
                road::typeText(line.price.toString(2));
                editorLeftOpen = true;
            } else {
                typeCell(window.DBGrid1, row, QStringLiteral("ExTaxPrice"), line.price.toString(2), step.leave);
            }
        }
        if (line.agioRate != 0) {
            if (lastLine && step.editorOpen) {
                road::clickCell(window.DBGrid1, row, QStringLiteral("AgioRate"));
                road::typeText(QString::number(line.agioRate));
                editorLeftOpen = true;
            } else {
                typeCell(window.DBGrid1, row, QStringLiteral("AgioRate"), QString::number(line.agioRate), step.leave);
            }
        }
    }
    if (refusedLine < step.lines.size()) {
        leaveRefusedBill(window, step);
        return;
    }
    saveGoodsBill(window, step, editorLeftOpen);
}

void Clerk::leaveRefusedBill(TFrmBillBase &window, const Step &step)
{
    // A line that was not refused while it was typed must be refused when
    // the bill is saved.
    if (m_driver.faults.size() == m_faultsSeen)
        saveGoodsBill(window, step, false);
    if (window.isVisible())
        window.close(); // 数据未存盘，是否退出！
}

void Clerk::typeReturnedLines(TFrmBillBase &window, const Step &step, size_t refusedLine)
{
    week::typeIntoEdit(window.Edit_SourceNo, QString::number(step.pick)); // its lines are copied
    QTableView *grid = window.DBGrid1;
    auto *model = static_cast<platform::DataSetModel *>(grid->model());
    const int wareColumn = model->columnOf(QStringLiteral("WareCode"));
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        const QString ware = model->data(model->index(row, wareColumn)).toString().trimmed();
        const auto typed = std::find_if(
            step.lines.begin(), step.lines.end(), [&](const Line &line) { return line.ware == ware; });
        if (typed == step.lines.end()) {
            road::clickCell(grid, model->index(row, wareColumn));
            road::pressKey(Qt::Key_F3);
            continue;
        }
        const bool refused = size_t(typed - step.lines.begin()) == refusedLine;
        typeCell(grid, row, QStringLiteral("Numb"), QString::number(typed->quantity),
            refused ? Leave::Enter : step.leave);
        if (refused)
            return;
    }
}

void Clerk::saveGoodsBill(TFrmBillBase &window, const Step &step, bool editorLeftOpen)
{
    if (!editorLeftOpen && window.Edit_MoneySum->isVisible()) {
        Currency net;
        for (const Line &line : step.lines)
            net += line.net();
        week::typeIntoEdit(window.Edit_MoneySum, step.paid ? net.toString(2) : QStringLiteral("0"));
    }
    QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
    if (window.isVisible())
        window.close();
}

int Clerk::savedNumber(const QString &kind, int shown)
{
    const bool saved = m_db.exists(
        QStringLiteral("SELECT 1 FROM %1 WHERE ListType = ? AND ListNo = ?").arg(linesTableOf(kind)), { kind, shown });
    return saved ? shown : 0;
}

// The model's posting of a goods or money bill the program stored.
void Clerk::book(const Step &step, int number)
{
    Currency net, gross;
    for (const Line &line : step.lines) {
        net += line.net();
        gross += line.gross();
    }
    // Left as the window puts it, the amount paid is the bill's total, which
    // is before the lines' discounts.
    const bool leftAsPut = step.editorOpen && step.op != Op::PurchaseReturn;
    const Currency paid = !step.paid ? Currency() : leftAsPut ? gross : net;
    switch (step.op) {
    case Op::Purchase:
        m_shop.purchase(number, step.partner, step.room, step.lines, paid);
        break;
    case Op::PurchaseReturn:
        m_shop.purchaseReturn(number, *m_shop.postingOf(QStringLiteral("JHD"), step.pick), step.lines, paid);
        break;
    case Op::Sale:
    case Op::OrderedSale:
        m_shop.sale(number, step.partner, step.room, step.lines, paid);
        break;
    case Op::SalesReturn:
        m_shop.salesReturn(number, step.partner, step.room, step.lines, paid);
        break;
    case Op::Transfer:
        m_shop.transfer(number, step.room, step.toRoom, step.lines);
        break;
    case Op::Loss:
        m_shop.loss(number, step.room, step.lines);
        break;
    case Op::Receipt:
        m_shop.receipt(number, step.partner, step.amounts);
        break;
    case Op::Payment:
        m_shop.payment(number, step.partner, step.amounts);
        break;
    default:
        break;
    }
}

// The first line the shop cannot serve, or the number of lines.
size_t refusedLineOf(shop::ShopModel &shop, const Step &step, QString *message)
{
    if (!leavesRoom(step.op))
        return step.lines.size();
    const bool fromSource = step.op == Op::PurchaseReturn;
    for (size_t k = 0; k < step.lines.size(); ++k) {
        // The lines copied from a purchase are typed from the last one up.
        const size_t i = fromSource ? step.lines.size() - 1 - k : k;
        const Line &line = step.lines[i];
        if (fromSource) {
            const shop::Posting *source = shop.postingOf(QStringLiteral("JHD"), step.pick);
            const double balance = source ? shop::ShopModel::sourceBalance(*source, line.ware) : 0;
            if (line.quantity > balance) {
                *message = QStringLiteral("可退数量：") + QString::number(balance);
                return i;
            }
        }
        double earlier = 0;
        for (size_t j = 0; j < i; ++j)
            if (step.lines[j].ware == line.ware && step.lines[j].lot == line.lot)
                earlier += step.lines[j].quantity;
        if (fromSource)
            earlier = 0; // the copied lines are of different wares
        if (const auto refusal = shop.stockRefusal(step.room, line, earlier)) {
            *message = *refusal;
            return i;
        }
    }
    return step.lines.size();
}

QStringList Clerk::goodsBill(const Step &step)
{
    if (step.lines.empty())
        return skipped();
    if (step.op == Op::PurchaseReturn) {
        // A shortened day may hold another purchase of the number, or none:
        // the return follows the purchase it names.
        const shop::Posting *source = m_shop.postingOf(QStringLiteral("JHD"), step.pick);
        if (!source || source->reversed)
            return skipped();
        Step fitted = step;
        fitted.partner = source->partner;
        fitted.room = source->rooms.front();
        fitted.lines.clear();
        for (const Line &bought : source->lines)
            for (const Line &typed : step.lines)
                if (typed.ware == bought.ware) {
                    Line line = bought;
                    line.quantity = typed.quantity;
                    fitted.lines.push_back(line);
                }
        if (fitted.lines.size() != step.lines.size() || fitted.partner != step.partner || fitted.room != step.room
            || !std::equal(fitted.lines.begin(), fitted.lines.end(), step.lines.begin(),
                [](const Line &a, const Line &b) { return a.price == b.price && a.agioRate == b.agioRate; }))
            return goodsBill(fitted);
    }
    const QString kind = QLatin1String(kindOf(step.op));
    QString refusal;
    const size_t refused = refusedLineOf(m_shop, step, &refusal);
    const QStringList before = refused < step.lines.size() ? tablesSnapshot(m_db) : QStringList();
    const int pickersBefore = m_pickersShown;
    int pickersExpected = 0;
    for (size_t i = 0; i < step.lines.size() && i <= refused; ++i)
        if (leavesRoom(step.op) && m_shop.methodOf(step.lines[i].ware) == WareCostMethod::Parcel)
            ++pickersExpected;
    m_driver.onWindow(week::billWindowOf(kindOf(step.op)),
        [&](QWidget *w) { typeGoodsBill(*static_cast<TFrmBillBase *>(w), step, refused); });
    week::openFromMenu(m_main, week::billWindowOf(kindOf(step.op)), QStringLiteral("BillListType=") + kind);
    QStringList problems;
    if (m_pickersShown - pickersBefore != pickersExpected)
        problems << QStringLiteral("the parcel picker came up %1 times where %2 is right")
                        .arg(m_pickersShown - pickersBefore)
                        .arg(pickersExpected);
    const QStringList shown = newMessages();
    if (refused < step.lines.size()) {
        m_result = QStringLiteral("refused");
        problems << expectMessages(shown, { refusal }, "a line beyond the stock");
        if (tablesSnapshot(m_db) != before)
            problems << QStringLiteral("the refused bill changed the tables");
        return problems;
    }
    problems << expectMessages(shown, {}, "the bill");
    const int number = savedNumber(kind, m_shownNumber);
    if (number == 0)
        return problems << QStringLiteral("%1 %2 was not stored").arg(kind).arg(m_shownNumber);
    if (!m_shop.takeNumber(kind, number))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(number);
    if (step.draft) {
        Draft draft { step, number };
        for (const Line &line : step.lines)
            draft.parcels.push_back(m_shop.holding(line.ware, step.room).lotInRow(line.lot));
        m_drafts.push_back(draft);
        return problems;
    }
    book(step, number);
    return problems + checkLineCosts(m_shop.postings.back());
}

QStringList Clerk::postDraft(const Step &step)
{
    // Only a draft the shop can serve now is posted, its parcels where the
    // picker shows them now.
    std::vector<size_t> ready;
    for (size_t i = 0; i < m_drafts.size(); ++i) {
        Draft &d = m_drafts[i];
        bool shown = true;
        for (size_t l = 0; l < d.step.lines.size(); ++l) {
            if (m_shop.methodOf(d.step.lines[l].ware) != WareCostMethod::Parcel)
                continue;
            const shop::Holding &h = m_shop.holding(d.step.lines[l].ware, d.step.room);
            d.step.lines[l].lot = h.rowOfLot(d.parcels[l]);
            shown = shown && d.step.lines[l].lot < h.shownLots();
        }
        QString refusal;
        if (shown && refusedLineOf(m_shop, d.step, &refusal) == d.step.lines.size())
            ready.push_back(i);
    }
    if (ready.empty())
        return skipped();
    const size_t chosen = ready[size_t(step.pick) % ready.size()];
    const Draft draft = m_drafts[chosen];
    const QString kind = QLatin1String(kindOf(draft.step.op));
    Step posted = draft.step;
    const bool moved = draft.step.op == Op::Purchase && !step.room.isEmpty() && step.room != draft.step.room;
    if (moved)
        posted.room = step.room;
    bool listed = false;
    m_driver.onWindow(QStringLiteral("TFrmBillFind"), [&](QWidget *window) {
        auto *browser = static_cast<TFrmBillFind *>(window);
        QTableView *grid = browser->Grid();
        road::waitUntil([&] { return rowOfBill(grid, kind, draft.number) >= 0; }, 5000);
        const int row = rowOfBill(grid, kind, draft.number);
        listed = row >= 0;
        if (listed) {
            road::doubleClickCell(grid, road::cellOf(grid, row, QStringLiteral("ChooseFlag")));
            QTest::mouseClick(browser->PanelCopy, Qt::LeftButton);
        }
        window->close();
    });
    m_driver.onWindow(week::billWindowOf(kindOf(draft.step.op)), [&](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        road::activate(bill);
        if (moved)
            week::typeHeadCode(bill->StoragePair, posted.room);
        QTest::mouseClick(bill->Pane80, Qt::LeftButton); // 保 存
        if (bill->isVisible())
            bill->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=21"));
    QStringList problems = expectMessages(newMessages(), {}, "the draft's posting");
    if (!listed)
        return problems << QStringLiteral("draft %1 %2 is not listed for posting").arg(kind).arg(draft.number);
    m_drafts.erase(m_drafts.begin() + std::ptrdiff_t(chosen));
    book(posted, draft.number);
    return problems + checkLineCosts(m_shop.postings.back());
}

// A sales order typed, then the sale made from it: its lines copied by the
// order's number, each given the step's quantity.
QStringList Clerk::orderedSale(const Step &step)
{
    QString refusal;
    if (step.lines.empty() || refusedLineOf(m_shop, step, &refusal) < step.lines.size())
        return skipped();
    week::Bill order { "XSDD", step.partner, QString(), {} };
    for (const Line &line : step.lines)
        order.lines.push_back({ line.ware, line.quantity, line.price, line.agioRate });
    week::Bill sale = order;
    sale.kind = "XSD";
    sale.room = step.room;
    QStringList shown;
    m_driver.onWindow(QStringLiteral("TFrmIndent"),
        [&](QWidget *w) { week::typeBill(*static_cast<TFrmBillBase *>(w), order, shown); });
    week::openFromMenu(m_main, QStringLiteral("TFrmIndent"), QStringLiteral("BillListType=XSDD"));
    QStringList problems = expectMessages(newMessages(), {}, "the sales order");
    const int orderNo = shown.value(0).right(10).toInt();
    if (!m_db.exists(QStringLiteral("SELECT 1 FROM Indent WHERE ListType = 'XSDD' AND ListNo = ?"), { orderNo }))
        return problems << QStringLiteral("XSDD %1 was not stored").arg(orderNo);
    if (!m_shop.takeNumber(QStringLiteral("XSDD"), orderNo))
        problems << QStringLiteral("XSDD number %1 used twice").arg(orderNo);
    sale.sourceNo = orderNo;
    m_driver.onWindow(QStringLiteral("TFrmSellFade"),
        [&](QWidget *w) { week::typeBill(*static_cast<TFrmBillBase *>(w), sale, shown); });
    week::openFromMenu(m_main, QStringLiteral("TFrmSellFade"), QStringLiteral("BillListType=XSD"));
    problems << expectMessages(newMessages(), {}, "the sale from the order");
    const int number = savedNumber(QStringLiteral("XSD"), shown.value(1).right(10).toInt());
    if (number == 0)
        return problems << QStringLiteral("the sale from XSDD %1 was not stored").arg(orderNo);
    if (!m_shop.takeNumber(QStringLiteral("XSD"), number))
        problems << QStringLiteral("XSD number %1 used twice").arg(number);
    book(step, number);
    return problems + checkLineCosts(m_shop.postings.back());
}

QStringList Clerk::reverse(const Step &step)
{
    std::vector<size_t> candidates;
    for (size_t i = 0; i < m_shop.postings.size(); ++i) {
        const shop::Posting &p = m_shop.postings[i];
        if (p.reversed || (p.kind != QLatin1String("XSD") && p.kind != QLatin1String("JHD")) || !p.returned.empty())
            continue;
        // A purchase taken back needs its goods in the room still.
        bool held = true;
        if (p.kind == QLatin1String("JHD"))
            for (size_t l = 0; l < p.lines.size(); ++l)
                held = held && m_shop.holding(p.lines[l].ware, p.rooms[l]).quantity >= p.lines[l].quantity;
        if (held)
            candidates.push_back(i);
    }
    if (candidates.empty())
        return skipped();
    const size_t chosen = candidates[size_t(step.pick) % candidates.size()];
    const QString kind = m_shop.postings[chosen].kind;
    const int number = m_shop.postings[chosen].number;
    const auto refusal = m_shop.reversalRefusal(m_shop.postings[chosen]);
    const QStringList before = refusal ? tablesSnapshot(m_db) : QStringList();
    bool listed = false;
    m_driver.onWindow(QStringLiteral("TFrmBillFind"), [&](QWidget *window) {
        auto *browser = static_cast<TFrmBillFind *>(window);
        QTableView *grid = browser->Grid();
        road::waitUntil([&] { return rowOfBill(grid, kind, number) >= 0; }, 5000);
        const int row = rowOfBill(grid, kind, number);
        listed = row >= 0;
        if (listed) {
            road::clickCell(grid, road::cellOf(grid, row, QStringLiteral("ListNo")));
            QTest::mouseClick(browser->PanelRed, Qt::LeftButton);
        }
        window->close();
    });
    if (!refusal)
        m_driver.onWindow(QStringLiteral("TFrmFootWrite"), [](QWidget *window) {
            QTest::mouseClick(static_cast<TFrmFootWrite *>(window)->PanOk, Qt::LeftButton);
        });
    week::openFromMenu(m_main, QStringLiteral("TFrmBillFind"), QStringLiteral("FormMode=22"));
    QStringList problems;
    if (!listed)
        return problems << QStringLiteral("%1 %2 is not listed for reversal").arg(kind).arg(number);
    if (refusal) {
        m_result = QStringLiteral("refused");
        problems << expectMessages(newMessages(), { *refusal }, "the reversal");
        if (tablesSnapshot(m_db) != before)
            problems << QStringLiteral("the refused reversal changed the tables");
        return problems;
    }
    problems << expectMessages(newMessages(), {}, "the reversal");
    const int red = m_db.scalar(QStringLiteral("SELECT MAX(RedNo) FROM %1 WHERE ListType = ? AND ListNo = ?")
                                    .arg(linesTableOf(kind)),
                            { kind, number })
                        .toInt();
    if (red == 0)
        return problems << QStringLiteral("%1 %2 was not reversed").arg(kind).arg(number);
    if (!m_shop.takeNumber(kind, red))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(red);
    m_shop.reverse(m_shop.postings[chosen], red);
    return problems + checkLineCosts(m_shop.postings.back());
}

QStringList Clerk::moneyBill(const Step &step)
{
    const QString kind = QLatin1String(kindOf(step.op));
    m_driver.onWindow(week::billWindowOf(kindOf(step.op)), [&](QWidget *w) {
        auto &window = *static_cast<TFrmBillBase *>(w);
        week::typeHeadCode(window.UnitPair, step.partner);
        week::typeHeadCode(window.ClerkPair, QStringLiteral("zhang"));
        m_shownNumber = window.Edit_ListNo->text().right(10).toInt();
        QTest::mouseClick(window.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        for (size_t i = 0; i < step.amounts.size(); ++i) {
            if (i > 0)
                road::pressKey(Qt::Key_F4);
            const int row = window.Lines().recNo();
            typeCell(window.DBGrid1, row, QStringLiteral("InOutMode"), step.amounts[i].first, Leave::Enter);
            const QString amount = step.amounts[i].second.toString(2);
            if (i + 1 == step.amounts.size() && step.editorOpen) {
                road::clickCell(window.DBGrid1, row, QStringLiteral("PaymentAndTax"));
                road::typeText(amount);
            } else {
                typeCell(window.DBGrid1, row, QStringLiteral("PaymentAndTax"), amount, step.leave);
            }
        }
        QTest::mouseClick(window.Pane80, Qt::LeftButton); // 保 存
        if (window.isVisible())
            window.close();
    });
    week::openFromMenu(m_main, week::billWindowOf(kindOf(step.op)), QStringLiteral("BillListType=") + kind);
    QStringList problems = expectMessages(newMessages(), {}, "the money bill");
    const int number = savedNumber(kind, m_shownNumber);
    if (number == 0)
        return problems << QStringLiteral("%1 %2 was not stored").arg(kind).arg(m_shownNumber);
    if (!m_shop.takeNumber(kind, number))
        problems << QStringLiteral("%1 number %2 used twice").arg(kind).arg(number);
    book(step, number);
    return problems;
}

QStringList Clerk::rebuild()
{
    // The stock status's own list is read first, then Ctrl+0 rebuilds the
    // stock tables from the posted lines.
    std::map<QString, std::pair<double, double>> listed;
    m_driver.onWindow(QStringLiteral("TFrmStoragestatus"), [&](QWidget *window) {
        const QAbstractItemModel *model = static_cast<TFrmQueryBase *>(window)->DBGrid->model();
        road::waitUntil([&] { return model->rowCount() > 0; }, 3000);
        const int ware = week::columnTitled(model, QStringLiteral("货品编码"));
        const int quantity = week::columnTitled(model, QStringLiteral("库存数量"));
        const int amount = week::columnTitled(model, QStringLiteral("库存金额"));
        for (int row = 0; row < model->rowCount(); ++row)
            listed[model->data(model->index(row, ware)).toString().trimmed()]
                = { week::cellNumber(model, row, quantity), week::cellNumber(model, row, amount) };
        road::activate(window);
        road::pressKey(Qt::Key_0, Qt::ControlModifier);
        window->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmStoragestatus"));
    QStringList problems = expectMessages(newMessages(), {}, "the rebuild");
    std::map<QString, std::pair<double, Currency>> held;
    for (const auto &[key, h] : m_shop.stock) {
        auto &[quantity, value] = held[key.section(u'/', 0, 0)];
        quantity += h.quantity;
        value += h.value;
    }
    for (const auto &[ware, h] : held) {
        const auto found = listed.count(ware) ? listed[ware] : std::pair<double, double> {};
        if (found.first != h.first || Currency::fromDouble(found.second).rounded(2) != h.second.rounded(2))
            problems << QStringLiteral("the stock status lists %1 with %2 worth %3 where %4 worth %5 is right")
                            .arg(ware, QString::number(found.first), QString::number(found.second, 'f', 2),
                                QString::number(h.first), h.second.toString(2));
    }
    return problems;
}

QStringList Clerk::vouchers()
{
    QStringList converted;
    m_driver.onWindow(
        QStringLiteral("TFrmCreateVoucher"), [&](QWidget *window) { week::convertEveryBill(window, converted); });
    week::openFromMenu(m_main, QStringLiteral("TFrmCreateVoucher"));
    QStringList problems = expectMessages(newMessages(), {}, "the voucher wizard");
    for (const auto &row : m_db.select(QStringLiteral("SELECT VoucherNo, SUM(COALESCE(DebitMoney, 0)), "
                                                      "SUM(COALESCE(CreditMoney, 0)) FROM Voucher GROUP BY VoucherNo")))
        if (Currency::fromVariant(row.value(1)) != Currency::fromVariant(row.value(2)))
            problems << QStringLiteral("voucher %1 debits %2, credits %3")
                            .arg(row.value(0).toInt())
                            .arg(Currency::fromVariant(row.value(1)).toString(),
                                Currency::fromVariant(row.value(2)).toString());
    // Bill by bill first: a wrong booking names its bill.
    std::map<QString, Currency> booked, expected;
    for (const auto &row : m_db.select(QStringLiteral("SELECT ListType, ListNo, SubjectCode, "
                                                      "SUM(COALESCE(DebitMoney, 0) - COALESCE(CreditMoney, 0)) "
                                                      "FROM Voucher GROUP BY ListType, ListNo, SubjectCode")))
        booked[row.value(0).toString().trimmed() + u' ' + row.value(1).toString() + u' ' + row.value(2).toString().trimmed()]
            += Currency::fromVariant(row.value(3));
    for (const shop::Posting &p : m_shop.postings)
        for (const auto &[code, amount] : p.subjects)
            expected[p.kind + u' ' + QString::number(p.number) + u' ' + code] += amount;
    std::map<QString, Currency> both = booked;
    both.insert(expected.begin(), expected.end());
    for (const auto &[key, unused] : both)
        if (booked[key] != expected[key])
            problems << QStringLiteral("bill %1 booked %2 where %3 is right")
                            .arg(key, booked[key].toString(), expected[key].toString());
    for (const auto &[code, expected] : m_shop.subjects) {
        const Currency booked = Currency::fromVariant(
            m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(COALESCE(DebitMoney, 0) - COALESCE(CreditMoney, 0)), 0) "
                                       "FROM Voucher WHERE SubjectCode = ?"),
                { code }));
        if (booked != expected)
            problems << QStringLiteral("subject %1 holds %2 where %3 is right")
                            .arg(code, booked.toString(), expected.toString());
    }
    const Currency ledger = Currency::fromVariant(m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(Cost), 0) FROM TblNearCost")));
    if (ledger != m_shop.stockValue())
        problems << QStringLiteral("the ledger's value %1, the shop's %2").arg(ledger.toString(), m_shop.stockValue().toString());
    return problems;
}

QStringList Clerk::checkLineCosts(const shop::Posting &posting)
{
    if (posting.kind == QLatin1String("JHD") || posting.kind == QLatin1String("SKD")
        || posting.kind == QLatin1String("FKD"))
        return {};
    QStringList problems;
    const QString table = linesTableOf(posting.kind);
    const auto rows = m_db.select(
        QStringLiteral("SELECT WareCode, Cost FROM %1 WHERE ListType = ? AND ListNo = ? ORDER BY Id").arg(table),
        { posting.kind, posting.number });
    if (rows.size() != posting.lines.size())
        return { QStringLiteral("%1 %2 has %3 lines where %4 is right")
                     .arg(posting.kind)
                     .arg(posting.number)
                     .arg(rows.size())
                     .arg(posting.lines.size()) };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Currency stored = Currency::fromVariant(rows[i].value(1));
        if (rows[i].value(0).toString().trimmed() != posting.lines[i].ware || stored != posting.costs[i])
            problems << QStringLiteral("%1 %2 line %3 (%4) cost %5 where %6 is right")
                            .arg(posting.kind)
                            .arg(posting.number)
                            .arg(i + 1)
                            .arg(rows[i].value(0).toString().trimmed(), stored.toString(),
                                posting.costs[i].toString());
    }
    return problems;
}

QStringList Clerk::checkLedger()
{
    QStringList problems;
    std::map<QString, std::pair<double, Currency>> stored;
    for (const auto &row : m_db.select(QStringLiteral("SELECT WareCode, StorageCode, Numb, Cost FROM TblNearCost")))
        stored[row.value(0).toString().trimmed() + u'/' + row.value(1).toString().trimmed()]
            = { row.value(2).toDouble(), Currency::fromVariant(row.value(3)) };
    for (const auto &[key, h] : m_shop.stock) {
        const auto it = stored.find(key);
        const std::pair<double, Currency> found = it == stored.end() ? std::pair<double, Currency> {} : it->second;
        if (found.first != h.quantity || found.second != h.value)
            problems << QStringLiteral("stock %1 holds %2 valued %3 where %4 valued %5 is right")
                            .arg(key, QString::number(found.first), found.second.toString(),
                                QString::number(h.quantity), h.value.toString());
        const QStringList parts = key.split(u'/');
        if (found.first < 0
            && (m_shop.methodOf(parts[0]) != WareCostMethod::MovingAverage || !m_shop.negativeStockAllowed))
            problems << QStringLiteral("stock %1 is below zero").arg(key);
        if (m_shop.methodOf(parts[0]) == WareCostMethod::MovingAverage)
            continue;
        QStringList held, expected;
        for (const auto &row : m_db.select(QStringLiteral("SELECT LNumb FROM WareComeList WHERE WareCode = ? "
                                                          "AND StorageCode = ? ORDER BY Id"),
                 { parts[0], parts[1] }))
            held << QString::number(row.value(0).toDouble());
        for (const shop::Parcel &parcel : h.lots)
            if (!parcel.gone)
                expected << QString::number(parcel.quantity);
        if (held != expected)
            problems << QStringLiteral("parcels of %1 hold [%2] where [%3] is right")
                            .arg(key, held.join(u' '), expected.join(u' '));
    }
    for (const auto &[key, row] : stored)
        if (!m_shop.stock.count(key) && (row.first != 0 || !row.second.isZero()))
            problems << QStringLiteral("stock %1 holds %2 valued %3 the shop never had")
                            .arg(key, QString::number(row.first), row.second.toString());
    return problems;
}

QStringList Clerk::closeDay()
{
    QStringList problems = vouchers();
    std::map<QString, Currency> balances;
    m_driver.onWindow(QStringLiteral("TFrmStockFind"), [&](QWidget *window) {
        balances = week::partnerBalances(window);
        window->close();
    });
    week::openFromMenu(m_main, QStringLiteral("TFrmStockFind"), QStringLiteral("FormMode=5"));
    problems << expectMessages(newMessages(), {}, "the partner accounts");
    const std::map<QString, QString> names { { QStringLiteral("C01"), QStringLiteral("仁和大药房") },
        { QStringLiteral("C02"), QStringLiteral("百姓大药房") },
        { QStringLiteral("S01"), QStringLiteral("华东医药供应站") },
        { QStringLiteral("S02"), QStringLiteral("康泰医药公司") } };
    for (const auto &[partner, amount] : m_shop.owed)
        if (balances[names.at(partner)] != amount)
            problems << QStringLiteral("partner %1 owes %2 where %3 is right")
                            .arg(partner, balances[names.at(partner)].toString(), amount.toString());
    return problems;
}

RandomClerk::Outcome RandomClerk::playDay(std::vector<Step> given, std::optional<std::uint64_t> seed, int count)
{
    Outcome outcome;
    RoadDriver driver(60000 + 20000 * count);
    for (const char *question : { "数据未存盘，是否退出！", "单据过帐后，期初数据不允许修改！继续吗？",
             "您真的决定将选中的草稿过帐？", "将按全部已过帐单据重建库存表，是否继续？", "库存维护完毕！",
             "在生成凭证前，请到查询中查看库存状况！", "凭证已生成完毕！", "真的删除吗？" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
    shop::ShopModel shop;
    shop.addWare(QStringLiteral("M01"), WareCostMethod::MovingAverage, M("10"));
    shop.addWare(QStringLiteral("F01"), WareCostMethod::FirstInFirstOut, M("8"));
    shop.addWare(QStringLiteral("L01"), WareCostMethod::LastInFirstOut, M("2"));
    shop.addWare(QStringLiteral("P01"), WareCostMethod::Parcel, M("2"));
    shop.opening = opening;
    shop.owed = opening;
    Dice dice(seed.value_or(0));
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        Clerk clerk(driver, program->accountSet(), main, shop);
        for (int i = 0; i < count; ++i) {
            const Step step = size_t(i) < given.size() ? given[size_t(i)] : pickStep(dice, shop);
            outcome.steps.push_back(step);
            try {
                outcome.problems = clerk.perform(step);
            } catch (const std::exception &e) {
                outcome.problems << QStringLiteral("the test's own check failed: ") + QString::fromUtf8(e.what());
            }
            if (!outcome.problems.isEmpty()) {
                outcome.failedStep = i;
                break;
            }
        }
        outcome.tally = clerk.tally;
        if (outcome.problems.isEmpty()) {
            outcome.problems = clerk.closeDay();
            if (!outcome.problems.isEmpty())
                outcome.failedStep = count;
        }
        week::TradingWeek::leaveProgram(main);
    });
    const qint64 logBefore = program->errorLogSize();
    if (runProgram() != 0)
        outcome.problems << QStringLiteral("the program did not end cleanly");
    if (driver.gaveUp())
        outcome.problems << QStringLiteral("the day did not come to its end in time");
    if (program->errorLogSize() != logBefore)
        outcome.problems << program->errorLogTail(logBefore);
    if (!outcome.problems.isEmpty() && outcome.failedStep < 0)
        outcome.failedStep = int(outcome.steps.size());
    return outcome;
}

// What a problem says without its figures: a shortened day must fail the
// same way.
QString problemKind(const QStringList &problems)
{
    QString text = problems.value(0);
    text.remove(QRegularExpression(QStringLiteral("[-0-9.]+")));
    return text;
}

std::vector<Step> RandomClerk::shrink(std::vector<Step> steps, const QString &kind)
{
    // Steps are dropped in halves, then one at a time, while the day still
    // fails; a fresh shop plays each try.
    size_t chunk = steps.size() / 2;
    while (chunk >= 1) {
        bool dropped = false;
        for (size_t from = 0; from + chunk <= steps.size();) {
            std::vector<Step> tried = steps;
            tried.erase(tried.begin() + std::ptrdiff_t(from), tried.begin() + std::ptrdiff_t(from + chunk));
            freshShop();
            const Outcome outcome = playDay(tried, std::nullopt, int(tried.size()));
            if (!outcome.problems.isEmpty() && problemKind(outcome.problems) == kind) {
                tried.resize(std::min(tried.size(), size_t(outcome.failedStep + 1)));
                steps = tried;
                dropped = true;
            } else {
                from += chunk;
            }
        }
        if (!dropped)
            chunk /= 2;
    }
    return steps;
}

void RandomClerk::replay(const std::vector<Step> &steps)
{
    const Outcome outcome = playDay(steps, std::nullopt, int(steps.size()));
    EXPECT_TRUE(outcome.problems.isEmpty()) << "step " << outcome.failedStep << ":\n"
                                            << outcome.problems.join(QLatin1Char('\n')).toStdString() << '\n'
                                            << describe(outcome.steps);
}

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

// The seeds CI plays, each a day of the same length.
TEST_P(RandomClerk, SeededDaysKeepTheBooks)
{
    std::vector<std::uint64_t> seeds { 1, 2, 3, 4, 5 };
    if (qEnvironmentVariableIsSet("RUVA_CLERK_SEED"))
        seeds = { std::uint64_t(qEnvironmentVariable("RUVA_CLERK_SEED").toULongLong()) };
    const int count = envNumber("RUVA_CLERK_STEPS", 200);
    for (size_t i = 0; i < seeds.size(); ++i) {
        if (i > 0)
            freshShop();
        const auto started = std::chrono::steady_clock::now();
        const Outcome outcome = playDay({}, seeds[i], count);
        const auto seconds
            = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
        std::cout << "seed " << seeds[i] << ": " << outcome.steps.size() << " steps in " << seconds << " s:";
        for (const auto &[what, times] : outcome.tally)
            std::cout << ' ' << what.toStdString() << ' ' << times << ',';
        std::cout << '\n';
        if (outcome.problems.isEmpty())
            continue;
        ADD_FAILURE() << "seed " << seeds[i] << ", step " << outcome.failedStep << ":\n"
                      << outcome.problems.join(QLatin1Char('\n')).toStdString() << "\nthe day:\n"
                      << describe(outcome.steps);
        if (qEnvironmentVariableIsSet("RUVA_CLERK_NO_SHRINK"))
            return;
        const std::vector<Step> shortest = shrink(outcome.steps, problemKind(outcome.problems));
        std::cout << "the shortest failing day of seed " << seeds[i] << ":\n" << describe(shortest);
        return;
    }
}

// A sale kept as a draft while more goods come in at another price leaves
// at the room's unit cost of the moment it is posted.
TEST_P(RandomClerk, ADraftLeavesAtTheUnitCostOfItsPosting)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "M01", 5, M("8.00"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::Sale, "C01", "01", "", { { "M01", 2, M("20.00"), 0, 0 } }, false, true, Leave::Tab, false, 0, {} },
        { Op::Purchase, "S01", "01", "", { { "M01", 5, M("12.00"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::PostDraft, "", "", "", {}, false, false, Leave::Enter, false, 0, {} },
    });
}

// A return copied from its purchase: the last line's quantity typed, then
// a line above it deleted (F3).
TEST_P(RandomClerk, ALineDeletedAboveATypedOneLeavesTheOthersWhole)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "F01", 4, M("6.00"), 0, 0 }, { "L01", 3, M("5.00"), 0, 0 } }, false,
            false, Leave::Enter, false, 0, {} },
        { Op::PurchaseReturn, "S01", "01", "", { { "L01", 1, M("5.00"), 0, 0 } }, false, false, Leave::Tab, false, 1,
            {} },
    });
}

// A return copied from a purchase all of whose goods went back already:
// the copied quantity, typed again as it stands, is more than may go back.
TEST_P(RandomClerk, AReturnCopiedFromItsPurchaseGivesBackNoMoreThanIsLeft)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "M01", 2, M("6.00"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::PurchaseReturn, "S01", "01", "", { { "M01", 2, M("6.00"), 0, 0 } }, false, false, Leave::Tab, false, 1,
            {} },
        { Op::PurchaseReturn, "S01", "01", "", { { "M01", 2, M("6.00"), 0, 0 } }, false, false, Leave::Tab, false, 1,
            {} },
    });
}

INSTANTIATE_ON_BOTH_BACKENDS(RandomClerk);
