#pragma once

// The arithmetic of a bill line as plain functions over values: amounts from
// quantity, prices and rates by the bill's grid format, every quantity
// rounded to the quantity decimals and every amount to the money decimals,
// step by step, in exact decimal arithmetic.

#include "core/WareCostMethod.h"
#include "platform/money/Currency.h"

#include <QString>

struct LineRounding
{
    int numberLen = 2; // quantity decimals
    int moneyLen = 2;  // money decimals
};

// q(x) and m(x).
double RoundQty(double value, const LineRounding &rounding);
platform::Currency RoundMoney(platform::Currency value, const LineRounding &rounding);

// An amount times a factor (quantity or rate), and an amount divided by one,
// rounded once to the money decimals. Dividing by 0 throws DivByZeroError.
platform::Currency MoneyTimes(platform::Currency amount, double factor, const LineRounding &rounding);
platform::Currency MoneyDivided(platform::Currency amount, double divisor, const LineRounding &rounding);

// The money columns of a line of an order, sales, purchase or consignment
// bill, with the rates as fractions (0.17 for 17 per cent).
struct PricedLine
{
    double numb = 0;
    platform::Currency exTaxPrice;
    platform::Currency incTaxPrice;
    double agioRate = 0;
    platform::Currency agioSum;
    platform::Currency agioPrice;
    platform::Currency agioMoney;
    platform::Currency paymentForGoods;
    double taxRate = 0;
    platform::Currency tax;
    platform::Currency paymentAndTax;
};

// The line arithmetic for grid format "1" (simple), "2" (discount), "3" (tax
// from the price without tax) or "4" (tax from the amount with tax); any other
// format leaves the line as it is. A zero quantity derives no unit price.
void CountLine(PricedLine &line, const QString &format, const LineRounding &rounding);

// The fields whose change may run the arithmetic.
enum class PricedField { Numb, ExTaxPrice, AgioRate, AgioSum, TaxRate, PaymentAndTax };

// Whether a change of field (already in line) runs CountLine under format.
// The conditions keep the arithmetic from triggering itself: no field that
// CountLine writes under a format runs it under that format.
bool ChangeRunsCount(PricedField field, const QString &format, const PricedLine &line, const LineRounding &rounding);

// m(m(price) * q(quantity)): a line's amount at a unit price, and a line's
// cost at its unit cost.
platform::Currency LineAmount(platform::Currency price, double quantity, const LineRounding &rounding);

// Moving-average and parcel-costed lines carry their cost from the quantity.
bool CostFollowsQuantity(WareCostMethod method);
