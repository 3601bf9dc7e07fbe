#include "core/SqlCondition.h"

SqlCondition &SqlCondition::add(const QString &fragment, const QVariantList &fragmentValues)
{
    if (fragment.trimmed().isEmpty())
        return *this;
    text += QStringLiteral(" AND (") + fragment + QLatin1Char(')');
    values += fragmentValues;
    return *this;
}

SqlCondition &SqlCondition::add(const SqlCondition &other)
{
    text += other.text;
    values += other.values;
    return *this;
}

QString SqlCondition::asWhere() const
{
    if (text.isEmpty())
        return {};
    return QStringLiteral(" WHERE ") + text.mid(QStringLiteral(" AND ").size());
}

QString ContainsPattern(const QString &typed)
{
    QString pattern = typed;
    pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + pattern + QLatin1Char('%');
}

QString ContainsFragment(const QString &expression)
{
    return QStringLiteral("LOWER(") + expression + QStringLiteral(") LIKE LOWER(?) ESCAPE '\\'");
}

SqlCondition ContainsCondition(const QString &expression, const QString &typed)
{
    SqlCondition condition;
    if (!typed.isEmpty())
        condition.add(ContainsFragment(expression), { ContainsPattern(typed) });
    return condition;
}
