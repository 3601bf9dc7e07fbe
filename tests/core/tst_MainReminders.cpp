/*
 * Checks the reminder queries against a test database and the due-time calculation without one.
 * Rows go into Remind through addReminder and come back as a list of times of day; a position in
 * that list is what the occurrence and due functions work with. The timer test is a plain TEST
 * because it brings its own day, times and ticks.
 */
#include "core/Reminders.h"
#include "tests/fixtures/TestDatabase.h"

using namespace testing_support;

namespace {

class MainRemindersTest : public DatabaseTest
{
protected:
    // The user code is a QVariant so that a test can pass a code, an empty text or a null.
    // CreateDate is fixed, so a title can be compared as a whole text.
    void addReminder(const QString &remindDate, const QVariant &userCode, const QString &mark = QStringLiteral("提醒"),
                     const QString &type = QStringLiteral("会议"))
    {
        db().exec(QStringLiteral("INSERT INTO Remind (Type, Simple, CreateDate, Mark, RemindDate, UserCode) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"),
                  {type, QStringLiteral("周会"), QStringLiteral("2024-05-06 10:00:00"), mark, remindDate, userCode});
    }
};

} // namespace

TEST_P(MainRemindersTest, TodayListHoldsTheOperatorsAndEveryonesRemindersFromMidnight)
{
    // A QVariant built from a type alone holds no value, so its row tries the null user code
    // beside the empty one.
    const QVariant nobody(QMetaType::fromType<QString>());
    addReminder(QStringLiteral("2024-05-06 00:00:00"), QStringLiteral("zhang"));
    addReminder(QStringLiteral("2024-05-05 23:59:59"), QStringLiteral("zhang")); // yesterday
    addReminder(QStringLiteral("2024-05-06 01:00:00"), QStringLiteral("zhang"));
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QString());
    addReminder(QStringLiteral("2024-05-06 10:00:00"), nobody);
    addReminder(QStringLiteral("2024-05-06 11:00:00"), QStringLiteral("li"));            // another operator
    addReminder(QStringLiteral("2024-05-06 12:00:00"), QStringLiteral("zhang"), QString()); // no reminder set
    addReminder(QStringLiteral("2024-05-07 09:00:00"), QStringLiteral("zhang"));         // tomorrow
    addReminder(QStringLiteral("2024-05-06 23:59:59"), QStringLiteral("zhang"));
    // Both ends of the day belong to it: 00:00:00 and 23:59:59 are listed, while the row one
    // second before midnight is not.
    EXPECT_EQ(ReadTodayReminderTimes(db(), QStringLiteral("2024-05-06"), QStringLiteral("zhang")),
              (QStringList{QStringLiteral("00:00:00"), QStringLiteral("01:00:00"), QStringLiteral("09:15:00"),
                           QStringLiteral("10:00:00"), QStringLiteral("23:59:59")}));
    EXPECT_EQ(ReadTodayReminderTimes(db(), QStringLiteral("2024-05-06"), QStringLiteral("li")),
              (QStringList{QStringLiteral("09:15:00"), QStringLiteral("10:00:00"), QStringLiteral("11:00:00")}));
}

TEST_P(MainRemindersTest, ReminderRowGivesThePopUpTitleForItsOperatorOnly)
{
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("zhang"), QStringLiteral("提醒"),
                QStringLiteral("约会"));
    const auto found = FindReminder(db(), QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("zhang"));
    ASSERT_TRUE(found);
    // The title quotes CreateDate, 10:00:00, and not the reminder time 09:15:00 used for the
    // search.
    EXPECT_EQ(ReminderTitle(*found), QStringLiteral("Hi, 您在2024-05-06 10:00:00有约会事务!"));
    EXPECT_FALSE(FindReminder(db(), QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("li")));
    EXPECT_FALSE(FindReminder(db(), QStringLiteral("2024-05-06 09:15:01"), QStringLiteral("zhang")));
}

// GoogleTest joins suites and instantiations at start-up, so the TEST_P further down runs on both
// backends as well.
INSTANTIATE_ON_BOTH_BACKENDS(MainRemindersTest);

TEST_P(MainRemindersTest, TwoRemindersAtOneTimeAreFoundEachByItsOccurrence)
{
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("zhang"), QStringLiteral("提醒"),
                QStringLiteral("约会"));
    // This row has no mark and is left out of the list, so the list holds 09:15:00 twice and index
    // 1 means the third row. One equal time stands before it, hence occurrence 1, and FindReminder
    // must count without the unmarked row too.
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("zhang"), QString(), QStringLiteral("其它"));
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QString(), QStringLiteral("提醒"), QStringLiteral("生日"));
    const QStringList times = ReadTodayReminderTimes(db(), QStringLiteral("2024-05-06"), QStringLiteral("zhang"));
    ASSERT_EQ(times.size(), 2);
    EXPECT_EQ(ReminderOccurrence(times, 1), 1);
    EXPECT_EQ(FindReminder(db(), QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("zhang"), 1)->type,
              QStringLiteral("生日"));
}

TEST(MainReminderTimer, EachEntryIsDueOnTheFirstTickAtMostAMinuteBeforeIt)
{
    const QDate day(2024, 5, 6);
    // The list is out of order and ends with a text that is no time. Index 4 is due in none of the
    // cases and must not disturb the others.
    const QStringList times{QStringLiteral("09:15:00"), QStringLiteral("09:15:30"), QStringLiteral("09:16:00"),
                            QStringLiteral("00:00:30"), QStringLiteral("bad")};
    const auto at = [day](int h, int m, int s) { return QDateTime(day, QTime(h, m, s)); };
    // An entry is due when it lies after previous plus a minute and not after now plus a minute.
    // Ticks at 09:14:00 and 09:15:00 give the span after 09:15:00 up to 09:16:00, so 1 and 2 are
    // due and 0 is not repeated.
    struct Case
    {
        QDateTime previous;
        QDateTime now;
        QList<int> due;
    } cases[] = {
        {at(9, 13, 0), at(9, 14, 0), {0}},        // exactly a minute before
        {at(9, 14, 0), at(9, 15, 0), {1, 2}},
        {at(9, 15, 0), at(9, 16, 0), {}},         // each entry once
        {at(9, 10, 0), at(9, 20, 0), {0, 1, 2}},  // a late tick passed them
        {at(9, 14, 59), at(9, 14, 59), {}},
        {QDateTime(day, QTime(0, 0)).addSecs(-61), at(0, 0, 10), {3}}, // first tick of a new day
    };
    for (const Case &c : cases)
        EXPECT_EQ(DueReminderIndexes(times, day, c.previous, c.now), c.due) << c.now.toString().toStdString();
}
