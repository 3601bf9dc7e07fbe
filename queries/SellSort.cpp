/*
 * Fills the sales rankings and the list of bill lines behind one ranked code. A stem selects both
 * the titles shown and the columns to group and look up by; the stored criteria of the key then
 * narrow the counted sales lines. The ranking is written first and its shares are computed from
 * the written rows, while the line list repeats the same code expression so that it finds the
 * lines that were grouped.
 */
#include "queries/SellSort.h"

#include "core/BillKinds.h"
#include "queries/AnalysisLines.h"
#include "queries/SearchItem.h"

#include <QSqlRecord>

using platform::db::Connection;

namespace {

// Ties a stem to the line column it groups by and to the master table that names its codes. These
// texts are spliced into the SQL as identifiers, which cannot be bound, so they have to stay
// constants like those below.
struct RankedColumn
{
    const char *stem;
    const char *lineColumn;
    const char *table;
    const char *codeColumn;
    const char *nameColumn;
};

// The stems must match those in RankingKinds, and the first entry of both lists must be the same
// kind, because both lookups fall back to it.
const RankedColumn RankedColumns[] = {
    {"SellSortWare", "WareCode", "WareFile", "WareCode", "WareName"},
    {"SellSortCorp", "Unit", "CorpFile", "CorpCode", "CorpName"},
    {"SellSortClerk", "Clerk", "PersonnelFile", "PersonnelCode", "PersonnelName"},
    {"SellSortSRoom", "StorageCode", "StoreRoomFile", "StoreRoomCode", "StoreRoomName"},
};

const RankedColumn &RankedColumnOf(const QString &stem)
{
    for (const RankedColumn &column : RankedColumns)
        if (stem == QLatin1String(column.stem))
            return column;
    // An unknown stem is ranked by ware instead of being refused, in step with RankingKindOf.
    return RankedColumns[0];
}

} // namespace

const QList<SalesRanking> &RankingKinds()
{
    static const QList<SalesRanking> kinds{
        {QStringLiteral("货品排行榜"), QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("SellSortWare")},
        {QStringLiteral("客户排行榜"), QStringLiteral("客户编码"), QStringLiteral("客户名称"), QStringLiteral("SellSortCorp")},
        {QStringLiteral("员工排行榜"), QStringLiteral("员工编码"), QStringLiteral("员工名称"), QStringLiteral("SellSortClerk")},
        {QStringLiteral("仓库排行榜"), QStringLiteral("仓库编码"), QStringLiteral("仓库名称"), QStringLiteral("SellSortSRoom")},
    };
    // The list is a function static, so the references handed out by RankingKindOf stay valid
    // after the call.
    return kinds;
}

const SalesRanking &RankingKindOf(const QString &stem)
{
    for (const SalesRanking &kind : RankingKinds())
        if (kind.stem == stem)
            return kind;
    return RankingKinds().first();
}

// Works in two passes inside one transaction: the grouped sums are inserted, then the key's totals
// are read back and each row gets its shares.
void SellSortExec(Connection &db, const QString &key, const QString &stem)
{
    const RankedColumn &ranked = RankedColumnOf(stem);
    const SearchItemRow criteria = ReadSearchItem(db, key).value_or(SearchItemRow{});
    const SqlCondition condition = SearchCriteria(criteria, QStringLiteral("L"));
    // Lines with a NULL code and lines with an empty one fall into the same group. The same text
    // is used in the select list and in GROUP BY, which have to agree.
    const QString code = QStringLiteral("COALESCE(L.%1, '')").arg(QLatin1String(ranked.lineColumn));

    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM SellSort WHERE ComputerName = ?"), {key});
    // Names are looked up over the grouped rows, which both backends accept.
    db.exec(QStringLiteral("INSERT INTO SellSort (ComputerName, ACode, AName, Numb, PaymentForGoods, Tax, "
                           "PaymentAndTax, Gain) SELECT ?, G.ACode, "
                           "(SELECT MIN(m.%3) FROM %1 m WHERE m.%2 = G.ACode), G.Numb, G.PaymentForGoods, G.Tax, "
                           "G.PaymentAndTax, G.Gain FROM (SELECT %4 AS ACode, "
                           "SUM(L.Factor * COALESCE(L.Numb, 0)) AS Numb, "
                           "SUM(L.Factor * L.NetGoods) AS PaymentForGoods, "
                           "SUM(L.Factor * COALESCE(L.Tax, 0)) AS Tax, "
                           "SUM(L.Factor * L.NetAmount) AS PaymentAndTax, "
                           "SUM(L.Factor * (L.NetGoods - COALESCE(L.Cost, 0))) AS Gain FROM ")
                .arg(QLatin1String(ranked.table), QLatin1String(ranked.codeColumn), QLatin1String(ranked.nameColumn),
                    code)
            + CountedLines(AnalysisSide::Sales) + QStringLiteral(" L WHERE 1 = 1") + condition.text
            + QStringLiteral(" GROUP BY ") + code + QStringLiteral(") G"),
        QVariantList { key } + condition.values);
    // A sum without GROUP BY returns one row even when nothing was inserted, so front() is valid;
    // its NULLs turn into 0 below.
    const auto totals = db.select(
        QStringLiteral("SELECT SUM(PaymentAndTax), SUM(Gain) FROM SellSort WHERE ComputerName = ?"), {key});
    const double amount = totals.front().value(0).toDouble();
    const double gain = totals.front().value(1).toDouble();
    // Gives the SQL for one share. A zero total yields the constant 0 without a placeholder, which
    // avoids dividing by zero; otherwise a row of 30 in a total of 120 gets 100.0 * 30 / 120 = 25.
    // The casts force floating-point division.
    auto share = [](const char *column, double total) {
        return total == 0 ? QStringLiteral("0")
                          : QStringLiteral("100.0 * CAST(%1 AS DOUBLE PRECISION) / CAST(? AS DOUBLE PRECISION)")
                                .arg(QLatin1String(column));
    };
    // The values have to follow the placeholders that share() really wrote: amount, gain, then
    // key. With amount 120 and gain 0 the statement has two placeholders, and the list is 120 and
    // the key.
    QVariantList values;
    if (amount != 0)
        values << amount;
    if (gain != 0)
        values << gain;
    db.exec(QStringLiteral("UPDATE SellSort SET PaymentAndTaxPercent = %1, GainPercent = %2 WHERE ComputerName = ?")
                .arg(share("PaymentAndTax", amount), share("Gain", gain)),
            values << key);
    transaction.commit();
}

// Reuses the key's criteria but swaps in the given dates and adds the ranked code as one more
// condition. The change is made on a local copy, so the stored criteria keep their own dates.
void CorpQuerySellExec(Connection &db, const QString &key, const QString &stem, const QString &code,
                       const QString &first, const QString &last)
{
    const RankedColumn &ranked = RankedColumnOf(stem);
    SearchItemRow criteria = ReadSearchItem(db, key).value_or(SearchItemRow{});
    criteria.dateFrom = first;
    criteria.dateTo = last;
    SqlCondition condition = SearchCriteria(criteria, QStringLiteral("L"));
    // COALESCE matches the grouping in SellSortExec, so an empty code finds the lines without a
    // code as well.
    condition.add(QStringLiteral("COALESCE(L.%1, '') = ?").arg(QLatin1String(ranked.lineColumn)), {code});

    platform::db::Transaction transaction(db);
    // Factor is left out here, so amounts keep their stored sign and may differ in sign from the
    // ranking's sums.
    db.exec(QStringLiteral("INSERT INTO CorpQuery (ComputerName, FullName, ListType, ListNo, HappenDate, WareCode, "
                           "WareName, Numb, ExTaxPrice, PaymentAndTax, Tax, AgioSum, ANo, RedNo) SELECT ?, "
                           "(SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = L.UnitSign), "
                           "L.ListType, L.ListNo, L.HappenDate, L.WareCode, "
                           "(SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = L.WareCode), "
                           "COALESCE(L.Numb, 0), COALESCE(L.ExTaxPrice, 0), COALESCE(L.PaymentAndTax, 0), "
                           "COALESCE(L.Tax, 0), COALESCE(L.AgioSum, 0), L.ANo, COALESCE(L.RedNo, 0) FROM ")
                + CountedLines(AnalysisSide::Sales) + QStringLiteral(" L WHERE 1 = 1") + condition.text,
            QVariantList{key} + condition.values);
    // The kind names come from a C++ function, so they are filled in afterwards, with one update
    // per distinct kind rather than per row. The NULL test leaves rows that already have a name
    // alone.
    const auto kinds = db.select(
        QStringLiteral("SELECT DISTINCT ListType FROM CorpQuery WHERE ComputerName = ? AND CNListType IS NULL"), {key});
    for (const QSqlRecord &kind : kinds) {
        const QString listType = kind.value(0).toString();
        db.exec(QStringLiteral("UPDATE CorpQuery SET CNListType = ? WHERE ComputerName = ? AND ListType = ? "
                               "AND CNListType IS NULL"),
                {QryBillFindListTypeGetText(listType, true), key, listType});
    }
    transaction.commit();
}
