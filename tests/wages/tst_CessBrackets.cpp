/*
 * Tests the chain of tax brackets as a whole: each bracket's lower limit comes from the one below
 * it, and its quick deduction builds up from all those below. Tests build a chain with add, change
 * or delete a level, then read the chain back to see the derived values. Calls that refuse give a
 * message and must leave the chain as it was.
 */
#include "WagesFixture.h"

#include "wages/CessBrackets.h"

using platform::Currency;
using namespace wages;

class CessBracketsTest : public WagesTest
{
protected:
    // The assertion leaves only this helper, not the calling test, so a test goes on after a
    // refused bracket.
    void add(const char *rate, const char *upper)
    {
        const auto refusal = AddCessBracket(db(), { QString::fromLatin1(rate), cur(upper) });
        ASSERT_FALSE(refusal.has_value()) << refusal->message.toStdString();
    }
    QList<Currency> quickDeductions()
    {
        QList<Currency> list;
        for (const CessBracket &b : ReadCessBrackets(db()))
            list.append(b.quickDeduction);
        return list;
    }
};

TEST_P(CessBracketsTest, AChainGetsItsLimitsAndQuickDeductions)
{
    // With no brackets yet the proposal is level 1, from zero, at 5 percent.
    const BracketProposal first = ProposeNewBracket(ReadCessBrackets(db()));
    EXPECT_EQ(first.level, 1);
    EXPECT_EQ(first.lower, Currency());
    EXPECT_EQ(first.rate, 5);
    add("5", "500");
    add("10", "2000");
    add("15", "5000");
    // Each deduction is the one below plus the shared limit times the step in rate: 500 x 5% = 25,
    // then 25 + 2000 x 5% = 125.
    EXPECT_EQ(quickDeductions(), (QList<Currency> { cur("0"), cur("25"), cur("125") }));
    const QList<CessBracket> chain = ReadCessBrackets(db());
    EXPECT_EQ(chain.at(2).lower, cur("2000"));

    // A middle bracket's new upper limit moves the next lower limit and
    // every quick deduction above.
    ASSERT_FALSE(ChangeCessBracket(db(), 2, { QStringLiteral("10"), cur("3000") }).has_value());
    EXPECT_EQ(ReadCessBrackets(db()).at(2).lower, cur("3000"));
    // The third is now 25 + 3000 x 5% = 175. The second rests on the unchanged limit of 500 and
    // stays at 25.
    EXPECT_EQ(quickDeductions(), (QList<Currency> { cur("0"), cur("25"), cur("175") }));
}

TEST_P(CessBracketsTest, OnTopOfAnOpenTopTheLowerLimitIsItsLowerPlusOne)
{
    // An upper limit of 0 means no limit and is stored as NULL, as the next line checks.
    add("5", "0");
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT LevelMax FROM CessFile WHERE CessCode = 1")).isNull());
    const BracketProposal next = ProposeNewBracket(ReadCessBrackets(db()));
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(next.lower, cur("1"));
    EXPECT_EQ(next.rate, 10);
    add("10", "0");
    const QList<CessBracket> chain = ReadCessBrackets(db());
    // Adding the second bracket closes the open one below at the new lower limit, 0 + 1, so the
    // chain has no gap.
    EXPECT_EQ(chain.at(0).upper, cur("1"));
    EXPECT_EQ(chain.at(1).lower, cur("1"));
    EXPECT_FALSE(chain.at(1).upper.has_value());
}

// Equal rates are refused as well as lower ones: rates must rise strictly from level to level. The
// chain is built once and shared by all cases, so one refusal that wrote something would upset the
// later ones.
TEST_P(CessBracketsTest, RefusalsWriteNothing)
{
    struct Case
    {
        const char *name;
        int level; // 0 adds
        const char *rate;
        const char *upper;
        QString message;
    };
    add("5", "500");
    add("10", "2000");
    add("15", "0");
    const QList<Case> cases {
        { "empty rate", 0, "", "0", QStringLiteral("税率值不能为空，请填写！") },
        { "rate not above top", 0, "15", "0", QStringLiteral("税率应该大于上级税率！") },
        { "upper below lower", 0, "20", "100", QStringLiteral("应纳税所得额上限应该大于应纳税所得额下限！") },
        { "first equals next rate", 1, "10", "500", QStringLiteral("税率应该小于下一级税率！") },
        { "middle equals previous rate", 2, "5", "2000", QStringLiteral("税率应该大于上一级税率！") },
        { "middle upper above next", 2, "10", "0", QStringLiteral("应纳税所得额上限应该大于应纳税所得额下限！") },
        { "top equals previous rate", 3, "10", "0", QStringLiteral("税率应该大于上一级税率！") },
    };
    for (const Case &c : cases) {
        const BracketInput input { QString::fromLatin1(c.rate), cur(c.upper) };
        // Level 0 stands for adding on top; another level is changed in place.
        const auto refusal = c.level == 0 ? AddCessBracket(db(), input) : ChangeCessBracket(db(), c.level, input);
        ASSERT_TRUE(refusal.has_value()) << c.name;
        EXPECT_EQ(refusal->message, c.message) << c.name;
    }
    EXPECT_EQ(ReadCessBrackets(db()).size(), 3);
    // The deductions are derived from rates and limits, so comparing them also catches a changed
    // bracket while the number of rows stays the same.
    EXPECT_EQ(quickDeductions(), (QList<Currency> { cur("0"), cur("25"), cur("125") }));
}

TEST_P(CessBracketsTest, OnlyTheTopBracketCanBeDeleted)
{
    add("5", "500");
    add("10", "0");
    // A successful delete returns nothing, a refused one the message. Removing a lower level would
    // leave the one above without its base.
    EXPECT_EQ(DeleteCessBracket(db(), 1), QStringLiteral("应该从最后一级税率开始删除！"));
    EXPECT_FALSE(DeleteCessBracket(db(), 2).has_value());
    const QList<CessBracket> chain = ReadCessBrackets(db());
    ASSERT_EQ(chain.size(), 1);
    // The remaining bracket keeps its limit of 500; it is not opened again.
    EXPECT_EQ(chain.at(0).upper, cur("500"));
}

INSTANTIATE_ON_BOTH_BACKENDS(CessBracketsTest);
