#pragma once

// Record numbers of the GSP registers: the kind's code and a 10-digit serial,
// counted per kind and shop.

#include "gsp/GspRegisters.h"

#include <QString>

namespace platform::db {
class Connection;
}

// The number after largest (the kind's largest number so far, empty when
// there is none). A serial past 9999999999 is refused (platform::AppError).
QString GspNoAfter(const QString &code, const QString &largest);

// The number the next record of the kind in shop takes, read from the
// register's own table.
QString NextGspNo(platform::db::Connection &db, const GspRegister &reg, int shop);

// Keeps saves of one kind apart until the running transaction ends, so two
// workstations never take the same number: an advisory lock per table and
// kind on PostgreSQL; on SQLite the write transaction already holds the file.
void LockGspNumbering(platform::db::Connection &db, const GspRegister &reg);

// The serial of a shown number as a plain integer text ("HEC0000000012"
// gives "12"); empty when the number has no serial.
QString GspPrintNumber(const QString &shownNumber, const QString &code);
