#pragma once

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>

// The operation log: one LogFile row of the master database per window use,
// begun when the window opens and stamped with its end time when it closes.

// Content of the next row: the menu group in angle brackets and the window's
// name, as in "<系统管理>启用系统". Set by the opener or the window itself.
extern QString LogContent;
// Date of the last row begun, and the time texts of the last row begun and
// of the last row ended.
extern QString LogDate;
extern QString LogStartTime;
extern QString LogEndTime;

struct OperationLogRow
{
    QString accountName;
    QString user;
    QString computerName;
    QString content;
};

// Appends the row at the time given and returns the Id the server gave it.
// Texts are cut to their columns (GBK bytes), so a long title or host name
// never keeps a window from opening; Id is the key, so two rows of the same
// second never collide.
int BeginOperationLog(platform::db::Connection &master, const OperationLogRow &row, const QDateTime &at);
// Stamps EndTime of that row only.
void EndOperationLog(platform::db::Connection &master, int id, const QDateTime &at);

// The forms every window calls: the row of the logged-in operator's account
// set and workstation, with LogContent, on the data module's master
// connection, at the current time.
int BeginOperationLog();
void EndOperationLog(int id);
