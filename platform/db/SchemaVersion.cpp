/*
 * Tells which upgrade steps a build carries and which version an account set has recorded, and
 * drops and remakes the views. Steps are numbered SQL resources, and the highest number is the
 * build's version. The view functions work from the same scripts that build a new set, so the
 * names to drop are read out of the script text.
 */
#include "platform/db/SchemaVersion.h"

#include "platform/db/DatabaseAdmin.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

namespace platform::db::SchemaVersion {

namespace {

const QString StepFolder = QStringLiteral(":/sample/upgrade");

QStringList viewScriptPaths()
{
    QStringList paths;
    for (const QString &path : DatabaseAdmin::accountSetScriptPaths()) {
        const QString file = path.section(QLatin1Char('/'), -1);
        if (file.startsWith(QLatin1String("views")))
            paths << path;
    }
    return paths;
}

} // namespace

std::vector<Step> upgradeSteps()
{
    static const QRegularExpression stepName(QStringLiteral("^(\\d+)-[a-z0-9-]+\\.sql$"));
    std::vector<Step> steps;
    const QDir dir(StepFolder);
    for (const QString &file : dir.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name)) {
        const auto match = stepName.match(file);
        if (!match.hasMatch())
            continue;
        // "012-add-index.sql" gives number 12 and name "012-add-index"; chopped(4) takes off
        // ".sql".
        steps.push_back({ match.captured(1).toInt(), file.chopped(4), DatabaseAdmin::readResource(dir.filePath(file)) });
    }
    // By name "10-b.sql" would come before "9-a.sql"; buildVersion also relies on the last step
    // having the highest number.
    std::sort(steps.begin(), steps.end(), [](const Step &a, const Step &b) { return a.number < b.number; });
    return steps;
}

int buildVersion()
{
    const auto steps = upgradeSteps();
    return steps.empty() ? 0 : steps.back().number;
}

int storedVersion(Connection &connection)
{
    if (!connection.tableExists(QStringLiteral("SchemaVersion")))
        return 0;
    // MAX over an empty table is NULL, which toInt turns into 0, the same answer as for a missing
    // table.
    return connection.scalar(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt();
}

void write(Connection &connection, int version)
{
    Transaction transaction(connection);
    connection.exec(QStringLiteral("DELETE FROM SchemaVersion"));
    connection.exec(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"), { version });
    transaction.commit();
}

QStringList sampleViewNames()
{
    static const QRegularExpression createView(
        QStringLiteral("CREATE\\s+VIEW\\s+([A-Za-z_][A-Za-z0-9_]*)"), QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (const QString &path : viewScriptPaths()) {
        auto it = createView.globalMatch(DatabaseAdmin::readResource(path));
        while (it.hasNext())
            names << it.next().captured(1);
    }
    return names;
}

void dropViews(Connection &connection)
{
    QStringList names = sampleViewNames();
    // A view may read from one created earlier, and PostgreSQL refuses to drop a view that others
    // depend on, so the last created goes first.
    std::reverse(names.begin(), names.end());
    for (const QString &name : names)
        connection.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(name));
}

// Expects dropViews to have run, since a plain CREATE VIEW fails on a name already in use.
void recreateViews(Connection &connection)
{
    for (const QString &path : viewScriptPaths())
        connection.execScript(DatabaseAdmin::readResource(path));
}

} // namespace SchemaVersion
