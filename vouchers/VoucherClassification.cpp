/*
 * Lists vouchers by mode, lets a workstation tick them and assigns a type to the ticked ones.
 * VoucherModeCondition yields a condition that both the list query and TickVouchers insert, so
 * ticking all affects the same vouchers the list shows. Ticks are rows in VoucherTick keyed by
 * computer name and voucher number; AssignVoucherType uses them up. BuildVoucherFilter supplies
 * the condition for the filtered mode.
 */
#include "vouchers/VoucherClassification.h"

#include "platform/db/Connection.h"

using platform::db::Connection;

// The filter matters in Filtered mode alone; All returns an empty condition.
SqlCondition VoucherModeCondition(VoucherListMode mode, const SqlCondition &filter)
{
    SqlCondition condition;
    if (mode == VoucherListMode::Untyped)
        condition.add(QStringLiteral("VoucherTypeCode IS NULL OR VoucherTypeCode = ''"));
    else if (mode == VoucherListMode::Filtered)
        condition.add(filter);
    return condition;
}

SqlCondition VoucherListQuery(const QString &computer, const SqlCondition &modeCondition)
{
    SqlCondition query;
    // The condition is applied inside the subquery because its column names are unqualified and
    // VoucherNo or VoucherTypeCode would be ambiguous after the joins. Its placeholders therefore
    // come first and the computer name is bound last. DISTINCT merges a voucher's lines, but lines
    // with different summaries still give separate rows.
    query.text = QStringLiteral("SELECT DISTINCT l.VoucherNo, t.VTypeName AS VoucherTypeCode, l.ADate, l.Summary, "
                                "p.PersonnelName AS Lister, CASE WHEN k.VoucherNo IS NULL THEN 0 ELSE 1 END AS State "
                                "FROM (SELECT * FROM Voucher WHERE 1 = 1%1) l "
                                "LEFT JOIN VoucherTypeFile t ON t.VTypeCode = l.VoucherTypeCode "
                                "LEFT JOIN PersonnelFile p ON p.PersonnelCode = l.Lister "
                                "LEFT JOIN VoucherTick k ON k.ComputerName = ? AND k.VoucherNo = l.VoucherNo "
                                "ORDER BY l.VoucherNo")
                     .arg(modeCondition.text);
    query.values = modeCondition.values;
    query.values << computer;
    return query;
}

void ClearVoucherTicks(Connection &db, const QString &computer)
{
    db.exec(QStringLiteral("DELETE FROM VoucherTick WHERE ComputerName = ?"), { computer });
}

void TickVouchers(Connection &db, const QString &computer, const SqlCondition &modeCondition, bool tick)
{
    platform::db::Transaction transaction(db);
    QVariantList values { computer };
    values += modeCondition.values;
    // Existing ticks are removed first even when ticking, so the insert below cannot duplicate
    // them. Both statements take the computer name first and then the condition's values, and can
    // share one list.
    db.exec(QStringLiteral("DELETE FROM VoucherTick WHERE ComputerName = ? AND VoucherNo IN "
                           "(SELECT VoucherNo FROM Voucher WHERE 1 = 1%1)")
                .arg(modeCondition.text),
        values);
    if (tick)
        db.exec(QStringLiteral("INSERT INTO VoucherTick (ComputerName, VoucherNo) SELECT DISTINCT ?, VoucherNo "
                               "FROM Voucher WHERE 1 = 1%1")
                    .arg(modeCondition.text),
            values);
    transaction.commit();
}

void ToggleVoucherTick(Connection &db, const QString &computer, int voucherNo)
{
    // The number of deleted rows tells the old state: 0 means the voucher was not ticked, so it is
    // ticked now.
    if (db.execAffected(
            QStringLiteral("DELETE FROM VoucherTick WHERE ComputerName = ? AND VoucherNo = ?"), { computer, voucherNo })
        == 0)
        db.exec(
            QStringLiteral("INSERT INTO VoucherTick (ComputerName, VoucherNo) VALUES (?, ?)"), { computer, voucherNo });
}

void AssignVoucherType(Connection &db, const QString &computer, const QString &typeCode)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE Voucher SET VoucherTypeCode = ? WHERE VoucherNo IN "
                           "(SELECT VoucherNo FROM VoucherTick WHERE ComputerName = ?)"),
        { typeCode, computer });
    ClearVoucherTicks(db, computer);
    transaction.commit();
}

std::variant<SqlCondition, QString> BuildVoucherFilter(const VoucherFilterInput &input)
{
    // Dates are compared as text, which matches calendar order for year-first, zero-padded dates.
    // Equal bounds are accepted.
    if (!input.startDate.isEmpty() && !input.endDate.isEmpty() && input.endDate < input.startDate)
        return QStringLiteral("起始日期不能大于终止日期！");
    // Compared as numbers, since as text "10" would sort before "9".
    if (!input.startNo.isEmpty() && !input.endNo.isEmpty() && input.endNo.toLongLong() < input.startNo.toLongLong())
        return QStringLiteral("起始凭证号不能大于终止凭证号！");
    SqlCondition filter;
    if (!input.startDate.isEmpty())
        filter.add(QStringLiteral("ADate >= ?"), { input.startDate });
    if (!input.endDate.isEmpty())
        filter.add(QStringLiteral("ADate <= ?"), { input.endDate });
    if (!input.startNo.isEmpty())
        filter.add(QStringLiteral("VoucherNo >= ?"), { input.startNo.toLongLong() });
    if (!input.endNo.isEmpty())
        filter.add(QStringLiteral("VoucherNo <= ?"), { input.endNo.toLongLong() });
    filter.add(ContainsCondition(QStringLiteral("Summary"), input.summary.trimmed()));
    const SqlCondition lister = ContainsCondition(QStringLiteral("PersonnelName"), input.lister.trimmed());
    // Voucher stores the lister's code, so the name is matched through PersonnelFile. An empty box
    // must skip this, or the subquery would still drop vouchers whose lister has no entry there.
    if (!lister.isEmpty())
        filter.add(QStringLiteral("Lister IN (SELECT PersonnelCode FROM PersonnelFile WHERE 1 = 1%1)").arg(lister.text),
            lister.values);
    return filter;
}
