/*
 * Makes, fills, finds and drops whole databases: through files and the SQLite library when the
 * settings are embedded, otherwise through statements sent over the PostgreSQL maintenance
 * connection. Creating and building are separate steps, since the scripts need an open connection
 * and opening never creates a database. createAccountSet joins the two and undoes the first when
 * the second fails. The schema text comes from Qt resources.
 */
#include "platform/db/DatabaseAdmin.h"

#include "platform/db/AccountSetName.h"
#include "platform/db/SchemaVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace platform::db::DatabaseAdmin {

namespace {

// The name ends up in the text of CREATE and DROP DATABASE, which take no bound parameters, so it
// is checked before it gets there.
void requireAcceptableName(const QString &name)
{
    const QString problem = AccountSetName::problem(name);
    if (!problem.isEmpty())
        throw AppError(QStringLiteral("EAccountName"), problem);
}

QString sqliteFileFor(const ServerSettings &settings, const QString &name, const QString &sqliteFile)
{
    return sqliteFile.isEmpty() ? settings.accountSetFile(name) : sqliteFile;
}

void removeSqliteFiles(const QString &file)
{
    // SQLite may keep these side files beside the database; one left behind could be taken for
    // part of a new database made later under the same file name.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// A new file gets its header at once: an empty file is never one of ours,
// so opening refuses it as damaged.
int writeHeader(sqlite3 *handle)
{
    return sqlite3_exec(handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
}

} // namespace

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QStringList accountSetScriptPaths()
{
    QStringList folders;
    for (const QString &line : readResource(QStringLiteral(":/sample/order.txt")).split(QLatin1Char('\n'))) {
        const QString folder = line.trimmed();
        if (!folder.isEmpty() && !folder.startsWith(QLatin1Char('#')))
            folders << folder;
    }
    // Per kind and folder: "tables.sql" first, then "tables-<part>.sql" by name.
    QStringList paths;
    // Kind is the outer loop so that a view can use tables of any folder: folders a and b give
    // a/tables, b/tables, a/views, b/views, then the presets.
    for (const QString &kind : {QStringLiteral("tables"), QStringLiteral("views"), QStringLiteral("presets")}) {
        for (const QString &folder : folders) {
            const QDir dir(QStringLiteral(":/sample/%1").arg(folder));
            // The pattern misses the plain file, which is put in front separately; sorting them
            // together would place "tables-x.sql" before "tables.sql", as "-" sorts before ".".
            QStringList files = dir.entryList({kind + QStringLiteral("-*.sql")}, QDir::Files, QDir::Name);
            if (dir.exists(kind + QStringLiteral(".sql")))
                files.prepend(kind + QStringLiteral(".sql"));
            for (const QString &file : files)
                paths << dir.filePath(file);
        }
    }
    return paths;
}

void buildAccountSet(Connection &connection)
{
    // SchemaVersion::write opens a Transaction of its own, which joins this one, so schema,
    // presets and version number are committed together or not at all.
    Transaction transaction(connection);
    for (const QString &path : accountSetScriptPaths())
        connection.execScript(readResource(path));
    // A new set has every step of the build in its tables and views.
    SchemaVersion::write(connection, SchemaVersion::buildVersion());
    transaction.commit();
}

void buildMaster(Connection &connection)
{
    Transaction transaction(connection);
    connection.execScript(readResource(QStringLiteral(":/sample/master/tables.sql")));
    transaction.commit();
}

bool databaseExists(const ServerSettings &settings, const QString &name, const QString &sqliteFile)
{
    if (settings.isEmbedded())
        return QFileInfo::exists(sqliteFileFor(settings, name, sqliteFile));
    auto server = Connection::openServer(settings);
    return server->exists(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
}

void createEmptyDatabase(const ServerSettings &settings, const QString &name, const QString &sqliteFile,
                         const QString &templateName)
{
    requireAcceptableName(name);
    if (settings.isEmbedded()) {
        const QString file = sqliteFileFor(settings, name, sqliteFile);
        // SQLITE_OPEN_CREATE opens an existing file without complaint, so this check has to come
        // first.
        if (QFileInfo::exists(file))
            throw AppError(QStringLiteral("EAccountName"), QStringLiteral("数据库文件已存在！"));
        QDir().mkpath(QFileInfo(file).absolutePath());
        sqlite3 *handle = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK)
            rc = writeHeader(handle);
        // The message belongs to the handle and is copied before closing; a failed open can still
        // leave a handle, and closing a null one does nothing.
        const QString error = handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString();
        sqlite3_close(handle);
        if (rc != SQLITE_OK)
            throw DbError(DbError::Kind::Other, error);
        return;
    }
    auto server = Connection::openServer(settings);
    QString sql = QStringLiteral("CREATE DATABASE %1").arg(Dialect::quoteIdentifier(name));
    if (!templateName.isEmpty()) {
        requireAcceptableName(templateName);
        sql += QStringLiteral(" TEMPLATE %1").arg(Dialect::quoteIdentifier(templateName));
    }
    sql += QStringLiteral(" ENCODING 'UTF8'");
    server->exec(sql);
}

void createAccountSet(const ServerSettings &settings, const QString &name, const QString &sqliteFile)
{
    // Stays outside the try: when it fails because the database already exists, the handler must
    // not drop that existing one.
    createEmptyDatabase(settings, name, sqliteFile);
    try {
        auto connection = Connection::openDatabase(settings, name, sqliteFileFor(settings, name, sqliteFile));
        buildAccountSet(*connection);
    } catch (...) {
        // The connection is already destroyed here, so it does not hold up the drop. An error of
        // the drop is swallowed, and the bare throw below passes on the one that stopped the
        // build.
        try {
            dropDatabase(settings, name, sqliteFile);
        } catch (...) {
        }
        throw;
    }
}

void dropDatabase(const ServerSettings &settings, const QString &name, const QString &sqliteFile)
{
    requireAcceptableName(name);
    if (settings.isEmbedded()) {
        removeSqliteFiles(sqliteFileFor(settings, name, sqliteFile));
        return;
    }
    auto server = Connection::openServer(settings);
    server->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Dialect::quoteIdentifier(name)));
}

// Makes only the file and its header, leaving the tables to buildMaster; an existing file is not
// touched.
void createMasterIfMissing(const ServerSettings &settings)
{
    if (!settings.isEmbedded())
        return;
    const QString file = settings.masterFile();
    if (QFileInfo::exists(file))
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        == SQLITE_OK)
        writeHeader(handle);
    sqlite3_close(handle);
}

} // namespace platform::db::DatabaseAdmin
