#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace acctkeeper {

// The account choice of the filter dialog that stands for every account set.
inline QString allAccountsEntry()
{
    return QStringLiteral("--------所有帐套--------");
}

// What the filter dialog collects.
struct LogFilterInput
{
    QString account; // a name, or allAccountsEntry()
    QString startDate;
    QString endDate;
    QString user;
    QString content;
    QString computer;
};

// A conjunction of conditions on LogFile; the values are always bound.
struct LogFilter
{
    QStringList conditions;
    QVariantList values;

    QString whereClause() const;
};

// The filter, or the message that refuses it.
struct LogFilterResult
{
    std::optional<LogFilter> filter;
    QString problem;
};
LogFilterResult buildLogFilter(const LogFilterInput &input);

// The log rows as the page shows them, with the kept filter when there is one.
platform::db::Rows readLog(platform::db::Connection &master, const std::optional<LogFilter> &filter);
void deleteLogRow(platform::db::Connection &master, qint64 id);
// Every row of the filter, or every row when there is none.
int deleteLogRows(platform::db::Connection &master, const std::optional<LogFilter> &filter);

} // namespace acctkeeper
