/*
 * Computes the amounts, taxes and discounts of a priced line in whole numbers, so that binary
 * fractions do not creep into money. Factors are turned into integers scaled by ten decimals,
 * multiplied or divided as wide integers and rounded once in roundedRatio(). CountLine() chains
 * these steps by the line's format, each step working on the already rounded result before it, and
 * ChangeRunsCount() tells which edited fields call for that calculation.
 */
#include "core/LineArithmetic.h"

#include "platform/app/AppError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using platform::Currency;

namespace {

using Wide = platform::WideInt;
using platform::divideRounded;

// Factors (quantities, rates) are taken at their shortest decimal text with
// ten decimals, so 0.17 is exactly 17/100.
constexpr int FactorDigits = 10;

Wide powerOfTen(int exponent)
{
    Wide value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

// Reads the printed digits back instead of multiplying the double: 0.17 prints as "0.17", giving
// fraction 17 with 2 decimals, and 17 * 10^8 = 1700000000.
Wide scaledFactor(double value)
{
    if (!std::isfinite(value))
        throw platform::ConvertError(QStringLiteral("not a finite number"));
    // Large enough for the longest "%.12f" text of a double, which has 309 digits before the
    // point.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    // The digit loops below cannot read an exponent. 1e-7 prints as "1e-07" and is printed again
    // as "0.000000100000", which gives 1000.
    if (std::strpbrk(buffer, "eE"))
        std::snprintf(buffer, sizeof buffer, "%.12f", value);
    const char *p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    Wide integerPart = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        integerPart = integerPart * 10 + (*p - '0');
    Wide fraction = 0;
    int decimals = 0;
    bool roundUp = false;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p) {
            if (decimals == FactorDigits) {
                // The eleventh decimal alone decides: 0.12345678905 becomes 1234567891. The sign
                // is put back afterwards, so negative factors round as their positive counterparts
                // do.
                roundUp = *p >= '5';
                break;
            }
            fraction = fraction * 10 + (*p - '0');
            ++decimals;
        }
    }
    Wide magnitude = integerPart * powerOfTen(FactorDigits) + fraction * powerOfTen(FactorDigits - decimals);
    if (roundUp)
        magnitude += 1;
    return negative ? -magnitude : magnitude;
}

// numeratorRaw / denominator in Currency raw units, rounded once to the money
// decimals.
Currency roundedRatio(Wide numeratorRaw, Wide denominator, const LineRounding &rounding)
{
    if (denominator == 0)
        throw platform::DivByZeroError();
    // A moneyLen outside the range is pulled to its nearest end. The step is the raw size of the
    // last decimal kept: with two decimals dropped it is 100, and raw 12345 over 1 becomes 123 *
    // 100 = 12300.
    const int decimals = std::clamp(rounding.moneyLen, 0, Currency::Decimals);
    const Wide step = powerOfTen(Currency::Decimals - decimals);
    const Wide raw = divideRounded(numeratorRaw, denominator * step) * step;
    // Checked while still wide, since the cast to 64 bits would otherwise change the amount
    // silently.
    if (raw > INT64_MAX || raw < INT64_MIN)
        throw platform::ConvertError(QStringLiteral("money value out of range"));
    return Currency::fromRaw(static_cast<std::int64_t>(raw));
}

// Tax contained in an amount with tax: m(amount / (rate + 1) * rate).
Currency taxOfGross(Currency gross, double rate, const LineRounding &rounding)
{
    // Multiplies before the single division, so the quotient is not rounded halfway: 117 at rate
    // 0.17 gives 117 * 0.17 / 1.17 = 17. A rate of -1 makes the denominator zero and throws.
    const Wide r = scaledFactor(rate);
    return roundedRatio(Wide(gross.raw()) * r, powerOfTen(FactorDigits) + r, rounding);
}

} // namespace

double RoundQty(double value, const LineRounding &rounding)
{
    return platform::roundDecimal(value, rounding.numberLen);
}

Currency RoundMoney(Currency value, const LineRounding &rounding)
{
    return value.rounded(rounding.moneyLen);
}

Currency MoneyTimes(Currency amount, double factor, const LineRounding &rounding)
{
    return roundedRatio(Wide(amount.raw()) * scaledFactor(factor), powerOfTen(FactorDigits), rounding);
}

// The scale moves to the numerator to cancel the one in the divisor. A zero divisor throws, so
// callers check the quantity first.
Currency MoneyDivided(Currency amount, double divisor, const LineRounding &rounding)
{
    return roundedRatio(Wide(amount.raw()) * powerOfTen(FactorDigits), scaledFactor(divisor), rounding);
}

// Price and quantity are rounded before the product: 2.50 times 1.26 with one quantity decimal is
// 2.50 * 1.3 = 3.25, not 3.15.
Currency LineAmount(Currency price, double quantity, const LineRounding &rounding)
{
    return MoneyTimes(RoundMoney(price, rounding), RoundQty(quantity, rounding), rounding);
}

bool CostFollowsQuantity(WareCostMethod method)
{
    return method == WareCostMethod::MovingAverage || method == WareCostMethod::Parcel;
}

// Overwrites the fields that follow from the inputs of the format; an unknown format leaves the
// line as it is. With a quantity that rounds to zero the unit prices keep their former values, as
// there is nothing to divide by.
void CountLine(PricedLine &line, const QString &format, const LineRounding &r)
{
    const double q = RoundQty(line.numb, r);
    if (format == QLatin1String("1") || format == QLatin1String("2")) {
        line.paymentForGoods = LineAmount(line.exTaxPrice, line.numb, r);
        line.paymentAndTax = line.paymentForGoods;
        if (format == QLatin1String("1"))
            return;
        // Without a rate the line keeps the discount sum the user typed.
        if (line.agioRate != 0)
            line.agioSum = MoneyTimes(line.paymentAndTax, line.agioRate, r);
        // Price 10, quantity 3 and rate 0.1 give 30, a discount of 3, 27 left to pay and a price
        // of 9.
        line.agioMoney = line.paymentAndTax - line.agioSum;
        if (q != 0)
            line.agioPrice = MoneyDivided(line.agioMoney, q, r);
        return;
    }
    if (format == QLatin1String("3")) {
        line.paymentForGoods = LineAmount(line.exTaxPrice, line.numb, r);
        // Price 10, quantity 2 and rate 0.17 give goods 20, tax 3.40, together 23.40, and a price
        // with tax of 11.70.
        line.tax = MoneyTimes(line.paymentForGoods, line.taxRate, r);
        line.paymentAndTax = line.paymentForGoods + line.tax;
        if (q != 0)
            line.incTaxPrice = MoneyDivided(line.paymentAndTax, q, r);
        return;
    }
    if (format == QLatin1String("4")) {
        const Currency gross = RoundMoney(line.paymentAndTax, r);
        line.tax = taxOfGross(gross, line.taxRate, r);
        // Works back from the total. The goods are what remains after the rounded tax, so the two
        // add up to gross exactly: 117 at 0.17 splits into 17 and 100.
        line.paymentForGoods = gross - line.tax;
        if (q != 0) {
            line.exTaxPrice = MoneyDivided(line.paymentForGoods, q, r);
            line.incTaxPrice = MoneyDivided(gross, q, r);
        }
    }
}

// A price, tax rate or total runs the calculation only in formats where CountLine() reads it as an
// input; elsewhere it is a result or plays no part.
bool ChangeRunsCount(PricedField field, const QString &format, const PricedLine &line, const LineRounding &r)
{
    const bool f1 = format == QLatin1String("1");
    const bool f2 = format == QLatin1String("2");
    const bool f3 = format == QLatin1String("3");
    const bool f4 = format == QLatin1String("4");
    switch (field) {
    case PricedField::Numb:
        return true;
    case PricedField::ExTaxPrice:
        return f1 || f2 || f3;
    case PricedField::AgioRate:
        return f2 && line.agioRate != 0;
    case PricedField::AgioSum: {
        if (!f2 || line.agioRate != 0)
            return false;
        const Currency byRate = MoneyTimes(RoundMoney(line.paymentAndTax, r), line.agioRate, r);
        return line.agioSum != byRate;
    }
    case PricedField::TaxRate:
        return f3 || f4;
    case PricedField::PaymentAndTax:
        return f4;
    }
    return false;
}
