#pragma once

#include "platform/money/Currency.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The stored forms of the basic settings that the login, the retail counter
// and new wares read: the retail round-off rule, the default sales-price
// ratios, the default tax rate and the code levels.

// "y;<round-up>;<drop-tail>" or "n;...". The flag is "n" whenever both
// thresholds are 0, whatever useZero says.
QString ComposeZeroRule(bool useZero, const QString &roundUp, const QString &dropTail);

struct ZeroRuleView
{
    bool on = false;
    QString roundUp; // formatted to moneyLen decimals; empty when the rule is empty
    QString dropTail;
};
// A rule as written above; "Y" or "y" first switches it on.
ZeroRuleView ParseZeroRule(const QString &rule, int moneyLen);

// With both sub-rules in use the round-up threshold must exceed the
// drop-tail one.
std::optional<QString> ZeroRuleRefusal(
    bool useZero, bool roundUpOn, bool dropTailOn, const QString &roundUp, const QString &dropTail);

// Four percentages of the wholesale price, stored as fractions each followed
// by ";" in their shortest form: 90, 80, 60, 50 give "0.9;0.8;0.6;0.5;".
QString ComposeSellPriceRule(const std::array<QString, 4> &percents);
// Back to four percentages formatted to moneyLen decimals (0 for a missing one).
std::array<QString, 4> ParseSellPriceRule(const QString &rule, int moneyLen);

// The tax-rate field is whole percent: 17 is 0.17, empty is 0.
platform::Currency TaxRateFromPercent(const QString &percent);
QString TaxRatePercentText(platform::Currency rate);
// The discount-rate field as typed; empty is 0.
platform::Currency RebateFromText(const QString &text);

inline constexpr int MaxCodeLength = 24;
// The checks of a code-level change in their order: a level in use set to
// 0, a total above MaxCodeLength, then a master file that holds records
// already (its message name such as "【库存货品】").
std::optional<QString> CodeLevelRefusal(
    const std::array<int, 6> &levels, int levelCount, bool fileHasRecords, const QString &fileMessageName);
