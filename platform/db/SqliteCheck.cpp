/*
 * Opens the database on a connection of its own, runs SQLite's integrity_check through the C
 * interface and gathers the lines that are not "ok", with a failure to open or to run added as a
 * problem line too.
 */
#include "platform/db/SqliteCheck.h"

#include <QFile>

#include <sqlite3.h>

namespace platform::db {

QStringList sqliteIntegrityProblems(const QString &file, int limit)
{
    sqlite3 *handle = nullptr;
    QStringList problems;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problems << (handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("cannot open"));
        // A failed open can still leave a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close(handle);
        return problems;
    }
    sqlite3_stmt *statement = nullptr;
    const QByteArray sql = QByteArrayLiteral("PRAGMA integrity_check(") + QByteArray::number(limit) + ')';
    int rc = sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const QString line = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        if (line != QLatin1String("ok"))
            problems << line;
        // Back to OK so that the loop steps again.
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        problems << QString::fromUtf8(sqlite3_errmsg(handle));
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return problems;
}

} // namespace platform::db
