/*
 * Runs SQL for the rest of the program on either an SQLite file or a PostgreSQL server. The open
 * functions build a Connection, and startSession gives it its settings. Most statements then pass
 * through run, which checks the connection with ensureOpen, sets a deadline, takes a prepared
 * statement from the cache and hands errors to fail, which throws a DbError. A lost connection is
 * only marked in m_lost and reopened by the next statement outside a transaction. Transactions
 * nest by a depth counter, so only the outermost level talks to the database.
 */
#include "platform/db/Connection.h"

#include "platform/db/ShortTransactions.h"
#include "platform/db/SqliteStatements.h"
#include "platform/db/StatementDeadline.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSysInfo>
#include <QUrl>

#include <libpq-fe.h>

#include <algorithm>
#include <list>
#include <optional>

namespace platform::db {

namespace {

QString nextConnectionName()
{
    // Qt registers connections by name for the whole process; the atomic counter gives threads
    // that open at the same time different names.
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
    // The error text is read before the handle is let go, and the handle is let go before
    // removeDatabase, which expects no copy of it in use.
    const QString text = describe(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    throw DbError(DbError::Kind::NotConnected, text);
}

// Only characters that need no quoting in the connection options.
QString optionValue(const QString &text)
{
    // Other characters are dropped, not replaced, since a ';' would start a new option. PostgreSQL
    // keeps at most 63 bytes of an application name, hence the cut.
    QString kept;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            kept += c;
        else if (c == QLatin1Char('@') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            kept += c;
    }
    return kept.left(63);
}

QString postgresOptions(const ServerSettings &settings)
{
    // Each limit is at least 1, because libpq reads a connect_timeout of 0 as waiting without end
    // and a keepalive value of 0 as the system's default.
    QString options = QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;keepalives_interval=%3;"
                                     "keepalives_count=%4")
                          .arg(std::max(1, settings.limits.connectTimeout))
                          .arg(std::max(1, settings.limits.keepaliveIdle))
                          .arg(std::max(1, settings.limits.keepaliveInterval))
                          .arg(std::max(1, settings.limits.keepaliveCount));
    const QString client = optionValue(settings.effectiveClientName());
    if (!client.isEmpty())
        options += QStringLiteral(";application_name=") + client;
    return options;
}

// A plan prepared before a table changed may no longer fit it.
bool changesSchema(const QString &sql)
{
    const QString head = sql.trimmed().left(8).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP"))
        || head.startsWith(QLatin1String("ALTER"));
}

bool returnsRows(const QString &sql)
{
    // RETURNING is looked for anywhere in the text. A match inside a literal does no harm: exec()
    // then merely runs the statement outside the cache and with its result fetched whole.
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("WITH"))
        || sql.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
}

// The client library reports a broken socket without a SQLSTATE; only the
// connection's own status tells it from other client-side errors.
PGconn *postgresHandle(QSqlDatabase &db)
{
    if (!db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver names the type by the library's struct tag.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    // The variant holds the PGconn pointer itself, so its data is the address of that pointer. The
    // driver keeps ownership; the handle must not be closed here.
    return *static_cast<PGconn *const *>(handle.constData());
}

bool postgresConnectionBad(QSqlDatabase &db)
{
    PGconn *connection = postgresHandle(db);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

// An idle connection whose server went away (restarted, or ended the
// session) has its end waiting on the socket; reading what is there tells
// it before a statement is sent into it.
bool postgresConnectionGone(QSqlDatabase &db)
{
    PGconn *connection = postgresHandle(db);
    if (!connection)
        return false;
    // The server's farewell message may come in one read and its end of the
    // stream in the next.
    for (int read = 0; read < 3; ++read) {
        // PQconsumeInput takes what has arrived without waiting for more, so the check costs a
        // healthy idle connection next to nothing.
        if (PQstatus(connection) == CONNECTION_BAD || PQconsumeInput(connection) == 0)
            return true;
    }
    return PQstatus(connection) == CONNECTION_BAD;
}

// Marks the statement running now on a connection while it lives.
class ActiveDeadline
{
public:
    // The slot is the connection's m_deadline, which fail() consults. The deadline must outlive
    // this object, so it is declared before it wherever both are used.
    ActiveDeadline(const StatementDeadline *&slot, const StatementDeadline &deadline)
        : m_slot(slot)
        , m_kept(slot)
    {
        m_slot = &deadline;
    }
    ~ActiveDeadline() { m_slot = m_kept; }
    ActiveDeadline(const ActiveDeadline &) = delete;
    ActiveDeadline &operator=(const ActiveDeadline &) = delete;

private:
    const StatementDeadline *&m_slot;
    // The deadline that was active before, put back at the end so that a statement run inside
    // another one does not wipe the outer one's mark.
    const StatementDeadline *m_kept;
};

} // namespace

// The prepared statements of one connection, most recently used first.
struct Connection::StatementCache
{
    static constexpr int Capacity = 256;
    std::list<std::pair<QString, QSqlQuery>> entries;
    // List iterators stay valid while other entries come and go, which lets the index point
    // straight into the list.
    QHash<QString, std::list<std::pair<QString, QSqlQuery>>::iterator> index;

    // Takes the statement out of the cache instead of lending it. The same SQL run again while the
    // first result is being read then prepares its own statement and does not reset the one in
    // use.
    std::optional<QSqlQuery> take(const QString &sql)
    {
        const auto found = index.find(sql);
        if (found == index.end())
            return std::nullopt;
        QSqlQuery query = std::move(found.value()->second);
        entries.erase(found.value());
        index.erase(found);
        return query;
    }

    void put(const QString &sql, const QSqlQuery &query)
    {
        // A nested run of the same SQL may have put its statement back already; it is dropped so
        // that list and index keep one entry per text.
        take(sql);
        entries.emplace_front(sql, query);
        index.insert(sql, entries.begin());
        // The 257th entry pushes out the one at the back, the longest unused. Its index entry goes
        // first, while the key can still be read from the list.
        if (int(entries.size()) > Capacity) {
            index.remove(entries.back().first);
            entries.pop_back();
        }
    }

    void clear()
    {
        index.clear();
        entries.clear();
    }
};

bool ServerSettings::isEmbedded() const
{
    return serverName.trimmed().compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0;
}

// "db1:5433" gives "db1". A colon in first place is not taken for a separator, so ":5433" stays
// whole.
QString ServerSettings::host() const
{
    const QString name = serverName.trimmed();
    const int colon = name.lastIndexOf(QLatin1Char(':'));
    return colon > 0 ? name.left(colon) : name;
}

// "db1:5433" gives 5433; without a colon, or with something after it that is no number, as in
// "db1:abc", PostgreSQL's usual port 5432 is used.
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

QString ServerSettings::effectiveClientName() const
{
    if (!clientName.isEmpty())
        return clientName;
    return QCoreApplication::applicationName() + QLatin1Char('@') + QSysInfo::machineHostName();
}

// Turns the "program@computer" form of effectiveClientName into text for the user: "Ledger@PC-7"
// becomes "PC-7（Ledger）", or just "PC-7" when Ledger is the running program itself. Text without
// an '@' comes back unchanged.
QString describeClient(const QString &clientName)
{
    const int at = clientName.indexOf(QLatin1Char('@'));
    if (at < 0)
        return clientName;
    const QString program = clientName.left(at);
    const QString computer = clientName.mid(at + 1);
    if (program.isEmpty() || program == QCoreApplication::applicationName())
        return computer;
    return computer + QStringLiteral("（") + program + QStringLiteral("）");
}

QString ServerSettings::masterFile() const
{
    return QDir(dataDir).filePath(QStringLiteral("master.db"));
}

QString ServerSettings::accountSetFile(const QString &name, const QString &folder) const
{
    // An empty folder means the data directory of the settings.
    return QDir(folder.isEmpty() ? dataDir : folder).filePath(name + QStringLiteral(".db"));
}

Connection::Connection(
    QSqlDatabase db, const ServerSettings &settings, const QString &databaseName, const QString &sqliteFile)
    : m_db(std::move(db))
    , m_settings(settings)
    , m_dialect(settings.backend())
    , m_databaseName(databaseName)
    , m_sqliteFile(sqliteFile)
    , m_cache(std::make_unique<StatementCache>())
{
    // rowValues() tests this pointer to choose its path, so it stays null on PostgreSQL.
    if (!m_dialect.isPostgres())
        m_sqliteStatements = std::make_unique<SqliteStatements>(m_db);
}

Connection::~Connection()
{
    close();
}

void Connection::close()
{
    // Makes a second close harmless, such as the destructor's after an explicit one.
    if (!m_db.isValid())
        return;
    // The order matters: Qt wants the queries and then the last handle gone before a connection's
    // name is removed. The name is read while the handle is still valid.
    clearStatementCache();
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

std::unique_ptr<Connection> Connection::open(
    const ServerSettings &settings, const QString &databaseName, const QString &sqliteFile)
{
    const QString name = nextConnectionName();
    if (settings.isEmbedded()) {
        const QFileInfo file(sqliteFile);
        if (!file.exists()) {
            DbError missing(DbError::Kind::Missing, QStringLiteral("database file not found: %1").arg(sqliteFile));
            missing.setDatabaseName(databaseName);
            throw missing;
        }
        // The databases this system makes are never empty files; an empty
        // one would open as a database without tables.
        if (file.size() == 0) {
            DbError damaged(DbError::Kind::Damaged, QStringLiteral("file is not a database: %1").arg(sqliteFile));
            damaged.setDatabaseName(databaseName);
            throw damaged;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // mode=rw: a missing file fails instead of being created.
        const QString uri
            = QStringLiteral("file:%1?mode=rw")
                  .arg(QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(sqliteFile).absoluteFilePath(), "/")));
        // The path is percent-encoded except for '/', because a '?' or '#' in a folder name would
        // otherwise end the path part of the URI.
        db.setDatabaseName(uri);
        // The URI option makes SQLite interpret "file:...?mode=rw" instead of taking it for a
        // plain file name. The busy timeout lets a statement wait up to 15 seconds for another
        // connection's lock.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=15000"));
        openOrForget(db, name);
        std::unique_ptr<Connection> connection(new Connection(std::move(db), settings, databaseName, sqliteFile));
        // The connection holds the only handle, so a failing start removes it.
        db = QSqlDatabase();
        connection->startSession();
        return connection;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(settings.host());
    db.setPort(settings.port());
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setDatabaseName(databaseName);
    db.setConnectOptions(postgresOptions(settings));
    openOrForget(db, name);
    std::unique_ptr<Connection> connection(new Connection(std::move(db), settings, databaseName, {}));
    db = QSqlDatabase();
    connection->startSession();
    return connection;
}

// Runs after every open and reopen, since these settings belong to the session and are gone with
// it.
void Connection::startSession()
{
    if (!isPostgres()) {
        // With the write-ahead log, readers carry on while another connection writes.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        // The stock queries read every line of the bill tables; SQLite's
        // default page cache of 2 MB would fetch their pages again each time.
        exec(QStringLiteral("PRAGMA cache_size=-65536"));
        return;
    }
    exec(QStringLiteral("SET client_min_messages TO WARNING"));
    // The setting is in seconds and the server wants milliseconds: 30 becomes 30000. Zero or less
    // sends 0, which turns the server's timeout off; the 64-bit product cannot overflow.
    exec(QStringLiteral("SET statement_timeout = %1")
             .arg(qint64(std::max(0, m_settings.limits.statementTimeout)) * 1000));
    // Advisory locks end with their session, so a reopened one must take its lock again. If
    // another session has the key exclusively by then, the connection is refused.
    if (m_sharedLockKey
        && !scalar(QStringLiteral("SELECT pg_try_advisory_lock_shared(?)"), { *m_sharedLockKey }).toBool())
        throw DbError(DbError::Kind::NotConnected, QStringLiteral("the database is held by another session alone"));
}

bool Connection::holdSharedSessionLock(qint64 key)
{
    if (!isPostgres())
        return true;
    if (!scalar(QStringLiteral("SELECT pg_try_advisory_lock_shared(?)"), { key }).toBool())
        return false;
    // Remembered only once the lock is granted, so that startSession() asks for it again after a
    // reopen.
    m_sharedLockKey = key;
    return true;
}

void Connection::reopen()
{
    // Prepared statements belong to the old session and cannot be used in the new one.
    clearStatementCache();
    m_db.close();
    if (!m_db.open())
        throw DbError(DbError::Kind::ConnectionLost, describe(m_db.lastError()));
    // Cleared before startSession(), whose statements pass through ensureOpen() and would
    // otherwise reopen the connection again and again.
    m_lost = false;
    try {
        startSession();
    } catch (...) {
        // A session without its settings and locks is not used.
        m_lost = true;
        throw;
    }
}

void Connection::ensureOpen()
{
    if (!m_db.isValid())
        throw DbError(DbError::Kind::NotConnected, QStringLiteral("connection is closed"));
    // The socket is probed only outside a transaction, where a dead connection can be replaced
    // before the statement is sent and the caller notices nothing.
    if (m_db.isOpen() && !m_lost && isPostgres() && m_transactionDepth == 0 && postgresConnectionGone(m_db))
        m_lost = true;
    if (m_db.isOpen() && !m_lost)
        return;
    // Inside a transaction its work is gone with the connection: the
    // statement fails and the caller's transaction ends; the next statement
    // after it opens the connection again.
    if (m_transactionDepth > 0)
        throw DbError(DbError::Kind::ConnectionLost, QStringLiteral("connection to the server was lost"));
    reopen();
}

int Connection::deadlineSeconds() const
{
    // The server's own timeout gets its chance first.
    const int timeout = m_settings.limits.statementTimeout;
    // With a server timeout of 30 seconds the client gives up after 35. Embedded files and a
    // timeout of zero or less give 0.
    return isPostgres() && timeout > 0 ? timeout + 5 : 0;
}

int Connection::serverSocket()
{
    PGconn *connection = postgresHandle(m_db);
    // -1 stands for no socket, as on SQLite.
    return connection ? PQsocket(connection) : -1;
}

// Always throws. The order counts: a passed deadline overrides whatever the driver reported, then
// the socket's state is considered, and only the final kind decides whether the connection is
// marked lost and the statements are dropped.
void Connection::fail(const QSqlError &error, const QString &sql)
{
    DbError failure = DbError::fromSqlError(error, isPostgres());
    if (m_deadline && m_deadline->passed())
        failure = DbError(DbError::Kind::ConnectionLost,
            QStringLiteral("the server gave no answer within %1 s").arg(m_deadline->seconds()));
    if (isPostgres() && failure.kind() != DbError::Kind::ConnectionLost && failure.nativeCode().isEmpty()
        && postgresConnectionBad(m_db))
        failure = DbError(DbError::Kind::ConnectionLost, failure.message(), failure.nativeCode());
    if (failure.kind() == DbError::Kind::ConnectionLost)
        m_lost = true;
    if (failure.kind() == DbError::Kind::ConnectionLost || failure.kind() == DbError::Kind::Damaged)
        clearStatementCache();
    if (!sql.isEmpty())
        failure = DbError(failure.kind(), failure.message() + QStringLiteral("\n") + sql, failure.nativeCode());
    // Set last, because the steps above may have replaced the failure with a new object that has
    // no database name.
    failure.setDatabaseName(m_databaseName);
    throw failure;
}

void Connection::clearStatementCache()
{
    m_cache->clear();
    if (m_sqliteStatements)
        m_sqliteStatements->clear();
}

std::unique_ptr<Connection> Connection::openMaster(const ServerSettings &settings)
{
    return open(settings, settings.masterName, settings.isEmbedded() ? settings.masterFile() : QString());
}

std::unique_ptr<Connection> Connection::openDatabase(
    const ServerSettings &settings, const QString &databaseName, const QString &sqliteFile)
{
    QString file = sqliteFile;
    // The default file lies in the data directory; callers whose account set is stored elsewhere
    // pass its path.
    if (settings.isEmbedded() && file.isEmpty())
        file = settings.accountSetFile(databaseName);
    return open(settings, databaseName, file);
}

// Connects to the "postgres" database, which a server normally has, for work not tied to one
// account set. Embedded settings end in a Missing error here, as no file is given.
std::unique_ptr<Connection> Connection::openServer(const ServerSettings &settings)
{
    return open(settings, QStringLiteral("postgres"), {});
}

// The common path of a statement. With keepCached the prepared statement is reused across calls;
// forwardOnly applies only when it is prepared anew, so callers must not mix both settings for
// cached SQL.
QSqlQuery Connection::run(const QString &sql, const QVariantList &params, bool keepCached, bool forwardOnly)
{
    ensureOpen();
    const StatementDeadline deadline(serverSocket(), deadlineSeconds());
    const ActiveDeadline active(m_deadline, deadline);
    // Counts attempts, so a statement that fails is included.
    ++m_statementsRun;
    if (params.isEmpty()) {
        // Statements without values run unprepared: PostgreSQL cannot prepare
        // utility statements such as SET or BEGIN.
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!query.exec(sql))
            fail(query.lastError());
        if (changesSchema(sql))
            clearStatementCache();
        return query;
    }
    // The statement is out of the cache while it runs; it has to be put back explicitly below or
    // by read().
    std::optional<QSqlQuery> cached = keepCached ? m_cache->take(sql) : std::nullopt;
    if (!cached) {
        cached.emplace(m_db);
        cached->setForwardOnly(forwardOnly);
        cached->setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!cached->prepare(sql))
            fail(cached->lastError());
        ++m_statementsPrepared;
    }
    QSqlQuery query = std::move(*cached);
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        // Strings are cleaned at this one place, so callers can bind user text as it is; a NUL,
        // for one, cannot be stored in a PostgreSQL text.
        if (value.typeId() == QMetaType::QString)
            query.bindValue(i, withoutUnstorableChars(value.toString()));
        else
            query.bindValue(i, value);
    }
    if (!query.exec()) {
        // A prepared statement outlives a failure of its run (and on
        // PostgreSQL letting it go inside a failed transaction would fail
        // too); a broken connection takes every statement with it.
        const QSqlError error = query.lastError();
        if (keepCached && !m_lost)
            m_cache->put(sql, query);
        fail(error);
    }
    // A SELECT still has rows to deliver and is not put back here: read() returns it when the rows
    // are consumed, and one started by exec() stays with its caller.
    if (keepCached && !query.isSelect())
        m_cache->put(sql, query);
    return query;
}

QSqlQuery Connection::exec(const QString &sql, const QVariantList &params)
{
    // A query that returns rows belongs to the caller until it lets it go.
    // On PostgreSQL a forward-only result is fetched row by row and the next
    // statement on the connection drops what is left of it, so rows the
    // caller walks come whole, on a statement of their own.
    if (isPostgres() && !params.isEmpty() && returnsRows(sql))
        return run(sql, params, false, false);
    return run(sql, params, true);
}

// Runs a query, lets the reader walk its rows and only then returns the statement to the cache. If
// the reader throws, the statement is simply dropped. The reader must not keep the query, which is
// reset afterwards.
void Connection::read(const QString &sql, const QVariantList &params, const std::function<void(QSqlQuery &)> &reader)
{
    QSqlQuery query = run(sql, params, true);
    // Rows of a forward-only result may still be on their way.
    const StatementDeadline deadline(serverSocket(), deadlineSeconds());
    reader(query);
    // To the reader a connection cut in the middle looks like the end of the rows, so the deadline
    // is asked whether the result is complete.
    if (deadline.passed()) {
        // fail() looks at the active deadline, and the one run() had set is gone by now.
        const ActiveDeadline active(m_deadline, deadline);
        fail(query.lastError());
    }
    // Resets the statement, so that a cached SELECT does not keep an SQLite read lock open.
    // Statements without values were never prepared and are not cached.
    query.finish();
    if (!params.isEmpty())
        m_cache->put(sql, query);
}

int Connection::execAffected(const QString &sql, const QVariantList &params)
{
    QSqlQuery query = exec(sql, params);
    return query.numRowsAffected();
}

std::vector<QVariantList> Connection::rowValues(const QString &sql, const QVariantList &params)
{
    std::vector<QVariantList> rows;
    // The direct SQLite path serves only statements with values that it can bind; the rest, and
    // all of PostgreSQL, go through read() with the same result shape.
    if (!m_sqliteStatements || params.isEmpty() || !SqliteStatements::binds(params)) {
        read(sql, params, [&rows](QSqlQuery &query) {
            const int count = query.record().count();
            while (query.next()) {
                QVariantList row;
                row.reserve(count);
                for (int i = 0; i < count; ++i)
                    row << query.value(i);
                rows.push_back(std::move(row));
            }
        });
        return rows;
    }
    // This path bypasses run(), so it checks the connection and keeps the counters itself.
    ensureOpen();
    ++m_statementsRun;
    SqliteStatements::Outcome outcome = m_sqliteStatements->run(sql, params);
    if (outcome.prepared)
        ++m_statementsPrepared;
    if (outcome.error.isValid())
        fail(outcome.error);
    // A member of a local object is not moved on return by itself; without std::move all rows
    // would be copied.
    return std::move(outcome.rows);
}

Rows Connection::select(const QString &sql, const QVariantList &params)
{
    Rows rows;
    read(sql, params, [&rows](QSqlQuery &query) {
        // The field descriptions are built once; each row only takes values.
        const QSqlRecord shape = query.record();
        const int count = shape.count();
        while (query.next()) {
            QSqlRecord row = shape;
            for (int i = 0; i < count; ++i)
                row.setValue(i, query.value(i));
            rows.push_back(std::move(row));
        }
    });
    return rows;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    // Stays an invalid variant when there is no row, which toBool() turns into false. Only the
    // first column of the first row is looked at.
    QVariant value;
    read(sql, params, [&value](QSqlQuery &query) {
        if (query.next())
            value = query.value(0);
    });
    return value;
}

bool Connection::exists(const QString &sql, const QVariantList &params)
{
    bool found = false;
    read(sql, params, [&found](QSqlQuery &query) { found = query.next(); });
    return found;
}

void Connection::execScript(const QString &script)
{
    ensureOpen();
    // A script may change tables under statements that were prepared before it.
    clearStatementCache();
    for (const QString &statement : splitSqlScript(script)) {
        const QString expanded = m_dialect.expandSchemaPlaceholders(statement);
        // Run directly and not through run(), so that fail() can be given the expanded statement
        // for its message. The first failure ends the script; what ran before it stays unless the
        // caller has a transaction open.
        QSqlQuery query(m_db);
        const StatementDeadline deadline(serverSocket(), deadlineSeconds());
        const ActiveDeadline active(m_deadline, deadline);
        ++m_statementsRun;
        if (!query.exec(expanded))
            fail(query.lastError(), expanded);
    }
}

bool Connection::tableExists(const QString &table)
{
    // PostgreSQL folds unquoted names to lower case, so lowering the argument is enough. SQLite
    // keeps the spelling of the CREATE statement, so there both sides are lowered.
    if (isPostgres())
        return exists(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                                     "AND table_name = LOWER(?)"),
            { table });
    return exists(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND LOWER(name) = LOWER(?)"),
        { table });
}

void Connection::begin()
{
    if (m_transactionDepth == 0)
        exec(m_dialect.beginWrite());
    // Raised only after the database accepted the start, so a begin() that throws leaves the depth
    // at 0. Deeper levels send nothing and join the running transaction.
    ++m_transactionDepth;
}

void Connection::commit()
{
    if (m_transactionDepth == 0)
        return;
    // Only the outermost level sends COMMIT: after two begin() calls the first commit() takes the
    // depth from 2 to 1, the second from 1 to 0.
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
    // The transaction may have been ended already by an inner scope that failed; the outer scope's
    // rollback then has nothing to do.
    if (m_transactionDepth == 0)
        return;
    // Ends all levels at once, however deep the nesting.
    m_transactionDepth = 0;
    // Sent directly, because run() could throw or try to reopen the connection, and this is called
    // from a destructor while another exception may be on its way.
    QSqlQuery query(m_db);
    const StatementDeadline deadline(serverSocket(), deadlineSeconds());
    if (!query.exec(QStringLiteral("ROLLBACK")) && deadline.passed())
        m_lost = true;
    transactionEnded(false);
}

void Connection::onTransactionEnd(std::function<void(bool committed)> callback)
{
    // Outside a transaction the callback is dropped without being called.
    if (inTransaction())
        m_transactionEndCallbacks.push_back(std::move(callback));
}

void Connection::transactionEnded(bool committed)
{
    // The list is emptied before the calls, so a callback that starts a transaction and registers
    // another callback does not disturb this loop.
    const auto callbacks = std::move(m_transactionEndCallbacks);
    m_transactionEndCallbacks.clear();
    for (const auto &callback : callbacks)
        callback(committed);
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    m_owner = !connection.inTransaction();
    // If this throws, the object was never built and its destructor does not run, so no rollback
    // follows.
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

QString withoutUnstorableChars(const QString &text)
{
    // A quick test that lets ordinary text through without a copy. It also stops at valid
    // surrogate pairs, which the loop below then keeps.
    const auto unstorable = [](QChar c) { return c.isNull() || c.isSurrogate(); };
    if (std::none_of(text.begin(), text.end(), unstorable))
        return text;
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete pair is one character and is kept whole. Of 'A', NUL, the pair D83D DE00 and
        // a lone D800, five units in all, the 'A' and the pair remain.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += c;
            kept += text.at(++i);
        } else if (!unstorable(c)) {
            kept += c;
        }
    }
    return kept;
}

// Runs the work in a transaction and repeats it when the database reports a conflict. The work may
// therefore run several times and must not leave effects outside the database that a repeat would
// double.
void runRepeatingConflicts(Connection &connection, const std::function<void()> &work, int attempts)
{
    // Inside an outer transaction a repeat is impossible, since the rollback has also undone what
    // the outer caller did before; the conflict goes up to that caller.
    const bool nested = connection.inTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(connection);
            work();
            transaction.commit();
            return;
        } catch (const DbError &error) {
            // With attempts at 3, the first two conflicts lead to a pause and a new try and the
            // third is thrown. The Transaction is already rolled back here, so the pause holds no
            // locks.
            if (nested || error.kind() != DbError::Kind::Conflict || attempt >= attempts)
                throw;
        }
        pauseAfterConflict(attempt);
    }
}

// Splits at each ';' outside single quotes and line comments, and drops the comments: "A; --
// x;\nB" gives "A" and "B". No other quoting is recognised, so scripts must not have a ';' inside
// any other kind.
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
                // The line break is kept so that the words before and after the comment do not run
                // together.
                current += c;
            }
            continue;
        }
        // Two hyphens inside a literal are part of its text, hence the quote test.
        if (!inQuote && c == QLatin1Char('-') && i + 1 < length && script.at(i + 1) == QLatin1Char('-')) {
            inLineComment = true;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside a literal flips the state twice and so leaves it as it was.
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
    // The last statement needs no closing ';'.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

} // namespace platform::db
