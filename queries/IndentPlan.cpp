/*
 * Measures how far sales and purchase orders and plans have been carried out. Everything follows
 * from the kind's name: its beginning picks sales or purchases, its ending orders or plans, and
 * the name plus "Detail" is the view that gets read. ExecutionCondition builds the link between a
 * line and the bills made from it. ExecutionDetailSql uses it with bound values to list those
 * bills, IndentPlanExec with the outer query's columns to sum them, so list and totals rest on the
 * same rule. The short functions at the end only fix the kind.
 */
#include "queries/IndentPlan.h"

#include "core/BillKinds.h"

using platform::db::Connection;

namespace {

// A kind that does not begin with "Sell" counts as a purchase kind, so the name must have passed
// checkedKind before the answer means anything.
bool isSell(const QString &kind)
{
    return kind.startsWith(QLatin1String("Sell"));
}

bool isIndentPlan(const QString &kind)
{
    return kind.endsWith(QLatin1String("IndentPlanQuery"));
}

// True for the IndentPlan kinds too, since "SellIndentPlanQuery" also ends in "PlanQuery": they
// start from plan lines just as the Plan kinds do. Where the two differ, isIndentPlan has to be
// asked as well.
bool isPlan(const QString &kind)
{
    return kind.endsWith(QLatin1String("PlanQuery"));
}

// The kind code of the order or plan lines the kind lists.
QString sourceKind(const QString &kind)
{
    if (isPlan(kind))
        return isSell(kind) ? QStringLiteral("XSJHD") : QStringLiteral("CGJHD");
    return isSell(kind) ? QStringLiteral("XSDD") : QStringLiteral("CGDD");
}

// IndentPlanExec counts rows of this kind with a minus.
QString returnKind(const QString &kind)
{
    return isSell(kind) ? QStringLiteral("XSTHD") : QStringLiteral("JHTHD");
}

// The kind becomes part of a view name inside the SQL text, where it cannot be bound as a value.
// Only the six listed names get through; others throw before a statement is built.
QString checkedKind(const QString &kind)
{
    for (const char *known : { "SellIndentQuery", "SellPlanQuery", "SellIndentPlanQuery", "StockIndentQuery",
             "StockPlanQuery", "StockIndentPlanQuery" })
        if (kind == QLatin1String(known))
            return kind;
    throw platform::db::DbError(platform::db::DbError::Kind::Other, QStringLiteral("unknown execution kind ") + kind);
}

// The PLSign values of the bills made from the kind's source: a sales or
// purchase bill names its order by an empty sign too (its window shows an
// order then), an order names its plan.
QString sourceSigns(const QString &kind)
{
    if (isPlan(kind))
        return QStringLiteral("'") + sourceKind(kind) + QStringLiteral("'");
    // "SellIndentQuery" gives '', 'XSDD' here, while "SellPlanQuery" gives only 'XSJHD' above.
    return QStringLiteral("'', '") + sourceKind(kind) + QStringLiteral("'");
}

} // namespace

// The caller chooses the alias in view and passes e, n and w as SQL text, which is inserted as it
// stands. With "?" markers the number and order of bound values depend on the kind: e, n, w for
// the IndentPlan kinds, and e, n, w, e, w, e, n, w for the others. A change to the order of the
// terms must be repeated in ExecutionDetailSql.
QString ExecutionCondition(
    const QString &kind, const QString &view, const QString &e, const QString &n, const QString &w)
{
    const QString direct
        = QStringLiteral("%1.EnterpriseID = %2 AND %1.SourceNo = %3 AND %1.WareCode = %4 AND %1.PLSign IN (%5)")
              .arg(view, e, n, w, sourceSigns(checkedKind(kind)));
    // The IndentPlan kinds take every row of their view that names the plan line, with no limit on
    // ListType and no search for returns.
    if (isIndentPlan(kind))
        return QStringLiteral("(") + direct + QStringLiteral(")");
    // Only these kinds are made from an order or a plan: a direct-shipment
    // sale names its purchase, a lent or borrowed ware turned into a sale or
    // purchase its lending or borrowing, though each carries an order's sign.
    const QString sales = isSell(kind) ? QStringLiteral("'XSD'") : QStringLiteral("'JHD', 'ZYJHD'");
    // A return names the bill it returns, not the order, so it is reached in two steps: from the
    // line to bills of this kind, and from their numbers to the returns.
    const QString first = isSell(kind) ? QStringLiteral("XSD") : QStringLiteral("JHD");
    // The returns of the bills made from the line, for the same ware and shop.
    return QStringLiteral("((%1.ListType IN (%2) AND %3) OR (%1.ListType = '%4' AND %1.EnterpriseID = %5 "
                          "AND %1.WareCode = %6 AND %1.SourceNo IN (SELECT R.ListNo FROM %7 R WHERE R.ListType = '%8' "
                          "AND R.EnterpriseID = %5 AND R.SourceNo = %9 AND R.WareCode = %6 AND R.PLSign IN (%10))))")
        .arg(view, sales, direct, returnKind(kind), e, w, checkedKind(kind) + QStringLiteral("Detail"), first, n)
        .arg(sourceSigns(kind));
}

QString ExecutionDetailSql(const QString &kind, QVariantList &values, int shop, int listNo, const QString &wareCode)
{
    const QString view = checkedKind(kind) + QStringLiteral("Detail");
    values.clear();
    // Three values serve the first branch; the five added below serve the returns branch, which
    // the IndentPlan kinds do not have. For shop 2, number 15 and ware A the full list is 2, 15,
    // A, 2, A, 2, 15, A.
    values << shop << listNo << wareCode;
    if (!isIndentPlan(kind))
        values << shop << wareCode << shop << listNo << wareCode;
    // The markers follow the condition's own order of e, n, w.
    return QStringLiteral(
               "SELECT MAX(D.FullName) AS FullName, D.HappenDate, D.ListType, D.ListNo, D.CorpName, D.Docket, "
               "D.Clerk, D.Lister, D.RedNo, D.EnterpriseID FROM %1 D WHERE ")
               .arg(view)
        + ExecutionCondition(kind, QStringLiteral("D"), QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"))
        + QStringLiteral(" GROUP BY D.EnterpriseID, D.ListType, D.ListNo, D.HappenDate, D.CorpName, D.Docket, D.Clerk, "
                         "D.Lister, D.RedNo");
}

void IndentPlanExec(Connection &db, const QString &kind, const QString &computer)
{
    const QString view = checkedKind(kind) + QStringLiteral("Detail");
    const bool plan = isPlan(kind);
    const QString table = plan ? QStringLiteral("PlanList") : QStringLiteral("Indent");
    const QString condition = ExecutionCondition(kind, QStringLiteral("D"), QStringLiteral("COALESCE(O.UnitSign, 0)"),
        QStringLiteral("O.ListNo"), QStringLiteral("O.WareCode"));
    // Returns are subtracted here: bills of 35 and a return of 5 give 30. COALESCE turns the empty
    // sum of a line without bills into 0.
    const QString signedSum
        = QStringLiteral("(SELECT COALESCE(SUM(CASE WHEN D.ListType = '%1' THEN -D.%2 ELSE D.%2 END), 0) "
                         "FROM %3 D WHERE %4)");
    const QString executedQty = signedSum.arg(returnKind(kind), QStringLiteral("Numb"), view, condition);
    const QString executedMoney = signedSum.arg(returnKind(kind), QStringLiteral("PaymentAndTax"), view, condition);
    const QString baseQty = plan ? QStringLiteral("COALESCE(O.FactNumber, 0)") : QStringLiteral("COALESCE(O.Numb, 0)");
    const QString partner = plan ? QStringLiteral("O.PlanUnit") : QStringLiteral("O.Unit");
    // FactNumber changes its meaning with the kind: for plans it holds the planned quantity and
    // FactNum the executed one, for orders Numb holds the ordered quantity and FactNumber the
    // executed one. The order here must match base quantity, executed quantity, amount in the
    // SELECT below.
    const QString columns
        = plan ? QStringLiteral("FactNumber, FactNum, PaymentAndTax") : QStringLiteral("Numb, FactNumber, WantMoney");

    // The table holds one kind per computer at a time, so the old rows go and the new ones and
    // their percentages come in one transaction.
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM IndentPlanQuery WHERE ComputerName = ?"), { computer });
    // MIN keeps each name lookup to a single value even if a code occurs twice; an unknown code
    // leaves the name NULL and the line stays in. The condition refers to columns of O, so only
    // the computer and the list type are bound.
    db.exec(
        QStringLiteral("INSERT INTO IndentPlanQuery (ComputerName, EnterpriseID, FullName, ListType, ListNo, "
                       "HappenDate, CorpName, PersonnelName, WareCode, WareName, %1, FactMoney) "
                       "SELECT ?, COALESCE(O.UnitSign, 0), "
                       "(SELECT MIN(s.FullName) FROM EnterpriseShop s WHERE s.EnterpriseID = COALESCE(O.UnitSign, 0)), "
                       "O.ListType, O.ListNo, O.HappenDate, "
                       "(SELECT MIN(c.CorpName) FROM CorpFile c WHERE c.CorpCode = %2), "
                       "(SELECT MIN(p.PersonnelName) FROM PersonnelFile p WHERE p.PersonnelCode = O.Clerk), "
                       "O.WareCode, (SELECT MIN(w.WareName) FROM WareFile w WHERE w.WareCode = O.WareCode), "
                       "%3, %4, COALESCE(O.PaymentAndTax, 0), %5 FROM %6 O "
                       "WHERE O.Lsbz = 1 AND O.ListType = ? AND %7 AND %8")
            .arg(columns, partner, baseQty, executedQty, executedMoney, table,
                QString(FormalBillsFilter).replace(QLatin1String("Sign"), QLatin1String("O.Sign")),
                QString(NotReversedFilter).replace(QLatin1String("RedNo"), QLatin1String("O.RedNo"))),
        { computer, sourceKind(kind) });
    const QString base = plan ? QStringLiteral("FactNumber") : QStringLiteral("Numb");
    const QString done = plan ? QStringLiteral("FactNum") : QStringLiteral("FactNumber");
    const QString money = plan ? QStringLiteral("PaymentAndTax") : QStringLiteral("WantMoney");
    // The factor 100.0 keeps the division from being cut to whole numbers: 30 executed of 40 gives
    // 75. The result is not capped, so 50 of 40 gives 125.
    db.exec(QStringLiteral("UPDATE IndentPlanQuery SET "
                           "NumberPercent = CASE WHEN %1 = 0 THEN 0 ELSE 100.0 * %2 / %1 END, "
                           "MoneyPercent = CASE WHEN %3 = 0 THEN 0 ELSE 100.0 * FactMoney / %3 END "
                           "WHERE ComputerName = ?")
                .arg(base, done, money),
        { computer });
    transaction.commit();
}

void SellIndentExec(Connection &db, const QString &computer)
{
    IndentPlanExec(db, QStringLiteral("SellIndentQuery"), computer);
}

void SellPlanExec(Connection &db, const QString &computer)
{
    IndentPlanExec(db, QStringLiteral("SellPlanQuery"), computer);
}

void SellIndentPlanExec(Connection &db, const QString &computer)
{
    IndentPlanExec(db, QStringLiteral("SellIndentPlanQuery"), computer);
}

void StockIndentExec(Connection &db, const QString &computer)
{
    IndentPlanExec(db, QStringLiteral("StockIndentQuery"), computer);
}

void StockPlanExec(Connection &db, const QString &computer)
{
    IndentPlanExec(db, QStringLiteral("StockPlanQuery"), computer);
}

void StockIndentPlanExec(Connection &db, const QString &computer)
{
    IndentPlanExec(db, QStringLiteral("StockIndentPlanQuery"), computer);
}
