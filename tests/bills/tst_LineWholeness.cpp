/*
 * Checks how an incomplete bill line is detected and how the gap is reported to the user. A rule
 * says which fields a kind of line needs, FindLineGap returns the first gap, and LineGapMessage
 * turns it into text. Known codes and cost methods come in as callbacks, so no database is needed.
 */
#include "bills/LineWholeness.h"

#include <gtest/gtest.h>

namespace {

// Sets no amount title, and the cases below pass with an amount of 0: a field is required only
// when its title is set.
LineWholeRule goodsRule(bool leavesStock)
{
    LineWholeRule rule;
    rule.keyTitle = QStringLiteral("货品编码");
    rule.keyKnown = [](const QString &code) { return code == QLatin1String("A01") || code == QLatin1String("L01"); };
    rule.quantityTitle = QStringLiteral("数量");
    rule.leavesStock = leavesStock;
    return rule;
}

// L01 is the ware that needs a parcel when it leaves stock; other codes get the moving average,
// which needs a cost.
QString methodOf(const QString &ware)
{
    return ware == QLatin1String("L01") ? QStringLiteral("3") : QStringLiteral("0");
}

} // namespace

TEST(LineWholeness, EachGapIsFoundInTheOrderAClerkFillsTheLine)
{
    struct Case
    {
        const char *name;
        bool leavesStock;
        // The values are key, quantity, amount, whether a cost is known, and parcel. A cost of 0
        // is fine once known, hence the flag. A key of blanks counts as missing, and a quantity of
        // -2 passes because only 0 is a gap.
        LineValues line;
        LineGap gap;
    } cases[] = {
        { "no ware", false, { QStringLiteral(" "), 5, 0, false, 0 }, LineGap::KeyMissing },
        { "unknown ware", false, { QStringLiteral("Z9"), 5, 0, false, 0 }, LineGap::KeyUnknown },
        { "no quantity", false, { QStringLiteral("A01"), 0, 0, false, 0 }, LineGap::Quantity },
        { "incoming needs no cost", false, { QStringLiteral("A01"), 5, 0, false, 0 }, LineGap::None },
        { "outgoing average without cost", true, { QStringLiteral("A01"), 5, 0, false, 0 }, LineGap::Cost },
        { "outgoing average costed at 0", true, { QStringLiteral("A01"), 5, 0, true, 0 }, LineGap::None },
        { "outgoing lot without parcel", true, { QStringLiteral("L01"), 5, 0, true, 0 }, LineGap::Parcel },
        { "outgoing lot with parcel", true, { QStringLiteral("L01"), 5, 0, true, 7 }, LineGap::None },
        { "returned quantity", true, { QStringLiteral("A01"), -2, 0, true, 0 }, LineGap::None },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindLineGap(goodsRule(c.leavesStock), c.line, methodOf), c.gap) << c.name;
}

TEST(LineWholeness, AMoneyLineNeedsItsAmountAndTheMessageNamesLineAndField)
{
    // With no quantity title, a quantity of 0 passes and only the amount matters: 0 is a gap, 330
    // is not.
    LineWholeRule rule;
    rule.keyTitle = QStringLiteral("收入帐户编码");
    rule.keyKnown = [](const QString &code) { return code == QLatin1String("01"); };
    rule.amountTitle = QStringLiteral("金额");
    const auto noMethod = [](const QString &) { return QString(); };
    EXPECT_EQ(FindLineGap(rule, { QStringLiteral("01"), 0, 0, false, 0 }, noMethod), LineGap::Amount);
    EXPECT_EQ(FindLineGap(rule, { QStringLiteral("01"), 0, 330, false, 0 }, noMethod), LineGap::None);
    EXPECT_EQ(LineGapMessage(LineGap::Amount, 3, rule, QStringLiteral("01")), QStringLiteral("第3行：金额不能为空！"));
    // The code is trimmed before it is quoted.
    EXPECT_EQ(LineGapMessage(LineGap::KeyUnknown, 1, rule, QStringLiteral(" 09 ")),
        QStringLiteral("第1行：收入帐户编码“09”不存在或不能用在本单据上！"));
    EXPECT_EQ(LineGapMessage(LineGap::None, 1, rule, QString()), QString());
}
