// A clerk who picks the day's work at random: seeded steps choose an
// operation by weight, with random wares, quantities, prices, discounts,
// rooms and partners, and type it through the real windows. The shop's
// model works out what each step must do, or that it must be refused; the
// books are checked against it after every step, after every voucher run
// and at the end of the day. A failing day is printed with its seed and
// shrunk to the fewest steps that still fail, in the form replay() takes.


#include "tests/app/Clerk.h"
#include "tests/app/TradingWeek.h"

#include "core/UntMain.h"

#include "tests/fixtures/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>

using namespace clerk;
using week::M;

namespace {

class RandomClerk : public week::TradingWeek
{
protected:
    void SetUp() override
    {
        week::TradingWeek::SetUp();
        addClerksFiles();
    }

    // The shop's two wares, one of each other cost method, the kit it
    // assembles from them, and its income and expense items.
    void addClerksFiles()
    {
        // The income and expense items, each booked on its own subject.
        program->accountSet().exec(
            QStringLiteral("INSERT INTO InOutFile (InOutType, InOutCode, InOutName, SubjectCode) VALUES "
                           "('Income', '01', '租金收入', '5102'), ('Cost', '01', '运输费', '5501'), "
                           "('Cost', '02', '办公费', '5502')"));
        addWares({ week::catalogueCard("L01"), week::catalogueCard("P01"), week::catalogueCard("K01") });
    }

    // A fresh program and account set, for the next play of a day.
    void freshShop()
    {
        week::TradingWeek::TearDown();
        week::TradingWeek::SetUp();
        addClerksFiles();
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

RandomClerk::Outcome RandomClerk::playDay(std::vector<Step> given, std::optional<std::uint64_t> seed, int count)
{
    Outcome outcome;
    RoadDriver driver(60000 + 20000 * count);
    for (const char *question : { "数据未存盘，是否退出！", "单据过帐后，期初数据不允许修改！继续吗？",
             "您真的决定将选中的草稿过帐？", "将按全部已过帐单据重建库存表，是否继续？", "库存维护完毕！",
             "在生成凭证前，请到查询中查看库存状况！", "凭证已生成完毕！", "真的删除吗？",
             "查询销售排行榜前，请先查看库存状况！" })
        driver.answerQuestion(QString::fromUtf8(question));
    logInAsAdministrator(driver);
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

// A return copied from its purchase, a line below deleted with F3 first,
// one quantity typed again as it was copied: that is no change, so the
// save checks the lines from the top, and the line above, still as copied,
// is refused for its own ware's balance.
TEST_P(RandomClerk, AQuantityTypedAsCopiedIsCheckedWhenTheBillIsSaved)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "M01", 7, M("4.34"), 0, 0 }, { "F01", 3, M("9.07"), 0, 0 } }, true, false,
            Leave::Enter, true, 231, {} },
        { Op::Purchase, "S01", "02", "",
            { { "L01", 7, M("2.60"), 0, 0 }, { "M01", 1, M("14.99"), 0, 0 }, { "P01", 9, M("6.97"), 0, 0 } }, true,
            false, Leave::RowChange, false, 18, {} },
        { Op::PurchaseReturn, "S01", "02", "", { { "L01", 2, M("2.60"), 0, 0 }, { "M01", 1, M("14.99"), 0, 0 } },
            false, false, Leave::Click, false, 2, {} },
        { Op::PurchaseReturn, "S01", "02", "", { { "M01", 1, M("14.99"), 0, 0 } }, false, false, Leave::Click, false,
            2, {} },
    });
}

// The same, with a line costed by parcel above: a copied line has no
// parcel picked, which the save finds first.
TEST_P(RandomClerk, ACopiedLineWithoutItsParcelIsRefusedWhenTheBillIsSaved)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "P01", 5, M("2.60"), 0, 0 }, { "M01", 1, M("14.99"), 0, 0 } }, true,
            false, Leave::RowChange, false, 18, {} },
        { Op::PurchaseReturn, "S01", "01", "", { { "M01", 1, M("14.99"), 0, 0 } }, false, false, Leave::Click, false,
            1, {} },
        { Op::PurchaseReturn, "S01", "01", "", { { "M01", 1, M("14.99"), 0, 0 } }, false, false, Leave::Click, false,
            1, {} },
    });
}

// A loss kept as a draft, moved to another room with 修改单据: its line
// costed by parcel leaves its parcel behind, the save without one is
// refused naming the line, and with one picked there the draft posts from
// that room. A sale's draft changed beyond the stock is refused and stays
// as it was; a line added from the lookup and a price typed over post as
// changed.
TEST_P(RandomClerk, AChangedDraftPostsAsChanged)
{
    const DraftChange toSecondRoom { DraftEdit::Room, 0, 0, M("0"), true };
    replay({
        { Op::Purchase, "S01", "01", "", { { "P01", 5, M("3.00"), 0, 0 }, { "M01", 4, M("5.00"), 0, 0 } }, false,
            false, Leave::Enter, false, 0, {} },
        { Op::Purchase, "S01", "02", "", { { "P01", 6, M("4.00"), 0, 0 }, { "M01", 3, M("6.00"), 0, 0 } }, false,
            false, Leave::Enter, false, 0, {} },
        { Op::Loss, "", "01", "", { { "P01", 2, {}, 0, 0 }, { "M01", 1, {}, 0, 0 } }, false, true, Leave::Tab, false, 0,
            {} },
        { Op::ModifyDraft, "", "02", "", {}, false, false, Leave::Enter, false, 0, {}, WarePick::Typed, toSecondRoom },
        { Op::PostDraft, "", "", "", {}, false, false, Leave::Enter, false, 0, {} },
        { Op::Sale, "C01", "01", "", { { "M01", 2, M("20.00"), 0, 0 } }, false, true, Leave::Tab, false, 0, {} },
        { Op::ModifyDraft, "", "", "", {}, false, false, Leave::Tab, false, 0, {}, WarePick::Typed,
            { DraftEdit::Quantity, 0, 9, M("0"), false } },
        { Op::ModifyDraft, "", "", "", { { "F01", 1, M("30.00"), 0, 0 } }, false, false, Leave::Click, false, 0, {},
            WarePick::F5Enter, { DraftEdit::Add, 0, 0, M("0"), false } },
        { Op::ModifyDraft, "", "", "", { { "P01", 2, M("40.00"), 0, 0 } }, false, false, Leave::Tab, false, 0, {},
            WarePick::DoubleClickDoubleClick, { DraftEdit::Add, 0, 0, M("0"), false } },
        { Op::ModifyDraft, "", "", "", {}, false, false, Leave::RowChange, false, 0, {}, WarePick::Typed,
            { DraftEdit::Price, 1, 0, M("25.00"), false } },
        { Op::PostDraft, "", "", "", {}, false, false, Leave::Enter, false, 0, {} },
    });
}

// The counter sells from its room what transfers brought, with line
// factors and an order discount that leave fractions of a cent, refuses a
// line beyond what the room can still give while a sale waits uncollected,
// takes a return back outside the stock, and the collection books both; the
// rebuild that follows leaves the return out.
TEST_P(RandomClerk, TheCounterSellsTakesBackAndCollectsItsRoomsGoods)
{
    replay({
        { Op::Purchase, "S01", "01", "",
            { { "M01", 10, M("9.00"), 0, 0 }, { "F01", 4, M("7.00"), 0, 0 }, { "P01", 3, M("3.00"), 0, 0 } }, false,
            false, Leave::Enter, false, 0, {} },
        { Op::Purchase, "S01", "01", "", { { "F01", 4, M("8.00"), 0, 0 }, { "P01", 3, M("4.00"), 0, 0 } }, false, false,
            Leave::Enter, false, 0, {} },
        { Op::Transfer, "", "01", "0_Shop", { { "M01", 6, M("0"), 0, 0 }, { "F01", 6, M("0"), 0, 0 } }, false, false,
            Leave::Enter, false, 0, {} },
        { Op::Transfer, "", "01", "0_Shop", { { "P01", 2, M("0"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::Transfer, "", "01", "0_Shop", { { "P01", 3, M("0"), 0, 1 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::CounterSale, "", "", "", { { "M01", 3, M("0"), 0.05, 0 }, { "F01", 5, M("0"), 0, 0 } }, true, false,
            Leave::Enter, false, 0, {}, WarePick::Typed, {}, 95 },
        { Op::CounterSale, "", "", "", { { "F01", 2, M("0"), 0, 0 } }, false, false, Leave::Enter, false, 0, {},
            WarePick::Typed, {}, 100 },
        { Op::CounterSale, "", "", "", { { "P01", 4, M("0"), 0.12, 0 }, { "F01", 1, M("0"), 0, 0 } }, false, false,
            Leave::Enter, false, 0, {}, WarePick::Typed, {}, 100 },
        { Op::CounterReturn, "", "", "", { { "L01", 2, M("0"), 0.1, 0 } }, false, false, Leave::Enter, false, 0, {},
            WarePick::Typed, {}, 100 },
        { Op::Collect, "", "", "", {}, false, false, Leave::Enter, false, 0, {}, WarePick::Typed, {}, 100 },
        { Op::Rebuild, "", "", "", {}, false, false, Leave::Enter, false, 0, {}, WarePick::Typed, {}, 100 },
        { Op::Collect, "", "", "", {}, false, false, Leave::Enter, false, 0, {}, WarePick::Typed, {}, 100 },
    });
}

// Nine at 12.30 taken by 0.95 come to 105.165, which the counter shows as
// 105.17 however binary arithmetic holds the product.
TEST_P(RandomClerk, ACounterLineRoundsItsAmountsHalfCentUp)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "M01", 9, M("9.00"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::Transfer, "", "01", "0_Shop", { { "M01", 9, M("0"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::CounterSale, "", "", "", { { "M01", 9, M("0"), 0.05, 0 } }, false, false, Leave::Enter, false, 0, {},
            WarePick::Typed, {}, 100 },
        { Op::Collect, "", "", "", {}, false, false, Leave::Enter, false, 0, {}, WarePick::Typed, {}, 100 },
    });
}

// Two counter lines of one moving-average ware, collected into one bill,
// both leave at the unit cost the room held when the bill was posted
// (19.15 for two is 9.58 each), not the second at what the first left.
TEST_P(RandomClerk, ACollectedWareLeavesAtOneUnitCostOnAllItsLines)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "M01", 1, M("9.00"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::Transfer, "", "01", "0_Shop", { { "M01", 1, M("0"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::Purchase, "S01", "01", "", { { "M01", 1, M("10.15"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::Transfer, "", "01", "0_Shop", { { "M01", 1, M("0"), 0, 0 } }, false, false, Leave::Enter, false, 0, {} },
        { Op::CounterSale, "", "", "", { { "M01", 1, M("0"), 0, 0 } }, false, false, Leave::Enter, false, 0, {},
            WarePick::Typed, {}, 100 },
        { Op::CounterSale, "", "", "", { { "M01", 1, M("0"), 0.05, 0 } }, false, false, Leave::Enter, false, 0, {},
            WarePick::Typed, {}, 100 },
        { Op::Collect, "", "", "", {}, false, false, Leave::Enter, false, 0, {}, WarePick::Typed, {}, 100 },
    });
}

// The red copy of a collected counter sale gives its goods back to the
// counter room's parcels and cancels every booking, the round-off too; the
// rebuild after it agrees.
TEST_P(RandomClerk, ACollectedCounterSaleIsReversedWithItsRoundOff)
{
    replay({
        { Op::Purchase, "S01", "01", "", { { "M01", 5, M("9.00"), 0, 0 }, { "F01", 4, M("7.00"), 0, 0 } }, false,
            false, Leave::Enter, false, 0, {} },
        { Op::Transfer, "", "01", "0_Shop", { { "M01", 5, M("0"), 0, 0 }, { "F01", 4, M("0"), 0, 0 } }, false, false,
            Leave::Enter, false, 0, {} },
        { Op::CounterSale, "", "", "", { { "M01", 2, M("0"), 0.05, 0 }, { "F01", 3, M("0"), 0, 0 } }, true, false,
            Leave::Enter, false, 0, {}, WarePick::Typed, {}, 90 },
        { Op::Collect, "", "", "", {}, false, false, Leave::Enter, false, 0, {}, WarePick::Typed, {}, 100 },
        { Op::Reverse, "", "", "", {}, false, false, Leave::Enter, false, 0, {} },
        { Op::Vouchers, "", "", "", {}, false, false, Leave::Enter, false, 0, {} },
        { Op::Rebuild, "", "", "", {}, false, false, Leave::Enter, false, 0, {} },
    });
}

// A price typed on a line of a stored sale that the stock no longer serves:
// left by Tab or Enter the line is left, and the save checks the lines from
// the top; left by a click the line is still being edited, so the save
// checks it first, sets it to 0 and names its quantity as missing.
TEST_P(RandomClerk, APriceChangedOnAShortLineIsCheckedAsItsLineWasLeft)
{
    const std::pair<int, Leave> cases[] { { 1, Leave::Tab }, { 1, Leave::Click }, { 2, Leave::Enter },
        { 2, Leave::Click } };
    bool first = true;
    for (const auto &[line, how] : cases) {
        SCOPED_TRACE(line);
        if (!first)
            freshShop();
        first = false;
        replay({
            { Op::Purchase, "S01", "01", "",
                { { "F01", 10, M("5.00"), 0, 0 }, { "M01", 10, M("8.00"), 0, 0 }, { "L01", 10, M("3.00"), 0, 0 } },
                false, false, Leave::Enter, false, 0, {} },
            { Op::Sale, "C01", "01", "",
                { { "F01", 2, M("20.00"), 0, 0 }, { "M01", 8, M("20.00"), 0, 0 }, { "L01", 8, M("20.00"), 0, 0 } },
                false, true, Leave::Tab, false, 0, {} },
            { Op::Sale, "C01", "01", "", { { "M01", 4, M("20.00"), 0, 0 }, { "L01", 4, M("20.00"), 0, 0 } }, false,
                false, Leave::Enter, false, 0, {} },
            { Op::ModifyDraft, "", "", "", {}, false, false, how, false, 0, {}, WarePick::Typed,
                { DraftEdit::Price, line, 0, M("25.00"), false } },
        });
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(RandomClerk);
