/*
 * Builds the SQL text and values for each statement the dialog can run, and opens a dataset on the
 * result. RunListStatement asks ListStatementSql for the statement and stops before touching the
 * dataset when the text is empty. Values travel beside the text and are matched to the question
 * marks by position, so text and values have to be extended in the same order. A column name
 * cannot be bound that way, which is why WageItemColumn checks the wage column against the Wages
 * table before its name is joined into a statement.
 */
#include "printing/ListPrintStatements.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Correlated subqueries that rely on the alias w, which payRows gives to Wages; they cannot be
// used in a statement without it. Being subqueries rather than joins, they leave a row in the
// result with a NULL name when its code has no entry.
const QString PersonAndDept = QStringLiteral(
    "(SELECT PersonnelName FROM PersonnelFile p WHERE p.PersonnelCode = w.PersonnelCode) AS PersonnelName, "
    "(SELECT DeptName FROM DeptFile d WHERE d.DeptCode = w.DeptCode) AS DeptName");

// Must stay a plain list of column names. PaySummary cuts it apart at the commas, so an expression
// with a comma in it would be split into broken pieces.
const QString PayAmounts = QStringLiteral(
    "BasicWages, Prize, OvertimePay, PriceSubsidy, StationSubsidy, TrafficPay, HaircutPay, BkAndNpaperPay, "
    "WelfareCosts, UltimoBalance");

// Makes one SUM per column, for cards under the alias c. With column "Amount" and suffix "1" it
// gives "SUM(c.Amount) AS Amount1"; without a suffix the sum keeps the column's name.
QString summed(const QStringList &columns, const QString &suffix = {})
{
    QStringList parts;
    for (const QString &c : columns)
        parts << QStringLiteral("SUM(c.%1) AS %1%2").arg(c, suffix);
    return parts.join(QStringLiteral(", "));
}

// The amounts totalled by asset groupings "2" to "4". Grouping "1" lists single cards and names
// the same columns itself.
const QStringList AssetAmounts = {QStringLiteral("Amount"),   QStringLiteral("StanMoney"), QStringLiteral("Deprection"),
                                  QStringLiteral("AlterDep"), QStringLiteral("NetWorth"),  QStringLiteral("ClearCost")};

// Prints the group's highest limit, or "无限制" when that is zero or no row has a limit. Limits of
// NULL and 0 give "无限制", while 0 and 5000 give the 5000. The cast makes both branches text, since
// a CASE has one result type.
QString limitText(const QString &column)
{
    return QStringLiteral("CASE WHEN COALESCE(MAX(a.%1), 0) = 0 THEN '无限制' ELSE CAST(MAX(a.%1) AS VARCHAR(30)) END")
        .arg(column);
}

// Chooses the statement by the digit that also picks the template in the key table. Every grouping
// counts only cards with AlterType 1. An unlisted digit gives an empty condition, which the caller
// takes as nothing to run.
SqlCondition assetSummary(const QString &grouping)
{
    const QString from = QStringLiteral(" FROM FixedCard c WHERE c.AlterType = 1");
    // One row per card without totals. It is also the only grouping that selects FixedMethodID,
    // which the report variable FIXEDMETHOD reads.
    if (grouping == QLatin1String("1"))
        return {QStringLiteral(
                    "SELECT (SELECT FixedName FROM FixedList l WHERE l.FixedCode = c.FixedCode) AS FixedName, "
                    "(SELECT SubjectName FROM SubjectFile s WHERE s.SubjectCode = c.SubjectCode) AS SubjectName, "
                    "(SELECT DeptName FROM DeptFile d WHERE d.DeptCode = c.DeptCode) AS DeptName, c.FixedCardCode, "
                    "c.FixedCode, c.SubjectCode, c.MadeIn, c.FixedMethodID, c.FDate, c.DeptCode, c.Amount, c.StanMoney, "
                    "c.Deprection, c.AlterDep, c.NetWorth, c.ClearCost")
                    + from + QStringLiteral(" ORDER BY c.FixedCardCode"),
                {}};
    // The left join keeps cards whose code is not in FixedList. MAX around the name and account
    // only satisfies GROUP BY; the sums count each card once as long as FixedList holds a code
    // once.
    if (grouping == QLatin1String("2"))
        return {QStringLiteral("SELECT c.FixedCode, MAX(l.FixedName) AS FixedName, MAX(l.FixedAccount) AS FixedAccount, ")
                    + summed(AssetAmounts)
                    + QStringLiteral(" FROM FixedCard c LEFT JOIN FixedList l ON l.FixedCode = c.FixedCode "
                                     "WHERE c.AlterType = 1 GROUP BY c.FixedCode ORDER BY c.FixedCode"),
                {}};
    // Groups by the account of the asset's entry in FixedList, not by the card's own SubjectCode.
    // Cards without such an entry fall together in one group with a NULL account.
    if (grouping == QLatin1String("3"))
        return {QStringLiteral("SELECT l.FixedAccount, MAX(s.SubjectName) AS SubjectName, ") + summed(AssetAmounts)
                    + QStringLiteral(" FROM FixedCard c LEFT JOIN FixedList l ON l.FixedCode = c.FixedCode "
                                     "LEFT JOIN SubjectFile s ON s.SubjectCode = l.FixedAccount "
                                     "WHERE c.AlterType = 1 GROUP BY l.FixedAccount ORDER BY l.FixedAccount"),
                {}};
    // The sums carry the suffix 1 here, as in Amount1 and NetWorth1, so a template for this
    // grouping has to use those names.
    if (grouping == QLatin1String("4"))
        return {QStringLiteral("SELECT MAX(d.DeptName) AS DeptName, c.DeptCode, ") + summed(AssetAmounts, QStringLiteral("1"))
                    + QStringLiteral(" FROM FixedCard c LEFT JOIN DeptFile d ON d.DeptCode = c.DeptCode "
                                     "WHERE c.AlterType = 1 GROUP BY c.DeptCode ORDER BY c.DeptCode"),
                {}};
    return {};
}

} // namespace

// Text and values for one statement. Only the fields of the input that the statement uses matter;
// the rest may stay at their defaults.
SqlCondition ListStatementSql(ListStatement statement, const ListStatementInput &input)
{
    // Stands in when no request is given. It is static so that the reference below stays valid,
    // and its fields are the defaults of a new request.
    static const ListPrintRequest none;
    const ListPrintRequest &request = input.request ? *input.request : none;
    // The wage statements take the form mode as the number of the pay run. This is the single
    // value for the single question mark in payRows.
    const QVariantList payRun{input.formMode};
    const QString payRows = QStringLiteral(" FROM Wages w WHERE w.WagesListID = ? ORDER BY w.PersonnelCode");
    switch (statement) {
    case ListStatement::PartnerSummary: {
        // One row per partner, as the window totals its rows of every shop,
        // department and clerk.
        SqlCondition sql{QStringLiteral("SELECT a.UnitCode AS CorpCode, "
                                        "(SELECT MIN(CorpName) FROM CorpFile f WHERE f.CorpCode = a.UnitCode) AS Unit, "
                                        "SUM(a.AccountRec) AS AccountRec, SUM(a.AccountPay) AS AccountPay, ")
                             + limitText(QStringLiteral("RecUpLim")) + QStringLiteral(" AS RecUpLimit, ")
                             + limitText(QStringLiteral("PayUpLim"))
                             + QStringLiteral(" AS PayUpLimit, MAX(a.RecFull) AS RecFull, MAX(a.PayFull) AS PayFull "
                                              "FROM ComeGoAssay a WHERE 1 = 1"),
                         {}};
        // The "1 = 1" in the text gives these conditions a WHERE to follow even if nothing comes
        // before them. The order of the calls fixes the order of the values.
        sql.add(request.PartnerFilter).add(request.ExtraCondition);
        sql.add(QStringLiteral("a.ComputerName = ?"), {input.computerName});
        // Has to wait until the last WHERE condition has been added, because nothing can be
        // appended to WHERE after it.
        sql.text += QStringLiteral(" GROUP BY a.UnitCode");
        // These conditions test the partner's totals, which exist only after grouping, so they
        // belong in HAVING and not in WHERE.
        if (!request.PartnerTotalsCondition.isEmpty()) {
            // " AND a AND b" becomes " HAVING a AND b".
            sql.text += QStringLiteral(" HAVING ") + request.PartnerTotalsCondition.text.mid(QStringLiteral(" AND ").size());
            // Appended last because the question marks of HAVING stand after those of WHERE.
            sql.values += request.PartnerTotalsCondition.values;
        }
        sql.text += QStringLiteral(" ORDER BY a.UnitCode");
        return sql;
    }
    case ListStatement::PartnerDetail: {
        SqlCondition sql{QStringLiteral("SELECT UnitCode, HappenDate, ListType, ListNo, Unit, Docket, RecDebitMoney, "
                                        "RecCreditMoney, PayDebitMoney, PayCreditMoney FROM ComeGoAssayView "
                                        "WHERE UnitCode = ?"),
                         {request.PartnerCode}};
        // The partner code is already the first value for the question mark in the text; the
        // conditions added here follow it, and the ordering comes after them all.
        sql.add(request.ExtraCondition);
        sql.add(QStringLiteral("ComputerName = ?"), {input.computerName});
        sql.text += QStringLiteral(" ORDER BY HappenDate, ListNo");
        return sql;
    }
    case ListStatement::PaySlips:
        return {QStringLiteral("SELECT ") + PersonAndDept
                    + QStringLiteral(", LengthOfService, PayAccountNum, OvertimeHrNum, AgentBank, WagesListID, DeptCode, "
                                     "PersonnelCode, ")
                    + PayAmounts
                    + QStringLiteral(", SickleaveDay, SickleaveDeduct, AffairleaveDay, AffairleaveDeduct, Imprest, "
                                     "AccountPayable, RealizationPay")
                    + payRows,
                payRun};
    case ListStatement::PaySheet:
        return {QStringLiteral("SELECT ") + PersonAndDept + QStringLiteral(", WagesListID, DeptCode, PersonnelCode, ")
                    + PayAmounts
                    + QStringLiteral(", SickleaveDeduct, AffairleaveDeduct, Imprest, AccountPayable, RealizationPay")
                    + payRows,
                payRun};
    case ListStatement::PaySummary: {
        // Works on a copy because remove() changes the string. Without the spaces, "BasicWages,
        // Prize" splits into "BasicWages" and "Prize", names that can be used directly.
        QStringList amounts = QString(PayAmounts).remove(QLatin1Char(' ')).split(QLatin1Char(','));
        amounts << QStringLiteral("SickleaveDeduct") << QStringLiteral("AffairleaveDeduct") << QStringLiteral("Imprest")
                << QStringLiteral("AccountPayable") << QStringLiteral("RealizationPay");
        QStringList parts;
        // A NULL amount becomes 0 under its own name, as in "COALESCE(Prize, 0) AS Prize", so the
        // template still finds the column.
        for (const QString &a : amounts)
            parts << QStringLiteral("COALESCE(%1, 0) AS %1").arg(a);
        return {QStringLiteral("SELECT ") + PersonAndDept + QStringLiteral(", DeptCode, PersonnelCode, ")
                    + parts.join(QStringLiteral(", ")) + payRows,
                payRun};
    }
    case ListStatement::CashDenomination:
        // Without a column name the select list would hold two commas in a row and be invalid, so
        // nothing is run.
        if (input.wageItemColumn.isEmpty())
            return {};
        // The column name is joined into the text as it is, so it should come from WageItemColumn.
        // The result keeps that name, and PRODATA is read by it.
        return {QStringLiteral("SELECT ") + PersonAndDept + QStringLiteral(", ") + input.wageItemColumn
                    + QStringLiteral(", DeptCode, PersonnelCode, HundredYuan, FiveTenYuan, TwoTenYuan, TenYuan, "
                                     "FiveYuan, TwoYuan, OneYuan, FiveJiao, TwoJiao, OneJiao, FiveCent, TwoCent, OneCent")
                    + payRows,
                payRun};
    case ListStatement::AssetSummary:
        return assetSummary(input.firstCaption);
    case ListStatement::PayListCatalogue:
        return {QStringLiteral("SELECT w.WagesListName, w.AccountData, w.UserID, "
                               "(SELECT PersonnelName FROM PersonnelFile p WHERE p.PersonnelCode = w.UserID) "
                               "AS PersonnelName FROM WagesList w"),
                {}};
    case ListStatement::AssetCardList:
        // The kind is bound as the AlterType, so the same number decides which cards are listed
        // and, through the key table, which template shows them.
        return {QStringLiteral("SELECT c.FixedCardCode, c.FixedCode, "
                               "(SELECT FixedName FROM FixedList l WHERE l.FixedCode = c.FixedCode) AS FixedName, "
                               "c.FDate, c.CUTDate, c.UserID, "
                               "(SELECT PersonnelName FROM PersonnelFile p WHERE p.PersonnelCode = c.UserID) "
                               "AS PersonnelName FROM FixedCard c WHERE c.AlterType = ? ORDER BY c.FixedCardCode"),
                {request.AssetListKind}};
    case ListStatement::CallerStatement:
        // Passed on unchanged. The caller is responsible for giving as many values as the text has
        // question marks; an empty text runs nothing.
        return {request.StatementSql, request.StatementValues};
    case ListStatement::None:
        break;
    }
    return {};
}

// Turns a caption into a column name in two steps: look the caption up in ViewField, then confirm
// that Wages has such a column. If several entries share the caption, the first one returned is
// used.
QString WageItemColumn(platform::db::Connection &db, const QString &itemCaption)
{
    const platform::db::Rows rows =
        db.select(QStringLiteral("SELECT FieldName FROM ViewField WHERE ViewFieldDesc = ?"), {itemCaption});
    // An unknown caption gives an empty name, which in turn makes the cash denomination statement
    // run nothing.
    if (rows.empty())
        return {};
    const QString name = rows.front().value(0).toString().trimmed();
    // The name becomes part of a statement: only a real column of Wages may.
    const QSqlRecord columns = db.exec(QStringLiteral("SELECT * FROM Wages WHERE 1 = 0")).record();
    // The query returns no rows, but its record still describes the columns. Case is ignored, and
    // the spelling from ViewField is what is returned.
    for (int i = 0; i < columns.count(); ++i) {
        if (columns.fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// Replaces whatever the dataset held. The result tells whether a statement was opened, not whether
// it found any rows.
bool RunListStatement(platform::DataSet &rows, platform::db::Connection &db, ListStatement statement,
                      const ListStatementInput &input)
{
    const SqlCondition sql = ListStatementSql(statement, input);
    // Leaves before the dataset is closed, so its connection, statement and rows are untouched
    // when there is nothing to run.
    if (sql.text.isEmpty())
        return false;
    // The old result is closed before the connection and statement are exchanged; the new ones
    // take effect with open().
    rows.close();
    rows.setConnection(&db);
    rows.setSql(sql.text, sql.values);
    rows.open();
    return true;
}
