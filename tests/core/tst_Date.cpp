/*
 * Checks the date window and SelectDate, which asks for a date through it. The month menu, page
 * keys, year box and month text change the same date, which GetDate returns, and a day that the
 * new month lacks becomes that month's last day. Prompts go through PromptSeam in scripted mode: a
 * test queues the answers first and afterwards reads what was shown. That queue and record are
 * global, so they are reset around each fixture test and between cases that read them.
 */
#include "core/GlobalSettings.h"
#include "core/UntDate.h"

#include "platform/prompt/PromptSeam.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using platform::PromptSeam;

namespace {

class DateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
    }
    void TearDown() override { PromptSeam::reset(); }

    // Sends the key to the child that has the focus, as real typing would, or to the window itself
    // when no child has it.
    static void press(QWidget *window, Qt::Key key)
    {
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
    }
};

TEST(MonthDayCount, CountsFebruaryOfLeapYears)
{
    struct Case
    {
        int year;
        int month;
        int days;
    };
    // Century years are leap years only when divisible by 400, hence 28 days for February 1900 and
    // 29 for 2000.
    for (const Case c : { Case { 2005, 1, 31 }, Case { 2005, 2, 28 }, Case { 2004, 2, 29 }, Case { 1900, 2, 28 },
             Case { 2000, 2, 29 }, Case { 2005, 4, 30 }, Case { 2005, 12, 31 } })
        EXPECT_EQ(MonthDayCount(c.year, c.month), c.days) << c.year << "-" << c.month;
}

TEST_F(DateTest, MonthChoice_KeepsTheDayOrTakesTheLastOfTheMonth)
{
    struct Case
    {
        QDate start;
        int month;
        QDate expected;
    };
    // January 31 moved to February becomes the 28th in 2005 and the 29th in 2004, while March 15
    // keeps its day in November.
    const Case cases[] = {
        { QDate(2005, 1, 31), 2, QDate(2005, 2, 28) },
        { QDate(2004, 1, 31), 2, QDate(2004, 2, 29) },
        { QDate(2005, 3, 15), 11, QDate(2005, 11, 15) },
        { QDate(2005, 8, 31), 9, QDate(2005, 9, 30) },
    };
    for (const Case &c : cases) {
        TFrmDate window;
        window.SetDate(c.start);
        window.MonthMenuClick(c.month);
        EXPECT_EQ(window.GetDate(), c.expected) << c.start.toString(Qt::ISODate).toStdString();
        // The month text has two digits, so month 2 reads 02.
        EXPECT_EQ(window.EdtMonth->text(), QStringLiteral("%1").arg(c.month, 2, 10, QLatin1Char('0')));
    }
}

TEST_F(DateTest, MonthMenu_HasTheTwelveMonths)
{
    TFrmDate window;
    ASSERT_EQ(window.Menu1->actions().size(), 12);
    EXPECT_EQ(window.Menu1->actions().first()->text(), QStringLiteral("一月"));
    EXPECT_EQ(window.Menu1->actions().last()->text(), QStringLiteral("十二月"));
    window.SetDate(QDate(2005, 1, 10));
    // Actions count from 0, so index 4 is May.
    window.Menu1->actions().at(4)->trigger();
    EXPECT_EQ(window.GetDate(), QDate(2005, 5, 10));
}

TEST_F(DateTest, PageKeys_StepAMonthAndStopAtTheRangeWithAWarning)
{
    struct Case
    {
        QDate start;
        Qt::Key key;
        QDate expected;
        const char *warning;
    };
    // Years run from 1000 to 3000. A step before January 1000 or past December 3000 leaves the
    // date alone and warns; inside the range, December 2005 rolls over to January 2006.
    const Case cases[] = {
        { QDate(2005, 3, 31), Qt::Key_PageUp, QDate(2005, 2, 28), nullptr },
        { QDate(2005, 12, 10), Qt::Key_PageDown, QDate(2006, 1, 10), nullptr },
        { QDate(1000, 1, 5), Qt::Key_PageUp, QDate(1000, 1, 5), "不能小于年度的最小范围！" },
        { QDate(3000, 12, 5), Qt::Key_PageDown, QDate(3000, 12, 5), "不能大于年度的最大范围！" },
    };
    for (const Case &c : cases) {
        // Clears the record of the previous case, so the texts compared below belong to this one
        // alone.
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        // A warning waits for an answer, so one is queued where a warning is due.
        if (c.warning)
            PromptSeam::queueAnswer(1);
        TFrmDate window;
        window.SetDate(c.start);
        window.show();
        press(&window, c.key);
        EXPECT_EQ(window.GetDate(), c.expected) << c.start.toString(Qt::ISODate).toStdString();
        if (c.warning)
            EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QString::fromUtf8(c.warning) });
        EXPECT_EQ(window.EdtYear->text(), QString::number(c.expected.year()));
    }
}

TEST_F(DateTest, YearUpDown_StepsTheYearKeepingMonthAndDay)
{
    TFrmDate window;
    // Starts on a leap day: the next year has no February 29, so the step lands on the 28th.
    window.SetDate(QDate(2004, 2, 29));
    window.UpDown1->setValue(2004);
    window.UpDown1->stepBy(1);
    EXPECT_EQ(window.GetDate(), QDate(2005, 2, 28));
    // The box stops at the same upper year as the page keys.
    window.UpDown1->setValue(3000);
    window.UpDown1->stepBy(1);
    EXPECT_EQ(window.UpDown1->value(), 3000);
}

TEST_F(DateTest, MonthText_NotAMonthKeepsTheCalendar)
{
    TFrmDate window;
    window.SetDate(QDate(2005, 6, 7));
    // Covers empty text, trailing letters and numbers outside 1 to 12. Such text appears while a
    // month is being typed, so the date must stay as it was.
    for (const char *text : { "", "1x", "13", "00" }) {
        window.EdtMonth->setText(QString::fromLatin1(text));
        EXPECT_EQ(window.GetDate(), QDate(2005, 6, 7)) << text;
    }
    // One digit is enough; the date follows without a leading zero or a confirming key.
    window.EdtMonth->setText(QStringLiteral("1"));
    EXPECT_EQ(window.GetDate(), QDate(2005, 1, 7));
}

TEST_F(DateTest, Keys_EnterConfirmsEscapeCancels)
{
    {
        TFrmDate window;
        window.SetDate(QDate(2005, 6, 7));
        window.show();
        press(&window, Qt::Key_Return);
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }
    {
        TFrmDate window;
        window.show();
        press(&window, Qt::Key_Escape);
        EXPECT_EQ(window.result(), QDialog::Rejected);
        // Rejected is also the result of a QDialog that was never closed, so visibility is what
        // shows that Escape worked.
        EXPECT_FALSE(window.isVisible());
    }
}

TEST_F(DateTest, Caption_ShowsTodayAndItsWeekday)
{
    TFrmDate window;
    window.show();
    const QString caption = window.windowTitle();
    // The comparison ends before the weekday's own character, which changes from day to day.
    EXPECT_TRUE(caption.startsWith(QStringLiteral("今日：") + GetTodayText() + QStringLiteral("  星期")))
        << caption.toStdString();
}

TEST_F(DateTest, SelectDate_FallsBackToTodayAndReturnsThePick)
{
    struct Case
    {
        const char *input;
        QVariant answer;
        QString shownStart;
        QString result;
    };
    const QString today = GetTodayText();
    // Text that is not a date starts the window at today. An empty answer returns the starting
    // date, and a queued date replaces it, as 2005-06-30 does in the last case.
    const Case cases[] = {
        { "", QVariant(), today, today },
        { "not a date", QVariant(), today, today },
        { "2005-06-07", QVariant(), QStringLiteral("2005-06-07"), QStringLiteral("2005-06-07") },
        { "2005-06-07", QStringLiteral("2005-06-30"), QStringLiteral("2005-06-07"), QStringLiteral("2005-06-30") },
    };
    for (const Case &c : cases) {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        PromptSeam::queueAnswer(c.answer);
        QString result;
        SelectDate(QString::fromUtf8(c.input), result);
        EXPECT_EQ(result, c.result) << c.input;
        ASSERT_EQ(PromptSeam::shown().size(), 1);
        EXPECT_EQ(PromptSeam::shown().first().kind, QStringLiteral("date"));
        // For a date prompt, the recorded text is the date the window started with.
        EXPECT_EQ(PromptSeam::shown().first().text, c.shownStart);
    }
}

} // namespace
