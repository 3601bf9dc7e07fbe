/*
 * Turns the wage formulas of a pay run into expressions an evaluator can work out, applies them to
 * the run's rows in memory, adds the income tax and writes the rows back. CalculateWages drives
 * it: it loads and compiles the formulas, reads the rows inside a transaction, evaluates, and
 * issues the updates last. Formulas and tax meet in a row's values map, where a result replaces
 * the value read from the database. Order therefore matters, since later formulas and the tax see
 * what earlier formulas left there.
 */
#include "wages/WagesCalc.h"

#include "wages/WagesItems.h"

#include "core/KvExpression.h"

#include <QHash>

#include <cmath>
#include <vector>

using platform::Currency;

namespace wages {

namespace {

// The bound of 128 is needed because isLetter also accepts Chinese and other non-ASCII letters,
// which CompileFormula has to refuse.
bool isNameStart(QChar c)
{
    return (c.isLetter() && c.unicode() < 128) || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || (c.isDigit() && c.unicode() < 128);
}

} // namespace

// Scans the text once from left to right. With both columns known, "BasicWages+Prize*2" becomes
// "(0:1)+(0:2)*2" with references BasicWages, Prize. A name used twice keeps its first number, and
// empty text gives an empty expression.
CompiledFormula CompileFormula(const QString &columnText, const QStringList &numericColumns)
{
    CompiledFormula compiled;
    for (qsizetype i = 0; i < columnText.size();) {
        const QChar c = columnText.at(i);
        if (c == QLatin1Char(' ')) {
            // Kept, so two numbers apart stay two numbers and the evaluator refuses them.
            compiled.expression += c;
            ++i;
        } else if ((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.')) {
            // The run of digits and points is copied as it stands; how many points it holds is not
            // checked here.
            const qsizetype start = i;
            while (i < columnText.size()
                && ((columnText.at(i).isDigit() && columnText.at(i).unicode() < 128)
                    || columnText.at(i) == QLatin1Char('.')))
                ++i;
            compiled.expression += columnText.mid(start, i - start);
        } else if (QStringLiteral("+-*/()").contains(c)) {
            compiled.expression += c;
            ++i;
        } else if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < columnText.size() && isNameChar(columnText.at(i)))
                ++i;
            const QString name = columnText.mid(start, i - start);
            qsizetype known = -1;
            for (qsizetype k = 0; k < numericColumns.size() && known < 0; ++k)
                if (numericColumns.at(k).compare(name, Qt::CaseInsensitive) == 0)
                    known = k;
            if (known < 0)
                throw WagesCalcError(QStringLiteral("未知的工资项目：") + name);
            // References keep the spelling of numericColumns, not the one typed, because the row
            // values are later looked up by exact key.
            qsizetype reference = compiled.references.indexOf(numericColumns.at(known));
            if (reference < 0) {
                compiled.references.append(numericColumns.at(known));
                reference = compiled.references.size() - 1;
            }
            // In parentheses, so a sign before it applies to the value.
            compiled.expression += QStringLiteral("(0:%1)").arg(reference + 1);
        } else {
            throw WagesCalcError(QStringLiteral("公式中有不能计算的字符：") + c);
        }
    }
    return compiled;
}

// Suppose level 1 starts at 0 with rate 3 and deduction 0, and level 2 at 1500 with rate 10 and
// deduction 105. Pay 6000 less threshold 3500 leaves 2500 taxable, so level 2 applies: tax 250,
// end pay 6000 - 250 + 105 = 5855. Pay 5000 leaves exactly 1500, which stays in level 1: tax 45,
// end pay 4955.
TaxResult ComputeIncomeTax(Currency realizationPay, Currency threshold, const QList<TaxBracket> &brackets)
{
    TaxResult result;
    result.threshold = threshold;
    result.taxable = realizationPay - threshold;
    // Comparing levels makes the result independent of the list's order. A bracket numbered 0 or
    // lower is never chosen, and of two with the same level the first one that qualifies stays.
    int chosenLevel = 0;
    for (const TaxBracket &bracket : brackets) {
        if (bracket.levelMin < result.taxable && bracket.level > chosenLevel) {
            chosenLevel = bracket.level;
            result.rate = bracket.rate;
            result.quickDeduction = bracket.quickDeduction;
        }
    }
    // The rate is a percentage, hence the division by 100. If no bracket was chosen the rate is
    // still 0 and no tax is taken.
    const Currency tax = result.taxable.multipliedBy(result.rate).dividedBy(100);
    result.endPay = realizationPay - tax + result.quickDeduction;
    return result;
}

// CessCode serves as the level, so a higher code must mean a higher bracket for ComputeIncomeTax
// to choose correctly.
QList<TaxBracket> ReadTaxBrackets(platform::db::Connection &db)
{
    QList<TaxBracket> brackets;
    for (const auto &row :
        db.select(QStringLiteral("SELECT CessCode, LevelMin, Cess, SpeedNum FROM CessFile ORDER BY CessCode")))
        brackets.append({ row.value(0).toInt(), Currency::fromVariant(row.value(1)), row.value(2).toDouble(),
            Currency::fromVariant(row.value(3)) });
    return brackets;
}

namespace {

// One saved formula, ready to run: target is the column it fills, and desc names it in error
// messages.
struct Formula
{
    QString target;
    QString desc;
    CompiledFormula compiled;
};

// One row of the run while it is being calculated. The threshold stays a QVariant so that a
// missing one (null) can be told from a threshold of 0.
struct WageRow
{
    int id = 0;
    QString person;
    bool taxed = false;
    QVariant threshold;
    // Current value by column name, first as read and then as overwritten by formulas and tax.
    // Keys are case-sensitive.
    QHash<QString, long double> values;
};

// An unfilled column counts as 0 in a formula. Money is taken from the scaled integer of Currency,
// so the amount enters the calculation as the fixed-point type holds it.
long double valueOf(const QVariant &stored, ColumnType type)
{
    if (stored.isNull())
        return 0;
    if (type == ColumnType::Money)
        return static_cast<long double>(Currency::fromVariant(stored).raw()) / Currency::Scale;
    return static_cast<long double>(stored.toDouble());
}

// The value as the column stores it, and the same value as the next formula
// reads it.
QVariant storedValue(long double value, ColumnType type, int moneyDecimals, long double &asRead)
{
    // Halves round away from zero, so 7.5 is stored and read on as 8, and -7.5 as -8.
    if (type == ColumnType::Count) {
        const double whole = std::round(static_cast<double>(value));
        asRead = whole;
        return static_cast<int>(whole);
    }
    if (type == ColumnType::Rate) {
        const double rounded = platform::roundDecimal(static_cast<double>(value), moneyDecimals);
        asRead = rounded;
        return rounded;
    }
    // The amount passes through Currency before it is rounded, and asRead is derived from the
    // rounded amount. With two decimals 1234.567 gives 1234.57 for both the column and the next
    // formula.
    const Currency money = Currency::fromDouble(static_cast<double>(value)).rounded(moneyDecimals);
    asRead = static_cast<long double>(money.raw()) / Currency::Scale;
    return money.toVariant();
}

// The order by WagesFormulaID is the order of calculation, which counts when one formula uses the
// result of another.
QList<Formula> readFormulas(platform::db::Connection &db, int runId, const QStringList &numericColumns)
{
    QList<Formula> formulas;
    const auto rows
        = db.select(QStringLiteral("SELECT v.FieldName, f.WagesFormula, f.WagesFormulaDesc FROM WagesFormula f "
                                   "INNER JOIN ViewField v ON f.ViewFieldID = v.ViewFieldID "
                                   "WHERE f.WagesListID = ? ORDER BY f.WagesFormulaID"),
            { runId });
    for (const auto &row : rows) {
        Formula formula;
        formula.target = row.value(0).toString().trimmed();
        formula.desc = row.value(2).toString().trimmed();
        // The target is later joined into the text of an UPDATE, where a column name cannot be
        // bound, so it has to be one of the known numeric columns.
        if (!IsNumericColumn(formula.target) || !numericColumns.contains(formula.target, Qt::CaseInsensitive))
            throw WagesCalcError(QStringLiteral("计算公式“%1”的计算项目不正确！").arg(formula.desc));
        // CompileFormula does not know which formula it was given, so its message is wrapped here
        // with the description the user can recognise.
        try {
            formula.compiled = CompileFormula(row.value(1).toString(), numericColumns);
        } catch (const WagesCalcError &error) {
            throw WagesCalcError(QStringLiteral("计算公式“%1”不能计算：%2").arg(formula.desc, error.message()));
        }
        formulas.append(formula);
    }
    return formulas;
}

// Items flagged for formulas, less those whose column is text or no item column at all. The names
// go into SQL text in readRows, so this filter must stay.
QStringList numericCatalogueColumns(platform::db::Connection &db)
{
    QStringList columns;
    for (const auto &row : db.select(QStringLiteral("SELECT FieldName FROM ViewField WHERE Formula = 1")))
        if (const QString name = row.value(0).toString().trimmed(); IsNumericColumn(name))
            columns.append(name);
    return columns;
}

// The left joins keep a wages row whose person or tax basis is missing; such a row comes back with
// a null threshold and is not taxed.
std::vector<WageRow> readRows(platform::db::Connection &db, int runId, const QStringList &columns)
{
    QString select = QStringLiteral("SELECT w.WagesID, w.PersonnelCode, p.PersonnelName, p.Tax, t.TaxBegining");
    for (const QString &column : columns)
        select += QStringLiteral(", w.") + column;
    select += QStringLiteral(" FROM Wages w LEFT JOIN PersonnelFile p ON w.PersonnelCode = p.PersonnelCode "
                             "LEFT JOIN TaxBasicFile t ON p.TaxBasicCode = t.TaxBasicCode "
                             "WHERE w.WagesListID = ? ORDER BY w.WagesID");
    std::vector<WageRow> rows;
    QSqlQuery query = db.exec(select, { runId });
    while (query.next()) {
        WageRow row;
        row.id = query.value(0).toInt();
        const QString name = query.value(2).toString().trimmed();
        // Used in error messages, with the personnel code standing in when there is no name.
        row.person = name.isEmpty() ? query.value(1).toString().trimmed() : name;
        row.taxed = query.value(3).toInt() == 1;
        row.threshold = query.value(4);
        // Five fixed columns come first, so column i is found at 5 + i. Taking the type without a
        // test requires each name in columns to be an item column.
        for (int i = 0; i < columns.size(); ++i)
            row.values.insert(columns.at(i), valueOf(query.value(5 + i), *ItemColumnType(columns.at(i))));
        rows.push_back(std::move(row));
    }
    return rows;
}

// For BasicWages and Prize this gives "UPDATE Wages SET BasicWages = ?, Prize = ? WHERE WagesID =
// ?". Values must be bound in the order of columns, with the row id last.
QString updateStatement(const QStringList &columns)
{
    QString sql = QStringLiteral("UPDATE Wages SET ");
    for (int i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(", ") : QString()) + columns.at(i) + QStringLiteral(" = ?");
    return sql + QStringLiteral(" WHERE WagesID = ?");
}

} // namespace

// Formulas form the outer loop and rows the inner one, and no update is sent until the last
// formula has worked for the last row.
void CalculateWages(platform::db::Connection &db, int runId, int moneyDecimals)
{
    const QStringList numericColumns = numericCatalogueColumns(db);
    const QList<Formula> formulas = readFormulas(db, runId, numericColumns);
    // Tax depends on the run having RealizationPay among its chosen items, whether or not a
    // formula fills it.
    bool taxOn = false;
    for (const WageItem &item : RunItems(db, runId))
        taxOn = taxOn || item.field.compare(QLatin1String("RealizationPay"), Qt::CaseInsensitive) == 0;

    // Two formulas may fill the same column. It is listed once, because an UPDATE may not set a
    // column twice.
    QStringList targets;
    for (const Formula &formula : formulas)
        if (!targets.contains(formula.target, Qt::CaseInsensitive))
            targets.append(formula.target);
    if (targets.isEmpty() && !taxOn)
        return;

    // Read and written in one transaction, so a run calculated at two
    // workstations at once ends as one of them left it.
    platform::db::Transaction transaction(db);
    // RealizationPay is added even when the catalogue does not flag it for formulas, because the
    // tax step takes the pay from the row values.
    QStringList readColumns = numericColumns;
    for (const char *column : { "RealizationPay", "Cess", "SpeedNum", "TaxBegining", "Taxable", "EndPay" })
        if (!readColumns.contains(QLatin1String(column), Qt::CaseInsensitive))
            readColumns.append(QLatin1String(column));
    std::vector<WageRow> rows = readRows(db, runId, readColumns);
    const QList<TaxBracket> brackets = taxOn ? ReadTaxBrackets(db) : QList<TaxBracket> {};

    std::vector<QVariantList> formulaValues(rows.size());
    for (const Formula &formula : formulas) {
        const ColumnType targetType = *ItemColumnType(formula.target);
        for (size_t r = 0; r < rows.size(); ++r) {
            WageRow &row = rows[r];
            TKvExpression evaluator;
            evaluator.Expression = formula.compiled.expression;
            long double result = 0;
            try {
                // Resolves the references made by CompileFormula: "(0:2)" arrives as value 0 and
                // item 2 and yields the second referenced column. A pair with a nonzero value, a
                // fractional item or an item out of range gives its first number back unchanged.
                result = evaluator.Evaluate([&](long double value, long double item) -> long double {
                    const long long index = static_cast<long long>(item);
                    if (value != 0 || index < 1 || index > formula.compiled.references.size()
                        || static_cast<long double>(index) != item)
                        return value;
                    return row.values.value(formula.compiled.references.at(index - 1));
                });
            } catch (const platform::AppError &error) {
                throw WagesCalcError(QStringLiteral("计算公式“%1”在人员“%2”处不能计算：%3")
                                         .arg(formula.desc, row.person, error.message()));
            }
            // Beyond what a money column holds (and what Currency can carry).
            if (!(std::fabs(static_cast<double>(result)) < 1e14))
                throw WagesCalcError(
                    QStringLiteral("计算公式“%1”在人员“%2”处的结果超出范围").arg(formula.desc, row.person));
            // The value kept is the rounded one, so later formulas agree with what the column will
            // show. With two decimals 100/3 is kept as 33.33, and a formula tripling it gives
            // 99.99, not 100. NaN cannot get this far, since the negated comparison above rejects
            // it too.
            long double asRead = 0;
            storedValue(result, targetType, moneyDecimals, asRead);
            row.values[formula.target] = asRead;
        }
    }

    // The five tax columns join the formula targets, so a taxed row is written with one statement
    // and a shared column appears in it once.
    QStringList taxColumns = targets;
    for (const char *column : { "TaxBegining", "Taxable", "Cess", "SpeedNum", "EndPay" })
        if (!taxColumns.contains(QLatin1String(column), Qt::CaseInsensitive))
            taxColumns.append(QLatin1String(column));
    const QString formulaUpdate = updateStatement(targets);
    const QString taxUpdate = updateStatement(taxColumns);
    for (WageRow &row : rows) {
        // A threshold of 0 still counts and makes the whole pay taxable; a null one leaves the row
        // untaxed.
        const bool taxRow = taxOn && row.taxed && !row.threshold.isNull();
        if (taxRow) {
            const auto money = [&](const char *column) {
                return Currency::fromDouble(static_cast<double>(row.values.value(QLatin1String(column))));
            };
            const TaxResult tax
                = ComputeIncomeTax(money("RealizationPay"), Currency::fromVariant(row.threshold), brackets);
            // Tax results go back into the row values so that the loop below can store them
            // together with the formula results.
            row.values[QStringLiteral("TaxBegining")] = static_cast<long double>(tax.threshold.raw()) / Currency::Scale;
            row.values[QStringLiteral("Taxable")] = static_cast<long double>(tax.taxable.raw()) / Currency::Scale;
            row.values[QStringLiteral("Cess")] = tax.rate;
            row.values[QStringLiteral("SpeedNum")]
                = static_cast<long double>(tax.quickDeduction.raw()) / Currency::Scale;
            row.values[QStringLiteral("EndPay")] = static_cast<long double>(tax.endPay.raw()) / Currency::Scale;
        } else if (targets.isEmpty()) {
            // Without formulas an untaxed row has nothing to store, and formulaUpdate would have
            // an empty SET list.
            continue;
        }
        const QStringList &columns = taxRow ? taxColumns : targets;
        QVariantList values;
        for (const QString &column : columns) {
            const ColumnType type = *ItemColumnType(column);
            long double ignored = 0;
            // Formula results are already rounded; tax values are stored as computed.
            values.append(storedValue(row.values.value(column), type, Currency::Decimals, ignored));
        }
        // Matches the last placeholder, the WagesID of the WHERE clause.
        values.append(row.id);
        db.exec(taxRow ? taxUpdate : formulaUpdate, values);
    }
    transaction.commit();
}

} // namespace wages
