#pragma once

#include <QString>

#include <memory>

namespace platform::db {

// Marks an embedded account-set file as in use. A program connected to the
// set holds a shared lock on "<file>.inuse"; the administrator program takes
// the exclusive lock before it deletes or restores the file, so neither can
// happen under a running workstation. The lock is an flock, released by the
// system when its holder ends, however it ends.
class AccountSetLock
{
public:
    enum class Mode { Shared, Exclusive };

    ~AccountSetLock();
    AccountSetLock(const AccountSetLock &) = delete;
    AccountSetLock &operator=(const AccountSetLock &) = delete;

    static QString lockFileFor(const QString &sqliteFile);
    // Nullptr when a conflicting lock is held (never waits). Throws AppError
    // when the lock file cannot be created.
    static std::unique_ptr<AccountSetLock> tryAcquire(const QString &sqliteFile, Mode mode);

    // Turns a shared lock into the exclusive one without waiting; false when
    // another holder has the file, the shared lock then held again.
    bool tryUpgrade();
    // Back to shared after an upgrade.
    void downgrade();

    Mode mode() const { return m_mode; }
    QString path() const { return m_path; }

private:
    AccountSetLock(int fd, Mode mode, QString path);

    int m_fd;
    Mode m_mode;
    QString m_path;
};

} // namespace platform::db
