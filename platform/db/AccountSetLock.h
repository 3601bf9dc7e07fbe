#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::db {

// Marks an embedded account-set file as in use. A program connected to the
// set holds a shared lock on "<file>.inuse"; the administrator program takes
// the exclusive lock before it deletes or restores the file, so neither can
// happen under a running workstation. The lock is an flock, released by the
// system when its holder ends, however it ends. Each holder also keeps a
// small file of its own beside it, locked the same way, that names it, so
// whoever is refused can say which computers hold the set.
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
    // clientName ("program@computer") is what the holder's file names.
    static std::unique_ptr<AccountSetLock> tryAcquire(
        const QString &sqliteFile, Mode mode, const QString &clientName = {});

    // The client names of the holders that are alive, other than except;
    // files of holders that ended are removed on the way.
    static QStringList holders(const QString &sqliteFile, const AccountSetLock *except = nullptr);

    // Turns a shared lock into the exclusive one without waiting; false when
    // another holder has the file, the shared lock then held again.
    bool tryUpgrade();
    // Back to shared after an upgrade.
    void downgrade();

    Mode mode() const { return m_mode; }
    QString path() const { return m_path; }

private:
    AccountSetLock(int fd, Mode mode, QString path);
    void registerHolder(const QString &sqliteFile, const QString &clientName);

    int m_fd;
    Mode m_mode;
    QString m_path;
    int m_holderFd = -1;
    QString m_holderPath;
};

} // namespace platform::db
