#include "platform/money/Currency.h"

#include "platform/app/AppError.h"

#include <cmath>
#include <cstdlib>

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

// Parses a decimal text exactly into value * 10^scaleDigits, rounding half
// away from zero beyond that. Returns false when the text is not a number.
bool parseScaled(QString text, int scaleDigits, Wide &result)
{
    text = text.trimmed();
    text.remove(QLatin1Char(','));
    if (text.isEmpty())
        return false;
    bool negative = false;
    int pos = 0;
    if (text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')) {
        negative = text.at(0) == QLatin1Char('-');
        pos = 1;
    }
    Wide integerPart = 0;
    Wide fraction = 0;
    int fractionDigits = 0;
    bool roundUp = false;
    bool seenDigit = false;
    bool seenPoint = false;
    int exponent = 0;
    for (; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c.isDigit()) {
            seenDigit = true;
            const int digit = c.digitValue();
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
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && seenDigit) {
            bool ok = false;
            exponent = text.mid(pos + 1).toInt(&ok);
            if (!ok)
                return false;
            break;
        } else {
            return false;
        }
    }
    if (!seenDigit)
        return false;
    if (exponent != 0) {
        // Rare (only from doubles printed in exponent form): the exponent
        // moves into the scale, and the mantissa is parsed again.
        const QString mantissa = text.left(text.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive));
        const int shifted = scaleDigits + exponent;
        if (shifted > 18)
            return false;
        Wide value = 0;
        if (shifted >= 0)
            return parseScaled(mantissa, shifted, result);
        if (shifted < -18) {
            result = 0;
            return true;
        }
        if (!parseScaled(mantissa, 0, value))
            return false;
        result = divideRounded(value, Wide(powerOfTen(-shifted)));
        return true;
    }
    const int missing = scaleDigits - std::min(fractionDigits, scaleDigits);
    Wide value = integerPart * powerOfTen(scaleDigits) + fraction * powerOfTen(missing);
    if (roundUp)
        value += 1;
    result = negative ? -value : value;
    return true;
}

// QString::number ignores the process locale, so a decimal comma never
// appears whatever LC_NUMERIC says.
QString shortestText(double value)
{
    return QString::number(value, 'g', 15);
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
        if (value.canConvert<Currency>() && value.typeId() == qMetaTypeId<Currency>())
            return value.value<Currency>();
        {
            const QString text = value.toString();
            if (text.trimmed().isEmpty())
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
