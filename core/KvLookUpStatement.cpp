/*
 * Builds the pick list's SQL together with its bound values. The caller's select becomes the
 * derived table q, and search condition and order are added outside it. Values are joined in the
 * order of their places in the text: base, often-used condition, then search value or condition
 * values.
 */
#include "core/KvLookUpStatement.h"

#include "core/SqlCondition.h"

namespace {

QString wrapped(const QString &inner)
{
    return QStringLiteral("SELECT * FROM (") + inner + QStringLiteral(") AS q");
}

// Without order fields the clause is left out entirely, since a bare ORDER BY is not valid SQL.
QString orderedBy(const LookUpStatementParts &parts)
{
    return parts.orderFields.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.orderFields;
}

} // namespace

LookUpSearch LookUpSearchStatement(const LookUpStatementParts &parts, bool oftenMode, bool withItem,
    const QString &searchField, const QString &value, const platform::db::Dialect &dialect)
{
    if (withItem && value.isEmpty())
        return { QStringLiteral("请先定义查找内容！"), {} };
    QString inner = parts.base;
    QVariantList params = parts.baseParams;
    if (oftenMode) {
        inner += QLatin1Char(' ') + parts.often;
        params += parts.oftenParams;
    }
    QString sql = wrapped(inner);
    if (withItem) {
        // The typed text is matched literally (ContainsPattern escapes it).
        sql += QStringLiteral(" WHERE ") + ContainsFragment(dialect.castToText(searchField));
        params.append(ContainsPattern(value));
    }
    // With both options the text reads SELECT * FROM (base often) AS q WHERE ... ORDER BY ..., and
    // problem stays empty.
    return { {}, { sql + orderedBy(parts), params } };
}

LookUpStatement LookUpConditionStatement(
    const LookUpStatementParts &parts, const QString &condition, const QVariantList &values)
{
    return { wrapped(parts.base) + QStringLiteral(" WHERE ") + condition + orderedBy(parts),
        parts.baseParams + values };
}

LookUpStatement LookUpCountStatement(const LookUpStatementParts &parts)
{
    return { QStringLiteral("SELECT COUNT(*) FROM (") + parts.base + QStringLiteral(") AS q"), parts.baseParams };
}
