#pragma once

#include "acctkeeper/AccountCreation.h"
#include "acctkeeper/AccountRegistry.h"
#include "platform/db/DatabaseAdmin.h"
#include "tests/fixtures/TestDatabase.h"

#include <QCryptographicHash>
#include <QStringList>

namespace acctkeeper_test {

// An account set made as the build before sets carried a schema version made
// it: an empty database, that build's tables, views and preset rows, the
// wizard's rows, then its Accinfo row.
inline void makePreviousBuildSet(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                                 const acctkeeper::NewAccountInput &input)
{
    const QString file = settings.isEmbedded() ? acctkeeper::newAccountSetFile(settings, input) : QString();
    platform::db::DatabaseAdmin::createEmptyDatabase(settings, input.name, file);
    {
        auto db = platform::db::Connection::openDatabase(settings, input.name, file);
        testing_support::buildPreviousBuildSet(*db);
        acctkeeper::writeNewAccountRows(*db, input);
    }
    acctkeeper::registerAccount(master, input.name, input.folder);
}

// Every table and view of the set with its columns and its rows, sorted, as
// one text: two sets with the same text hold the same rows.
inline QString setContents(platform::db::Connection &db)
{
    QStringList relations;
    const QString list = db.isPostgres()
        ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                         "ORDER BY table_name")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                         "AND name NOT LIKE 'sqlite_%' ORDER BY name");
    for (const auto &relation : db.select(list)) {
        const QString table = relation.value(0).toString();
        QStringList rows;
        QString columns;
        for (const auto &row : db.select(QStringLiteral("SELECT * FROM %1").arg(table))) {
            QStringList values;
            for (int i = 0; i < row.count(); ++i)
                values << row.value(i).toString();
            rows << values.join(QChar(0x1f));
            if (columns.isEmpty())
                for (int i = 0; i < row.count(); ++i)
                    columns += row.fieldName(i).toLower() + u',';
        }
        rows.sort();
        relations << table.toLower() + u'(' + columns + u')' + QString::number(rows.size()) + u':'
                + QString::fromLatin1(
                    QCryptographicHash::hash(rows.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex());
    }
    relations.sort();
    return relations.join(u'\n');
}

} // namespace acctkeeper_test
