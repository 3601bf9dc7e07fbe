/*
 * Fills and reads Draft, the per-computer snapshot of bill headers behind the bill browser.
 * Proc_BillFind collapses the lines of the bill tables into one row per bill through
 * BillHeaderSelect and stores them under the computer's name. The list functions wrap those rows,
 * or a live header select, into a statement for display. Ticks written by SetDraftTick come back
 * from TickedDrafts as BillRef values, from which BillRowsCondition addresses the stored bill rows
 * again. Proc_BillFind has to run before Draft is listed or ticked, and a new run resets the
 * ticks.
 */
#include "queries/BillFind.h"

#include "core/BillEngine.h"
#include "core/BillKinds.h"
#include "platform/app/AppError.h"

#include <algorithm>

using platform::db::Connection;

namespace {

// Serves as both the insert list and the select list when Draft is filled, so each name here must
// also be a column alias in BillHeaderSelect.
const QString DraftColumns = QStringLiteral(
    "UnitSign, ListType, ListNo, HappenDate, Docket, Clerk, Checker, Lister, Sign, RedNo, TableName");

// The code a row is listed under: the halves of a bill of two parts share
// their bill's.
QString listedKindExpression(const QString &table)
{
    if (table != QLatin1String("BorrowLoan"))
        return QStringLiteral("b.ListType");
    // Used in the GROUP BY too, so rows of SPCFDA and SPCFDB with the same shop and number fall
    // into one SPCFDA group instead of two.
    return QStringLiteral("CASE WHEN b.ListType LIKE 'SPCFD%' THEN 'SPCFDA' WHEN b.ListType LIKE 'SPZZD%' "
                          "THEN 'SPZZDB' ELSE b.ListType END");
}

const QStringList &billTables()
{
    // Each name must be known to BillTableNamed; otherwise BillHeaderSelect throws in the middle
    // of filling Draft.
    static const QStringList tables{QStringLiteral("PlanList"),   QStringLiteral("Indent"),
                                    QStringLiteral("StockFade"),  QStringLiteral("SellFade"),
                                    QStringLiteral("Trust"),      QStringLiteral("BorrowLoan"),
                                    QStringLiteral("Getpayment"), QStringLiteral("IncomeCost")};
    return tables;
}

// The list's shown columns over a source of Draft-shaped rows: the clerk's
// and the shop's names looked up, the criteria applied to the source's own
// columns first.
BillStatement shownList(bool withTick, const BillStatement &source, const SqlCondition &where, const QString &order)
{
    BillStatement list;
    // ChooseFlag may be asked for only when the source is Draft, because a header select has no
    // such column.
    list.sql = QStringLiteral("SELECT ") + (withTick ? QStringLiteral("h.ChooseFlag, ") : QString())
        + QStringLiteral("h.HappenDate, h.ListNo, h.ListType, h.Docket, p.PersonnelName AS Clerk, h.Checker, "
                         "h.Lister, h.Sign, h.RedNo, h.UnitSign, s.FullName AS UnitName FROM (SELECT * FROM (")
        + source.sql + QStringLiteral(") f WHERE 1 = 1") + where.text
        + QStringLiteral(") h LEFT JOIN PersonnelFile p ON p.PersonnelCode = h.Clerk "
                         "LEFT JOIN EnterpriseShop s ON s.EnterpriseID = h.UnitSign");
    // The three key columns after the caller's order break ties, so bills of the same date keep a
    // stable sequence.
    if (!order.isEmpty())
        list.sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(", UnitSign, ListType, ListNo");
    // The placeholders are positional: the source's text comes before the criteria, and so must
    // its values.
    list.params = source.params + where.values;
    return list;
}

BillStatement draftRows(const QString &computer, const QString &listType = {})
{
    BillStatement rows{QStringLiteral("SELECT ChooseFlag, ") + DraftColumns
                           + QStringLiteral(" FROM Draft WHERE ComputerName = ?"),
                       {computer}};
    if (!listType.isEmpty()) {
        rows.sql += QStringLiteral(" AND ListType = ?");
        rows.params << listType;
    }
    return rows;
}

} // namespace

BillStatement BillHeaderSelect(const QString &table, const SqlCondition &condition)
{
    // A table name can't be bound as a parameter, so only a name that BillTableNamed recognises is
    // put into the text.
    const std::optional<QString> name = BillTableNamed(table);
    if (!name)
        throw platform::DatabaseError(QStringLiteral("no bill table %1").arg(table));
    const QString kind = listedKindExpression(*name);
    const QString clerk = *name == QLatin1String("PlanList") ? QStringLiteral("b.PlanClerk") : QStringLiteral("b.Clerk");
    BillStatement select;
    // A bill is stored as several rows, and MAX reduces each header column to one value per group.
    // A missing RedNo counts as 0, meaning not reversed. The three-argument arg() fills all places
    // in one pass, so the % signs inside the kind expression are left alone.
    select.sql = QStringLiteral("SELECT b.UnitSign AS UnitSign, %1 AS ListType, b.ListNo AS ListNo, "
                                "MAX(b.HappenDate) AS HappenDate, MAX(b.Docket) AS Docket, MAX(%2) AS Clerk, "
                                "MAX(b.Checker) AS Checker, MAX(b.Lister) AS Lister, MAX(b.Sign) AS Sign, "
                                "MAX(COALESCE(b.RedNo, 0)) AS RedNo, '%3' AS TableName FROM %3 b WHERE b.Lsbz = 1")
                     .arg(kind, clerk, *name)
        + condition.text + QStringLiteral(" GROUP BY b.UnitSign, %1, b.ListNo").arg(kind);
    select.params = condition.values;
    return select;
}

void Proc_BillFind(Connection &db, int mode, const QString &computer, int unitSign)
{
    platform::db::runRepeatingConflicts(db, [&] {
        // The delete and the building of chosen both sit inside the lambda, so a repeated run
        // starts from nothing and neither doubles the rows nor the conditions.
        db.exec(QStringLiteral("DELETE FROM Draft WHERE ComputerName = ?"), {computer});
        SqlCondition chosen;
        if (mode == BillFindDrafts)
            chosen.add(QStringLiteral("UnitSign = ? AND Sign LIKE '%D%'"), {unitSign});
        else if (mode == BillFindFormal)
            chosen.add(QStringLiteral("UnitSign = ? AND ") + FormalBillsFilter, {unitSign});
        for (const QString &table : billTables()) {
            const BillStatement header = BillHeaderSelect(table);
            // The mode's condition tests the grouped header, not single lines. It is appended
            // after arg() has run, and its values come last: computer, header, condition. In mode
            // 20 it is empty and WHERE 1 = 1 stands alone.
            db.exec(QStringLiteral("INSERT INTO Draft (ComputerName, ChooseFlag, %1) SELECT ?, 0, %1 FROM (%2) h "
                                   "WHERE 1 = 1")
                            .arg(DraftColumns, header.sql)
                        + chosen.text,
                    QVariantList{computer} + header.params + chosen.values);
        }
    });
}

BillStatement ListKindBills(int mode, const BillFindKind &kind, const QString &computer, const SqlCondition &where,
                            const QString &order)
{
    // Draft already holds the merged code of a bill of two parts, so the kind's listType alone
    // finds it there.
    if (mode != BillFindAll)
        return shownList(true, draftRows(computer, kind.listType), where, order);
    // The bill table still has the separate halves, so a two-part kind has to ask for both codes,
    // such as SPCFDA and SPCFDB, before they are merged.
    SqlCondition ofKind;
    if (kind.twoParts())
        ofKind.add(QStringLiteral("b.ListType IN (?, ?)"), {kind.baseKind + QLatin1Char('A'), kind.baseKind + QLatin1Char('B')});
    else
        ofKind.add(QStringLiteral("b.ListType = ?"), {kind.listType});
    return shownList(false, BillHeaderSelect(kind.table, ofKind), where, order);
}

BillStatement ListAllBills(int mode, const QString &computer, const SqlCondition &where, const QString &order)
{
    // Mode 20 reads Draft here as well, unlike ListKindBills, and only leaves out the tick column.
    return shownList(mode != BillFindAll, draftRows(computer), where, order);
}

void SetDraftTick(Connection &db, const QString &computer, int unitSign, const QString &listType, int listNo,
                  bool ticked)
{
    db.exec(QStringLiteral("UPDATE Draft SET ChooseFlag = ? WHERE ComputerName = ? AND UnitSign = ? AND ListType = ? "
                           "AND ListNo = ?"),
            {ticked ? 1 : 0, computer, unitSign, listType.trimmed(), listNo});
}

std::vector<BillRef> TickedDrafts(Connection &db, const QString &computer)
{
    std::vector<BillRef> ticked;
    const auto rows = db.select(QStringLiteral("SELECT ListType, ListNo, TableName, UnitSign FROM Draft "
                                               "WHERE ChooseFlag = 1 AND ComputerName = ? "
                                               "ORDER BY UnitSign, ListType, ListNo"),
                                {computer});
    // One bad table name throws away the whole result, so a caller never works on part of the
    // ticked bills.
    for (const auto &row : rows) {
        const std::optional<QString> table = BillTableNamed(row.value(2).toString());
        if (!table)
            throw platform::DatabaseError(
                QStringLiteral("Draft names no bill table: %1").arg(row.value(2).toString()));
        ticked.push_back({row.value(0).toString().trimmed(), row.value(1).toInt(), row.value(3).toInt(), *table});
    }
    return ticked;
}

SqlCondition BillRowsCondition(const BillRef &bill, const QString &prefix)
{
    SqlCondition rows;
    // The listed code is reduced to its base to reach both halves again: SPZZDB with number 12 in
    // shop 0 becomes ListType IN (SPZZDA, SPZZDB), UnitSign 0, ListNo 12.
    const QString base = BaseKindOf(bill.listType);
    if (base == QLatin1String("SPCFD") || base == QLatin1String("SPZZD"))
        rows.add(prefix + QStringLiteral("ListType IN (?, ?)"), {base + QLatin1Char('A'), base + QLatin1Char('B')});
    else
        rows.add(prefix + QStringLiteral("ListType = ?"), {base});
    rows.add(QStringLiteral("%1UnitSign = ? AND %1ListNo = ?").arg(prefix), {bill.unitSign, bill.listNo});
    return rows;
}

bool IsStillDraft(Connection &db, const BillRef &bill)
{
    const SqlCondition rows = BillRowsCondition(bill);
    return db.exists(QStringLiteral("SELECT 1 FROM %1 WHERE Sign LIKE '%D%'").arg(*BillTableNamed(bill.table))
                         + rows.text,
                     rows.values);
}

void RemoveDraftMark(Connection &db, const BillRef &bill)
{
    const std::optional<QString> table = BillTableNamed(bill.table);
    if (!table)
        throw platform::DatabaseError(QStringLiteral("no bill table %1").arg(bill.table));
    const SqlCondition rows = BillRowsCondition(bill);
    // The marks are read inside the repeated body, so another attempt works from the current Sign
    // values. Each row gets a Sign computed from its own old one, addressed by ANo, as the rows of
    // a bill may differ.
    platform::db::runRepeatingConflicts(db, [&] {
        const auto marked = db.select(QStringLiteral("SELECT ANo, Sign FROM %1 WHERE Sign LIKE '%D%'").arg(*table)
                                          + rows.text + QStringLiteral(" ORDER BY ANo"),
                                      rows.values);
        for (const auto &row : marked)
            db.exec(QStringLiteral("UPDATE %1 SET Sign = ? WHERE ANo = ?").arg(*table),
                    {SignWithoutFirstD(row.value(1).toString()), row.value(0)});
    });
}

std::vector<int> EnabledFindKinds(platform::db::Connection &db, int unitSign)
{
    std::vector<int> kinds;
    // Flag2 0 applies to both sorts of shop; 1 selects the head store's rows and 2 a branch's.
    const auto switches = db.select(
        QStringLiteral("SELECT MenuNo, UseFlag FROM ReGroup WHERE Flag = 1 AND Flag2 IN (0, ?) ORDER BY ItemCode"),
        {unitSign == 0 ? 1 : 2});
    for (const auto &row : switches) {
        const BillFindKind *kind = BillFindKindOfMenu(row.value(0).toInt());
        // Menus without a find kind and switched-off rows are passed over. A kind met twice keeps
        // the place of its first enabled row.
        if (!kind || row.value(1).toInt() == 0 || std::find(kinds.begin(), kinds.end(), kind->index) != kinds.end())
            continue;
        kinds.push_back(kind->index);
    }
    return kinds;
}
