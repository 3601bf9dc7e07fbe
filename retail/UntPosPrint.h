#pragma once

// The counter's receipt: laid out as lines of 32 bytes of GBK text, turned
// into the printer's byte stream (double-byte mode switched on and off around
// Chinese text), and written to the receipt port of the settings file.

#include "retail/RetailOrders.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace retail {

constexpr int ReceiptWidth = 32;
constexpr int ReceiptDeadlineMs = 3000;

struct ReceiptText
{
    QString title;
    QString number;
    QString tableNumber;
    QString greeting;
    QString total;
    QString discountAmount;
    QString discountRate;
    QString change;
    QString received;
    QString date;
    QString cashier;
    QString address;
    QString phone;
    QList<ReceiptItem> items;
    QDateTime printedAt;
};

// Bytes a text takes on the printer (a character GBK lacks goes as one "?").
int ReceiptBytes(const QString &text);
// One line: ESC @, the text with FS & before and FS . ESC ! NUL after each
// run of double-byte characters, then CR LF.
QByteArray ReceiptLineBytes(const QString &text);
// The whole byte stream of one receipt, line feeds included.
QByteArray ReceiptStream(const ReceiptText &receipt);

// The layout pieces, for the stream and its tests.
QString ReceiptTitleLine(const QString &title);
QString ReceiptNumberLine(const QString &number);
QString ReceiptDateLine(const QString &date, const QString &tableNumber);
QString ReceiptPriceLine(const QString &price, const QString &quantity, const QString &amount);
QString ReceiptGreetingLine(const QString &greeting);

// [SetReceipt] Port= of the settings file; "/dev/ttyS0" when not set.
QString ReceiptPortPath();

enum class ReceiptOutcome { Printed, NotReady, Failed };
// Prints one receipt on the port: a missing or not-ready printer prints
// nothing and says "打印机没有准备好！"; a receipt file that cannot be
// created or opened says so with its path; a write that fails or is not done
// by the deadline says "小票打印失败，单据已保存！".
ReceiptOutcome PrintReceipt(const ReceiptText &receipt, const QString &portPath, int deadlineMs = ReceiptDeadlineMs);

} // namespace retail
