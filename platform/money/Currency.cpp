#include "platform/money/Currency.h"

#include "platform/app/AppError.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace platform {

namespace {

using Wide = WideInt;

std::int64_t powerOfTen(int exponent)
{
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

bool parseCleaned(QStringView text, int scaleDigits, Wide &result);

// A mantissa and exponent written out as a plain decimal text, the point
// moved, so that the value is rounded once, at the scale asked for.
QString withoutExponent(QStringView mantissa, int exponent)
{
    QString sign;
    if (!mantissa.isEmpty() && (mantissa.front() == u'-' || mantissa.front() == u'+')) {
        sign = mantissa.front();
        mantissa = mantissa.mid(1);
    }
    const qsizetype point = mantissa.indexOf(u'.');
    QString digits = mantissa.toString();
    qsizetype integerDigits = point < 0 ? digits.size() : point;
    if (point >= 0)
        digits.remove(point, 1);
    integerDigits += exponent;
    if (integerDigits <= 0)
        return sign + QStringLiteral("0.") + QString(-integerDigits, u'0') + digits;
    if (integerDigits >= digits.size())
        return sign + digits + QString(integerDigits - digits.size(), u'0');
    return sign + digits.left(integerDigits) + u'.' + digits.mid(integerDigits);
}

int digitOf(QChar c)
{
    const char16_t code = c.unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    return c.isDigit() ? c.digitValue() : -1;
}

// The text trimmed and without its thousands commas.
bool parseCleaned(QStringView text, int scaleDigits, Wide &result)
{
    if (text.isEmpty())
        return false;
    bool negative = false;
    qsizetype pos = 0;
    if (text.at(0) == u'-' || text.at(0) == u'+') {
        negative = text.at(0) == u'-';
        pos = 1;
    }
    Wide integerPart = 0;
    Wide fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    bool seenDigit = false;
    bool seenPoint = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        const int digit = digitOf(c);
        if (digit >= 0) {
            seenDigit = true;
            if (!seenPoint) {
                integerPart = integerPart * 10 + digit;
                if (integerPart > Wide(1) << 100)
                    return false;
            } else if (fractionDigits < scaleDigits) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (fractionDigits == scaleDigits) {
                roundUp = digit >= 5;
                ++fractionDigits;
            }
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
        } else if ((c == u'e' || c == u'E') && seenDigit) {
            bool ok = false;
            const int exponent = text.mid(pos + 1).toInt(&ok);
            if (!ok)
                return false;
            if (exponent == 0)
                break;
            // Rare (only from doubles printed in exponent form).
            if (scaleDigits + exponent > 18)
                return false;
            if (scaleDigits + exponent < -18) {
                result = 0;
                return true;
            }
            return parseCleaned(withoutExponent(text.left(pos), exponent), scaleDigits, result);
        } else {
            return false;
        }
    }
    if (!seenDigit)
        return false;
    const int missing = scaleDigits - std::min(fractionDigits, scaleDigits);
    Wide value = integerPart * powerOfTen(scaleDigits) + fraction * powerOfTen(missing);
    if (roundUp)
        value += 1;
    result = negative ? -value : value;
    return true;
}

// Parses a decimal text exactly into value * 10^scaleDigits, rounding half
// away from zero beyond that. Returns false when the text is not a number.
bool parseScaled(QStringView text, int scaleDigits, Wide &result)
{
    text = text.trimmed();
    if (!text.contains(u','))
        return parseCleaned(text, scaleDigits, result);
    QString cleaned = text.toString();
    cleaned.remove(u',');
    return parseCleaned(cleaned, scaleDigits, result);
}

// QString::number ignores the process locale, so a decimal comma never
// appears whatever LC_NUMERIC says.
QString shortestText(double value)
{
    return QString::number(value, 'g', 15);
}

// A double's money value is its 15-digit text rounded half away from zero
// to four decimals. Below 1e9 that text lies within 5e-7 of the double, and
// the product below within 2e-7, so unless the double is that near a half
// of the last decimal both round alike; the text is then not needed, which
// matters to the events of a bill line, which read money by the thousand.
std::optional<std::int64_t> rawWithoutText(double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e9))
        return std::nullopt;
    const double scaled = magnitude * double(Currency::Scale);
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 0.02)
        return std::nullopt;
    const std::int64_t raw = std::int64_t(whole) + (fraction > 0.5 ? 1 : 0);
    return value < 0 ? -raw : raw;
}

Currency checked(Wide raw)
{
    if (raw > INT64_MAX || raw < INT64_MIN)
        throw ConvertError(QStringLiteral("money value out of range"));
    return Currency::fromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

Currency Currency::fromString(const QString &text)
{
    Wide raw = 0;
    if (!parseScaled(text, Decimals, raw))
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return checked(raw);
}

Currency Currency::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw ConvertError(QStringLiteral("not a finite number"));
    if (const std::optional<std::int64_t> raw = rawWithoutText(value))
        return fromRaw(*raw);
    return fromString(shortestText(value));
}

Currency Currency::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(value.toLongLong());
    default:
        if (value.typeId() == qMetaTypeId<Currency>())
            return value.value<Currency>();
        {
            // Most money is read from its text; a view trims it uncopied.
            const QString text = value.toString();
            if (QStringView(text).trimmed().isEmpty())
                return {};
            return fromString(text);
        }
    }
}

QString Currency::toString(int decimals) const
{
    decimals = std::clamp(decimals, 0, Decimals);
    const std::int64_t value = rounded(decimals).m_raw;
    const bool negative = value < 0;
    const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : value;
    const std::uint64_t whole = magnitude / Scale;
    std::uint64_t fraction = magnitude % Scale;
    QString text = (negative ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (decimals > 0) {
        fraction /= powerOfTen(Decimals - decimals);
        text += QLatin1Char('.') + QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
    }
    return text;
}

Currency Currency::rounded(int decimals) const
{
    decimals = std::clamp(decimals, 0, Decimals);
    const std::int64_t step = powerOfTen(Decimals - decimals);
    return checked(divideRounded(m_raw, step) * step);
}

Currency Currency::operator*(Currency other) const
{
    return checked(divideRounded(Wide(m_raw) * other.m_raw, Scale));
}

Currency Currency::operator/(Currency other) const
{
    if (other.m_raw == 0)
        throw DivByZeroError();
    return checked(divideRounded(Wide(m_raw) * Scale, other.m_raw));
}

Currency Currency::multipliedBy(double factor) const
{
    // The factor is taken at its decimal text with ten decimals.
    constexpr int FactorDigits = 10;
    Wide scaledFactor = 0;
    if (!parseScaled(shortestText(factor), FactorDigits, scaledFactor))
        throw ConvertError(QStringLiteral("not a finite number"));
    return checked(divideRounded(Wide(m_raw) * scaledFactor, powerOfTen(FactorDigits)));
}

Currency Currency::dividedBy(double divisor) const
{
    constexpr int FactorDigits = 10;
    Wide scaledDivisor = 0;
    if (!parseScaled(shortestText(divisor), FactorDigits, scaledDivisor))
        throw ConvertError(QStringLiteral("not a finite number"));
    if (scaledDivisor == 0)
        throw DivByZeroError();
    return checked(divideRounded(Wide(m_raw) * powerOfTen(FactorDigits), scaledDivisor));
}

WideInt divideRounded(WideInt numerator, WideInt denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const WideInt half = denominator / 2;
    if (numerator >= 0)
        return (numerator + half) / denominator;
    return -((-numerator + half) / denominator);
}

double roundDecimal(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    decimals = std::clamp(decimals, 0, 10);
    Wide scaled = 0;
    if (!parseScaled(shortestText(value), decimals, scaled))
        return value;
    return static_cast<double>(scaled) / static_cast<double>(powerOfTen(decimals));
}

} // namespace platform
