/*
 * Exercises the fixed-asset card rules without a window: checking input, numbering and saving
 * cards, reducing and restoring them, and keeping the catalogue entries that cards refer to. Tests
 * of card input start from validCard(), change the fields in question and pass the result to
 * ValidateFixedCard or, with the options from adding(), to SaveFixedCard. The saving tests do not
 * validate first, so the two functions are pinned separately. What was stored is read back with
 * plain SQL, which makes the column values part of what is tested.
 */
#include "FixedFixture.h"

#include "wages/FixedCards.h"
#include "wages/FixedCatalogue.h"

using wages::FixedCardInput;

namespace {

// The values agree with each other: 1200.00 less 200.00 of depreciation leaves 1000.00, and the
// begin date lies in the month of fDate and not after it. totalWork, workUnit and clearCost stay
// unset, so a test that needs them sets them itself. Results further down are worked out from
// these amounts and have to change with them.
FixedCardInput validCard()
{
    FixedCardInput c;
    c.cardCode = QStringLiteral("2024000001");
    c.fixedCode = QStringLiteral("A1");
    c.stateText = QStringLiteral("使用中");
    c.increaseMethod = QStringLiteral("购入");
    c.fDate = QStringLiteral("2024-03-20");
    c.beginDate = QStringLiteral("2024-03-01");
    c.deptCode = QStringLiteral("01");
    c.subjectCode = QStringLiteral("5502");
    c.moneyCode = QStringLiteral("benweibi");
    c.rate = QStringLiteral("1");
    c.amount = QStringLiteral("1200.00");
    c.stanMoney = QStringLiteral("1200.00");
    c.deprection = QStringLiteral("200.00");
    c.netValue = QStringLiteral("1000.00");
    c.methodText = QStringLiteral("平均年限法");
    c.useAge = QStringLiteral("5");
    c.netWorth = QStringLiteral("0.00");
    return c;
}

// Saves into period 3 of 2024 as guanliyuan. The opening flag ends up in the card's Init column,
// so adding(true) stores Init 1.
wages::CardSave adding(bool opening = false)
{
    return { true, opening, QStringLiteral("2024"), 3, QStringLiteral("guanliyuan") };
}

} // namespace

// Adds nothing to the fixture. Googletest instantiates parameters by class name, so a class of its
// own lets these tests be run on the backends apart from other suites built on FixedTest.
class FixedCardTest : public FixedTest
{
};

// Several edits spoil two fields at once and expect the message of the one checked first, which is
// how the order is pinned. With deptCode and subjectCode both blank, for instance, the department
// must be named; the next case blanks subjectCode and rate and must get the subject message. A
// case that spoils one field says nothing about its place in the order.
TEST_P(FixedCardTest, ChecksRunInTheirOrder)
{
    using Edit = std::function<void(FixedCardInput &)>;
    struct Case
    {
        const char *expected; // nullptr: accepted
        Edit edit;
    };
    // Limits are tried on both sides. With fDate 2024-03-20, a begin date of 2024-02-28 lies
    // before that month and 2024-03-21 after that day, so both are refused, while 2024-03-20
    // itself passes. Likewise a netWorth of 1200.01 exceeds the cost of 1200.00 and is refused,
    // but an equal 1200.00 is accepted.
    const Case cases[] = {
        { "请您选择固资编码！",
            [](FixedCardInput &c) {
                c.fixedCode.clear();
                c.stateText.clear();
            } },
        { "请您选择使用状态！",
            [](FixedCardInput &c) {
                // A state that is not blank but unknown gets the same message as one not chosen.
                c.stateText = QStringLiteral("坏了");
                c.deptCode.clear();
            } },
        { "请您选择增加方式！", [](FixedCardInput &c) { c.increaseMethod = QStringLiteral("出售"); } },
        { "请您选择使用部门！",
            [](FixedCardInput &c) {
                c.deptCode.clear();
                c.subjectCode.clear();
            } },
        { "请您选择折旧费用科目！",
            [](FixedCardInput &c) {
                c.subjectCode.clear();
                c.rate.clear();
            } },
        { "请您选择币种！",
            [](FixedCardInput &c) {
                // moneyCode is still set here; the blank rate alone brings the currency message.
                c.rate.clear();
                c.stanMoney.clear();
            } },
        { "请您输入本位币！",
            [](FixedCardInput &c) {
                c.stanMoney.clear();
                c.methodText.clear();
            } },
        { "请您选择折旧方法！", [](FixedCardInput &c) { c.methodText = QStringLiteral("随便"); } },
        { "使用年限不许为零！",
            [](FixedCardInput &c) {
                c.useAge = QStringLiteral("0");
                c.netWorth.clear();
            } },
        { "双倍余额递减法的使用年限不许小于2年！",
            [](FixedCardInput &c) {
                c.methodText = QStringLiteral("双倍余额递减法");
                c.useAge = QStringLiteral("1");
            } },
        { nullptr,
            [](FixedCardInput &c) {
                // Two years is the smallest life this method accepts; the case before has one year
                // and is refused.
                c.methodText = QStringLiteral("双倍余额递减法");
                c.useAge = QStringLiteral("2");
            } },
        { "开始使用日期不正确！", [](FixedCardInput &c) { c.beginDate = QStringLiteral("2024-02-28"); } },
        { "开始使用日期不正确！", [](FixedCardInput &c) { c.beginDate = QStringLiteral("2024-03-21"); } },
        { nullptr, [](FixedCardInput &c) { c.beginDate = QStringLiteral("2024-03-20"); } },
        { nullptr,
            [](FixedCardInput &c) {
                // This date lies before the month of fDate, yet passes: a card that is not in use
                // is not held to the begin date rule.
                c.beginDate = QStringLiteral("2024-02-01");
                c.stateText = QStringLiteral("未使用");
            } },
        { "请您输入工作量！",
            [](FixedCardInput &c) {
                // totalWork is blank from the start, and its message must come before the one for
                // the blank netWorth.
                c.methodText = QStringLiteral("工作量法");
                c.netWorth.clear();
            } },
        { nullptr,
            [](FixedCardInput &c) {
                // Under units of work neither the zero years nor the begin date of the year before
                // is refused; the total work is what counts.
                c.methodText = QStringLiteral("工作量法");
                c.totalWork = QStringLiteral("100");
                c.useAge = QStringLiteral("0");
                c.beginDate = QStringLiteral("2023-01-01");
            } },
        { "请您输入预计净残值！", [](FixedCardInput &c) { c.netWorth.clear(); } },
        { "您输入预计净残值大于本位币！", [](FixedCardInput &c) { c.netWorth = QStringLiteral("1200.01"); } },
        { nullptr, [](FixedCardInput &c) { c.netWorth = QStringLiteral("1200.00"); } },
    };
    // Each case edits a fresh card, so no change carries over into the next.
    for (const Case &c : cases) {
        FixedCardInput card = validCard();
        c.edit(card);
        const auto refusal = wages::ValidateFixedCard(db(), card);
        if (!c.expected) {
            // The text after the macro is evaluated only when the check fails, that is, when
            // refusal does hold a message to read.
            EXPECT_FALSE(refusal) << refusal->message.toStdString();
            continue;
        }
        // ASSERT leaves the test here, because the next line would otherwise read a message from
        // an empty refusal. The remaining cases are then not run.
        ASSERT_TRUE(refusal) << c.expected;
        EXPECT_EQ(refusal->message, QString::fromUtf8(c.expected));
    }
}

TEST_P(FixedCardTest, NumbersStartEachYearAndContinueAfterTheHighestOpeningCardsIncluded)
{
    // A number is the year followed by six digits, and a year without cards starts at 000001.
    EXPECT_EQ(wages::NextFixedCardNo(db(), QStringLiteral("2024")), QStringLiteral("2024000001"));
    FixedCardInput card = validCard();
    ASSERT_EQ(wages::SaveFixedCard(db(), card, adding(true)).savedCode, QStringLiteral("2024000001"));
    // Leaves a gap after 2024000001. The next number is then 2024000008, one above the highest,
    // and the gap is not filled.
    card.cardCode = QStringLiteral("2024000007");
    wages::SaveFixedCard(db(), card, adding());
    EXPECT_EQ(wages::NextFixedCardNo(db(), QStringLiteral("2024")), QStringLiteral("2024000008"));
    EXPECT_EQ(wages::NextFixedCardNo(db(), QStringLiteral("2025")), QStringLiteral("2025000001"));
}

TEST_P(FixedCardTest, SaveWritesTheCardAndATakenNumberMovesOn)
{
    FixedCardInput card = validCard();
    card.clearCost = QStringLiteral("50");
    const auto first = wages::SaveFixedCard(db(), card, adding(true));
    // The card still asks for 2024000001, which the first save has taken, so it is stored under
    // the next number and savedCode tells the caller which.
    const auto second = wages::SaveFixedCard(db(), card, adding());
    EXPECT_EQ(first.savedCode, QStringLiteral("2024000001"));
    EXPECT_EQ(second.savedCode, QStringLiteral("2024000002"));
    const auto row = db().select(QStringLiteral("SELECT Init, AlterType, CutAlterDep, AddDeprection, UseAge, UserID, "
                                                "FixedMethodID FROM FixedCard WHERE FixedCardCode = '2024000001'"))
                         .at(0);
    EXPECT_EQ(row.value(0).toInt(), 1);
    EXPECT_EQ(row.value(1).toInt(), 1);
    // Net value plus clearing cost: 1200 - 200 + 50 = 1050.
    EXPECT_EQ(platform::Currency::fromVariant(row.value(2)), money("1050"));
    EXPECT_EQ(platform::Currency::fromVariant(row.value(3)), money("200"));
    EXPECT_EQ(row.value(4).toInt(), 5);
    EXPECT_EQ(row.value(5).toString(), QStringLiteral("guanliyuan"));
    // The card holds the id of the increase method, not the name that was entered.
    EXPECT_EQ(row.value(6).toInt(), wages::FixedMethodIdByName(db(), QStringLiteral("购入")));
}

TEST_P(FixedCardTest, UnitsOfWorkAndNoDepreciationStoreNoYears)
{
    FixedCardInput card = validCard();
    card.methodText = QStringLiteral("工作量法");
    card.totalWork = QStringLiteral("500");
    // The blanks around the unit are dropped on saving.
    card.workUnit = QStringLiteral(" 小时 ");
    wages::SaveFixedCard(db(), card, adding());
    // The same card still carries 5 years and a total work of 500; this method must store 0 for
    // both. Its number is taken by now, so it moves on to the next one and the rows below come
    // back in the order of saving.
    card.methodText = QStringLiteral("不计提折旧");
    wages::SaveFixedCard(db(), card, adding());
    const auto rows
        = db().select(QStringLiteral("SELECT UseAge, TotalWork, WorkUnit FROM FixedCard ORDER BY FixedCardCode"));
    EXPECT_EQ(rows.at(0).value(0).toInt(), 0);
    EXPECT_EQ(rows.at(0).value(1).toDouble(), 500);
    EXPECT_EQ(rows.at(0).value(2).toString(), QStringLiteral("小时"));
    EXPECT_EQ(rows.at(1).value(0).toInt(), 0);
    EXPECT_EQ(rows.at(1).value(1).toDouble(), 0);
}

TEST_P(FixedCardTest, TwoWorkstationsShowingOneNumberGetDistinctCards)
{
    // Four connections save five cards each, and every one of them asks for 2024000001. Reading
    // the highest number and writing the new card therefore must not let two connections end up
    // with the same number.
    const auto errors = testDb().runOnConnections(4, [](int, testing_support::Connection &c) {
        for (int i = 0; i < 5; ++i)
            wages::SaveFixedCard(c, validCard(), adding());
    });
    for (const auto &error : errors)
        EXPECT_EQ(error, "");
    // Twenty distinct numbers with 2024000020 as the highest mean that none was lost, doubled or
    // skipped. MAX works on the text because the numbers have equal length.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT FixedCardCode) FROM FixedCard")).toInt(), 20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(FixedCardCode) FROM FixedCard")).toString(),
        QStringLiteral("2024000020"));
}

TEST_P(FixedCardTest, RestoreIsRefusedAfterALaterPeriodWasDepreciated)
{
    const int id = addCard({ .code = "2024000001" });
    wages::ReduceFixedCard(db(), QStringLiteral("2024000001"), QStringLiteral("出售"), QStringLiteral("2024-05-10"));
    // The card was reduced in May 2024, so depreciation in period 6 comes later and blocks the
    // restore. Moved to period 5, the month of the reduction itself, the same row no longer does.
    db().exec(QStringLiteral("INSERT INTO FixedBalance (FixedYear, FixedPeriod, FixedCardID, NowDeprection) "
                             "VALUES (2024, 6, ?, 10)"),
        { id });
    EXPECT_FALSE(wages::RestoreReduction(db(), QStringLiteral("2024000001")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AlterType FROM FixedCard")).toInt(), 2);
    db().exec(QStringLiteral("UPDATE FixedBalance SET FixedPeriod = 5"));
    EXPECT_TRUE(wages::RestoreReduction(db(), QStringLiteral("2024000001")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AlterType FROM FixedCard")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT CUTDate FROM FixedCard")).toString(), QString());
    // Restoring empties the date of the reduction but leaves its method on the card.
    EXPECT_NE(db().scalar(QStringLiteral("SELECT CutMethodID FROM FixedCard")).toInt(), 0);
}

TEST_P(FixedCardTest, ReductionChecksInOrder)
{
    // Serves as both dates: equal dates pass, while 2024-02-28 against 2024-03-01 is refused.
    const QString date = QStringLiteral("2024-03-01");
    EXPECT_EQ(wages::ValidateReduction({}, {}, date, date).value(), QStringLiteral("请您选择卡片编号！"));
    EXPECT_EQ(
        wages::ValidateReduction(QStringLiteral("1"), {}, date, date).value(), QStringLiteral("请您选择减少方式！"));
    EXPECT_EQ(wages::ValidateReduction(QStringLiteral("1"), QStringLiteral("出售"), QStringLiteral("2024-02-28"), date)
                  .value(),
        QStringLiteral("请您选择正确的减少日期！"));
    EXPECT_FALSE(wages::ValidateReduction(QStringLiteral("1"), QStringLiteral("出售"), date, date));
}

TEST_P(FixedCardTest, CatalogueChecksAndUsedEntriesKeepCodeAndSubjects)
{
    wages::CatalogueEntry entry { QStringLiteral("A1"), QStringLiteral("机床"), QStringLiteral("平均年限法"), 5,
        QStringLiteral("1501"), QStringLiteral("1701") };
    // The last argument is the id of the entry being edited, 0 for a new one. As a new entry A1
    // repeats an existing code; under its own id it does not.
    EXPECT_EQ(wages::ValidateCatalogueEntry(db(), entry, 0)->message,
        QStringLiteral("对不起，您输入的资产编码重复，请重新输入！"));
    const int a1 = db().scalar(QStringLiteral("SELECT FixedCodeId FROM FixedList WHERE FixedCode = 'A1'")).toInt();
    EXPECT_FALSE(wages::ValidateCatalogueEntry(db(), entry, a1));
    entry.methodText = QStringLiteral("x");
    EXPECT_EQ(wages::ValidateCatalogueEntry(db(), entry, a1)->message, QStringLiteral("请您选择正确的折旧方法！"));
    // The method is still the unknown x, so this also shows that the code is checked before the
    // method.
    entry.code.clear();
    EXPECT_EQ(wages::ValidateCatalogueEntry(db(), entry, a1)->message, QStringLiteral("请您输入资产编码！"));

    addCard({});
    const int id = db().scalar(QStringLiteral("SELECT FixedCodeId FROM FixedList")).toInt();
    // A card now uses the entry. Name and method may still change, but the new code B9 and the
    // subjects 9 must not get through.
    wages::UpdateCatalogueEntry(db(), id,
        { QStringLiteral("B9"), QStringLiteral("机床"), QStringLiteral("年数总和法"), 8, QStringLiteral("9"),
            QStringLiteral("9") });
    const auto row
        = db().select(QStringLiteral("SELECT FixedCode, FixedName, DepreciationMethod, FixedAccount, ToSpell "
                                     "FROM FixedList"))
              .at(0);
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("A1"));
    EXPECT_EQ(row.value(1).toString(), QStringLiteral("机床"));
    // The method name is stored as a digit in text form.
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("5"));
    EXPECT_EQ(row.value(3).toString(), QStringLiteral("1501"));
    // Built from the initials of the name's syllables: ji chuang gives JC.
    EXPECT_EQ(row.value(4).toString(), QStringLiteral("JC"));
    // Deleting an entry in use leaves it where it is.
    wages::DeleteCatalogueEntry(db(), id);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FixedList")).toInt(), 1);
}

// Parameterised tests run only through an instantiation; this one runs them on each backend.
INSTANTIATE_ON_BOTH_BACKENDS(FixedCardTest);
