#include "core/Reminders.h"

using platform::db::Connection;

IRemindInfo *FrmRemindInfo = nullptr;

namespace {

const QString VisibleTo = QStringLiteral("(UserCode = ? OR UserCode = '' OR UserCode IS NULL)");

} // namespace

QStringList ReadTodayReminderTimes(Connection &db, const QString &today, const QString &userCode)
{
    QStringList times;
    const auto rows = db.select(QStringLiteral("SELECT RemindDate FROM Remind WHERE RemindDate >= ? AND RemindDate <= ? "
                                               "AND Mark = ? AND ")
                                    + VisibleTo + QStringLiteral(" ORDER BY Id"),
                                {today + QStringLiteral(" 01:00:00"), today + QStringLiteral(" 23:59:59"),
                                 QStringLiteral("提醒"), userCode});
    for (const auto &row : rows)
        times << row.value(0).toString().mid(11, 8);
    return times;
}

QList<int> DueReminderIndexes(const QStringList &times, const QTime &now)
{
    QList<int> due;
    const QTime second(now.hour(), now.minute(), now.second());
    for (int i = 0; i < times.size(); ++i) {
        const QTime at = QTime::fromString(times.at(i), QStringLiteral("HH:mm:ss"));
        if (!at.isValid())
            continue;
        const int ahead = second.secsTo(at);
        if (ahead >= 1 && ahead <= 60)
            due << i;
    }
    return due;
}

std::optional<ReminderRow> FindReminder(Connection &db, const QString &remindDateTime, const QString &userCode)
{
    const auto rows = db.select(QStringLiteral("SELECT CreateDate, Type FROM Remind WHERE RemindDate = ? AND ")
                                    + VisibleTo + QStringLiteral(" ORDER BY Id LIMIT 1"),
                                {remindDateTime, userCode});
    if (rows.empty())
        return std::nullopt;
    return ReminderRow{rows.front().value(0).toString(), rows.front().value(1).toString()};
}

QString ReminderTitle(const ReminderRow &row)
{
    return QStringLiteral("Hi, 您在") + row.createDate + QStringLiteral("有") + row.type + QStringLiteral("事务!");
}
