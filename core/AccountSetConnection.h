#pragma once

#include "platform/db/AccountSetLock.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>

// An account set opened for work. It holds the set's shared in-use lock for
// as long as the connection is open (the lock beside an embedded file, an
// advisory lock of the session on a server), so the administrator program
// cannot delete or restore the file meanwhile and a routine that must run
// alone on the set (the rebuild) can keep every other workstation out.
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

    // Holds the set alone: no other program is connected to it, and none
    // can connect until releaseAlone(). False when others hold it.
    bool tryHoldAlone();
    void releaseAlone();
    // The other programs connected to the set, as describeClient() names
    // them, in order.
    QStringList otherHolders();

private:
    AccountSetConnection() = default;

    // Declared first so that it is released after the connection has closed.
    std::unique_ptr<platform::db::AccountSetLock> m_lock;
    std::unique_ptr<platform::db::Connection> m_connection;
    QString m_name;
    bool m_alone = false;
};

// Closes what target holds, then connects it to the account set name. A failure
// leaves target empty and reaches the caller.
void ConnectAccountSet(std::unique_ptr<AccountSetConnection> &target, const platform::db::ServerSettings &settings,
                       platform::db::Connection &master, const QString &name);
