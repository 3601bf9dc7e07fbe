/*
 * Runs SQLite's integrity check on the file of an embedded account set and words the findings for
 * the user. An empty problem list means either a sound file or a set on a server, so callers that
 * must tell the two apart look at the settings first.
 */
#include "acctkeeper/AccountCheck.h"

#include "core/AccountSetConnection.h"
#include "platform/db/SqliteCheck.h"

namespace acctkeeper {

using platform::db::Connection;
using platform::db::ServerSettings;

namespace {

QString listed(const QStringList &problems)
{
    return problems.join(QLatin1Char('\n'));
}

} // namespace

QStringList accountSetDamage(const ServerSettings &settings, Connection &master, const QString &name)
{
    if (!settings.isEmbedded())
        return {};
    return platform::db::sqliteIntegrityProblems(AccountSetConnection::sqliteFileOf(settings, master, name));
}

QString damagedBackupText(const QString &name, const QStringList &problems)
{
    // Both values go into one arg call, so a "%2" inside an account name is not taken for the
    // second placeholder.
    return QStringLiteral("帐套【%1】的数据文件已损坏，不能备份，原有的备份文件没有被覆盖！\n%2")
        .arg(name, listed(problems));
}

QString damagedRestoreText(const QString &file, const QStringList &problems)
{
    return QStringLiteral("备份文件 %1 已损坏，不能用它恢复，帐套保持原样！\n%2").arg(file, listed(problems));
}

QString accountCheckText(const ServerSettings &settings, Connection &master, const QString &name)
{
    // Answered before the check, because the empty list of a server set would otherwise be
    // reported as an intact data file.
    if (!settings.isEmbedded())
        return QStringLiteral("帐套【%1】在数据库服务器上，由服务器自己检查数据。").arg(name);
    const QStringList problems = accountSetDamage(settings, master, name);
    if (problems.isEmpty())
        return QStringLiteral("帐套【%1】检查完毕，数据文件完好！").arg(name);
    return QStringLiteral("帐套【%1】的数据文件已损坏，请用备份恢复！\n%2").arg(name, listed(problems));
}

} // namespace acctkeeper
