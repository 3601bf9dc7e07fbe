/*
 * Turns settings fields into the text and Currency values that are stored, and back again for
 * display. The Compose and Parse functions are counterparts, so a change to a separator or to the
 * order of the parts must be made on both sides. The refusal functions return a message for the
 * user, or nullopt when they have no objection, and write nothing themselves.
 */
#include "admin/SettingsRules.h"

#include "core/TextHelpers.h"

using platform::Currency;

namespace {

double numberOf(const QString &text)
{
    return text.trimmed().toDouble();
}

// Lends moneyLen to the global MoneyLen for the one FormatDecimalText call and then puts the old
// value back, so the rest of the program keeps its own setting. Nothing may return between the two
// assignments.
QString formatted(const QString &text, int moneyLen)
{
    const int saved = MoneyLen;
    MoneyLen = moneyLen;
    QString result;
    FormatDecimalText(text.trimmed(), 2, result);
    MoneyLen = saved;
    return result;
}

} // namespace

QString ComposeZeroRule(bool useZero, const QString &roundUp, const QString &dropTail)
{
    const QString thresholds = roundUp + QLatin1Char(';') + dropTail;
    // Blank or unreadable text counts as 0. With useZero set, "10" and "5" give "y;10;5", while
    // "0" and a blank give "n;0;".
    const bool bothZero = numberOf(roundUp) == 0.0 && numberOf(dropTail) == 0.0;
    return (useZero && !bothZero ? QStringLiteral("y;") : QStringLiteral("n;")) + thresholds;
}

ZeroRuleView ParseZeroRule(const QString &rule, int moneyLen)
{
    ZeroRuleView view;
    if (rule.isEmpty())
        return view;
    view.on = rule.at(0) == QLatin1Char('Y') || rule.at(0) == QLatin1Char('y');
    // Skips the flag and its separator: "y;10;5" leaves "10;5", which splits at index 2 into "10"
    // and "5". Without a second separator the whole rest is the round-up part.
    const QString rest = rule.mid(2);
    const int split = rest.indexOf(QLatin1Char(';'));
    const QString up = split < 0 ? rest : rest.left(split);
    const QString down = split < 0 ? QString() : rest.mid(split + 1);
    bool upOk = false;
    bool downOk = false;
    up.trimmed().toDouble(&upOk);
    down.trimmed().toDouble(&downOk);
    // A damaged stored rule shows as 0 rather than keeping the window from opening.
    view.roundUp = formatted(upOk ? up : QString(), moneyLen);
    view.dropTail = formatted(downOk ? down : QString(), moneyLen);
    return view;
}

std::optional<QString> ZeroRuleRefusal(
    bool useZero, bool roundUpOn, bool dropTailOn, const QString &roundUp, const QString &dropTail)
{
    // The negated comparison refuses equal amounts too: 5 against 5 is turned down, 5.01 against 5
    // passes.
    if (useZero && roundUpOn && dropTailOn && !(numberOf(roundUp) > numberOf(dropTail)))
        return QStringLiteral("抹零规则上限金额必须大于下限金额!");
    return std::nullopt;
}

QString ComposeSellPriceRule(const std::array<QString, 4> &percents)
{
    QString rule;
    for (const QString &percent : percents)
        rule += GeneralNumberText(
                    (Currency::fromString(percent.trimmed().isEmpty() ? QStringLiteral("0") : percent.trimmed())
                        / Currency::fromInt(100))
                        .toDouble())
            + QLatin1Char(';');
    return rule;
}

std::array<QString, 4> ParseSellPriceRule(const QString &rule, int moneyLen)
{
    const QStringList parts = rule.split(QLatin1Char(';'));
    std::array<QString, 4> percents;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // "0.9;0.8;" splits into "0.9", "0.8" and an empty tail; the tail and the index beyond it
        // both leave ok false.
        const double fraction = i < parts.size() ? parts.at(i).trimmed().toDouble(&ok) : 0.0;
        percents[i] = formatted(ok ? GeneralNumberText(fraction * 100.0) : QString(), moneyLen);
    }
    return percents;
}

Currency TaxRateFromPercent(const QString &percent)
{
    if (percent.trimmed().isEmpty())
        return {};
    // Two decimals hold a whole percent exactly; a part of a percent is rounded away.
    return (Currency::fromString(percent.trimmed()) / Currency::fromInt(100)).rounded(2);
}

QString TaxRatePercentText(Currency rate)
{
    return GeneralNumberText((rate * Currency::fromInt(100)).toDouble());
}

Currency RebateFromText(const QString &text)
{
    return text.trimmed().isEmpty() ? Currency() : Currency::fromString(text.trimmed());
}

std::optional<QString> CodeLevelRefusal(
    const std::array<int, 6> &levels, int levelCount, bool fileHasRecords, const QString &fileMessageName)
{
    for (int i = 0; i < levelCount && i < 6; ++i)
        if (levels[i] == 0)
            return QStringLiteral("所设级别不能为零!");
    int total = 0;
    for (const int length : levels)
        total += length;
    // A total of 24 passes, 25 is refused.
    if (total > MaxCodeLength)
        return QStringLiteral("所设级数总和已大于最大限度!");
    if (fileHasRecords)
        return fileMessageName + QStringLiteral("中已录入数据，如更改级别，请清除") + fileMessageName
            + QStringLiteral("中的数据！");
    return std::nullopt;
}
