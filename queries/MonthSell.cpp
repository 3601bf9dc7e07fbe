/*
 * Sums sales or purchase lines per shop and ware into MonthSell, once over the whole range and
 * once per accounting period. Both public functions run the same filling and differ only in the
 * side, which picks the lines and the amount behind the average price. The criteria must have been
 * stored under the same key beforehand.
 */
#include "queries/MonthSell.h"

#include "queries/AnalysisLines.h"
#include "queries/SearchItem.h"

using platform::db::Connection;

namespace {

void FillMonthSell(Connection &db, const QString &key, AnalysisSide side)
{
    // Without stored criteria an empty row is used: no dates or shop limit the lines, and drafts
    // are still left out.
    const SearchItemRow criteria = ReadSearchItem(db, key).value_or(SearchItemRow{});
    const SqlCondition condition = SearchCriteria(criteria, QStringLiteral("L"));
    const QString priceBase = side == AnalysisSide::Sales ? QStringLiteral("NetAmount") : QStringLiteral("NetGoods");
    // The order must match Numb, PaymentForGoods, Tax, PaymentAndTax, AverPrice in the INSERT. A
    // quantity of 8 with an amount of 200 gives a price of 25.
    const QString sums
        = QStringLiteral("SUM(L.Factor * COALESCE(L.Numb, 0)), SUM(L.Factor * L.NetGoods), "
                         "SUM(L.Factor * COALESCE(L.Tax, 0)), SUM(L.Factor * L.NetAmount), "
                         "CASE WHEN SUM(L.Factor * COALESCE(L.Numb, 0)) = 0 THEN 0 "
                         "ELSE SUM(L.Factor * COALESCE(L.%1, 0)) / SUM(L.Factor * COALESCE(L.Numb, 0)) END")
              .arg(priceBase);
    const QString names = QStringLiteral(
        "(SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = L.UnitSign), "
        "(SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = L.WareCode)");
    // The marker takes the period columns or nothing; they stand between the names and the sums,
    // as in the SELECT.
    const QString into = QStringLiteral(
        "INSERT INTO MonthSell (ComputerName, Type, EnterpriseID, WareCode, FullName, WareName, %1Numb, "
        "PaymentForGoods, Tax, PaymentAndTax, AverPrice) ");

    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM MonthSell WHERE ComputerName = ?"), {key});
    // L.UnitSign is grouped beside its COALESCE because the shop name lookup uses the bare column.
    // The key is bound first, as its marker comes before those of the condition.
    db.exec(into.arg(QString()) + QStringLiteral("SELECT ?, 'NoMonth', COALESCE(L.UnitSign, 0), L.WareCode, ")
                + names + QStringLiteral(", ") + sums + QStringLiteral(" FROM ") + CountedLines(side)
                + QStringLiteral(" L WHERE 1 = 1") + condition.text
                + QStringLiteral(" GROUP BY COALESCE(L.UnitSign, 0), L.UnitSign, L.WareCode"),
            QVariantList{key} + condition.values);
    // Both period ends count, and the date is cut to ten characters so that a time of day does not
    // push a line out of the last day. A line outside all periods is only in the "NoMonth" sums.
    db.exec(into.arg(QStringLiteral("PeriodYear, PeriodNumber, "))
                + QStringLiteral("SELECT ?, 'Month', COALESCE(L.UnitSign, 0), L.WareCode, ") + names
                + QStringLiteral(", P.PeriodYear, P.PeriodNumber, ") + sums + QStringLiteral(" FROM ")
                + CountedLines(side)
                + QStringLiteral(" L JOIN PeriodSet P ON SUBSTR(L.HappenDate, 1, 10) >= P.FirstDate "
                                 "AND SUBSTR(L.HappenDate, 1, 10) <= P.EndDate WHERE 1 = 1")
                + condition.text
                + QStringLiteral(" GROUP BY COALESCE(L.UnitSign, 0), L.UnitSign, L.WareCode, P.PeriodYear, "
                                 "P.PeriodNumber"),
            QVariantList{key} + condition.values);
    transaction.commit();
}

} // namespace

void MonthSellExec(Connection &db, const QString &key)
{
    FillMonthSell(db, key, AnalysisSide::Sales);
}

void MonthStockExec(Connection &db, const QString &key)
{
    FillMonthSell(db, key, AnalysisSide::Purchases);
}
