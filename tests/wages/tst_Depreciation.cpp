/*
 * Tests monthly depreciation at two levels. The first tests call the calculation on cards held in
 * memory and check amounts and the months in which a card depreciates at all. The others store
 * cards, post whole periods and read back the period rows and the running totals on the card. They
 * also cover repeated runs, a failure halfway and two connections posting at once.
 */
#include "FixedFixture.h"

#include "wages/Depreciation.h"

#include "platform/app/AppError.h"

using platform::Currency;
using wages::DepMethod;
using wages::DepreciationCard;
using wages::PeriodDepreciation;

namespace {

// Fills only what the cases share; a case sets reduction, work or salvage afterwards. Both dates
// get the same start.
DepreciationCard card(DepMethod method, int years, const char *begin, const char *alterDep)
{
    DepreciationCard c;
    c.method = method;
    c.useAge = years;
    c.beginDate = QString::fromLatin1(begin);
    c.fDate = c.beginDate;
    c.alterDep = Currency::fromString(QString::fromLatin1(alterDep));
    return c;
}

} // namespace

TEST(PeriodDepreciationTest, MethodsAndWindowsByCase)
{
    // Started in January and reduced in March, so it depreciates in February and March only: from
    // the month after the start up to and including the month of reduction.
    DepreciationCard reduced = card(DepMethod::StraightLine, 1, "2024-01-15", "120");
    reduced.alterType = 2;
    reduced.cutDate = QStringLiteral("2024-03-10");
    // Reduced in the very month it started, which leaves no month to depreciate.
    DepreciationCard reducedAtStart = reduced;
    reducedAtStart.beginDate = QStringLiteral("2024-03-01");
    DepreciationCard ddb = card(DepMethod::DoubleDeclining, 2, "2024-01-15", "240");
    DepreciationCard ddb5 = card(DepMethod::DoubleDeclining, 5, "2024-01-15", "1000");
    DepreciationCard work = card(DepMethod::UnitsOfWork, 0, "2024-01-15", "1000");
    work.totalWork = 100;
    // All 100 units were used before, so further work gives no value at all, not a zero.
    DepreciationCard usedUp = work;
    usedUp.priorWork = 100;
    usedUp.nowWork = 5;
    // Only 10 of the 20 units are left in the total of 100, so the charge is 1000 x 10 / 100 = 100
    // instead of 200.
    DepreciationCard exceeding = work;
    exceeding.priorWork = 90;
    exceeding.nowWork = 20;
    DepreciationCard idle = work;
    DepreciationCard digits = card(DepMethod::SumOfYears, 3, "2024-01-15", "600");
    // The base is 130 - 20 + 10 = 120, which over twelve months is 10.
    DepreciationCard withSalvage = card(DepMethod::StraightLine, 1, "2024-01-15", "130");
    withSalvage.netWorth = Currency::fromInt(20);
    withSalvage.clearCost = Currency::fromInt(10);

    struct Case
    {
        const char *name;
        DepreciationCard card;
        int year;
        int period;
        // An empty value means the card takes no depreciation in that period, which differs from
        // an amount of "0", as for units of work with none entered.
        std::optional<const char *> expected;
    };
    // The years' digits over three years add up to 6, so 600 gives 600 x 3/6 / 12 = 25 a month,
    // then 16.67 and 8.33. Years count from the month after the start, so January 2027 is still
    // the third. Double-declining over two years is all "last two years" and spreads evenly: 240 /
    // 24 = 10.
    const Case cases[] = {
        { "start of use in the login month", card(DepMethod::StraightLine, 1, "2024-03-15", "120"), 2024, 3, {} },
        { "month after the start", card(DepMethod::StraightLine, 1, "2024-02-15", "120"), 2024, 3, "10" },
        { "reduced in the login month", reduced, 2024, 3, "10" },
        { "reduced after the login month", reduced, 2024, 2, "10" },
        { "reduced before the login month", reduced, 2024, 4, {} },
        { "reduced, login month of its start of use", reduced, 2024, 1, {} },
        { "reduced, login month before it existed", reduced, 2023, 12, {} },
        { "reduced in the month it started", reducedAtStart, 2024, 3, {} },
        { "double-declining over two years, first month", ddb, 2024, 2, "10" },
        { "double-declining over two years, last month", ddb, 2026, 1, "10" },
        { "double-declining after its life", ddb, 2026, 2, {} },
        // r = 0.6: first year 1000 * 2 / 60, second 0.6 * 1000 * 2 / 60.
        { "double-declining, first year", ddb5, 2024, 6, "33.33" },
        { "double-declining, second year", ddb5, 2025, 2, "20" },
        // Last two years: (0.6^3 * 1000 - 0) / 24.
        { "double-declining, last two years", ddb5, 2027, 2, "9" },
        { "units of work used up", usedUp, 2024, 3, {} },
        { "units of work beyond the total", exceeding, 2024, 3, "100" },
        { "units of work without work", idle, 2024, 3, "0" },
        { "sum of the years' digits, first year", digits, 2024, 2, "25" },
        { "sum of the years' digits, second year", digits, 2025, 2, "16.67" },
        { "sum of the years' digits, third year", digits, 2027, 1, "8.33" },
        { "sum of the years' digits after its life", digits, 2027, 2, {} },
        { "base is net value less salvage plus clearing", withSalvage, 2024, 2, "10" },
    };
    for (const Case &c : cases) {
        const auto d = PeriodDepreciation(c.card, c.year, c.period, 2);
        // This assertion must come before the comparison, which dereferences the expected value as
        // soon as a result exists.
        ASSERT_EQ(d.has_value(), c.expected.has_value()) << c.name;
        if (d)
            EXPECT_EQ(d->toString(2), Currency::fromString(QString::fromLatin1(*c.expected)).toString(2)) << c.name;
    }
}

// Straight line and years' digits need a life above zero, and double-declining more than one year.
// The last check shows that the calculation itself gives no value for such a card, even in a month
// when it would otherwise depreciate.
TEST(PeriodDepreciationTest, UndefinedMethodsGiveNothing)
{
    EXPECT_TRUE(wages::DepreciationUndefined(card(DepMethod::StraightLine, 0, "2024-01-15", "120")));
    EXPECT_TRUE(wages::DepreciationUndefined(card(DepMethod::DoubleDeclining, 1, "2024-01-15", "120")));
    EXPECT_TRUE(wages::DepreciationUndefined(card(DepMethod::SumOfYears, 0, "2024-01-15", "120")));
    EXPECT_FALSE(wages::DepreciationUndefined(card(DepMethod::DoubleDeclining, 2, "2024-01-15", "120")));
    EXPECT_FALSE(PeriodDepreciation(card(DepMethod::DoubleDeclining, 1, "2024-01-15", "120"), 2024, 2, 2));
}

TEST(PeriodDepreciationTest, AResultThatIsNoNumberIsRefused)
{
    // A total work too small to divide by overflows to infinity.
    DepreciationCard tiny = card(DepMethod::UnitsOfWork, 0, "2024-01-15", "100");
    // The value is above zero, so a check for zero alone would let it through; 100 / 1e-320 lies
    // far beyond the largest double, about 1.8e308.
    tiny.totalWork = 1e-320;
    tiny.nowWork = 5;
    EXPECT_THROW(PeriodDepreciation(tiny, 2024, 3, 2), platform::AppError);
}

class DepreciationTest : public FixedTest
{
};

// The month of the start takes nothing, so the twelve charges run from February 2024 to January
// 2025. Periods are posted in order and add up on the card.
TEST_P(DepreciationTest, StraightLineOverOneYearGivesTenInEachOfTwelvePeriods)
{
    const int id = addCard({});
    struct Step
    {
        int year;
        int period;
        const char *expected;
    };
    std::vector<Step> steps { { 2024, 1, "0" } };
    for (int p = 2; p <= 12; ++p)
        steps.push_back({ 2024, p, "10" });
    steps.push_back({ 2025, 1, "10" });
    steps.push_back({ 2025, 2, "0" });
    for (const Step &s : steps) {
        wages::DepreciatePeriod(db(), s.year, s.period, 2);
        EXPECT_EQ(periodValue(id, s.year, s.period), money(s.expected)) << s.year << "-" << s.period;
    }
    // 12 x 10 has moved from the remaining value to the accumulated one, and February 2025 added
    // nothing.
    EXPECT_EQ(cardMoney(id, "AddDeprection"), money("120"));
    EXPECT_EQ(cardMoney(id, "CutAlterDep"), money("0"));
}

TEST_P(DepreciationTest, AReducedCardRunsFromTheMonthAfterItsStartToItsReductionMonth)
{
    // Started on 15 January, reduced in March; the earlier periods are
    // calculated only after the reduction.
    const int id = addCard({ .alterType = 2, .cutDate = "2024-03-10" });
    const struct
    {
        int year;
        int period;
        // The periods run backwards on purpose: each is judged by its own dates, not by which was
        // posted before.
        const char *expected;
    } steps[] = { { 2024, 4, "0" }, { 2024, 3, "10" }, { 2024, 2, "10" }, { 2024, 1, "0" }, { 2023, 12, "0" } };
    for (const auto &s : steps) {
        wages::DepreciatePeriod(db(), s.year, s.period, 2);
        EXPECT_EQ(periodValue(id, s.year, s.period), money(s.expected)) << s.year << "-" << s.period;
    }
    EXPECT_EQ(cardMoney(id, "AddDeprection"), money("20"));
    // Two charged months, February and March, leave 120 - 20 = 100.
    EXPECT_EQ(cardMoney(id, "CutAlterDep"), money("100"));
}

TEST_P(DepreciationTest, RowsGoOnlyToCardsInUseWithAMethod)
{
    // Three cards that must get no row, each for one reason: its method, its state, and a
    // reduction in the month it started.
    const int none = addCard({ .code = "2024000001", .method = "1" });
    const int idle = addCard({ .code = "2024000002", .state = "2" });
    const int sameMonth = addCard({ .code = "2024000003", .alterType = 2, .cutDate = "2024-01-20" });
    const int inUse = addCard({ .code = "2024000004" });
    wages::AddPeriodBalances(db(), 2024, 3);
    // The second call must not add another row, so the card in use ends with exactly one.
    wages::AddPeriodBalances(db(), 2024, 3);
    EXPECT_EQ(balanceRows(none), 0);
    EXPECT_EQ(balanceRows(idle), 0);
    EXPECT_EQ(balanceRows(sameMonth), 0);
    EXPECT_EQ(balanceRows(inUse), 1);
}

// The count of posted rows drops to 0 on the second run, and the card's totals stay at one charge:
// 10 taken and 110 left.
TEST_P(DepreciationTest, ASecondRunChangesNothing)
{
    const int id = addCard({});
    EXPECT_EQ(wages::DepreciatePeriod(db(), 2024, 3, 2).posted, 1);
    EXPECT_EQ(wages::DepreciatePeriod(db(), 2024, 3, 2).posted, 0);
    EXPECT_EQ(periodValue(id, 2024, 3), money("10"));
    EXPECT_EQ(cardMoney(id, "AddDeprection"), money("10"));
    EXPECT_EQ(cardMoney(id, "CutAlterDep"), money("110"));
}

TEST_P(DepreciationTest, UnitsOfWorkTakeTheEnteredWorkAndRowsWithoutWorkStayOpen)
{
    const int id = addCard({ .method = "3", .useAge = 0, .alterDep = "1000", .totalWork = 100 });
    wages::AddPeriodBalances(db(), 2024, 2);
    // The sign and the fraction are dropped, so -30.7 counts as 30 units: 1000 x 30 / 100 = 300.
    wages::SetPeriodWork(db(), 2024, 2, id, -30.7);
    wages::DepreciatePeriod(db(), 2024, 2, 2);
    EXPECT_EQ(periodValue(id, 2024, 2), money("300"));
    // No work has been entered for March yet, so the amount is 0 and the row must stay open for a
    // later run.
    wages::DepreciatePeriod(db(), 2024, 3, 2);
    EXPECT_EQ(periodValue(id, 2024, 3), money("0"));
    // 90 units are entered but only 70 are left of 100, so the second run for March charges 700
    // and the card ends at exactly 1000.
    wages::SetPeriodWork(db(), 2024, 3, id, 90);
    wages::DepreciatePeriod(db(), 2024, 3, 2);
    EXPECT_EQ(periodValue(id, 2024, 3), money("700"));
    EXPECT_EQ(cardMoney(id, "AddDeprection"), money("1000"));
}

// A life of one year is not defined for this method. The run skips the card, reports its code and
// still posts the other one.
TEST_P(DepreciationTest, UndefinedCardsAreNamedAndLeftAlone)
{
    const int bad = addCard({ .code = "2024000001", .method = "4", .useAge = 1 });
    addCard({ .code = "2024000002" });
    const wages::DepreciationRun run = wages::DepreciatePeriod(db(), 2024, 3, 2);
    EXPECT_EQ(run.posted, 1);
    EXPECT_EQ(run.undefinedCards, QStringList { QStringLiteral("2024000001") });
    EXPECT_EQ(periodValue(bad, 2024, 3), money("0"));
}

// Makes one card's update fail inside the database to show that a period is posted as a whole or
// not at all.
TEST_P(DepreciationTest, AFailureMidwayPostsNothing)
{
    // Both cards are stored before the trigger exists, because the trigger needs the first card's
    // id.
    const int first = addCard({ .code = "2024000001" });
    const int second = addCard({ .code = "2024000002" });
    // The rows run from the highest card id down: the second card posts
    // first, then the update of the first card fails.
    if (db().isPostgres()) {
        // PostgreSQL needs a separate function for the trigger, while the other backend takes the
        // condition and the abort in the trigger itself.
        db().exec(QStringLiteral("CREATE FUNCTION fail_card() RETURNS trigger AS $$ BEGIN IF NEW.FixedCardID = %1 "
                                 "THEN RAISE EXCEPTION 'injected'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                      .arg(first));
        db().exec(QStringLiteral(
            "CREATE TRIGGER fail_card BEFORE UPDATE ON FixedCard FOR EACH ROW EXECUTE FUNCTION fail_card()"));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER fail_card BEFORE UPDATE ON FixedCard WHEN NEW.FixedCardID = %1 "
                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END")
                      .arg(first));
    }
    EXPECT_ANY_THROW(wages::DepreciatePeriod(db(), 2024, 3, 2));
    // The period rows are gone too, not just the amounts: adding the rows and posting them succeed
    // or fail together.
    EXPECT_EQ(balanceRows(first) + balanceRows(second), 0);
    // This card had already been posted when the other failed, so a total of 0 shows that the
    // update was undone.
    EXPECT_EQ(cardMoney(second, "AddDeprection"), money("0"));
}

TEST_P(DepreciationTest, TwoWorkstationsAtOnceEachPostEveryRowOnce)
{
    std::vector<int> ids;
    // The number is padded to six digits, giving codes 2024000001 to 2024000020. The character
    // pointer lives until the end of the statement, so it outlasts the addCard call.
    for (int i = 1; i <= 20; ++i)
        ids.push_back(addCard({ .code = qPrintable(QStringLiteral("2024%1").arg(i, 6, 10, QLatin1Char('0'))) }));
    // Both connections post the same period at the same time; each one's error text is collected,
    // and an empty text means it ran through.
    const auto errors = testDb().runOnConnections(
        2, [](int, testing_support::Connection &c) { wages::DepreciatePeriod(c, 2024, 3, 2); });
    for (const auto &error : errors)
        EXPECT_EQ(error, "");
    // A double post would show here as a second row or as 20 instead of 10 on a card.
    for (const int id : ids) {
        EXPECT_EQ(balanceRows(id), 1);
        EXPECT_EQ(cardMoney(id, "AddDeprection"), money("10"));
    }
}

// Applies to the tests on stored cards only; the calculation tests above are plain ones and run
// once, without a database.
INSTANTIATE_ON_BOTH_BACKENDS(DepreciationTest);
