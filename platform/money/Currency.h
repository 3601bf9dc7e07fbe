#pragma once

#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>

namespace platform {

// Money: fixed point with four decimals in a 64-bit integer. Arithmetic is
// exact; rounding is decimal, half away from zero (2.675 -> 2.68).
class Currency
{
public:
    static constexpr int Decimals = 4;
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { return Currency(raw); }
    static Currency fromInt(std::int64_t units) { return Currency(units * Scale); }
    // Text such as "-12.3456" or "1,234.5". Throws ConvertError when not a number.
    static Currency fromString(const QString &text);
    // A double is first read as its shortest decimal text, then rounded to
    // four decimals, so 2.675 stays 2.675.
    static Currency fromDouble(double value);
    // From a database value: text (PostgreSQL numeric), integer or double (SQLite).
    static Currency fromVariant(const QVariant &value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    // Plain text with the given number of decimals (rounded), no grouping.
    QString toString(int decimals = Decimals) const;
    QVariant toVariant() const { return toString(Decimals); }

    Currency rounded(int decimals) const;
    bool isZero() const { return m_raw == 0; }

    Currency operator+(Currency other) const { return Currency(m_raw + other.m_raw); }
    Currency operator-(Currency other) const { return Currency(m_raw - other.m_raw); }
    Currency operator-() const { return Currency(-m_raw); }
    Currency &operator+=(Currency other) { m_raw += other.m_raw; return *this; }
    Currency &operator-=(Currency other) { m_raw -= other.m_raw; return *this; }
    // Products and quotients are rounded to four decimals, half away from zero.
    Currency operator*(Currency other) const;
    Currency operator/(Currency other) const; // throws DivByZeroError
    Currency multipliedBy(double factor) const;
    Currency dividedBy(double divisor) const; // throws DivByZeroError

    auto operator<=>(const Currency &) const = default;

private:
    constexpr explicit Currency(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

// A double (quantity, rate) rounded to decimals, decimal half away from zero.
double roundDecimal(double value, int decimals);

// The width in which money is multiplied by scaled factors without overflow.
using WideInt = __int128;
// numerator / denominator rounded to a whole number, half away from zero.
WideInt divideRounded(WideInt numerator, WideInt denominator);

} // namespace platform

Q_DECLARE_METATYPE(platform::Currency)
