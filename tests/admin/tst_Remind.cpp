/*
 * Checks the agenda from its date arithmetic up to its windows. The first tests call the period
 * and reminder functions without a database; the later ones store events with SaveEvent and read
 * them back through ReadEvents, the agenda window or the pop-up. Days are fixed through the Today
 * hook or TodayText, so no result depends on the clock. The pop-up takes its reminders from the
 * list in FrmMain, which has to be filled first.
 */
#include "admin/RemindAgenda.h"
#include "admin/UntRemind.h"
#include "admin/UntRemindInfo.h"
#include "core/UntMain.h"

#include "DeskWindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

TEST(AgendaPeriods, ViewsOfADay)
{
    // Each period ends at 23:59:59 of its last day. Weeks run from Sunday to Saturday, so 10 and
    // 16 March 2024 give the same one. December and February cover the turn of the year and the
    // leap day.
    struct Case
    {
        AgendaView view;
        QDate day;
        QDateTime start;
        QDateTime end;
    } cases[] = {
        { AgendaView::Week, QDate(2024, 3, 10), at(2024, 3, 10), at(2024, 3, 16, 23, 59, 59) }, // a Sunday
        { AgendaView::Week, QDate(2024, 3, 16), at(2024, 3, 10), at(2024, 3, 16, 23, 59, 59) }, // a Saturday
        { AgendaView::Month, QDate(2024, 10, 9), at(2024, 10, 1), at(2024, 10, 31, 23, 59, 59) },
        { AgendaView::Month, QDate(2024, 12, 9), at(2024, 12, 1), at(2024, 12, 31, 23, 59, 59) },
        { AgendaView::Month, QDate(2024, 2, 9), at(2024, 2, 1), at(2024, 2, 29, 23, 59, 59) },
        { AgendaView::Quarter, QDate(2024, 8, 9), at(2024, 7, 1), at(2024, 9, 30, 23, 59, 59) },
        { AgendaView::Year, QDate(2024, 8, 9), at(2024, 1, 1), at(2024, 12, 31, 23, 59, 59) },
        { AgendaView::Day, QDate(2024, 8, 9), at(2024, 8, 9), at(2024, 8, 9, 23, 59, 59) },
    };
    for (const Case &c : cases) {
        const AgendaPeriod period = AgendaPeriodOf(c.view, c.day);
        EXPECT_EQ(period.start, c.start) << c.day.toString().toStdString();
        EXPECT_EQ(period.end, c.end) << c.day.toString().toStdString();
    }
    // The month view ends at midnight of the next first, one second later than the Month period of
    // the same month.
    EXPECT_EQ(MonthViewPeriod(2024, 12).end, at(2025, 1, 1));
}

TEST(AgendaPeriods, ReminderMayEqualTheEventButNotFollowIt)
{
    const QDateTime event = at(2024, 3, 1, 9, 0, 0);
    // An empty result means the reminder is accepted. A reminder at the very time of the event
    // passes, as does none at all; one second later is refused.
    EXPECT_FALSE(ReminderRefusal(event, event));
    EXPECT_FALSE(ReminderRefusal(event, std::nullopt));
    EXPECT_EQ(
        ReminderRefusal(event, event.addSecs(1)), std::optional<QString>(QStringLiteral("提醒日期大于事务发生日期！")));
}

class RemindTest : public DeskWindowTest
{
protected:
    // An empty userCode makes the event everyone's matter. A remindDate also sets the mark, so a
    // reminder is stored with both or with neither.
    int addEvent(const QString &createDate, const QString &userCode, const QString &remindDate = {},
        const QString &type = QStringLiteral("会议"), const QString &simple = {})
    {
        RemindEvent e;
        e.type = type;
        e.simple = simple;
        e.createDate = createDate;
        e.userCode = userCode;
        if (!remindDate.isEmpty()) {
            e.mark = QStringLiteral("提醒");
            e.remindDate = remindDate;
        }
        return SaveEvent(db(), e, userCode);
    }
};

TEST_P(RemindTest, MonthViewHoldsTheNextFirstAtMidnightAndThisMonthDoesNot)
{
    // The two events lie one second apart on either side of the end of October, so only the
    // treatment of the upper limit separates the two views.
    addEvent(QStringLiteral("2024-11-01 00:00:00"), {});
    addEvent(QStringLiteral("2024-10-31 23:59:59"), {});
    TFrmRemind agenda;
    // Fixes the current day before the window is shown, so that the month is October 2024 whenever
    // the test runs.
    agenda.Today = [] { return QDate(2024, 10, 15); };
    agenda.show();
    agenda.ShowView(AgendaView::Month);
    // The period ends at 23:59:59 on 31 October, so the event at midnight of 1 November is left
    // out.
    EXPECT_EQ(agenda.events().size(), 1);
    EXPECT_EQ(agenda.viewLabel()->text(), QStringLiteral("从2024-10-01到2024-10-31的事务："));
    agenda.PriorMonthClick(); // September, then back to the month view of October
    agenda.NextMonthClick();
    EXPECT_EQ(agenda.events().size(), 2);
}

TEST_P(RemindTest, OwnMattersAreSeenByTheirOperatorOnly)
{
    addEvent(QStringLiteral("2024-10-15 09:00:00"), QStringLiteral("zhang"));
    addEvent(QStringLiteral("2024-10-15 10:00:00"), {});
    // zhang reads his own event and the common one, li only the common one.
    EXPECT_EQ(ReadEvents(db(), std::nullopt, QStringLiteral("zhang"), {}).size(), 2);
    EXPECT_EQ(ReadEvents(db(), std::nullopt, QStringLiteral("li"), {}).size(), 1);
    const int own = ReadEvents(db(), std::nullopt, QStringLiteral("zhang"), {}).first().id;
    // Deleting under another operator's code raises no error; it simply removes nothing.
    DeleteEvent(db(), own, QStringLiteral("li"));
    EXPECT_EQ(ReadEvents(db(), std::nullopt, QStringLiteral("zhang"), {}).size(), 2) << "nor deleted by another";
}

TEST_P(RemindTest, SavingChecksTheReminderAndKeepsAnOldRemindDate)
{
    CurrentUserCode = QStringLiteral("zhang");
    TFrmRemind agenda;
    agenda.Today = [] { return QDate(2024, 10, 15); };
    agenda.show();
    agenda.AddClick();
    agenda.simpleEdit()->setText(QStringLiteral("周会"));
    agenda.eventDate()->setText(QStringLiteral("2024-10-15"));
    agenda.eventTime()->setTime(QTime(9, 0, 0));
    agenda.remindDate()->setText(QStringLiteral("2024-10-15"));
    // One second after the event, the smallest step that is refused.
    agenda.remindTime()->setTime(QTime(9, 0, 1));
    agenda.ownMatter()->setChecked(true);
    platform::PromptSeam::queueAnswer(1);
    agenda.OkClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("提醒日期大于事务发生日期！") });
    // Page 1 is the form and page 0 the list: a refusal keeps the form open with its input, and a
    // successful save returns to the list.
    EXPECT_EQ(agenda.pages()->currentIndex(), 1);
    agenda.remindTime()->setTime(QTime(9, 0, 0));
    agenda.OkClick();
    EXPECT_EQ(agenda.pages()->currentIndex(), 0);
    ASSERT_EQ(agenda.events().size(), 1);
    EXPECT_EQ(agenda.events().first().remindDate, QStringLiteral("2024-10-15 09:00:00"));
    EXPECT_EQ(agenda.events().first().userCode, QStringLiteral("zhang"));

    agenda.ModifyClick();
    EXPECT_TRUE(agenda.ownMatter()->isChecked());
    // Taking the tick away clears only the Mark. The RemindDate saved before stays in the row, so
    // the mark tells whether a reminder is active, not the date.
    agenda.remindCheck()->setChecked(false);
    // Handing the matter to everyone empties the stored UserCode, which was zhang until now.
    agenda.everyonesMatter()->setChecked(true);
    agenda.OkClick();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Mark FROM Remind")).toString(), QString());
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT RemindDate FROM Remind")).toString(), QStringLiteral("2024-10-15 09:00:00"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserCode FROM Remind")).toString(), QString());
}

TEST_P(RemindTest, PopUpShowsEachReminderOfOneTimeWithItsOwnDetails)
{
    // Both reminders fall at 09:15 but belong to events at 10:00 and 11:00. A pop-up that looked
    // its event up by the reminder's time could not tell them apart.
    addEvent(QStringLiteral("2024-05-06 10:00:00"), {}, QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("约会"),
        QStringLiteral("第一"));
    addEvent(QStringLiteral("2024-05-06 11:00:00"), {}, QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("生日"),
        QStringLiteral("第二"));
    TFrmMain main;
    // The pop-up is handed one reminder and its index; to move on to the next it needs the list of
    // the main window.
    FrmMain = &main;
    main.TodayText = QStringLiteral("2024-05-06");
    main.ReminderTimes = ReadTodayReminderTimes(db(), main.TodayText, CurrentUserCode);
    ASSERT_EQ(main.ReminderTimes.size(), 2);
    TFrmRemindInfo popup;
    popup.PopUp(QStringLiteral("Hi"), main.ReminderTimes.at(0), 0);
    EXPECT_EQ(popup.simpleField()->text(), QStringLiteral("第一"));
    popup.NextClick();
    EXPECT_EQ(popup.RemindIndex, 1);
    EXPECT_EQ(popup.simpleField()->text(), QStringLiteral("第二"));
    EXPECT_EQ(popup.title(), QStringLiteral("Hi, 您在2024-05-06 11:00:00有生日事务!"));
    platform::PromptSeam::queueAnswer(1);
    popup.NextClick();
    EXPECT_EQ(platform::PromptSeam::shownTexts(), QStringList { QStringLiteral("没有后一条事务提醒！") });
    // Had the refused step moved the index past the end, going back once would show the second
    // reminder again and not the first.
    popup.PriorClick();
    EXPECT_EQ(popup.title(), QStringLiteral("Hi, 您在2024-05-06 10:00:00有约会事务!"));
    // main is a local, so the global pointer is cleared before it is destroyed.
    FrmMain = nullptr;
}

INSTANTIATE_ON_BOTH_BACKENDS(RemindTest);

} // namespace
