/*
 * Registers an opener for each administration window under its class name. An opener runs later,
 * when the window is asked for: it clears the shared MenuHandOver result, checks the operator's
 * right, builds the window and stores what exec returns. Windows that need nothing else go through
 * registerGuarded; the password and the change-info windows have their own openers because they
 * also take input from MenuHandOver.
 */
#include "admin/RegisterAdmin.h"

#include "admin/UntChangeInfo.h"
#include "admin/UntChangePass.h"
#include "admin/UntSetForm.h"
#include "admin/UntSetParam.h"
#include "admin/UntSetRange.h"
#include "admin/UntSetSys.h"
#include "admin/UntSysActive.h"
#include "admin/UntSysRebuild.h"
#include "core/MainMenuParameters.h"
#include "core/Rights.h"
#include "core/WindowRegistry.h"

#include <QLabel>

namespace {

// Every opener checks the right itself, so no picture, key or direct call
// opens a window its operator may not use.
template <typename Form> void registerGuarded(const char *className, int menuNo)
{
    WindowRegistry::registerWindow(QLatin1String(className), [menuNo] {
        // Cleared before the check, so that a refused opener leaves 0 and not the result of an
        // earlier window.
        MenuHandOver.ModalResult = 0;
        if (!RequireRight(menuNo))
            return;
        // Built only once the right is confirmed, and destroyed when the opener returns.
        Form window;
        MenuHandOver.ModalResult = window.exec();
    });
}

constexpr int ChangeOperatorMenuNo = 1104;
constexpr int ChangeDateMenuNo = 1106;

} // namespace

void RegisterAdminWindows()
{
    registerGuarded<TFrmSysActive>("TFrmSysActive", 1101);
    registerGuarded<TFrmSysRebuild>("TFrmSysRebuild", 1102);
    registerGuarded<TFrmSetParam>("TFrmSetParam", 1107);
    registerGuarded<TFrmSetSys>("TFrmSetSys", 1108);
    registerGuarded<TFrmSetForm>("TFrmSetForm", 1110);
    registerGuarded<TFrmSetRange>("TFrmSetRange", 1111);
    WindowRegistry::registerWindow(QStringLiteral("TFrmChangePass"), [] {
        MenuHandOver.ModalResult = 0;
        if (!RequireRight(1105))
            return;
        TFrmChangePass window;
        window.OperatorCode = MenuHandOver.PassUserCode;
        MenuHandOver.ModalResult = window.exec();
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmChangeInfo"), [] {
        MenuHandOver.ModalResult = 0;
        // The page decides which right is needed, so it is settled first. A value other than 1
        // counts as page 0: 1 asks for right 1106, while 0 or 5 asks for 1104.
        const int page = MenuHandOver.NotebookPage == 1 ? 1 : 0;
        if (!RequireRight(page == 1 ? ChangeDateMenuNo : ChangeOperatorMenuNo))
            return;
        TFrmChangeInfo window;
        window.SetPage(page);
        // An empty caption keeps the heading the window already has.
        if (!MenuHandOver.CaptionLabel.isEmpty())
            window.Heading->setText(MenuHandOver.CaptionLabel);
        window.HelpContextNumber = MenuHandOver.HelpContext;
        MenuHandOver.ModalResult = window.exec();
    });
}
