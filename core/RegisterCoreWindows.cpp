#include "core/RegisterCoreWindows.h"

#include "core/MainMenuParameters.h"
#include "core/Reminders.h"
#include "core/UntAbout.h"
#include "core/UntChangeAccount.h"
#include "core/UntChooseAccount.h"
#include "core/UntMain.h"
#include "core/WindowRegistry.h"

#include <memory>

void RegisterCoreWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmChooseAccount"), [] {
        auto window = std::make_unique<TFrmChooseAccount>();
        window->exec();
    });
    // Shown and left to the message loop; it lives until the program ends.
    WindowRegistry::registerWindow(QStringLiteral("TFrmMain"), [] {
        TFrmMain *window = FrmMain ? FrmMain : CreateMainWindow();
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The desk tools' opener creates the reminder pop-up hidden and keeps
        // it in FrmRemindInfo for the whole run.
        if (!FrmRemindInfo)
            WindowRegistry::openWindow(QStringLiteral("TFrmRemindInfo"));
        window->show();
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmChangeAccount"), [] {
        auto window = std::make_unique<TFrmChangeAccount>();
        MenuHandOver.ModalResult = window->exec();
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmAbout"), [] {
        auto window = std::make_unique<TFrmAbout>();
        MenuHandOver.ModalResult = window->exec();
    });
}
