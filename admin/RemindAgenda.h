#pragma once

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The operators' agenda: periods of the views, reading, saving and deleting
// events. Every read and write takes only the operator's own events and
// everyone's (an empty or NULL UserCode).

struct AgendaPeriod
{
    QDateTime start;
    QDateTime end;
};

enum class AgendaView { Day, Week, Month, Quarter, Year };

// The period of a view for the day given (today for the menu's views).
AgendaPeriod AgendaPeriodOf(AgendaView view, const QDate &day);
// The month view of the calendar: the 1st 00:00:00 to the next 1st 00:00:00.
AgendaPeriod MonthViewPeriod(int year, int month);
// From-date 00:00:00 to to-date 23:59:59.
AgendaPeriod DatesPeriod(const QDate &from, const QDate &to);

struct RemindEvent
{
    int id = 0;
    QString type = QStringLiteral("约会");
    QString simple;
    QString createDate; // "YYYY-MM-DD HH:MM:SS"
    QString detail;
    QString address;
    QString people;
    QString mark; // "提醒" or empty
    QString remindDate;
    QString userCode;
};

// The grid's columns, in order: the names a title click may sort by.
const QStringList &AgendaColumns();

struct AgendaSort
{
    QString column = QStringLiteral("CreateDate");
    bool descending = false;
};

// The events of a period, or every visible event without one.
QList<RemindEvent> ReadEvents(platform::db::Connection &db, const std::optional<AgendaPeriod> &period,
    const QString &userCode, const AgendaSort &sort);
// The visible events whose reminder is at that date and time, by Id.
QList<RemindEvent> ReadRemindersAt(
    platform::db::Connection &db, const QString &remindDateTime, const QString &userCode);

// A reminder later than its event is refused; the same moment is allowed.
std::optional<QString> ReminderRefusal(const QDateTime &event, const std::optional<QDateTime> &reminder);

// Inserts (id 0) or updates a visible event; returns its id. A row whose
// reminder is switched off keeps its earlier RemindDate.
int SaveEvent(platform::db::Connection &db, const RemindEvent &event, const QString &userCode);
void DeleteEvent(platform::db::Connection &db, int id, const QString &userCode);

QString DateTimeText(const QDateTime &moment);
