#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QSerialPort;

namespace platform::receipt {

// The port of a receipt printer: a serial device, a parallel or USB-printer
// device, a FIFO (spooling) or a plain file. A path under /dev is a device
// and is never created; any other path that is not a FIFO or a device names
// a file, created when missing, that each receipt is appended to. A serial
// device is driven at 9600 baud, 8 data bits, no parity, one stop bit, with
// the printer's handshake.
// True when path names a plain file (missing or existing) rather than a
// device or a FIFO: a file that cannot be written is a fault of the path,
// not a printer that is not ready.
bool NamesFile(const QString &path);

class ReceiptPort
{
public:
    ReceiptPort();
    ~ReceiptPort();
    ReceiptPort(const ReceiptPort &) = delete;
    ReceiptPort &operator=(const ReceiptPort &) = delete;

    // False when the device is missing or cannot be written now (a FIFO
    // without a reader, a serial port another program holds), or the file
    // cannot be created or written.
    bool open(const QString &path);
    bool isOpen() const;
    // Serial: DSR or CTS raised (ready when the lines cannot be read);
    // printer device: selected and without error; a file: always.
    bool isReady() const;
    // Writes every byte and waits until the device has sent them, or gives
    // up at the deadline and drops what is left; false when not all went.
    // The port is closed afterwards in either case.
    bool writeAndClose(const QByteArray &bytes, int deadlineMs);
    // Closes at once, dropping whatever was not sent.
    void close();

private:
    bool writeDescriptor(const QByteArray &bytes, int deadlineMs);
    bool writeSerial(const QByteArray &bytes, int deadlineMs);
    void closeDevice();

    int m_fd = -1;
    std::unique_ptr<QSerialPort> m_serial;
    enum class Kind { File, Serial, Printer } m_kind = Kind::File;
};

} // namespace platform::receipt
