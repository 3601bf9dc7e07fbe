#include "core/GlobalSettings.h"
#include "core/UntDm.h"
#include "core/UntException.h"
#include "core/UntStartup.h"
#include "core/WindowRegistry.h"

#include "platform/db/DatabaseAdmin.h"
#include "platform/ini/IniFile.h"
#include "platform/prompt/PromptSeam.h"
#include "platform/system/SingleInstance.h"

#include "tests/fixtures/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::PromptSeam;

namespace {

// Replaces the file's content with the text as UTF-8; the file is closed when the function
// returns, so a caller can read it at once. The folder must exist already. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Counts the splash windows shown.
class SplashWatcher : public QObject
{
public:
    // A filter on the application object sees the events of the windows in its thread, so the
    // splash can be counted without a pointer to it. The destructor takes the filter off again
    // before the watcher is gone.
    SplashWatcher() { qApp->installEventFilter(this); }
    ~SplashWatcher() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The splash is recognised by its object name, so renaming that window would leave the
        // count at 0.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("frm_logo"))
            ++shown;
        // Returning false passes the event on; true would keep it from the window it was meant
        // for.
        return false;
    }
};

class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        // A private lock folder keeps a copy running elsewhere on the computer, or another test,
        // from making this start-up believe it is the second one.
        options.lockFolder = lockDir.path();
        options.splashMilliseconds = 10;
        LoginOk = 0;
    }
    void TearDown() override
    {
        PromptSeam::reset();
        // Registrations outlive the test, and a window left registered would be opened by the next
        // start-up. This runs after tests that registered nothing as well.
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmChooseAccount"));
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmMain"));
    }
    QString folder() const { return programDir.path() + QLatin1Char('/'); }

    QTemporaryDir programDir;
    QTemporaryDir lockDir;
    StartupOptions options;
    SplashWatcher splash;
};

TEST_F(StartupTest, Refusals_ShowTheirMessageAndEndWithoutSplash)
{
    struct Case
    {
        const char *name;
        const char *ini; // nullptr: no settings file
        bool masterFile;
        const char *message;
    };
    // The two server name cases share one message, so a name of blanks counts as none. (local)
    // selects the database in the folder's own Data directory, which does not exist here. Port 1
    // of the loopback address stands for a server that does not answer.
    const Case cases[] = {
        { "no settings file", nullptr, false, "缺少必要文件，程序无法运行！" },
        { "no server name key", "[SetService]\r\nuser=sa\r\n", false, "在运行Veltaro软件之前，请设置服务器名称！" },
        { "blank server name", "[SetService]\r\nServerName=  \r\n", false,
            "在运行Veltaro软件之前，请设置服务器名称！" },
        { "embedded master missing", "[SetService]\r\nServerName=(local)\r\n", false,
            "数据库未连接成功!,请检查网络是否畅通！" },
        { "server not reachable", "[SetService]\r\nServerName=127.0.0.1:1\r\nuser=sa\r\n", false,
            "数据库未连接成功!,请检查网络是否畅通！" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's settings file out of the next, which matters
        // most for the case that must find none.
        QTemporaryDir dir;
        if (c.ini)
            writeFile(dir.filePath(QStringLiteral("Marlex.ini")), QString::fromUtf8(c.ini));
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        PromptSeam::queueAnswer(1);
        splash.shown = 0;
        // A refusal shows exactly one prompt, returns something other than 0, never reaches the
        // splash and leaves no data module behind.
        EXPECT_NE(RunRuvavazudu(dir.path() + QLatin1Char('/'), options), 0);
        EXPECT_EQ(PromptSeam::shownTexts(), QStringList { QString::fromUtf8(c.message) });
        EXPECT_EQ(splash.shown, 0);
        EXPECT_EQ(DM, nullptr);
    }
}

// A master file that is no database is reported as damaged, not as a
// network fault or a missing table.
TEST_F(StartupTest, DamagedMasterFile_SaysItIsDamaged)
{
    // Two ways of being no database: a file of zero bytes, and 4096 bytes of content without any
    // database structure.
    for (const QByteArray &content : { QByteArray(), QByteArray(4096, 'x') }) {
        SCOPED_TRACE(content.size());
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Marlex.ini")), QStringLiteral("[SetService]\r\nServerName=(local)\r\n"));
        // QFile creates no folders, so Data has to exist before the master file can be opened for
        // writing.
        QDir(dir.path()).mkdir(QStringLiteral("Data"));
        QFile master(dir.filePath(QStringLiteral("Data/master.db")));
        ASSERT_TRUE(master.open(QIODevice::WriteOnly));
        master.write(content);
        // Closing writes the buffered bytes to disk, so the start-up reads the full content and
        // not a part of it.
        master.close();
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        PromptSeam::queueAnswer(1);
        EXPECT_NE(RunRuvavazudu(dir.path() + QLatin1Char('/'), options), 0);
        EXPECT_EQ(PromptSeam::shownTexts(), QStringList { DamagedDatabaseText() });
    }
}

TEST_F(StartupTest, SecondCopy_EndsSilentlyWhileTheFirstHoldsTheLock)
{
    // The name and the folder must be the ones the start-up uses itself, or the two locks would
    // not meet and the run would go on to its settings file message.
    platform::SingleInstance first(QStringLiteral("doruve"), lockDir.path());
    ASSERT_TRUE(first.acquired());
    // No settings file: a copy that went on would say so.
    EXPECT_EQ(RunRuvavazudu(folder(), options), 0);
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
    EXPECT_EQ(splash.shown, 0);
    // The second copy must leave the lock with its owner when it ends.
    EXPECT_TRUE(first.acquired());
}

TEST_F(StartupTest, Lock_IsReleasedWhenTheProgramEnds)
{
    // The folder has no settings file, so the run ends by way of its refusal message, which takes
    // the queued answer. The lock has to be free after this early end too.
    PromptSeam::queueAnswer(1);
    RunRuvavazudu(folder(), options);
    platform::SingleInstance next(QStringLiteral("doruve"), lockDir.path());
    EXPECT_TRUE(next.acquired());
}

TEST_F(StartupTest, PrepareEmbedded_CreatesAnEmptyMasterOnlyForLocal)
{
    struct Case
    {
        const char *serverName;
        bool created;
    };
    // The embedded name is matched without regard to letter case. For a host with a port the call
    // still returns 0 but creates no file.
    for (const Case c : { Case { "(local)", true }, Case { "(LOCAL)", true }, Case { "dbhost:5432", false } }) {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Marlex.ini")),
            QStringLiteral("[SetService]\r\nServerName=%1\r\n").arg(QLatin1String(c.serverName)));
        EXPECT_EQ(PrepareEmbeddedServer(dir.path()), 0) << c.serverName;
        EXPECT_EQ(QFile::exists(dir.filePath(QStringLiteral("Data/master.db"))), c.created) << c.serverName;
        if (c.created) {
            platform::db::ServerSettings settings;
            settings.serverName = QStringLiteral("(local)");
            settings.dataDir = dir.filePath(QStringLiteral("Data"));
            // The new file must open as a master database and list no account sets yet.
            const auto master = platform::db::Connection::openMaster(settings);
            EXPECT_EQ(master->scalar(QStringLiteral("SELECT COUNT(*) FROM Accinfo")).toInt(), 0) << c.serverName;
        }
    }
    // An existing master database is left as it is.
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Marlex.ini")), QStringLiteral("[SetService]\r\nServerName=(local)\r\n"));
    QDir().mkpath(dir.filePath(QStringLiteral("Data")));
    // The four bytes are no database at all, so opening, repairing or recreating the file would
    // show in the comparison below.
    writeFile(dir.filePath(QStringLiteral("Data/master.db")), QStringLiteral("kept"));
    EXPECT_EQ(PrepareEmbeddedServer(dir.path()), 0);
    QFile kept(dir.filePath(QStringLiteral("Data/master.db")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

TEST_F(StartupTest, PreparedEmbeddedMaster_LetsTheStartUpReachTheSplash)
{
    writeFile(
        programDir.filePath(QStringLiteral("Marlex.ini")), QStringLiteral("[SetService]\r\nServerName=(local)\r\n"));
    // This call passes the folder with a closing slash and the test above passes it without one;
    // both forms have to work.
    ASSERT_EQ(PrepareEmbeddedServer(folder()), 0);
    // No choice window is registered, so the start-up ends with 0 once the splash has been shown,
    // and without a message.
    EXPECT_EQ(RunRuvavazudu(folder(), options), 0);
    EXPECT_EQ(splash.shown, 1);
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
}

TEST(Settings, FormTypeGivesTheDefaultFormatsAndFlags)
{
    struct Case
    {
        const char *formType; // nullptr: no key
        const char *setting;
        const char *order;
        const char *bill;
        const char *flags;
    };
    // The value reads as A, one digit, B, one digit, then flags: A3B4CD gives order 3, bill 4 and
    // flags CD. Blanks around it are dropped. A3B lacks its second digit, so the whole value gives
    // way to A1B1; the 3 is not kept. An empty and a missing key do the same.
    const Case cases[] = {
        { "A3B4CD", "A3B4CD", "3", "4", "CD" },
        { "A1B1", "A1B1", "1", "1", "" },
        { "A1B2C0", "A1B2C0", "1", "2", "C0" },
        { "  A2B3C0D0 ", "A2B3C0D0", "2", "3", "C0D0" },
        { "A3B", "A1B1", "1", "1", "" },
        { "", "A1B1", "1", "1", "" },
        { nullptr, "A1B1", "1", "1", "" },
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        QString text = QStringLiteral("[SetService]\r\nServerName=(local)\r\n");
        if (c.formType)
            text += QStringLiteral("[SetFormType]\r\nFormType=%1\r\n").arg(QString::fromLatin1(c.formType));
        writeFile(dir.filePath(QStringLiteral("Marlex.ini")), text);
        platform::IniFile ini(dir.filePath(QStringLiteral("Marlex.ini")));
        ini.load();
        // Loading only fills the IniFile object; this call carries the values into the globals
        // compared below.
        ReadSettingsFile(ini);
        const char *name = c.formType ? c.formType : "(missing)";
        EXPECT_EQ(FormTypeSetting, QString::fromLatin1(c.setting)) << name;
        EXPECT_EQ(OrderDefaultSign, QString::fromLatin1(c.order)) << name;
        EXPECT_EQ(BillDefaultSign, QString::fromLatin1(c.bill)) << name;
        EXPECT_EQ(FormTypeFlags, QString::fromLatin1(c.flags)) << name;
    }
}

TEST(Settings, ProjectFlagOutsideTheSchemesGivesSchemeZero)
{
    struct Case
    {
        const char *line; // nullptr: no key
        int scheme;
    };
    // Numbers up to 4 are taken and blanks around them ignored. Text, a number with a letter
    // behind it, 7 and -1 give scheme 0, as do an empty and a missing key.
    for (const Case c : { Case { "ProjectFlag=3", 3 }, Case { "ProjectFlag=4", 4 }, Case { "ProjectFlag= 2 ", 2 },
             Case { nullptr, 0 }, Case { "ProjectFlag=", 0 }, Case { "ProjectFlag=abc", 0 },
             Case { "ProjectFlag=2x", 0 }, Case { "ProjectFlag=7", 0 }, Case { "ProjectFlag=-1", 0 } }) {
        QTemporaryDir dir;
        QString text = QStringLiteral("[SetService]\r\nServerName=(local)\r\n[SetColor]\r\n");
        if (c.line)
            text += QString::fromLatin1(c.line) + QStringLiteral("\r\n");
        writeFile(dir.filePath(QStringLiteral("Marlex.ini")), text);
        platform::IniFile ini(dir.filePath(QStringLiteral("Marlex.ini")));
        ini.load();
        // No case expects 9, so a call that left the old value standing would fail the test even
        // where 0 is expected.
        ColorSchemeIndex = 9;
        ReadSettingsFile(ini);
        EXPECT_EQ(ColorSchemeIndex, c.scheme) << (c.line ? c.line : "(missing)");
    }
}

TEST(Settings, ServiceKeysWithTheirDefaults)
{
    struct Case
    {
        const char *service;
        const char *user;
        const char *password;
    };
    // A missing user key gives sa, but a key that is present and empty gives an empty user.
    // Section and key names match in any letter case. The password is expected under the key
    // Passwrod, which the files written by StartupConnectTest use as well.
    const Case cases[] = {
        { "ServerName=db1\r\n", "sa", "" },
        { "servername=db1\r\nUSER=shop\r\nPasswrod=secret\r\n", "shop", "secret" },
        { "ServerName=db1\r\nuser=\r\n", "", "" },
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        // This sets IniFileName and ProgramDir, so it has to come before the file is written;
        // ServerSettingsFromIni later derives the data folder from ProgramDir.
        BuildProgramPaths(dir.path());
        writeFile(IniFileName, QStringLiteral("[setservice]\r\n") + QString::fromLatin1(c.service));
        platform::IniFile ini(IniFileName);
        ini.load();
        ReadSettingsFile(ini);
        const auto settings = ServerSettingsFromIni();
        EXPECT_EQ(settings.serverName, QStringLiteral("db1"));
        EXPECT_EQ(settings.user, QString::fromLatin1(c.user)) << c.service;
        EXPECT_EQ(settings.password, QString::fromLatin1(c.password)) << c.service;
        EXPECT_EQ(settings.dataDir, ProgramDir + QStringLiteral("Data"));
    }
}

TEST(Settings, ConnectionLimitsWithTheirDefaults)
{
    QTemporaryDir dir;
    BuildProgramPaths(dir.path());
    // One key for each outcome: 3 is taken as it stands, while x, the absent KeepAliveInterval and
    // -2 fall back to the defaults. The 0 of StatementTimeout is kept, because there it means no
    // limit.
    writeFile(IniFileName,
        QStringLiteral("[SetService]\r\nServerName=db1\r\nConnectTimeout=3\r\nKeepAliveIdle=x\r\n"
                       "StatementTimeout=0\r\nKeepAliveCount=-2\r\n"));
    platform::IniFile ini(IniFileName);
    ini.load();
    ReadSettingsFile(ini);
    const auto limits = ServerSettingsFromIni().limits;
    // The expected defaults come from a fresh object, so changing a default does not break the
    // test.
    const platform::db::ConnectionLimits defaults;
    EXPECT_EQ(limits.connectTimeout, 3);
    EXPECT_EQ(limits.keepaliveIdle, defaults.keepaliveIdle) << "not a number";
    EXPECT_EQ(limits.keepaliveInterval, defaults.keepaliveInterval) << "missing";
    EXPECT_EQ(limits.keepaliveCount, defaults.keepaliveCount) << "below one";
    EXPECT_EQ(limits.statementTimeout, 0) << "no limit";
}

TEST(Settings, ProgramFolders)
{
    BuildProgramPaths(QStringLiteral("/opt/shop"));
    // The program folder gains its closing slash here. Images and Sound end in one as well but
    // Backup does not, so code that adds a file name to BackupDir must add the slash itself.
    EXPECT_EQ(ProgramDir, QStringLiteral("/opt/shop/"));
    EXPECT_EQ(ImagesDir, QStringLiteral("/opt/shop/Images/"));
    EXPECT_EQ(SoundDir, QStringLiteral("/opt/shop/Sound/"));
    EXPECT_EQ(BackupDir, QStringLiteral("/opt/shop/Backup"));
    EXPECT_EQ(IniFileName, QStringLiteral("/opt/shop/Marlex.ini"));
}

TEST(DateTexts, TodayTextIgnoresTheLocale)
{
    const QLocale before;
    // A locale like this one can bring its own digits and date order into formatted text. Stored
    // dates must keep plain digits and leading zeros whatever the user's locale is.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    EXPECT_EQ(DateText(QDate(2007, 3, 5)), QStringLiteral("2007-03-05"));
    EXPECT_EQ(TimeText(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
    EXPECT_EQ(GetTodayText(), DateText(QDate::currentDate()));
    // The default locale belongs to the whole process and would reach later tests. The checks
    // above are EXPECTs, so a failing one still gets to this line.
    QLocale::setDefault(before);
}

TEST(DateTexts, ParsesTheProgramDateFormat)
{
    // Two-digit years are placed relative to today, so the test fixes that day: seen from 2025, 55
    // becomes 1955 and 54 becomes 2054.
    const QDate today(2025, 6, 1);
    struct Case
    {
        const char *text;
        QDate expected;
    };
    // An invalid QDate marks a text that must be refused. Single-digit months and days and outer
    // blanks are accepted; impossible days, other separators, and missing or surplus parts are
    // not.
    const Case cases[] = {
        { "2005-06-07", QDate(2005, 6, 7) },
        { "2005-6-7", QDate(2005, 6, 7) },
        { " 2005-06-07 ", QDate(2005, 6, 7) },
        { "55-01-02", QDate(1955, 1, 2) },
        { "54-01-02", QDate(2054, 1, 2) },
        { "05-01-02", QDate(2005, 1, 2) },
        { "2005-02-29", QDate() },
        { "2004-02-29", QDate(2004, 2, 29) },
        { "2005-13-01", QDate() },
        { "", QDate() },
        { "2005/06/07", QDate() },
        { "2005-06", QDate() },
        { "abcd-01-02", QDate() },
        { "2005-06-07-1", QDate() },
        { "2005--06-07", QDate() },
    };
    for (const Case &c : cases) {
        const auto parsed = ParseDateText(QString::fromLatin1(c.text), today);
        EXPECT_EQ(parsed.value_or(QDate()), c.expected) << c.text;
    }
}

// The start-up on a reachable master, on both backends.
class StartupConnectTest : public testing_support::DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, because the settings copied below belong to the test
        // database it prepares.
        DatabaseTest::SetUp();
        PromptSeam::reset();
        PromptSeam::setScripted(true);
        options.lockFolder = lockDir.path();
        options.splashMilliseconds = 10;
        // The master's name goes in through the options; the settings file below carries only the
        // server, the user and the password.
        options.masterName = testDb().settings().masterName;
        const auto &settings = testDb().settings();
        writeFile(testDb().folder() + QStringLiteral("/Marlex.ini"),
            QStringLiteral("[SetService]\r\nServerName=%1\r\nuser=%2\r\npasswrod=%3\r\n[SetFormType]\r\n"
                           "FormType=A3B4CD\r\n")
                .arg(settings.serverName, settings.user, settings.password));
        LoginOk = 0;
    }
    void TearDown() override
    {
        // The callbacks registered by the tests refer to local variables of the test body, so they
        // must not stay callable once it has ended.
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmChooseAccount"));
        WindowRegistry::unregisterWindow(QStringLiteral("TFrmMain"));
        PromptSeam::reset();
        DatabaseTest::TearDown();
    }
    int run() { return RunRuvavazudu(testDb().folder() + QLatin1Char('/'), options); }

    QTemporaryDir lockDir;
    StartupOptions options;
    SplashWatcher splash;
};

TEST_P(StartupConnectTest, WithoutTheChoiceWindowItEndsAfterTheSplash)
{
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(splash.shown, 1);
    EXPECT_TRUE(PromptSeam::shown().isEmpty());
    // The 3 comes from FormType=A3B4CD in the file written by SetUp, which shows that the start-up
    // read that file.
    EXPECT_EQ(OrderDefaultSign, QStringLiteral("3"));
    EXPECT_EQ(DM, nullptr);
}

TEST_P(StartupConnectTest, ChoiceWindowFindsTheMasterConnectedAfterTheSplash)
{
    struct Case
    {
        const char *name;
        int loginOk;
        bool mainOpened;
    };
    for (const Case c : { Case { "login", 1, true }, Case { "choice left without login", 0, false } }) {
        SCOPED_TRACE(c.name);
        const QStringList connectionsBefore = QSqlDatabase::connectionNames();
        // -1 tells a choice window that was never opened apart from one opened before the splash,
        // which would leave 0.
        int splashesBeforeChoice = -1;
        bool masterOpen = false;
        bool mainOpened = false;
        WindowRegistry::registerWindow(QStringLiteral("TFrmChooseAccount"), [&] {
            splashesBeforeChoice = splash.shown;
            // The query returns one row even when Accinfo is empty, yet it still needs the table
            // to exist. The pointers are tested first, so a missing connection gives false and no
            // crash.
            masterOpen = DM && DM->DBAccinfo && DM->DBAccinfo->database().isOpen()
                && DM->DBAccinfo->exists(QStringLiteral("SELECT 1 FROM Accinfo WHERE 1 = 0 UNION ALL SELECT 1"));
            DM->connectAccountSet(testDb().accountSetName());
            // The start-up reads LoginOk after the choice window returns: 1 goes on to the main
            // window, 0 ends the program, still with return code 0.
            LoginOk = c.loginOk;
        });
        WindowRegistry::registerWindow(QStringLiteral("TFrmMain"), [&] { mainOpened = true; });
        splash.shown = 0;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(splashesBeforeChoice, 1);
        EXPECT_TRUE(masterOpen);
        EXPECT_EQ(mainOpened, c.mainOpened);
        // Both connections were closed and the data module freed.
        EXPECT_EQ(DM, nullptr);
        // Qt keeps a connection's name until it is removed, so an equal count shows that the
        // master and the account set connection opened in the callback are both gone.
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), connectionsBefore.size());
    }
}

INSTANTIATE_ON_BOTH_BACKENDS(StartupConnectTest);

} // namespace

TEST_F(StartupTest, AMasterWithoutItsTablesIsReportedAndLoggedNotACrash)
{
    writeFile(
        programDir.filePath(QStringLiteral("Marlex.ini")), QStringLiteral("[SetService]\r\nServerName=(local)\r\n"));
    // A sound database file without the master tables (an empty file is a
    // damaged one).
    platform::db::ServerSettings embedded;
    embedded.serverName = QStringLiteral("(local)");
    embedded.dataDir = programDir.filePath(QStringLiteral("Data"));
    // Unlike PrepareEmbeddedServer, this leaves the file without Accinfo, so the start-up gets
    // past its check for damage and fails only at the query in the choice window.
    platform::db::DatabaseAdmin::createMasterIfMissing(embedded);
    // The account choice reads the list of account sets as it is made.
    WindowRegistry::registerWindow(QStringLiteral("TFrmChooseAccount"),
        [] { DM->DBAccinfo->select(QStringLiteral("SELECT AccountName FROM Accinfo")); });
    PromptSeam::queueAnswer(1);

    EXPECT_NE(RunRuvavazudu(folder(), options), 0);
    EXPECT_EQ(PromptSeam::shown().size(), 1);
    QFile log(programDir.filePath(QStringLiteral("Error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log must name the table that the failed query asked for, so the cause can be found
    // afterwards.
    EXPECT_TRUE(log.readAll().contains("Accinfo"));
}
