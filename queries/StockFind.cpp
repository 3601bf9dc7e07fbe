/*
 * Builds the lists and totals of several query windows: collections, other income and cost, stock
 * by store room, and partner accounts. A tree node and the typed criteria are merged into one
 * filter, and a list and its totals take that filter from the same helper so that they cover the
 * same rows. List functions return SQL with its bound values and run nothing; totals functions
 * query the connection at once. Since values are bound by position, each value list has to follow
 * the order of the placeholders in the finished text.
 */
#include "queries/StockFind.h"

#include "core/BillKinds.h"

using platform::Currency;
using platform::db::Connection;

namespace {

// Already quoted for splicing into an IN list.
const QString PaidSaleKinds = QStringLiteral("'ZYXSD', 'XSD', 'JCZXSD', 'XSTHD'");

// Narrows rows to the partner chosen in the tree. The retail node takes rows without a partner and
// is tested first; the root, or a node without a code, takes rows with some partner; other nodes
// match by prefix, so code "01" also covers "0102".
SqlCondition partnerRestriction(const StockFindNode &node)
{
    SqlCondition condition;
    if (node.retail)
        condition.add(QStringLiteral("Unit IS NULL OR Unit = ''"));
    else if (node.root || node.code.isEmpty())
        condition.add(QStringLiteral("Unit IS NOT NULL AND Unit <> ''"));
    else
        condition.add(StartsWithCondition(QStringLiteral("Unit"), node.code));
    return condition;
}

// The collections as uniform rows, one per paid sales bill (its header
// repeated on every line, taken once) and one per receipt line; the criteria
// name these columns: InOutMode is the account, MoneySum the amount.
BoundQuery collectionRows(const StockFindNode &node, const StockFindCriteria &criteria)
{
    // The filter is put outside the union, so it sees the common column names of both halves and
    // its values are bound just once.
    SqlCondition filter = partnerRestriction(node);
    filter.add(criteria.where);
    filter.add(BillStateCondition(criteria.state));
    // DISTINCT folds the repeated header of a sales bill into one row, while UNION ALL keeps
    // receipt lines that happen to be equal. Part records which half a row came from, for the
    // totals. The first SELECT names the columns, so PaymentAndTax of a receipt appears as
    // MoneySum.
    const QString rows = QStringLiteral(
        "SELECT * FROM (SELECT DISTINCT HappenDate, Clerk, ListNo, InOutCode AS InOutMode, MoneySum, ListType, "
        "Docket, COALESCE(UnitSign, 0) AS UnitSign, Unit, Sign, Dept, 1 AS Part FROM SellFade "
        "WHERE Lsbz = 1 AND ListType IN (%1) AND InOutCode IS NOT NULL AND InOutCode <> '' "
        "UNION ALL SELECT HappenDate, Clerk, ListNo, InOutMode, PaymentAndTax, ListType, Docket, "
        "COALESCE(UnitSign, 0), Unit, Sign, Dept, 2 FROM Getpayment WHERE Lsbz = 1 AND ListType IN ('SKD', 'YSD')) r")
                             .arg(PaidSaleKinds);
    return { rows + filter.asWhere(), filter.values };
}

// A correlated lookup of the shop's name. The column is spliced in as SQL and should be qualified
// with the outer table or alias. There is no MIN here, so it relies on EnterpriseID being unique.
QString shopName(const QString &column)
{
    return QStringLiteral("(SELECT FullName FROM EnterpriseShop e WHERE e.EnterpriseID = %1)").arg(column);
}

// Bill kinds that raise and that lower one side, each as a quoted list for an IN test.
struct IncomeKinds
{
    QString increase;
    QString decrease;
};

IncomeKinds incomeKinds(IncomeSide side)
{
    if (side == IncomeSide::Income)
        return { QStringLiteral("'QTSRD', 'YSZKZJD', 'YFZKJSD', 'ZJZJD'"), QStringLiteral("'SRZQCD'") };
    return { QStringLiteral("'YBFYD', 'XJFYD', 'DTFYTXD', 'YSZKJSD', 'YFZKZJD', 'ZJJSD'"), QStringLiteral("'FYZQCD'") };
}

// The filter of the increase or the decrease lines of modes 1 and 2.
SqlCondition incomeFilter(
    const StockFindNode &node, const StockFindCriteria &criteria, const QString &kinds, const SqlCondition &amount)
{
    SqlCondition filter;
    filter.add(QStringLiteral("Lsbz = 1 AND ListType IN (%1)").arg(kinds));
    // Subject has to equal the node's code exactly, unlike the partner and ware nodes, which match
    // by prefix.
    if (!node.root && !node.code.isEmpty())
        filter.add(QStringLiteral("Subject = ?"), { node.code });
    filter.add(criteria.where);
    filter.add(BillStateCondition(criteria.state));
    // The amount condition is passed in separately because the increase and the decrease lines
    // have bounds of their own.
    filter.add(amount);
    return filter;
}

// A sum over no rows is NULL in SQL and counts as zero here; callers that must tell the two apart
// test for NULL themselves.
Currency sumOf(const QVariant &value)
{
    return value.isNull() ? Currency() : Currency::fromVariant(value);
}

} // namespace

// A state other than Formal or Draft adds no condition, so bills of both sorts pass.
SqlCondition BillStateCondition(BillStateFilter state)
{
    SqlCondition condition;
    if (state == BillStateFilter::Formal)
        condition.add(FormalBillsFilter);
    else if (state == BillStateFilter::Draft)
        condition.add(QStringLiteral("Sign LIKE '%D%'"));
    return condition;
}

// Wraps the uniform rows to replace clerk, account and shop codes with names; the shop's code
// stays available as unitSignCode. The order text is appended as raw SQL directly after the alias,
// so it needs its own leading space, and an empty one leaves the rows unsorted.
BoundQuery CollectionList(const StockFindNode &node, const StockFindCriteria &criteria, const QString &order)
{
    const BoundQuery rows = collectionRows(node, criteria);
    const QString sql = QStringLiteral(
        "SELECT HappenDate, (SELECT PersonnelName FROM PersonnelFile p WHERE p.PersonnelCode = c.Clerk) AS Clerk, "
        "ListNo, (SELECT MIN(InOutName) FROM InOutFile i WHERE i.InOutType = 'InOutMode' AND i.InOutCode = "
        "c.InOutMode) "
        "AS InOutMode, MoneySum AS PaymentAndTax, ListType, Docket, UnitSign AS unitSignCode, %1 AS UnitSign FROM (%2) "
        "c")
                            .arg(shopName(QStringLiteral("c.UnitSign")), rows.sql);
    return { sql + order, rows.values };
}

// Adds up the collections in code, one amount per sales bill and one per receipt line. A sale of
// three lines with MoneySum 300 counts 300 once; with a return of 50 the totals are increase 300
// and decrease 50.
CollectionTotals CollectionTotalsOf(Connection &db, const StockFindNode &node, const StockFindCriteria &criteria)
{
    const BoundQuery rows = collectionRows(node, criteria);
    // Every line of a sales bill repeats the bill's MoneySum; one bill is
    // its shop, kind and number, so bills of two kinds under one number both
    // count.
    const QString sql = QStringLiteral(
        "SELECT ListType, MAX(MoneySum) FROM (%1) b WHERE Part = 1 GROUP BY UnitSign, ListType, ListNo "
        "UNION ALL SELECT ListType, MoneySum FROM (%1) g WHERE Part = 2")
                            .arg(rows.sql);
    CollectionTotals totals;
    // The row query is spliced in twice, so its values are bound twice.
    for (const auto &row : db.select(sql, rows.values + rows.values)) {
        totals.empty = false;
        const Currency amount = sumOf(row.value(1));
        // Sales returns go to the decrease with the sign they are stored with; the other sales
        // kinds and the receipts go to the increase. Trimming keeps padding around the kind from
        // hiding a match.
        if (row.value(0).toString().trimmed() == QLatin1String("XSTHD"))
            totals.decrease += amount;
        else
            totals.increase += amount;
    }
    return totals;
}

// Joins up to two selects over IncomeCost, one for the kinds that raise the side and one for those
// that lower it. Each puts the amount in its own column and 0 in the other, so a line shows as
// either AddPayment or CutPayment.
BoundQuery IncomeList(
    IncomeSide side, const StockFindNode &node, const StockFindCriteria &criteria, const QString &order)
{
    const IncomeKinds kinds = incomeKinds(side);
    const QString branch = QStringLiteral("SELECT HappenDate, ListType, ListNo, Docket, UnitSign AS unitSignCode, "
                                          "%1 AS UnitSign, %2 AS AddPayment, %3 AS CutPayment FROM IncomeCost");
    // The table name ties the lookup to the row of the branch it stands in.
    const QString shop = shopName(QStringLiteral("IncomeCost.UnitSign"));
    QStringList parts;
    QVariantList values;
    if (!criteria.decreaseOnly) {
        const SqlCondition filter = incomeFilter(node, criteria, kinds.increase, criteria.increase);
        parts << branch.arg(shop, QStringLiteral("PaymentAndTax"), QStringLiteral("0")) + filter.asWhere();
        // Values are appended together with their branch, which keeps them in placeholder order
        // whichever branches are present.
        values += filter.values;
    }
    if (!criteria.increaseOnly) {
        const SqlCondition filter = incomeFilter(node, criteria, kinds.decrease, criteria.decrease);
        parts << branch.arg(shop, QStringLiteral("0"), QStringLiteral("PaymentAndTax")) + filter.asWhere();
        values += filter.values;
    }
    // With both "only" flags set no branch is left. This one returns no rows but keeps the
    // columns, so the statement stays valid.
    if (parts.isEmpty())
        parts << branch.arg(shop, QStringLiteral("0"), QStringLiteral("0")) + QStringLiteral(" WHERE 1 = 0");
    return { QStringLiteral("SELECT * FROM (") + parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") l")
            + order,
        values };
}

IncomeTotals IncomeTotalsOf(
    Connection &db, IncomeSide side, const StockFindNode &node, const StockFindCriteria &criteria)
{
    const IncomeKinds kinds = incomeKinds(side);
    IncomeTotals totals;
    // Sums one list of kinds and, as a side effect, clears the empty mark once a sum is not NULL.
    // A real sum of 0 therefore counts as data.
    const auto sum = [&](const QString &kindList, const SqlCondition &amount) {
        const SqlCondition filter = incomeFilter(node, criteria, kindList, amount);
        const QVariant value
            = db.scalar(QStringLiteral("SELECT SUM(PaymentAndTax) FROM IncomeCost") + filter.asWhere(), filter.values);
        if (!value.isNull())
            totals.empty = false;
        return sumOf(value);
    };
    // Both sums are run even if one is hidden by a flag, so the empty mark reflects both sides.
    // With increaseOnly, no increase and a decrease of 80, both totals are zero but empty is
    // false.
    const Currency increase = sum(kinds.increase, criteria.increase);
    const Currency decrease = sum(kinds.decrease, criteria.decrease);
    totals.increase = criteria.decreaseOnly ? Currency() : increase;
    totals.decrease = criteria.increaseOnly ? Currency() : decrease;
    return totals;
}

// Lists the rooms that are not stopped, in code order. The codes are trimmed because
// StockDistributionList uses them as prefixes, where trailing blanks would spoil the match. The
// last member is the negated DetailFlag.
QList<StockRoom> StockRooms(Connection &db)
{
    QList<StockRoom> rooms;
    for (const auto &row :
        db.select(QStringLiteral("SELECT StoreRoomCode, StoreRoomName, DetailFlag FROM StoreRoomFile "
                                 "WHERE StopFlag = 0 ORDER BY StoreRoomCode")))
        rooms.append({ row.value(0).toString().trimmed(), row.value(1).toString(), !row.value(2).toBool() });
    return rooms;
}

namespace {

// Shared by the distribution list and its total, so both cover the same wares. The root sets no
// ware restriction.
SqlCondition wareFilter(const StockFindNode &node, const StockFindCriteria &criteria)
{
    SqlCondition filter;
    if (!node.root)
        filter.add(StartsWithCondition(QStringLiteral("WareCode"), node.code));
    filter.add(criteria.where);
    return filter;
}

} // namespace

// Turns stock rows into one row per ware with a sum column per room. Rooms match by prefix, so
// with rooms "01" and "0102" listed, 5 pieces in "0102" count in both columns, and the room
// columns can add up to more than NumSum.
BoundQuery StockDistributionList(
    const QList<StockRoom> &rooms, const StockFindNode &node, const StockFindCriteria &criteria, const QString &order)
{
    // Room codes are typed by users: each prefix is a bound, escaped value,
    // and the columns are named by position.
    QString columns;
    // Filled in the order of the text: room patterns in the select list, then the WHERE values,
    // then the HAVING values.
    QVariantList values;
    for (int i = 0; i < rooms.size(); ++i) {
        columns += QStringLiteral(", SUM(CASE WHEN StorageCode LIKE ? ESCAPE '\\' THEN Numb ELSE 0 END) AS Room%1")
                       .arg(i + 1);
        values << StartsWithPattern(rooms[i].code);
    }
    const SqlCondition filter = wareFilter(node, criteria);
    values += filter.values;
    values += criteria.having.values;
    QString having = criteria.having.text;
    // The condition text starts with " AND ", which has to give way to the keyword: " AND
    // SUM(Numb) > ?" becomes " HAVING SUM(Numb) > ?".
    if (!having.isEmpty())
        having = QStringLiteral(" HAVING ") + having.mid(QStringLiteral(" AND ").size());
    // Direct holds the stock that is booked to no room; NumSum includes it.
    const QString sql = QStringLiteral(
        "SELECT WareCode, (SELECT MIN(WareName) FROM WareFile w WHERE w.WareCode = c.WareCode) AS WareName, "
        "SUM(Numb) AS NumSum%1, SUM(CASE WHEN StorageCode IS NULL OR StorageCode = '' THEN Numb ELSE 0 END) AS Direct "
        "FROM TblNearCost c%2 GROUP BY WareCode%3")
                            .arg(columns, filter.asWhere(), having);
    return { sql + order, values };
}

QVariant StockDistributionTotal(Connection &db, const StockFindNode &node, const StockFindCriteria &criteria)
{
    // A bound on the sums per ware cannot be applied to one ungrouped sum, so no total is given
    // and the result is an invalid QVariant.
    if (!criteria.having.isEmpty())
        return {};
    const SqlCondition filter = wareFilter(node, criteria);
    return db.scalar(QStringLiteral("SELECT SUM(Numb) FROM TblNearCost") + filter.asWhere(), filter.values);
}

// The prefix test for tables that hold the partner in UnitCode; partnerRestriction does the same
// for those that use Unit. The root adds nothing.
SqlCondition PartnerNodeCondition(const StockFindNode &node)
{
    SqlCondition condition;
    if (!node.root)
        condition.add(StartsWithCondition(QStringLiteral("UnitCode"), node.code));
    return condition;
}

namespace {

// ComeGoList holds rows for several computers and both account sides, so these two tests come
// first in each ledger query. The cross state is applied here and not in assayFilter.
SqlCondition ledgerFilter(
    const QString &computer, const QString &side, const StockFindNode &node, const StockFindCriteria &criteria)
{
    SqlCondition filter;
    filter.add(QStringLiteral("ComputerName = ? AND WlSign = ?"), { computer, side });
    filter.add(PartnerNodeCondition(node));
    filter.add(criteria.where);
    filter.add(criteria.crossState);
    return filter;
}

// Returns the increasing column first and the decreasing one second: credit then debit for side
// "2", debit then credit for any other. The results are spliced in as column names, so they have
// to remain constants.
std::pair<QString, QString> sideColumns(const QString &side)
{
    if (side == QLatin1String("2"))
        return { QStringLiteral("CreditMoney"), QStringLiteral("DebitMoney") };
    return { QStringLiteral("DebitMoney"), QStringLiteral("CreditMoney") };
}

// Runs a query that yields two sums in one row. The pair is empty when both are NULL; if one is
// NULL and the other 0, it is not empty and both amounts are zero.
MoneyPair pairOf(Connection &db, const QString &sql, const QVariantList &values)
{
    MoneyPair pair;
    const auto rows = db.select(sql, values);
    if (rows.empty())
        return pair;
    const auto &row = rows.front();
    pair.empty = row.value(0).isNull() && row.value(1).isNull();
    pair.first = sumOf(row.value(0));
    pair.second = sumOf(row.value(1));
    return pair;
}

} // namespace

// Lists one side's ledger lines with the increasing column ahead of the decreasing one, each
// keeping its own name. UnitCode and UnitSign are output as names, with the raw codes beside them
// as PartnerCode and unitSignCode. The filter still tests the stored codes, because WHERE refers
// to table columns and not to select aliases.
BoundQuery ReconciliationList(const QString &computer, const QString &side, const StockFindNode &node,
    const StockFindCriteria &criteria, const QString &order)
{
    const auto [increase, decrease] = sideColumns(side);
    const SqlCondition filter = ledgerFilter(computer, side, node, criteria);
    const QString sql = QStringLiteral(
        "SELECT HappenDate, ListType, ListNo, (SELECT MIN(CorpName) FROM CorpFile c WHERE c.CorpCode = l.UnitCode) "
        "AS UnitCode, %1 AS UnitSign, Docket, FootNo, %2 AS %2, %3 AS %3, SelectedSign, "
        "UnitSign AS unitSignCode, CrossSign, UnitCode AS PartnerCode FROM ComeGoList l%4")
                            .arg(shopName(QStringLiteral("l.UnitSign")), increase, decrease, filter.asWhere());
    return { sql + order, filter.values };
}

// Uses the list's filter and column order, so first is the sum of increases and second that of
// decreases.
MoneyPair ReconciliationTotals(Connection &db, const QString &computer, const QString &side, const StockFindNode &node,
    const StockFindCriteria &criteria)
{
    const auto [increase, decrease] = sideColumns(side);
    const SqlCondition filter = ledgerFilter(computer, side, node, criteria);
    return pairOf(db,
        QStringLiteral("SELECT SUM(%1), SUM(%2) FROM ComeGoList").arg(increase, decrease) + filter.asWhere(),
        filter.values);
}

namespace {

// The common filter of the partner summary and detail queries. It names plain columns, so it has
// to fit both ComeGoAssay and ComeGoAssayView.
SqlCondition assayFilter(const QString &computer, const StockFindNode &node, const StockFindCriteria &criteria)
{
    SqlCondition filter;
    filter.add(QStringLiteral("ComputerName = ?"), { computer });
    filter.add(PartnerNodeCondition(node));
    filter.add(criteria.where);
    return filter;
}

} // namespace

// Groups the key's account rows by partner and, on request, also by department, clerk and shop. A
// finer grouping splits a partner into several rows.
BoundQuery PartnerSummaryList(const QString &computer, const StockFindNode &node, const StockFindCriteria &criteria,
    const PartnerGrouping &grouping, const QString &order)
{
    QString extra;
    QString groups;
    // Each option extends the select list and the GROUP BY together; a selected code that is not
    // grouped would be invalid in standard SQL. The output column carries the code's name but
    // holds the looked-up name.
    if (grouping.dept) {
        extra += QStringLiteral(", (SELECT MIN(DeptName) FROM DeptFile d WHERE d.DeptCode = c.DeptCode) AS DeptCode");
        groups += QStringLiteral(", c.DeptCode");
    }
    if (grouping.clerk) {
        extra += QStringLiteral(", (SELECT MIN(PersonnelName) FROM PersonnelFile p "
                                "WHERE p.PersonnelCode = c.PersonnelCode) AS PersonnelCode");
        groups += QStringLiteral(", c.PersonnelCode");
    }
    if (grouping.shop) {
        extra += QStringLiteral(", %1 AS UnitSign").arg(shopName(QStringLiteral("c.UnitSign")));
        groups += QStringLiteral(", c.UnitSign");
    }
    const SqlCondition filter = assayFilter(computer, node, criteria);
    QString having = criteria.having.text;
    if (!having.isEmpty())
        having = QStringLiteral(" HAVING ") + having.mid(QStringLiteral(" AND ").size());
    // Balances are summed, but limits are taken with MAX because they are not additive: two rows
    // with a limit of 500 still mean 500, not 1000.
    const QString sql = QStringLiteral(
        "SELECT (SELECT MIN(CorpName) FROM CorpFile f WHERE f.CorpCode = c.UnitCode) AS Unit, "
        "SUM(AccountRec) AS AccountRec, SUM(AccountPay) AS AccountPay, MAX(RecUpLim) AS RecUpLim, "
        "MAX(PayUpLim) AS PayUpLim, MAX(RecFull) AS RecFull, MAX(PayFull) AS PayFull%1, c.UnitCode AS CorpCode "
        "FROM ComeGoAssay c%2 GROUP BY c.UnitCode%3%4")
                            .arg(extra, filter.asWhere(), groups, having);
    // WHERE stands before HAVING in the text, so its values come first.
    return { sql + order, filter.values + criteria.having.values };
}

// Sums the rows directly without grouping, so the result does not depend on how finely the list is
// split.
MoneyPair PartnerSummaryTotals(
    Connection &db, const QString &computer, const StockFindNode &node, const StockFindCriteria &criteria)
{
    const SqlCondition filter = assayFilter(computer, node, criteria);
    return pairOf(db, QStringLiteral("SELECT SUM(AccountRec), SUM(AccountPay) FROM ComeGoAssay") + filter.asWhere(),
        filter.values);
}

// Reads the view, which supplies partner, department and clerk names itself; just the shop still
// needs a lookup. The names are output under the code columns' names, as in the summary.
BoundQuery PartnerDetailList(
    const QString &computer, const StockFindNode &node, const StockFindCriteria &criteria, const QString &order)
{
    const SqlCondition filter = assayFilter(computer, node, criteria);
    const QString sql = QStringLiteral(
        "SELECT HappenDate, ListType, ListNo, Unit, %1 AS UnitSign, DeptName AS DeptCode, PersonnelName AS "
        "PersonnelCode, Docket, RecDebitMoney, RecCreditMoney, PayCreditMoney, PayDebitMoney, UnitSign AS "
        "unitSignCode FROM ComeGoAssayView v%2")
                            .arg(shopName(QStringLiteral("v.UnitSign")), filter.asWhere());
    return { sql + order, filter.values };
}

// Nets each side in its own direction: receivables are debit minus credit, payables credit minus
// debit. Receivables of 500 and 200 give 300; payables with credit 80 and debit 100 give -20. If
// one of the two sums is NULL, so is the difference, which then counts as zero.
MoneyPair PartnerDetailTotals(
    Connection &db, const QString &computer, const StockFindNode &node, const StockFindCriteria &criteria)
{
    const SqlCondition filter = assayFilter(computer, node, criteria);
    return pairOf(db,
        QStringLiteral("SELECT SUM(RecDebitMoney) - SUM(RecCreditMoney), SUM(PayCreditMoney) - SUM(PayDebitMoney) "
                       "FROM ComeGoAssayView")
            + filter.asWhere(),
        filter.values);
}

// Formats one limit of a partner. MAX reduces the partner's rows to a single value. The column
// name is spliced into the SQL, so callers have to pass a fixed name and not typed text.
QString PartnerLimitText(
    Connection &db, const QString &computer, const QString &unitCode, const QString &column, int decimals)
{
    const QVariant limit = db.scalar(
        QStringLiteral("SELECT MAX(%1) FROM ComeGoAssay WHERE ComputerName = ? AND UnitCode = ?").arg(column),
        { computer, unitCode });
    const Currency value = sumOf(limit);
    // A missing limit and a limit of 0 both read as "no limit".
    if (value.isZero())
        return QStringLiteral("不限制");
    return value.toString(decimals);
}

// Turns typed names into conditions on the codes stored in the account rows. The three fields are
// combined with AND.
SqlCondition PartnerTextConditions(const QString &shop, const QString &dept, const QString &clerk)
{
    SqlCondition condition;
    // Wraps a name condition in a lookup of the matching codes. An empty condition is skipped,
    // since an IN over the whole lookup table would still drop rows whose code is NULL or unknown
    // there.
    const auto among = [&condition](const QString &column, const QString &lookup, const SqlCondition &named) {
        if (!named.isEmpty())
            condition.add(column + QStringLiteral(" IN (") + lookup + named.asWhere() + QLatin1Char(')'), named.values);
    };
    among(QStringLiteral("DeptCode"), QStringLiteral("SELECT DeptCode FROM DeptFile"),
        ContainsCondition(QStringLiteral("DeptName"), dept.trimmed()));
    among(QStringLiteral("PersonnelCode"), QStringLiteral("SELECT PersonnelCode FROM PersonnelFile"),
        ContainsCondition(QStringLiteral("PersonnelName"), clerk.trimmed()));
    // A shop is found by its full name or its short one.
    among(QStringLiteral("UnitSign"), QStringLiteral("SELECT EnterpriseID FROM EnterpriseShop"),
        ContainsAnyCondition({ QStringLiteral("FullName"), QStringLiteral("EasyName") }, shop.trimmed()));
    return condition;
}
