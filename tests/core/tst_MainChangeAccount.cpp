/*
 * Tests changing the account set from the running main window. SetUp builds a second set whose
 * prefix, operator and menu switches differ from the first, so every global and every label tells
 * which set is in use. A test registers an opener for the change window and then calls
 * MiClick(1103), which runs the opener, the login inside it and the follow-up in the main window
 * before it returns. After a login the new set must apply everywhere; after leaving without one,
 * the old set must be connected again. Either way the command is logged in the master database.
 */
#include "core/KvPanel.h"
#include "core/UntChangeAccount.h"
#include "core/UntMain.h"
#include "platform/db/DatabaseAdmin.h"
#include "tests/core/tst_MainFixture.h"

#include <QLineEdit>
#include <QListWidget>

using platform::PromptSeam;
namespace admin = platform::db::DatabaseAdmin;

namespace {

// A second account set "分公司" beside the test's own, with its own operator.
class MainChangeAccountTest : public CoreWindowTest
{
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        // A unique name keeps runs that share a server from meeting each other's database.
        other = testing_support::uniqueDatabaseName("other");
        admin::createAccountSet(testDb().settings(), other);
        // The change window offers the sets listed in Accinfo, so creating the database is not
        // enough for it to appear there.
        master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES (?, '')"), {other});
        auto set = platform::db::Connection::openDatabase(testDb().settings(), other);
        set->exec(QStringLiteral("UPDATE SysData SET FirstDate = '2024-01-01', DefultDocPre = 'LS_B'"));
        set->exec(QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, UserFlag, StopFlag, EnterpriseID, "
                                 "APassWord) VALUES ('wang', '王经理', 1, 0, 0, ?)"),
                  {platform::security::hashPassword(QStringLiteral("Wang1"))});
        // Menu 104 is switched off in this set only, which makes its visibility a sign of whose
        // switches are applied.
        set->exec(QStringLiteral("UPDATE ReGroup SET UseFlag = 0 WHERE MenuNo = 104"));
        // Without periods for 2024, the login on 2024-06-10 would be refused.
        CreateYearPeriods(*set, QStringLiteral("2024"));
    }
    void TearDown() override
    {
        // Deleting a null pointer does nothing, so this also holds for a test that stopped before
        // making the window.
        delete window;
        // PostgreSQL does not drop a database that still has connections, and DM may be connected
        // to the second set, so this comes before the drop.
        DM->disconnectAccountSet();
        if (GetParam() == testing_support::Backend::Postgres)
            admin::dropDatabase(testDb().settings(), other);
        CoreWindowTest::TearDown();
    }

    // The command's window, driven as the operator would: pick the row of
    // name, then log in with the given operator (cancel when code is empty).
    void driveChange(const QString &name, const QString &code, const QString &password, bool leaveAfterCancel = true)
    {
        // Nothing runs yet: the function is called by MiClick after driveChange has returned, so
        // the parameters must be captured by value.
        registerOpener(QStringLiteral("TFrmChangeAccount"), [=, this] {
            TFrmChangeAccount change;
            showActive(&change);
            EXPECT_EQ(change.SelectedName(), other) << "the last set is preselected";
            // An unknown name yields a null item, which clears the current row instead of picking
            // another.
            change.ListBox1->setCurrentItem(change.ListBox1->findItems(name, Qt::MatchExactly).value(0));
            // Must be in place before PanOk is clicked, since that click starts the login.
            SetLoginRunner([=](TFrmLogin &login) {
                showActive(&login);
                if (code.isEmpty()) {
                    login.PanCancel->click();
                    return login.result();
                }
                login.EdtDate->setText(QStringLiteral("2024-06-10"));
                login.EdtUserEnter();
                login.EdtUser->setText(code);
                login.EdtPass->setText(password);
                login.PanOk->click();
                return login.result();
            });
            change.PanOk->click();
            // A successful login has already closed the window. It is still visible only when the
            // login did not succeed, and the operator then leaves it with cancel.
            if (change.isVisible() && leaveAfterCancel)
                change.PanCancel->click();
            // The main window learns the outcome from here, because the change window is a local
            // that ends with this function.
            MenuHandOver.ModalResult = change.result();
        });
    }

    QString other;
    // Made by the tests and owned by the fixture; TearDown deletes it while the connection still
    // exists.
    TFrmMain *window = nullptr;
};

} // namespace

TEST_P(MainChangeAccountTest, ChangeLogsInToTheOtherSetAndTheMainWindowFollows)
{
    loginAs(QStringLiteral("guanliyuan"), QStringLiteral("管理员"));
    window = CreateMainWindow();
    showActive(window);
    // Visible at first, so that its absence after the change can be put down to the second set.
    EXPECT_TRUE(window->menuItem(104)->isVisible());
    driveChange(other, QStringLiteral("wang"), QStringLiteral("Wang1"));
    window->MiClick(1103);

    EXPECT_EQ(AccountSetName, other);
    ASSERT_TRUE(DM->DbSource());
    EXPECT_EQ(DM->DbSource()->name(), other);
    EXPECT_EQ(CurrentUserName, QStringLiteral("王经理"));
    EXPECT_EQ(LoginDate, QLatin1String("2024-06-10"));
    // The period of 10 June, taken from the periods of the second set.
    EXPECT_EQ(PeriodNumber, 6);
    EXPECT_EQ(RetailPrefix, QLatin1String("LS_B"));
    EXPECT_EQ(window->statusText(0), QStringLiteral("帐套名称：【") + other + QStringLiteral("】"));
    EXPECT_EQ(window->statusText(3), QStringLiteral("操作员：【王经理】"));
    EXPECT_FALSE(window->menuItem(104)->isVisible()) << "the new set's switches and operator apply";
    EXPECT_FALSE(window->menuItem(4)->isVisible()) << "wang has no rights of his own";
    // The log lies in the master database, so the entry can be completed after the account set has
    // changed under it.
    const auto rows = master().select(QStringLiteral("SELECT AccountName, EndTime FROM LogFile WHERE Content = ?"),
                                      {QStringLiteral("<系统管理>更换帐套")});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0).toString(), testDb().accountSetName()) << "begun in the set that was left";
    // Begun under the old set and ended under the new one, it must still be one entry with an end
    // time.
    EXPECT_FALSE(rows[0].value(1).isNull());
}

TEST_P(MainChangeAccountTest, CancelledLoginThenLeavingReconnectsTheSetInUse)
{
    loginAs(QStringLiteral("guanliyuan"), QStringLiteral("管理员"));
    window = CreateMainWindow();
    showActive(window);
    // An empty code makes the driver cancel the login and then leave the change window too.
    driveChange(other, QString(), QString());
    window->MiClick(1103);
    EXPECT_EQ(AccountSetName, testDb().accountSetName());
    ASSERT_TRUE(DM->DbSource());
    // By the time the login was cancelled, DM was connected to the second set. Checking the name
    // AccountSetName alone would not show whether the connection came back.
    EXPECT_EQ(DM->DbSource()->name(), testDb().accountSetName());
    EXPECT_EQ(CurrentUserCode, QLatin1String("guanliyuan"));
    // Counts finished entries only, so a command left by cancelling must be closed in the log just
    // as a completed one is.
    EXPECT_EQ(master().scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile WHERE Content = ? AND EndTime IS NOT NULL"),
                              {QStringLiteral("<系统管理>更换帐套")})
                  .toInt(),
              1);
}

TEST_P(MainChangeAccountTest, WrongPasswordInTheOtherSetKeepsTheLoginOpen)
{
    loginAs(QStringLiteral("guanliyuan"), QStringLiteral("管理员"));
    window = CreateMainWindow();
    showActive(window);
    // Queued for the wrong password message, which appears deep inside MiClick below.
    PromptSeam::queueAnswer(1);
    registerOpener(QStringLiteral("TFrmChangeAccount"), [this] {
        TFrmChangeAccount change;
        showActive(&change);
        SetLoginRunner([](TFrmLogin &login) {
            login.EdtDate->setText(QStringLiteral("2024-06-10"));
            login.EdtUserEnter();
            login.EdtUser->setText(QStringLiteral("wang"));
            login.EdtPass->setText(QStringLiteral("wrong"));
            login.PanOk->click();
            EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("操作员口令错误，请重新输入！"));
            // Read before the cancel button is pressed: the refused password must not have set an
            // accepted result.
            EXPECT_EQ(login.result(), 0);
            login.PanCancel->click();
            return login.result();
        });
        change.PanOk->click();
        // Needed to end the change, as the cancelled login leaves this window open; leaving it
        // brings the first set back.
        change.PanCancel->click();
    });
    window->MiClick(1103);
    EXPECT_EQ(AccountSetName, testDb().accountSetName());
    EXPECT_EQ(CurrentUserName, QStringLiteral("管理员"));
    EXPECT_EQ(DM->DbSource()->name(), testDb().accountSetName());
}

INSTANTIATE_ON_BOTH_BACKENDS(MainChangeAccountTest);
