/*
 * Dumps and restores PostgreSQL databases by running the pg_dump and pg_restore client programs.
 * The public operations build an argument list and hand it to runTool, which finds the program,
 * sets up its environment, waits for it and turns a failure into an AppError. Connection details
 * go in the arguments through connectionInfo, except the password, which goes in the environment.
 */
#include "acctkeeper/PgTools.h"

#include "platform/app/AppError.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace acctkeeper::pgtools {

namespace {

QString quoted(const QString &value)
{
    // Backslashes must be doubled first, or those added before quotes would be doubled too. The
    // value a'b\c becomes 'a\'b\\c'.
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The newest installed client first: a dump must come from a tool at least
// as new as the server.
QString findTool(const QString &tool)
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    // Numeric comparison sorts the folders 9.6, 16 and 10 as 16, 10, 9.6; plain text order would
    // put 9.6 first.
    collator.setNumericMode(true);
    std::sort(versions.begin(), versions.end(),
              [&](const QString &a, const QString &b) { return collator.compare(a, b) > 0; });
    for (const QString &version : versions) {
        const QString path = QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(version, tool);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    // With no usable versioned folder, the search path decides; an empty result means the tool is
    // not there.
    return QStandardPaths::findExecutable(tool);
}

} // namespace

// "pg_dump: error: x" stays as it is, while "Process crashed" becomes "pg_dump: Process crashed".
QString toolFailureText(const QString &tool, const QString &errors)
{
    // The tools name themselves at the start of their own messages.
    if (errors.startsWith(tool + QLatin1Char(':')))
        return errors;
    return QStringLiteral("%1: %2").arg(tool, errors);
}

QString connectionInfo(const platform::db::ServerSettings &settings, const QString &database)
{
    // All four values are filled in by one call, so a %1 inside a user name is not taken for a
    // placeholder. The timeout is in seconds and covers connecting only, not the work that
    // follows.
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4 connect_timeout=10")
        .arg(quoted(settings.host()), QString::number(settings.port()), quoted(settings.user), quoted(database));
}

QString runTool(const platform::db::ServerSettings &settings, const QString &tool, const QStringList &arguments)
{
    const QString program = findTool(tool);
    if (program.isEmpty())
        throw platform::AppError(QStringLiteral("EToolMissing"), QStringLiteral("%1 was not found").arg(tool));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The client library reads these variables by itself, so values left from the service's own
    // environment could change the login or session options. With an empty password, PGPASSWORD
    // stays unset.
    for (const char *inherited : {"PGPASSWORD", "PGPASSFILE", "PGSERVICE", "PGOPTIONS"})
        environment.remove(QString::fromLatin1(inherited));
    if (!settings.password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), settings.password);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    // Waiting has no time limit because a large database can take long; the calling thread is
    // blocked meanwhile. A program that fails to start skips the second wait.
    const bool finished = process.waitForStarted() && process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // The exit code decides, so warnings from a successful run are dropped. A tool that wrote no
    // error text is described by QProcess instead.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw platform::AppError(QStringLiteral("EToolFailed"),
                                 toolFailureText(tool, errors.isEmpty() ? process.errorString() : errors));
    return output;
}

void dumpDatabase(const platform::db::ServerSettings &settings, const QString &database, const QString &file)
{
    // Leaving out owners and privileges lets the dump be restored under a different database user.
    runTool(settings, QStringLiteral("pg_dump"),
            {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
             QStringLiteral("--file=") + QFileInfo(file).absoluteFilePath(), QStringLiteral("--dbname=") + connectionInfo(settings, database)});
}

QStringList dumpedTables(const platform::db::ServerSettings &settings, const QString &file)
{
    // Listing reads only the file's table of contents and opens no database.
    const QString listing = runTool(settings, QStringLiteral("pg_restore"),
                                    {QStringLiteral("--list"), QFileInfo(file).absoluteFilePath()});
    // Entries read "<id>; <oid> <oid> TABLE <schema> <name> <owner>".
    static const QRegularExpression entry(QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+TABLE\\s+\\S+\\s+(\\S+)"),
                                          QRegularExpression::MultilineOption);
    QStringList tables;
    for (auto it = entry.globalMatch(listing); it.hasNext();)
        tables << it.next().captured(1).toLower();
    return tables;
}

void restoreDump(const platform::db::ServerSettings &settings, const QString &database, const QString &file)
{
    // By default pg_restore carries on after an SQL error; here it stops at the first one and
    // runTool throws. What was restored before that stays, and the target database must already
    // exist because it is not created here.
    runTool(settings, QStringLiteral("pg_restore"),
            {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"),
             QStringLiteral("--dbname=") + connectionInfo(settings, database), QFileInfo(file).absoluteFilePath()});
}

} // namespace acctkeeper::pgtools
