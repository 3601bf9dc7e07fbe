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
#include "core/Rights.h"
#include "core/WindowRegistry.h"

namespace {

// The opener checks the operator's right itself, so no picture, key or
// direct call opens a window he may not use.
template <typename Form> void registerChecked(const char *className, int menuNo)
{
    WindowRegistry::registerWindow(QLatin1String(className), [menuNo] {
        if (RequireRight(menuNo))
            ShowFormModal<Form>();
    });
}

} // namespace

void RegisterDeskTools()
{
    // F9 opens the calculator in any window, unchecked.
    SetCalculatorOpener([](double value) { return TFrmCalc::Open(value); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmCalc"), [] {
        if (RequireRight(1204))
            TFrmCalc::Open(0);
    });
    registerChecked<TFrmDataOut>("TFrmDataOut", 1115);
    registerChecked<TFrmDataIn>("TFrmDataIn", 1116);
    registerChecked<TFrmCardCase>("TFrmCardCase", 1201);
    registerChecked<TFrmNotePad>("TFrmNotePad", 1202);
    registerChecked<TFrmRemind>("TFrmRemind", 1203);
    // Created hidden once after the login; it lives until the program ends.
    WindowRegistry::registerWindow(QStringLiteral("TFrmRemindInfo"), [] {
        if (!FrmRemindInfo)
            FrmRemindInfo = new TFrmRemindInfo;
    });
}
