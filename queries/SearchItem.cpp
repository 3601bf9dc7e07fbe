/*
 * Carries report criteria from the shared search variables to the SQL that filters bill lines.
 * CurrentReportCriteria gathers them, GetSearchItemExec stores them as the single SearchItem row
 * of a key, ReadSearchItem fetches them back and SearchCriteria turns them into condition text
 * with bound values. RemoveResultRows clears the key's criteria and results again. The fields are
 * passed by position, so the row type, both statements and both initialisers must keep one order.
 */
#include "queries/SearchItem.h"

#include "core/ReportCriteria.h"

#include <QSqlRecord>

using platform::db::Connection;

SearchItemRow CurrentReportCriteria(const QString &kind)
{
    // An empty bill kind is stored as "Z", which SearchCriteria handles as "everything but
    // drafts".
    return {kind,         ReportDateFrom,  ReportDateTo, SearchWare,   SearchCorp,    SearchDept,
            SearchClerk,  SearchSRoom,     SearchInOutCode, SearchMoney, SearchLister, SearchDocket,
            SearchAddSay, SearchBillKind.isEmpty() ? QStringLiteral("Z") : SearchBillKind, SearchShop};
}

void GetSearchItemExec(Connection &db, const QString &key, const SearchItemRow &c)
{
    // Deleting first keeps one row per key, which ReadSearchItem relies on when it takes the first
    // row; the transaction keeps the two steps together.
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM SearchItem WHERE ComputerName = ?"), {key});
    db.exec(QStringLiteral("INSERT INTO SearchItem (ComputerName, Kind, DateFrom, DateTo, Ware, Corp, Dept, Clerk, "
                           "SRoom, InOutCode, Money, Lister, Docket, AddSay, BillKind, Shop) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {key, c.kind, c.dateFrom, c.dateTo, c.ware, c.corp, c.dept, c.clerk, c.sroom, c.inOutCode, c.money,
             c.lister, c.docket, c.addSay, c.billKind, c.shop});
    transaction.commit();
}

std::optional<SearchItemRow> ReadSearchItem(Connection &db, const QString &key)
{
    const auto rows = db.select(QStringLiteral("SELECT Kind, DateFrom, DateTo, Ware, Corp, Dept, Clerk, SRoom, "
                                               "InOutCode, Money, Lister, Docket, AddSay, BillKind, Shop "
                                               "FROM SearchItem WHERE ComputerName = ?"),
                                {key});
    if (rows.empty())
        return std::nullopt;
    const auto &r = rows.front();
    // A NULL column reads as an empty text, the same as a criterion left blank. The indexes follow
    // the SELECT, from 0 for Kind to 14 for Shop.
    auto text = [&r](int i) { return r.value(i).toString(); };
    return SearchItemRow{text(0), text(1), text(2),  text(3),  text(4),  text(5),  text(6), text(7),
                         text(8), text(9), text(10), text(11), text(12), text(13), text(14)};
}

// Each table named must have a ComputerName column; rows under other keys are left alone.
void RemoveResultRows(Connection &db, const QString &key, const QStringList &resultTables)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM SearchItem WHERE ComputerName = ?"), {key});
    // The table names are the windows' own constants, never typed text.
    for (const QString &table : resultTables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE ComputerName = ?").arg(table), {key});
    transaction.commit();
}

namespace {

// The name of a code column's master row, empty when the code has none.
QString NameOf(const QString &table, const QString &codeColumn, const QString &nameColumn, const QString &lineColumn)
{
    // MIN makes the lookup yield one value even if the code occurs twice.
    return QStringLiteral("COALESCE((SELECT MIN(m.%3) FROM %1 m WHERE m.%2 = %4), '')")
        .arg(table, codeColumn, nameColumn, lineColumn);
}

// The typed text is tried on the line's code and on the name found for it, so the user may enter
// either.
SqlCondition CodeOrName(const QString &typed, const QString &lineColumn, const QString &table,
                        const QString &codeColumn, const QString &nameColumn)
{
    return ContainsAnyCondition({QStringLiteral("COALESCE(%1, '')").arg(lineColumn),
                                 NameOf(table, codeColumn, nameColumn, lineColumn)},
                                typed);
}

} // namespace

// The alias must be the one the caller gives its line source; an empty alias leaves the column
// names bare. Each add brings its text together with its values, so markers and values stay in
// step. The kind field sets no condition.
SqlCondition SearchCriteria(const SearchItemRow &c, const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    SqlCondition condition;
    // The lower bound needs no cutting: as text, a day with a time sorts after the bare day and so
    // passes.
    if (!c.dateFrom.isEmpty())
        condition.add(a + QStringLiteral("HappenDate >= ?"), {c.dateFrom});
    if (!c.dateTo.isEmpty())
        // Dates may carry a time of day; the whole last day counts.
        condition.add(QStringLiteral("SUBSTR(%1HappenDate, 1, 10) <= ?").arg(a), {c.dateTo});
    // COALESCE matters for the negated form below: with a NULL sign NOT (...) would be NULL too,
    // and the line would be lost instead of counting as no draft.
    const QString draft = QStringLiteral("COALESCE(%1Sign, '') LIKE '%D%'").arg(a);
    // "C" takes drafts only, "Q" sets no condition and so takes both; other values, the empty one
    // included, take all but drafts.
    if (c.billKind == QLatin1String("C"))
        condition.add(draft);
    else if (c.billKind != QLatin1String("Q"))
        condition.add(QStringLiteral("NOT (") + draft + QLatin1Char(')'));
    if (!c.shop.isEmpty()) {
        bool ok = false;
        const int shop = c.shop.toInt(&ok);
        // A failed toInt gives 0, which could match lines stored with shop 0, so a text that is no
        // number is compared as -1 instead.
        condition.add(a + QStringLiteral("UnitSign = ?"), {ok ? shop : -1});
    }
    condition.add(CodeOrName(c.ware, a + QStringLiteral("WareCode"), QStringLiteral("WareFile"),
                             QStringLiteral("WareCode"), QStringLiteral("WareName")));
    condition.add(CodeOrName(c.corp, a + QStringLiteral("Unit"), QStringLiteral("CorpFile"),
                             QStringLiteral("CorpCode"), QStringLiteral("CorpName")));
    condition.add(CodeOrName(c.dept, a + QStringLiteral("Dept"), QStringLiteral("DeptFile"),
                             QStringLiteral("DeptCode"), QStringLiteral("DeptName")));
    condition.add(CodeOrName(c.clerk, a + QStringLiteral("Clerk"), QStringLiteral("PersonnelFile"),
                             QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName")));
    // Clerk and lister are both looked up in PersonnelFile, each through its own line column.
    condition.add(CodeOrName(c.lister, a + QStringLiteral("Lister"), QStringLiteral("PersonnelFile"),
                             QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName")));
    condition.add(CodeOrName(c.sroom, a + QStringLiteral("StorageCode"), QStringLiteral("StoreRoomFile"),
                             QStringLiteral("StoreRoomCode"), QStringLiteral("StoreRoomName")));
    condition.add(CodeOrName(c.inOutCode, a + QStringLiteral("InOutCode"), QStringLiteral("InOutFile"),
                             QStringLiteral("InOutCode"), QStringLiteral("InOutName")));
    condition.add(CodeOrName(c.money, a + QStringLiteral("MoneyType"), QStringLiteral("MoneyFile"),
                             QStringLiteral("MoneyCode"), QStringLiteral("MoneyName")));
    // Docket and AddSay are free texts without a master table, so only the line's own column is
    // searched.
    condition.add(ContainsCondition(QStringLiteral("COALESCE(%1Docket, '')").arg(a), c.docket));
    condition.add(ContainsCondition(QStringLiteral("COALESCE(%1AddSay, '')").arg(a), c.addSay));
    return condition;
}
