/*
 * Finds one table's CREATE TABLE statement in the account-set scripts. The scripts are split once
 * and kept for later calls; a lookup goes through the statements in order and returns the first
 * match with its placeholders expanded.
 */
#include "core/SampleTables.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseAdmin.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// The statements of the sample schema, read once: the resources never change.
const QStringList &sampleStatements()
{
    static const QStringList statements = [] {
        QStringList all;
        for (const QString &path : platform::db::DatabaseAdmin::accountSetScriptPaths()) {
            if (path.contains(QLatin1String("/tables")))
                all += platform::db::splitSqlScript(platform::db::DatabaseAdmin::readResource(path));
        }
        return all;
    }();
    return statements;
}

QString withoutComments(const QString &statement)
{
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    return QString(statement).remove(comment).trimmed();
}

} // namespace

QString SampleTableDefinition(const platform::db::Dialect &dialect, const QString &table)
{
    // The bracket after the name keeps a longer name from matching: SellFade does not find
    // SellFadeOld.
    const QRegularExpression head(
        QStringLiteral("^CREATE\\s+TABLE\\s+%1\\s*\\(").arg(QRegularExpression::escape(table)),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString &statement : sampleStatements()) {
        // The pattern is anchored at the start, so a leading comment would hide the statement.
        const QString text = withoutComments(statement);
        if (head.match(text).hasMatch())
            return dialect.expandSchemaPlaceholders(text);
    }
    return {};
}
