/*
 * Inserts a LogFile row when a use begins and stamps its end time later. The Id returned by the
 * insert is the only link between the two, so the caller keeps it and passes it to
 * EndOperationLog. The forms without a connection fill in the session's globals and the current
 * time, then call the others, so DM must exist by then.
 */
#include "core/OperationLog.h"

#include "core/GlobalSettings.h"
#include "core/LoginState.h"
#include "core/UntDm.h"

#include "platform/text/GbkText.h"

using platform::db::Connection;
using platform::text::gbkLeft;

QString LogContent;
QString LogDate;
QString LogStartTime;
QString LogEndTime;

namespace {

// Widths of the LogFile columns.
constexpr int AccountNameBytes = 20;
// Counted in GBK bytes, two to a Chinese character: 12 hold six of them or twelve ASCII letters.
constexpr int UserBytes = 12;
constexpr int ComputerNameBytes = 255;
constexpr int ContentBytes = 30;

QString timeText(const QDateTime &at)
{
    return at.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

int BeginOperationLog(Connection &master, const OperationLogRow &row, const QDateTime &at)
{
    const QString date = at.date().toString(Qt::ISODate);
    const QString start = timeText(at);
    const QVariant id = master.scalar(
        QStringLiteral("INSERT INTO LogFile (AccountName, LogDate, StartTime, AUser, ComputerName, Content) "
                       "VALUES (?, ?, ?, ?, ?, ?) RETURNING Id"),
        {gbkLeft(row.accountName, AccountNameBytes), date, start, gbkLeft(row.user, UserBytes),
         gbkLeft(row.computerName, ComputerNameBytes), gbkLeft(row.content, ContentBytes)});
    // The globals take the same texts as the row, once the insert has returned.
    LogDate = date;
    LogStartTime = start;
    return id.toInt();
}

void EndOperationLog(Connection &master, int id, const QDateTime &at)
{
    LogEndTime = timeText(at);
    master.exec(QStringLiteral("UPDATE LogFile SET EndTime = ? WHERE Id = ?"), {LogEndTime, id});
}

int BeginOperationLog()
{
    return BeginOperationLog(*DM->DBAccinfo, {AccountSetName, CurrentUserName, ComputerName, LogContent},
                             QDateTime::currentDateTime());
}

void EndOperationLog(int id)
{
    EndOperationLog(*DM->DBAccinfo, id, QDateTime::currentDateTime());
}
