/*
 * Turns the filter dialog's input into SQL conditions and uses them to read or delete rows of
 * LogFile. buildLogFilter checks the input and collects the conditions; readLog and deleteLogRows
 * both build on the resulting LogFilter, so the same filter selects the same rows for either. Each
 * condition holds one question mark and its value is appended right beside it, because the two
 * lists are matched by position.
 */
#include "acctkeeper/LogBrowser.h"

#include <QDate>

namespace acctkeeper {

namespace {

// "contains" with the text taken literally: the wildcards of LIKE are escaped.
QString containsPattern(const QString &text)
{
    // The escape mark is itself escaped, so 50%_A! becomes %50!%!_a!!%. Lower case here pairs with
    // LOWER on the column.
    QString escaped;
    for (const QChar c : text.toLower()) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

// Without conditions there is no WHERE at all, which would make deleteLogRows empty the table;
// buildLogFilter refuses to return such a filter.
QString LogFilter::whereClause() const
{
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

LogFilterResult buildLogFilter(const LogFilterInput &input)
{
    const QString start = input.startDate.trimmed();
    const QString end = input.endDate.trimmed();
    // Equal dates pass, so a single day can be asked for.
    if (!start.isEmpty() && !end.isEmpty()) {
        const QDate from = QDate::fromString(start, QStringLiteral("yyyy-MM-dd"));
        const QDate to = QDate::fromString(end, QStringLiteral("yyyy-MM-dd"));
        if (from.isValid() && to.isValid() && to < from)
            return {std::nullopt, QStringLiteral("起始日期不能大于终止日期！")};
    }
    LogFilter filter;
    if (!input.account.isEmpty() && input.account != allAccountsEntry()) {
        filter.conditions << QStringLiteral("AccountName = ?");
        filter.values << input.account;
    }
    // The date part only, whether a workstation wrote a date or a date and time.
    if (!start.isEmpty()) {
        filter.conditions << QStringLiteral("SUBSTR(LogDate, 1, 10) >= ?");
        filter.values << start;
    }
    // Text in this form sorts like the dates themselves, and the cut to ten characters keeps the
    // last day whole: 2024-03-05 16:20 still meets an end of 2024-03-05.
    if (!end.isEmpty()) {
        filter.conditions << QStringLiteral("SUBSTR(LogDate, 1, 10) <= ?");
        filter.values << end;
    }
    const struct
    {
        const char *column;
        QString text;
    } texts[] = {{"AUser", input.user.trimmed()}, {"Content", input.content.trimmed()},
                 {"ComputerName", input.computer.trimmed()}};
    for (const auto &text : texts) {
        if (text.text.isEmpty())
            continue;
        // A column name cannot be bound, so it comes from the fixed table above, never from the
        // input.
        filter.conditions << QStringLiteral("LOWER(%1) LIKE ? ESCAPE '!'").arg(QLatin1String(text.column));
        filter.values << containsPattern(text.text);
    }
    // The entry for all accounts adds no condition, so choosing it alone ends here.
    if (filter.conditions.isEmpty())
        return {std::nullopt, QStringLiteral("请输入条件！")};
    return {filter, {}};
}

platform::db::Rows readLog(platform::db::Connection &master, const std::optional<LogFilter> &filter)
{
    QString sql = QStringLiteral("SELECT Id, AccountName, LogDate, StartTime, EndTime, AUser, ComputerName, Content "
                                 "FROM LogFile");
    QVariantList values;
    if (filter) {
        sql += filter->whereClause();
        values = filter->values;
    }
    // Id settles the order of rows that share account, date and start time.
    sql += QStringLiteral(" ORDER BY AccountName, LogDate, StartTime, Id");
    return master.select(sql, values);
}

void deleteLogRow(platform::db::Connection &master, qint64 id)
{
    master.exec(QStringLiteral("DELETE FROM LogFile WHERE Id = ?"), {id});
}

int deleteLogRows(platform::db::Connection &master, const std::optional<LogFilter> &filter)
{
    if (!filter)
        return master.execAffected(QStringLiteral("DELETE FROM LogFile"));
    return master.execAffected(QStringLiteral("DELETE FROM LogFile") + filter->whereClause(), filter->values);
}

} // namespace acctkeeper
