#include "admin/RegisterDeskTools.h"

#include "admin/UntCalc.h"
#include "admin/UntCardCase.h"
#include "admin/UntDataIn.h"
#include "admin/UntDataOut.h"
#include "admin/UntNotePad.h"
#include "core/FormHelpers.h"
#include "core/WindowRegistry.h"

void RegisterDeskTools()
{
    SetCalculatorOpener([](double value) { return TFrmCalc::Open(value); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmCalc"), [] { TFrmCalc::Open(0); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmDataOut"), [] { ShowFormModal<TFrmDataOut>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmDataIn"), [] { ShowFormModal<TFrmDataIn>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmNotePad"), [] { ShowFormModal<TFrmNotePad>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmCardCase"), [] { ShowFormModal<TFrmCardCase>(); });
}
