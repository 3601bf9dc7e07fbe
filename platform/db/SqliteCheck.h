#pragma once

#include <QString>
#include <QStringList>

namespace platform::db {

// SQLite's own integrity check of a database file (it reads, it writes nothing): the
// problems it reports (at most limit of them), or none for a sound file. A
// file that cannot be read as a database at all is one problem.
QStringList sqliteIntegrityProblems(const QString &file, int limit = 5);

} // namespace platform::db
