/*
 * Changes ware prices in bulk by way of a scratch table. A formula is first tested by
 * PriceFormulaRefusal, then RunPriceFormula calculates it row by row through ApplyPriceFormula and
 * posts the results to the work list. WareFile is touched only by SaveAdjustedPrices, which copies
 * the whole list back. The order of PriceLevels ties these steps together, as formulas name their
 * columns by index into it.
 */
#include "masterdata/PriceAdjust.h"

#include "core/KvExpression.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"

namespace masterdata {

using platform::Currency;

const QList<PriceLevel> &PriceLevels()
{
    // The first three entries must remain the buying, retail and trade prices: ApplyPriceFormula
    // and SaveAdjustedPrices both recognise them by an index of 2 or less.
    static const QList<PriceLevel> levels {
        { QStringLiteral("买入价"), QStringLiteral("BuyPrice") },
        { QStringLiteral("零售价"), QStringLiteral("RetailPrice") },
        { QStringLiteral("批发价"), QStringLiteral("TradePrice") },
        { QStringLiteral("一级销售价"), QStringLiteral("Price1") },
        { QStringLiteral("二级销售价"), QStringLiteral("Price2") },
        { QStringLiteral("三级销售价"), QStringLiteral("Price3") },
        { QStringLiteral("四级销售价"), QStringLiteral("Price4") },
    };
    return levels;
}

const QStringList &PriceOperationSigns()
{
    static const QStringList signs { QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
        QStringLiteral("/") };
    return signs;
}

const QStringList &PriceOperationCaptions()
{
    static const QStringList captions { QStringLiteral("加"), QStringLiteral("减"), QStringLiteral("乘"),
        QStringLiteral("除") };
    return captions;
}

QString ChangePriceTemplate()
{
    // The price columns may be null, which SaveAdjustedPrices allows for. WareCode has to stay NOT
    // NULL, because a single null in it would make the picker's NOT IN match no ware at all.
    return QStringLiteral("CREATE TABLE ChanagPrice (WareCode VARCHAR(24) NOT NULL, BuyPrice NUMERIC(19,4), "
                          "TradePrice NUMERIC(19,4), RetailPrice NUMERIC(19,4), Price1 NUMERIC(19,4), "
                          "Price2 NUMERIC(19,4), Price3 NUMERIC(19,4), Price4 NUMERIC(19,4), "
                          "CONSTRAINT PK_ChanagPrice PRIMARY KEY (WareCode))");
}

QString ChangePriceSql(const QString &scratchName)
{
    return QStringLiteral("SELECT WareCode, BuyPrice, RetailPrice, TradePrice, Price1, Price2, Price3, Price4 FROM ")
        + scratchName;
}

QString PriceListPickerSql(const QString &scratchName)
{
    return QStringLiteral("SELECT WareCode,WareName,Unit,DetailFlag FROM WareFile WHERE DetailFlag=1 AND StopFlag=0 "
                          "AND WareCode NOT IN (SELECT WareCode FROM %1)")
        .arg(scratchName);
}

void RemoveFromPriceList(platform::db::Connection &db, const QString &scratchName, const QString &wareCode)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE WareCode = ?").arg(scratchName), { wareCode });
}

void ClearPriceList(platform::db::Connection &db, const QString &scratchName)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(scratchName));
}

// Has to pass before RunPriceFormula, which does not test for a zero divisor itself.
std::optional<QString> PriceFormulaRefusal(const PriceFormula &formula, int chosenRows)
{
    if (chosenRows <= 0)
        return QStringLiteral("您还没有选择货品，\r请用鼠标结合Ctrl键\r选择货品！");
    if (formula.value.isZero() && formula.sign == QLatin1String("*"))
        return QStringLiteral("价格不能乘以零，\r请修改公式！");
    if (formula.value.isZero() && formula.sign == QLatin1String("/"))
        return QStringLiteral("价格不能除以零，\r请修改公式！");
    return std::nullopt;
}

std::optional<Currency> ApplyPriceFormula(const PriceFormula &formula, Currency base)
{
    TKvExpression expression;
    // The parentheses keep a negative operand whole: 10 minus -2 is evaluated as (10)-(-2), signs
    // and decimals in place.
    expression.Expression
        = QStringLiteral("(%1)%2(%3)")
              .arg(base.toString(Currency::Decimals), formula.sign, formula.value.toString(Currency::Decimals));
    const Currency result = Currency::fromDouble(static_cast<double>(expression.Evaluate()));
    // Buying, retail and trade prices must stay above 0; the sales prices
    // may reach it.
    if (formula.sign == QLatin1String("-") && formula.target <= 2 && result <= Currency())
        return std::nullopt;
    return result;
}

// Each row's price is read from the base column and written to the target column, which may be the
// same one. A row listed twice is then calculated twice, the second time from its new price.
int RunPriceFormula(platform::DataSet &prices, const QList<int> &rows, const PriceFormula &formula)
{
    const QString baseColumn = PriceLevels().at(formula.base).column;
    const QString targetColumn = PriceLevels().at(formula.target).column;
    for (const int row : rows) {
        prices.moveTo(row);
        const std::optional<Currency> result = ApplyPriceFormula(formula, prices.fieldByName(baseColumn).asCurrency());
        // The return comes before setValue, so the refused row is left untouched while earlier
        // rows are already posted.
        if (!result)
            return row;
        prices.fieldByName(targetColumn).setValue(*result);
        prices.post();
    }
    return -1;
}

void SaveAdjustedPrices(platform::db::Connection &db, const QString &scratchName)
{
    QStringList sets;
    for (int i = 0; i < PriceLevels().size(); ++i) {
        const QString column = PriceLevels().at(i).column;
        const QString scratchValue
            = QStringLiteral("(SELECT s.%1 FROM %2 s WHERE s.WareCode = WareFile.WareCode)").arg(column, scratchName);
        // For example BuyPrice = COALESCE((SELECT s.BuyPrice ...), BuyPrice), but Price1 = (SELECT
        // s.Price1 ...), so an empty sales price in the list empties the ware's one too.
        sets << column + QStringLiteral(" = ")
                + (i <= 2 ? QStringLiteral("COALESCE(%1, %2)").arg(scratchValue, column) : scratchValue);
    }
    // The WHERE limits the update to listed wares; without it the subqueries would yield null for
    // the others and wipe their sales prices.
    db.exec(QStringLiteral("UPDATE WareFile SET %1 WHERE WareCode IN (SELECT WareCode FROM %2)")
                .arg(sets.join(QStringLiteral(", ")), scratchName));
}

} // namespace masterdata
