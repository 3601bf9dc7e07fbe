/*
 * Builds and runs the SELECT statements that feed bill, voucher and fixed-card printing. For
 * bills, the kind gives the group, the group gives the table and the joined columns, and
 * BillPrintCondition adds the WHERE part, which the existence check and the line query share so
 * that both judge rows alike. Table names come from the fixed group table, while values from the
 * range are bound to "?" marks. The functions that open a data set first close it, then set
 * connection and statement, and open it last.
 */
#include "printing/BillPrintQuery.h"

#include "printing/BillPrintKinds.h"

#include <QSqlRecord>

namespace {

QString selectText(PrintGroup group)
{
    const PrintGroupInfo &info = PrintGroupInfoOf(group);
    // Receipts, payments, incomes and expenses are read without ware columns. For the others the
    // LEFT JOIN keeps a line whose ware code has no match in WareFile, with the ware columns null.
    const bool hasWares = group != PrintGroup::ReceiptsPayments && group != PrintGroup::IncomeExpense;
    if (!hasWares)
        return QStringLiteral("SELECT b.* FROM %1 b").arg(info.table);
    return QStringLiteral("SELECT b.*, w.WareName, w.Standard, w.Type, w.Unit AS CountUnit FROM %1 b "
                          "LEFT JOIN WareFile w ON w.WareCode = b.WareCode")
        .arg(info.table);
}

// Names come from subqueries, so a card whose code has no match still appears, with a null name.
// The text already ends in a WHERE clause; further conditions must be added with AND.
const QString CardSelect = QStringLiteral(
    "SELECT c.FixedCardCode, c.FixedCode, c.Style, c.MadeIn, c.FDate, c.CUTDate, c.BeginDate, c.Amount, "
    "c.ExchRate, c.StanMoney, c.UseAge, c.ClearCost, c.NetWorthRate, c.NetWorth, c.AlterDep, c.Deprection, "
    "c.ReMark, c.WorkUnit, c.State, c.DepMethod, c.FixedMethodID, c.MoneyCode, c.DeptCode, c.SubjectCode, "
    "c.AlterType, c.UserID, "
    "(SELECT FixedName FROM FixedList l WHERE l.FixedCode = c.FixedCode) AS FixedName, "
    "(SELECT MoneyName FROM MoneyFile m WHERE m.MoneyCode = c.MoneyCode) AS MoneyName, "
    "(SELECT DeptName FROM DeptFile d WHERE d.DeptCode = c.DeptCode) AS DeptName, "
    "(SELECT SubjectName FROM SubjectFile s WHERE s.SubjectCode = c.SubjectCode) AS SubjectName, "
    "(SELECT PersonnelName FROM PersonnelFile p WHERE p.PersonnelCode = c.UserID) AS PersonnelName "
    "FROM FixedCard c WHERE c.AlterType = 1");

// Halves of a split or assembly bill are stored as list types of their own: "SPCFD" with half "A"
// becomes "SPCFDA". An empty half leaves the kind as it is.
QString listTypeOf(const BillPrintRange &range, const QString &half)
{
    return range.kind + half;
}

} // namespace

PeriodDates BillPrintPeriod(platform::db::Connection &db, int year, int month)
{
    const platform::db::Rows rows =
        db.select(QStringLiteral("SELECT FirstDate, EndDate FROM PeriodSet WHERE PeriodYear = ? AND PeriodNumber = ?"),
                  {year, month});
    PeriodDates dates;
    if (rows.empty())
        return dates;
    const QVariant first = rows.front().value(0);
    const QVariant last = rows.front().value(1);
    // Each date is checked by itself, so one may be set without the other. Ten characters keep the
    // day and drop a time: "2024-01-31 00:00:00" becomes "2024-01-31".
    if (!first.isNull() && !first.toString().isEmpty())
        dates.first = first.toString().left(10);
    if (!last.isNull() && !last.toString().isEmpty())
        dates.last = last.toString().left(10);
    return dates;
}

// Appends values to params in the order of the "?" marks in the returned text. A caller that puts
// marks of its own before this condition must have added their values first.
QString BillPrintCondition(const BillPrintRange &range, const QString &listType, QVariantList &params)
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(range.kind);
    QString condition = QStringLiteral("b.ListType = ? AND b.HappenDate >= ? AND b.HappenDate <= ?");
    params << listType << range.firstDate << range.lastDate;
    // The shop is tied to the number range; printing the whole period takes in the bills of every
    // shop.
    if (!range.allBills) {
        condition += QStringLiteral(" AND b.ListNo >= ? AND b.ListNo <= ? AND b.UnitSign = ?");
        params << range.fromNo << range.toNo << range.unitSign;
    }
    // The format digit is looked for in Sign, and the two cases differ. With format "2", the whole
    // period takes any Sign containing a 2, while a number range takes exactly "2", "D2" or "2D".
    if (group && PrintGroupInfoOf(*group).formatBearing) {
        if (range.allBills) {
            condition += QStringLiteral(" AND b.Sign LIKE ?");
            params << QStringLiteral("%") + range.formatDigit + QStringLiteral("%");
        } else {
            condition += QStringLiteral(" AND (b.Sign = ? OR b.Sign = ? OR b.Sign = ?)");
            params << range.formatDigit << QStringLiteral("D") + range.formatDigit
                   << range.formatDigit + QStringLiteral("D");
        }
    }
    return condition;
}

bool BillPrintRowsExist(platform::db::Connection &db, const BillPrintRange &range)
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(range.kind);
    if (!group)
        return false;
    const QString half = *group == PrintGroup::SplitAssembly ? QStringLiteral("A") : QString();
    QVariantList params;
    const QString condition = BillPrintCondition(range, listTypeOf(range, half), params);
    // One row settles the question, so the query stops at the first.
    const platform::db::Rows rows = db.select(
        QStringLiteral("SELECT b.ListNo FROM %1 b WHERE %2 ORDER BY b.ListNo LIMIT 1")
            .arg(PrintGroupInfoOf(*group).table, condition),
        params);
    return !rows.empty();
}

void OpenBillPrintLines(platform::DataSet &lines, platform::db::Connection &db, const BillPrintRange &range,
                        const QString &half)
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(range.kind);
    // Closed before the group is checked, so an unknown kind leaves the data set closed and not
    // showing the rows of an earlier print.
    lines.close();
    if (!group)
        return;
    QVariantList params;
    const QString condition = BillPrintCondition(range, listTypeOf(range, half), params);
    lines.setConnection(&db);
    // Sorting by shop before number keeps bills of two shops with the same number from mixing
    // their lines.
    lines.setSql(selectText(*group) + QStringLiteral(" WHERE ") + condition
                     + QStringLiteral(" ORDER BY b.UnitSign, b.ListNo, b.ANo"),
                 params);
    lines.open();
}

// Has a condition of its own, without the "b" alias: kind, format and shop in the range play no
// part here.
void OpenVoucherPrintRows(platform::DataSet &rows, platform::db::Connection &db, const BillPrintRange &range)
{
    rows.close();
    QString sql = QStringLiteral("SELECT * FROM Voucher WHERE ADate >= ? AND ADate <= ?");
    QVariantList params{range.firstDate, range.lastDate};
    if (!range.allBills) {
        sql += QStringLiteral(" AND VoucherNo >= ? AND VoucherNo <= ?");
        params << range.fromNo << range.toNo;
    }
    rows.setConnection(&db);
    rows.setSql(sql + QStringLiteral(" ORDER BY VoucherNo, Id"), params);
    rows.open();
}

void OpenFixedCardPrintRows(platform::DataSet &rows, platform::db::Connection &db, const CardPrintRange &range)
{
    rows.close();
    QString sql = CardSelect;
    QVariantList params;
    // Either the period or the code range applies, never both: a range of codes is not limited to
    // the year and period. The year is bound as text, the period as a number.
    if (range.allCards) {
        sql += QStringLiteral(" AND c.FCardYear = ? AND c.Period = ?");
        params << QString::number(range.year) << range.period;
    } else {
        sql += QStringLiteral(" AND c.FixedCardCode >= ? AND c.FixedCardCode <= ?");
        params << range.fromCode << range.toCode;
    }
    rows.setConnection(&db);
    rows.setSql(sql + QStringLiteral(" ORDER BY c.FixedCardCode"), params);
    rows.open();
}

void OpenBillPrintFields(platform::DataSet &lines, platform::db::Connection &db, const QString &kind)
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(kind);
    lines.close();
    if (!group)
        return;
    lines.setConnection(&db);
    // A condition that is never true yields the columns without any rows. CardSelect has its WHERE
    // already and so takes AND; the other statements need a WHERE.
    if (*group == PrintGroup::Vouchers)
        lines.setSql(QStringLiteral("SELECT * FROM Voucher WHERE 1 = 0"));
    else if (*group == PrintGroup::FixedCards)
        lines.setSql(CardSelect + QStringLiteral(" AND 1 = 0"));
    else
        lines.setSql(selectText(*group) + QStringLiteral(" WHERE 1 = 0"));
    lines.open();
}
