/*
 * Turns the user's choice of column, comparison and value into an SQL condition.
 */
#include "wages/ListFilter.h"

namespace wages {

QStringList FilterComparisons()
{
    return { QStringLiteral("所有"), QStringLiteral("相等"), QStringLiteral("不等"), QStringLiteral("包含") };
}

// The column name goes into the SQL text as it stands. A comparison matching none of the three
// branches, "所有" among them, leaves the condition empty.
SqlCondition FilterCondition(const QString &column, const QString &comparison, const QString &value)
{
    SqlCondition condition;
    if (comparison == QStringLiteral("相等"))
        condition.add(column + QStringLiteral(" = ?"), { value });
    else if (comparison == QStringLiteral("不等"))
        condition.add(column + QStringLiteral(" <> ?"), { value });
    else if (comparison == QStringLiteral("包含"))
        condition.add(ContainsCondition(column, value));
    return condition;
}

} // namespace wages
