/*
 * Drives the main window through menu numbers, actions, picture clicks and timer ticks, and checks
 * the windows opened, questions asked and rows written. openMain logs an operator in, creates the
 * window, hands it the test's clock and shows it. Rights, switches and reminders that the first
 * show must see are stored before that call. Windows registered later need ApplyRightsToMenu
 * before their items are enabled. Answers to questions are queued before the command that asks.
 */
#include "core/Reminders.h"
#include "core/UntMain.h"
#include "tests/core/tst_MainFixture.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>

using platform::PromptSeam;

namespace {

// Takes the place of the reminder pop-up and keeps title and list index of each call. With failing
// set it throws before recording anything, which leads the timer into its error path.
struct FakeRemindInfo : IRemindInfo
{
    QStringList titles;
    QList<int> indexes;
    bool failing = false;
    void PopUp(const QString &title, const QString &, int index) override
    {
        if (failing)
            throw std::runtime_error("pop-up failed");
        titles << title;
        indexes << index;
    }
};

class MainWindowTest : public CoreWindowTest
{
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        FrmRemindInfo = &popup;
    }
    void TearDown() override
    {
        // The window goes first, while the data module and the pop-up it works with still exist.
        // In a test that opened none the pointer is null and delete does nothing.
        delete window;
        FrmRemindInfo = nullptr;
        CoreWindowTest::TearDown();
    }
    TFrmMain &openMain(const QString &code = QStringLiteral("guanliyuan"), const QString &name = QStringLiteral("管理员"))
    {
        loginAs(code, name);
        window = CreateMainWindow();
        // The clock is replaced before the window is shown, because the first show already deals
        // with reminders. The lambda reads now through this, so a test moves the time by assigning
        // to now.
        window->Clock = [this] { return now; };
        showActive(window);
        return *window;
    }
    void addReminder(const QString &at, const QString &userCode, const QString &type = QStringLiteral("会议"))
    {
        db().exec(QStringLiteral("INSERT INTO Remind (Type, CreateDate, Mark, RemindDate, UserCode) VALUES (?, ?, ?, ?, ?)"),
                  {type, QStringLiteral("2024-05-06 08:00:00"), QStringLiteral("提醒"), at, userCode});
    }
    void setSwitch(int id, int state) { db().exec(QStringLiteral("UPDATE SysCon SET State = ? WHERE Id = ?"), {state, id}); }
    int logRows(const QString &content)
    {
        // A row counts only when its end time is written, so a window that was opened but never
        // finished its log entry is not counted.
        return master().scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile WHERE Content = ? AND EndTime IS NOT NULL"),
                               {content})
            .toInt();
    }

    FakeRemindInfo popup;
    TFrmMain *window = nullptr;
    // Half a minute before 09:15, so a reminder at 09:15 is due on the first tick.
    QDateTime now{QDate(2024, 5, 6), QTime(9, 14, 30)};
};

} // namespace

TEST_P(MainWindowTest, FirstShowWritesTheStatusBarAndLoadsTheSettings)
{
    // One batch has a quantity of 0 and one of 3. The count of 1 at the end shows that opening the
    // main window clears the table of one of them.
    db().exec(QStringLiteral("INSERT INTO StorageBatchTbl (WareCode, StorageCode, BatchNo, ProductDate, Numb) "
                             "VALUES ('W1', 'S1', 'B1', '', 0), ('W1', 'S1', 'B2', '', 3)"));
    TFrmMain &main = openMain();
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Veltaro医药管理软件--总店版"));
    EXPECT_EQ(main.statusText(0), QStringLiteral("帐套名称：【") + testDb().accountSetName() + QStringLiteral("】"));
    EXPECT_EQ(main.statusText(1), QStringLiteral("登录日期：2024-05-06"));
    EXPECT_EQ(main.statusText(2), QStringLiteral("当前会计期间：5"));
    EXPECT_EQ(main.statusText(3), QStringLiteral("操作员：【管理员】"));
    EXPECT_EQ(main.size(), QSize(800, 600));
    // The prefix comes from DefultDocPre, which the fixture stored in SysData before the login.
    EXPECT_EQ(RetailPrefix, QLatin1String("LS_TEST"));
    EXPECT_FALSE(main.FirstShowPending);
    EXPECT_TRUE(main.Timer->isActive()) << "stored reminders pop up without a save in the agenda";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM StorageBatchTbl")).toInt(), 1);
}

TEST_P(MainWindowTest, ExitAsksAndOnlyConfirmEndsTheProgram)
{
    TFrmMain &main = openMain();
    PromptSeam::queueAnswer(2);
    main.MiClick(1117);
    EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("你真的要退出系统吗?"));
    EXPECT_TRUE(main.isVisible());
    // Each question uses up one answer, so the second refusal needs its own.
    PromptSeam::queueAnswer(2);
    QTest::keyClick(&main, Qt::Key_Escape);
    EXPECT_TRUE(main.isVisible()) << "Esc asks the same question";
    PromptSeam::queueAnswer(1);
    main.close();
    EXPECT_FALSE(main.isVisible());
}

TEST_P(MainWindowTest, OpeningAWindowWritesOneLogRowWithStartAndEnd)
{
    int opened = 0;
    registerStandIn(QStringLiteral("TFrmSetSys"), &opened);
    TFrmMain &main = openMain();
    main.MiClick(1108);
    EXPECT_EQ(opened, 1);
    const auto rows = master().select(QStringLiteral("SELECT AccountName, AUser, StartTime, EndTime FROM LogFile "
                                                     "WHERE Content = ?"),
                                      {QStringLiteral("<系统管理>基本设置")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), testDb().accountSetName());
    EXPECT_EQ(rows[0].value(1).toString(), QStringLiteral("管理员"));
    // Eight characters are a time of day alone, such as 09:14:30, without a date.
    EXPECT_EQ(rows[0].value(2).toString().size(), 8);
    EXPECT_FALSE(rows[0].value(3).isNull());
}

TEST_P(MainWindowTest, ItemsOfUnbuiltWindowsStayDisabledUntilTheirClassIsRegistered)
{
    TFrmMain &main = openMain();
    QAction *purchase = main.menuItem(4);
    ASSERT_TRUE(purchase);
    EXPECT_TRUE(purchase->isVisible());
    EXPECT_FALSE(purchase->isEnabled());
    main.MiClick(4); // nothing to open, nothing happens
    int opened = 0;
    QString handedKind;
    // The opener copies BillListType while it is being called, since MenuHandOver is shared and a
    // later command may fill it anew.
    registerOpener(QStringLiteral("TFrmStockFade"), [&] {
        ++opened;
        handedKind = MenuHandOver.BillListType;
    });
    // The item was disabled when the menu was first worked out, so the rights are applied again
    // after the registration.
    main.ApplyRightsToMenu();
    EXPECT_TRUE(purchase->isEnabled());
    purchase->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(handedKind, QLatin1String("JHD"));
    main.MiClick(7); // the borrow-loan window is not registered
    EXPECT_EQ(opened, 1);
}

TEST_P(MainWindowTest, RightsHideItemsAndNoOtherPathReachesThem)
{
    // The new operator gets a row for each function with Flag2 0 or 1, but the right of use only
    // for menu numbers 0 and 4. Item 5 and the system menu 1100 are thus refused by their rows,
    // not by missing ones.
    db().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo, ListFlag) "
                             "SELECT 'zhang', ItemCode, ItemName, CASE WHEN MenuNo IN (0, 4) THEN 1 ELSE 0 END, MenuNo, 0 "
                             "FROM ReGroup WHERE Flag2 = 0 OR Flag2 = 1"));
    int stockFade = 0;
    int setSys = 0;
    registerStandIn(QStringLiteral("TFrmStockFade"), &stockFade);
    registerStandIn(QStringLiteral("TFrmSetSys"), &setSys);
    TFrmMain &main = openMain(QStringLiteral("zhang"), QStringLiteral("张三"));
    EXPECT_TRUE(main.menuItem(0)->isVisible());
    EXPECT_TRUE(main.menuItem(4)->isVisible());
    EXPECT_FALSE(main.menuItem(5)->isVisible());
    EXPECT_FALSE(main.menuItem(1100)->isVisible());
    EXPECT_TRUE(main.menuItem(1300)->isVisible()) << "help is for everyone";
    EXPECT_FALSE(PrintDesignRight);
    // The picture button of 进货退货单 and the command itself refuse too.
    QLabel *returnButton = main.findChild<QLabel *>(QStringLiteral("Img3a"));
    ASSERT_TRUE(returnButton);
    EXPECT_FALSE(returnButton->isEnabled());
    main.MiClick(5);
    main.MiClick(1108);
    EXPECT_EQ(stockFade, 0);
    EXPECT_EQ(setSys, 0);
    main.MiClick(4);
    EXPECT_EQ(stockFade, 1);

    // Another operator takes over: the first one's items are gone.
    CurrentUserCode = QStringLiteral("li");
    // "li" has no rows in UserRange and so sees neither item. The open window follows the new
    // rights without being created again.
    ApplyUserRange(CurrentUserCode);
    EXPECT_FALSE(main.menuItem(4)->isVisible());
    EXPECT_FALSE(main.menuItem(0)->isVisible());
    main.MiClick(4);
    EXPECT_EQ(stockFade, 1);
    // The test stores no rows for the administrator, and still item 5 and the print design right
    // come back.
    ApplyUserRange(QStringLiteral("guanliyuan"));
    EXPECT_TRUE(main.menuItem(5)->isVisible());
    EXPECT_TRUE(PrintDesignRight);
}

TEST_P(MainWindowTest, SwitchedOffFunctionIsHiddenEvenForTheAdministrator)
{
    db().exec(QStringLiteral("UPDATE ReGroup SET UseFlag = 0 WHERE MenuNo = 104"));
    // The operator holds the right to item 104 although the function is switched off in ReGroup.
    // Opening the main window sets this stored right to 0, even though the administrator is the
    // one logging in.
    db().exec(QStringLiteral("INSERT INTO UserRange (UserCode, ItemCode, ItemName, UseFlag, MenuNo) "
                             "SELECT 'zhang', ItemCode, ItemName, 1, MenuNo FROM ReGroup WHERE MenuNo = 104"));
    TFrmMain &main = openMain();
    EXPECT_FALSE(main.menuItem(104)->isVisible());
    EXPECT_TRUE(main.menuItem(105)->isVisible());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UseFlag FROM UserRange WHERE UserCode = 'zhang' AND MenuNo = 104")).toInt(), 0);
}

TEST_P(MainWindowTest, FirstReminderOfTheDayPopsUpAtFirstShowOnlyWithSwitch10)
{
    addReminder(QStringLiteral("2024-05-06 08:00:00"), QStringLiteral("guanliyuan"), QStringLiteral("约会"));
    addReminder(QStringLiteral("2024-05-06 16:00:00"), QString());
    // With switch 10 off the list of the day is still loaded, but the first show brings up
    // nothing.
    setSwitch(10, 0);
    {
        TFrmMain &main = openMain();
        EXPECT_EQ(main.ReminderTimes, (QStringList{QStringLiteral("08:00:00"), QStringLiteral("16:00:00")}));
        EXPECT_TRUE(popup.titles.isEmpty());
        delete window;
        // Set to null so that TearDown does not delete the window a second time if the next one
        // fails to open.
        window = nullptr;
    }
    setSwitch(10, 1);
    openMain();
    // The clock stands at 09:14:30, more than an hour after 08:00:00. Only index 0 is shown; the
    // one at 16:00:00 waits for the timer.
    ASSERT_EQ(popup.titles.size(), 1) << "the first reminder shows even when its time has passed";
    EXPECT_EQ(popup.titles.first(), QStringLiteral("Hi, 您在2024-05-06 08:00:00有约会事务!"));
    EXPECT_EQ(popup.indexes.first(), 0);
}

TEST_P(MainWindowTest, TimerPopsUpAReminderDueWithinTheNextMinute)
{
    setSwitch(10, 0);
    addReminder(QStringLiteral("2024-05-06 09:14:00"), QStringLiteral("guanliyuan")); // passed
    addReminder(QStringLiteral("2024-05-06 09:15:00"), QStringLiteral("guanliyuan"), QStringLiteral("生日"));
    addReminder(QStringLiteral("2024-05-06 09:30:00"), QStringLiteral("guanliyuan"));
    TFrmMain &main = openMain();
    // A tick looks one minute ahead. From 09:14:30 it reaches 09:15:30, which takes in index 1;
    // index 0 has passed and index 2 at 09:30:00 is still too far off.
    main.TimerTimer();
    ASSERT_EQ(popup.indexes, QList<int>{1});
    EXPECT_EQ(popup.titles.first(), QStringLiteral("Hi, 您在2024-05-06 08:00:00有生日事务!"));
    now = now.addSecs(60); // 09:15:30: the 09:15 reminder has passed
    main.TimerTimer();
    EXPECT_EQ(popup.indexes, QList<int>{1});

    popup.failing = true;
    now = QDateTime(QDate(2024, 5, 6), QTime(9, 29, 30));
    // The timer is started by hand so that finding it stopped below can only come from the
    // failure. At 09:29:30 the 09:30:00 reminder is due and its pop-up throws; TimerTimer must
    // catch this, report it and stop.
    main.Timer->start();
    PromptSeam::queueAnswer(1);
    main.TimerTimer();
    EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("定时器失败！"));
    EXPECT_FALSE(main.Timer->isActive());
}

TEST_P(MainWindowTest, StoredRemindersPopUpOnceWithoutAnAgendaSave)
{
    setSwitch(10, 0);
    // The window opens on the evening before, so its first list belongs to 2024-05-05 and cannot
    // hold the two reminders added next.
    now = QDateTime(QDate(2024, 5, 5), QTime(23, 58, 0));
    TFrmMain &main = openMain();
    addReminder(QStringLiteral("2024-05-06 00:30:00"), QStringLiteral("guanliyuan"));
    addReminder(QStringLiteral("2024-05-06 09:00:00"), QStringLiteral("guanliyuan"), QStringLiteral("生日"));
    now = QDateTime(QDate(2024, 5, 6), QTime(0, 0, 30)); // a new day reloads the list
    main.TimerTimer();
    EXPECT_EQ(main.ReminderTimes, (QStringList{QStringLiteral("00:30:00"), QStringLiteral("09:00:00")}));
    EXPECT_TRUE(popup.indexes.isEmpty());
    // 00:29:10 reaches to 00:30:10 and shows index 0; 00:30:10 must not show it again. 09:05:00
    // comes after a gap that contains 09:00:00 and shows index 1, and 09:06:00 finds nothing new.
    for (const QTime tick : {QTime(0, 29, 10), QTime(0, 30, 10), QTime(9, 5, 0), QTime(9, 6, 0)}) {
        now = QDateTime(QDate(2024, 5, 6), tick);
        main.TimerTimer();
    }
    EXPECT_EQ(popup.indexes, (QList<int>{0, 1})) << "the 09:00 one is shown by the late 09:05 tick, once";
}

TEST_P(MainWindowTest, ChangeOfOperatorReloadsRemindersOnlyWhenTheOperatorChanged)
{
    setSwitch(10, 1);
    addReminder(QStringLiteral("2024-05-06 11:00:00"), QStringLiteral("zhang"));
    QString next = QStringLiteral("guanliyuan");
    int opened = 0;
    // Acts as the window that changes the operator: it sets CurrentUserCode to next. The values
    // handed over are checked inside it, while they belong to this command.
    registerOpener(QStringLiteral("TFrmChangeInfo"), [&] {
        ++opened;
        EXPECT_EQ(MenuHandOver.NotebookPage, 0);
        EXPECT_EQ(MenuHandOver.CaptionLabel, QStringLiteral("更换操作员"));
        CurrentUserCode = next;
    });
    TFrmMain &main = openMain();
    EXPECT_TRUE(main.ReminderTimes.isEmpty());
    // The operator stays the same, so nothing may pop up. The second click changes to "zhang",
    // whose reminder at 11:00:00 is shown at once as the first of the day, though it is well over
    // an hour away.
    main.MiClick(1104);
    EXPECT_TRUE(popup.titles.isEmpty());
    next = QStringLiteral("zhang");
    main.MiClick(1104);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(main.ReminderTimes, QStringList{QStringLiteral("11:00:00")});
    EXPECT_EQ(popup.indexes, QList<int>{0});
    EXPECT_EQ(LogContent, QStringLiteral("<系统管理>更换操作员"));
}

TEST_P(MainWindowTest, QuestionFirstCommandsOpenOnlyAfterConfirm)
{
    int opened = 0;
    registerStandIn(QStringLiteral("TFrmCreateVoucher"), &opened);
    TFrmMain &main = openMain();
    // Refusing the notice must end the command before its window opens; only the second round,
    // answered with 1, raises the counter.
    PromptSeam::queueAnswer(2);
    main.MiClick(611);
    EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("在生成凭证前，请到查询中查看库存状况！"));
    EXPECT_EQ(opened, 0);
    PromptSeam::queueAnswer(1);
    main.MiClick(611);
    EXPECT_EQ(opened, 1);
}

TEST_P(MainWindowTest, ActivationAfterConfirmationSetsTheFlagOnceAndPostsTheOpeningStock)
{
    // A left-over cost row that activation has to clear. The test enters no opening stock, so the
    // rebuilt table is empty.
    db().exec(QStringLiteral("INSERT INTO TblNearCost (WareCode, StorageCode, Numb, CostPrice, Cost) "
                             "VALUES ('stale', 'S1', 5, 1, 5)"));
    int confirmations = 0;
    registerStandIn(QStringLiteral("TFrmSysActive"), &confirmations, QDialog::Accepted);
    TFrmMain &main = openMain();
    EXPECT_FALSE(SystemActivated);
    PromptSeam::queueAnswer(2);
    main.MiClick(1101);
    EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("确定后，系统正式开始启用！"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SysActived FROM SysData")).toInt(), 0);
    PromptSeam::queueAnswer(1);
    main.MiClick(1101);
    EXPECT_TRUE(SystemActivated);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SysActived FROM SysData")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TblNearCost")).toInt(), 0) << "ledger not rebuilt";
    PromptSeam::queueAnswer(1);
    main.MiClick(1101);
    EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("系统已经启用过，请按返回按钮！"));
    EXPECT_EQ(confirmations, 3);
    EXPECT_EQ(logRows(QStringLiteral("<系统管理>启用系统")), 3);
}

INSTANTIATE_ON_BOTH_BACKENDS(MainWindowTest);

TEST_P(MainWindowTest, CommandsShowTheEmptyFlowPageWhileTheirWindowIsOpen)
{
    int page = -1;
    // The page is read while the opener runs, because the window is back on its former page once
    // the command returns. The opener uses the member window, which openMain has filled by then.
    registerOpener(QStringLiteral("TFrmSetSys"), [&] { page = window->Notebook1->currentIndex(); });
    TFrmMain &main = openMain();
    QLabel *system = main.findChild<QLabel *>(QStringLiteral("Image9"));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(system, &click);
    ASSERT_EQ(main.Notebook1->currentIndex(), 7);
    EXPECT_FALSE(system->isVisibleTo(&main)) << "the chosen category hides";
    QLabel *button = main.findChild<QLabel *>(QStringLiteral("Img39a"));
    ASSERT_TRUE(button);
    // Page 7 of the chosen category gives way to page 0 during the call and is back afterwards.
    QCoreApplication::sendEvent(button, &click);
    EXPECT_EQ(page, 0);
    EXPECT_EQ(main.Notebook1->currentIndex(), 7);
    EXPECT_TRUE(main.ImgArrow->isVisibleTo(&main));
    // A click on the background leaves the category: the pages hide and its picture shows again.
    QCoreApplication::sendEvent(main.ImageBackGround, &click);
    EXPECT_FALSE(main.Notebook1->isVisibleTo(&main));
    EXPECT_TRUE(system->isVisibleTo(&main));
}
