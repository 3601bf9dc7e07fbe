/*
 * Drives the operator windows through their widgets and click handlers, then checks the database
 * rows and the session globals such as CurrentUserCode, LoginDate and PeriodNumber. Message boxes
 * do not wait for a person: answer queues the button numbers and shown returns the texts that came
 * up. The queue therefore has to be filled before the click that raises the box. Session state is
 * set by hand or by logIn before a window is shown, because the windows work on those globals.
 */
#include "AdminFixture.h"

#include "admin/RegisterAdmin.h"
#include "admin/UntAddUser.h"
#include "admin/UntChangeInfo.h"
#include "admin/UntChangePass.h"
#include "admin/UntRange.h"
#include "admin/UntSetRange.h"
#include "admin/UntSetSys.h"
#include "core/AccountSetPeriods.h"
#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/UntColor.h"
#include "core/WindowRegistry.h"
#include "tests/fixtures/ModalPlayer.h"

#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class OperatorWindowTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // WindowRegistry::openWindow looks a window up by its class name, so the admin windows
        // have to be registered before a test opens one that way.
        RegisterAdminWindows();
    }

    // The administrator adds an operator through the windows.
    void addThroughWindows(const QString &code, const QString &password)
    {
        // The list is declared first because the add window is given a pointer to it; locals are
        // destroyed in reverse order, so the list outlives the dialog. An accepted dialog must
        // have appended the new code to the list.
        TFrmSetRange list;
        list.show();
        TFrmAddUser add(&list);
        add.show();
        type(add.EdtUser, code);
        add.EdtPass->setFocus();
        // keyClicks sends key events one by one, so the edit's own key handling sees each
        // character, which setText would bypass.
        QTest::keyClicks(add.EdtPass, password);
        QTest::keyClicks(add.EdtCheck, password);
        add.PanOk->click();
        // A failed ASSERT returns from this helper only, so the calling test carries on. The shown
        // messages are printed to tell which refusal stopped the dialog.
        ASSERT_EQ(add.result(), QDialog::Accepted) << shown().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(list.OperatorCodes.last(), code);
    }

    // Group rows share the grid with the function rows, so the row is found by its item code and
    // not computed. The answer is -1 when no row has the code.
    int rowOf(TFrmRange &window, const QString &code)
    {
        for (int row = 0; row < window.DBGridUserRange->rowCount(); ++row)
            if (window.ItemCodeAt(row) == code)
                return row;
        return -1;
    }

    void switchOperator(TFrmChangeInfo &window, const QString &code, const QString &password)
    {
        type(window.EdtUser, code);
        window.EdtPass->setFocus();
        // The window is used again after a refused try: without clearing, "wrong" followed by
        // "Secret1" would be sent as one long password.
        window.EdtPass->clear();
        QTest::keyClicks(window.EdtPass, password);
        window.PanOkClick();
    }
};

} // namespace

TEST_P(OperatorWindowTest, AddedOperatorLogsInWithHisPasswordAndReachesOnlyHisFunctions)
{
    addStaff(QStringLiteral("zhang"), QStringLiteral("张三"));
    addThroughWindows(QStringLiteral("zhang"), QStringLiteral("Secret1"));
    {
        // The administrator takes 进货单 (0104, Mi4) from him.
        TFrmRange range;
        // The operator is named before show, after which the grid already holds his rows.
        range.OperatorCode = QStringLiteral("zhang");
        range.show();
        const int row = rowOf(range, QStringLiteral("0104"));
        ASSERT_GE(row, 0);
        range.DBGridUserRange->setCurrentCell(row, 0);
        // Space switches the right of the current row and writes it at once: the next line reads 0
        // from the database although nothing was saved explicitly.
        QTest::keyClick(range.DBGridUserRange, Qt::Key_Space);
        EXPECT_EQ(rightOf(QStringLiteral("zhang"), QStringLiteral("0104")), 0);
    }
    EXPECT_NE(text(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'zhang'")),
        QStringLiteral("Secret1"));

    TFrmChangeInfo window;
    window.SetPage(0);
    window.show();
    answer({ 1 });
    switchOperator(window, QStringLiteral("zhang"), QStringLiteral("wrong"));
    EXPECT_EQ(shown().last(), QStringLiteral("操作员口令错误，请重新填入！"));
    EXPECT_EQ(CurrentUserCode, AdministratorCode);
    // A refused switch leaves the administrator's session in place, including command 4, which
    // zhang no longer has.
    EXPECT_TRUE(MenuCommandAllowed(4));

    switchOperator(window, QStringLiteral("zhang"), QStringLiteral("Secret1"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(CurrentUserCode, QStringLiteral("zhang"));
    EXPECT_EQ(CurrentUserName, QStringLiteral("张三"));
    // Command 4 was taken from him and command 5 was left on. Checking both shows that his own
    // rights were loaded, not that the whole menu was opened or shut.
    EXPECT_FALSE(MenuCommandAllowed(4));
    EXPECT_TRUE(MenuCommandAllowed(5));
}

TEST_P(OperatorWindowTest, RightsWindowNeedsItsRightAndNeverRaisesOnesOwn)
{
    addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw"));
    // Item 1211 is the right to open the rights window, and 0104 is the one he later tries to give
    // himself.
    dm().exec(
        QStringLiteral("UPDATE UserRange SET UseFlag = 0 WHERE UserCode = 'zhang' AND ItemCode IN ('1211', '0104')"));
    logIn(QStringLiteral("zhang"), QStringLiteral("张三"));
    answer({ 1 });
    // openWindow answers true even when the right is missing, so the refusal can be seen only in
    // the message.
    EXPECT_TRUE(WindowRegistry::openWindow(QStringLiteral("TFrmSetRange")));
    EXPECT_EQ(shown(), QStringList { QStringLiteral("您没有使用此功能的权限！") });

    dm().exec(QStringLiteral("UPDATE UserRange SET UseFlag = 1 WHERE UserCode = 'zhang' AND ItemCode = '1211'"));
    // He logs in again after the UPDATE so that the session works with the changed rights.
    logIn(QStringLiteral("zhang"), QStringLiteral("张三"));
    TFrmRange range;
    range.OperatorCode = QStringLiteral("zhang");
    range.show();
    range.DBGridUserRange->setCurrentCell(rowOf(range, QStringLiteral("0104")), 0);
    answer({ 1 });
    QTest::keyClick(range.DBGridUserRange, Qt::Key_Space);
    EXPECT_EQ(shown().last(), QStringLiteral("不能给自己增加权限！"));
    // The refusal has to come before the write: the row in UserRange still holds 0.
    EXPECT_EQ(rightOf(QStringLiteral("zhang"), QStringLiteral("0104")), 0);
}

TEST_P(OperatorWindowTest, ListRefusesDeletingAndGrantingTheProtectedOperators)
{
    addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw"));
    TFrmSetRange list;
    list.show();
    ASSERT_EQ(list.OperatorCodes, (QStringList { AdministratorCode, QStringLiteral("zhang") }));
    list.PanDelUserClick(); // the root: nothing
    list.SelectOperator(AdministratorCode);
    // Two answers for two boxes, one from each click below. The click on the root before this
    // raised none.
    answer({ 1, 1 });
    list.PanDelUserClick();
    list.PanSetRangeClick();
    EXPECT_EQ(
        shown(), (QStringList { QStringLiteral("系统管理员不能被删除！"), QStringLiteral("系统管理员不能被授权！") }));

    list.SelectOperator(QStringLiteral("zhang"));
    // Answer 2 declines the question and 1 confirms it, so UserFlag must still be 1 after the
    // first click and 0 after the second.
    answer({ 2 });
    list.PanDelUserClick();
    EXPECT_EQ(number(QStringLiteral("SELECT UserFlag FROM PersonnelFile WHERE PersonnelCode = 'zhang'")), 1);
    answer({ 1 });
    list.PanDelUserClick();
    EXPECT_EQ(number(QStringLiteral("SELECT UserFlag FROM PersonnelFile WHERE PersonnelCode = 'zhang'")), 0);
    EXPECT_EQ(list.OperatorCodes, QStringList { AdministratorCode });
    // The tree is brought up to date together with OperatorCodes: the administrator is the only
    // node left under the root.
    EXPECT_EQ(list.RootNode->childCount(), 1);
}

TEST_P(OperatorWindowTest, AnotherShopsOperatorCannotBeSwitchedTo)
{
    addOperator(QStringLiteral("far"), QStringLiteral("分店员"), QStringLiteral("pw"), 1);
    TFrmChangeInfo window;
    window.show();
    answer({ 1 });
    // The password is right, yet the switch is refused with the message for a wrong name, so a
    // person at the window does not learn that the code exists in another shop.
    switchOperator(window, QStringLiteral("far"), QStringLiteral("pw"));
    EXPECT_EQ(shown().last(), QStringLiteral("操作员名称错误，请重新填入！"));
    EXPECT_EQ(CurrentUserCode, AdministratorCode);
}

TEST_P(OperatorWindowTest, DateMovesOnlyWithinThePeriods)
{
    CreateYearPeriods(dm(), QStringLiteral("2024"));
    // No login runs here, so the session is put by hand into period 3 of 2024, the state each
    // refusal must leave untouched.
    SystemStartDate = QStringLiteral("2024-01-01");
    LoginDate = QStringLiteral("2024-03-05");
    PeriodYear = 2024;
    PeriodNumber = 3;
    TFrmChangeInfo window;
    window.SetPage(1);
    window.show();
    struct Case
    {
        const char *date;
        const char *refusal;
        int answer;
    } cases[] = { { "2024-02-30", "输入日期不合法！", 1 },
        // The administrator is offered the periods and declines.
        { "2031-05-01", "没有设置此会计期！", 2 }, { "2023-12-31", "登陆日期不能小于启用日期！", 1 } };
    // 2024-02-30 is no calendar day even in a leap year, and 2031 has no periods. 2023 is given
    // none here either, yet 2023-12-31 is refused for lying one day before SystemStartDate, so
    // that check decides before the lookup of the period.
    for (const Case &c : cases) {
        window.EdtDate->setText(QLatin1String(c.date));
        answer({ c.answer });
        window.PanOkClick();
        // The dates are plain ASCII, but the refusals are UTF-8 literals and would be garbled by
        // QLatin1String.
        EXPECT_EQ(shown().last(), QString::fromUtf8(c.refusal)) << c.date;
        EXPECT_EQ(LoginDate, QStringLiteral("2024-03-05"));
        EXPECT_EQ(PeriodNumber, 3);
    }
    window.EdtDate->setText(QStringLiteral("2024-07-15"));
    // No answer is queued because no box is expected. The periods follow the months, so 15 July
    // gives period 7.
    window.PanOkClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(LoginDate, QStringLiteral("2024-07-15"));
    EXPECT_EQ(PeriodNumber, 7);
    EXPECT_EQ(PeriodYear, 2024);
    EXPECT_EQ(PeriodCount, 12);
}

TEST_P(OperatorWindowTest, ADateOfAYearWithoutPeriodsIsTakenOnceItsPeriodsAreSet)
{
    CreateYearPeriods(dm(), QStringLiteral("2024"));
    SystemStartDate = QStringLiteral("2024-01-01");
    LoginDate = QStringLiteral("2024-12-30");
    PeriodYear = 2024;
    PeriodNumber = 12;
    TFrmChangeInfo window;
    window.SetPage(1);
    window.show();
    // The click on OK blocks while the settings dialog is open, so the steps inside it are
    // registered beforehand and run once it appears.
    testing_support::whenModal<TFrmSetSys>([](TFrmSetSys *settings) {
        EXPECT_EQ(settings->Pages->currentIndex(), 2);
        // The year is taken over from the date that was entered, 2025, not from the current
        // PeriodYear, 2024.
        EXPECT_EQ(settings->EdtYear->value(), 2025);
        EXPECT_FALSE(settings->Pages->isTabEnabled(0)) << "only the periods are offered";
        settings->PanSetPeriod->click();
        settings->PanOk->click();
    });
    window.EdtDate->setText(QStringLiteral("2025-01-06"));
    answer({ 1 }); // 设置期间
    window.PanOkClick();
    // Zero left over proves that the dialog opened. Otherwise the expectations inside the lambda
    // would be skipped without a failure.
    EXPECT_EQ(testing_support::takeUnusedModalActions(), 0);
    EXPECT_EQ(window.result(), QDialog::Accepted) << shown().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(LoginDate, QStringLiteral("2025-01-06"));
    EXPECT_EQ(PeriodYear, 2025);
    // The session moves from period 12 of 2024 to period 1 of 2025, so year and number have to
    // change together.
    EXPECT_EQ(PeriodNumber, 1);
    EXPECT_EQ(PeriodCount, 12);
    EXPECT_EQ(CurrentUserCode, AdministratorCode);

    // An operator without the right to the basic settings is only refused.
    addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw"));
    dm().exec(QStringLiteral("UPDATE UserRange SET UseFlag = 0 WHERE UserCode = 'zhang' AND MenuNo = 1108"));
    logIn(QStringLiteral("zhang"), QStringLiteral("张三"));
    TFrmChangeInfo other;
    other.SetPage(1);
    other.show();
    other.EdtDate->setText(QStringLiteral("2026-02-02"));
    // The same answer 1 that led the administrator to the settings only closes the message here.
    answer({ 1 });
    other.PanOkClick();
    EXPECT_EQ(shown().last(), QStringLiteral("没有设置此会计期！"));
    EXPECT_EQ(LoginDate, QStringLiteral("2025-01-06"));
    EXPECT_EQ(PeriodNumber, 1);
    EXPECT_FALSE(dm().exists(QStringLiteral("SELECT 1 FROM PeriodSet WHERE PeriodYear = 2026")));
}

TEST_P(OperatorWindowTest, ChangedPasswordIsStoredHashedAndLogsIn)
{
    addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("old1"));
    MenuHandOver.PassUserCode = QStringLiteral("zhang");
    TFrmChangePass window;
    window.OperatorCode = QStringLiteral("zhang");
    window.show();
    // Fills old password, new password and its repetition. Each edit is cleared first because the
    // same window is filled three times.
    const auto fill = [&window](const char *old, const char *fresh, const char *again) {
        for (auto [edit, value] :
            { std::pair { window.Edit2, old }, std::pair { window.Edit3, fresh }, std::pair { window.Edit4, again } }) {
            edit->clear();
            edit->setFocus();
            QTest::keyClicks(edit, QLatin1String(value));
        }
    };
    // Each of the two bad tries has one mistake only: first a wrong old password with a matching
    // new pair, then the right old one with a pair that differs. Each message thus belongs to one
    // check.
    fill("bad", "new2", "new2");
    answer({ 1 });
    window.PanOkClick();
    fill("old1", "new2", "new3");
    answer({ 1 });
    window.PanOkClick();
    EXPECT_EQ(shown(),
        (QStringList {
            QStringLiteral("旧密码错误，请重新输入！"), QStringLiteral("新密码与确认新密码不一致，请重新输入！") }));
    // The space is dropped while typing, so "new 2" becomes "new2", matches the repetition and is
    // accepted.
    fill("old1", "new 2", "new2");
    EXPECT_EQ(window.Edit3->text(), QStringLiteral("new2")) << "a space cannot be typed";
    answer({ 1 });
    window.PanOkClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    const QString stored = text(QStringLiteral("SELECT APassWord FROM PersonnelFile WHERE PersonnelCode = 'zhang'"));
    EXPECT_FALSE(stored.contains(QStringLiteral("new2")));
    // The values checked at login include a date, so 2024 gets its periods before 2024-03-05 is
    // tried with the new password.
    CreateYearPeriods(dm(), QStringLiteral("2024"));
    const LoginCheckResult login = CheckLoginValues(
        dm(), { QStringLiteral("2024-03-05"), QStringLiteral("zhang"), QStringLiteral("new2") }, QString(), 0);
    EXPECT_TRUE(login.passed) << login.message.toStdString();
}

TEST_P(OperatorWindowTest, RightsWindowReadsAsAFinishedWindow)
{
    // The scheme is applied before the window is built because the colour expected at the end is
    // read from ColorPalette.
    ApplyColorScheme(0, 0);
    addOperator(QStringLiteral("zhang"), QStringLiteral("张三"), QStringLiteral("pw"));
    dm().exec(QStringLiteral("UPDATE UserRange SET UseFlag = 0 WHERE UserCode = 'zhang' AND ItemCode IN "
                             "('0102', '0106', '0107', '0108')"));
    TFrmRange range;
    range.OperatorCode = QStringLiteral("zhang");
    range.SetOperatorName(QStringLiteral("张三"));
    range.resize(520, 600);
    range.show();
    // Pending layout and paint events are handled first, so that the picture shows the finished
    // grid.
    QApplication::processEvents();
    const QImage image = grab(range, "range");
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(range.DBGridUserRange->rowCount(), 100);
    EXPECT_EQ(range.DBGridUserRange->item(0, 0)->background().color(), ColorPalette[35]) << "a group row";
}

// Runs each TEST_P above once for each backend; without an instantiation they would not run.
INSTANTIATE_ON_BOTH_BACKENDS(OperatorWindowTest);
