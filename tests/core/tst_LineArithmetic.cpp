/*
 * Checks the money arithmetic of a priced line: which amounts CountLine derives under each bill
 * format, which typed fields make that calculation run, and how single products and quotients are
 * rounded. The table cases each hold a line before and after, and one test body runs them all.
 * ChangeRunsCount is checked against a second table, and the helpers LineAmount, MoneyDivided and
 * MoneyTimes with direct values. Expected amounts are exact, so a change in the order of rounding
 * shows up as a failure.
 */
#include "core/LineArithmetic.h"
#include "platform/app/AppError.h"

#include <gtest/gtest.h>

using platform::Currency;

namespace {

// Amounts are parsed from text, so an expected value such as 2.675 is not first bent by a double.
Currency m(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits
// only.
struct CountCase
{
    const char *name;
    const char *format;
    LineRounding rounding;
    PricedLine in;
    PricedLine expected;
};

PricedLine line(double numb, const char *exTax, const char *incTax, double agioRate, const char *agioSum,
                const char *agioPrice, const char *agioMoney, const char *goods, double taxRate, const char *tax,
                const char *total)
{
    return {numb, m(exTax), m(incTax), agioRate, m(agioSum), m(agioPrice), m(agioMoney), m(goods), taxRate, m(tax),
            m(total)};
}

// GoogleTest finds this by argument type, so it has to stay in the namespace of CountCase. Without
// it a failure would dump the struct's raw bytes.
void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << c.name;
}

class CountLineTest : public ::testing::TestWithParam<CountCase>
{
};

} // namespace

// Format 3 works up from the price: 3 at 10 gives 30.00, 17% tax 5.10, total 35.10. Format 4 works
// back from the total: 35.10 / 1.17 = 30.00, and 30.00 / 3 = 10.00. Format 2 takes the discount
// off AgioMoney, 30.00 - 3.00 = 27.00, but leaves PaymentAndTax at 30.00. Format 1 rounds both
// factors first: 2.68 * 1.01 = 2.7068, so 2.71, where the raw factors would give 2.69.
TEST_P(CountLineTest, GivesTheAmountsOfTheFormat)
{
    const CountCase &c = GetParam();
    // CountLine changes the line in place, so it works on a copy. The quantity and the two rates
    // are not compared afterwards.
    PricedLine actual = c.in;
    CountLine(actual, QString::fromLatin1(c.format), c.rounding);
    const PricedLine &e = c.expected;
    EXPECT_EQ(actual.exTaxPrice, e.exTaxPrice) << "ExTaxPrice " << actual.exTaxPrice.toString().toStdString();
    EXPECT_EQ(actual.incTaxPrice, e.incTaxPrice) << "IncTaxPrice " << actual.incTaxPrice.toString().toStdString();
    EXPECT_EQ(actual.agioSum, e.agioSum) << "AgioSum " << actual.agioSum.toString().toStdString();
    EXPECT_EQ(actual.agioPrice, e.agioPrice) << "AgioPrice " << actual.agioPrice.toString().toStdString();
    EXPECT_EQ(actual.agioMoney, e.agioMoney) << "AgioMoney " << actual.agioMoney.toString().toStdString();
    EXPECT_EQ(actual.paymentForGoods, e.paymentForGoods)
        << "PaymentForGoods " << actual.paymentForGoods.toString().toStdString();
    EXPECT_EQ(actual.tax, e.tax) << "Tax " << actual.tax.toString().toStdString();
    EXPECT_EQ(actual.paymentAndTax, e.paymentAndTax)
        << "PaymentAndTax " << actual.paymentAndTax.toString().toStdString();
}

// Columns: numb, ExTaxPrice, IncTaxPrice, AgioRate, AgioSum, AgioPrice,
// AgioMoney, PaymentForGoods, TaxRate, Tax, PaymentAndTax.
INSTANTIATE_TEST_SUITE_P(
    Formats, CountLineTest,
    ::testing::Values(
        CountCase{"TaxFromPrice", "3", {2, 2}, line(3, "10", "0", 0, "0", "0", "0", "0", 0.17, "0", "0"),
                  line(3, "10", "11.70", 0, "0", "0", "0", "30.00", 0.17, "5.10", "35.10")},
        CountCase{"TaxFromAmount", "4", {2, 2}, line(3, "0", "0", 0, "0", "0", "0", "0", 0.17, "0", "35.10"),
                  line(3, "10.00", "11.70", 0, "0", "0", "0", "30.00", 0.17, "5.10", "35.10")},
        CountCase{"DiscountByRate", "2", {2, 2}, line(3, "10", "0", 0.1, "0", "0", "0", "0", 0, "0", "0"),
                  line(3, "10", "0", 0.1, "3.00", "9.00", "27.00", "30.00", 0, "0", "30.00")},
        CountCase{"DiscountSumTypedWithoutRate", "2", {2, 2}, line(3, "10", "0", 0, "5", "0", "0", "0", 0, "0", "0"),
                  line(3, "10", "0", 0, "5", "8.33", "25.00", "30.00", 0, "0", "30.00")},
        CountCase{"TaxFromAmountWithoutQuantityKeepsUnitPrices", "4", {2, 2},
                  line(0, "7", "8", 0, "0", "0", "0", "0", 0.17, "0", "35.10"),
                  line(0, "7", "8", 0, "0", "0", "0", "30.00", 0.17, "5.10", "35.10")},
        CountCase{"SimpleRoundsPriceAndQuantityFirst", "1", {2, 2},
                  line(1.005, "2.675", "0", 0, "0", "0", "0", "0", 0, "0", "0"),
                  line(1.005, "2.675", "0", 0, "0", "0", "0", "2.71", 0, "0", "2.71")},
        // 0.55 * 0.009 = 0.00495: rounded once to two decimals, not via 0.0050.
        CountCase{"SimpleRoundsTheProductOnce", "1", {3, 2},
                  line(0.009, "0.55", "0", 0, "0", "0", "0", "0", 0, "0", "0"),
                  line(0.009, "0.55", "0", 0, "0", "0", "0", "0.00", 0, "0", "0.00")},
        CountCase{"TaxWithFourMoneyDecimals", "3", {0, 4}, line(7, "1.2345", "0", 0, "0", "0", "0", "0", 0.13, "0", "0"),
                  line(7, "1.2345", "1.3950", 0, "0", "0", "0", "8.6415", 0.13, "1.1234", "9.7649")},
        CountCase{"UnknownFormatChangesNothing", "D", {2, 2}, line(3, "10", "1", 0.1, "2", "3", "4", "5", 0.17, "6", "7"),
                  line(3, "10", "1", 0.1, "2", "3", "4", "5", 0.17, "6", "7")}),
    [](const ::testing::TestParamInfo<CountCase> &info) { return std::string(info.param.name); });

TEST(LineArithmetic, ChangeRunsCountOnlyWhereTheFormatReadsTheField)
{
    // The first number is the decimals of the quantity, the second those of money.
    const LineRounding r{2, 2};
    PricedLine rated;
    rated.agioRate = 0.1;
    // A discount sum typed on a line with a total but no rate, the one AgioSum case below that
    // runs the calculation.
    PricedLine typedSum;
    typedSum.paymentAndTax = m("30");
    typedSum.agioSum = m("5");
    const PricedLine zeroSum;
    struct Row
    {
        // The same field can count in one format and not in another: ExTaxPrice drives format 3,
        // but in format 4 it is a result of PaymentAndTax. A zero AgioRate does not run format 2
        // either.
        PricedField field;
        const char *format;
        const PricedLine *line;
        bool runs;
    } rows[] = {
        {PricedField::Numb, "4", &zeroSum, true},          {PricedField::ExTaxPrice, "3", &zeroSum, true},
        {PricedField::ExTaxPrice, "4", &zeroSum, false},   {PricedField::AgioRate, "2", &rated, true},
        {PricedField::AgioRate, "2", &zeroSum, false},     {PricedField::AgioRate, "1", &rated, false},
        {PricedField::AgioSum, "2", &typedSum, true},      {PricedField::AgioSum, "2", &zeroSum, false},
        {PricedField::AgioSum, "2", &rated, false},        {PricedField::TaxRate, "4", &zeroSum, true},
        {PricedField::TaxRate, "2", &zeroSum, false},      {PricedField::PaymentAndTax, "4", &zeroSum, true},
        {PricedField::PaymentAndTax, "3", &zeroSum, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(ChangeRunsCount(row.field, QString::fromLatin1(row.format), *row.line, r), row.runs)
            << "field " << static_cast<int>(row.field) << " format " << row.format;
}

TEST(LineArithmetic, LineAmountAndDivisionRoundOnceToMoneyDecimals)
{
    const LineRounding r{2, 2};
    EXPECT_EQ(LineAmount(m("5.2"), 3, r), m("15.60"));
    // Rounding only the product would give 5.36 instead of 5.39.
    EXPECT_EQ(LineAmount(m("2.675"), 2.005, r), m("5.39")); // 2.68 * 2.01
    EXPECT_EQ(MoneyDivided(m("10"), 3, r), m("3.33"));
    // A negative amount rounds to the nearest value, -3.33, not down to -3.34.
    EXPECT_EQ(MoneyDivided(m("-10"), 3, r), m("-3.33"));
    EXPECT_EQ(MoneyTimes(m("-30"), 0.17, r), m("-5.10"));
    // The helper throws on a zero divisor, whereas CountLine accepts a zero quantity and keeps the
    // unit prices.
    EXPECT_THROW(MoneyDivided(m("1"), 0, r), platform::DivByZeroError);
}
