#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

// Where the databases are. ServerName "(local)" is the embedded default:
// SQLite files in dataDir; any other name is a PostgreSQL host ("host" or
// "host:port").
struct ServerSettings
{
    QString serverName;
    QString user = QStringLiteral("sa");
    QString password;
    QString dataDir;
    // Name of the master database on a server (tests give each run its own).
    QString masterName = QStringLiteral("master");

    bool isEmbedded() const;
    Backend backend() const { return isEmbedded() ? Backend::Sqlite : Backend::Postgres; }
    QString host() const;
    int port() const;
    QString masterFile() const;
    // The SQLite file of an account set kept in folder (dataDir when empty).
    QString accountSetFile(const QString &name, const QString &folder = {}) const;
};

using Row = QSqlRecord;
using Rows = std::vector<QSqlRecord>;

// One open database. Every statement binds its values as parameters ("?").
class Connection
{
public:
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opening never creates a missing database. Throws DbError (NotConnected).
    static std::unique_ptr<Connection> openMaster(const ServerSettings &settings);
    static std::unique_ptr<Connection> openDatabase(const ServerSettings &settings, const QString &databaseName,
                                                    const QString &sqliteFile = {});
    // PostgreSQL: the maintenance database "postgres", used to create and drop.
    static std::unique_ptr<Connection> openServer(const ServerSettings &settings);

    Backend backend() const { return m_dialect.backend(); }
    const Dialect &dialect() const { return m_dialect; }
    bool isPostgres() const { return m_dialect.isPostgres(); }
    QString databaseName() const { return m_databaseName; }
    QString sqliteFile() const { return m_sqliteFile; }
    const ServerSettings &settings() const { return m_settings; }
    QSqlDatabase &database() { return m_db; }

    // Runs a statement; throws DbError on failure. The returned query is
    // positioned before its first row.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    int execAffected(const QString &sql, const QVariantList &params = {});
    Rows select(const QString &sql, const QVariantList &params = {});
    // First column of the first row; invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    bool exists(const QString &sql, const QVariantList &params = {});
    // Runs a script of statements separated by ";" at line ends.
    void execScript(const QString &script);

    bool tableExists(const QString &table);

    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }
    // Runs callback once when the transaction running now ends: with true
    // after its commit, false after a rollback (so work done inside it can
    // be undone in memory too). Callbacks must not throw.
    void onTransactionEnd(std::function<void(bool committed)> callback);

    void close();

private:
    Connection(QSqlDatabase db, const ServerSettings &settings, const QString &databaseName, const QString &sqliteFile);
    static std::unique_ptr<Connection> open(const ServerSettings &settings, const QString &databaseName,
                                            const QString &sqliteFile);

    QSqlDatabase m_db;
    ServerSettings m_settings;
    Dialect m_dialect;
    QString m_databaseName;
    QString m_sqliteFile;
    int m_transactionDepth = 0;
    std::vector<std::function<void(bool)>> m_transactionEndCallbacks;
    void transactionEnded(bool committed);
};

// Begins a write transaction, or joins the one already running; rolls back
// when left without commit().
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_connection;
    bool m_owner = false;
    bool m_done = false;
};

// Splits a script at semicolons that end a statement outside quotes and
// comments.
QStringList splitSqlScript(const QString &script);

} // namespace platform::db
