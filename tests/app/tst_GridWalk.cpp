/*
 * Types eight key sequences into the grids of seven bill windows and checks that each bill is
 * either stored just as its grid showed it or refused with a message naming the line. The test
 * first registers one handler per window opening, and the main window's handler then triggers the
 * menu items in the same order, so the two loops must stay in step. Each handler types the bill
 * head, plays one walk, reads the grid, tries to save and appends an Outcome. Once the program has
 * ended, the outcomes are compared with the expected lines and with the rows in the account set.
 */
#include "tests/app/GridWalk.h"

#include "bills/UntBillBase.h"
#include "core/KvPanel.h"
#include "core/UntMain.h"
#include "platform/dataset/DataSet.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/app/GridTyping.h"
#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>

#include <functional>
#include <ostream>

using platform::PromptSeam;
using road::RoadDriver;
using namespace road;

namespace {

// One bill window of each member, with the kind that shows its grid best.
struct WalkedWindow
{
    int menu;
    const char *windowClass;
    // Serves as ListType in the stored rows and as the key that leads an outcome back to its table
    // entry, so it must be unique among the entries.
    const char *kind;
    const char *table;
    // This name and quantityField address the grid's column and the table's column alike, and are
    // put into the SELECT as they stand.
    const char *keyField;
    const char *quantityField; // what the walk types as the line's figure
    // Walks refer to these by index 0 or 1, so both must be codes the window accepts.
    const char *codes[2]; // two codes a line may name
    // When set, the check also reads CostPrice and wants it filled on each stored line.
    bool goodsLeave;
    bool paysFromAccount = false; // the head names the account the bill is paid from
};

const WalkedWindow Windows[] = {
    { 4, "TFrmStockFade", "JHD", "StockFade", "WareCode", "Numb", { "A01", "A02" }, false },
    { 104, "TFrmSellFade", "XSD", "SellFade", "WareCode", "Numb", { "A01", "A02" }, true },
    { 501, "TFrmTrust", "WTDXD", "Trust", "WareCode", "Numb", { "A01", "A02" }, true },
    { 206, "TFrmBorrowLoan", "BSD", "BorrowLoan", "WareCode", "Numb", { "A01", "A02" }, true },
    { 103, "TFrmIndent", "XSDD", "Indent", "WareCode", "Numb", { "A01", "A02" }, false },
    { 601, "TFrmGetpayment", "SKD", "Getpayment", "InOutMode", "PaymentAndTax", { "01", "02" }, false },
    { 605, "TFrmIncomeCost", "YBFYD", "IncomeCost", "Subject", "PaymentAndTax", { "F01", "F02" }, false, true },
};

struct Line
{
    QString code;
    double figure;
    // Figures are compared exactly, which holds because the walks type small whole numbers.
    bool operator==(const Line &) const = default;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Line; a failed
// comparison then prints A01×5 instead of raw bytes.
void PrintTo(const Line &line, std::ostream *out)
{
    *out << line.code.toStdString() << "×" << line.figure;
}

// The hands on one grid: a line's key and figure cells, typed and left.
struct Hands
{
    QTableView *grid;
    QString keyField;
    QString figureField;
    // Borrowed from the caller: the array must outlive the Hands that point to it.
    const char *const *codes;

    QString code(int i) const { return QString::fromLatin1(codes[i]); }
    // Leaves the editor as it is after the last character, because how the cell is left is what
    // the walks vary.
    void key(int row, int codeIndex) const
    {
        clickCell(grid, row, keyField);
        typeText(code(codeIndex));
    }
    void figure(int row, const QString &value, Leave how = Leave::Tab) const
    {
        clickCell(grid, row, figureField);
        typeText(value);
        leaveCell(grid, how);
    }
    // Tab ends the code cell; figure() then clicks its own cell, so the result does not hang on
    // where Tab puts the cursor.
    void line(int row, int codeIndex, const QString &value) const
    {
        key(row, codeIndex);
        pressKey(Qt::Key_Tab);
        figure(row, value);
    }
};

// A key sequence typed on a fresh bill, and the lines it must leave.
struct Walk
{
    const char *name;
    std::function<void(const Hands &)> keys;
    // Indexes rather than codes let one walk fit each window: { 1, 7 } means A02×7 on a sale and
    // F02×7 on a YBFYD bill.
    std::vector<std::pair<int, double>> lines; // code index, figure
};

std::vector<Walk> makeWalks()
{
    return {
        { "type a code and move up",
            [](const Hands &h) {
                h.line(0, 0, QStringLiteral("5"));
                pressKey(Qt::Key_F4);
                h.key(1, 1);
                // The second line has a code but no figure yet when the cursor moves up; the code
                // must still be in row 1 when the 3 is typed there.
                pressKey(Qt::Key_Up);
                h.figure(1, QStringLiteral("3"));
            },
            { { 0, 5 }, { 1, 3 } } },
        { "type a code and move down",
            [](const Hands &h) {
                h.key(0, 0);
                // Moving down from a line without a figure must neither lose its code nor leave a
                // second line with a code behind.
                pressKey(Qt::Key_Down);
                h.figure(0, QStringLiteral("5"));
            },
            { { 0, 5 } } },
        { "tab",
            [](const Hands &h) {
                h.key(0, 1);
                pressKey(Qt::Key_Tab);
                h.figure(0, QStringLiteral("7"), Leave::Tab);
            },
            { { 1, 7 } } },
        { "click another row",
            [](const Hands &h) {
                h.line(0, 0, QStringLiteral("5"));
                pressKey(Qt::Key_F4);
                h.key(1, 1);
                // The click goes to a finished line while row 1 is still half typed; row 0 must
                // keep its 5.
                clickCell(h.grid, 0, h.figureField);
                h.figure(1, QStringLiteral("2"), Leave::Enter);
            },
            { { 0, 5 }, { 1, 2 } } },
        { "F4",
            [](const Hands &h) {
                h.key(0, 0);
                // F4 asks for a new line before this one has its figure; only A01×4 may come out
                // of it on a goods bill.
                pressKey(Qt::Key_F4);
                h.figure(0, QStringLiteral("4"), Leave::Click);
            },
            { { 0, 4 } } },
        { "Delete",
            [](const Hands &h) {
                h.line(0, 0, QStringLiteral("5"));
                pressKey(Qt::Key_F4);
                h.line(1, 1, QStringLiteral("3"));
                // The cursor is put on the second line first, so F3 removes that one and the 5 of
                // row 0 stays.
                clickCell(h.grid, 1, h.keyField);
                pressKey(Qt::Key_F3);
            },
            { { 0, 5 } } },
        { "Esc",
            [](const Hands &h) {
                h.key(0, 1);
                // The code typed before Esc must leave no trace: the line ends with code 0, not
                // code 1.
                pressKey(Qt::Key_Escape);
                h.key(0, 0);
                pressKey(Qt::Key_Tab);
                h.figure(0, QStringLiteral("6"));
            },
            { { 0, 6 } } },
        { "paste",
            [](const Hands &h) {
                QApplication::clipboard()->setText(h.code(1));
                clickCell(h.grid, 0, h.keyField);
                // F2 opens the cell's editor so that the paste goes into it rather than to the
                // grid.
                pressKey(Qt::Key_F2);
                pressKey(Qt::Key_V, Qt::ControlModifier);
                pressKey(Qt::Key_Tab);
                h.figure(0, QStringLiteral("8"));
            },
            { { 1, 8 } } },
    };
}

// Built once, on the first call; handlers keep only an index and look the walk up here when their
// window opens.
const std::vector<Walk> &walks()
{
    static const std::vector<Walk> all = makeWalks();
    return all;
}

// The lines as the grid shows them, an untouched last line left out.
std::vector<Line> shownLines(const QTableView *grid, const QString &keyField, const QString &figureField)
{
    // A row counts by its code alone: one with a blank code is skipped wherever it stands, and a
    // blank figure beside a code reads as 0.
    std::vector<Line> lines;
    for (int row = 0; row < grid->model()->rowCount(); ++row) {
        const QString code = cellValue(grid, row, keyField).trimmed();
        if (code.isEmpty())
            continue;
        lines.push_back({ code, cellValue(grid, row, figureField).toDouble() });
    }
    return lines;
}

// The window and the walk come first because the handler fills just these two by aggregate
// initialization. A bill that stays open without a new fault keeps an empty refusal, which fails
// the later check for a line number.
struct Outcome
{
    QString window;
    QString walk;
    std::vector<Line> shown;
    std::vector<Line> expected;
    bool saved = false;
    QString refusal;
};

} // namespace

void road::GridWalk::SetUp()
{
    RoadTestBase::SetUp();
    platform::db::Connection &db = program->accountSet();
    // The partner is flagged both as dealer and as customer, since the same S01 is typed into the
    // head of purchases and sales.
    db.exec(QStringLiteral("INSERT INTO CorpFile (CorpCode, CorpName, DealerFlag, CustomerFlag, DetailFlag) "
                           "VALUES ('S01', '华东医药', 1, 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO StoreRoomFile (StoreRoomCode, StoreRoomName, DetailFlag) "
                           "VALUES ('01', '中心库', 1)"));
    db.exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag, Unit, BuyPrice, TradePrice, "
                           "PriceMethod, Cess, AgioRate) VALUES "
                           "('A01', '阿莫西林胶囊', 1, '盒', 10, 12, '0', 0.17, 0), "
                           "('A02', '维生素C片', 1, '瓶', 5, 6, '0', 0.17, 0)"));
    db.exec(QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) VALUES "
                           "('Cost', 'F01', '运输费', '5501'), ('Cost', 'F02', '办公费', '5502')"));
}

TEST_P(GridWalk, EveryWalkStoresWhatTheGridShowsInWholeLinesOrIsRefusedWithTheLine)
{
    RoadDriver driver(600000);
    for (const char *question : { "单据过帐后，期初数据不允许修改！继续吗？", "货品编码或数量不能为空！",
             "真的删除吗？", "金额不能为空！", "项目或金额不能为空！", "收入帐户不能为空！", "数据未存盘，是否退出！" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
    std::vector<Outcome> outcomes;
    // Goods in stock first, typed as a purchase.
    driver.onWindow(QStringLiteral("TFrmStockFade"), [](QWidget *window) {
        auto *bill = static_cast<TFrmBillBase *>(window);
        activate(bill);
        typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
        const char *codes[] = { "A01", "A02" };
        const Hands hands { bill->DBGrid1, QStringLiteral("WareCode"), QStringLiteral("Numb"), codes };
        // Three kinds take goods out, and their walks together use at most 90 of A01 and 60 of
        // A02, so 1000 of each keeps stock from running short.
        hands.line(0, 0, QStringLiteral("1000"));
        pressKey(Qt::Key_Down);
        hands.line(1, 1, QStringLiteral("1000"));
        bill->Pane80->click();
        EXPECT_FALSE(bill->isVisible()) << "the stock is bought";
    });
    for (const WalkedWindow &w : Windows) {
        for (std::size_t i = 0; i < walks().size(); ++i) {
            // The entry and the index are copied because the handler runs long after the loops
            // have moved on; Hands then points into the copied entry's codes.
            driver.onWindow(QString::fromLatin1(w.windowClass), [&outcomes, &driver, w, i](QWidget *window) {
                auto *bill = static_cast<TFrmBillBase *>(window);
                const Walk &walk = walks().at(i);
                Outcome outcome { QString::fromLatin1(w.kind), QString::fromLatin1(walk.name) };
                activate(bill);
                typeBillHead(*bill, QStringLiteral("S01"), QStringLiteral("01"));
                const Hands hands { bill->DBGrid1, QString::fromLatin1(w.keyField),
                    QString::fromLatin1(w.quantityField), w.codes };
                walk.keys(hands);
                for (const auto &[code, figure] : walk.lines)
                    outcome.expected.push_back({ hands.code(code), figure });
                // Read before the account is typed and before saving, so it holds what the walk
                // itself left in the grid.
                outcome.shown = shownLines(bill->DBGrid1, hands.keyField, hands.figureField);
                if (w.paysFromAccount) {
                    typeIntoField(bill->Edit_InoutCode, QStringLiteral("01"));
                    pressKey(Qt::Key_Tab);
                }
                // Faults pile up over the whole run; only one added by this save counts as the
                // bill's refusal.
                const int faults = driver.faults.size();
                bill->Pane80->click();
                outcome.saved = !bill->isVisible();
                if (driver.faults.size() > faults)
                    outcome.refusal = driver.faults.last();
                outcomes.push_back(outcome);
                if (bill->isVisible())
                    bill->close();
            });
        }
    }
    driver.onWindow(QStringLiteral("TFrmMain"), [&](QWidget *window) {
        auto *main = static_cast<TFrmMain *>(window);
        driver.leaveOpen(main);
        // The stock purchase must open before the walks: its handler was registered first for
        // TFrmStockFade, and the sales need its goods.
        main->menuItem(4)->trigger();
        for (const WalkedWindow &w : Windows) {
            for (std::size_t i = 0; i < walks().size(); ++i)
                main->menuItem(w.menu)->trigger();
        }
        // Queued before close(), which raises the question while it runs.
        PromptSeam::queueAnswer(1); // 你真的要退出系统吗?
        main->close();
    });
    EXPECT_EQ(runProgram(), 0);
    EXPECT_FALSE(driver.gaveUp());
    for (const QString &fault : driver.faults)
        EXPECT_TRUE(fault.contains(QStringLiteral("第")) && fault.contains(QStringLiteral("行")))
            << "only refusals naming a line: " << fault.toStdString();

    platform::db::Connection &db = program->accountSet();
    // Seven windows by eight walks make 56 outcomes; fewer would mean a window whose handler never
    // finished, and the numbering below would be off.
    ASSERT_EQ(outcomes.size(), std::size(Windows) * walks().size());
    std::map<QString, int> billNumber;
    for (const Outcome &outcome : outcomes) {
        SCOPED_TRACE((outcome.window + QStringLiteral(" / ") + outcome.walk).toStdString());
        const WalkedWindow &w = *std::find_if(std::begin(Windows), std::end(Windows),
            [&](const WalkedWindow &each) { return outcome.window == QLatin1String(each.kind); });
        EXPECT_EQ(outcome.shown, outcome.expected) << "the grid shows what was typed";
        if (!outcome.saved) {
            // A refusal names the line it stops at.
            EXPECT_TRUE(
                outcome.refusal.contains(QStringLiteral("第")) && outcome.refusal.contains(QStringLiteral("行")))
                << outcome.refusal.toStdString();
            continue;
        }
        // Bill numbers are counted per kind in the order of opening, and a refused bill takes
        // none. The stock purchase already holds JHD number 1, so the first saved JHD walk is
        // looked up as 2, while the first saved XSD is 1.
        const int number = ++billNumber[outcome.window] + (outcome.window == QLatin1String("JHD") ? 1 : 0);
        // Kinds whose goods do not leave select NULL in place of CostPrice, which keeps three
        // columns in each result; ANo gives the lines in a fixed order to compare with the grid's.
        const auto rows = db.select(
            QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE ListType = ? AND ListNo = ? "
                           "ORDER BY ANo")
                .arg(QString::fromLatin1(w.keyField), QString::fromLatin1(w.quantityField),
                    w.goodsLeave ? QStringLiteral("CostPrice") : QStringLiteral("NULL"), QString::fromLatin1(w.table)),
            { outcome.window, number });
        std::vector<Line> stored;
        for (const auto &row : rows) {
            stored.push_back({ row.value(0).toString().trimmed(), row.value(1).toDouble() });
            if (w.goodsLeave)
                EXPECT_FALSE(row.value(2).isNull()) << "an outgoing line has its cost price";
        }
        // Compared with what was shown, not with what was expected, so a failure tells a storing
        // error from a typing error.
        EXPECT_EQ(stored, outcome.shown) << "the stored bill is what the grid showed";
    }
    const auto outgoing = db.select(QStringLiteral("SELECT ListType, ListNo, Numb, CostPrice, Cost FROM SellFade "
                                                   "WHERE ListType = 'XSD'"));
    // The cent of tolerance takes up rounding: 5 sold at a cost price of 10 may be stored with a
    // cost from 49.99 to 50.01.
    for (const auto &row : outgoing)
        EXPECT_NEAR(row.value(4).toDouble(), row.value(2).toDouble() * row.value(3).toDouble(), 0.01)
            << "a sold line's cost is its quantity at its cost price";
}

INSTANTIATE_ON_BOTH_BACKENDS(GridWalk);
