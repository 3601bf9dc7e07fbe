/*
 * Takes the program from the instance lock to the end of its event loop. The order matters: paths
 * come before the settings file, the settings before the master database, and the database before
 * the splash, the account choice and the main window. The main window opens only if the choice
 * leaves LoginOk at 1. A second instance or a cancelled choice returns 0, a refusal or an error 1,
 * and StartupScope frees the global objects on each way out after the lock is held.
 */
#include "core/UntStartup.h"

#include "core/GlobalSettings.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntException.h"
#include "core/UntHelp.h"
#include "core/UntLogo.h"
#include "core/UntMsgBox.h"
#include "core/UntPrintProgress.h"
#include "core/WindowRegistry.h"

#include "platform/app/Application.h"
#include "platform/db/DatabaseAdmin.h"
#include "platform/ini/IniFile.h"
#include "platform/system/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cstdio>
#include <memory>

namespace {

constexpr int Failed = 1;

int refuse(const QString &text)
{
    ShowMsgBox(QString(), QStringLiteral("W"), text, QStringLiteral("确定"));
    return Failed;
}

QList<QWidget *> shownWindows()
{
    QList<QWidget *> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

// Leaves no handler pointing at the start-up's own objects once it returns.
struct StartupScope
{
    // Early refusals come through here too, when both pointers may still be null; deleting null
    // does nothing.
    ~StartupScope()
    {
        // Leaving the program closes the help window too.
        TUseHTMLHelp().ApplicationHelp(HelpQuit, QString());
        platform::Application::setErrorHandler({});
        delete FrmPrintProgress;
        FrmPrintProgress = nullptr;
        delete DM;
        DM = nullptr;
    }
};

} // namespace

// Copies globals, so BuildProgramPaths and ReadSettingsFile must have run. ProgramDir has to end
// with a separator, as "Data" is appended directly.
platform::db::ServerSettings ServerSettingsFromIni(const QString &masterName)
{
    platform::db::ServerSettings settings;
    settings.serverName = ServerName;
    settings.user = DbUser;
    settings.password = DbPassword;
    settings.limits = DbLimits;
    settings.dataDir = ProgramDir + QStringLiteral("Data");
    settings.masterName = masterName;
    return settings;
}

int RunRuvavazudu(const QString &programFolder, const StartupOptions &options)
{
    platform::SingleInstance instance(QStringLiteral("doruve"), options.lockFolder);
    if (!instance.acquired())
        return 0;

    TExceptionHandler exceptionHandler(programFolder);
    // Declared after the handler and so destroyed before it: the application lets go of the
    // handler while that still exists.
    StartupScope scope;
    exceptionHandler.install();

    QApplication::setApplicationDisplayName(AppTitle);
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    ReadMachineInfo();
    // Set before the first possible refusal, because the message window takes its colours from the
    // palette.
    ApplyColorScheme(3, 0);
    BuildProgramPaths(programFolder);
    HelpFile = ProgramDir + QStringLiteral("Help/");
    InstallHelpKey();
    LoginOk = 0;

    platform::IniFile ini(IniFileName);
    if (!ini.exists())
        return refuse(QStringLiteral("缺少必要文件，程序无法运行！"));
    ini.load();
    ReadSettingsFile(ini);
    if (ServerName.trimmed().isEmpty())
        return refuse(QStringLiteral("在运行Veltaro软件之前，请设置服务器名称！"));

    DM = new TDM;
    try {
        DM->DBAccinfo = platform::db::Connection::openMaster(ServerSettingsFromIni(options.masterName));
    } catch (const platform::db::DbError &error) {
        // Only a damaged database gets its own text; other failures to open are reported as a
        // connection problem.
        if (error.kind() == platform::db::DbError::Kind::Damaged)
            return refuse(DamagedDatabaseText());
        return refuse(QStringLiteral("数据库未连接成功!,请检查网络是否畅通！"));
    } catch (const std::exception &) {
        return refuse(QStringLiteral("数据库未连接成功!,请检查网络是否畅通！"));
    }
    DM->bindMaster();

    {
        // The block destroys the splash before the account choice opens; exec holds the start-up
        // until the splash closes itself.
        Tfrm_logo splash;
        splash.CloseAfterMs = options.splashMilliseconds;
        splash.exec();
    }

    // Errors inside the event loop reach the handler through the
    // application; these windows are built before it runs, so an error while
    // they are made (a master database without its tables) is reported here.
    try {
        if (!WindowRegistry::openWindow(QStringLiteral("TFrmChooseAccount")))
            return 0;

        if (LoginOk == 1) {
            FrmPrintProgress = new TFrmPrintProgress;
            // Windows visible before the opener runs, kept to tell a newly shown main window from
            // those already there.
            const QList<QWidget *> before = shownWindows();
            WindowRegistry::openWindow(QStringLiteral("TFrmMain"));
            // The main window's opener may show it and return, or run it to its end.
            const QList<QWidget *> after = shownWindows();
            // The event loop starts only for a window that was not visible before. If the opener
            // has already run the main window to its end, nothing new is left whose closing could
            // end the loop.
            if (std::any_of(after.begin(), after.end(), [&before](QWidget *w) { return !before.contains(w); }))
                QApplication::exec();
        }
    } catch (const std::exception &error) {
        exceptionHandler.HandleException(error);
        DM->closeConnections();
        return Failed;
    }
    DM->closeConnections();
    return 0;
}

// Creates the master database for an embedded server on the first run. Without a settings file,
// with another kind of server or with the master file already there, it changes nothing in the
// database and returns 0.
int PrepareEmbeddedServer(const QString &programFolder)
{
    BuildProgramPaths(programFolder);
    platform::IniFile ini(IniFileName);
    if (!ini.exists())
        return 0;
    ini.load();
    ReadSettingsFile(ini);
    const platform::db::ServerSettings settings = ServerSettingsFromIni();
    if (!settings.isEmbedded() || QFileInfo::exists(settings.masterFile()))
        return 0;
    // The master tables are made at once, so the program finds an empty list
    // of account sets until the account-set service adds one.
    try {
        platform::db::DatabaseAdmin::createMasterIfMissing(settings);
        const auto master = platform::db::Connection::openMaster(settings);
        platform::db::DatabaseAdmin::buildMaster(*master);
    } catch (const std::exception &error) {
        // A half-made file must go: the existence check above would take it for a finished
        // database on the next run and never build its tables.
        QFile::remove(settings.masterFile());
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(settings.masterFile()), error.what());
        return Failed;
    }
    return 0;
}
