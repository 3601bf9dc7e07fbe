#pragma once

#include <QByteArray>
#include <QString>

namespace platform::receipt {

// The port of a receipt printer: a serial, parallel or USB-printer device, or
// an existing plain file or FIFO (tests, spooling). It is opened without
// blocking and never created; a serial port is set to raw 9600 8N1.
class ReceiptPort
{
public:
    ReceiptPort() = default;
    ~ReceiptPort();
    ReceiptPort(const ReceiptPort &) = delete;
    ReceiptPort &operator=(const ReceiptPort &) = delete;

    // False when the device is missing or cannot be written now (a FIFO
    // without a reader).
    bool open(const QString &path);
    bool isOpen() const { return m_fd >= 0; }
    // Serial: DSR or CTS raised (ready when the lines cannot be read);
    // printer device: selected and without error; a file: always.
    bool isReady() const;
    // Writes every byte or gives up at the deadline; false when not all went.
    bool write(const QByteArray &bytes, int deadlineMs);
    void close();

private:
    int m_fd = -1;
    enum class Kind { File, Serial, Printer } m_kind = Kind::File;
};

} // namespace platform::receipt
