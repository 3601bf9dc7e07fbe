#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// The operator's reminders of the day, as the main window keeps and pops
// them up. Every read takes only the operator's own rows and everyone's
// (an empty or NULL UserCode).

// Times of day ("HH:MM:SS") of today's reminders (Mark "提醒") between
// 01:00:00 and 23:59:59, in the order the rows are stored.
QStringList ReadTodayReminderTimes(platform::db::Connection &db, const QString &today, const QString &userCode);

// Indexes due on a timer tick at now: those whose time lies between one
// second and one minute ahead; earlier ones are past and never shown.
QList<int> DueReminderIndexes(const QStringList &times, const QTime &now);

struct ReminderRow
{
    QString createDate;
    QString type;
};

// The first reminder at exactly that date and time ("YYYY-MM-DD HH:MM:SS").
std::optional<ReminderRow> FindReminder(platform::db::Connection &db, const QString &remindDateTime,
                                        const QString &userCode);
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
