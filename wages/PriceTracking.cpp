/*
 * Condenses bill lines into price rows per ware, partner and shop, and builds the query that reads
 * them back. CorpCostFollow() has collect() gather purchases and sales into one map and writes a
 * CostFollow row per group under the computer's name. PriceTrackingSql() then groups these rows
 * again, with or without the shop. The two sides meet in the stored OutLatest and ComeLatest keys,
 * by which the query finds the latest price.
 */
#include "wages/PriceTracking.h"

#include "platform/money/Currency.h"

#include <QMap>

#include <optional>

using platform::Currency;
using platform::db::Connection;

namespace wages {

namespace {

// Running extremes of one side, purchase or sale. The optionals stay empty until the first price
// arrives, so a side without bills is not mistaken for a price of 0.
struct Prices
{
    std::optional<Currency> highest;
    std::optional<Currency> lowest;
    std::optional<Currency> latest;
    QString latestKey; // date and line number of the latest price

    void add(Currency price, const QString &key)
    {
        if (!highest || price > *highest)
            highest = price;
        if (!lowest || price < *lowest)
            lowest = price;
        // With equal keys the price added later wins.
        if (!latest || key >= latestKey) {
            latest = price;
            latestKey = key;
        }
    }
};

struct Group
{
    Prices purchase;
    Prices sale;
    // A side without prices has an empty key, which sorts before any other, so the other side
    // decides.
    QString latestKey() const { return qMax(purchase.latestKey, sale.latestKey); }
};

using GroupKey = std::tuple<QString, QString, int>;

QVariant moneyOrNull(const std::optional<Currency> &value)
{
    return value ? value->toVariant() : QVariant(QMetaType(QMetaType::QString));
}

// table and kinds become part of the SQL text, kinds as a ready list of quoted literals. Both
// calls fill the same map, so a ware bought from and sold to one partner in the same shop shares a
// group.
void collect(Connection &db, const QString &table, const QString &kinds, bool purchases, QMap<GroupKey, Group> &groups)
{
    // Posted lines that are not reversed and reverse nothing.
    db.read(QStringLiteral("SELECT COALESCE(WareCode, ''), COALESCE(Unit, ''), COALESCE(UnitSign, 0), IncTaxPrice, "
                           "COALESCE(HappenDate, ''), ANo "
                           "FROM %1 WHERE ListType IN (%2) AND COALESCE(Sign, '') NOT LIKE '%D%' AND Lsbz = 1 "
                           "AND COALESCE(RedNo, 0) = 0 AND IncTaxPrice IS NOT NULL")
                .arg(table, kinds),
        {}, [&](QSqlQuery &q) {
            while (q.next()) {
                const GroupKey key { q.value(0).toString() + QString(), q.value(1).toString() + QLatin1String(""),
                    q.value(2).toInt() };
                const QString order = q.value(4).toString() + QLatin1Char('|')
                    + QStringLiteral("%1").arg(q.value(5).toLongLong(), 12, 10, QLatin1Char('0'));
                // Creates an empty group on the first line of a key.
                Group &group = groups[key];
                (purchases ? group.purchase : group.sale).add(Currency::fromVariant(q.value(3)), order);
            }
        });
}

} // namespace

void CorpCostFollow(Connection &db, const QString &computerName)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM CostFollow WHERE ComputerName = ?"), { computerName });
    QMap<GroupKey, Group> groups;
    collect(db, QStringLiteral("StockFade"), QStringLiteral("'JHD', 'ZYJHD', 'JRZJHD'"), true, groups);
    collect(db, QStringLiteral("SellFade"), QStringLiteral("'XSD', 'ZYXSD', 'JCZXSD'"), false, groups);
    // The row with the latest price is written last, so the largest Id of a
    // group carries it.
    QList<GroupKey> keys = groups.keys();
    // The keys come from the map itself, so the lookups insert nothing while sorting.
    std::stable_sort(keys.begin(), keys.end(),
        [&](const GroupKey &a, const GroupKey &b) { return groups[a].latestKey() < groups[b].latestKey(); });
    for (const GroupKey &key : keys) {
        const Group &g = groups[key];
        db.exec(QStringLiteral("INSERT INTO CostFollow (ComputerName, WareCode, Unit, UnitSign, MaxOutPay, MinOutPay, "
                               "OutPay, MaxComePay, MinComePay, ComePay, OutLatest, ComeLatest) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { computerName, std::get<0>(key), std::get<1>(key), std::get<2>(key), moneyOrNull(g.purchase.highest),
                moneyOrNull(g.purchase.lowest), moneyOrNull(g.purchase.latest), moneyOrNull(g.sale.highest),
                moneyOrNull(g.sale.lowest), moneyOrNull(g.sale.latest), g.purchase.latestKey, g.sale.latestKey });
    }
    transaction.commit();
}

// Placeholders stand only in the inner row query, in the order computer, shop, criteria;
// PriceTrackingValues() must keep to it.
QString PriceTrackingSql(int shop, const SqlCondition &criteria, const QString &order)
{
    const QString shopMatch = shop >= 0 ? QStringLiteral(" AND x.UnitSign = c.UnitSign") : QString();
    // Picks the price from the row with the highest key that has one. Without a shop it looks
    // across shops: if shop 1 has 10 under a January key and shop 2 has 12 under a February key of
    // the same year, the result is 12. Id settles equal keys.
    const auto latest = [&](const char *column, const char *key) {
        return QStringLiteral("(SELECT x.%1 FROM CostFollow x WHERE x.ComputerName = c.ComputerName "
                              "AND x.WareCode = c.WareCode AND x.Unit = c.Unit%2 AND x.%1 IS NOT NULL "
                              "ORDER BY x.%3 DESC, x.Id DESC LIMIT 1)")
            .arg(QLatin1String(column), shopMatch, QLatin1String(key));
    };
    // The criteria name the result rows' own columns (WareCode, Unit), so
    // they filter those rows before the ware and partner names are joined.
    QString rows = QStringLiteral("SELECT * FROM CostFollow WHERE ComputerName = ?");
    if (shop >= 0)
        rows += QStringLiteral(" AND UnitSign = ?");
    rows += criteria.text;
    // The left joins keep rows whose ware or partner has no master record. MAX over the names
    // merely satisfies the grouping. All three parts go in through one arg() call, so a "%1"
    // inside the criteria would not be replaced.
    QString sql = QStringLiteral("SELECT MAX(w.WareName) AS WareName, MAX(u.CorpName) AS CorpName, "
                                 "MAX(c.MaxOutPay) AS MaxOutPay, MIN(c.MinOutPay) AS MinOutPay, %1 AS OutPay, "
                                 "MAX(c.MaxComePay) AS MaxComePay, MIN(c.MinComePay) AS MinComePay, %2 AS ComePay "
                                 "FROM (%3) AS c LEFT JOIN WareFile w ON w.WareCode = c.WareCode "
                                 "LEFT JOIN CorpFile u ON u.CorpCode = c.Unit")
                      .arg(latest("OutPay", "OutLatest"), latest("ComePay", "ComeLatest"), rows);
    sql += QStringLiteral(" GROUP BY c.ComputerName, c.WareCode, c.Unit");
    // The subqueries compare with c.UnitSign when a shop is given, so it must be a grouping column
    // then.
    if (shop >= 0)
        sql += QStringLiteral(", c.UnitSign");
    return sql + order;
}

QVariantList PriceTrackingValues(const QString &computerName, int shop, const SqlCondition &criteria)
{
    QVariantList values { computerName };
    // The same test as in PriceTrackingSql(), or the values would shift against their
    // placeholders.
    if (shop >= 0)
        values.append(shop);
    return values + criteria.values;
}

} // namespace wages
