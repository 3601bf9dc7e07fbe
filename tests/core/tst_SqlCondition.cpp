/*
 * Runs search conditions against a small ware table and compares the names that come back. SetUp
 * fills the table, and namesWhere appends a condition's text to a fixed SELECT and binds its
 * values, so text and values must match in number and order. The refusal test watches the prompts
 * shown instead of the rows.
 */
#include "core/SqlCondition.h"

#include "platform/app/AppError.h"
#include "platform/prompt/PromptSeam.h"
#include "tests/fixtures/TestDatabase.h"

#include <functional>

using namespace testing_support;

namespace {

class SqlConditionTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The first two pairs catch misread patterns: 50%_A taken as wildcards would also match
        // 50xA, and a backslash taken as an escape would turn a\b into ab.
        const char *names[] = { "50%_A", "50xA", "a\\b", "ab", "O'Neil", "阿莫西林" };
        int code = 0;
        for (const char *name : names)
            db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES (?, ?, 1)"),
                      { QString::number(++code), QString::fromUtf8(name) });
    }

    QStringList namesWhere(const SqlCondition &condition)
    {
        QStringList names;
        // The 1 = 1 lets a fragment bring its own leading AND and lets an empty one be appended as
        // it is. The codes are single digits, so sorting by them gives the order of insertion.
        const QString sql = QStringLiteral("SELECT WareName FROM WareFile WHERE 1 = 1") + condition.text
            + QStringLiteral(" ORDER BY WareCode");
        for (const auto &row : db().select(sql, condition.values))
            names << row.value(0).toString();
        return names;
    }
};

} // namespace

TEST_P(SqlConditionTest, ContainsTakesTypedWildcardsAndQuotesLiterally)
{
    struct Case
    {
        const char *typed;
        QStringList expected;
    };
    // As wildcards, %_ would match each of the six names. The case xa expects 50xA, so letter case
    // must not matter.
    const Case cases[] = {
        { "%_", { QStringLiteral("50%_A") } },
        { "50", { QStringLiteral("50%_A"), QStringLiteral("50xA") } },
        { "\\", { QStringLiteral("a\\b") } },
        { "'", { QStringLiteral("O'Neil") } },
        { "xa", { QStringLiteral("50xA") } },
        { "莫西", { QString::fromUtf8("阿莫西林") } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(namesWhere(ContainsCondition(QStringLiteral("WareName"), QString::fromUtf8(c.typed))), c.expected);
    }
}

// A search of 200 characters runs; a longer one is refused in the user's
// words before any statement, however it is built.
TEST_P(SqlConditionTest, ASearchTextLongerThan200CharactersIsRefusedWithAMessage)
{
    platform::PromptSeam::reset();
    const QString longest(MaxSearchChars, QLatin1Char('x'));
    EXPECT_TRUE(namesWhere(ContainsCondition(QStringLiteral("WareName"), longest)).isEmpty());
    const QString tooLong = longest + QLatin1Char('x');
    const QString refusal = QStringLiteral("查找的内容太长，最多200个字符，请减少查找的内容！");
    int refused = 0;
    for (const auto &search : std::initializer_list<std::function<void()>> {
             [&] { ContainsCondition(QStringLiteral("WareName"), tooLong); },
             [&] { ContainsAnyCondition({ QStringLiteral("WareCode"), QStringLiteral("WareName") }, tooLong); },
             [&] { StartsWithCondition(QStringLiteral("WareCode"), QString(64 * 1024, QLatin1Char('y'))); } }) {
        platform::PromptSeam::queueAnswer(1);
        EXPECT_THROW(search(), platform::SilentAbort);
        ++refused;
        // The prompts are reset only once, before the loop, so the count of shown texts grows by
        // one with each refusal.
        EXPECT_EQ(platform::PromptSeam::shownTexts().size(), refused);
        EXPECT_EQ(platform::PromptSeam::shownTexts().last(), refusal);
    }
}

TEST_P(SqlConditionTest, FragmentsJoinWithAndAndKeepTheirValuesInOrder)
{
    SqlCondition condition;
    condition.add(QStringLiteral("WareCode <> ?"), { QStringLiteral("1") });
    condition.add(ContainsCondition(QStringLiteral("WareName"), QStringLiteral("50")));
    condition.add(QString());
    // 50 matches the wares with codes 1 and 2, and the first fragment removes code 1. With the
    // values swapped the search would look for 1 in the names and find nothing.
    EXPECT_EQ(namesWhere(condition), QStringList { QStringLiteral("50xA") });
    EXPECT_TRUE(ContainsCondition(QStringLiteral("WareName"), QString()).isEmpty());
}

INSTANTIATE_ON_BOTH_BACKENDS(SqlConditionTest);
