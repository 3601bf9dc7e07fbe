/*
 * Opens an account set together with a shared in-use lock and lets one program turn that into sole
 * use. On a server the connection comes first, because the advisory lock belongs to its session;
 * for an embedded file the lock comes first. tryHoldAlone() goes up to an exclusive lock and
 * releaseAlone() falls back to the shared one, with m_alone recording which state applies.
 */
#include "core/AccountSetConnection.h"

#include "platform/db/AccountSetName.h"

#include <QDir>

using platform::db::AccountSetLock;
using platform::db::Connection;
using platform::db::DbError;
using platform::db::ServerSettings;

namespace {

// The advisory-lock key of the in-use lock on a server (advisory locks are
// per database).
constexpr qint64 InUseLockKey = 0x494E5553;

QString maintenanceText(const QString &name)
{
    return QStringLiteral("帐套【%1】正在维护，暂时不能连接！").arg(name);
}

} // namespace

AccountSetConnection::~AccountSetConnection()
{
    // The connection goes first: with the lock released earlier, another program could start
    // maintenance on a file that is still open here.
    m_connection.reset();
    m_lock.reset();
}

QString AccountSetConnection::sqliteFileOf(const ServerSettings &settings, Connection &master, const QString &name)
{
    const QVariant path = master.scalar(QStringLiteral("SELECT Path FROM Accinfo WHERE AccountName = ?"), {name});
    const QString folder = path.toString().trimmed();
    return settings.accountSetFile(name, folder.isEmpty() ? QString() : QDir::cleanPath(folder));
}

std::unique_ptr<AccountSetConnection> AccountSetConnection::open(const ServerSettings &settings, Connection &master,
                                                                 const QString &name)
{
    // Checked before the name is used to find a database or to build a file path.
    const QString problem = platform::db::AccountSetName::problem(name);
    if (!problem.isEmpty())
        throw platform::AppError(QStringLiteral("EAccountName"), problem);

    std::unique_ptr<AccountSetConnection> opened(new AccountSetConnection);
    opened->m_name = name;
    if (!settings.isEmbedded()) {
        opened->m_connection = Connection::openDatabase(settings, name);
        // A refusal means that another session holds the key exclusively. The throw also destroys
        // opened, and with it the connection just made.
        if (!opened->m_connection->holdSharedSessionLock(InUseLockKey))
            throw DbError(DbError::Kind::NotConnected, maintenanceText(name));
        return opened;
    }
    const QString file = sqliteFileOf(settings, master, name);
    // Taken before the file is opened, so no connection from here exists while maintenance holds
    // the lock.
    opened->m_lock = AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Shared, settings.effectiveClientName());
    if (!opened->m_lock)
        throw DbError(DbError::Kind::NotConnected, maintenanceText(name));
    opened->m_connection = Connection::openDatabase(settings, name, file);
    return opened;
}

void ConnectAccountSet(std::unique_ptr<AccountSetConnection> &target, const ServerSettings &settings,
                       Connection &master, const QString &name)
{
    // Frees the old connection and lock before the new set is opened. With the assignment alone,
    // both would stay held during open() and survive its failure.
    target.reset();
    target = AccountSetConnection::open(settings, master, name);
}

bool AccountSetConnection::tryHoldAlone()
{
    // Holds do not nest: a repeated call returns at once, and a single releaseAlone() ends them
    // all.
    if (m_alone)
        return true;
    Connection &db = connection();
    if (!db.isPostgres()) {
        m_alone = !m_lock || m_lock->tryUpgrade();
        return m_alone;
    }
    // The exclusive lock keeps out whoever connects from now on (their
    // shared lock is refused); a program connected without taking the
    // shared lock still counts.
    if (!db.scalar(QStringLiteral("SELECT pg_try_advisory_lock(?)"), { InUseLockKey }).toBool())
        return false;
    // PostgreSQL never lets a session's own locks block each other, so the shared lock from open()
    // is no obstacle to the exclusive one. The unlock below drops only the exclusive lock and
    // leaves the shared one in place.
    m_alone = otherHolders().isEmpty();
    if (!m_alone)
        db.exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), { InUseLockKey });
    return m_alone;
}

void AccountSetConnection::releaseAlone()
{
    if (!m_alone)
        return;
    m_alone = false;
    if (connection().isPostgres())
        connection().exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), { InUseLockKey });
    else if (m_lock)
        m_lock->downgrade();
}

QStringList AccountSetConnection::otherHolders()
{
    QStringList clients;
    Connection &db = connection();
    if (db.isPostgres()) {
        // Leaves out this session and the server's background processes. A client that gave no
        // application name is listed by its address.
        for (const auto &row : db.select(QStringLiteral("SELECT COALESCE(application_name, ''), "
                                                        "COALESCE(HOST(client_addr), '') FROM pg_stat_activity "
                                                        "WHERE datname = current_database() "
                                                        "AND pid <> pg_backend_pid() "
                                                        "AND backend_type = 'client backend' ORDER BY 1, 2")))
            clients << (row.value(0).toString().isEmpty() ? row.value(1).toString() : row.value(0).toString());
    } else {
        clients = AccountSetLock::holders(db.sqliteFile(), m_lock.get());
    }
    QStringList names;
    for (const QString &client : clients) {
        const QString name = platform::db::describeClient(client);
        // Connections with the same description are listed once, so the size of the list is not a
        // count of connections; an empty list still means that nobody else was found.
        if (!names.contains(name))
            names << name;
    }
    return names;
}
