/*
 * Checks, backs up, restores and deletes account sets, either as SQLite files when the settings
 * are embedded or as PostgreSQL databases. Backups and restores are first built under a staging
 * name and take the real name by a rename at the end, so a failure while the copy is being made
 * leaves the existing target alone. Busy sets are refused with AccountSetInUse, found through a
 * file lock for embedded sets and through the server's session list for the others. The functions
 * that take a registered account throw on failure, while the two that take a name look it up first
 * and turn exceptions into false.
 */
#include "acctkeeper/AccountActions.h"

#include "acctkeeper/AccountCheck.h"
#include "acctkeeper/PgTools.h"
#include "acctkeeper/ServiceErrors.h"
#include "core/AccountSetConnection.h"
#include "platform/db/AccountSetLock.h"
#include "platform/db/DatabaseAdmin.h"
#include "platform/db/SqliteCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace acctkeeper {

namespace admin = platform::db::DatabaseAdmin;
using platform::db::AccountSetLock;
using platform::db::Connection;
using platform::db::DbError;
using platform::db::ServerSettings;

namespace {

// PostgreSQL: "database is being accessed by other users".
const QString InUseState = QStringLiteral("55006");

QString uniqueSuffix()
{
    // The Id128 form is 32 hex digits without dashes. Twelve of them keep two runs for the same
    // target from sharing a staging file.
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// A hidden file beside target that becomes target by one rename.
QString stagingFileFor(const QString &target, const QString &kind)
{
    // For target /b/Main.dat and kind "part" the result is /b/.Main.dat.<12 hex digits>.part. It
    // has to be in the target's own folder, because a rename cannot cross file systems.
    const QFileInfo info(target);
    return info.absoluteDir().filePath(QStringLiteral(".%1.%2.%3").arg(info.fileName(), uniqueSuffix(), kind));
}

void removeSqliteFiles(const QString &file)
{
    // The empty suffix stands for the database file itself, the others for the side files SQLite
    // keeps next to it. Results are ignored because usually not every one of them exists.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(file + suffix);
}

// Replaces target by staging in one step, so a reader sees the old file or
// the new one, never a part of either.
void moveInPlace(const QString &staging, const QString &target)
{
    // The error_code overload reports a failure instead of throwing, which leaves room to remove
    // the staging file before the AppError goes out.
    std::error_code error;
    // QFile::rename refuses when the target exists; this one replaces it.
    std::filesystem::rename(QFile::encodeName(staging).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(staging);
        throw platform::AppError(QStringLiteral("EInOutError"),
                                 QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(error.message().c_str())));
    }
}

[[noreturn]] void refuseNotAnAccountSet(const QString &file)
{
    throw platform::AppError(QStringLiteral("EInvalidBackup"),
                             QStringLiteral("%1 is not a backup of an account set").arg(file));
}

void requireMarkerTables(Connection &connection, const QString &file)
{
    // The message names the file the user chose, since the connection may be open on a staging
    // copy with a name the user has never seen.
    for (const QString &table : accountSetMarkerTables()) {
        if (!connection.tableExists(table))
            refuseNotAnAccountSet(file);
    }
}

// The server would wait a few seconds for other sessions before refusing a
// drop; asking first answers at once. The drop itself still decides.
void refuseWhileConnected(const ServerSettings &settings, const QString &name)
{
    auto server = Connection::openServer(settings);
    // pg_stat_activity has a row for each server process with the database it is connected to, so
    // a single row is enough to refuse.
    if (server->exists(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = ?"), {name}))
        throw AccountSetInUse(name);
}

void dropOrRefuse(const ServerSettings &settings, const QString &name)
{
    refuseWhileConnected(settings, name);
    try {
        admin::dropDatabase(settings, name);
    } catch (const DbError &error) {
        // A session can still connect between the check above and the drop. The server then
        // refuses with this state, and the caller gets the same exception as from the check.
        if (error.nativeCode() == InUseState)
            throw AccountSetInUse(name);
        throw;
    }
}

void backupEmbedded(const ServerSettings &settings, Connection &master, const RegisteredAccount &account,
                    const QString &file)
{
    // A damaged set is never copied over a good backup.
    const QStringList damage = accountSetDamage(settings, master, account.name);
    // Thrown before the staging file exists, so there is nothing to clean up.
    if (!damage.isEmpty())
        throw platform::AppError(QStringLiteral("EDamagedAccountSet"), damagedBackupText(account.name, damage));
    const QString staging = stagingFileFor(file, QStringLiteral("part"));
    try {
        // The connection lives only inside this block, so it is closed before the copy is renamed.
        auto connection = Connection::openDatabase(settings, account.name,
                                                 AccountSetConnection::sqliteFileOf(settings, master, account.name));
        // VACUUM INTO writes a consistent, compacted copy from one read transaction. It fails if
        // the output file exists and is not empty, which the random part of the staging name
        // avoids.
        connection->exec(QStringLiteral("VACUUM INTO ?"), {staging});
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    // Outside the try block because moveInPlace removes the staging file itself when the rename
    // fails.
    moveInPlace(staging, file);
}

// Follows the same staging and rename as backupEmbedded but with the dump tool as the writer.
// There is no damage check, since accountSetDamage reports nothing for a set on a server.
void backupServer(const ServerSettings &settings, const RegisteredAccount &account, const QString &file)
{
    const QString staging = stagingFileFor(file, QStringLiteral("part"));
    try {
        pgtools::dumpDatabase(settings, account.name, staging);
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
    moveInPlace(staging, file);
}

void restoreEmbedded(const ServerSettings &settings, Connection &master, const RegisteredAccount &target,
                     const QString &file)
{
    const QString targetFile = AccountSetConnection::sqliteFileOf(settings, master, target.name);
    // Placed beside the target and not beside the backup, which may be on another drive where the
    // final rename would fail.
    const QString staging = stagingFileFor(targetFile, QStringLiteral("restore"));
    // All checks below run on this copy, so SQLite never opens the user's backup file or creates
    // side files next to it.
    if (!QFile::copy(file, staging))
        throw platform::AppError(QStringLiteral("EInOutError"), QStringLiteral("cannot copy %1").arg(file));
    try {
        // This check comes before the connection is opened, and its refusal passes through the
        // handlers below, which delete the copy.
        if (!platform::db::sqliteIntegrityProblems(staging).isEmpty())
            refuseNotAnAccountSet(file);
        auto connection = Connection::openDatabase(settings, target.name, staging);
        requireMarkerTables(*connection, file);
    } catch (const DbError &) {
        // A file that SQLite cannot read as a database arrives here as a DbError and gets the same
        // refusal as one that lacks the marker tables.
        removeSqliteFiles(staging);
        refuseNotAnAccountSet(file);
    } catch (...) {
        removeSqliteFiles(staging);
        throw;
    }
    // The connection was closed at the end of the try block. The rename moves only the main file,
    // so side files under the staging name would stay behind.
    QFile::remove(staging + QStringLiteral("-wal"));
    QFile::remove(staging + QStringLiteral("-shm"));
    // Taken only after the backup has passed its checks. The lock object lives to the end of the
    // function and so covers both the removal of the old side files and the rename.
    const auto lock = AccountSetLock::tryAcquire(targetFile, AccountSetLock::Mode::Exclusive);
    if (!lock) {
        removeSqliteFiles(staging);
        throw AccountSetInUse(target.name);
    }
    // A journal left beside the old file must never be applied to the new one.
    QFile::remove(targetFile + QStringLiteral("-wal"));
    QFile::remove(targetFile + QStringLiteral("-shm"));
    QFile::remove(targetFile + QStringLiteral("-journal"));
    moveInPlace(staging, targetFile);
}

void restoreServer(const ServerSettings &settings, const RegisteredAccount &target, const QString &file)
{
    // Asked first so that a busy target is refused before the long work of restoring a dump.
    refuseWhileConnected(settings, target.name);
    const QStringList tables = pgtools::dumpedTables(settings, file);
    for (const QString &table : accountSetMarkerTables()) {
        // PostgreSQL folds unquoted names to lower case, so "SysData" is looked for as "sysdata".
        // The dump's table list is enough to refuse a foreign file before any database is created.
        if (!tables.contains(table.toLower()))
            refuseNotAnAccountSet(file);
    }
    // Restored beside the target first, so a failing restore leaves the
    // target as it was.
    const QString staging = restoreStagingName(target.name);
    // The staging name depends only on the target, so a database left by an interrupted restore
    // has this same name and is cleared here.
    admin::dropDatabase(settings, staging);
    admin::createEmptyDatabase(settings, staging);
    try {
        pgtools::restoreDump(settings, staging, file);
        auto connection = Connection::openDatabase(settings, staging);
        // The list read from the dump only promised these tables; this confirms that the restore
        // really created them.
        requireMarkerTables(*connection, file);
        // PostgreSQL neither drops nor renames a database that has sessions, so this one must end
        // before either can happen to the staging database.
        connection.reset();
        // The target is dropped last, once the replacement is complete. If it came into use
        // meanwhile, the exception discards the staging database and the target stays.
        dropOrRefuse(settings, target.name);
    } catch (...) {
        try {
            // A failure of this cleanup is swallowed so that the caller sees the error that
            // stopped the restore.
            admin::dropDatabase(settings, staging);
        } catch (...) {
        }
        throw;
    }
    // A database cannot be renamed from a session connected to it, hence a connection to the
    // server. The target's name is free by now because dropOrRefuse has succeeded.
    auto server = Connection::openServer(settings);
    // Identifiers cannot be bound as parameters, so both names are quoted into the statement.
    server->exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
                     .arg(platform::db::Dialect::quoteIdentifier(staging),
                          platform::db::Dialect::quoteIdentifier(target.name)));
}

} // namespace

QString restoreStagingName(const QString &target)
{
    // Hashing gives a name of fixed length: "rst_" plus 16 hex digits is 20 characters, well under
    // PostgreSQL's limit of 63 bytes however long the target's name is. The same target always
    // gives the same name, which restoreServer relies on to find leftovers.
    const QByteArray digest = QCryptographicHash::hash(target.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("rst_") + QString::fromLatin1(digest.left(16));
}

QStringList accountSetMarkerTables()
{
    // Both restore paths test for these names, so a table listed here must exist in every set that
    // is to be restorable.
    return {QStringLiteral("SysData"), QStringLiteral("PeriodSet"), QStringLiteral("PersonnelFile")};
}

QString accountActionProblem(const AccountActionInput &input, const QStringList &names, QString *entry)
{
    // Worked out once for all modes. The order of the tests in each case decides which message a
    // doubly wrong input gets.
    const std::optional<QString> match = matchListEntry(names, input.name);
    const QString unknown = QStringLiteral("帐套名称不存在,请重新输入！");
    switch (input.mode) {
    case AccountAction::Delete:
        if (input.name.isEmpty())
            return QStringLiteral("帐套名称不能为空！");
        if (!match)
            return unknown;
        break;
    case AccountAction::Backup:
        if (input.name.isEmpty() || !match)
            return unknown;
        // The folder must exist already; it is not created.
        if (input.folder.isEmpty() || !QFileInfo(input.folder).isDir())
            return QStringLiteral("备份路径错误,请重新输入！");
        break;
    case AccountAction::Restore:
        if (input.name.isEmpty())
            return QStringLiteral("帐套名称不允许为空,请重新输入！");
        if (!match)
            return unknown;
        if (input.file.isEmpty() || !QFileInfo(input.file).isFile())
            return QStringLiteral("帐套文件不存在,请重新输入！");
        break;
    }
    // Each case has returned when there was no match, so match holds a value here. entry may be
    // null when the caller wants only the message.
    if (entry)
        *entry = *match;
    return {};
}

QString backupFilePath(const QString &folder, const QString &name, const QDate &day)
{
    // "Main" on 5 March 2024 gives Main_2024-03-05.dat. A second backup on the same day has the
    // same path and replaces the first.
    return QDir(folder).filePath(name + QLatin1Char('_') + day.toString(QStringLiteral("yyyy-MM-dd"))
                                 + QStringLiteral(".dat"));
}

void backupAccountSet(const ServerSettings &settings, Connection &master, const RegisteredAccount &account,
                      const QString &file)
{
    if (settings.isEmbedded())
        backupEmbedded(settings, master, account, file);
    else
        backupServer(settings, account, file);
}

void restoreAccountSet(const ServerSettings &settings, Connection &master, const RegisteredAccount &target,
                       const QString &file)
{
    if (settings.isEmbedded())
        restoreEmbedded(settings, master, target, file);
    else
        restoreServer(settings, target, file);
}

namespace {

// Runs action on the registered set of that name; an unknown name or a failed
// action is only a failure, which the window reports in its own words.
template <typename Action>
bool onAccountNamed(Connection &master, const QString &name, Action action)
{
    // The lookup is inside the try block too, so a failing query on the master database also gives
    // false.
    try {
        const auto account = findAccount(master, name);
        if (!account)
            return false;
        action(*account);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

bool backupAccountNamed(const ServerSettings &settings, Connection &master, const QString &name, const QString &file)
{
    // The action gets the registered row, so the set is addressed by its registered spelling even
    // if name differs in letter case.
    return onAccountNamed(master, name,
                          [&](const RegisteredAccount &account) { backupAccountSet(settings, master, account, file); });
}

bool restoreAccountNamed(const ServerSettings &settings, Connection &master, const QString &name, const QString &file)
{
    return onAccountNamed(master, name,
                          [&](const RegisteredAccount &account) { restoreAccountSet(settings, master, account, file); });
}

void deleteAccountSet(const ServerSettings &settings, Connection &master, const RegisteredAccount &account)
{
    if (settings.isEmbedded()) {
        // The folder of the set is recorded in its registry row, so the path must be worked out
        // while that row still exists.
        const QString file = AccountSetConnection::sqliteFileOf(settings, master, account.name);
        const auto lock = AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Exclusive);
        if (!lock)
            throw AccountSetInUse(account.name);
        admin::dropDatabase(settings, account.name, file);
        // Removed while still held: the set it guarded is gone.
        QFile::remove(lock->path());
    } else {
        dropOrRefuse(settings, account.name);
    }
    // Comes last: when the drop throws, the row stays, so the set is still listed and the deletion
    // can be tried again.
    unregisterAccount(master, account.name);
}

} // namespace acctkeeper
