/*
 * Turns the wage rows of one run into tables of display texts. The breakdown, sheet and tax return
 * each build a SELECT and a matching column list, which readTable pairs by position and cellText
 * formats by column type. WageSummary reads its query itself, because it adds up amounts as
 * Currency before formatting them. Column names supplied by callers are checked before they are
 * joined into SQL, and a refused one throws DatabaseError before the query runs.
 */
#include "wages/WageReports.h"

#include "platform/app/AppError.h"
#include "platform/money/Currency.h"

#include <QMap>

using platform::Currency;

namespace wages {

namespace {

// Completes a SELECT that uses the aliases w, d and p, and takes the run as its one parameter. The
// inner joins drop wage rows whose department or person has no record.
const QString WagesFrom = QStringLiteral(
    " FROM DeptFile d INNER JOIN Wages w ON d.DeptCode = w.DeptCode "
    "INNER JOIN PersonnelFile p ON w.PersonnelCode = p.PersonnelCode WHERE w.WagesListID = ? ORDER BY w.WagesID");

bool isKeyColumn(const QString &field)
{
    for (const char *key : { "DeptCode", "DeptName", "PersonnelCode", "PersonnelName" })
        if (field.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Names come from the master tables and codes from the wage row itself, so a code is still there
// when the LEFT JOIN in WageSummary finds no person.
QString keyExpression(const QString &field)
{
    if (field.compare(QLatin1String("DeptName"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("d.DeptName");
    if (field.compare(QLatin1String("PersonnelName"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("p.PersonnelName");
    return QStringLiteral("w.") + field;
}

// Column names cannot be bound as parameters, so they go into the statement as text. Checking them
// against the known item columns first keeps other text out; with numeric set, text columns are
// refused too.
void requireItem(const QString &field, bool numeric)
{
    const auto type = ItemColumnType(field);
    if (!type || (numeric && *type == ColumnType::Text))
        throw platform::DatabaseError(QStringLiteral("报表项目不正确：") + field);
}

// Null gives an empty cell, not a zero. Text and unknown columns are trimmed, counts are shown
// whole, and the remaining types are formatted as money with moneyDecimals places.
QString cellText(const QVariant &value, const QString &field, int moneyDecimals)
{
    if (value.isNull())
        return {};
    const auto type = ItemColumnType(field);
    if (!type || *type == ColumnType::Text)
        return value.toString().trimmed();
    if (*type == ColumnType::Count)
        return QString::number(value.toInt());
    return Currency::fromVariant(value).toString(moneyDecimals);
}

// Value i of a row is formatted as columns.fields[i], so the SELECT must list its columns in
// exactly that order.
ReportTable readTable(platform::db::Connection &db, const QString &sql, const QVariantList &params,
    const ColumnList &columns, int moneyDecimals)
{
    ReportTable table { columns.captions, columns.fields, {} };
    QSqlQuery query = db.exec(sql, params);
    while (query.next()) {
        QStringList row;
        for (int i = 0; i < columns.fields.size(); ++i)
            row.append(cellText(query.value(i), columns.fields.at(i), moneyDecimals));
        table.rows.append(row);
    }
    return table;
}

} // namespace

// Accepts numeric wage items, the denomination columns and a fixed list of further amount names,
// ignoring case throughout.
bool IsNumberField(const QString &field)
{
    if (IsNumericColumn(field))
        return true;
    for (const Denomination &denomination : Denominations())
        if (field.compare(QLatin1String(denomination.column), Qt::CaseInsensitive) == 0)
            return true;
    static const QStringList assetNumbers { QStringLiteral("ExchRate"), QStringLiteral("Amount"),
        QStringLiteral("StanMoney"), QStringLiteral("Deprection"), QStringLiteral("AlterDep"), QStringLiteral("UseAge"),
        QStringLiteral("TotalWork"), QStringLiteral("NetWorth"), QStringLiteral("ClearCost"),
        QStringLiteral("NetWorthRate"), QStringLiteral("InitAmount"), QStringLiteral("AmountAdd"),
        QStringLiteral("AmountCut"), QStringLiteral("EndAmount"), QStringLiteral("InitDeprection"),
        QStringLiteral("DeprectionAdd"), QStringLiteral("DeprectionCut"), QStringLiteral("EndDeprection"),
        QStringLiteral("InitAlterDep"), QStringLiteral("EndAlterDep") };
    return assetNumbers.contains(field, Qt::CaseInsensitive);
}

ReportTable BreakdownSheet(platform::db::Connection &db, int runId, const QString &itemDesc,
    const QList<int> &denominationFen, int moneyDecimals)
{
    const auto item = ItemByDesc(db, itemDesc);
    // The description must lead to a known numeric item. Its column name is then taken from the
    // item, not from the caller's text.
    if (!item || !IsNumericColumn(item->field))
        throw platform::DatabaseError(QStringLiteral("配款项目不正确：") + itemDesc);
    ColumnList columns;
    columns.captions
        = { QStringLiteral("部门名称"), QStringLiteral("人员编码"), QStringLiteral("人员名称"), item->desc };
    columns.fields
        = { QStringLiteral("DeptName"), QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName"), item->field };
    QString sql = QStringLiteral("SELECT d.DeptName, w.PersonnelCode, p.PersonnelName, w.") + item->field;
    for (const int fen : denominationFen) {
        const auto denomination = DenominationOfFen(fen);
        // An unknown face value stops the whole sheet rather than silently leaving out a column.
        if (!denomination)
            throw platform::DatabaseError(QStringLiteral("没有这种面值：%1").arg(fen));
        columns.captions.append(QString::fromUtf8(denomination->caption));
        columns.fields.append(QLatin1String(denomination->column));
        sql += QStringLiteral(", w.") + QLatin1String(denomination->column);
    }
    // Cells 0 to 3 hold the department, person and paid item, so the denominations start at 4. Two
    // face values give six columns with counts in cells 4 and 5, where "2.00" becomes "2" and an
    // empty cell becomes "0".
    ReportTable table = readTable(db, sql + WagesFrom, { runId }, columns, moneyDecimals);
    // Counts are whole numbers, whatever the column list says of money.
    for (QStringList &row : table.rows)
        for (int i = 4; i < row.size(); ++i)
            row[i] = row.at(i).isEmpty() ? QStringLiteral("0") : QString::number(row.at(i).toDouble(), 'f', 0);
    return table;
}

// The first four columns are fixed: the caller's first four field names are ignored and just their
// captions are used. From the fifth on, the fields are checked and selected as given.
ReportTable WageSheet(platform::db::Connection &db, int runId, const ColumnList &columns, int moneyDecimals)
{
    QString sql = QStringLiteral("SELECT w.DeptCode, d.DeptName, w.PersonnelCode, p.PersonnelName");
    ColumnList shown;
    shown.captions = columns.captions.mid(0, 4);
    shown.fields = { QStringLiteral("DeptCode"), QStringLiteral("DeptName"), QStringLiteral("PersonnelCode"),
        QStringLiteral("PersonnelName") };
    // Missing captions fall back to the field names. With two captions given, the third and fourth
    // become "PersonnelCode" and "PersonnelName".
    while (shown.captions.size() < 4)
        shown.captions.append(shown.fields.at(shown.captions.size()));
    for (int i = 4; i < columns.fields.size(); ++i) {
        requireItem(columns.fields.at(i), false);
        sql += QStringLiteral(", w.") + columns.fields.at(i);
        shown.captions.append(columns.captions.value(i));
        shown.fields.append(columns.fields.at(i));
    }
    return readTable(db, sql + WagesFrom, { runId }, shown, moneyDecimals);
}

// Adds up the numeric items per department, or lists wage rows singly when a person key is
// present, and ends with a grand total. keyCount must not exceed the number of fields, since the
// difference sizes the totals.
ReportTable WageSummary(
    platform::db::Connection &db, int runId, const ColumnList &columns, int keyCount, int moneyDecimals)
{
    // The department code is selected first, whatever the keys are, because grouping needs it.
    // That shifts the requested columns by one: key i is at 1 + i.
    QString sql = QStringLiteral("SELECT w.DeptCode");
    bool byPerson = false;
    for (int i = 0; i < columns.fields.size(); ++i) {
        const QString &field = columns.fields.at(i);
        if (i < keyCount) {
            if (!isKeyColumn(field))
                throw platform::DatabaseError(QStringLiteral("固定项目不正确：") + field);
            // One key starting with "Personnel" is enough to turn off merging by department.
            byPerson = byPerson || field.startsWith(QLatin1String("Personnel"), Qt::CaseInsensitive);
            sql += QStringLiteral(", ") + keyExpression(field);
        } else {
            requireItem(field, true);
            sql += QStringLiteral(", w.") + field;
        }
    }
    ReportTable table { columns.captions, columns.fields, {} };
    QList<Currency> total(columns.fields.size() - keyCount);
    QMap<QString, int> departmentRow;
    QList<QList<Currency>> sums;
    // The LEFT JOIN keeps amounts of wage rows without a person record in the sums. Rows with an
    // empty department code, or one missing from DeptFile, are left out of the lines and the total
    // alike.
    QSqlQuery query = db.exec(sql
            + QStringLiteral(" FROM Wages w INNER JOIN DeptFile d ON w.DeptCode = d.DeptCode "
                             "LEFT JOIN PersonnelFile p ON w.PersonnelCode = p.PersonnelCode "
                             "WHERE w.WagesListID = ? AND w.DeptCode <> '' ORDER BY w.DeptCode, w.WagesID"),
        { runId });
    while (query.next()) {
        const QString department = query.value(0).toString().trimmed();
        // With person keys, -1 forces a new line for each wage row, so a person with two rows in
        // the run appears twice. Otherwise the department's existing line is looked up and reused.
        int at = byPerson ? -1 : departmentRow.value(department, -1);
        if (at < 0) {
            QStringList keys;
            // The key texts come from the first wage row of the group; later rows add amounts
            // only.
            for (int i = 0; i < keyCount; ++i)
                keys.append(query.value(1 + i).toString().trimmed());
            table.rows.append(keys);
            sums.append(QList<Currency>(total.size()));
            at = static_cast<int>(table.rows.size()) - 1;
            if (!byPerson)
                departmentRow.insert(department, at);
        }
        for (int i = 0; i < total.size(); ++i) {
            // Skips the department code and the keys: with two keys, the first item is at index 3.
            // The value goes into both the line and the grand total, which keeps the two in step.
            const Currency value = Currency::fromVariant(query.value(1 + keyCount + i));
            sums[at][i] += value;
            total[i] += value;
        }
    }
    const auto appendValues = [&](QStringList &row, const QList<Currency> &values) {
        for (int i = 0; i < values.size(); ++i) {
            const bool count = ItemColumnType(columns.fields.at(keyCount + i)) == ColumnType::Count;
            row.append(values.at(i).toString(count ? 0 : moneyDecimals));
        }
    };
    // Formatting waits until the sums are complete, so rounding for display cannot build up in the
    // totals.
    for (int r = 0; r < table.rows.size(); ++r)
        appendValues(table.rows[r], sums.at(r));
    // Blanks pad the label up to keyCount cells so that the totals stand under their items. With
    // three keys, that is the label and two blanks.
    QStringList totalRow { TotalCaption };
    while (totalRow.size() < keyCount)
        totalRow.append(QString());
    appendValues(totalRow, total);
    // The total is the last row, and the sole one when the run has no matching wage rows.
    table.rows.append(totalRow);
    return table;
}

// Lists just the persons whose Tax flag is 1. The columns are fixed here, so no name check is
// needed, but captions, fields and SELECT must be changed together because they are matched by
// position.
ReportTable TaxReturn(platform::db::Connection &db, int runId, int moneyDecimals)
{
    ColumnList columns;
    columns.captions = { QStringLiteral("人员编码"), QStringLiteral("人员姓名"), QStringLiteral("收入所得额"),
        QStringLiteral("减费用额"), QStringLiteral("应纳税所得额"), QStringLiteral("税率"),
        QStringLiteral("速算扣除数"), QStringLiteral("税后所得额") };
    columns.fields = { QStringLiteral("PersonnelCode"), QStringLiteral("PersonnelName"),
        QStringLiteral("RealizationPay"), QStringLiteral("TaxBegining"), QStringLiteral("Taxable"),
        QStringLiteral("Cess"), QStringLiteral("SpeedNum"), QStringLiteral("EndPay") };
    return readTable(db,
        QStringLiteral("SELECT w.PersonnelCode, p.PersonnelName, w.RealizationPay, w.TaxBegining, "
                       "w.Taxable, w.Cess, w.SpeedNum, w.EndPay FROM Wages w INNER JOIN PersonnelFile p "
                       "ON w.PersonnelCode = p.PersonnelCode WHERE w.WagesListID = ? AND p.Tax = 1 "
                       "ORDER BY w.WagesID"),
        { runId }, columns, moneyDecimals);
}

} // namespace wages
