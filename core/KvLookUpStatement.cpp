#include "core/KvLookUpStatement.h"

#include "core/SqlCondition.h"

namespace {

QString orderedBy(const LookUpStatementParts &parts)
{
    return QStringLiteral(" order by ") + parts.orderFields;
}

QString joinWord(const LookUpStatementParts &parts)
{
    return parts.existWhere ? QStringLiteral(" and ") : QStringLiteral(" where ");
}

} // namespace

LookUpSearch LookUpSearchStatement(const LookUpStatementParts &parts, bool oftenMode, bool withItem,
    const QString &searchField, const QString &value, const platform::db::Dialect &dialect)
{
    if (withItem && value.isEmpty())
        return { QStringLiteral("请先定义查找内容！"), {} };
    // The typed text is matched literally (ContainsPattern escapes it).
    const QString contains = ContainsFragment(dialect.castToText(searchField));
    QString sql = parts.base;
    QVariantList params = parts.baseParams;
    if (oftenMode) {
        sql += QLatin1Char(' ') + parts.often;
        params += parts.oftenParams;
        if (withItem)
            sql += QStringLiteral(" and ") + contains;
    } else if (withItem) {
        sql += joinWord(parts) + contains;
    }
    if (withItem)
        params.append(ContainsPattern(value));
    return { {}, { sql + orderedBy(parts), params } };
}

LookUpStatement LookUpConditionStatement(
    const LookUpStatementParts &parts, const QString &condition, const QVariantList &values)
{
    return { parts.base + joinWord(parts) + condition + orderedBy(parts), parts.baseParams + values };
}
