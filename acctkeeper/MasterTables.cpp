/*
 * Brings the master database up to the set of tables in the bundled SQL script. Each statement is
 * assigned to a table by tableOf, and the first statement for a table decides whether that table's
 * statements are run or skipped. The script must therefore create a table before its indexes.
 */
#include "acctkeeper/MasterTables.h"

#include "platform/db/DatabaseAdmin.h"

#include <QRegularExpression>

namespace acctkeeper {

namespace {

// The table a statement of the master script belongs to: the one it creates,
// or the one an index is made on.
QString tableOf(const QString &statement)
{
    static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?INDEX\\s+\\w+\\s+ON\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    // CREATE UNIQUE INDEX IxLog ON LogFile (Id) fails the first pattern and yields LogFile from
    // the second; a statement matching neither yields an empty name and is skipped.
    QRegularExpressionMatch match = table.match(statement);
    if (!match.hasMatch())
        match = index.match(statement);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QStringList ensureMasterTables(platform::db::Connection &master)
{
    using platform::db::DatabaseAdmin::readResource;
    const QStringList statements =
        platform::db::splitSqlScript(readResource(QStringLiteral(":/sample/master/tables.sql")));
    QStringList created;
    QStringList present;
    platform::db::Transaction transaction(master);
    for (const QString &statement : statements) {
        const QString table = tableOf(statement);
        if (table.isEmpty() || present.contains(table, Qt::CaseInsensitive))
            continue;
        // A table made earlier in this loop now exists, so asking tableExists again would wrongly
        // skip its indexes.
        if (!created.contains(table, Qt::CaseInsensitive)) {
            if (master.tableExists(table)) {
                present << table;
                continue;
            }
            created << table;
        }
        master.exec(master.dialect().expandSchemaPlaceholders(statement));
    }
    // Reached only when every statement has run, since a failing one leaves by exception.
    transaction.commit();
    return created;
}

} // namespace acctkeeper
