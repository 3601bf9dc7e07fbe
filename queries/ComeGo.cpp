/*
 * Rebuilds one workstation's partner ledger from the bill tables and reconciles its lines.
 * Proc_ComeGo fills ComeGoList and sums it into ComeGoAssay; AutoCrossOff then marks the balanced
 * groups, and CopyOverLimitFlags fills in the flags that the rebuild left at 0. PrepareComeGo runs
 * the three in that order. ToggleSelection and ManualAdjustmentRefusal work on the selection marks
 * of the same rows, which the next rebuild discards. Every statement on the two tables is
 * restricted to the computer name, so workstations don't disturb each other's ledgers.
 */
#include "queries/ComeGo.h"

#include "core/BillKinds.h"
#include "core/TextHelpers.h"
#include "platform/money/Currency.h"

#include <QDate>
#include <QMap>

using platform::Currency;
using platform::db::Connection;

namespace {

// One branch of the ledger: the bills of a table's kinds grouped per bill,
// with the debit and credit expressions over the group. Header values that
// every line repeats (MoneySum, Poundage) are taken once, as their maximum.
struct LedgerBranch
{
    const char *table;
    const char *kinds;
    const char *side;
    const char *debit;
    const char *credit;
};

// String literals that the compiler joins with their neighbours inside the table below, hence
// macros and not constants. GOODS sums over the lines: 100 less 10 and 50 less 0 give 140. PAID
// must not be summed: three lines that each repeat a MoneySum of 80 would give 240.
#define GOODS "SUM(COALESCE(PaymentAndTax, 0) - COALESCE(AgioSum, 0))"
#define PAID "MAX(COALESCE(MoneySum, 0))"
#define POUNDAGE "MAX(COALESCE(Poundage, 0))"
#define AMOUNT "SUM(COALESCE(PaymentAndTax, 0))"

// A receivable is debit less credit, a payable credit less debit. A 'XSD' bill with goods of 140
// and 100 paid leaves 140 - 100 = 40 open; the same figures on a 'XSTHD' bill swap columns and
// give -40. A kind missing from this table never reaches the ledger.
const LedgerBranch Branches[] = {
    // receivables
    { "SellFade", "'XSD', 'ZYXSD', 'JCZXSD'", "1", GOODS, PAID },
    { "SellFade", "'XSTHD'", "1", PAID, GOODS },
    { "Trust", "'STJSD'", "1", GOODS, PAID },
    { "Trust", "'WTJSD'", "1", GOODS " - " POUNDAGE, PAID },
    { "Getpayment", "'SKD', 'YSD'", "1", "0", AMOUNT },
    { "IncomeCost", "'YSZKZJD'", "1", AMOUNT, "0" },
    { "IncomeCost", "'YSZKJSD'", "1", "0", AMOUNT },
    // payables
    { "StockFade", "'JHD', 'ZYJHD', 'JRZJHD'", "2", PAID, GOODS " + " POUNDAGE },
    { "StockFade", "'JHTHD'", "2", GOODS, PAID },
    { "Getpayment", "'FKD', 'YFD'", "2", AMOUNT, "0" },
    { "IncomeCost", "'YFZKZJD'", "2", "0", AMOUNT },
    { "IncomeCost", "'YFZKJSD'", "2", AMOUNT, "0" },
};

#undef GOODS
#undef PAID
#undef POUNDAGE
#undef AMOUNT

const QString LedgerColumns = QStringLiteral(
    "ComputerName, UnitSign, UnitCode, WlSign, ListType, ListNo, HappenDate, Docket, DeptCode, PersonnelCode, Sign, "
    "DebitMoney, CreditMoney");

// Selects the columns in the order of LedgerColumns, which the INSERT relies on; change both
// together. The only placeholder is the computer name. Unit is part of the grouping, so a bill
// whose lines name two partners gives one ledger line for each.
QString branchSelect(const LedgerBranch &branch)
{
    return QStringLiteral("SELECT ?, COALESCE(UnitSign, 0), Unit, '%1', ListType, ListNo, MIN(HappenDate), MIN(Docket), "
                          "MIN(Dept), MIN(Clerk), MIN(Sign), %2, %3 FROM %4 "
                          "WHERE Lsbz = 1 AND %5 AND Unit IS NOT NULL AND Unit <> '' AND ListType IN (%6) "
                          "GROUP BY COALESCE(UnitSign, 0), ListType, ListNo, Unit")
        .arg(QLatin1String(branch.side), QLatin1String(branch.debit), QLatin1String(branch.credit),
            QLatin1String(branch.table), FormalBillsFilter, QLatin1String(branch.kinds));
}

// The opening balances are dated the day before the first period, so they
// come before every bill.
QString openingDate(Connection &db)
{
    // Only the first ten characters are parsed, which drops a time part. A first period starting
    // on 1 January gives 31 December; with no readable period the result is an empty string.
    const QDate first = QDate::fromString(
        db.scalar(QStringLiteral("SELECT MIN(FirstDate) FROM PeriodSet")).toString().trimmed().left(10), Qt::ISODate);
    return first.isValid() ? first.addDays(-1).toString(Qt::ISODate) : QString();
}

// Takes the first three bound values of a WHERE clause, in this order: computer, shop, side.
const QString SideOfLine = QStringLiteral("ComputerName = ? AND UnitSign = ? AND WlSign = ?");

} // namespace

void Proc_ComeGo(Connection &db, const QString &computer)
{
    const QString opening = openingDate(db);
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM ComeGoList WHERE ComputerName = ?"), { computer });
    db.exec(QStringLiteral("DELETE FROM ComeGoAssay WHERE ComputerName = ?"), { computer });

    const QString insert = QStringLiteral("INSERT INTO ComeGoList (") + LedgerColumns + QStringLiteral(") ");
    // Opening balances get shop 0, an empty kind and number 0, so only the partner code and the
    // side tell them apart. Being under shop 0, they take part only in a cross-off for shop 0.
    // Zero balances are left out, negative ones kept.
    db.exec(insert
            + QStringLiteral("SELECT ?, 0, Code, '1', '', 0, ?, '期初应收', '', '', '', Qian, 0 FROM Initializtion "
                             "WHERE Type = 'OughtInOut' AND Code <> '' AND COALESCE(Qian, 0) <> 0"),
        { computer, opening });
    db.exec(insert
            + QStringLiteral("SELECT ?, 0, Code, '2', '', 0, ?, '期初应付', '', '', '', 0, MoneyOut FROM Initializtion "
                             "WHERE Type = 'OughtInOut' AND Code <> '' AND COALESCE(MoneyOut, 0) <> 0"),
        { computer, opening });
    for (const LedgerBranch &branch : Branches)
        db.exec(insert + branchSelect(branch), { computer });

    // Settlement numbers given on any workstation; the marks start afresh.
    db.exec(QStringLiteral(
                "UPDATE ComeGoList SET FootNo = COALESCE((SELECT F.FootNo FROM ComeGoFootNo F "
                "WHERE F.UnitSign = ComeGoList.UnitSign AND F.WlSign = ComeGoList.WlSign "
                "AND F.ListType = ComeGoList.ListType AND F.ListNo = ComeGoList.ListNo "
                "AND F.UnitCode = ComeGoList.UnitCode), '') WHERE ComputerName = ?"),
        { computer });

    // One total row per partner, shop, department and person. The left join keeps partners without
    // a limit and gives them 0. It counts on at most one ComeGoLimit row per partner, as a second
    // would double the sums. RecFull and PayFull start at 0 until CopyOverLimitFlags runs.
    db.exec(QStringLiteral(
                "INSERT INTO ComeGoAssay (ComputerName, UnitCode, UnitSign, DeptCode, PersonnelCode, AccountRec, "
                "AccountPay, RecUpLim, PayUpLim, RecFull, PayFull) "
                "SELECT ?, L.UnitCode, L.UnitSign, L.DeptCode, L.PersonnelCode, "
                "SUM(CASE WHEN L.WlSign = '1' THEN L.DebitMoney - L.CreditMoney ELSE 0 END), "
                "SUM(CASE WHEN L.WlSign = '2' THEN L.CreditMoney - L.DebitMoney ELSE 0 END), "
                "COALESCE(MAX(M.RecUpLim), 0), COALESCE(MAX(M.PayUpLim), 0), 0, 0 "
                "FROM ComeGoList L LEFT JOIN ComeGoLimit M ON M.UnitCode = L.UnitCode WHERE L.ComputerName = ? "
                "GROUP BY L.UnitCode, L.UnitSign, L.DeptCode, L.PersonnelCode"),
        { computer, computer });
    transaction.commit();
}

// For each open line, the subquery sums all lines not yet crossed off that share its partner and
// settlement number. With number 7, a debit of 100 against credits of 60 and 40 balances, and all
// three are marked. If the second credit were 39.99, none would be. Lines with neither debit nor
// credit don't count in the sums but are marked along with their group.
void AutoCrossOff(Connection &db, const QString &computer, int unitSign, const QString &side)
{
    platform::db::Transaction transaction(db);
    // Sums are rounded to the money type's four decimals, so SQLite's binary
    // floating point compares as exactly as PostgreSQL's numeric.
    // A group without any money line sums to null and balances nothing. The
    // lines are marked 2 first and still count in the groups of the lines
    // after them (SQLite sees its own updates while it runs one), then 1.
    db.exec(QStringLiteral(
                "UPDATE ComeGoList SET CrossSign = 2 WHERE ComputerName = ? AND UnitSign = ? AND WlSign = ? "
                "AND CrossSign = 0 AND (SELECT ROUND(SUM(G.CreditMoney), 4) = ROUND(SUM(G.DebitMoney), 4) "
                "FROM ComeGoList G WHERE G.ComputerName = ComeGoList.ComputerName "
                "AND G.UnitSign = ComeGoList.UnitSign AND G.WlSign = ComeGoList.WlSign AND G.CrossSign <> 1 "
                "AND TRIM(G.UnitCode) = TRIM(ComeGoList.UnitCode) AND TRIM(G.FootNo) = TRIM(ComeGoList.FootNo) "
                "AND (G.DebitMoney <> 0 OR G.CreditMoney <> 0))"),
        { computer, unitSign, side });
    // Turns the interim mark 2 into the final 1. Both updates share a transaction, so a failure
    // between them leaves no line at 2.
    db.exec(QStringLiteral("UPDATE ComeGoList SET CrossSign = 1 WHERE ") + SideOfLine
            + QStringLiteral(" AND CrossSign = 2"),
        { computer, unitSign, side });
    transaction.commit();
}

void ClearSelection(Connection &db, const QString &computer, int unitSign, const QString &side)
{
    db.exec(QStringLiteral("UPDATE ComeGoList SET SelectedSign = 0 WHERE ") + SideOfLine + QStringLiteral(
                " AND SelectedSign <> 0"),
        { computer, unitSign, side });
}

void CopyOverLimitFlags(Connection &db, const QString &computer)
{
    // The view is matched by partner and computer only, so all of a partner's rows get the same
    // flags, whatever their shop, department or person. A partner the view doesn't list gets 0.
    db.exec(QStringLiteral(
                "UPDATE ComeGoAssay SET "
                "RecFull = COALESCE((SELECT V.RecFull FROM View_ComeGoAssayFull V WHERE V.UnitCode = ComeGoAssay.UnitCode "
                "AND V.ComputerName = ComeGoAssay.ComputerName), 0), "
                "PayFull = COALESCE((SELECT V.PayFull FROM View_ComeGoAssayFull V WHERE V.UnitCode = ComeGoAssay.UnitCode "
                "AND V.ComputerName = ComeGoAssay.ComputerName), 0) "
                "WHERE ComputerName = ?"),
        { computer });
}

void PrepareComeGo(Connection &db, const QString &computer, int unitSign, const QString &side)
{
    // The outer transaction spans the steps, two of which open their own, so Transaction has to
    // bear nesting. The ledger must come first because the other steps only update its rows.
    platform::db::Transaction transaction(db);
    Proc_ComeGo(db, computer);
    AutoCrossOff(db, computer, unitSign, side);
    CopyOverLimitFlags(db, computer);
    transaction.commit();
}

std::optional<QString> ManualAdjustmentRefusal(Connection &db, const QString &computer, int unitSign, const QString &side)
{
    // Debit and credit sums per trimmed partner code. The number of keys then tells no selection
    // (0) from a mixed one (2 or more).
    QMap<QString, std::pair<Currency, Currency>> sums;
    for (const auto &row : db.select(QStringLiteral("SELECT UnitCode, DebitMoney, CreditMoney FROM ComeGoList WHERE ")
                 + SideOfLine + QStringLiteral(" AND SelectedSign = 1"),
             { computer, unitSign, side })) {
        auto &sum = sums[row.value(0).toString().trimmed()];
        sum.first += Currency::fromVariant(row.value(1));
        sum.second += Currency::fromVariant(row.value(2));
    }
    if (sums.isEmpty())
        return QStringLiteral("请您选中单据！");
    if (sums.size() > 1)
        return QStringLiteral("您选择的单据的单位编码不同！请重新选择！");
    const Currency difference = sums.first().first - sums.first().second;
    const Currency tolerance = Currency::fromString(QStringLiteral("0.001"));
    // Both signs are tested, so it doesn't matter which side is larger. A difference of 0.0009
    // passes, one of exactly 0.0010 is refused.
    if (difference >= tolerance || -difference >= tolerance)
        return QStringLiteral("结果不符合勾对条件！请重新选择！");
    return std::nullopt;
}

std::optional<QString> ToggleSelection(Connection &db, const QString &computer, int workingShop, int lineShop,
    const QString &side, const QString &unitCode, const QString &listType, int listNo)
{
    // Every partner's opening line has kind '' and number 0: the partner
    // tells them apart.
    const QString line = QStringLiteral(" WHERE ") + SideOfLine
        + QStringLiteral(" AND TRIM(UnitCode) = ? AND ListType = ? AND ListNo = ?");
    // The order follows the placeholders in the WHERE clause. The kind of an opening line is
    // empty, and a null bound in its place would equal nothing in SQL, hence NotNullText.
    const QVariantList key { computer, lineShop, side, NotNullText(unitCode.trimmed()), NotNullText(listType), listNo };
    const auto rows = db.select(QStringLiteral("SELECT SelectedSign, CrossSign FROM ComeGoList") + line, key);
    if (rows.empty() || rows.front().value(1).toInt() != 0)
        return std::nullopt; // a crossed-off line ignores the click
    const bool selected = rows.front().value(0).toInt() != 0;
    // Checked only after the crossed-off test, so a click on a crossed-off line of another shop
    // stays silent. The message depends on whether the click would clear the mark or set it.
    if (lineShop != workingShop)
        return selected ? QStringLiteral("您无权撤销分店的勾对标志！") : QStringLiteral("您无权对分店进行勾对！");
    // The new mark goes in front of the key values because the placeholder in SET comes before
    // those in WHERE.
    db.exec(QStringLiteral("UPDATE ComeGoList SET SelectedSign = ?") + line, QVariantList { selected ? 0 : 1 } + key);
    return std::nullopt;
}

std::optional<QString> SettlementEditRefusal(int workingShop, int lineShop)
{
    if (workingShop != lineShop)
        return QStringLiteral("您无权对分店进行勾对！");
    return std::nullopt;
}
