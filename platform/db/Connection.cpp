#include "platform/db/Connection.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QUrl>

namespace platform::db {

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("db%1").arg(counter.fetchAndAddRelaxed(1));
}

QString describe(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

// A connection that does not open is removed again, so that its name is not
// left registered.
void openOrForget(QSqlDatabase &db, const QString &name)
{
    if (db.open())
        return;
    const QString text = describe(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw DbError(DbError::Kind::NotConnected, text);
}

} // namespace

bool ServerSettings::isEmbedded() const
{
    return serverName.trimmed().compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}

QString ServerSettings::host() const
{
    const QString name = serverName.trimmed();
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? name.left(colon) : name;
}

int ServerSettings::port() const
{
    const QString name = serverName.trimmed();
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return 5432;
    bool ok = false;
    const int value = name.mid(colon + 1).toInt(&ok);
    return ok ? value : 5432;
}

QString ServerSettings::masterFile() const
{
    return QDir(dataDir).filePath(QStringLiteral("master.db"));
}

QString ServerSettings::accountSetFile(const QString &name, const QString &folder) const
{
    return QDir(folder.isEmpty() ? dataDir : folder).filePath(name + QStringLiteral(".db"));
}

Connection::Connection(QSqlDatabase db, const ServerSettings &settings, const QString &databaseName,
                       const QString &sqliteFile)
    : m_db(std::move(db))
    , m_settings(settings)
    , m_dialect(settings.backend())
    , m_databaseName(databaseName)
    , m_sqliteFile(sqliteFile)
{
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    if (!m_db.isValid())
        return;
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<Connection> Connection::open(const ServerSettings &settings, const QString &databaseName,
                                             const QString &sqliteFile)
{
    const QString name = nextConnectionName();
    if (settings.isEmbedded()) {
        if (!QFileInfo::exists(sqliteFile))
            throw DbError(DbError::Kind::NotConnected, QStringLiteral("database file not found: %1").arg(sqliteFile));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // mode=rw: a missing file fails instead of being created.
        const QString uri = QStringLiteral("file:%1?mode=rw").arg(
            QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(sqliteFile).absoluteFilePath(), "/")));
        db.setDatabaseName(uri);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=15000"));
        openOrForget(db, name);
        std::unique_ptr<Connection> connection(new Connection(std::move(db), settings, databaseName, sqliteFile));
        connection->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        connection->exec(QStringLiteral("PRAGMA synchronous=FULL"));
        return connection;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(settings.host());
    db.setPort(settings.port());
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    openOrForget(db, name);
    std::unique_ptr<Connection> connection(new Connection(std::move(db), settings, databaseName, {}));
    connection->exec(QStringLiteral("SET client_min_messages TO WARNING"));
    return connection;
}

std::unique_ptr<Connection> Connection::openMaster(const ServerSettings &settings)
{
    return open(settings, settings.masterName, settings.isEmbedded() ? settings.masterFile() : QString());
}

std::unique_ptr<Connection> Connection::openDatabase(const ServerSettings &settings, const QString &databaseName,
                                                     const QString &sqliteFile)
{
    QString file = sqliteFile;
    if (settings.isEmbedded() && file.isEmpty())
        file = settings.accountSetFile(databaseName);
    return open(settings, databaseName, file);
}

std::unique_ptr<Connection> Connection::openServer(const ServerSettings &settings)
{
    return open(settings, QStringLiteral("postgres"), {});
}

QSqlQuery Connection::exec(const QString &sql, const QVariantList &params)
{
    if (!m_db.isValid() || !m_db.isOpen())
        throw DbError(DbError::Kind::NotConnected, QStringLiteral("connection is closed"));
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (params.isEmpty()) {
        // Statements without values run unprepared: PostgreSQL cannot prepare
        // utility statements such as SET or BEGIN.
        if (!query.exec(sql))
            throw DbError::fromSqlError(query.lastError(), isPostgres());
        return query;
    }
    if (!query.prepare(sql))
        throw DbError::fromSqlError(query.lastError(), isPostgres());
    for (const QVariant &value : params)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError::fromSqlError(query.lastError(), isPostgres());
    return query;
}

int Connection::execAffected(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    return query.numRowsAffected();
}

Rows Connection::select(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    Rows rows;
    while (query.next())
        rows.push_back(query.record());
    return rows;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    if (!query.next())
        return {};
    return query.value(0);
}

bool Connection::exists(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    return query.next();
}

void Connection::execScript(const QString &script)
{
    for (const QString &statement : splitSqlScript(script)) {
        const QString expanded = m_dialect.expandSchemaPlaceholders(statement);
        QSqlQuery query(m_db);
        if (!query.exec(expanded)) {
            DbError error = DbError::fromSqlError(query.lastError(), isPostgres());
            throw DbError(error.kind(), error.message() + QStringLiteral("\n") + expanded, error.nativeCode());
        }
    }
}

bool Connection::tableExists(const QString &table)
{
    if (isPostgres())
        return exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                     "AND table_name = LOWER(?)"),
                      {table});
    return exists(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND LOWER(name) = LOWER(?)"),
                  {table});
}

void Connection::begin()
{
    if (m_transactionDepth == 0)
        exec(m_dialect.beginWrite());
    ++m_transactionDepth;
}

void Connection::commit()
{
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth == 0) {
        try {
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            transactionEnded(false);
            throw;
        }
        transactionEnded(true);
    }
}

void Connection::rollback()
{
    if (m_transactionDepth == 0)
        return;
    m_transactionDepth = 0;
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("ROLLBACK"));
    transactionEnded(false);
}

void Connection::onTransactionEnd(std::function<void(bool committed)> callback)
{
    if (inTransaction())
        m_transactionEndCallbacks.push_back(std::move(callback));
}

void Connection::transactionEnded(bool committed)
{
    const auto callbacks = std::move(m_transactionEndCallbacks);
    m_transactionEndCallbacks.clear();
    for (const auto &callback : callbacks)
        callback(committed);
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_owner = !connection.inTransaction();
    connection.begin();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    // An inner scope that fails rolls back the whole transaction: its caller
    // sees the exception and must not commit half a unit of work.
    m_connection.rollback();
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    m_connection.commit();
}

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    bool inQuote = false;
    bool inLineComment = false;
    const int length = script.size();
    for (int i = 0; i < length; ++i) {
        const QChar c = script.at(i);
        if (inLineComment) {
            if (c == QLatin1Char('\n')) {
                inLineComment = false;
                current += c;
            }
            continue;
        }
        if (!inQuote && c == QLatin1Char('-') && i + 1 < length && script.at(i + 1) == QLatin1Char('-')) {
            inLineComment = true;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
        }
        if (!inQuote && c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace platform::db
