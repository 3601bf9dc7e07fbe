#pragma once

#include "core/AccountSetPeriods.h"
#include "core/AccountSettings.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/Rights.h"
#include "core/UntDm.h"
#include "core/UntLogin.h"
#include "core/WindowRegistry.h"
#include "platform/prompt/PromptSeam.h"
#include "platform/security/PasswordHash.h"
#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <ostream>

// Failing comparisons of texts print the text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The data module connected to the test's master database, the test account
// set listed in Accinfo, an administrator password, an operator "zhang" and
// the periods of 2024.
class CoreWindowTest : public testing_support::DatabaseTest
{
protected:
    static inline const QString AdminPassword = QStringLiteral("Admin1");
    static inline const QString ZhangPassword = QStringLiteral("Zhang1");

    void SetUp() override
    {
        DatabaseTest::SetUp();
        platform::PromptSeam::reset();
        platform::PromptSeam::setScripted(true);
        master().exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES (?, ?)"),
            { testDb().accountSetName(), QStringLiteral("") });
        db().exec(QStringLiteral("UPDATE PersonnelFile SET APassWord = ? WHERE PersonnelCode = 'guanliyuan'"),
            { platform::security::hashPassword(AdminPassword) });
        db().exec(
            QStringLiteral("INSERT INTO PersonnelFile (PersonnelCode, PersonnelName, UserFlag, StopFlag, EnterpriseID, "
                           "APassWord) VALUES ('zhang', '张三', 1, 0, 0, ?)"),
            { platform::security::hashPassword(ZhangPassword) });
        db().exec(QStringLiteral("UPDATE SysData SET FirstDate = '2024-01-01', DefultDocPre = 'LS_TEST'"));
        db().exec(QStringLiteral("UPDATE EnterpriseShop SET FullName = ? WHERE EnterpriseID = 0"),
            { QStringLiteral("康泰医药有限公司") });
        CreateYearPeriods(db(), QStringLiteral("2024"));

        DM = new TDM;
        DM->DBAccinfo = platform::db::Connection::openMaster(testDb().settings());
        resetLoginState();
    }

    void TearDown() override
    {
        SetLoginRunner({});
        for (const QString &name : m_registered)
            WindowRegistry::unregisterWindow(name);
        delete DM;
        DM = nullptr;
        platform::PromptSeam::reset();
        DatabaseTest::TearDown();
    }

    static void resetLoginState()
    {
        LoginOk = 0;
        AccountSetName.clear();
        CurrentUserCode.clear();
        CurrentUserName.clear();
        LoginDate.clear();
        PeriodYear = 0;
        PeriodNumber = 0;
        PeriodCount = 0;
        LogContent.clear();
    }

    // As the choice window does before its login.
    void connectTestSet() { DM->connectAccountSet(testDb().accountSetName()); }

    // Logs "code" in without the windows, as a passed login leaves the state.
    void loginAs(const QString &code, const QString &name, const QString &date = QStringLiteral("2024-05-06"))
    {
        connectTestSet();
        AccountSetName = testDb().accountSetName();
        // A session always stands in a period.
        CreateYearPeriods(DM->accountSet(), date.left(4));
        ASSERT_TRUE(ApplyLogin(DM->accountSet(), { date, code, {} }, name));
    }

    // A window of another subsystem stands in for the test: it counts its
    // openings and writes its log row as every business window does.
    void registerStandIn(const QString &windowClass, int *opened, int result = 0)
    {
        m_registered << windowClass;
        WindowRegistry::registerWindow(windowClass, [opened, result] {
            ++*opened;
            const int id = BeginOperationLog();
            EndOperationLog(id);
            MenuHandOver.ModalResult = result;
        });
    }
    void registerOpener(const QString &windowClass, WindowRegistry::Opener opener)
    {
        m_registered << windowClass;
        WindowRegistry::registerWindow(windowClass, std::move(opener));
    }

    static void showActive(QWidget *window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        (void)QTest::qWaitForWindowActive(window, 1000);
    }

    static void queueAnswers(std::initializer_list<int> answers)
    {
        for (int answer : answers)
            platform::PromptSeam::queueAnswer(answer);
    }

private:
    QStringList m_registered;
};
