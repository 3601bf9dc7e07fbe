/*
 * Checks that the three sales analyses count a discounted line at the amount left after the
 * discount. The fixture stores one sale and its criteria under Key; the test then runs the
 * analyses on that same key and reads each result table back. The criteria must be stored before
 * any of them runs.
 */
#include "tests/queries/AnalysisFixture.h"

#include "queries/MonthSell.h"
#include "queries/SearchItem.h"
#include "queries/SellCost.h"
#include "queries/SellSort.h"

using namespace analysis_tests;

namespace {

const QString Key = QStringLiteral("PC1_Net");

// A ware sold once: 3 at 10 with 10 % off the line, costing 15.
class NetSalesTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        AnalysisTest::SetUp();
        // The line is consistent in itself: 3 x 10 = 30 before the discount, 0.1 of it is 3,
        // leaving 27, and 3 x 5 = 15 is the cost. PaymentAndTax still holds 30, so an analysis
        // that summed this column as it stands would be found out.
        db().exec(QStringLiteral("INSERT INTO WareFile (WareCode, WareName, DetailFlag) VALUES ('N01', '折扣品', 1)"));
        db().exec(QStringLiteral("INSERT INTO SellFade (ListType, ListNo, HappenDate, Unit, Clerk, WareCode, Numb, "
                                 "ExTaxPrice, PaymentForGoods, Tax, PaymentAndTax, AgioRate, AgioSum, AgioMoney, "
                                 "CostPrice, Cost, Sign, UnitSign, Lsbz) VALUES ('XSD', 9, '2005-04-20', 'C09', "
                                 "'li', 'N01', 3, 10, 30, 0, 30, 0.1, 3, 27, 5, 15, '2', 0, 1)"));
        SearchItemRow row;
        row.kind = QStringLiteral("Sell");
        // Both ends are the day of the sale, so the range includes its bounds. The result queries
        // name no ware and rely on this line being the only one found.
        row.dateFrom = QStringLiteral("2005-04-20");
        row.dateTo = QStringLiteral("2005-04-20");
        row.billKind = QStringLiteral("Z");
        GetSearchItemExec(db(), Key, row);
    }
    // The SQL must contain exactly one placeholder, which takes the key.
    double number(const QString &sql) { return db().scalar(sql, { Key }).toDouble(); }
};

} // namespace

// The customer owes 27, not 30, and the profit is 27 - 15.
TEST_P(NetSalesTest, AnalysesCountTheAmountAfterTheDiscount)
{
    MonthSellExec(db(), Key);
    SellSortExec(db(), Key, QStringLiteral("SellSortWare"));
    SellCostExec(db(), Key);
    // The average price is 27 / 3 = 9 and the profit 27 - 15 = 12. GainPrice holds the profit of
    // the whole line, 12, not the 4 per unit.
    const struct
    {
        const char *sql;
        double expected;
    } cases[] = {
        { "SELECT PaymentAndTax FROM MonthSell WHERE ComputerName = ? AND Type = 'NoMonth'", 27 },
        { "SELECT PaymentForGoods FROM MonthSell WHERE ComputerName = ? AND Type = 'Month'", 27 },
        { "SELECT AverPrice FROM MonthSell WHERE ComputerName = ? AND Type = 'NoMonth'", 9 },
        { "SELECT PaymentAndTax FROM SellSort WHERE ComputerName = ?", 27 },
        { "SELECT Gain FROM SellSort WHERE ComputerName = ?", 12 },
        { "SELECT PaymentAndTaxSum FROM SellCost WHERE ComputerName = ?", 27 },
        { "SELECT GainSum FROM SellCost WHERE ComputerName = ?", 12 },
        { "SELECT CostSum FROM SellCost WHERE ComputerName = ?", 15 },
        { "SELECT GainPrice FROM SellCostDetail WHERE ComputerName = ?", 12 },
    };
    for (const auto &c : cases)
        EXPECT_NEAR(number(QString::fromLatin1(c.sql)), c.expected, 1e-6) << c.sql;
}

INSTANTIATE_ON_BOTH_BACKENDS(NetSalesTest);
