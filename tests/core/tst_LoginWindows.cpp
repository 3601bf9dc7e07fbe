/*
 * Drives the account set choice and the login window as an operator would, with real widgets but
 * scripted prompts. The choice connects DM to the selected set and then runs the login through the
 * function given to SetLoginRunner, whose return value decides whether the choice closes. Other
 * tests connect the set themselves and open the login alone. Answers have to be queued before the
 * click that raises a prompt, since the click returns only when the prompt is done. Success shows
 * in LoginOk and the session globals, which a refused or cancelled login must leave alone.
 */
#include "core/UntChooseAccount.h"
#include "core/UntLogin.h"
#include "tests/core/tst_MainFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include "core/KvPanel.h"

using platform::PromptSeam;

namespace {

class LoginWindowTest : public CoreWindowTest
{
protected:
    // Fills the login as the operator would and presses "确定(&O)".
    static void typeAndConfirm(TFrmLogin &login, const QString &date, const QString &code, const QString &password)
    {
        login.EdtDate->setText(date);
        login.EdtUser->setFocus();
        // The operator field shows a name at rest and takes a code while being edited, so it is
        // entered before the code is typed.
        login.EdtUserEnter();
        login.EdtUser->setText(code);
        login.EdtPass->setText(password);
        login.PanOk->click();
    }
};

} // namespace

TEST_P(LoginWindowTest, ChoiceListsTheSetsPreselectsTheLastAndEmptyDisablesOk)
{
    master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES ('第二帐套', '')"));
    {
        TFrmChooseAccount choice;
        showActive(&choice);
        ASSERT_EQ(choice.ListBox1->count(), 2);
        EXPECT_EQ(choice.ListBox1->item(0)->text(), testDb().accountSetName());
        // The set added last is the one preselected, not the first row.
        EXPECT_EQ(choice.SelectedName(), QStringLiteral("第二帐套"));
        EXPECT_TRUE(choice.PanOk->isEnabled());
        // Clearing the selection leaves the button enabled, so pressing it has to be answered by a
        // message; the button is disabled only for an empty list.
        choice.ListBox1->clearSelection();
        PromptSeam::queueAnswer(1);
        choice.PanOk->click();
        EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("请选择帐套！"));
        EXPECT_FALSE(DM->DbSource()) << "nothing chosen, nothing connected";
    }
    master().exec(QStringLiteral("DELETE FROM Accinfo"));
    TFrmChooseAccount empty;
    showActive(&empty);
    EXPECT_EQ(empty.ListBox1->count(), 0);
    EXPECT_FALSE(empty.PanOk->isEnabled());
    empty.PanExit->click();
    EXPECT_FALSE(empty.isVisible());
    EXPECT_EQ(LoginOk, 0);
}

TEST_P(LoginWindowTest, WrongPasswordIsRefusedThenTheRightOneLogsInAndClosesTheChoice)
{
    TFrmChooseAccount choice;
    showActive(&choice);
    // Goes back to the test's own set explicitly rather than relying on which row is preselected.
    choice.ListBox1->setCurrentRow(0);
    int attempts = 0;
    // Runs inside choice.PanOk->click() below, in place of the modal loop. The locals it captures
    // by reference are therefore still alive, and both attempts happen in one login window.
    SetLoginRunner([&](TFrmLogin &login) {
        showActive(&login);
        EXPECT_EQ(login.EdtCompany->text(), QStringLiteral("康泰医药有限公司"));
        EXPECT_EQ(login.EdtPass->maxLength(), 12);
        EXPECT_EQ(login.EdtPass->echoMode(), QLineEdit::Password);
        // One answer, for the one message the wrong password raises; the second attempt is
        // expected to prompt for nothing.
        PromptSeam::queueAnswer(1);
        typeAndConfirm(login, QStringLiteral("2024-05-06"), QStringLiteral("zhang"), QStringLiteral("zhang1"));
        ++attempts;
        EXPECT_TRUE(login.isVisible()) << "refused login closed the window";
        EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("操作员口令错误，请重新输入！"));
        EXPECT_EQ(LoginOk, 0);
        EXPECT_TRUE(CurrentUserCode.isEmpty()) << "a refused login changed the operator";
        typeAndConfirm(login, QStringLiteral("2024-05-06"), QStringLiteral("zhang"), ZhangPassword);
        ++attempts;
        EXPECT_FALSE(login.isVisible());
        // The accepted result is what makes the choice close itself as well.
        return login.result();
    });
    choice.PanOk->click();
    // Guards the checks inside the runner: had it never been called, none of them would have run
    // and none could have failed.
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(LoginOk, 1);
    EXPECT_EQ(AccountSetName, testDb().accountSetName());
    EXPECT_EQ(CurrentUserCode, QLatin1String("zhang"));
    EXPECT_EQ(CurrentUserName, QStringLiteral("张三"));
    EXPECT_EQ(LoginDate, QLatin1String("2024-05-06"));
    EXPECT_EQ(PeriodYear, 2024);
    EXPECT_EQ(PeriodNumber, 5);
    EXPECT_EQ(PeriodCount, 12);
    EXPECT_FALSE(choice.isVisible()) << "the login closes the choice";
    ASSERT_TRUE(DM->DbSource());
    EXPECT_EQ(DM->DbSource()->name(), testDb().accountSetName());
}

TEST_P(LoginWindowTest, LoginRefusalsKeepTheWindowOpenAndTheStateUntouched)
{
    // Opens the connection that the choice window would otherwise have made, so the login can be
    // shown by itself.
    connectTestSet();
    // Each row has one fault. 2023-12-31 is the day before the account set starts, and
    // "guanliyuan" exists but is given Zhang's password.
    struct Case
    {
        const char *date;
        const char *code;
        QString password;
        const char *message;
    } cases[] = {
        { "2023-12-31", "zhang", ZhangPassword, "登陆日期不能小于启用日期！" },
        { "2024-05-06", "", ZhangPassword, "操作员不能为空！" },
        // An unknown code empties the field.
        { "2024-05-06", "wangwu", ZhangPassword, "操作员不能为空！" },
        { "2024-05-06", "guanliyuan", ZhangPassword, "操作员口令错误，请重新输入！" },
    };
    for (const Case &c : cases) {
        // A new window for each case, so that no text or chosen operator carries over from the one
        // before.
        TFrmLogin login;
        showActive(&login);
        PromptSeam::queueAnswer(1);
        typeAndConfirm(login, QLatin1String(c.date), QLatin1String(c.code), c.password);
        EXPECT_TRUE(login.isVisible()) << c.message;
        EXPECT_EQ(PromptSeam::shownTexts().last(), QString::fromUtf8(c.message));
        EXPECT_EQ(LoginOk, 0);
        EXPECT_TRUE(LoginDate.isEmpty());
        EXPECT_TRUE(CurrentUserCode.isEmpty());
    }
}

TEST_P(LoginWindowTest, StartDateItselfIsAcceptedAndADateOutsideEveryPeriodIsRefused)
{
    connectTestSet();
    {
        // Logs in on the first day allowed. The block ends this window before the second one
        // opens, but the session it set up remains for the checks after it.
        TFrmLogin login;
        showActive(&login);
        typeAndConfirm(login, QStringLiteral("2024-01-01"), QStringLiteral("guanliyuan"), AdminPassword);
        EXPECT_FALSE(login.isVisible());
        EXPECT_EQ(login.result(), QDialog::Accepted);
        EXPECT_EQ(PeriodNumber, 1);
    }
    // No settings window to offer here: the refusal alone.
    PeriodNumber = 4;
    // The login above succeeded, so its LoginOk must be cleared before a 0 can show that the next
    // one was refused.
    LoginOk = 0;
    TFrmLogin login;
    showActive(&login);
    PromptSeam::queueAnswer(1);
    typeAndConfirm(login, QStringLiteral("2025-01-15"), QStringLiteral("guanliyuan"), AdminPassword);
    EXPECT_EQ(PromptSeam::shownTexts().last(), QStringLiteral("没有设置此会计期！"));
    EXPECT_TRUE(login.isVisible());
    EXPECT_EQ(LoginOk, 0);
    EXPECT_EQ(PeriodNumber, 4) << "the session keeps its period";
    // Still the year of the first login; the refused date in 2025 must not move it.
    EXPECT_EQ(PeriodYear, 2024);
}

TEST_P(LoginWindowTest, OperatorFieldShowsTheNameAndForgetsAnUnknownCode)
{
    // Written before the login window is made, because its operator list is already filled when
    // first looked at below.
    db().exec(
        QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, UserFlag, StopFlag, EnterpriseID) "
                       "VALUES ('stopped', '李四', 1, 1, 0), ('clerk', '王五', 0, 0, 0)"));
    connectTestSet();
    TFrmLogin login;
    showActive(&login);
    EXPECT_EQ(login.OperatorList, (QStringList { QStringLiteral("guanliyuan=管理员"), QStringLiteral("zhang=张三") }));
    // Leaving the field turns a known code into a name and remembers the code. For a stopped
    // person or one without UserFlag, both are emptied, so the operator of the row before does not
    // linger.
    struct Case
    {
        const char *typed;
        const char *shown;
        const char *code;
    } cases[] = { { "zhang", "张三", "zhang" }, { "stopped", "", "" }, { "clerk", "", "" },
        { "guanliyuan", "管理员", "guanliyuan" } };
    for (const Case &c : cases) {
        login.EdtUserEnter();
        login.EdtUser->setText(QLatin1String(c.typed));
        login.EdtUserExit();
        EXPECT_EQ(login.EdtUser->text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(login.chosenUserCode(), QLatin1String(c.code)) << c.typed;
    }
    // The lookup puts the picked code in the field.
    PromptSeam::queueAnswer(QStringLiteral("zhang"));
    // Picked while the field is not being edited, so the name appears at once, without leaving the
    // field.
    login.SBtnUser->click();
    EXPECT_EQ(login.chosenUserCode(), QLatin1String("zhang"));
    EXPECT_EQ(login.EdtUser->text(), QStringLiteral("张三"));
    // The administrator's code never shows: asterisks stand for it in the
    // field being typed, and leaving them as they are keeps him.
    login.EdtUserEnter();
    PromptSeam::queueAnswer(QStringLiteral("guanliyuan"));
    // The same button pressed during editing: the field now shows what stands for the code, and
    // the name appears only on leaving.
    login.SBtnUser->click();
    EXPECT_EQ(login.EdtUser->text(), QStringLiteral("***********"));
    login.EdtUserExit();
    EXPECT_EQ(login.EdtUser->text(), QStringLiteral("管理员"));
    EXPECT_EQ(login.chosenUserCode(), QStringLiteral("guanliyuan"));
    login.EdtUserEnter();
    EXPECT_EQ(login.EdtUser->text(), QStringLiteral("***********"));
    // The asterisks must not be looked up as a typed code, which would find nobody and empty the
    // field.
    login.EdtUserExit();
    EXPECT_EQ(login.chosenUserCode(), QStringLiteral("guanliyuan"));
    // The date picker puts the picked date in the field.
    PromptSeam::queueAnswer(QStringLiteral("2024-02-29"));
    login.SBtnDate->click();
    EXPECT_EQ(login.EdtDate->text(), QLatin1String("2024-02-29"));
}

TEST_P(LoginWindowTest, CancelledLoginReturnsToTheChoiceStillConnected)
{
    TFrmChooseAccount choice;
    showActive(&choice);
    SetLoginRunner([](TFrmLogin &login) {
        showActive(&login);
        login.EdtUserEnter();
        login.EdtUser->setText(QStringLiteral("zhang"));
        // Leaving the field makes zhang the window's chosen operator. Cancelling must keep that
        // choice inside the window, so CurrentUserCode stays empty.
        login.EdtUserExit();
        login.PanCancel->click();
        return login.result();
    });
    choice.PanOk->click();
    EXPECT_TRUE(choice.isVisible());
    EXPECT_EQ(LoginOk, 0);
    EXPECT_TRUE(CurrentUserCode.isEmpty());
    // The choice connected the set before the login ran, and a cancelled login does not undo it.
    ASSERT_TRUE(DM->DbSource());
    EXPECT_EQ(DM->DbSource()->name(), testDb().accountSetName());
}

TEST_P(LoginWindowTest, EnterInTheListOpensTheLoginOfTheSelectedSet)
{
    TFrmChooseAccount choice;
    showActive(&choice);
    int logins = 0;
    // Never shows the login; counting the calls is enough, and the rejected result leaves the
    // choice open.
    SetLoginRunner([&](TFrmLogin &) {
        ++logins;
        return static_cast<int>(QDialog::Rejected);
    });
    // The list must have the focus from the start, or an operator pressing Enter straight away
    // would not reach it.
    ASSERT_EQ(choice.focusWidget(), choice.ListBox1);
    QTest::keyClick(choice.ListBox1, Qt::Key_Return);
    // Exactly one: Enter must not be handled by the list and then again by the button.
    EXPECT_EQ(logins, 1);
    ASSERT_TRUE(DM->DbSource());
    EXPECT_EQ(DM->DbSource()->name(), testDb().accountSetName());
}

// Googletest joins tests and instantiations when the program starts, so the test below this line
// also runs on both backends.
INSTANTIATE_ON_BOTH_BACKENDS(LoginWindowTest);

TEST_P(LoginWindowTest, AltLettersPressTheButtonsOnce)
{
    connectTestSet();
    TFrmLogin login;
    showActive(&login);
    login.EdtDate->setText(QStringLiteral("2024-05-06"));
    login.EdtUserEnter();
    login.EdtUser->setText(QStringLiteral("guanliyuan"));
    // A wrong password keeps the window open after Alt+O, which leaves it there for Alt+Q to
    // close.
    login.EdtPass->setText(QStringLiteral("wrong"));
    login.EdtPass->setFocus();
    PromptSeam::queueAnswer(1);
    QTest::keyClick(login.EdtPass, Qt::Key_O, Qt::AltModifier);
    // Compares the whole list of prompts and not just the last one, so a shortcut that pressed the
    // button twice would show as a second message.
    EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QStringLiteral("操作员口令错误，请重新输入！") });
    EXPECT_TRUE(login.isVisible());
    QTest::keyClick(login.EdtPass, Qt::Key_Q, Qt::AltModifier);
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(login.result(), QDialog::Rejected);
}
