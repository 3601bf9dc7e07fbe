#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QDateTime>
#include <QTime>

#include <optional>

// The operator's reminders of the day, as the main window keeps and pops
// them up. Every read takes only the operator's own rows and everyone's
// (an empty or NULL UserCode).

// Times of day ("HH:MM:SS") of today's reminders (Mark "提醒") from
// 00:00:00 to 23:59:59, in the order the rows are stored.
QStringList ReadTodayReminderTimes(platform::db::Connection &db, const QString &today, const QString &userCode);

// Indexes of day's times due on a timer tick at now, when the tick before it
// came at previousTick: an entry is due on the first tick at most a minute
// before it, so it pops up once, also when a late tick passed it.
QList<int> DueReminderIndexes(const QStringList &times, const QDate &day, const QDateTime &previousTick,
                              const QDateTime &now);

struct ReminderRow
{
    QString createDate;
    QString type;
};

// The reminder at exactly that date and time ("YYYY-MM-DD HH:MM:SS"); with
// several at one time, the occurrence-th of them by Id (0 the first).
std::optional<ReminderRow> FindReminder(platform::db::Connection &db, const QString &remindDateTime,
                                        const QString &userCode, int occurrence = 0);
// How many entries before index have the same time: the occurrence of the
// entry among the rows of its time.
int ReminderOccurrence(const QStringList &times, int index);
// "Hi, 您在" + the event's date and time + "有" + its type + "事务!"
QString ReminderTitle(const ReminderRow &row);

// The reminder pop-up, created once after the login by the desk tools (the
// opener they register as "TFrmRemindInfo" creates it hidden and sets
// FrmRemindInfo); the main window fills it and shows it on top, not modal.
class IRemindInfo
{
public:
    virtual ~IRemindInfo() = default;
    // Sets both title labels, RemindTime and RemindIndex, makes the window
    // topmost and shows it unless it is showing already.
    virtual void PopUp(const QString &title, const QString &remindTime, int remindIndex) = 0;
};
extern IRemindInfo *FrmRemindInfo;
