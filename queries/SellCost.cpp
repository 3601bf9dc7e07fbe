/*
 * Builds one bound condition from the criteria stored under a key and applies it twice to the
 * counted sales lines, once summed per bill and once line by line, so both result tables cover the
 * same lines. The criteria have to be stored before the call. The deletes and both inserts share
 * one transaction, committed last.
 */
#include "queries/SellCost.h"

#include "queries/AnalysisLines.h"
#include "queries/SearchItem.h"

using platform::db::Connection;

void SellCostExec(Connection &db, const QString &key)
{
    const SearchItemRow criteria = ReadSearchItem(db, key).value_or(SearchItemRow{});
    const SqlCondition condition = SearchCriteria(criteria, QStringLiteral("L"));
    // The criteria come as further AND terms, so the constant test gives them a WHERE to follow
    // and keeps the statement valid when there are none.
    const QString lines = CountedLines(AnalysisSide::Sales) + QStringLiteral(" L WHERE 1 = 1") + condition.text;
    // MIN keeps this lookup to a single value even if a code occurs twice; an unknown code gives
    // NULL.
    const QString corpName = QStringLiteral("(SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = %1)");

    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM SellCost WHERE ComputerName = ?"), {key});
    db.exec(QStringLiteral("DELETE FROM SellCostDetail WHERE ComputerName = ?"), {key});
    // A missing shop counts as shop 0 in the grouping. With Factor -1, lines of NetGoods 100 and
    // 50 and Cost 60 and NULL give CostSum -60 and GainSum -90. The key is bound first because its
    // placeholder stands in the select list, ahead of the condition.
    db.exec(QStringLiteral("INSERT INTO SellCost (ComputerName, EnterpriseID, ListType, ListNo, FullName, HappenDate, "
                           "Docket, CorpName, PaymentAndTaxSum, CostSum, GainSum) "
                           "SELECT ?, G.Shop, G.ListType, G.ListNo, "
                           "(SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = G.Shop), "
                           "G.HappenDate, G.Docket, ")
            + corpName.arg(QStringLiteral("G.Unit"))
            + QStringLiteral(", G.PaymentAndTaxSum, G.CostSum, G.GainSum FROM (SELECT COALESCE(L.UnitSign, 0) AS Shop, "
                             "L.ListType, L.ListNo, MIN(L.HappenDate) AS HappenDate, MIN(L.Docket) AS Docket, "
                             "MIN(L.Unit) AS Unit, SUM(L.Factor * L.NetAmount) AS PaymentAndTaxSum, "
                             "SUM(L.Factor * COALESCE(L.Cost, 0)) AS CostSum, "
                             "SUM(L.Factor * (L.NetGoods - COALESCE(L.Cost, 0))) AS GainSum FROM ")
            + lines + QStringLiteral(" GROUP BY COALESCE(L.UnitSign, 0), L.ListType, L.ListNo) G"),
        QVariantList { key } + condition.values);
    // Prices stay unsigned; Factor goes to quantity and profit, so 2 pieces at Factor -1 show as
    // -2 at the plain price.
    db.exec(QStringLiteral("INSERT INTO SellCostDetail (ComputerName, ListType, ListNo, EnterpriseID, HappenDate, "
                           "WareCode, WareName, SellPrice, CostPrice, Numb, GainPrice, CorpName) "
                           "SELECT ?, L.ListType, L.ListNo, COALESCE(L.UnitSign, 0), L.HappenDate, L.WareCode, "
                           "(SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = L.WareCode), "
                           "COALESCE(L.ExTaxPrice, 0), COALESCE(L.CostPrice, 0), L.Factor * COALESCE(L.Numb, 0), "
                           "L.Factor * (L.NetGoods - COALESCE(L.Cost, 0)), ")
            + corpName.arg(QStringLiteral("L.Unit")) + QStringLiteral(" FROM ") + lines,
        QVariantList { key } + condition.values);
    transaction.commit();
}
