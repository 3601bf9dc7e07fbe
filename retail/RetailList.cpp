/*
 * Checks the filter of the retail list, turns it into a condition and a statement, and deletes
 * collected orders. CheckRetailFilter has to pass first, because RetailFilterCondition takes its
 * input as consistent; the condition's text then goes into RetailListSql, whose caller binds the
 * values. The two clean functions each run in one transaction and delete an order's items before
 * its head, since the head tells whether it was collected.
 */
#include "retail/RetailList.h"

#include "retail/RetailOrders.h"

#include "core/NumberField.h"

namespace retail {

using platform::db::Connection;
using platform::db::Transaction;

std::optional<RetailFilterRefusal> CheckRetailFilter(const RetailFilterInput &in)
{
    if (!in.dateTo.isEmpty() && in.dateFrom.isEmpty())
        return RetailFilterRefusal { QStringLiteral("请您选择起始日期！"), 1 };
    // Has to come before the comparison below: toLongLong gives 0 for text that is not a number.
    if ((!in.numberFrom.isEmpty() && !IntegerFieldValue(in.numberFrom))
        || (!in.numberTo.isEmpty() && !IntegerFieldValue(in.numberTo)))
        return RetailFilterRefusal { IntegerFieldRefusal(QStringLiteral("单据编号")), 3 };
    if (!in.numberTo.isEmpty()) {
        if (in.numberFrom.isEmpty())
            return RetailFilterRefusal { QStringLiteral("请您输入起始单据编号！"), 3 };
        if (in.numberFrom.toLongLong() > in.numberTo.toLongLong())
            return RetailFilterRefusal { QStringLiteral("您输入的起始单据编号不正确！请重新输入！"), 3 };
    }
    return std::nullopt;
}

// An end without a start would become a range with an empty start, which CheckRetailFilter rules
// out; a start alone means that one date or number. The column names are those of the outer select
// in RetailListSql.
SqlCondition RetailFilterCondition(const RetailFilterInput &in)
{
    SqlCondition where;
    where.add(QStringLiteral("IsCollect = ?"), { in.collected ? 1 : 0 });
    if (!in.dateTo.isEmpty())
        where.add(QStringLiteral("OrderDate BETWEEN ? AND ?"), { in.dateFrom, in.dateTo });
    else if (!in.dateFrom.isEmpty())
        where.add(QStringLiteral("OrderDate = ?"), { in.dateFrom });
    if (!in.numberTo.isEmpty())
        where.add(
            QStringLiteral("OrderName BETWEEN ? AND ?"), { in.numberFrom.toLongLong(), in.numberTo.toLongLong() });
    else if (!in.numberFrom.isEmpty())
        where.add(QStringLiteral("OrderName = ?"), { in.numberFrom.toLongLong() });
    where.add(ContainsCondition(QStringLiteral("PSCode"), in.cashier.trimmed()));
    where.add(ContainsCondition(QStringLiteral("MoneyName"), in.moneyName.trimmed()));
    where.add(QStringLiteral("OrderStyle = ?"), { in.returns ? 1 : 0 });
    return where;
}

// A column name cannot be bound as a value, so RetailListSql puts it into the text and accepts
// only these.
bool IsRetailListSortField(const QString &field)
{
    static const QStringList fields { QStringLiteral("PreFix"), QStringLiteral("OrderStyle"),
        QStringLiteral("OrderName"), QStringLiteral("OrderDate"), QStringLiteral("Ps"), QStringLiteral("MoneyName"),
        QStringLiteral("Quantity"), QStringLiteral("Subtotal"), QStringLiteral("Lister"), QStringLiteral("AddSay") };
    return fields.contains(field, Qt::CaseInsensitive);
}

// The inner select names the computed columns, so that the condition and the sorting can use them:
// PSCode is the cashier's code, Ps the name. WHERE 1 = 1 lets each part start with AND. An unknown
// sort field falls back to the default order; PreFix and OrderLinkNo settle ties.
QString RetailListSql(RetailListMode mode, const SqlCondition &condition, const QString &sortField, bool descending)
{
    QString sql = QStringLiteral(
        "SELECT * FROM (SELECT p.PreFix, p.OrderLinkNo, p.OrderName, p.OrderStyle, p.OrderDate, "
        "(SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = p.PS) AS Ps, p.PS AS PSCode, p.MoneyName, "
        "p.Quantity, p.Subtotal, p.AddSay, (SELECT PersonnelName FROM PersonnelFile WHERE PersonnelCode = p.Lister) "
        "AS Lister, p.IsCollect FROM PosOrder p) o WHERE 1 = 1");
    if (mode == RetailListMode::Clear)
        sql += QStringLiteral(" AND IsCollect = 1");
    else if (mode == RetailListMode::Collect)
        sql += QStringLiteral(" AND IsCollect = 0");
    sql += condition.text;
    if (!sortField.isEmpty() && IsRetailListSortField(sortField))
        sql += QStringLiteral(" ORDER BY %1%2, PreFix, OrderLinkNo")
                   .arg(sortField, descending ? QStringLiteral(" DESC") : QString());
    else
        sql += QStringLiteral(" ORDER BY PreFix, OrderLinkNo");
    return sql;
}

void CleanSelectedOrders(Connection &db, const QList<OrderKey> &orders)
{
    Transaction transaction(db);
    for (const OrderKey &key : orders) {
        // The items go only when their order is collected, so an open order in the selection stays
        // whole.
        db.exec(QStringLiteral("DELETE FROM PosOrderItems WHERE PreFix = ? AND OrderLinkNo = ? AND EXISTS "
                               "(SELECT 1 FROM PosOrder WHERE PreFix = ? AND OrderLinkNo = ? AND IsCollect = 1)"),
            { key.prefix, key.linkNo, key.prefix, key.linkNo });
        db.exec(QStringLiteral("DELETE FROM PosOrder WHERE PreFix = ? AND OrderLinkNo = ? AND IsCollect = 1"),
            { key.prefix, key.linkNo });
    }
    // Skipped as long as a collected order outside the selection remains.
    if (!db.exists(QStringLiteral("SELECT 1 FROM PosOrder WHERE IsCollect = 1")))
        ResetPosLink(db);
    transaction.commit();
}

void CleanAllCollectedOrders(Connection &db)
{
    Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM PosOrderItems WHERE EXISTS (SELECT 1 FROM PosOrder p WHERE p.PreFix = "
                           "PosOrderItems.PreFix AND p.OrderLinkNo = PosOrderItems.OrderLinkNo AND p.IsCollect = 1)"));
    db.exec(QStringLiteral("DELETE FROM PosOrder WHERE IsCollect = 1"));
    // Needs no test here, as the delete above took every collected order.
    ResetPosLink(db);
    transaction.commit();
}

} // namespace retail
