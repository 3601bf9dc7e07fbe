/*
 * Reads the day's reminder times, picks those due on a timer tick and finds the row behind each.
 * Times are plain text without an Id, so an entry is traced back by its time and its occurrence
 * among equal times. That works only while both queries keep the same filter and ORDER BY Id.
 */
#include "core/Reminders.h"

using platform::db::Connection;

IRemindInfo *FrmRemindInfo = nullptr;

namespace {

// The brackets keep the ORs together behind the AND; the one placeholder takes the user code.
const QString VisibleTo = QStringLiteral("(UserCode = ? OR UserCode = '' OR UserCode IS NULL)");

} // namespace

QStringList ReadTodayReminderTimes(Connection &db, const QString &today, const QString &userCode)
{
    QStringList times;
    const auto rows = db.select(QStringLiteral("SELECT RemindDate FROM Remind WHERE RemindDate >= ? AND RemindDate <= ? "
                                               "AND Mark = ? AND ")
                                    + VisibleTo + QStringLiteral(" ORDER BY Id"),
                                {today + QStringLiteral(" 00:00:00"), today + QStringLiteral(" 23:59:59"),
                                 QStringLiteral("提醒"), userCode});
    // Characters 11 to 18 of "YYYY-MM-DD HH:MM:SS" are the time.
    for (const auto &row : rows)
        times << row.value(0).toString().mid(11, 8);
    return times;
}

QList<int> DueReminderIndexes(const QStringList &times, const QDate &day, const QDateTime &previousTick,
                              const QDateTime &now)
{
    QList<int> due;
    for (int i = 0; i < times.size(); ++i) {
        const QTime at = QTime::fromString(times.at(i), QStringLiteral("HH:mm:ss"));
        if (!at.isValid())
            continue;
        // An entry for 10:00:00 is announced at 09:59:00: ticks at 09:58:50 and 09:59:10 make it
        // due on the second, and the next tick starts from 09:59:10.
        const QDateTime announce = QDateTime(day, at).addSecs(-60);
        if (announce > previousTick && announce <= now)
            due << i;
    }
    return due;
}

int ReminderOccurrence(const QStringList &times, int index)
{
    int occurrence = 0;
    for (int i = 0; i < index && i < times.size(); ++i)
        if (times.at(i) == times.at(index))
            ++occurrence;
    return occurrence;
}

std::optional<ReminderRow> FindReminder(Connection &db, const QString &remindDateTime, const QString &userCode,
                                        int occurrence)
{
    const auto rows = db.select(QStringLiteral("SELECT CreateDate, Type FROM Remind WHERE RemindDate = ? AND Mark = ? AND ")
                                    + VisibleTo + QStringLiteral(" ORDER BY Id LIMIT 1 OFFSET ?"),
                                {remindDateTime, QStringLiteral("提醒"), userCode, occurrence});
    if (rows.empty())
        return std::nullopt;
    return ReminderRow{rows.front().value(0).toString(), rows.front().value(1).toString()};
}

QString ReminderTitle(const ReminderRow &row)
{
    return QStringLiteral("Hi, 您在") + row.createDate + QStringLiteral("有") + row.type + QStringLiteral("事务!");
}
