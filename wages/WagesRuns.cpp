/*
 * Stores, loads, copies and deletes pay runs, each spread over a WagesList row, its chosen items,
 * its formulas and its wage rows. A RunDraft carries the first three between caller and database;
 * on saving, item descriptions and column names are resolved to catalogue ids, and an unknown one
 * throws. Changes that take several statements run in a Transaction committed as the last step, so
 * an early return or an exception leaves them uncommitted. Batch editing stands apart: it builds
 * one UPDATE over a run's wage rows.
 */
#include "wages/WagesRuns.h"

#include "wages/WagesItems.h"

#include "platform/app/AppError.h"
#include "platform/money/Currency.h"

#include <cmath>

using platform::Currency;

namespace wages {

namespace {

// "EndPay=BasicWages+Prize" gives "EndPay"; text without an equals sign comes back whole.
QString beforeEquals(const QString &entry)
{
    return entry.section(QLatin1Char('='), 0, 0);
}

// Splits at the first equals sign, so a later one stays in the result. Without any the result is a
// null string.
QString afterEquals(const QString &entry)
{
    const qsizetype at = entry.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : entry.mid(at + 1);
}

// Formulas are inserted in list order because they are read back by WagesFormulaID, which makes
// that order the order of calculation. The formula text is stored without being compiled here.
// Callers hold the transaction that covers a failure halfway.
void insertFormulas(platform::db::Connection &db, int runId, const QList<SavedFormula> &formulas)
{
    for (const SavedFormula &formula : formulas) {
        const QVariant itemId = db.scalar(
            QStringLiteral("SELECT ViewFieldID FROM ViewField WHERE FieldName = ?"), { beforeEquals(formula.column) });
        if (!itemId.isValid())
            throw platform::DatabaseError(QStringLiteral("计算项目不正确：") + formula.display);
        db.exec(QStringLiteral("INSERT INTO WagesFormula (ViewFieldID, WagesFormula, WagesFormulaDesc, WagesListID) "
                               "VALUES (?, ?, ?, ?)"),
            { itemId, afterEquals(formula.column), formula.display, runId });
    }
}

// Throws instead of returning 0, so a run never gets linked to an item id that was not found.
int itemIdOf(platform::db::Connection &db, const QString &desc)
{
    const QVariant id
        = db.scalar(QStringLiteral("SELECT ViewFieldID FROM ViewField WHERE ViewFieldDesc = ?"), { desc });
    if (!id.isValid())
        throw platform::DatabaseError(QStringLiteral("没有这个工资项目：") + desc);
    return id.toInt();
}

// Column list for copying wage rows: the person, the department and the item columns. It is built
// from ItemColumns at program start, so a column added there is copied without a change here.
const QString Copied27 = [] {
    QStringList names { QStringLiteral("PersonnelCode"), QStringLiteral("DeptCode") };
    for (const ItemColumn &column : ItemColumns())
        names.append(QLatin1String(column.name));
    return names.join(QStringLiteral(", "));
}();

} // namespace

// Joins target and formula into "column=formula", the form insertFormulas takes apart again on
// saving.
QList<SavedFormula> LoadFormulas(platform::db::Connection &db, int runId)
{
    QList<SavedFormula> formulas;
    const auto rows
        = db.select(QStringLiteral("SELECT f.WagesFormulaDesc, v.FieldName, f.WagesFormula FROM WagesFormula f "
                                   "INNER JOIN ViewField v ON f.ViewFieldID = v.ViewFieldID "
                                   "WHERE f.WagesListID = ? ORDER BY f.WagesFormulaID"),
            { runId });
    for (const auto &row : rows)
        formulas.append({ row.value(0).toString().trimmed(),
            row.value(1).toString().trimmed() + QLatin1Char('=') + row.value(2).toString().trimmed() });
    return formulas;
}

// A run that does not exist gives empty head fields rather than an error.
RunDraft LoadRun(platform::db::Connection &db, int runId)
{
    RunDraft draft;
    const auto rows = db.select(
        QStringLiteral("SELECT WagesListName, AccountData, UserID FROM WagesList WHERE WagesListID = ?"), { runId });
    if (!rows.empty()) {
        draft.name = rows.front().value(0).toString().trimmed();
        draft.date = rows.front().value(1).toString().trimmed();
        draft.userCode = rows.front().value(2).toString().trimmed();
    }
    for (const WageItem &item : RunItems(db, runId))
        draft.itemDescs.append(item.desc);
    draft.formulas = LoadFormulas(db, runId);
    return draft;
}

// Returns a refusal text when the name is taken, leaving newId untouched, and an empty optional on
// success. The name is trimmed before the test, so added spaces do not make it a new one.
std::optional<QString> CreateRun(platform::db::Connection &db, const RunDraft &draft, int &newId)
{
    platform::db::Transaction transaction(db);
    const QString name = draft.name.trimmed();
    if (db.exists(QStringLiteral("SELECT 1 FROM WagesList WHERE WagesListName = ?"), { name }))
        return QStringLiteral("您输入的工资表名称重复，请您重新输入！");
    newId = db.scalar(QStringLiteral("INSERT INTO WagesList (WagesListName, AccountData, UserID) VALUES (?, ?, ?) "
                                     "RETURNING WagesListID"),
                  { name, draft.date, draft.userCode })
                .toInt();
    // Positions start at 1 and follow the draft, which is the order RunItems later returns.
    for (int i = 0; i < draft.itemDescs.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO WagesField (WagesListID, ViewFieldID, WagesFieldNum) VALUES (?, ?, ?)"),
            { newId, itemIdOf(db, draft.itemDescs.at(i)), i + 1 });
    insertFormulas(db, newId, draft.formulas);
    transaction.commit();
    return std::nullopt;
}

// Changes the items by difference instead of rewriting them. If the run has A, B, C and the draft
// C, A, D, then B is deleted, C becomes 1, A becomes 2 and D is inserted as 3. The run's UserID
// stays as it was.
void UpdateRun(platform::db::Connection &db, int runId, const RunDraft &draft)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE WagesList SET WagesListName = ?, AccountData = ? WHERE WagesListID = ?"),
        { draft.name.trimmed(), draft.date, runId });
    // Descriptions are resolved first, so an unknown one throws before any item row is touched.
    QList<int> chosen;
    for (const QString &desc : draft.itemDescs)
        chosen.append(itemIdOf(db, desc));
    for (const auto &row :
        db.select(QStringLiteral("SELECT ViewFieldID FROM WagesField WHERE WagesListID = ?"), { runId }))
        if (!chosen.contains(row.value(0).toInt()))
            db.exec(QStringLiteral("DELETE FROM WagesField WHERE WagesListID = ? AND ViewFieldID = ?"),
                { runId, row.value(0) });
    for (int i = 0; i < chosen.size(); ++i) {
        const int changed = db.execAffected(
            QStringLiteral("UPDATE WagesField SET WagesFieldNum = ? WHERE WagesListID = ? AND ViewFieldID = ?"),
            { i + 1, runId, chosen.at(i) });
        // No row matched, so the item is new to the run.
        if (changed == 0)
            db.exec(QStringLiteral("INSERT INTO WagesField (WagesListID, ViewFieldID, WagesFieldNum) VALUES (?, ?, ?)"),
                { runId, chosen.at(i), i + 1 });
    }
    // SaveFormulas opens a Transaction of its own while this one is open, so the class has to
    // support nesting.
    SaveFormulas(db, runId, draft.formulas);
    transaction.commit();
}

// Replaces the whole set, since inserting afresh is what renumbers the formulas in the new order.
// An empty list leaves the run without formulas.
void SaveFormulas(platform::db::Connection &db, int runId, const QList<SavedFormula> &formulas)
{
    platform::db::Transaction transaction(db);
    db.exec(QStringLiteral("DELETE FROM WagesFormula WHERE WagesListID = ?"), { runId });
    insertFormulas(db, runId, formulas);
    transaction.commit();
}

// The copy keeps the name, date and user of its source. Returns the new id, or 0 when the source
// does not exist.
int CopyRun(platform::db::Connection &db, int runId)
{
    platform::db::Transaction transaction(db);
    const int newId = db.scalar(QStringLiteral("INSERT INTO WagesList (WagesListName, AccountData, UserID) "
                                               "SELECT WagesListName, AccountData, UserID FROM WagesList "
                                               "WHERE WagesListID = ? RETURNING WagesListID"),
                            { runId })
                          .toInt();
    // With no source row the INSERT adds nothing and returns no id, which reads as 0; stopping
    // here avoids copying details to a run 0.
    if (newId == 0)
        return 0;
    db.exec(QStringLiteral("INSERT INTO WagesField (WagesListID, ViewFieldID, WagesFieldNum) "
                           "SELECT ?, ViewFieldID, WagesFieldNum FROM WagesField WHERE WagesListID = ?"),
        { newId, runId });
    // The ordering hands out new ids in the old sequence, so the copied formulas calculate in the
    // same order.
    db.exec(QStringLiteral("INSERT INTO WagesFormula (ViewFieldID, WagesFormula, WagesFormulaDesc, WagesListID) "
                           "SELECT ViewFieldID, WagesFormula, WagesFormulaDesc, ? FROM WagesFormula "
                           "WHERE WagesListID = ? ORDER BY WagesFormulaID"),
        { newId, runId });
    // The same column list fills both places of %1, which keeps the inserted and selected columns
    // in step.
    db.exec(QStringLiteral("INSERT INTO Wages (WagesListID, %1) SELECT ?, %1 FROM Wages WHERE WagesListID = ? "
                           "ORDER BY WagesID")
                .arg(Copied27),
        { newId, runId });
    transaction.commit();
    return newId;
}

void DeleteRun(platform::db::Connection &db, int runId)
{
    platform::db::Transaction transaction(db);
    // Rows that point to the run go before the run itself, the order a foreign key would demand.
    // Table names cannot be bound, so they come from this fixed list.
    for (const char *table : { "Wages", "WagesFormula", "WagesField", "WagesList" })
        db.exec(QStringLiteral("DELETE FROM %1 WHERE WagesListID = ?").arg(QLatin1String(table)), { runId });
    transaction.commit();
}

// The inner join leaves out a run whose UserID matches no personnel code. The orderBy text is
// appended as given, so it must bring its own leading space and keywords.
QString DirectorySql(const SqlCondition &filter, const QString &orderBy)
{
    return QStringLiteral("SELECT w.WagesListID, w.WagesListName, p.PersonnelName, w.AccountData FROM WagesList w "
                          "INNER JOIN PersonnelFile p ON w.UserID = p.PersonnelCode")
        + filter.asWhere() + orderBy;
}

// Six of these map to an SQL operator in operatorOf; "所有" (all) and "包含" (contains) are handled by
// ApplyBatchEdit itself.
QStringList BatchComparisons()
{
    return { QStringLiteral("所有"), QStringLiteral("大于"), QStringLiteral("相等"), QStringLiteral("小于"),
        QStringLiteral("不等"), QStringLiteral("包含"), QStringLiteral("大于等于"), QStringLiteral("小于等于") };
}

namespace {

// An operator cannot be bound as a value, so the SQL text takes it from this fixed table. An
// unknown comparison gives an empty string, which the caller turns into an error.
QString operatorOf(const QString &comparison)
{
    static const QList<std::pair<QString, QString>> operators { { QStringLiteral("大于"), QStringLiteral(">") },
        { QStringLiteral("相等"), QStringLiteral("=") }, { QStringLiteral("小于"), QStringLiteral("<") },
        { QStringLiteral("不等"), QStringLiteral("<>") }, { QStringLiteral("大于等于"), QStringLiteral(">=") },
        { QStringLiteral("小于等于"), QStringLiteral("<=") } };
    for (const auto &[name, op] : operators)
        if (name == comparison)
            return op;
    return {};
}

// Text of nothing but spaces counts as 0. The number is rounded to the given decimals before it is
// compared.
QVariant numberValue(const QString &text, int decimals)
{
    return Currency::fromString(text.trimmed().isEmpty() ? QStringLiteral("0") : text).rounded(decimals).toDouble();
}

} // namespace

// Column names are checked against the run's items before they enter the SQL text, while the
// values are bound. Returns the number of rows the UPDATE affected.
int ApplyBatchEdit(platform::db::Connection &db, int runId, const BatchEdit &edit, int moneyDecimals)
{
    QStringList runColumns;
    for (const WageItem &item : RunItems(db, runId))
        runColumns.append(item.field);
    // The target must be a numeric column and also one of the items this run chose.
    const auto targetType = ItemColumnType(edit.target);
    if (!targetType || *targetType == ColumnType::Text || !runColumns.contains(edit.target, Qt::CaseInsensitive))
        throw platform::DatabaseError(QStringLiteral("被修改项目不正确：") + edit.target);

    // The amount is rounded first and then fitted to the column type: with two decimals "7.5" sets
    // a money column to 7.5 and a count column to 8.
    const Currency newValue = Currency::fromString(edit.newValue).rounded(moneyDecimals);
    QVariant setValue = newValue.toVariant();
    if (*targetType == ColumnType::Count)
        setValue = static_cast<int>(std::round(newValue.toDouble()));
    else if (*targetType == ColumnType::Rate)
        setValue = newValue.toDouble();

    QString sql = QStringLiteral("UPDATE Wages SET %1 = ? WHERE WagesListID = ?").arg(edit.target);
    // Must stay in the order of the placeholders: new value, run id, then whatever the condition
    // adds.
    QVariantList values { setValue, runId };
    // A condition without a field or a value is treated like "所有", so the edit then reaches the
    // whole run.
    const bool everyRow
        = edit.conditionField.isEmpty() || edit.comparison == QStringLiteral("所有") || edit.conditionValue.isEmpty();
    if (!everyRow) {
        // Department and person codes are not wage items, yet they may limit the edit; their
        // values are bound as text.
        const bool keyColumn = edit.conditionField.compare(QLatin1String("DeptCode"), Qt::CaseInsensitive) == 0
            || edit.conditionField.compare(QLatin1String("PersonnelCode"), Qt::CaseInsensitive) == 0;
        if (!keyColumn && !runColumns.contains(edit.conditionField, Qt::CaseInsensitive))
            throw platform::DatabaseError(QStringLiteral("修改范围不正确：") + edit.conditionField);
        const bool numeric = !keyColumn && IsNumericColumn(edit.conditionField);
        if (edit.comparison == QStringLiteral("包含")) {
            if (numeric)
                throw platform::DatabaseError(QStringLiteral("数值项目不能用“包含”"));
            // Its text is appended directly after the run id test, so it has to begin with its own
            // AND.
            const SqlCondition contains = ContainsCondition(edit.conditionField, edit.conditionValue);
            sql += contains.text;
            values += contains.values;
        } else {
            const QString op = operatorOf(edit.comparison);
            if (op.isEmpty())
                throw platform::DatabaseError(QStringLiteral("范围关系不正确：") + edit.comparison);
            sql += QStringLiteral(" AND %1 %2 ?").arg(edit.conditionField, op);
            values.append(numeric ? numberValue(edit.conditionValue, moneyDecimals) : QVariant(edit.conditionValue));
        }
    }
    // A single statement takes effect as a whole or not at all, so no Transaction is opened here.
    return db.execAffected(sql, values);
}

} // namespace wages
