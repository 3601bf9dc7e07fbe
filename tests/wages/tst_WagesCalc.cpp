/*
 * Runs the wage calculation over stored rows and checks the amounts it writes back, then checks
 * the formula compiler by itself. Each calculation test makes a run with its items and formulas,
 * adds rows, calls CalculateWages with the run's id and reads the columns again. The items of the
 * run decide whether income tax is worked out, and the brackets come from the table CessFile. A
 * formula that fails has to leave the stored rows as they were.
 */
#include "WagesFixture.h"

#include "wages/WagesCalc.h"

using platform::Currency;
using wages::CalculateWages;
using wages::WagesCalcError;

class WagesCalcTest : public WagesTest
{
protected:
    void addBrackets()
    {
        // The tax is the taxable amount times Cess percent, less SpeedNum. The 25 makes the
        // brackets meet: at 500 the first gives 500 × 5% = 25 and the second 500 × 10% − 25 = 25.
        // A changed limit or rate needs a new SpeedNum.
        db().exec(QStringLiteral("INSERT INTO CessFile (CessCode, LevelMin, LevelMax, Cess, SpeedNum) VALUES "
                                 "(1, 0, 500, 5, 0), (2, 500, 2000, 10, 25)"));
    }
};

TEST_P(WagesCalcTest, IncomeTaxFollowsTheBracketsAndSparesUntaxedPersons)
{
    addBrackets();
    // Both items are named here; the last calculation test shows that 税后所得额 without 收入所得额 does not
    // start the tax.
    const int run = makeRun(QStringLiteral("十二月"), { QStringLiteral("收入所得额"), QStringLiteral("税后所得额") });
    const int worked
        = addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("RealizationPay"), { 3000 });
    const int boundary
        = addRow(run, QStringLiteral("p2"), QStringLiteral("01"), QStringLiteral("RealizationPay"), { 2100 });
    // EndPay and Cess start with values the tax would not produce from 3000, so finding 123 and 7
    // again shows that the row was left alone.
    const int untaxed = addRow(run, QStringLiteral("p3"), QStringLiteral("02"),
        QStringLiteral("RealizationPay, EndPay, Cess"), { 3000, 123, 7 });
    const int below
        = addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("RealizationPay"), { 1000 });

    CalculateWages(db(), run, 2);

    // 3000 − 1600 = 1400 falls in the second bracket, the tax is 1400 × 10% − 25 = 115, and 3000 −
    // 115 = 2885 remains.
    EXPECT_EQ(money(worked, QStringLiteral("TaxBegining")), cur("1600"));
    EXPECT_EQ(money(worked, QStringLiteral("Taxable")), cur("1400"));
    EXPECT_EQ(money(worked, QStringLiteral("Cess")), cur("10"));
    EXPECT_EQ(money(worked, QStringLiteral("SpeedNum")), cur("25"));
    EXPECT_EQ(money(worked, QStringLiteral("EndPay")), cur("2885"));
    // Taxable equal to a lower limit belongs to the bracket below.
    EXPECT_EQ(money(boundary, QStringLiteral("Taxable")), cur("500"));
    // Both brackets would give the tax 25 and so the same EndPay, 2100 − 25 = 2075. The rate is
    // the check that tells which bracket was chosen.
    EXPECT_EQ(money(boundary, QStringLiteral("Cess")), cur("5"));
    EXPECT_EQ(money(boundary, QStringLiteral("EndPay")), cur("2075"));
    // Pay under the tax threshold stores a negative taxable amount, 1000 − 1600 = −600. No bracket
    // applies, so rate and deduction are 0 and the whole pay remains.
    EXPECT_EQ(money(below, QStringLiteral("Taxable")), cur("-600"));
    EXPECT_EQ(money(below, QStringLiteral("Cess")), cur("0"));
    EXPECT_EQ(money(below, QStringLiteral("SpeedNum")), cur("0"));
    EXPECT_EQ(money(below, QStringLiteral("EndPay")), cur("1000"));
    EXPECT_EQ(money(untaxed, QStringLiteral("EndPay")), cur("123"));
    EXPECT_EQ(money(untaxed, QStringLiteral("Cess")), cur("7"));
}

TEST_P(WagesCalcTest, FormulasRunInSavedOrderOverStoredValues)
{
    // The second formula reads AccountPayable, which the first one writes, so running them in
    // another order would give a different Imprest.
    const int run = makeRun(QStringLiteral("十二月"),
        { QStringLiteral("基本工资"), QStringLiteral("奖金"), QStringLiteral("应付工资"), QStringLiteral("工龄"),
            QStringLiteral("已预支") },
        { { QStringLiteral("应付工资=基本工资+奖金+基本工资"),
              QStringLiteral("AccountPayable=BasicWages+Prize+BasicWages") },
            { QStringLiteral("已预支=应付工资-奖金"), QStringLiteral("Imprest=AccountPayable-Prize") },
            { QStringLiteral("工龄=基本工资÷3"), QStringLiteral("LengthOfService=BasicWages/3") } });
    const int row
        = addRow(run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("BasicWages, Prize"), { 1000, -50 });
    // This row has no amounts, and its empty columns must count as zero in the sum.
    const int empty = addRow(run, QStringLiteral("p2"), QStringLiteral("01"));

    CalculateWages(db(), run, 2);

    // 1000 + (−50) + 1000 = 1950, then 1950 − (−50) = 2000. A name used twice and a negative value
    // after a minus sign both have to work.
    EXPECT_EQ(money(row, QStringLiteral("AccountPayable")), cur("1950"));
    EXPECT_EQ(money(row, QStringLiteral("Imprest")), cur("2000"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT LengthOfService FROM Wages WHERE WagesID = ?"), { row }).toInt(), 333);
    EXPECT_EQ(money(empty, QStringLiteral("AccountPayable")), cur("0"));
}

TEST_P(WagesCalcTest, AFormulaThatCannotBeEvaluatedLeavesEveryRowAsItWas)
{
    struct Case
    {
        const char *name;
        QString column;
    };
    for (const Case &c : { Case { "unknown name", QStringLiteral("AccountPayable=BasicWages+Nonsense") },
             Case { "division by zero", QStringLiteral("AccountPayable=BasicWages/Prize") },
             Case { "power", QStringLiteral("AccountPayable=BasicWages^2") },
             Case { "item reference typed", QStringLiteral("AccountPayable=0:1") } }) {
        // The run is saved with a valid formula and the stored text is replaced afterwards, so the
        // bad text is met by the calculation and not by the saving.
        const int run = makeRun(QString::fromLatin1(c.name),
            { QStringLiteral("基本工资"), QStringLiteral("奖金"), QStringLiteral("应付工资") },
            { { QStringLiteral("应付工资=基本工资+1"), QStringLiteral("AccountPayable=BasicWages+1") } });
        // The table column holds the right side alone, so section() cuts off the target and the
        // equals sign.
        db().exec(QStringLiteral("UPDATE WagesFormula SET WagesFormula = ? WHERE WagesListID = ?"),
            { c.column.section(QLatin1Char('='), 1), run });
        // Dividing by Prize works for this row, 100 ÷ 4 = 25, and fails for the next, where Prize
        // is 0. This row must still show 9 afterwards, so no partial result may stay behind.
        const int first = addRow(run, QStringLiteral("p1"), QStringLiteral("01"),
            QStringLiteral("BasicWages, Prize, AccountPayable"), { 100, 4, 9 });
        const int second = addRow(run, QStringLiteral("p2"), QStringLiteral("01"),
            QStringLiteral("BasicWages, Prize, AccountPayable"), { 100, 0, 9 });
        EXPECT_THROW(CalculateWages(db(), run, 2), WagesCalcError) << c.name;
        EXPECT_EQ(money(first, QStringLiteral("AccountPayable")), cur("9")) << c.name;
        EXPECT_EQ(money(second, QStringLiteral("AccountPayable")), cur("9")) << c.name;
    }
}

TEST_P(WagesCalcTest, ARunWithoutFormulasOrIncomeTaxChangesNothing)
{
    addBrackets();
    const int run = makeRun(QStringLiteral("十二月"), { QStringLiteral("基本工资"), QStringLiteral("税后所得额") });
    const int row = addRow(
        run, QStringLiteral("p1"), QStringLiteral("01"), QStringLiteral("RealizationPay, EndPay"), { 3000, 1 });
    CalculateWages(db(), run, 2);
    EXPECT_EQ(money(row, QStringLiteral("EndPay")), cur("1"));
    // Null rather than 0 shows that the tax step did not touch the row.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT Taxable FROM Wages WHERE WagesID = ?"), { row }).isNull());
}

INSTANTIATE_ON_BOTH_BACKENDS(WagesCalcTest);

TEST(CompileFormula, NamesBecomeReferencesAndOtherTextIsRefused)
{
    const QStringList columns { QStringLiteral("BasicWages"), QStringLiteral("Prize") };
    // References are numbered by first appearance in the formula, not by position in the column
    // list: Prize becomes 1, BasicWages 2, and the second Prize uses 1 again.
    const auto compiled = wages::CompileFormula(QStringLiteral("Prize*2-BasicWages+Prize"), columns);
    EXPECT_EQ(compiled.expression, QStringLiteral("(0:1)*2-(0:2)+(0:1)"));
    EXPECT_EQ(compiled.references, (QStringList { QStringLiteral("Prize"), QStringLiteral("BasicWages") }));
    for (const char *bad : { "Prize;1", "Prize:1", "Bonus+1", "Prize'", "Prize^2" })
        EXPECT_THROW(wages::CompileFormula(QString::fromLatin1(bad), columns), WagesCalcError) << bad;
}
