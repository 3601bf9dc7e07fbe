#include "platform/receipt/ReceiptPort.h"

#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform::receipt {

namespace {

void makeRaw9600(int fd)
{
    termios tio {};
    if (tcgetattr(fd, &tio) != 0)
        return;
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    tio.c_cflag &= ~(PARENB | CSTOPB | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL;
    tcsetattr(fd, TCSANOW, &tio);
}

} // namespace

ReceiptPort::~ReceiptPort()
{
    close();
}

bool ReceiptPort::open(const QString &path)
{
    close();
    if (path.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(path);
    // No O_CREAT: a mistyped port must not become a new file.
    m_fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0)
        return false;
    struct stat info
    {
    };
    fstat(m_fd, &info);
    m_kind = Kind::File;
    if (S_ISCHR(info.st_mode)) {
        if (isatty(m_fd)) {
            m_kind = Kind::Serial;
            makeRaw9600(m_fd);
        } else {
            m_kind = Kind::Printer;
        }
    }
    return true;
}

bool ReceiptPort::isReady() const
{
    if (m_fd < 0)
        return false;
    switch (m_kind) {
    case Kind::File:
        return true;
    case Kind::Serial: {
        int lines = 0;
        if (ioctl(m_fd, TIOCMGET, &lines) != 0)
            return true;
        return (lines & (TIOCM_DSR | TIOCM_CTS)) != 0;
    }
    case Kind::Printer: {
        int status = 0;
        if (ioctl(m_fd, LPGETSTATUS, &status) != 0)
            return true;
        // LP_PERRORP is active low: set means no error.
        return (status & LP_PSELECD) && (status & LP_PERRORP) && !(status & LP_POUTPA);
    }
    }
    return false;
}

bool ReceiptPort::write(const QByteArray &bytes, int deadlineMs)
{
    if (m_fd < 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        const qint64 left = deadlineMs - timer.elapsed();
        if (left <= 0)
            return false;
        pollfd waiting { m_fd, POLLOUT, 0 };
        if (poll(&waiting, 1, int(left)) < 0 && errno != EINTR)
            return false;
        if (waiting.revents & (POLLERR | POLLHUP))
            return false;
    }
    return true;
}

void ReceiptPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace platform::receipt
