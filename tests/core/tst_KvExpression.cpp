/*
 * Pins down the arithmetic, error messages and item references of the expression evaluator. Two
 * helpers build a fresh evaluator for each text, one returning the value and the other the message
 * of a syntax error, so most tests are tables of input and result. The last test reuses one object
 * to show that a failed run leaves nothing behind.
 */
#include "core/KvExpression.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

long double evaluate(const QString &text, const TKvExpression::ValueCallback &callback = {})
{
    TKvExpression expression;
    expression.Expression = text;
    return expression.Evaluate(callback);
}

// Catches syntax errors only; floating point errors pass through. A text that evaluates gives "no
// error", so a missing error shows up as a plain mismatch in the table.
QString errorOf(const QString &text)
{
    try {
        evaluate(text);
    } catch (const TKvExpressionError &error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

} // namespace

TEST(KvExpression, EvaluatesWithPrecedenceSignsAndPowers)
{
    struct Case { const char *text; long double expected; };
    // Powers group from the left: 2^3^2 is (2^3)^2 = 64, not 2^9 = 512. Signs may be stacked, so
    // +-+4 is -4.
    const Case cases[] = {
        {"1+2*3", 7},           {"(1+2)*3", 9},       {"10/4", 2.5},        {" 2 * ( 3 + 4 ) ", 14},
        {"--3", 3},             {"-(2)", -2},         {"+-+4", -4},         {"8-3-2", 3},
        {"2^3^2", 64},          {"2^-1", 0.5},        {"1.", 1},            {"1.25*4", 5},
        {"100/8/5", 2.5},       {"2*3^2", 18},        {"\t7\t-\t1", 6},     {"((2))", 2},
        {"0.1*3", 0.3L},        {"1 + 2 ^ 2", 5},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(evaluate(QString::fromLatin1(c.text))), static_cast<double>(c.expected), 1e-12)
            << c.text;
    EXPECT_NEAR(static_cast<double>(evaluate(QStringLiteral("2^0.5"))), std::sqrt(2.0), 1e-15);
}

TEST(KvExpression, ReportsErrorsWithTheirPositions)
{
    struct Case { const char *text; const char *expected; };
    // The position is one past the character that stopped the reading: in "1+2)" the bracket is
    // the fourth, so 5 is reported. At the end of the text it is the length plus one, so "1+"
    // gives 3.
    const Case cases[] = {
        {"", "Syntax error in expression at position 1"},
        {"1+2)", "Unexpected end of expression at position 5"},
        {"3 4", "Unexpected end of expression at position 4"},
        {"1+*2", "Syntax error in expression at position 4"},
        {".5", "Syntax error in expression at position 2"},
        {"1+", "Syntax error in expression at position 3"},
        {"(1+2", "Mismatched parentheses at position 5"},
        {"(1+2]", "Mismatched parentheses at position 6"},
        {"1.2.3", "Unexpected end of expression at position 5"},
        {"5:3 ", "Unexpected end of expression at position 5"},
        {"a", "Syntax error in expression at position 2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf(QString::fromLatin1(c.text)), QLatin1String(c.expected)) << c.text;
}

TEST(KvExpression, RaisesFloatingPointErrors)
{
    // A zero or negative base is refused even with a whole exponent. The sign binds before the
    // power, so -2^2 fails like (-8)^2 instead of giving -4.
    EXPECT_THROW(evaluate(QStringLiteral("0^2")), TFloatZeroDivideError);
    EXPECT_THROW(evaluate(QStringLiteral("(-8)^2")), TFloatInvalidOpError);
    EXPECT_THROW(evaluate(QStringLiteral("-2^2")), TFloatInvalidOpError);
    EXPECT_THROW(evaluate(QStringLiteral("1/(2-2)")), TFloatZeroDivideError);
    try {
        evaluate(QStringLiteral("5/0"));
    } catch (const platform::AppError &error) {
        EXPECT_EQ(error.className(), QStringLiteral("EZeroDivide"));
    }
}

TEST(KvExpression, ItemReferencesGoThroughTheCallback)
{
    // Without a callback an item reference counts as 0, so 1+5:3 is 1.
    EXPECT_EQ(evaluate(QStringLiteral("5:3")), 0);
    EXPECT_EQ(evaluate(QStringLiteral("1+5:3")), 1);
    QList<std::pair<long double, long double>> calls;
    const auto callback = [&](long double value, long double item) {
        calls.append({value, item});
        return item == 3 ? 100 : value * 2;
    };
    // Bare numbers come through as (number, number); "value:n" as (value, n).
    EXPECT_EQ(evaluate(QStringLiteral("5:3+2"), callback), 104);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls.at(0).first, 5);
    EXPECT_EQ(calls.at(0).second, 3);
    EXPECT_EQ(calls.at(1).first, 2);
    EXPECT_EQ(calls.at(1).second, 2);
}

TEST(KvExpression, EachEvaluationStartsAfresh)
{
    TKvExpression expression;
    expression.Expression = QStringLiteral("1+");
    // This run stops halfway through; the next text on the same object must not see its position
    // or partial result.
    EXPECT_THROW(expression.Evaluate(), TKvExpressionError);
    expression.Expression = QStringLiteral("6*7");
    EXPECT_EQ(expression.Evaluate(), 42);
    EXPECT_EQ(expression.Evaluate(), 42);
}
