#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace acctkeeper::pgtools {

// A connection string for the dbname argument of the PostgreSQL tools: every
// value quoted, so a name is only ever a name. The password is not in it; it
// travels in the tool's environment.
QString connectionInfo(const platform::db::ServerSettings &settings, const QString &database);

// The failure of a tool as the user reads it: its error output, named by the
// tool once.
QString toolFailureText(const QString &tool, const QString &errors);

// Runs a PostgreSQL client tool with an argument list (never through a
// shell) and the password in its environment. Throws AppError with the
// tool's own error output when it fails.
QString runTool(const platform::db::ServerSettings &settings, const QString &tool, const QStringList &arguments);

// A custom-format dump of one database into file (an absolute path).
void dumpDatabase(const platform::db::ServerSettings &settings, const QString &database, const QString &file);
// The names of the tables a dump holds, lower case.
QStringList dumpedTables(const platform::db::ServerSettings &settings, const QString &file);
void restoreDump(const platform::db::ServerSettings &settings, const QString &database, const QString &file);

} // namespace acctkeeper::pgtools
