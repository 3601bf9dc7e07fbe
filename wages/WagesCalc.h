#pragma once

// The calculation of a pay run: its formulas in saved order over every row,
// then the income tax of the taxed persons, all in one transaction.

#include "platform/app/AppError.h"
#include "platform/db/Connection.h"
#include "platform/money/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wages {

// A formula that cannot be read or evaluated; the run is left as it was.
class WagesCalcError : public platform::AppError
{
public:
    explicit WagesCalcError(const QString &message)
        : AppError(QStringLiteral("Exception"), message)
    {
    }
};

// A formula's column text made safe for the evaluator: numbers, + - * / and
// parentheses pass, every column name becomes the item reference "(0:n)" of
// references[n - 1]. Throws WagesCalcError for anything else, or a name that
// is not one of numericColumns.
struct CompiledFormula
{
    QString expression;
    QStringList references;
};
CompiledFormula CompileFormula(const QString &columnText, const QStringList &numericColumns);

struct TaxBracket
{
    int level = 0;
    platform::Currency levelMin;
    double rate = 0;
    platform::Currency quickDeduction;
};

struct TaxResult
{
    platform::Currency threshold;
    platform::Currency taxable;
    double rate = 0;
    platform::Currency quickDeduction;
    platform::Currency endPay;
};

// The bracket is the highest level whose lower limit is strictly below the
// taxable income; none qualifies for income of 0 or less.
TaxResult ComputeIncomeTax(
    platform::Currency realizationPay, platform::Currency threshold, const QList<TaxBracket> &brackets);
QList<TaxBracket> ReadTaxBrackets(platform::db::Connection &db);

// Evaluates the run's formulas and then, when the run shows RealizationPay,
// the income tax. Results are rounded to moneyDecimals (counts to whole
// numbers). Throws WagesCalcError naming the formula and the person; nothing
// is written then.
void CalculateWages(platform::db::Connection &db, int runId, int moneyDecimals);

} // namespace wages
