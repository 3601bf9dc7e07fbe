#include "platform/dataset/DeclaredTypes.h"

#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace platform {

QMetaType::Type sqliteAffinityType(const QString &declaredType)
{
    const QString type = declaredType.toUpper();
    if (type.isEmpty())
        return QMetaType::UnknownType;
    if (type.contains(QLatin1String("INT")))
        return QMetaType::LongLong;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return QMetaType::QString;
    if (type.contains(QLatin1String("BLOB")))
        return QMetaType::QByteArray;
    // REAL, FLOAT, DOUBLE and the numeric affinity (NUMERIC, DECIMAL).
    return QMetaType::Double;
}

QList<QMetaType::Type> sqliteDeclaredTypes(QSqlDatabase &database, const QString &sql)
{
    QList<QMetaType::Type> types;
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return types;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return types;
    // Only prepared, never stepped: nothing runs twice.
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return types;
    }
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        const char *declared = sqlite3_column_decltype(statement, i);
        types << sqliteAffinityType(declared ? QString::fromUtf8(declared) : QString());
    }
    sqlite3_finalize(statement);
    return types;
}

} // namespace platform
