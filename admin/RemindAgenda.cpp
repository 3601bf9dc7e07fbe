/*
 * Works out the periods of the agenda views and reads, saves and deletes rows of Remind. A view or
 * a pair of dates becomes an AgendaPeriod, which ReadEvents turns into text bounds through
 * DateTimeText, and eventsOf builds the events from the rows. The statements on existing rows
 * share the VisibleTo condition, so an operator cannot reach another's private events by passing
 * their id.
 */
#include "admin/RemindAgenda.h"

#include "platform/dataset/TableWriter.h"

using platform::db::Connection;

namespace {

// The outer brackets are needed because this is joined to other conditions with AND. It holds one
// placeholder and comes last in each WHERE, so the user code must be the last parameter.
const QString VisibleTo = QStringLiteral("(UserCode = ? OR UserCode = '' OR UserCode IS NULL)");
// This order is also the order of the fields in RemindEvent; eventsOf fills them by position, so
// all three change together.
const QString Columns
    = QStringLiteral("Id, Type, Simple, CreateDate, Detail, Address, People, Mark, RemindDate, UserCode");

QList<RemindEvent> eventsOf(const platform::db::Rows &rows)
{
    QList<RemindEvent> events;
    for (const auto &row : rows)
        events.append({ row.value(0).toInt(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString(),
            row.value(4).toString(), row.value(5).toString(), row.value(6).toString(), row.value(7).toString(),
            row.value(8).toString(), row.value(9).toString() });
    return events;
}

QDateTime dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0, 0));
}

QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

} // namespace

// Year first and zero-padded, so that these texts sort in time order. It matches the form in which
// createDate is kept.
QString DateTimeText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

AgendaPeriod AgendaPeriodOf(AgendaView view, const QDate &day)
{
    switch (view) {
    case AgendaView::Day:
        break;
    case AgendaView::Week: {
        // dayOfWeek counts Monday as 1 and Sunday as 7. A Wednesday goes back 3 days, while a
        // Sunday gives 7 % 7 = 0 and stays where it is.
        const QDate sunday = day.addDays(-(day.dayOfWeek() % 7)); // weeks begin on Sunday
        return { dayStart(sunday), dayEnd(sunday.addDays(6)) };
    }
    case AgendaView::Month: {
        const QDate first(day.year(), day.month(), 1);
        // Going to the next 1st and back one day gives the right last day for any length of month,
        // leap years included.
        return { dayStart(first), dayEnd(first.addMonths(1).addDays(-1)) };
    }
    case AgendaView::Quarter: {
        // The integer division drops the month to the start of its quarter: August gives 7 / 3 =
        // 2, then 2 * 3 + 1 = 7, so the period runs from 1 July to 30 September.
        const QDate first(day.year(), (day.month() - 1) / 3 * 3 + 1, 1);
        return { dayStart(first), dayEnd(first.addMonths(3).addDays(-1)) };
    }
    case AgendaView::Year:
        return { dayStart(QDate(day.year(), 1, 1)), dayEnd(QDate(day.year(), 12, 31)) };
    }
    return { dayStart(day), dayEnd(day) };
}

// ReadEvents includes the end of a period, so an event at exactly midnight on the next 1st belongs
// to this one as well.
AgendaPeriod MonthViewPeriod(int year, int month)
{
    const QDate first(year, month, 1);
    return { dayStart(first), dayStart(first.addMonths(1)) };
}

AgendaPeriod DatesPeriod(const QDate &from, const QDate &to)
{
    return { dayStart(from), dayEnd(to) };
}

const QStringList &AgendaColumns()
{
    static const QStringList columns { QStringLiteral("Type"), QStringLiteral("CreateDate"), QStringLiteral("Address"),
        QStringLiteral("People"), QStringLiteral("RemindDate"), QStringLiteral("Simple") };
    return columns;
}

QList<RemindEvent> ReadEvents(
    Connection &db, const std::optional<AgendaPeriod> &period, const QString &userCode, const AgendaSort &sort)
{
    // The column is joined into the statement as text, so only a name from AgendaColumns is
    // accepted; anything else sorts by CreateDate.
    const QString column = AgendaColumns().contains(sort.column) ? sort.column : QStringLiteral("CreateDate");
    // Id settles ties, which keeps events with equal values in a fixed order. It stays ascending
    // even when the column is descending.
    const QString order = QStringLiteral(" ORDER BY ") + column
        + (sort.descending ? QStringLiteral(" DESC") : QString()) + QStringLiteral(", Id");
    if (!period)
        return eventsOf(
            db.select(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM Remind WHERE ") + VisibleTo + order,
                { userCode }));
    return eventsOf(db.select(QStringLiteral("SELECT ") + Columns
            + QStringLiteral(" FROM Remind WHERE CreateDate >= ? AND CreateDate <= ? AND ") + VisibleTo + order,
        { DateTimeText(period->start), DateTimeText(period->end), userCode }));
}

// The times are compared for equality, so the caller must pass the same text form as the stored
// one. Mark is tested too, because a row whose reminder was switched off still has its RemindDate.
QList<RemindEvent> ReadRemindersAt(Connection &db, const QString &remindDateTime, const QString &userCode)
{
    return eventsOf(db.select(QStringLiteral("SELECT ") + Columns
            + QStringLiteral(" FROM Remind WHERE RemindDate = ? AND Mark = ? AND ") + VisibleTo
            + QStringLiteral(" ORDER BY Id"),
        { remindDateTime, QStringLiteral("提醒"), userCode }));
}

std::optional<QString> ReminderRefusal(const QDateTime &event, const std::optional<QDateTime> &reminder)
{
    if (reminder && *reminder > event)
        return QStringLiteral("提醒日期大于事务发生日期！");
    return std::nullopt;
}

// event.userCode is the owner to be stored, empty for everyone; the userCode parameter is the
// operator at work and only limits which row an update may reach.
int SaveEvent(Connection &db, const RemindEvent &event, const QString &userCode)
{
    QList<platform::tablewriter::ColumnValue> values { { QStringLiteral("Type"), event.type },
        { QStringLiteral("Simple"), event.simple }, { QStringLiteral("CreateDate"), event.createDate },
        { QStringLiteral("Detail"), event.detail }, { QStringLiteral("Address"), event.address },
        { QStringLiteral("People"), event.people }, { QStringLiteral("Mark"), event.mark },
        { QStringLiteral("UserCode"), event.userCode } };
    // Without a mark the column is left out of the statement altogether, so an update does not
    // touch it.
    if (!event.mark.isEmpty())
        values.append({ QStringLiteral("RemindDate"), event.remindDate });
    if (event.id == 0)
        return platform::tablewriter::insertRow(db, QStringLiteral("Remind"), values, { QStringLiteral("Id") })
            .value(0)
            .toInt();
    // Assignments and parameters are built from the same list, so their order agrees; the id and
    // the user code follow for the WHERE. The id is returned whether or not a row matched.
    QStringList sets;
    QVariantList params;
    for (const auto &value : values) {
        sets << value.column + QStringLiteral(" = ?");
        params << value.value;
    }
    params << event.id << userCode;
    db.exec(QStringLiteral("UPDATE Remind SET ") + sets.join(QStringLiteral(", "))
            + QStringLiteral(" WHERE Id = ? AND ") + VisibleTo,
        params);
    return event.id;
}

void DeleteEvent(Connection &db, int id, const QString &userCode)
{
    db.exec(QStringLiteral("DELETE FROM Remind WHERE Id = ? AND ") + VisibleTo, { id, userCode });
}
