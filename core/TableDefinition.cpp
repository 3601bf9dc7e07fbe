/*
 * Reads the account-set scripts once, on the first lookup, into a map from lower-cased table name
 * to CREATE TABLE text, and answers later lookups from that map. A name it does not hold gives an
 * empty string.
 */
#include "core/TableDefinition.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseAdmin.h"

#include <QHash>
#include <QRegularExpression>

namespace {

QHash<QString, QString> readDefinitions()
{
    QHash<QString, QString> definitions;
    static const QRegularExpression head(QStringLiteral("CREATE\\s+TABLE\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    using namespace platform::db;
    for (const QString &path : DatabaseAdmin::accountSetScriptPaths()) {
        for (const QString &statement : splitSqlScript(DatabaseAdmin::readResource(path))) {
            const QRegularExpressionMatch match = head.match(statement);
            if (!match.hasMatch())
                continue;
            // Comments above the statement stay out of the copy.
            QString text = statement.mid(match.capturedStart()).trimmed();
            if (text.endsWith(QLatin1Char(';')))
                text.chop(1);
            // Inserting replaces an existing key, so when two scripts create the same table, the
            // definition read last is the one kept.
            definitions.insert(match.captured(1).toLower(), text);
        }
    }
    return definitions;
}

} // namespace

QString TableDefinitionText(const QString &table)
{
    static const QHash<QString, QString> definitions = readDefinitions();
    return definitions.value(table.toLower());
}
