/*
 * Builds and runs one query that looks for another row already holding a code or name. Conditions
 * and parameters are appended in step, because the question marks are filled by position.
 */
#include "core/CodeUniqueness.h"

std::optional<QSqlRecord> OtherCodeHolder(
    platform::db::Connection &db, const UniqueCodeRule &rule, const CodeProbe &probe, const QStringList &columns)
{
    // Table and column names come from the rules in code, never from input.
    QString condition = rule.codeColumn + QStringLiteral(" = ?");
    QVariantList params { probe.code.trimmed() };
    if (!rule.nameColumn.isEmpty()) {
        // The brackets are needed because AND binds tighter than OR; without them the scope and
        // edited-row conditions would apply to the name only.
        condition = QStringLiteral("(%1 OR %2 = ?)").arg(condition, rule.nameColumn);
        params << probe.name.trimmed();
    }
    if (!rule.scopeCondition.isEmpty()) {
        condition += QStringLiteral(" AND ") + rule.scopeCondition;
        params << probe.scopeValues;
    }
    // Leaves out the row being edited, which would otherwise clash with itself. With a name, a
    // scope and an edited row, the parameters run code, name, scope values, row.
    if (probe.editedRow.isValid() && !probe.editedRow.isNull()) {
        condition += QStringLiteral(" AND %1 <> ?").arg(rule.rowColumn.isEmpty() ? rule.codeColumn : rule.rowColumn);
        params << probe.editedRow;
    }
    const QString shown = columns.isEmpty() ? rule.codeColumn : columns.join(QStringLiteral(", "));
    const auto rows
        = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(shown, rule.table, condition), params);
    if (rows.empty())
        return std::nullopt;
    return rows.front();
}
