/*
 * Checks how a caught error becomes a message for the user and a record in the log. An exception
 * is first reduced to plain facts (class name, message and two flags), and those facts decide
 * between a fixed Chinese text and the platform's error box. The handler joins the two halves: it
 * appends a record to the log file and shows the chosen text through the prompt seam. The seam
 * keeps its state between calls, so an answer has to be queued before each call that shows
 * something.
 */
#include "acctkeeper/ServiceErrors.h"
#include "acctkeeper/UntException.h"
#include "platform/db/DbError.h"
#include "platform/prompt/PromptSeam.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace acctkeeper;
using platform::PromptSeam;

// Rows are picked to pin the order of the rules. The class name must match exactly, so
// EConvertErrorX finds nothing, and the words are case-sensitive, so IS NOT A VALID DATE finds
// nothing either. When a message has both the primary key words and "Cannot drop", the duplicate
// text wins.
TEST(ServiceErrors, KnownErrorsAreShownInChineseByClassAndWords)
{
    const struct
    {
        // Filled by position: class name, message, then the duplicate-key flag and the in-use
        // flag. The rows with a flag set carry words that match none of the fixed texts elsewhere
        // in the table, so the flag itself must choose the text.
        ErrorFacts facts;
        QString text; // empty: the platform's error box
    } cases[] = {
        {{QStringLiteral("EConvertError"), QStringLiteral("'x' is not a valid date")}, QStringLiteral("输入的日期或时间不合法！")},
        {{QStringLiteral("EConvertError"), QStringLiteral("'x' is not a valid integer value")},
         QStringLiteral("你输入的不是一个合法的整数！")},
        {{QStringLiteral("EConvertError"), QStringLiteral("'x' is not a valid floating point value")},
         QStringLiteral("你输入的不是一个合法的实数！")},
        {{QStringLiteral("EConvertError"), QStringLiteral("something else")}, QString()},
        {{QStringLiteral("EConvertError"), QStringLiteral("IS NOT A VALID DATE")}, QString()},
        {{QStringLiteral("EOleException"), QStringLiteral("违反了主键约束，记录重复")}, QStringLiteral("记录重复！")},
        {{QStringLiteral("EOleException"), QStringLiteral("Violation of primary key and Cannot drop the database")},
         QStringLiteral("记录重复！")},
        {{QStringLiteral("EOleException"), QStringLiteral("unique constraint failed"), true}, QStringLiteral("记录重复！")},
        {{QStringLiteral("EOleException"), QStringLiteral("Cannot drop the database 'a'")},
         QStringLiteral("不能删除此帐套，此帐套正在使用！")},
        {{QStringLiteral("EOleException"), QStringLiteral("in use"), false, true},
         QStringLiteral("不能删除此帐套，此帐套正在使用！")},
        {{QStringLiteral("EOleException"), QStringLiteral("Connection failure")}, QString()},
        {{QStringLiteral("EDivByZero"), QStringLiteral("Division by zero")}, QString()},
        {{QStringLiteral("EConvertErrorX"), QStringLiteral("is not a valid date")}, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(knownErrorText(c.facts), c.text) << c.facts.className.toStdString() << ": "
                                                   << c.facts.message.toStdString();
}

TEST(ServiceErrors, ErrorsAreDescribedByTheirOwnKind)
{
    // A database error takes the class name EOleException, the one the text rules test for, and
    // its Kind sets the flag. The choice of text therefore does not depend on the wording of a
    // particular database.
    const auto duplicate = describeError(platform::db::DbError(platform::db::DbError::Kind::DuplicateKey,
                                                               QStringLiteral("UNIQUE constraint failed")));
    EXPECT_EQ(duplicate.className, QLatin1String("EOleException"));
    EXPECT_TRUE(duplicate.duplicateKey);
    const auto inUse = describeError(AccountSetInUse(QStringLiteral("north")));
    EXPECT_TRUE(inUse.accountSetInUse);
    EXPECT_EQ(knownErrorText(inUse), QStringLiteral("不能删除此帐套，此帐套正在使用！"));
    // An exception with no mapping of its own keeps its C++ type name and its what() text, which
    // is what ends up in the log.
    const auto plain = describeError(std::out_of_range("index"));
    EXPECT_EQ(plain.className, QLatin1String("std::out_of_range"));
    EXPECT_EQ(plain.message, QLatin1String("index"));
}

TEST(ServiceErrors, HandlerAppendsARecordThenShowsTheMessage)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Error.log"));
    TExceptionHandler handler(log);
    // The reset drops what earlier tests left in the shared seam, so the texts and indexes checked
    // below count from this test's first prompt.
    PromptSeam::reset();
    PromptSeam::setScripted(true);
    PromptSeam::queueAnswer(1);
    handler.handle(platform::ConvertError(QStringLiteral("'abc' is not a valid integer value")));
    PromptSeam::queueAnswer(1);
    // A message that fits no rule and has a line break covers two things at once: the error box
    // shows it unchanged, while the log breaks the line its own way.
    handler.handle(std::runtime_error("first line\nsecond line"));
    EXPECT_EQ(PromptSeam::shownTexts(),
              (QStringList{QStringLiteral("你输入的不是一个合法的整数！"), QStringLiteral("first line\nsecond line")}));
    EXPECT_EQ(PromptSeam::shown().at(1).kind, QLatin1String("errorbox"));

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    // The first record gives 5 lines (rule, time, window, class, message). The second gives 6
    // because its message has two lines, and the final line end leaves one empty piece: 5 + 6 + 1
    // = 12. The bare line feed in the message must be written as CR LF, or this split would give
    // 11.
    ASSERT_EQ(lines.size(), 12) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QString(43, QLatin1Char('=')));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d  \\d\\d:\\d\\d:\\d\\d$")).match(lines[1]).hasMatch())
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QLatin1String("ActiveWindow="));
    EXPECT_EQ(lines[3], QLatin1String("ErrorClass=EConvertError"));
    EXPECT_EQ(lines[4], QLatin1String("Msg='abc' is not a valid integer value"));
    EXPECT_EQ(lines[5], QString(43, QLatin1Char('=')));
    EXPECT_EQ(lines[8], QLatin1String("ErrorClass=std::runtime_error"));
    EXPECT_EQ(lines[9], QLatin1String("Msg=first line"));
    EXPECT_EQ(lines[10], QLatin1String("second line"));
    EXPECT_EQ(lines[11], QString());
    // Scripted mode is switched on again after the reset, so a later test in the same process does
    // not meet real dialogs.
    PromptSeam::reset();
    PromptSeam::setScripted(true);
}

TEST(ServiceErrors, RecordCutsTheWindowTitle)
{
    // A title of 200 characters goes in and exactly 128 must come out. The line ends on both sides
    // of the expected text make a longer or shorter cut fail.
    const QString record = errorRecord({QStringLiteral("EOleException"), QStringLiteral("m")}, QString(200, QLatin1Char('t')),
                                       QStringLiteral("2024-03-05  10:00:00"));
    EXPECT_TRUE(record.contains(QStringLiteral("\r\nActiveWindow=") + QString(128, QLatin1Char('t')) + QStringLiteral("\r\n")));
}
