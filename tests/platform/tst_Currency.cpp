/*
 * Checks decimal money arithmetic: a Currency holds a whole number of ten-thousandths, and text,
 * doubles and variants are converted into that number. The cases cover rounding, arithmetic,
 * refused input, exponents and the process locale. Two helpers that round quantities and divide
 * whole numbers are held to the same rule of half away from zero. The last test compares the
 * conversion from double with the conversion from decimal text over many sizes of value.
 */
#include "platform/app/AppError.h"
#include "platform/money/Currency.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <random>
#include <vector>
#include <string>

using platform::Currency;

// The double nearest to 2.675 lies slightly below it and would round to 2.67, so the digits
// themselves must be rounded. Halves move away from zero on both sides, as with -0.5 to -1.
// 10.4999 gives 10, since it is rounded once and not first to 10.5.
TEST(Currency, RoundsHalfAwayFromZeroInDecimal)
{
    struct Case { const char *input; int decimals; const char *expected; };
    const Case cases[] = {
        {"2.675", 2, "2.68"},   {"1.005", 2, "1.01"},   {"-2.675", 2, "-2.68"},
        {"2.665", 2, "2.67"},   {"0.125", 2, "0.13"},   {"10.4999", 0, "10"},
        {"10.5", 0, "11"},      {"-0.5", 0, "-1"},      {"3.14159", 4, "3.1416"},
        {"1234567.89", 2, "1234567.89"}, {"0", 2, "0.00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(c.input)).toString(c.decimals), QLatin1String(c.expected))
            << c.input << " to " << c.decimals;
}

TEST(Currency, DoublesAreReadAtTheirDecimalText)
{
    EXPECT_EQ(Currency::fromDouble(2.675).toString(2), QLatin1String("2.68"));
    EXPECT_EQ(Currency::fromDouble(1.005).toString(2), QLatin1String("1.01"));
    // The sum is really 0.30000000000000004; read at its decimal text it becomes exactly 0.3.
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2).toString(4), QLatin1String("0.3000"));
    // The raw number counts ten-thousandths: 12.3456 is 123456 and 7 is 70000.
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("12.3456"))).raw(), 123456);
    EXPECT_EQ(Currency::fromVariant(QVariant(7)).raw(), 70000);
    // An invalid variant counts as zero, whereas empty text is refused with an exception further
    // down.
    EXPECT_TRUE(Currency::fromVariant(QVariant()).isZero());
}

TEST(Currency, ArithmeticIsExact)
{
    const Currency a = Currency::fromString(QStringLiteral("0.1"));
    Currency sum;
    // Ten times 1000 raw units make exactly 10000, which is 1; ten additions of the double 0.1
    // would miss it slightly.
    for (int i = 0; i < 10; ++i)
        sum += a;
    EXPECT_EQ(sum, Currency::fromInt(1));
    EXPECT_EQ((Currency::fromString(QStringLiteral("2.50")) * Currency::fromInt(10)).toString(2), QLatin1String("25.00"));
    EXPECT_EQ(Currency::fromString(QStringLiteral("130")).dividedBy(40).toString(4), QLatin1String("3.2500"));
    EXPECT_EQ(Currency::fromString(QStringLiteral("3.50")).multipliedBy(30).toString(2), QLatin1String("105.00"));
    // A quotient that does not come out even is cut to the four decimals a Currency can hold.
    EXPECT_EQ(Currency::fromInt(10).dividedBy(3).toString(4), QLatin1String("3.3333"));
}

TEST(Currency, RefusesTextThatIsNoNumberAndDivisionByZero)
{
    // "12a" and "1.2.3" begin with a valid number, so the whole text has to be read, not just its
    // start.
    for (const char *bad : {"abc", "", "1.2.3", "12a", "-"})
        EXPECT_THROW(Currency::fromString(QString::fromLatin1(bad)), platform::ConvertError) << bad;
    EXPECT_THROW(Currency::fromInt(1).dividedBy(0), platform::DivByZeroError);
    EXPECT_THROW(Currency::fromInt(1) / Currency(), platform::DivByZeroError);
}

TEST(Currency, RoundDecimalForQuantities)
{
    EXPECT_DOUBLE_EQ(platform::roundDecimal(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(platform::roundDecimal(1.005, 2), 1.01);
    EXPECT_DOUBLE_EQ(platform::roundDecimal(-1.005, 2), -1.01);
    EXPECT_DOUBLE_EQ(platform::roundDecimal(3.3333333, 3), 3.333);
}

TEST(Currency, IgnoresTheProcessLocaleAndReadsExponents)
{
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the text returned by setlocale may be overwritten by the next call.
    const std::string saved = previous ? previous : "C";
    // A locale with a decimal comma, when the machine has one.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    // When neither locale is installed, these lines still run, under the locale that was already
    // set.
    EXPECT_EQ(Currency::fromDouble(2.675).toString(2), QLatin1String("2.68"));
    EXPECT_DOUBLE_EQ(platform::roundDecimal(1.005, 2), 1.01);
    // The locale belongs to the whole process, so it is put back before anything else runs.
    std::setlocale(LC_NUMERIC, saved.c_str());
    (void)switched;
    EXPECT_EQ(Currency::fromString(QStringLiteral("1.5e3")).toString(0), QLatin1String("1500"));
    EXPECT_EQ(Currency::fromString(QStringLiteral("2.5e-4")).toString(4), QLatin1String("0.0003"));
    EXPECT_EQ(Currency::fromDouble(1e-7).toString(4), QLatin1String("0.0000"));
    // Rounded once at the fourth decimal, not first at the mantissa's units.
    struct Case { const char *input; std::int64_t raw; };
    // 4.7e-05 is 0.47 of a unit and gives 0. Rounding the mantissa to 5 first would turn it into
    // half a unit and then into 1. Exactly 5e-05 is a half and goes away from zero, to 1 or -1.
    const Case exponents[] = { {"4.7e-05", 0}, {"4.99999e-05", 0}, {"5e-05", 1}, {"-4.7e-05", 0}, {"-5e-05", -1},
        {"1.23456e-03", 12}, {"1.5e-03", 15}, {"2.5e-01", 2500} };
    for (const Case &c : exponents)
        EXPECT_EQ(Currency::fromString(QString::fromLatin1(c.input)).raw(), c.raw) << c.input;
}

// The sign comes from both operands: 5 / -2 is -2.5 and gives -3, while -5 / -2 is 2.5 and gives
// 3. Away from a half the nearest number wins, as with 7 / 3 to 2 and 8 / 3 to 3.
TEST(Currency, DivideRoundedGoesHalfAwayFromZeroWhateverTheSigns)
{
    struct Case { int numerator; int denominator; int expected; };
    const Case cases[] = {
        {5, 2, 3},  {-5, 2, -3}, {5, -2, -3}, {-5, -2, 3}, {7, 3, 2},
        {8, 3, 3},  {-8, 3, -3}, {1, 3, 0},   {-1, 3, 0},  {0, -7, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(static_cast<int>(platform::divideRounded(c.numerator, c.denominator)), c.expected)
            << c.numerator << " / " << c.denominator;
}

// A double is read at its 15-digit text whichever way the value is worked
// out; the doubles near a half of the fourth decimal, and just off it, are
// where a shortcut would part from the text.
TEST(Currency, DoublesAgreeWithTheirDecimalTextAtEveryMagnitude)
{
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(20261227);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> values { 0.0, -0.0, 0.00005, -0.00005, 0.000049999999, 2.675, 1.005, 1e-20, 999999999.99995,
        1e9 + 0.00005, 123456.78905, -123456.78905, 0.1 + 0.2, 7.5 * 1.13 };
    for (double magnitude = 1e-6; magnitude < 1e12; magnitude *= 10) {
        for (int i = 0; i < 400; ++i) {
            const double value = unit(random) * magnitude;
            values.push_back(value);
            values.push_back(-value);
            // A half of the fourth decimal, and the doubles either side of it.
            const double half = (std::floor(value * 10000) + 0.5) / 10000;
            values.push_back(half);
            values.push_back(std::nextafter(half, 0.0));
            values.push_back(std::nextafter(half, 1e300));
            values.push_back(-half);
        }
    }
    for (const double value : values) {
        // The 15-digit text is the reference. A failure prints 17 digits, enough to identify the
        // double exactly.
        const Currency fromText = Currency::fromString(QString::number(value, 'g', 15));
        EXPECT_EQ(Currency::fromDouble(value).raw(), fromText.raw()) << QString::number(value, 'g', 17).toStdString();
    }
}
