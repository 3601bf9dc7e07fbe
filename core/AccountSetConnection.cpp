#include "core/AccountSetConnection.h"

#include "platform/db/AccountSetName.h"

#include <QDir>

using platform::db::AccountSetLock;
using platform::db::Connection;
using platform::db::DbError;
using platform::db::ServerSettings;

AccountSetConnection::~AccountSetConnection()
{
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
    const QString problem = platform::db::AccountSetName::problem(name);
    if (!problem.isEmpty())
        throw platform::AppError(QStringLiteral("EAccountName"), problem);

    std::unique_ptr<AccountSetConnection> opened(new AccountSetConnection);
    opened->m_name = name;
    if (!settings.isEmbedded()) {
        opened->m_connection = Connection::openDatabase(settings, name);
        return opened;
    }
    const QString file = sqliteFileOf(settings, master, name);
    opened->m_lock = AccountSetLock::tryAcquire(file, AccountSetLock::Mode::Shared);
    if (!opened->m_lock)
        throw DbError(DbError::Kind::NotConnected, QStringLiteral("帐套【%1】正在维护，暂时不能连接！").arg(name));
    opened->m_connection = Connection::openDatabase(settings, name, file);
    return opened;
}

void ConnectAccountSet(std::unique_ptr<AccountSetConnection> &target, const ServerSettings &settings,
                       Connection &master, const QString &name)
{
    target.reset();
    target = AccountSetConnection::open(settings, master, name);
}
