#include "platform/prompt/PromptSeam.h"
#include "platform/receipt/ReceiptPort.h"
#include "platform/text/GbkText.h"
#include "retail/UntPosPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::PromptSeam;
using platform::text::toGbk;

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
    EXPECT_EQ(retail::ReceiptPriceLine(QStringLiteral("12345.67"), QStringLiteral("10000"), QStringLiteral("1")),
        QStringLiteral("单价:12345.67数量:10000金额:1"));
    // A character GBK lacks goes as one "?", and counts as one byte.
    EXPECT_EQ(toGbk(QStringLiteral("\U0001F600a")), QByteArray("?a"));
    EXPECT_EQ(retail::ReceiptBytes(QStringLiteral("\U0001F600")), 1);
}

TEST(ReceiptLayout, LineBytesSwitchDoubleByteModeAroundChineseText)
{
    EXPECT_EQ(retail::ReceiptLineBytes(QStringLiteral("AB1")),
        QByteArray("\x1B\x40"
                   "AB1\r\n"));
    EXPECT_EQ(retail::ReceiptLineBytes(QStringLiteral("药A")),
        bytesOf({ 0x1B, 0x40, 0x1C, 0x26 }) + toGbk(QStringLiteral("药")) + bytesOf({ 0x1C, 0x2E, 0x1B, 0x21, 0x00 })
            + "A\r\n");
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
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        receipt.title = QStringLiteral("ABC欢迎光临");
        receipt.number = QStringLiteral("LS_PC0000000001");
        receipt.greeting = QStringLiteral("祝您全家安康!");
        receipt.total = QStringLiteral("25.00");
        receipt.items = { { QStringLiteral("板蓝根颗粒"), 12.5, 2, 25 } };
        receipt.printedAt = QDateTime(QDate(2024, 5, 6), QTime(10, 0));
    }
    void TearDown() override { PromptSeam::reset(); }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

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
    EXPECT_TRUE(written.startsWith(retail::ReceiptLineBytes(QString(10, QLatin1Char(' ')) + receipt.title) + "\n\n"));
    EXPECT_TRUE(written.endsWith(QByteArray(5, '\n')));
    EXPECT_TRUE(PromptSeam::shownTexts().isEmpty());
}

TEST_F(ReceiptPrinting, AMissingDeviceOrAFifoWithoutReaderSaysNotReadyOnce)
{
    const QString fifo = path("fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &port : { path("missing"), fifo }) {
        PromptSeam::queueAnswer(1);
        EXPECT_EQ(retail::PrintReceipt(receipt, port), retail::ReceiptOutcome::NotReady);
    }
    EXPECT_EQ(PromptSeam::shownTexts(),
        QStringList({ QStringLiteral("打印机没有准备好！"), QStringLiteral("打印机没有准备好！") }));
    // The port is never created.
    EXPECT_FALSE(QFile::exists(path("missing")));
}

TEST_F(ReceiptPrinting, AFullFifoGivesUpAtTheDeadline)
{
    const QString fifo = path("full");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int filler = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
    const QByteArray block(4096, 'x');
    while (::write(filler, block.constData(), size_t(block.size())) > 0) { }
    PromptSeam::queueAnswer(1);
    EXPECT_EQ(retail::PrintReceipt(receipt, fifo, 100), retail::ReceiptOutcome::Failed);
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList({ QStringLiteral("小票打印失败，单据已保存！") }));
    EXPECT_EQ(retail::ReceiptDeadlineMs, 3000);
    ::close(filler);
    ::close(reader);
}

} // namespace

#include "platform/report/TemplateFile.h"

#include <QCoreApplication>

namespace {

// The list templates the print dialog reads for the order list and the
// incompatibility list lie in the program folder and parse.
TEST(RetailTemplates, TheListTemplatesParse)
{
    const QDir program(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Report"));
    for (const char *path : { "FindReport/FindLSCX.rpt", "BaseReport/BaseTaboo.rpt" }) {
        const QString file = program.filePath(QString::fromLatin1(path));
        ASSERT_TRUE(QFile::exists(file)) << path;
        EXPECT_NO_THROW(platform::report::loadTemplate(file)) << path;
    }
}

} // namespace
