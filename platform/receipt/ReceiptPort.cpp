/*
 * Sends the bytes of a receipt to a serial line, a printer device, a FIFO or a file, within a
 * deadline. open() finds out what the path is and fills either the serial port object or the
 * descriptor; m_kind then steers isReady() and writeAndClose(). A caller opens, may ask isReady(),
 * and writes once, since writeAndClose() closes whatever the outcome. The descriptor is
 * non-blocking, so the waiting is done in poll(), where it can be limited.
 */
#include "platform/receipt/ReceiptPort.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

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

enum class DeviceKind { Missing, File, Fifo, Terminal, Printer };

bool underDev(const QString &path)
{
    // The path is made absolute and its ".." parts are resolved first, so "/tmp/../dev/lp0" counts
    // as under /dev. Symbolic links are not followed here.
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    return absolute == QLatin1String("/dev") || absolute.startsWith(QLatin1String("/dev/"));
}

DeviceKind deviceKindOf(const QByteArray &name)
{
    struct stat info
    {
    };
    // stat() follows symbolic links, so a link is judged by its target. Any failure counts as
    // Missing, not just an absent name.
    if (::stat(name.constData(), &info) != 0)
        return DeviceKind::Missing;
    if (S_ISFIFO(info.st_mode))
        return DeviceKind::Fifo;
    if (!S_ISCHR(info.st_mode))
        return DeviceKind::File;
    // A terminal answers the terminal settings call; a printer device does not.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // A character device that cannot be opened for reading counts as a printer; the open for
    // writing in open() then decides whether it can be used.
    if (fd < 0)
        return DeviceKind::Printer;
    termios settings {};
    const bool terminal = tcgetattr(fd, &settings) == 0;
    ::close(fd);
    return terminal ? DeviceKind::Terminal : DeviceKind::Printer;
}

bool lineSettings(QSerialPort &port)
{
    if (!port.setBaudRate(QSerialPort::Baud9600) || !port.setDataBits(QSerialPort::Data8)
        || !port.setParity(QSerialPort::NoParity) || !port.setStopBits(QSerialPort::OneStop))
        return false;
    // A printer that raises CTS throttles on it; one that leaves it low
    // sends XOFF when its buffer fills.
    const QSerialPort::PinoutSignals pins = port.pinoutSignals();
    const bool clearToSend = port.error() == QSerialPort::NoError && (pins & QSerialPort::ClearToSendSignal);
    // Reading the signals fails on a line that has none. That only selects software flow control,
    // so the error must not linger on the port.
    port.clearError();
    return port.setFlowControl(clearToSend ? QSerialPort::HardwareControl : QSerialPort::SoftwareControl);
}

// Bytes the terminal still holds for the line; 0 when it cannot say.
int queuedOutput(int fd)
{
    int queued = 0;
    return ioctl(fd, TIOCOUTQ, &queued) == 0 ? queued : 0;
}

} // namespace

bool NamesFile(const QString &path)
{
    if (path.isEmpty() || underDev(path))
        return false;
    const DeviceKind kind = deviceKindOf(QFile::encodeName(path));
    return kind == DeviceKind::Missing || kind == DeviceKind::File;
}

ReceiptPort::ReceiptPort() = default;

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
    // O_NONBLOCK makes a FIFO without a reader fail to open at once instead of waiting for one,
    // and lets writeDescriptor() keep its deadline when the device is full.
    int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    switch (deviceKindOf(name)) {
    case DeviceKind::Missing:
        // A mistyped device must not become a new file in /dev.
        if (underDev(path))
            return false;
        flags |= O_CREAT | O_APPEND;
        break;
    case DeviceKind::File:
        // Each receipt after the last, never over it.
        flags |= O_APPEND;
        break;
    case DeviceKind::Terminal: {
        m_kind = Kind::Serial;
        m_serial = std::make_unique<QSerialPort>();
        m_serial->setPortName(path);
        if (!m_serial->open(QIODevice::WriteOnly) || !lineSettings(*m_serial)) {
            // A port that opened but refused its settings would otherwise still count as open.
            m_serial.reset();
            return false;
        }
        return true;
    }
    case DeviceKind::Fifo:
    case DeviceKind::Printer:
        break;
    }
    m_fd = ::open(name.constData(), flags, 0644);
    if (m_fd < 0)
        return false;
    struct stat info
    {
    };
    fstat(m_fd, &info);
    // Judged by what was really opened, not by the earlier look at the path. A FIFO counts as File
    // here, so isReady() is true for it.
    m_kind = S_ISCHR(info.st_mode) ? Kind::Printer : Kind::File;
    return true;
}

bool ReceiptPort::isOpen() const
{
    return m_fd >= 0 || (m_serial && m_serial->isOpen());
}

bool ReceiptPort::isReady() const
{
    if (!isOpen())
        return false;
    switch (m_kind) {
    case Kind::File:
        return true;
    case Kind::Serial: {
        const QSerialPort::PinoutSignals pins = m_serial->pinoutSignals();
        if (m_serial->error() != QSerialPort::NoError) {
            // A line without modem signals (a pseudo-terminal, a converter).
            m_serial->clearError();
            return true;
        }
        return (pins & (QSerialPort::DataSetReadySignal | QSerialPort::ClearToSendSignal)) != 0;
    }
    case Kind::Printer: {
        int status = 0;
        // A device that does not answer the status call counts as ready; only a status that was
        // read can hold printing back.
        if (ioctl(m_fd, LPGETSTATUS, &status) != 0)
            return true;
        // LP_PERRORP is active low: set means no error.
        return (status & LP_PSELECD) && (status & LP_PERRORP) && !(status & LP_POUTPA);
    }
    }
    return false;
}

bool ReceiptPort::writeAndClose(const QByteArray &bytes, int deadlineMs)
{
    const bool written = m_kind == Kind::Serial ? writeSerial(bytes, deadlineMs) : writeDescriptor(bytes, deadlineMs);
    // After a full write nothing is left to drop. After a failed one close() first discards the
    // serial output, so that closing does not wait on the line.
    if (written)
        closeDevice();
    else
        close();
    return written;
}

bool ReceiptPort::writeSerial(const QByteArray &bytes, int deadlineMs)
{
    if (!m_serial || !m_serial->isOpen())
        return false;
    // One deadline covers both waits: for the port's own buffer to empty, and for the driver's
    // queue after it.
    const QDeadlineTimer deadline(deadlineMs);
    if (m_serial->write(bytes) != bytes.size())
        return false;
    while (m_serial->bytesToWrite() > 0) {
        if (deadline.hasExpired() || !m_serial->waitForBytesWritten(int(deadline.remainingTime())))
            return false;
    }
    // The bytes are with the driver; wait until they left the line, since
    // closing a line that still holds output can wait for half a minute.
    const int fd = int(m_serial->handle());
    while (queuedOutput(fd) > 0) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

bool ReceiptPort::writeDescriptor(const QByteArray &bytes, int deadlineMs)
{
    if (m_fd < 0)
        return false;
    const QDeadlineTimer deadline(deadlineMs);
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write() may take only a part: if 600 of 1000 bytes go, done is 600 and the next call
        // starts there.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return false;
        // Checked only when a write got nothing through, so a device that keeps accepting bytes
        // may run past the deadline. When poll() times out, one more write is tried before this
        // ends the loop.
        if (deadline.hasExpired())
            return false;
        pollfd waiting { m_fd, POLLOUT, 0 };
        if (poll(&waiting, 1, int(deadline.remainingTime())) < 0 && errno != EINTR)
            return false;
        if (waiting.revents & (POLLERR | POLLHUP))
            return false;
    }
    return true;
}

void ReceiptPort::close()
{
    // Unsent bytes are dropped so that closing never waits on the line.
    if (m_serial && m_serial->isOpen())
        m_serial->clear(QSerialPort::Output);
    closeDevice();
}

void ReceiptPort::closeDevice()
{
    if (m_serial) {
        if (m_serial->isOpen())
            m_serial->close();
        m_serial.reset();
    }
    if (m_fd >= 0)
        ::close(m_fd);
    // Back to the state of a new port: closing again does nothing, and open() can be called once
    // more.
    m_fd = -1;
    m_kind = Kind::File;
}

} // namespace platform::receipt
