#pragma once

#include "platform/db/ConnectionLimits.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class SqliteStatements;
class StatementDeadline;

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
    ConnectionLimits limits;
    // "program@computer", what the server and the other programs know this
    // program's connections by; empty: this program on this computer.
    QString clientName;

    bool isEmbedded() const;
    Backend backend() const { return isEmbedded() ? Backend::Sqlite : Backend::Postgres; }
    QString host() const;
    int port() const;
    QString masterFile() const;
    // The SQLite file of an account set kept in folder (dataDir when empty).
    QString accountSetFile(const QString &name, const QString &folder = {}) const;
    QString effectiveClientName() const;
};

// The computer of a client name, followed by its program in full-width
// brackets when that is not this program ("PC2", "PC9（acctkeeper）").
QString describeClient(const QString &clientName);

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
    static std::unique_ptr<Connection> openDatabase(
        const ServerSettings &settings, const QString &databaseName, const QString &sqliteFile = {});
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
    // positioned before its first row. A statement with values is prepared
    // once per connection and SQL text and reused; a query that returns rows
    // stays the caller's and readable while other statements run.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    // Runs a statement and hands its query, before the first row, to reader;
    // the result is let go when reader returns.
    void read(const QString &sql, const QVariantList &params, const std::function<void(QSqlQuery &)> &reader);
    int execAffected(const QString &sql, const QVariantList &params = {});
    // Runs a statement and returns its rows, each as its values in column
    // order. Meant for the statements of many values that write a bill: on
    // SQLite they go to the library directly (see SqliteStatements).
    std::vector<QVariantList> rowValues(const QString &sql, const QVariantList &params);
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

    // PostgreSQL: holds the advisory lock key shared for as long as the
    // session lives, and takes it again whenever the connection is opened
    // again. False, holding nothing, while another session holds it alone.
    bool holdSharedSessionLock(qint64 key);

    // Statements sent so far, and how many of them had to be prepared
    // afresh: what the benches and tests count.
    quint64 statementsRun() const { return m_statementsRun; }
    quint64 statementsPrepared() const { return m_statementsPrepared; }
    // Forgets every prepared statement (after a change of the schema).
    void clearStatementCache();

private:
    Connection(QSqlDatabase db, const ServerSettings &settings, const QString &databaseName, const QString &sqliteFile);
    static std::unique_ptr<Connection> open(
        const ServerSettings &settings, const QString &databaseName, const QString &sqliteFile);

    QSqlDatabase m_db;
    ServerSettings m_settings;
    Dialect m_dialect;
    QString m_databaseName;
    QString m_sqliteFile;
    int m_transactionDepth = 0;
    std::vector<std::function<void(bool)>> m_transactionEndCallbacks;
    void transactionEnded(bool committed);

    struct StatementCache;
    std::unique_ptr<StatementCache> m_cache;
    std::unique_ptr<SqliteStatements> m_sqliteStatements;
    quint64 m_statementsRun = 0;
    quint64 m_statementsPrepared = 0;
    bool m_lost = false; // a statement met a broken connection
    std::optional<qint64> m_sharedLockKey;

    // The statement running now, when its wait is bounded (see
    // StatementDeadline): a failure after its time passed is a lost
    // connection.
    const StatementDeadline *m_deadline = nullptr;
    int deadlineSeconds() const;
    int serverSocket();

    QSqlQuery run(const QString &sql, const QVariantList &params, bool keepCached, bool forwardOnly = true);
    [[noreturn]] void fail(const QSqlError &error, const QString &sql = {});
    void ensureOpen();
    void reopen();
    void startSession();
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

// The text without the characters no backend stores alike: NUL (PostgreSQL
// refuses it) and halves of a surrogate pair without their other half.
QString withoutUnstorableChars(const QString &text);

// Runs work in a write transaction of its own and commits it. A deadlock or
// serialization failure (DbError Conflict) rolls it back and runs work again,
// up to attempts times in all, before the failure reaches the caller; work
// must therefore leave nothing behind in memory that a rollback does not
// undo. Inside a transaction already running, work runs once: the outer
// transaction's own work cannot be repeated from here.
void runRepeatingConflicts(Connection &connection, const std::function<void()> &work, int attempts = 5);

// Splits a script at semicolons that end a statement outside quotes and
// comments.
QStringList splitSqlScript(const QString &script);

} // namespace platform::db
