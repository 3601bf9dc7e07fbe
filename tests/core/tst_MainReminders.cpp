#include "core/Reminders.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

namespace {

class MainRemindersTest : public DatabaseTest
{
protected:
    void addReminder(const QString &remindDate, const QVariant &userCode, const QString &mark = QStringLiteral("提醒"),
                     const QString &type = QStringLiteral("会议"))
    {
        db().exec(QStringLiteral("INSERT INTO Remind (Type, Simple, CreateDate, Mark, RemindDate, UserCode) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {type, QStringLiteral("周会"), QStringLiteral("2024-05-06 10:00:00"), mark, remindDate, userCode});
    }
};

} // namespace

TEST_P(MainRemindersTest, TodayListHoldsTheOperatorsAndEveryonesRemindersFromOneOClock)
{
    const QVariant nobody(QMetaType::fromType<QString>());
    addReminder(QStringLiteral("2024-05-06 00:30:00"), QStringLiteral("zhang")); // before 01:00
    addReminder(QStringLiteral("2024-05-06 01:00:00"), QStringLiteral("zhang"));
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QString());
    addReminder(QStringLiteral("2024-05-06 10:00:00"), nobody);
    addReminder(QStringLiteral("2024-05-06 11:00:00"), QStringLiteral("li"));            // another operator
    addReminder(QStringLiteral("2024-05-06 12:00:00"), QStringLiteral("zhang"), QString()); // no reminder set
    addReminder(QStringLiteral("2024-05-07 09:00:00"), QStringLiteral("zhang"));         // tomorrow
    addReminder(QStringLiteral("2024-05-06 23:59:59"), QStringLiteral("zhang"));
    EXPECT_EQ(ReadTodayReminderTimes(db(), QStringLiteral("2024-05-06"), QStringLiteral("zhang")),
              (QStringList{QStringLiteral("01:00:00"), QStringLiteral("09:15:00"), QStringLiteral("10:00:00"),
                           QStringLiteral("23:59:59")}));
    EXPECT_EQ(ReadTodayReminderTimes(db(), QStringLiteral("2024-05-06"), QStringLiteral("li")),
              (QStringList{QStringLiteral("09:15:00"), QStringLiteral("10:00:00"), QStringLiteral("11:00:00")}));
}

TEST_P(MainRemindersTest, ReminderRowGivesThePopUpTitleForItsOperatorOnly)
{
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("zhang"), QStringLiteral("提醒"),
                QStringLiteral("约会"));
    const auto found = FindReminder(db(), QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("zhang"));
    ASSERT_TRUE(found);
    EXPECT_EQ(ReminderTitle(*found), QStringLiteral("Hi, 您在2024-05-06 10:00:00有约会事务!"));
    EXPECT_FALSE(FindReminder(db(), QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("li")));
    EXPECT_FALSE(FindReminder(db(), QStringLiteral("2024-05-06 09:15:01"), QStringLiteral("zhang")));
}

INSTANTIATE_ON_BOTH_BACKENDS(MainRemindersTest);

TEST(MainReminderTimer, ShowsEachReminderBetweenOneSecondAndOneMinuteAhead)
{
    const QStringList times{QStringLiteral("09:15:00"), QStringLiteral("09:15:30"), QStringLiteral("09:16:00"),
                            QStringLiteral("09:16:01"), QStringLiteral("09:14:59"), QStringLiteral("bad")};
    struct Case
    {
        QTime now;
        QList<int> due;
    } cases[] = {
        {QTime(9, 14, 0), {0, 4}},
        {QTime(9, 14, 59), {0, 1}},
        {QTime(9, 14, 59, 900), {0, 1}},
        {QTime(9, 15, 0), {1, 2}},
        {QTime(9, 15, 1), {1, 2, 3}},
        {QTime(9, 16, 0), {3}},
        {QTime(9, 16, 1), {}},
        {QTime(8, 0, 0), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DueReminderIndexes(times, c.now), c.due) << c.now.toString().toStdString();
}
