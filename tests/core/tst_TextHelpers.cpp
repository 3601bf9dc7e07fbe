/*
 * Checks the text helpers for numbers, amounts, dates and names, mostly by running tables of
 * inputs against the expected text. Some helpers take their settings from the globals NumberLen,
 * MoneyLen and ZeroRule, so a test sets these before the call and the fixture puts them back
 * afterwards. Many helpers answer through an output parameter, which some tests fill with old
 * content first to see it replaced.
 */
#include "core/TextHelpers.h"

#include "platform/app/AppError.h"

#include <gtest/gtest.h>

using platform::Currency;

namespace {

// Keeps the login-state globals of one test from leaking into the next.
class TextHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_numberLen = NumberLen;
        m_moneyLen = MoneyLen;
        m_zeroRule = ZeroRule;
    }
    void TearDown() override
    {
        NumberLen = m_numberLen;
        MoneyLen = m_moneyLen;
        ZeroRule = m_zeroRule;
        // The pictures QtyFormat and MoneyFormat are not saved by SetUp; they are built anew from
        // the restored lengths. Otherwise a test that calls SetDecimalFormats would leave its own
        // pictures behind.
        SetDecimalFormats(NumberLen, MoneyLen);
    }

private:
    int m_numberLen = 0;
    int m_moneyLen = 0;
    QString m_zeroRule;
};

QString formatted(const QString &text, int kind)
{
    QString result;
    FormatDecimalText(text, kind, result);
    return result;
}

} // namespace

TEST_F(TextHelpers, FormatDecimalTextRoundsTheDecimalTextHalfAwayFromZero)
{
    struct Case { const char *text; int decimals; const char *expected; };
    // Values such as 2.675 and 1.005 lie slightly below their decimal text when held as a double,
    // so rounding the double would give 2.67 and 1.00. Other cases fix that empty text counts as
    // zero, that a carry may add a digit (9.9995 to 10.000) and that -0.001 keeps its sign.
    const Case cases[] = {
        {"", 2, "0.00"},         {"3", 2, "3.00"},         {"3.1", 2, "3.10"},      {"3.14159", 2, "3.14"},
        {"3.145", 2, "3.15"},    {"-3.145", 2, "-3.15"},   {"0.000001", 2, "0.00"}, {"7.5", 0, "8"},
        {"2.675", 2, "2.68"},    {"1.005", 2, "1.01"},     {"0.995", 2, "1.00"},    {"12", 2, "12.00"},
        {"2.5", 0, "3"},         {"-1.235", 2, "-1.24"},   {"-0.001", 2, "-0.00"},  {"9.9995", 3, "10.000"},
        {" 4.20 ", 1, "4.2"},    {"0.00005", 4, "0.0001"}, {"1e3", 2, "1000.00"},   {"123456789012.345", 2, "123456789012.35"},
    };
    for (const Case &c : cases) {
        MoneyLen = c.decimals;
        EXPECT_EQ(formatted(QString::fromLatin1(c.text), 2), QLatin1String(c.expected)) << c.text << " / " << c.decimals;
    }
}

TEST_F(TextHelpers, FormatDecimalTextChoosesQuantityOrMoneyDecimalsByKind)
{
    // The two lengths differ so that the result shows which was used: kind 1 takes NumberLen and
    // gives three decimals, while kinds 0 and 2 take MoneyLen and give one.
    NumberLen = 3;
    MoneyLen = 1;
    EXPECT_EQ(formatted(QStringLiteral("1.23456"), 1), QStringLiteral("1.235"));
    EXPECT_EQ(formatted(QStringLiteral("1.23456"), 0), QStringLiteral("1.2"));
    EXPECT_EQ(formatted(QStringLiteral("1.23456"), 2), QStringLiteral("1.2"));
    // Binary noise of a sum is gone before the rounding looks at the digits.
    EXPECT_EQ(formatted(QString::number(0.1 + 0.2, 'g', 17), 1), QStringLiteral("0.300"));
}

TEST_F(TextHelpers, FormatDecimalTextRefusesTextThatIsNoNumber)
{
    QString result = QStringLiteral("kept");
    // Qt's own number parsing accepts "inf", so a successful conversion alone is not enough to let
    // a text through.
    for (const char *bad : {"abc", "1.2.3", "12a", "--1", "inf"})
        EXPECT_THROW(FormatDecimalText(QString::fromLatin1(bad), 2, result), platform::ConvertError) << bad;
}

TEST_F(TextHelpers, RoundByFormatUsesThePicturesDecimals)
{
    struct Case { const char *picture; double number; double expected; };
    // The digits behind the dot set the decimals, so "0." and "0" both mean none. Halves go away
    // from zero on either side: 2.5 becomes 3 and -2.5 becomes -3.
    const Case cases[] = {
        {"0.00", 2.675, 2.68}, {"0.00", 1.005, 1.01}, {"0.00", -1.005, -1.01}, {"0.000", 3.3335, 3.334},
        {"0.", 2.5, 3},        {"0", -2.5, -3},       {"0.0000", 0.1 + 0.2, 0.3}, {"0.00", 7, 7},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundByFormat(QString::fromLatin1(c.picture), c.number), c.expected) << c.picture << " " << c.number;
}

TEST_F(TextHelpers, SetDecimalFormatsWritesThePictures)
{
    SetDecimalFormats(3, 2);
    EXPECT_EQ(QtyFormat, QStringLiteral("0.000"));
    EXPECT_EQ(MoneyFormat, QStringLiteral("0.00"));
    // With no decimals the dot stays in the picture; RoundByFormat reads "0." as none.
    SetDecimalFormats(0, 4);
    EXPECT_EQ(QtyFormat, QStringLiteral("0."));
    EXPECT_EQ(MoneyFormat, QStringLiteral("0.0000"));
}

TEST_F(TextHelpers, PadNumber10PadsShortNumbersAndRefusesLongOnes)
{
    struct Case { const char *digits; const char *expected; };
    // More than ten digits give an empty result rather than a cut number or an exception. Empty
    // input stays empty instead of turning into ten zeros.
    const Case cases[] = {
        {"5", "0000000005"}, {"123456789", "0123456789"}, {"1234567890", "1234567890"},
        {"12345678901", ""}, {"", ""},
    };
    for (const Case &c : cases) {
        QString result = QStringLiteral("old");
        PadNumber10(QString::fromLatin1(c.digits), result);
        EXPECT_EQ(result, QLatin1String(c.expected)) << c.digits;
    }
}

TEST_F(TextHelpers, ApplyZeroRuleRoundsUpAndDownByTheRule)
{
    struct Case { const char *rule; double total; const char *expected; };
    // The first number of a rule is the limit for rounding up, the second for rounding down, and
    // both limits are inclusive. With 0.5 and 0.3 the part after the whole number counts: 12.5
    // goes to 13, 12.3 to 12, and 12.31 lies between and stays. The size of a limit sets the step:
    // 0.05 works on tenths (12.36 to 12.4) and 5 on tens (17 to 20). A limit of 0 switches its
    // direction off.
    const Case cases[] = {
        {"y;0.5;0.3", 12.5, "13"},    {"y;0.5;0.3", 12.72, "13"},  {"y;0.5;0.3", 12.2, "12"},
        {"y;0.5;0.3", 12.3, "12"},    {"y;0.5;0.3", 12.31, "12.31"}, {"y;0.5;0.3", 12.4, "12.4"},
        {"y;0.5;0.3", 0.2, "0"},      {"Y;0.5;0.3", 13, "13"},     {"y;1;0", 12.99, "12.99"},
        {"y;0.05;0", 12.36, "12.4"},  {"y;0;0.03", 12.33, "12.3"}, {"y;0;0.03", 12.34, "12.34"},
        {"y;5;0", 17, "20"},          {"y;5;0", 14, "14"},         {"y;0;3", 12, "10"},
        {"n;0.5;0.3", 12.5, "12.5"},  {"n;0.5;0.3", 0.2, "0.2"},   {"x", 12.72, "12.72"},
        // A return keeps its sign instead of becoming 0.
        {"y;0.5;0.3", -12.5, "-13"},  {"y;0.5;0.3", -12.2, "-12"},
    };
    for (const Case &c : cases) {
        ZeroRule = QString::fromLatin1(c.rule);
        QString result;
        ApplyZeroRule(result, c.total);
        EXPECT_EQ(result, QLatin1String(c.expected)) << c.rule << " " << c.total;
    }
    // Without a rule the result is the text "-1" and not the total, so a caller has to tell it
    // apart from an amount.
    ZeroRule.clear();
    QString result;
    ApplyZeroRule(result, 12.5);
    EXPECT_EQ(result, QStringLiteral("-1"));
}

TEST_F(TextHelpers, MoneyToChineseUpperWritesCapitalNumerals)
{
    struct Case { const char *amount; const char *expected; };
    // A run of empty places is written as a single 零: 1001 has two but reads 壹仟零壹. The same holds
    // for a missing 角 before 伍分. Amounts below one 元 start at their first unit, and 12.345 is
    // rounded to 12.35 first.
    const Case cases[] = {
        {"1001", "壹仟零壹元整"},         {"1001.05", "壹仟零壹元零伍分整"}, {"1001.50", "壹仟零壹元伍角整"},
        {"100000", "壹拾万元整"},          {"20000500", "贰仟万零伍佰元整"},  {"0.5", "伍角整"},
        {"-12.3", "负壹拾贰元叁角整"},     {"10.00", "壹拾元整"},             {"0.05", "伍分整"},
        {"100000000", "壹亿元整"},         {"100050000", "壹亿零伍万元整"},   {"0", "零元整"},
        {"12.345", "壹拾贰元叁角伍分整"},  {"1000000000000", "壹万亿元整"},
        {"9999999999999.99", "玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整"},
    };
    for (const Case &c : cases) {
        QString result;
        MoneyToChineseUpper(result, Currency::fromString(QString::fromLatin1(c.amount)));
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.amount;
    }
    QString result;
    // Thirteen digits before the point are the most that can be written, so the first amount with
    // fourteen is refused.
    EXPECT_THROW(MoneyToChineseUpper(result, Currency::fromString(QStringLiteral("10000000000000"))),
                 platform::ConvertError);
}

TEST_F(TextHelpers, GetPinyinInitialsKeepsLatinLettersAndDigitsInPlace)
{
    struct Case { const char *text; const char *expected; };
    // Each Chinese character gives one capital initial, and the rest is copied as it stands: 维C银翘片
    // becomes W, C, Y, Q, P. Spaces around the text are dropped, and small letters keep their
    // case.
    const Case cases[] = {
        {"阿莫西林", "AMXL"},            {"板蓝根颗粒10g", "BLGKL10g"}, {"维C银翘片", "WCYQP"},
        {" 感冒灵 ", "GML"},             {"abc-12", "abc-12"},           {"", ""},
        // Characters of the second GB2312 level and symbols stay as they are.
        {"亍丌", "亍丌"},                {"（甲）", "（J）"},      {"丫头", "YT"},
    };
    for (const Case &c : cases) {
        QString result;
        GetPinyinInitials(QString::fromUtf8(c.text), result);
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.text;
    }
}

TEST_F(TextHelpers, GetWeekdayNameCountsFromSunday)
{
    struct Case { const char *date; const char *expected; };
    // A year of two digits is read as 20xx, so 24-06-03 is the same Monday as 2024-06-03. Empty
    // text gives an empty name and no exception.
    const Case cases[] = {
        {"2024-06-02", "星期日"}, {"2024-06-03", "星期一"}, {"2024-06-05", "星期三"},
        {"2024-06-08", "星期六"}, {"2000-02-29", "星期二"}, {"24-06-03", "星期一"}, {"", ""},
    };
    for (const Case &c : cases) {
        QString result = QStringLiteral("old");
        GetWeekdayName(QString::fromLatin1(c.date), result);
        EXPECT_EQ(result, QString::fromUtf8(c.expected)) << c.date;
    }
    QString result;
    // 2023 has no 29 February; the date must be refused, not carried over to 1 March.
    EXPECT_THROW(GetWeekdayName(QStringLiteral("2023-02-29"), result), platform::ConvertError);
    EXPECT_THROW(GetWeekdayName(QStringLiteral("tomorrow"), result), platform::ConvertError);
}

TEST_F(TextHelpers, SplitStringAlwaysAddsTheLastPiece)
{
    struct Case { const char *text; QStringList expected; };
    // Pieces always number one more than separators, so a trailing comma adds an empty piece and
    // empty text gives one. A space does not separate, and what the list held before is discarded.
    const Case cases[] = {
        {"a,b,", {"a", "b", ""}}, {"", {""}}, {"a", {"a"}}, {",,", {"", "", ""}}, {"x,y z", {"x", "y z"}},
    };
    for (const Case &c : cases) {
        QStringList list = {QStringLiteral("stale")};
        SplitString(QString::fromLatin1(c.text), QLatin1Char(','), list);
        EXPECT_EQ(list, c.expected) << c.text;
    }
}

TEST_F(TextHelpers, GeneralNumberTextDropsBinaryNoiseAndTrailingZeros)
{
    struct Case { double value; const char *expected; };
    // The sum 0.1 + 0.2 is 0.30000000000000004 as a double. Small and large values must come out
    // in plain digits, never with an exponent: 1e-6 reads 0.000001.
    const Case cases[] = {
        {12.5, "12.5"}, {0.1 + 0.2, "0.3"}, {-7, "-7"}, {0, "0"}, {1e-6, "0.000001"}, {123456789012345.0, "123456789012345"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GeneralNumberText(c.value), QLatin1String(c.expected)) << c.value;
}
