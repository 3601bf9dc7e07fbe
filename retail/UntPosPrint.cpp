/*
 * Lays out a sales receipt as text lines, encodes them for a receipt printer and sends them to a
 * port or file. The line helpers measure text in GBK bytes, not characters, because a Chinese
 * character takes two bytes there and alignment counts it as two places. ReceiptStream joins the
 * lines through ReceiptLineBytes, and PrintReceipt sends the result and tells the user when that
 * fails.
 */
#include "retail/UntPosPrint.h"

#include "core/GlobalSettings.h"
#include "core/TextHelpers.h"
#include "core/UntMsgBox.h"
#include "platform/ini/IniFile.h"
#include "platform/receipt/ReceiptPort.h"
#include "platform/text/GbkText.h"

namespace retail {

namespace {

// A negative count becomes 0, so text wider than its field is left unpadded and uncut.
QString blanks(int count)
{
    return QString(std::max(count, 0), QLatin1Char(' '));
}

// "12.5" in a width of 8 gets four blanks.
QString padded(const QString &text, int width)
{
    return text + blanks(width - ReceiptBytes(text));
}

} // namespace

int ReceiptBytes(const QString &text)
{
    return int(platform::text::toGbk(text).size());
}

QByteArray ReceiptLineBytes(const QString &text)
{
    // ESC @ is the ESC/POS reset. As it opens each line, doubleByte can start as false and a line
    // that ends in Chinese text needs no closing sequence.
    QByteArray bytes("\x1B\x40", 2);
    bool doubleByte = false;
    // Character by character: the second byte of a GBK character may lie
    // below 0x80 and must not end the double-byte run.
    for (const char32_t c : text.toUcs4()) {
        const QByteArray encoded = platform::text::toGbk(QString::fromUcs4(&c, 1));
        const bool wide = !encoded.isEmpty() && static_cast<unsigned char>(encoded.at(0)) >= 0x80;
        // Switching bytes go out only where the width changes, so a run of Chinese characters gets
        // one opening sequence, not one per character.
        if (wide && !doubleByte) {
            bytes.append("\x1C\x26", 2);
            doubleByte = true;
        } else if (!wide && doubleByte) {
            // The length is given because the sequence ends in a zero byte, which a plain C string
            // would lose.
            bytes.append("\x1C\x2E\x1B\x21\x00", 5);
            doubleByte = false;
        }
        bytes.append(encoded);
    }
    bytes.append("\r\n", 2);
    return bytes;
}

QString ReceiptTitleLine(const QString &title)
{
    // An odd remainder is rounded down, which puts the spare blank on the right.
    return blanks((ReceiptWidth - ReceiptBytes(title)) / 2) + title;
}

QString ReceiptNumberLine(const QString &number)
{
    const QString text = QStringLiteral("单号:") + number;
    return blanks(ReceiptWidth - ReceiptBytes(text)) + text;
}

QString ReceiptDateLine(const QString &date, const QString &tableNumber)
{
    QString line = QStringLiteral("开单日期:") + date;
    if (!tableNumber.trimmed().isEmpty()) {
        const QString table = QStringLiteral("桌号:") + tableNumber;
        // Date and table text share 23 bytes, so the table number ends at the same place whatever
        // its length: a 10-byte date and the 6 bytes of "桌号:5" leave 7 blanks.
        line += blanks(23 - ReceiptBytes(date) - ReceiptBytes(table)) + table;
    }
    return line;
}

// The fixed widths keep the labels aligned from item to item; a price longer than 8 bytes pushes
// the rest to the right.
QString ReceiptPriceLine(const QString &price, const QString &quantity, const QString &amount)
{
    return QStringLiteral("单价:") + padded(price, 8) + QStringLiteral("数量:") + padded(quantity, 4)
        + QStringLiteral("金额:") + amount;
}

QString ReceiptGreetingLine(const QString &greeting)
{
    return blanks(ReceiptBytes(greeting) / 2) + greeting;
}

QByteArray ReceiptStream(const ReceiptText &r)
{
    QByteArray stream;
    auto line = [&stream](const QString &text) { stream += ReceiptLineBytes(text); };
    // Bare line feeds, without the reset and carriage return that line() adds.
    auto feed = [&stream](int count) { stream += QByteArray(count, '\n'); };
    line(ReceiptTitleLine(r.title));
    feed(2);
    line(ReceiptNumberLine(r.number));
    line(ReceiptDateLine(r.date, r.tableNumber));
    line(QString(ReceiptWidth, QLatin1Char('-')));
    for (const ReceiptItem &item : r.items) {
        line(item.name);
        line(ReceiptPriceLine(
            GeneralNumberText(item.price), GeneralNumberText(item.quantity), GeneralNumberText(item.amount)));
    }
    line(QString(ReceiptWidth, QLatin1Char('_')));
    line(QStringLiteral("折扣率:") + r.discountRate + blanks(6) + QStringLiteral("折扣额:") + r.discountAmount);
    line(QStringLiteral("合计金额:") + r.total);
    line(QStringLiteral("实收金额:") + r.received);
    line(QStringLiteral("找零金额:") + r.change);
    feed(1);
    line(QStringLiteral("地址:") + r.address);
    line(QStringLiteral("电话:") + r.phone);
    line(QStringLiteral("开票员:") + r.cashier);
    line(r.printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    line(ReceiptGreetingLine(r.greeting));
    feed(5);
    return stream;
}

// Reads the file on each call, so a changed port applies to the next receipt.
QString ReceiptPortPath()
{
    platform::IniFile ini(IniFileName);
    ini.load();
    const QString port = ini.readString(QStringLiteral("SetReceipt"), QStringLiteral("Port")).trimmed();
    return port.isEmpty() ? QStringLiteral("/dev/ttyS0") : port;
}

// The messages say the order is already saved, so it must be stored before this is called.
ReceiptOutcome PrintReceipt(const ReceiptText &receipt, const QString &portPath, int deadlineMs)
{
    platform::receipt::ReceiptPort port;
    const bool opened = port.open(portPath);
    // A path that names a file gets its own message, as "printer not ready" would mislead; this
    // must precede the general test below, which also catches a failed open.
    if (!opened && platform::receipt::NamesFile(portPath)) {
        ShowMsgBox(QString(), QStringLiteral("I"),
            QStringLiteral("小票文件“%1”无法写入，单据已保存！").arg(portPath), QStringLiteral("确定"));
        return ReceiptOutcome::Failed;
    }
    if (!opened || !port.isReady()) {
        ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("打印机没有准备好！"), QStringLiteral("确定"));
        return ReceiptOutcome::NotReady;
    }
    const bool written = port.writeAndClose(ReceiptStream(receipt), deadlineMs);
    if (!written) {
        ShowMsgBox(
            QString(), QStringLiteral("I"), QStringLiteral("小票打印失败，单据已保存！"), QStringLiteral("确定"));
        return ReceiptOutcome::Failed;
    }
    return ReceiptOutcome::Printed;
}

} // namespace retail
