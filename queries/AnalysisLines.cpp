/*
 * Builds SQL text for sales and purchase analysis: a bracketed subquery of stored bill lines with
 * a sign factor, and a rounding expression. Nothing is run here; the caller places the text in its
 * own query.
 */
#include "queries/AnalysisLines.h"

#include <QStringList>

namespace {

// A missing discount counts as 0: 100 with a null AgioSum stays 100 instead of becoming null.
const QString LineColumns = QStringLiteral(
    "UnitSign, ListType, ListNo, HappenDate, Sign, Unit, Dept, Clerk, Lister, StorageCode, MoneyType, InOutCode, "
    "Docket, AddSay, WareCode, Numb, ExTaxPrice, PaymentForGoods, Tax, PaymentAndTax, CostPrice, Cost, PLSign, "
    "AgioSum, RedNo, ANo, COALESCE(PaymentForGoods, 0) - COALESCE(AgioSum, 0) AS NetGoods, "
    "COALESCE(PaymentAndTax, 0) - COALESCE(AgioSum, 0) AS NetAmount");

// Stored lines only: unsaved rows of an open bill window carry Lsbz 0.
QString Part(const QString &table, const QString &kinds, const QString &returnKind)
{
    const QString factor = returnKind.isEmpty()
        ? QStringLiteral("1")
        : QStringLiteral("CASE WHEN ListType = '%1' THEN -1 ELSE 1 END").arg(returnKind);
    return QStringLiteral("SELECT %1, %2 AS Factor FROM %3 WHERE Lsbz = 1 AND ListType IN (%4)")
        .arg(LineColumns, factor, table, kinds);
}

} // namespace

// UNION ALL keeps identical lines from both tables, which UNION would merge. Both parts share
// LineColumns, so their columns line up.
QString CountedLines(AnalysisSide side)
{
    if (side == AnalysisSide::Purchases)
        return QStringLiteral("(") + Part(QStringLiteral("StockFade"), QStringLiteral("'JHD', 'ZYJHD', 'JRZJHD', 'JHTHD'"),
                                          QStringLiteral("JHTHD"))
            + QStringLiteral(")");
    return QStringLiteral("(")
        + Part(QStringLiteral("SellFade"), QStringLiteral("'XSD', 'ZYXSD', 'JCZXSD', 'XSTHD'"), QStringLiteral("XSTHD"))
        + QStringLiteral(" UNION ALL ") + Part(QStringLiteral("Trust"), QStringLiteral("'WTJSD', 'STJSD'"), QString())
        + QStringLiteral(")");
}

// ("Cost", 2) gives ROUND(CAST(Cost AS NUMERIC), 2). The expression must not contain a marker such
// as %1, which the second arg would replace.
QString RoundedSql(const QString &expression, int decimals)
{
    return QStringLiteral("ROUND(CAST(%1 AS NUMERIC), %2)").arg(expression).arg(decimals);
}
