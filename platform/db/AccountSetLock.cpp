/*
 * Guards an SQLite account-set file among processes with an flock on a companion file, and
 * publishes who holds it. tryAcquire opens and locks the companion file, then registerHolder
 * writes the client's name to a file of its own and keeps that locked too. holders walks those
 * name files and probes each lock to tell a live holder from a dead one. tryUpgrade and downgrade
 * convert the main lock on the same descriptor, and the destructor gives both files back.
 */
#include "platform/db/AccountSetLock.h"

#include "platform/app/AppError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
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
    // The name file is removed while its lock is still held, so an orderly end leaves no unlocked
    // file for holders() to clear up.
    if (m_holderFd >= 0) {
        QFile::remove(m_holderPath);
        ::close(m_holderFd);
    }
    flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

namespace {

// A signal can interrupt flock before it decides; only that case is repeated, and other failures
// go back to the caller.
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

namespace {

QString holderFolderFor(const QString &sqliteFile)
{
    return sqliteFile + QStringLiteral(".holders");
}

int openForLock(const QString &path, int flags)
{
    // O_CLOEXEC keeps the descriptor out of programs started from this one; an inherited copy
    // would hold the lock after this process has ended.
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644);
}

} // namespace

// Best effort: on failure m_holderFd stays -1, and the account-set lock is held without a
// published name.
void AccountSetLock::registerHolder(const QString &sqliteFile, const QString &clientName)
{
    // Made under a hidden name, locked, then renamed: a reader never finds
    // a holder's file that is not locked yet and takes it for a stale one.
    const QDir folder(holderFolderFor(sqliteFile));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return;
    // The random part keeps several locks of one process apart: process 4321 with the number
    // 0xab12 gives "4321-ab12".
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QRandomGenerator::global()->generate64(), 0, 16);
    // The leading dot hides the file from holders(), whose entryList call does not ask for hidden
    // files.
    const QString staging = folder.filePath(QLatin1Char('.') + name);
    const int fd = openForLock(staging, O_RDWR | O_CREAT | O_TRUNC);
    if (fd < 0)
        return;
    const QByteArray text = clientName.toUtf8();
    if (flockRetrying(fd, LOCK_EX | LOCK_NB) != 0 || ::write(fd, text.constData(), size_t(text.size())) != text.size()
        || ::rename(QFile::encodeName(staging).constData(), QFile::encodeName(folder.filePath(name)).constData())
            != 0) {
        ::close(fd);
        QFile::remove(staging);
        return;
    }
    // The descriptor stays open for the life of this object, because closing it would release the
    // lock and make the name look stale.
    m_holderFd = fd;
    m_holderPath = folder.filePath(name);
}

QStringList AccountSetLock::holders(const QString &sqliteFile, const AccountSetLock *except)
{
    QStringList names;
    const QDir folder(holderFolderFor(sqliteFile));
    for (const QString &entry : folder.entryList(QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(entry);
        // The caller's own file is recognised by path. Its lock would refuse the probe below like
        // anybody else's, since each open gets an flock of its own.
        if (except && path == except->m_holderPath)
            continue;
        const int fd = openForLock(path, O_RDONLY);
        if (fd < 0)
            continue;
        // A shared probe is enough against the holder's exclusive lock, and two programs probing
        // at once do not take each other for a holder.
        if (flockRetrying(fd, LOCK_SH | LOCK_NB) == 0) {
            // Its holder ended without removing it.
            QFile::remove(path);
            ::close(fd);
            continue;
        }
        // Names are read up to 256 bytes; a longer one is cut there.
        QByteArray text(256, '\0');
        const ssize_t read = ::read(fd, text.data(), size_t(text.size()));
        ::close(fd);
        if (read > 0)
            names << QString::fromUtf8(text.left(int(read)));
    }
    return names;
}

std::unique_ptr<AccountSetLock> AccountSetLock::tryAcquire(
    const QString &sqliteFile, Mode mode, const QString &clientName)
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
    // The object owns the descriptor from here on, so an exception while registering the name
    // still unlocks and closes it.
    std::unique_ptr<AccountSetLock> lock(new AccountSetLock(fd, mode, path));
    if (!clientName.isEmpty())
        lock->registerHolder(sqliteFile, clientName);
    return lock;
}

} // namespace platform::db
