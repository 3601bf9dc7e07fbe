#include "admin/RegisterDeskTools.h"

#include "admin/UntCalc.h"
#include "admin/UntCardCase.h"
#include "admin/UntDataIn.h"
#include "admin/UntDataOut.h"
#include "admin/UntNotePad.h"
#include "admin/UntRemind.h"
#include "admin/UntRemindInfo.h"
#include "core/FormHelpers.h"
#include "core/Reminders.h"
#include "core/WindowRegistry.h"

void RegisterDeskTools()
{
    SetCalculatorOpener([](double value) { return TFrmCalc::Open(value); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmCalc"), [] { TFrmCalc::Open(0); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmDataOut"), [] { ShowFormModal<TFrmDataOut>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmDataIn"), [] { ShowFormModal<TFrmDataIn>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmNotePad"), [] { ShowFormModal<TFrmNotePad>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmCardCase"), [] { ShowFormModal<TFrmCardCase>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmRemind"), [] { ShowFormModal<TFrmRemind>(); });
    // Created hidden once after the login; it lives until the program ends.
    WindowRegistry::registerWindow(QStringLiteral("TFrmRemindInfo"), [] {
        if (!FrmRemindInfo)
            FrmRemindInfo = new TFrmRemindInfo;
    });
}
