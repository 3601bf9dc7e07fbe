#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A condition handed from a criteria dialog to the window that runs the
// query: "AND ..." fragments with "?" markers, and the values for those
// markers in order. Nothing typed or stored ever becomes SQL text.
struct SqlCondition
{
    QString text;
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }
    // Appends " AND (fragment)" with its values.
    SqlCondition &add(const QString &fragment, const QVariantList &fragmentValues = {});
    SqlCondition &add(const SqlCondition &other);
    // The same condition for a query without a WHERE clause of its own:
    // " WHERE ..." in place of the leading " AND ".
    QString asWhere() const;
};

// The longest text a search takes: a pattern longer than that is no search a
// user means, and SQLite refuses very long ones.
inline constexpr int MaxSearchChars = 200;
// A longer text is refused with a message, and the search goes no further.
void RefuseLongSearchText(const QString &typed);

// The LIKE pattern that finds the typed text anywhere, taken literally: its
// "%", "_" and the escape character "\" are escaped.
QString ContainsPattern(const QString &typed);

// "LOWER(expression) LIKE LOWER(?) ESCAPE '\'", matching the typed text
// anywhere and without regard to letter case on either backend. A column
// that is not text must be cast by the caller (Dialect::castToText).
QString ContainsFragment(const QString &expression);

// The condition "expression contains the typed text"; empty for empty text.
SqlCondition ContainsCondition(const QString &expression, const QString &typed);

// The condition "one of the expressions contains the typed text", such as a
// code or its name; empty for empty text.
SqlCondition ContainsAnyCondition(const QStringList &expressions, const QString &typed);

// The LIKE pattern of every text that starts with the typed prefix, taken
// literally.
QString StartsWithPattern(const QString &prefix);
// "expression LIKE ? ESCAPE '\'" with the prefix's pattern: the expression
// starts with the typed text; empty for an empty prefix.
SqlCondition StartsWithCondition(const QString &expression, const QString &prefix);
