/*
 * Checks the log row that is written when a window opens and completed when it closes.
 * BeginOperationLog inserts the row and returns its Id, which the caller keeps and hands to
 * EndOperationLog to stamp the end time. Both also leave their date and times as text in the
 * globals LogDate, LogStartTime and LogEndTime. The tests read LogFile back by Id on both database
 * backends.
 */
#include "core/OperationLog.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

namespace {

class OperationLogTest : public DatabaseTest
{
protected:
    // Fixed times give exact expected texts. The single digits show that the stored form is
    // padded: 9:15:07 on 6 May becomes "09:15:07" and "2024-05-06".
    const QDateTime opened{QDate(2024, 5, 6), QTime(9, 15, 7)};
    const QDateTime closed{QDate(2024, 5, 6), QTime(9, 20, 0)};
    // The fields are, in order, account, user, computer and content, as the columns read back
    // below show.
    OperationLogRow row{QStringLiteral("帐套一"), QStringLiteral("张三"), QStringLiteral("PC01"),
                        QStringLiteral("<系统管理>启用系统")};
};

} // namespace

TEST_P(OperationLogTest, BeginWritesTheRowAndEndStampsOnlyItsEndTime)
{
    const int id = BeginOperationLog(master(), row, opened);
    EXPECT_EQ(LogDate, QLatin1String("2024-05-06"));
    EXPECT_EQ(LogStartTime, QLatin1String("09:15:07"));
    auto rows = master().select(QStringLiteral("SELECT AccountName, LogDate, StartTime, EndTime, AUser, ComputerName, "
                                               "Content FROM LogFile WHERE Id = ?"),
                                {id});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), QStringLiteral("帐套一"));
    EXPECT_EQ(rows[0].value(1).toString(), QLatin1String("2024-05-06"));
    EXPECT_EQ(rows[0].value(2).toString(), QLatin1String("09:15:07"));
    EXPECT_TRUE(rows[0].value(3).isNull()) << "open window has no end time";
    EXPECT_EQ(rows[0].value(4).toString(), QStringLiteral("张三"));
    EXPECT_EQ(rows[0].value(5).toString(), QLatin1String("PC01"));
    EXPECT_EQ(rows[0].value(6).toString(), QStringLiteral("<系统管理>启用系统"));

    EndOperationLog(master(), id, closed);
    EXPECT_EQ(LogEndTime, QLatin1String("09:20:00"));
    rows = master().select(QStringLiteral("SELECT StartTime, EndTime, Content FROM LogFile WHERE Id = ?"), {id});
    // Start time and content are read again to prove that the closing update touched nothing but
    // the end time.
    EXPECT_EQ(rows[0].value(0).toString(), QLatin1String("09:15:07"));
    EXPECT_EQ(rows[0].value(1).toString(), QLatin1String("09:20:00"));
    EXPECT_EQ(rows[0].value(2).toString(), QStringLiteral("<系统管理>启用系统"));
}

TEST_P(OperationLogTest, TwoWorkstationsInTheSameSecondEachStampTheirOwnRow)
{
    // A second connection plays the other workstation. Both rows get the same start time, so only
    // the returned Id can tell them apart for certain.
    auto otherMaster = platform::db::Connection::openMaster(testDb().settings());
    OperationLogRow other = row;
    other.computerName = QStringLiteral("PC02");
    const int first = BeginOperationLog(master(), row, opened);
    const int second = BeginOperationLog(*otherMaster, other, opened);
    ASSERT_NE(first, second);
    // The later row is closed first, and the earlier one must still have no end time. It then
    // closes five seconds later, so that a stamp on the wrong row would show.
    EndOperationLog(*otherMaster, second, closed);
    EXPECT_TRUE(master().scalar(QStringLiteral("SELECT EndTime FROM LogFile WHERE Id = ?"), {first}).isNull());
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT EndTime FROM LogFile WHERE Id = ?"), {second}).toString(),
              QLatin1String("09:20:00"));
    EndOperationLog(master(), first, closed.addSecs(5));
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT EndTime FROM LogFile WHERE Id = ?"), {first}).toString(),
              QLatin1String("09:20:05"));
}

TEST_P(OperationLogTest, LongTextsAreCutToTheirColumnsSoTheWindowStillOpens)
{
    struct Case
    {
        QString content;
        QString stored;
    } cases[] = {
        // A Chinese character counts two bytes of the 30.
        {QStringLiteral("<系统管理>一二三四五六七八九十甲乙"), QStringLiteral("<系统管理>一二三四五六七八九十")},
        {QStringLiteral("<GSP管理>强制检定工作计量器具历史记录卡"), QStringLiteral("<GSP管理>强制检定工作计量器具")},
        {QStringLiteral("<初始化>基础信息"), QStringLiteral("<初始化>基础信息")},
    };
    // In the first case "<系统管理>" takes 2 + 8 = 10 bytes and ten more characters fill the 30
    // exactly, so the last two are dropped. In the second "<GSP管理>" takes 9 and ten characters
    // make 29; the next would need 31, so the text ends at 29 and no character is split. The third
    // is short enough to stay whole.
    for (const Case &c : cases) {
        OperationLogRow longRow = row;
        longRow.content = c.content;
        // Six Chinese characters must come back uncut, while the computer name of 300 letters is
        // cut to 255.
        longRow.user = QStringLiteral("欧阳诸葛司马");
        longRow.computerName = QString(300, QLatin1Char('h'));
        const int id = BeginOperationLog(master(), longRow, opened);
        const auto rows = master().select(QStringLiteral("SELECT Content, AUser, ComputerName FROM LogFile WHERE Id = ?"), {id});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(0).toString(), c.stored);
        EXPECT_EQ(rows[0].value(1).toString(), QStringLiteral("欧阳诸葛司马"));
        EXPECT_EQ(rows[0].value(2).toString().size(), 255);
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(OperationLogTest);
