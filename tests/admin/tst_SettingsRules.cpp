/*
 * Pins down the rules that turn settings into their stored text and back, and the checks that
 * refuse bad ones. No window or database is involved: the functions take texts and numbers and
 * return a text, a view or an optional refusal. Composing and parsing are tested with the same
 * values, so a change to one format has to be made on both sides.
 */
#include "admin/SettingsRules.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

TEST(SettingsRules, ZeroRuleFlagFollowsTheTickAndTheThresholds)
{
    // The amounts are stored just as they are passed, so "0" stays "0"; the two decimals are added
    // on reading.
    struct Case
    {
        bool useZero;
        const char *roundUp;
        const char *dropTail;
        const char *stored;
    } cases[] = {
        { true, "10.00", "0.50", "y;10.00;0.50" },
        { false, "10.00", "0.50", "n;10.00;0.50" },
        // Ticked with both sub-rules off: nothing to apply, so off.
        { true, "0", "0", "n;0;0" },
        { true, "0", "0.50", "y;0;0.50" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            ComposeZeroRule(c.useZero, QLatin1String(c.roundUp), QLatin1String(c.dropTail)), QLatin1String(c.stored))
            << c.stored;
}

TEST(SettingsRules, StoredZeroRuleReadsBackFormatted)
{
    // A capital Y counts as on too. The second argument is the number of decimals, so 10 is shown
    // as 10.00.
    const ZeroRuleView view = ParseZeroRule(QStringLiteral("Y;10;0.5"), 2);
    EXPECT_TRUE(view.on);
    EXPECT_EQ(view.roundUp, QStringLiteral("10.00"));
    EXPECT_EQ(view.dropTail, QStringLiteral("0.50"));
    EXPECT_FALSE(ParseZeroRule(QStringLiteral("n;0;0"), 2).on);
    EXPECT_EQ(ParseZeroRule(QStringLiteral("y;x;"), 2).roundUp, QStringLiteral("0.00")) << "a damaged rule shows 0";
}

TEST(SettingsRules, RoundUpMustExceedDropTailOnlyWithBothSubRules)
{
    // Equal amounts are refused, as the first must be strictly greater. With the third tick off,
    // the same 5 and 5 pass.
    EXPECT_TRUE(ZeroRuleRefusal(true, true, true, QStringLiteral("5"), QStringLiteral("5")));
    EXPECT_FALSE(ZeroRuleRefusal(true, true, false, QStringLiteral("5"), QStringLiteral("5")));
    EXPECT_FALSE(ZeroRuleRefusal(true, true, true, QStringLiteral("10"), QStringLiteral("0.5")));
}

TEST(SettingsRules, SellPriceRatiosAreStoredAsShortestFractions)
{
    EXPECT_EQ(ComposeSellPriceRule(
                  { QStringLiteral("90"), QStringLiteral("80"), QStringLiteral("60"), QStringLiteral("50") }),
        QStringLiteral("0.9;0.8;0.6;0.5;"));
    // Every fraction ends with a semicolon, the last one included. 100.00 percent shortens to 1,
    // and an empty field counts as 0.
    EXPECT_EQ(ComposeSellPriceRule({ QStringLiteral("100.00"), QStringLiteral("0"), QString(), QStringLiteral("0") }),
        QStringLiteral("1;0;0;0;"));
    const auto shown = ParseSellPriceRule(QStringLiteral("0.9;0.8;0.6;0.5;"), 2);
    EXPECT_EQ(shown[0], QStringLiteral("90.00"));
    EXPECT_EQ(shown[3], QStringLiteral("50.00"));
    // An empty rule still yields entries that can be indexed, each shown as zero.
    EXPECT_EQ(ParseSellPriceRule(QString(), 2)[1], QStringLiteral("0.00"));
}

TEST(SettingsRules, TaxRateIsWholePercent)
{
    EXPECT_EQ(TaxRateFromPercent(QStringLiteral("17")).toString(2), QStringLiteral("0.17"));
    // An empty field means a rate of zero and is no error.
    EXPECT_EQ(TaxRateFromPercent(QString()).toString(2), QStringLiteral("0.00"));
    EXPECT_EQ(TaxRatePercentText(TaxRateFromPercent(QStringLiteral("17"))), QStringLiteral("17"));
}

TEST(SettingsRules, CodeLevelChecksInTheirOrder)
{
    // Each refused row breaks a single rule: a sum of 25 over the limit of 24, a zero within the
    // first two levels, or existing records. A null refusal means that the levels are accepted.
    struct Case
    {
        std::array<int, 6> levels;
        int count;
        bool hasRecords;
        const char *refusal;
    } cases[] = {
        { { 9, 9, 7, 0, 0, 0 }, 3, false, "所设级数总和已大于最大限度!" },
        { { 9, 9, 6, 0, 0, 0 }, 3, false, nullptr },
        { { 2, 0, 0, 0, 0, 0 }, 2, false, "所设级别不能为零!" },
        // Fields beyond the count are not examined for zero.
        { { 2, 2, 0, 0, 0, 0 }, 2, false, nullptr },
        { { 2, 2, 0, 0, 0, 0 }, 2, true, "【库存货品】中已录入数据，如更改级别，请清除【库存货品】中的数据！" },
    };
    for (const Case &c : cases) {
        const auto refusal = CodeLevelRefusal(c.levels, c.count, c.hasRecords, QStringLiteral("【库存货品】"));
        // With value_or, a missing refusal is reported as a mismatch and the empty optional is
        // never dereferenced.
        if (c.refusal)
            EXPECT_EQ(refusal.value_or(QString()), QString::fromUtf8(c.refusal));
        else
            EXPECT_FALSE(refusal) << refusal->toStdString();
    }
}
