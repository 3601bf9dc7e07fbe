/*
 * Checks how a receipt is laid out, turned into printer bytes and delivered to a port, and that
 * two list templates parse. The layout tests compare strings and bytes directly. The printing
 * tests pass one fixed receipt to PrintReceipt with a file, a FIFO, a pseudo-terminal or a missing
 * device, then compare the outcome, the bytes that arrived and the messages shown. Prompts are
 * scripted: a print expected to fail gets a queued answer first, and a successful one must show no
 * text.
 */
#include "platform/prompt/PromptSeam.h"
#include "platform/receipt/ReceiptPort.h"
#include "platform/text/GbkText.h"
#include "retail/UntPosPrint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::PromptSeam;
using platform::text::toGbk;

// Takes ints because values such as 0x81 do not fit a signed char in a braced list. Appending one
// by one also keeps a 0x00, at which a QByteArray made from a C string would end.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}

int leadingBlanks(const QString &line)
{
    int n = 0;
    while (n < line.size() && line.at(n) == QLatin1Char(' '))
        ++n;
    return n;
}

TEST(ReceiptLayout, BlanksCountTheBytesSent)
{
    // Widths are counted in GBK bytes: "ABC欢迎光临" is 3 + 4 × 2 = 11 bytes though only 7 characters,
    // and gets 10 blanks. The second title has 23 + 8 = 31 bytes and gets none.
    struct Case
    {
        QString line;
        int blanks;
    } cases[] = {
        { retail::ReceiptTitleLine(QStringLiteral("ABC欢迎光临")), 10 },
        { retail::ReceiptTitleLine(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW欢迎光临")), 0 },
        { retail::ReceiptNumberLine(QStringLiteral("LS_PC000000001")), 13 },
        { retail::ReceiptGreetingLine(QStringLiteral("祝您全家安康!")), 6 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(leadingBlanks(c.line), c.blanks) << c.line.toStdString();
    EXPECT_EQ(retail::ReceiptBytes(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVW欢迎光临")), 31);
    EXPECT_EQ(retail::ReceiptPriceLine(QStringLiteral("12.5"), QStringLiteral("2"), QStringLiteral("25")),
        QStringLiteral("单价:12.5    数量:2   金额:25"));
    // The price is padded to 8 places and the quantity to 4, as "12.5" and "2" show above. Longer
    // values are not cut: "10000" takes 5 places and pushes the next label along.
    EXPECT_EQ(retail::ReceiptPriceLine(QStringLiteral("12345.67"), QStringLiteral("10000"), QStringLiteral("1")),
        QStringLiteral("单价:12345.67数量:10000金额:1"));
    // A character GBK lacks goes as one "?", and counts as one byte.
    EXPECT_EQ(toGbk(QStringLiteral("\U0001F600a")), QByteArray("?a"));
    // QString holds this character as two code units, so counting units instead of encoded bytes
    // would give 2.
    EXPECT_EQ(retail::ReceiptBytes(QStringLiteral("\U0001F600")), 1);
}

// Each line starts with 0x1B 0x40 and ends with CR LF. 0x1C 0x26 opens a run of Chinese text; the
// closing bytes follow only when ASCII text comes after it, and a run that reaches the end of the
// line goes straight to CR LF.
TEST(ReceiptLayout, LineBytesSwitchDoubleByteModeAroundChineseText)
{
    // The literal is split because a hex escape takes every hex digit that follows: in one piece,
    // \x40 would swallow "AB1" as well.
    EXPECT_EQ(retail::ReceiptLineBytes(QStringLiteral("AB1")),
        QByteArray("\x1B\x40"
                   "AB1\r\n"));
    EXPECT_EQ(retail::ReceiptLineBytes(QStringLiteral("药A")),
        bytesOf({ 0x1B, 0x40, 0x1C, 0x26 }) + toGbk(QStringLiteral("药")) + bytesOf({ 0x1C, 0x2E, 0x1B, 0x21, 0x00 })
            + "A\r\n");
    // The colon is ASCII, so it ends the run and belongs to the single-byte part.
    EXPECT_EQ(retail::ReceiptLineBytes(QStringLiteral("单号:123")),
        bytesOf({ 0x1B, 0x40, 0x1C, 0x26 }) + toGbk(QStringLiteral("单号")) + bytesOf({ 0x1C, 0x2E, 0x1B, 0x21, 0x00 })
            + ":123\r\n");
    // "丂" is 0x81 0x40 in GBK: its second byte must not end the run.
    EXPECT_EQ(retail::ReceiptLineBytes(QStringLiteral("丂丂")),
        bytesOf({ 0x1B, 0x40, 0x1C, 0x26, 0x81, 0x40, 0x81, 0x40, 0x0D, 0x0A }));
}

class ReceiptPrinting : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset before and after each test, so no queued answer or shown text passes from one to
        // the next.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        receipt.title = QStringLiteral("ABC欢迎光临");
        receipt.number = QStringLiteral("LS_PC0000000001");
        receipt.greeting = QStringLiteral("祝您全家安康!");
        receipt.total = QStringLiteral("25.00");
        receipt.items = { { QStringLiteral("板蓝根颗粒"), 12.5, 2, 25 } };
        // A fixed time, so that ReceiptStream, called again after the print, builds the same bytes
        // to compare with.
        receipt.printedAt = QDateTime(QDate(2024, 5, 6), QTime(10, 0));
    }
    void TearDown() override { PromptSeam::reset(); }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    // New for each test and removed with the fixture, so the files and FIFOs made in it need no
    // cleanup.
    QTemporaryDir dir;
    retail::ReceiptText receipt;
};

TEST_F(ReceiptPrinting, AReceiptIsWrittenWholeToTheCaptureFile)
{
    QFile capture(path("capture"));
    ASSERT_TRUE(capture.open(QIODevice::WriteOnly));
    capture.close();
    EXPECT_EQ(retail::PrintReceipt(receipt, capture.fileName()), retail::ReceiptOutcome::Printed);
    ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
    const QByteArray written = capture.readAll();
    EXPECT_EQ(written, retail::ReceiptStream(receipt));
    // Ten blanks before the 11-byte title, as in the layout test, then two bare line feeds after
    // the line's own CR LF.
    EXPECT_TRUE(written.startsWith(retail::ReceiptLineBytes(QString(10, QLatin1Char(' ')) + receipt.title) + "\n\n"));
    EXPECT_TRUE(written.endsWith(QByteArray(5, '\n')));
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty());
}

TEST_F(ReceiptPrinting, AMissingDeviceOrAFifoWithoutReaderSaysNotReadyOnce)
{
    const QString fifo = path("fifo");
    // A plain open for writing waits until a FIFO has a reader, so this case would hang if the
    // port were opened in blocking mode.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString missing = QStringLiteral("/dev/ruvavazudu-no-printer");
    for (const QString &port : { missing, fifo }) {
        PromptSeam::queueAnswer(1);
        EXPECT_EQ(retail::PrintReceipt(receipt, port), retail::ReceiptOutcome::NotReady);
    }
    EXPECT_EQ(PromptSeam::shownTexts(),
        QStringList({ QStringLiteral("打印机没有准备好！"), QStringLiteral("打印机没有准备好！") }));
    // A device is never created.
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(ReceiptPrinting, AFilePortIsCreatedWhenMissingAndEachReceiptFollowsTheLast)
{
    const QString file = path("receipts.prn");
    EXPECT_TRUE(platform::receipt::NamesFile(file));
    EXPECT_FALSE(platform::receipt::NamesFile(QStringLiteral("/dev/ruvavazudu-no-printer")));
    // Compared as text this path differs from /dev/ttyS0, yet it leads to the same device and must
    // not count as a file.
    EXPECT_FALSE(platform::receipt::NamesFile(QStringLiteral("/dev/../dev/ttyS0")));
    EXPECT_EQ(retail::PrintReceipt(receipt, file), retail::ReceiptOutcome::Printed);
    // A copy, because the number changes before the second print and both streams are needed for
    // the comparison.
    const retail::ReceiptText first = receipt;
    receipt.number = QStringLiteral("LS_PC0000000002");
    EXPECT_EQ(retail::PrintReceipt(receipt, file), retail::ReceiptOutcome::Printed);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), retail::ReceiptStream(first) + retail::ReceiptStream(receipt));
    EXPECT_EQ(QFileInfo(file).permissions() & QFileDevice::WriteOther, 0);
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty());
}

TEST_F(ReceiptPrinting, AFullFifoGivesUpAtTheDeadline)
{
    const QString fifo = path("full");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reader comes first: a non-blocking open for writing fails while nobody has the FIFO open
    // for reading. It never reads, so the FIFO stays full, and it must stay open until the print
    // is over.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int filler = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    const QByteArray block(4096, 'x');
    // Ends when the full FIFO refuses a block, which the non-blocking descriptor reports at once.
    while (::write(filler, block.constData(), size_t(block.size())) > 0) { }
    PromptSeam::queueAnswer(1);
    // Failed, not NotReady: the port opens because a reader exists, and only the writing gets
    // nowhere. The 100 ms deadline keeps the test short; the default is checked below.
    EXPECT_EQ(retail::PrintReceipt(receipt, fifo, 100), retail::ReceiptOutcome::Failed);
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList({ QStringLiteral("小票打印失败，单据已保存！") }));
    EXPECT_EQ(retail::ReceiptDeadlineMs, 3000);
    ::close(filler);
    ::close(reader);
}

// A pseudo-terminal stands in for the printer's serial line: the program
// opens its terminal side by name, the test holds the other side.
struct PseudoTerminal
{
    int master = -1;
    QString slavePath;

    PseudoTerminal()
    {
        // O_NOCTTY keeps the terminal from becoming the test's controlling one, and O_NONBLOCK
        // lets readAll stop when nothing is waiting.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        // The terminal side can be opened only after grantpt and unlockpt. On failure slavePath
        // stays empty, which the tests check first, and the destructor still closes a master that
        // was opened.
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
            return;
        slavePath = QString::fromLocal8Bit(ptsname(master));
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
    // Writes through the terminal side until it takes no more, as a printer
    // that stopped reading leaves it.
    void fillUp() const
    {
        const int slave = ::open(QFile::encodeName(slavePath).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
        // The terminal moves written bytes on to the reading side a little
        // later; full means nothing more goes in after a pause.
        const QByteArray block(1024, 'x');
        for (bool wrote = true; wrote;) {
            // Cleared on each pass, so the loop ends only after a pass in which not one write
            // succeeded.
            wrote = false;
            while (::write(slave, block.constData(), size_t(block.size())) > 0)
                wrote = true;
            QThread::msleep(100);
        }
        ::close(slave);
    }
    QByteArray readAll() const
    {
        QByteArray all;
        char buffer[4096];
        ssize_t n = 0;
        // Takes what has arrived so far without waiting; an empty line gives -1 at once and ends
        // the loop.
        while ((n = ::read(master, buffer, sizeof buffer)) > 0)
            all.append(buffer, n);
        return all;
    }
};

TEST_F(ReceiptPrinting, ASerialLineThatIsReadGetsTheStreamUnchanged)
{
    PseudoTerminal line;
    ASSERT_FALSE(line.slavePath.isEmpty());
    std::atomic<bool> done = false;
    QByteArray received;
    // PrintReceipt keeps the test's thread busy, so the line is read from a second one. Only that
    // thread touches received until join, which is why it needs no lock.
    std::thread printer([&] {
        while (!done) {
            pollfd waiting { line.master, POLLIN, 0 };
            // Waits 20 ms at most, so the loop notices done even when no more bytes come.
            poll(&waiting, 1, 20);
            received += line.readAll();
        }
        // Picks up bytes that came in between the last read and the moment done was set.
        received += line.readAll();
    });
    const retail::ReceiptOutcome outcome = retail::PrintReceipt(receipt, line.slavePath);
    // Must be set before join, or the reading loop would never end.
    done = true;
    printer.join();
    EXPECT_EQ(outcome, retail::ReceiptOutcome::Printed);
    // Raw line settings: no CR added to the line feeds, no byte changed.
    EXPECT_EQ(received, retail::ReceiptStream(receipt));
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty());
}

TEST_F(ReceiptPrinting, ASerialLineNobodyReadsEndsThePrintWithinTheDeadline)
{
    PseudoTerminal line;
    ASSERT_FALSE(line.slavePath.isEmpty());
    line.fillUp();
    PromptSeam::queueAnswer(1);
    QElapsedTimer clock;
    clock.start();
    // No deadline is passed, so the default of 3000 ms applies and the check below allows 4000 ms
    // in all.
    EXPECT_EQ(retail::PrintReceipt(receipt, line.slavePath), retail::ReceiptOutcome::Failed);
    // Open, write, drain and close together, with a little room for a busy machine.
    EXPECT_LT(clock.elapsed(), retail::ReceiptDeadlineMs + 1000);
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList({ QStringLiteral("小票打印失败，单据已保存！") }));
    // What was not sent by the deadline was dropped, not left for later.
    EXPECT_FALSE(line.readAll().contains(retail::ReceiptStream(receipt)));
    // The line is free again for the next receipt.
    platform::receipt::ReceiptPort again;
    EXPECT_TRUE(again.open(line.slavePath));
}

} // namespace

#include "platform/report/TemplateFile.h"

#include <QCoreApplication>

namespace {

// The list templates the print dialog reads for the order list and the
// incompatibility list lie in the program folder and parse.
TEST(RetailTemplates, TheListTemplatesParse)
{
    // Found relative to the test program, whose folder must lie beside bin.
    const QDir program(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Report"));
    for (const char *path : { "FindReport/FindLSCX.rpt", "BaseReport/BaseTaboo.rpt" }) {
        const QString file = program.filePath(QString::fromLatin1(path));
        // Tells a template that is absent from one that does not parse, and stops the test at the
        // first one not found.
        ASSERT_TRUE(QFile::exists(file)) << path;
        EXPECT_NO_THROW(platform::report::loadTemplate(file)) << path;
    }
}

} // namespace
