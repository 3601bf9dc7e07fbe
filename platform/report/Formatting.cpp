/*
 * Turns report values into the text to print. formatValue picks a branch by the requested kind,
 * reads numbers through numberOf and falls back to the value's own text when the kind does not
 * fit. formatNumber splits the pattern into a literal prefix, a body of digit signs and a literal
 * suffix, builds the whole and fraction digits apart, and joins them at the end.
 */
#include "platform/report/Formatting.h"

#include "platform/app/AppError.h"

namespace platform::report {

namespace {

bool isPatternChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

// A comma goes before a digit when the digits left are a multiple of three: "1234567" gets one at
// i = 1 and i = 4 and becomes "1,234,567". The digits must come without a sign.
QString groupThousands(const QString &digits)
{
    QString out;
    const int count = digits.size();
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits.at(i);
    }
    return out;
}

std::optional<Currency> numberOf(const Value &value)
{
    if (value.type() == Value::Type::Number)
        return value.toNumber();
    // Blank or unparsable text gives nullopt rather than zero, so hideZero leaves it alone.
    if (value.type() == Value::Type::Text) {
        if (value.toText().trimmed().isEmpty())
            return std::nullopt;
        try {
            return Currency::fromString(value.toText());
        } catch (const ConvertError &) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

QString formatNumber(Currency number, const QString &pattern)
{
    int first = 0;
    while (first < pattern.size() && !isPatternChar(pattern.at(first)))
        ++first;
    // The body is the first unbroken run of pattern characters; a later run stays in the suffix as
    // plain text.
    int last = first;
    while (last < pattern.size() && isPatternChar(pattern.at(last)))
        ++last;
    QString prefix = pattern.left(first);
    QString suffix = pattern.mid(last);
    const QString body = pattern.mid(first, last - first);
    if (prefix.contains(QLatin1Char('%')) || suffix.contains(QLatin1Char('%')))
        number = number * Currency::fromInt(100);

    const int point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString fractionPart = point < 0 ? QString() : body.mid(point + 1);
    const bool grouping = integerPart.contains(QLatin1Char(','));
    const int minDecimals = int(fractionPart.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + int(fractionPart.count(QLatin1Char('#')));

    const int kept = std::min(maxDecimals, Currency::Decimals);
    QString text = number.rounded(kept).toString(kept);
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    QString whole = text.section(QLatin1Char('.'), 0, 0);
    QString fraction = text.section(QLatin1Char('.'), 1, 1);
    // A pattern may ask for more decimals than Currency has, so zeros fill the gap first. Then the
    // optional ones are cut: "50" under "0.##" becomes "5".
    while (fraction.size() < maxDecimals)
        fraction += QLatin1Char('0');
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Leading zeros go in before the grouping, so 7 under "0,000" gives "0,007".
    const int minWhole = std::max(1, int(integerPart.count(QLatin1Char('0'))));
    while (whole.size() < minWhole)
        whole.prepend(QLatin1Char('0'));
    if (grouping)
        whole = groupThousands(whole);
    QString result = whole;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    // A value such as -0.001 under "0.00" rounds to zero and must not keep its minus. Otherwise
    // the minus stands after the prefix: "¥-5.00".
    const bool allZero = number.rounded(kept).isZero();
    if (negative && !allZero)
        result.prepend(QLatin1Char('-'));
    return prefix + result + suffix;
}

QString formatValue(const Value &value, const ValueFormat &format, const CustomFormatter &custom)
{
    if (format.hideZero) {
        const std::optional<Currency> n = numberOf(value);
        if (n && n->isZero())
            return {};
    }
    switch (format.kind) {
    case ValueFormat::Kind::None:
        return value.toText();
    case ValueFormat::Kind::Number: {
        const std::optional<Currency> n = numberOf(value);
        if (!n)
            return value.toText();
        return formatNumber(*n, format.pattern);
    }
    case ValueFormat::Kind::Date: {
        const QDate date = value.toDate();
        if (!date.isValid())
            return value.toText();
        return date.toString(format.pattern);
    }
    case ValueFormat::Kind::Custom:
        // Here the pattern field holds the name of the host's format.
        if (custom) {
            if (std::optional<QString> text = custom(format.pattern, value))
                return *text;
        }
        return value.toText();
    }
    return value.toText();
}

} // namespace platform::report
