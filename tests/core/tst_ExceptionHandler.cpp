/*
 * Checks how an error that escapes from an action is logged and reported. Application::runGuarded
 * catches it and passes it to the installed TExceptionHandler, which appends a record to Error.log
 * and shows what ChooseErrorReport decides: a message of its own, the standard error dialog, or
 * nothing. The first tests examine that decision alone, the later ones the whole path with log and
 * prompts. The error handler and PromptSeam are global, so a test that sets them must put them
 * back.
 */
#include "core/GlobalSettings.h"
#include "core/UntException.h"

#include "platform/app/AppError.h"
#include "platform/app/Application.h"
#include "platform/db/DbError.h"
#include "platform/prompt/PromptSeam.h"

#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::PromptSeam;
using platform::db::DbError;

namespace {

// Returns the log's lines without their line ends, or an empty list when the file cannot be
// opened. It also expects a log with content to end in a full CRLF, so that the next record starts
// on a new line.
QStringList logLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Splitting text that ends in CRLF leaves one empty piece at the end, which is not a line of
    // the log.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(ErrorReport, TextsByClassAndMessage)
{
    using Kind = ErrorReport::Kind;
    using Make = std::function<void()>;
    struct Case
    {
        const char *name;
        // Each case throws for itself, so the error arrives with its real class and the choice can
        // depend on it.
        Make raise;
        Kind kind;
        const char *text;
    };
    // General errors are chosen by class name together with a part of the message, compared
    // exactly and with case. Database errors are chosen by their kind alone: a duplicate key gets
    // its text whatever the server wrote, while kind Other gets the standard dialog even if its
    // wording mentions a primary key.
    const Case cases[] = {
        { "empty required field",
            [] { throw platform::DatabaseError(QStringLiteral("Field 'WareCode' must have a value")); }, Kind::Message,
            "字段值不能为空！" },
        { "bad date", [] { throw platform::ConvertError(QStringLiteral("'2005-13-01' is not a valid date")); },
            Kind::Message, "输入的日期或时间不合法！" },
        { "bad integer", [] { throw platform::ConvertError(QStringLiteral("'1a' is not a valid integer value")); },
            Kind::Message, "你输入的不是一个合法的整数！" },
        { "bad decimal",
            [] { throw platform::ConvertError(QStringLiteral("'abc' is not a valid floating point value")); },
            Kind::Message, "你输入的不是一个合法的实数！" },
        { "division", [] { throw platform::DivByZeroError(); }, Kind::Message, "除数不能为零！" },
        { "access violation",
            [] {
                throw platform::AppError(QStringLiteral("EAccessViolation"), QStringLiteral("Access violation at 0"));
            },
            Kind::Message, "系统检查到一个错误,请你记录当前窗口名称及做过何种操作。并与代理商联系！" },
        { "access violation in the input method",
            [] {
                // The same class as the case before; the module name in the message is what makes
                // this one stay hidden.
                throw platform::AppError(
                    QStringLiteral("EAccessViolation"), QStringLiteral("Access violation in module 'IDDA3532.DLL'"));
            },
            Kind::Nothing, "" },
        { "duplicate key",
            [] { throw DbError(DbError::Kind::DuplicateKey, QStringLiteral("UNIQUE constraint failed")); },
            Kind::Message, "记录重复！" },
        { "connection lost", [] { throw DbError(DbError::Kind::ConnectionLost, QStringLiteral("server closed")); },
            Kind::Message, "网络中断，请检查连接是否正常！" },
        { "deadlock after the repeats", [] { throw DbError(DbError::Kind::Conflict, QStringLiteral("deadlock detected")); },
            Kind::Message, "数据正被其他工作站修改，请稍后再试！" },
        { "damaged account set",
            [] {
                DbError error(DbError::Kind::Damaged, QStringLiteral("database disk image is malformed"));
                // The name is set separately from the server's message and appears between the
                // brackets of the text shown.
                error.setDatabaseName(QStringLiteral("shop1"));
                throw error;
            },
            Kind::Message, "帐套【shop1】的数据文件已损坏，请用备份恢复！" },
        { "wording does not decide a database error",
            [] { throw DbError(DbError::Kind::Other, QStringLiteral("violates primary key, 重复")); },
            Kind::StandardDialog, "" },
        { "class names compare exactly",
            [] {
                // The message would fit the date text, but the class name is longer than
                // EConvertError, and a matching beginning is not enough.
                throw platform::AppError(QStringLiteral("EConvertErrorEx"), QStringLiteral("x is not a valid date"));
            },
            Kind::StandardDialog, "" },
        { "message test is case-sensitive",
            [] { throw platform::ConvertError(QStringLiteral("x Is Not A Valid Date")); }, Kind::StandardDialog, "" },
        { "unknown error", [] { throw std::runtime_error("boom"); }, Kind::StandardDialog, "" },
    };
    for (const Case &c : cases) {
        try {
            c.raise();
            // Reached when nothing was thrown; without it, such a case would pass unnoticed.
            FAIL() << c.name;
        } catch (const std::exception &error) {
            const ErrorReport report = ChooseErrorReport(error);
            EXPECT_EQ(report.kind, c.kind) << c.name;
            EXPECT_EQ(report.text, QString::fromUtf8(c.text)) << c.name;
        }
    }
}

TEST(ErrorReport, ClassNames)
{
    // Program errors carry class names of their own, database errors report as EOleException, and
    // standard exceptions give their C++ type name. These names are what the log writes after
    // ErrorClass=.
    EXPECT_EQ(ErrorClassName(platform::ConvertError(QStringLiteral("x"))), QStringLiteral("EConvertError"));
    EXPECT_EQ(ErrorClassName(DbError(DbError::Kind::Other, QStringLiteral("x"))), QStringLiteral("EOleException"));
    EXPECT_EQ(ErrorClassName(std::out_of_range("x")), QStringLiteral("std::out_of_range"));
}

// Installs a handler that logs into a temporary folder, with prompts answered from the script. A
// test queues an answer for each message it expects before it raises the error.
class ExceptionHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        handler = std::make_unique<TExceptionHandler>(dir.path());
        handler->install();
    }
    void TearDown() override
    {
        // The handler object is destroyed with the fixture, so the application must let go of it
        // first.
        platform::Application::setErrorHandler({});
        PromptSeam::reset();
    }
    QString logFile() const { return dir.filePath(QStringLiteral("Error.log")); }

    // Declared before the handler, so it is destroyed after it and the log folder outlasts the
    // object that writes there.
    QTemporaryDir dir;
    std::unique_ptr<TExceptionHandler> handler;
};

// A damaged account set ends the work of the window the error came from:
// its message is shown, then that window closes.
TEST_F(ExceptionHandlerTest, DamagedDatabase_ClosesTheWindowItCameFrom)
{
    QDialog window;
    // open() makes the dialog modal and returns at once, where exec() would block the test. The
    // assertion below makes sure it is the active modal window that the handler will find.
    window.open();
    ASSERT_EQ(QApplication::activeModalWidget(), &window);
    PromptSeam::queueAnswer(1);
    DbError damaged(DbError::Kind::Damaged, QStringLiteral("database disk image is malformed"));
    damaged.setDatabaseName(QStringLiteral("shop1"));
    // Called directly, without runGuarded, since the closing of the window is what matters here
    // and not how the error arrives.
    handler->HandleException(damaged);
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("帐套【shop1】的数据文件已损坏，请用备份恢复！") });
    EXPECT_FALSE(window.isVisible());
}

TEST_F(ExceptionHandlerTest, EscapedError_AppendsOneFiveLineRecordAndShowsItsText)
{
    QDialog window;
    window.setWindowTitle(QStringLiteral("进货单"));
    window.show();
    window.activateWindow();
    // The log takes the title from the active window, and activation may arrive later than the
    // call, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    PromptSeam::queueAnswer(1);
    // runGuarded returns false when the action ended in an error, and the error itself goes no
    // further.
    EXPECT_FALSE(platform::Application::runGuarded(
        [] { throw platform::ConvertError(QStringLiteral("'abc' is not a valid floating point value")); }));

    const QStringList lines = logLines(logFile());
    // A record is a separator of 43 equals signs, the time, the window title, the class and the
    // message. The count is asserted first because the lines are then read by index.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString(43, QLatin1Char('=')));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}  \\d{2}:\\d{2}:\\d{2}$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("ActiveWindow=进货单"));
    EXPECT_EQ(lines[3], QStringLiteral("ErrorClass=EConvertError"));
    // The log keeps the original message, while the user sees the translated text checked below.
    EXPECT_EQ(lines[4], QStringLiteral("Msg='abc' is not a valid floating point value"));
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("你输入的不是一个合法的实数！") });
}

TEST_F(ExceptionHandlerTest, TwoErrors_AppendTwoRecordsAndKeepTheFirst)
{
    QFile existing(logFile());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Stands for a log from an earlier run, which new records must follow and not overwrite.
    existing.write("earlier line\r\n");
    existing.close();

    // One answer for each of the two prompts that follow.
    PromptSeam::queueAnswer(1);
    PromptSeam::queueAnswer(1);
    platform::Application::runGuarded([] { throw platform::DivByZeroError(); });
    platform::Application::runGuarded([] { throw std::runtime_error("first line\nsecond line"); });

    const QStringList lines = logLines(logFile());
    // One earlier line, five for the division and six for the second error, whose message takes
    // two lines.
    ASSERT_EQ(lines.size(), 1 + 5 + 6);
    EXPECT_EQ(lines[0], QStringLiteral("earlier line"));
    EXPECT_EQ(lines[1], QString(43, QLatin1Char('=')));
    EXPECT_EQ(lines[4], QStringLiteral("ErrorClass=EDivByZero"));
    // The second record begins at index 6, after the earlier line and the five lines of the first
    // record.
    EXPECT_EQ(lines[6], QString(43, QLatin1Char('=')));
    EXPECT_EQ(lines[9], QStringLiteral("ErrorClass=std::runtime_error"));
    EXPECT_EQ(lines[10], QStringLiteral("Msg=first line"));
    // logLines splits at CRLF, so finding this on a line of its own shows that the message's
    // single newline was logged as a CRLF. The dialog below keeps the message unchanged.
    EXPECT_EQ(lines[11], QStringLiteral("second line"));
    // The unknown error goes to the standard error dialog.
    ASSERT_EQ(PromptSeam::shown().size(), 2);
    EXPECT_EQ(PromptSeam::shown().at(1).kind, QStringLiteral("error"));
    EXPECT_EQ(PromptSeam::shown().at(1).text, QStringLiteral("first line\nsecond line"));
}

TEST_F(ExceptionHandlerTest, NoActiveWindow_LeavesTheTitleEmptyAndHiddenErrorsAreStillLogged)
{
    // This error is one that shows nothing, so no answer is queued; it must still leave a full
    // record in the log.
    platform::Application::runGuarded(
        [] { throw platform::AppError(QStringLiteral("EAccessViolation"), QStringLiteral("in IDDA3532.DLL")); });
    const QStringList lines = logLines(logFile());
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[2], QStringLiteral("ActiveWindow="));
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
}

TEST_F(ExceptionHandlerTest, SilentAbort_IsNeverReported)
{
    // A silent abort stops the action like an error, hence false, but it leaves neither a log nor
    // a prompt.
    EXPECT_FALSE(platform::Application::runGuarded([] { platform::abortSilently(); }));
    EXPECT_FALSE(QFile::exists(logFile()));
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
}

TEST_F(ExceptionHandlerTest, UnwritableLog_DoesNotStopTheReport)
{
    // The parent folder does not exist, so the log cannot be opened. The message must be shown all
    // the same.
    TExceptionHandler nowhere(dir.filePath(QStringLiteral("missing/folder")));
    PromptSeam::queueAnswer(1);
    nowhere.HandleException(platform::DivByZeroError());
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("除数不能为零！") });
}

// A duplicate key reported by either database shows the same text.
class DuplicateKeyTest : public testing_support::DatabaseTest
{
};

// Takes a real duplicate key from the database through to the prompt, where the table of cases
// above uses a made-up error. The class derives from the database fixture, so handler and prompts
// are set up and put back by hand.
TEST_P(DuplicateKeyTest, DuplicateKeyFromTheServerShowsRecordRepeated)
{
    QTemporaryDir dir;
    TExceptionHandler handler(dir.path());
    handler.install();
    PromptSeam::reset();
    PromptSeam::setScripted(true);
    PromptSeam::queueAnswer(1);
    db().exec(QStringLiteral("CREATE TABLE TstDuplicate (Code VARCHAR(10) NOT NULL PRIMARY KEY)"));
    // The first insert runs unguarded, so a failure here ends the test instead of passing for the
    // expected duplicate.
    db().exec(QStringLiteral("INSERT INTO TstDuplicate (Code) VALUES (?)"), { QStringLiteral("A01") });
    platform::Application::runGuarded(
        [this] { db().exec(QStringLiteral("INSERT INTO TstDuplicate (Code) VALUES (?)"), { QStringLiteral("A01") }); });
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("记录重复！") });
    // The server's message may run over several lines.
    const QStringList lines = logLines(dir.filePath(QStringLiteral("Error.log")));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[3], QStringLiteral("ErrorClass=EOleException"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Msg=")));
    // The handler is a local object, so it is taken out of the application before the test returns
    // and destroys it.
    platform::Application::setErrorHandler({});
    PromptSeam::reset();
}

INSTANTIATE_ON_BOTH_BACKENDS(DuplicateKeyTest);

} // namespace
