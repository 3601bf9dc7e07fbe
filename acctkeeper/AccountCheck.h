#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace acctkeeper {

// What SQLite's integrity check finds in the file of the embedded set
// registered under name; none for a sound file and for a set on a server,
// which keeps its own checks.
QStringList accountSetDamage(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                             const QString &name);

// The refusal to back up a damaged set: the good backup stays.
QString damagedBackupText(const QString &name, const QStringList &problems);
// The refusal to restore from a damaged backup file: the set stays.
QString damagedRestoreText(const QString &file, const QStringList &problems);
// The answer of the check on demand.
QString accountCheckText(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                         const QString &name);

} // namespace acctkeeper
