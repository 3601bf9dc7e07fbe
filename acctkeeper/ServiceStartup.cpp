/*
 * Runs the service from start to exit: one instance, settings, error handler, colours, database,
 * then the main window. Either failed database outcome shows a message and ends with code 0 before
 * a main window is made.
 */
#include "acctkeeper/ServiceStartup.h"

#include "acctkeeper/ServiceData.h"
#include "acctkeeper/ServiceLook.h"
#include "acctkeeper/UntException.h"
#include "acctkeeper/UntMain.h"
#include "acctkeeper/UntMessage.h"
#include "acctkeeper/UntProgress.h"
#include "platform/app/Application.h"
#include "platform/system/MachineInfo.h"
#include "platform/system/SingleInstance.h"

namespace acctkeeper {

int RunAcctKeeper(int argc, char **argv)
{
    platform::Application app(argc, argv);
    // Kept as a local for the whole run; a second start that does not acquire it leaves quietly.
    const platform::SingleInstance single(QStringLiteral("service"));
    if (!single.acquired())
        return 0;
    const ServiceSettings service = readServiceSettings(platform::programFolder());
    const TExceptionHandler handler(service.errorLog());
    handler.install();
    QApplication::setApplicationDisplayName(QStringLiteral("Veltaro企业管理软件"));
    applyServiceColors();

    TDM dm(service, service.server());
    setDM(&dm);
    const auto say = [](const QString &text) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), text, QString(), QStringLiteral("确定"));
    };
    switch (prepareService(dm)) {
    case StartupOutcome::NoServerName:
        say(QStringLiteral("在运行Veltaro软件之前，请设置服务器名称！"));
        return 0;
    case StartupOutcome::NotConnected:
        say(QStringLiteral("数据库未联接成功!,文件可能被损坏。"));
        return 0;
    case StartupOutcome::Ready:
        break;
    }

    int result = 0;
    {
        // The inner block destroys both windows before the connections are closed below. Locals go
        // in reverse order, so the main window goes before the progress window.
        TFrmProgress progress;
        setFrmProgress(&progress);
        TFrmMain main;
        main.show();
        result = app.exec();
        setFrmProgress(nullptr);
    }
    dm.DBSource.reset();
    dm.DBAccinfo.reset();
    // Clears the shared pointer before dm goes out of scope.
    setDM(nullptr);
    return result;
}

} // namespace acctkeeper
