/*
 * Builds SQL conditions as text with "?" markers beside a list of values, which must stay in the
 * order of their markers. The contains and starts-with builders turn typed text into an escaped
 * LIKE pattern, pair it with a fragment and pass both to add(). Empty text gives an empty
 * condition, which restricts nothing. Both pattern builders go through the length check, so a
 * search that is too long stops before its condition is complete.
 */
#include "core/SqlCondition.h"

#include "core/UntMsgBox.h"
#include "platform/app/AppError.h"

SqlCondition &SqlCondition::add(const QString &fragment, const QVariantList &fragmentValues)
{
    if (fragment.trimmed().isEmpty())
        return *this;
    // The brackets keep an OR inside the fragment from reaching past the neighbouring ANDs.
    text += QStringLiteral(" AND (") + fragment + QLatin1Char(')');
    values += fragmentValues;
    return *this;
}

SqlCondition &SqlCondition::add(const SqlCondition &other)
{
    // Text built by add() is empty or already starts with " AND ", so it joins on as it is.
    text += other.text;
    values += other.values;
    return *this;
}

QString SqlCondition::asWhere() const
{
    if (text.isEmpty())
        return {};
    // Cuts the five characters of the leading " AND ": " AND (a = ?)" becomes " WHERE (a = ?)".
    return QStringLiteral(" WHERE ") + text.mid(QStringLiteral(" AND ").size());
}

void RefuseLongSearchText(const QString &typed)
{
    // Counts the characters as typed, before escaping; 200 percent signs pass and give a pattern
    // of 402 characters.
    if (typed.size() <= MaxSearchChars)
        return;
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"),
        QStringLiteral("查找的内容太长，最多%1个字符，请减少查找的内容！").arg(MaxSearchChars), QStringLiteral("确定"));
    platform::abortSilently();
}

QString ContainsPattern(const QString &typed)
{
    RefuseLongSearchText(typed);
    QString pattern = typed;
    // The backslash goes first, or the ones put before "%" and "_" would be doubled in turn. Typed
    // 5%_ ends as %5\%\_%.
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

SqlCondition ContainsAnyCondition(const QStringList &expressions, const QString &typed)
{
    SqlCondition condition;
    if (typed.isEmpty() || expressions.isEmpty())
        return condition;
    QStringList fragments;
    QVariantList values;
    for (const QString &expression : expressions) {
        fragments << ContainsFragment(expression);
        // Each fragment has its own marker, so the same pattern is bound once per expression.
        values << ContainsPattern(typed);
    }
    condition.add(fragments.join(QStringLiteral(" OR ")), values);
    return condition;
}

QString StartsWithPattern(const QString &prefix)
{
    QString pattern = ContainsPattern(prefix);
    // Drops only the leading wildcard: the prefix A_1 gives A\_1%.
    pattern.remove(0, 1);
    return pattern;
}

SqlCondition StartsWithCondition(const QString &expression, const QString &prefix)
{
    SqlCondition condition;
    if (!prefix.isEmpty())
        condition.add(expression + QStringLiteral(" LIKE ? ESCAPE '\\'"), { StartsWithPattern(prefix) });
    return condition;
}
