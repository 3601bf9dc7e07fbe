#include "platform/db/AccountSetLock.h"

#include "platform/app/AppError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform::db {

AccountSetLock::AccountSetLock(int fd, Mode mode, QString path)
    : m_fd(fd)
    , m_mode(mode)
    , m_path(std::move(path))
{
}

AccountSetLock::~AccountSetLock()
{
    flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

namespace {

int flockRetrying(int fd, int operation)
{
    int result;
    do {
        result = flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result;
}

} // namespace

bool AccountSetLock::tryUpgrade()
{
    if (m_mode == Mode::Exclusive)
        return true;
    if (flockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_mode = Mode::Exclusive;
        return true;
    }
    // Linux converts an flock by dropping it first, so a refused upgrade may
    // have left the file unlocked: take the shared lock again.
    flockRetrying(m_fd, LOCK_SH);
    return false;
}

void AccountSetLock::downgrade()
{
    if (m_mode == Mode::Shared)
        return;
    flockRetrying(m_fd, LOCK_SH);
    m_mode = Mode::Shared;
}

QString AccountSetLock::lockFileFor(const QString &sqliteFile)
{
    return sqliteFile + QStringLiteral(".inuse");
}

std::unique_ptr<AccountSetLock> AccountSetLock::tryAcquire(const QString &sqliteFile, Mode mode)
{
    const QString path = lockFileFor(sqliteFile);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw AppError(QStringLiteral("EInOutError"),
                       QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result;
    do {
        result = flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<AccountSetLock>(new AccountSetLock(fd, mode, path));
}

} // namespace platform::db
