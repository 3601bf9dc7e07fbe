/*
 * Runs the program through account choice, login and main window inside one blocking call,
 * RunRuvavazudu. The steps of the user are therefore set up beforehand: a login runner fills in
 * the login, and two polling timers act on the choice window and the main window once they show.
 * What the steps see is kept in local variables and compared after the call has returned.
 */
#include "core/KvPanel.h"
#include "core/RegisterCoreWindows.h"
#include "core/UntChooseAccount.h"
#include "core/UntMain.h"
#include "core/UntStartup.h"
#include "tests/core/tst_MainFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

using platform::PromptSeam;

namespace {

// The program from its start to its end with the core's own windows: choose
// the account set, log in, work in the main window, leave with the question.
class MainRunTest : public CoreWindowTest
{
protected:
    void SetUp() override
    {
        CoreWindowTest::SetUp();
        // The start-up makes its own data module.
        delete DM;
        DM = nullptr;
        const auto &settings = testDb().settings();
        // The file lies in the folder that is later passed to RunRuvavazudu. The three values go
        // into one arg call, so a "%1" inside a password is not replaced again.
        QFile ini(testDb().folder() + QStringLiteral("/Marlex.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[SetService]\r\nServerName=%1\r\nuser=%2\r\npasswrod=%3\r\n")
                      .arg(settings.serverName, settings.user, settings.password)
                      .toUtf8());
        // A lock folder of its own keeps this run apart from other running copies, and the short
        // splash time keeps the test quick.
        options.lockFolder = lockDir.path();
        options.splashMilliseconds = 10;
        options.masterName = settings.masterName;
        RegisterCoreWindows();
    }
    void TearDown() override
    {
        // The core windows were not registered through the fixture's helpers, so its own clean-up
        // does not know them. Left registered, they would enable menu items in later tests of the
        // same process.
        for (const char *name : {"TFrmChooseAccount", "TFrmMain", "TFrmChangeAccount", "TFrmAbout"})
            WindowRegistry::unregisterWindow(QLatin1String(name));
        CoreWindowTest::TearDown();
    }

    // Runs step whenever the window it waits for is showing, until done.
    void whenShown(std::function<bool()> step)
    {
        // A step that returns false is tried again 20 ms later. The timer is removed with
        // deleteLater because this code runs inside its own timeout signal.
        auto *poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, step] {
            if (step())
                poll->deleteLater();
        });
        poll->start(20);
    }

    QTemporaryDir lockDir;
    StartupOptions options;
};

} // namespace

TEST_P(MainRunTest, ChooseLogInWorkAndLeave)
{
    QStringList status;
    // The start value -1 tells a step that never ran from a log that was read and found empty.
    int logRowsWhileRunning = -1;
    SetLoginRunner([](TFrmLogin &login) {
        showActive(&login);
        login.EdtDate->setText(QStringLiteral("2024-05-06"));
        login.EdtUserEnter();
        login.EdtUser->setText(QStringLiteral("guanliyuan"));
        login.EdtPass->setText(AdminPassword);
        login.PanOk->click();
        return login.result();
    });
    whenShown([] {
        // Polling begins before the window is created, so the pointer is tested before the
        // visibility.
        if (!FrmChooseAccount || !FrmChooseAccount->isVisible())
            return false;
        FrmChooseAccount->PanOk->click();
        return true;
    });
    whenShown([&] {
        if (!FrmMain || !FrmMain->isVisible())
            return false;
        for (int panel = 0; panel < 4; ++panel)
            status << FrmMain->statusText(panel);
        logRowsWhileRunning = master().scalar(QStringLiteral("SELECT COUNT(*) FROM LogFile")).toInt();
        // The answer has to be queued before close(), which asks its question at once. Answer 2
        // keeps the window open, answer 1 lets it go.
        PromptSeam::queueAnswer(2);
        FrmMain->close(); // "取消": the program goes on
        const bool stillRunning = FrmMain && FrmMain->isVisible();
        PromptSeam::queueAnswer(1);
        // Had the first close() ended the window, FrmMain could be null here.
        if (stillRunning)
            FrmMain->close();
        return true;
    });
    // If a window never shows, this ends the event loop after 20 seconds, so the test does not
    // wait forever.
    QTimer::singleShot(20000, qApp, [] { QApplication::exit(1); });

    EXPECT_EQ(RunRuvavazudu(testDb().folder() + QLatin1Char('/'), options), 0);
    EXPECT_EQ(LoginOk, 1);
    EXPECT_EQ(status, (QStringList{QStringLiteral("帐套名称：【") + testDb().accountSetName() + QStringLiteral("】"),
                                   QStringLiteral("登录日期：2024-05-06"), QStringLiteral("当前会计期间：5"),
                                   QStringLiteral("操作员：【管理员】")}));
    EXPECT_EQ(logRowsWhileRunning, 0);
    EXPECT_EQ(PromptSeam::shownTexts(),
              (QStringList{QStringLiteral("你真的要退出系统吗?"), QStringLiteral("你真的要退出系统吗?")}));
    EXPECT_EQ(FrmMain, nullptr) << "the main window lives until the program ends";
}

INSTANTIATE_ON_BOTH_BACKENDS(MainRunTest);
