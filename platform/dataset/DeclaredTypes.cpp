#include "platform/dataset/DeclaredTypes.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

#include <optional>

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

namespace {

// The columns' declared types of a statement, as prepared on one
// connection at one version of its schema.
struct KnownTypes
{
    int schemaVersion = 0;
    QList<QMetaType::Type> types;
};

// Preparing a statement on a table of many columns costs more than a bill
// line's reading, and a bill window asks again for every bill; what was
// found holds until some connection changes the schema.
class DeclaredTypesCache
{
public:
    std::optional<QList<QMetaType::Type>> find(const QString &key, int schemaVersion)
    {
        const QMutexLocker lock(&m_mutex);
        const auto found = m_known.constFind(key);
        if (found == m_known.constEnd() || found->schemaVersion != schemaVersion)
            return std::nullopt;
        return found->types;
    }
    void keep(const QString &key, int schemaVersion, const QList<QMetaType::Type> &types)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_known.size() >= Capacity)
            m_known.clear();
        m_known.insert(key, { schemaVersion, types });
    }

private:
    static constexpr int Capacity = 256;
    QMutex m_mutex;
    QHash<QString, KnownTypes> m_known;
};

DeclaredTypesCache &declaredTypesCache()
{
    static DeclaredTypesCache cache;
    return cache;
}

std::optional<int> schemaVersion(sqlite3 *connection)
{
    sqlite3_stmt *statement = nullptr;
    std::optional<int> version;
    if (sqlite3_prepare_v2(connection, "PRAGMA schema_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

} // namespace

QList<QMetaType::Type> sqliteDeclaredTypes(QSqlDatabase &database, const QString &sql)
{
    QList<QMetaType::Type> types;
    const QVariant handle = database.driver() ? database.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return types;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    if (!connection)
        return types;
    // Connection names are never given twice in a process; the handle
    // tells a connection opened again under its name.
    const QString key = database.connectionName() + QLatin1Char('\n')
        + QString::number(quintptr(connection), 16) + QLatin1Char('\n') + sql;
    const std::optional<int> version = schemaVersion(connection);
    if (version) {
        if (auto known = declaredTypesCache().find(key, *version))
            return *known;
    }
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
    if (version)
        declaredTypesCache().keep(key, *version, types);
    return types;
}

} // namespace platform
