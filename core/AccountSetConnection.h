#pragma once

#include "platform/db/AccountSetLock.h"
#include "platform/db/Connection.h"

#include <QString>

#include <memory>

// An account set opened for work. For an embedded set it also holds the
// shared in-use lock of its file for as long as the connection is open, so the
// administrator program cannot delete or restore the file meanwhile.
class AccountSetConnection
{
public:
    AccountSetConnection(const AccountSetConnection &) = delete;
    AccountSetConnection &operator=(const AccountSetConnection &) = delete;
    ~AccountSetConnection();

    // Opens the account set that master's Accinfo lists under name; an
    // embedded set is the file "<name>.db" in the folder its Path records
    // (settings.dataDir when the path is empty or the set is not listed).
    // Throws DbError (NotConnected) when it cannot be opened or is locked for
    // maintenance, AppError when the name cannot be a database name.
    static std::unique_ptr<AccountSetConnection> open(const platform::db::ServerSettings &settings,
                                                      platform::db::Connection &master, const QString &name);

    // The embedded file of an account set as Accinfo records it.
    static QString sqliteFileOf(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                                const QString &name);

    platform::db::Connection &connection() { return *m_connection; }
    QString name() const { return m_name; }
    // The in-use lock of an embedded set; nullptr on a server.
    platform::db::AccountSetLock *inUseLock() { return m_lock.get(); }

private:
    AccountSetConnection() = default;

    // Declared first so that it is released after the connection has closed.
    std::unique_ptr<platform::db::AccountSetLock> m_lock;
    std::unique_ptr<platform::db::Connection> m_connection;
    QString m_name;
};

// Closes what target holds, then connects it to the account set name. A failure
// leaves target empty and reaches the caller.
void ConnectAccountSet(std::unique_ptr<AccountSetConnection> &target, const platform::db::ServerSettings &settings,
                       platform::db::Connection &master, const QString &name);
