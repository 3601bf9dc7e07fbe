#include "retail/RegisterRetail.h"

#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"
#include "retail/UntRetail.h"
#include "retail/UntRetailFind.h"
#include "retail/UntRetailList.h"
#include "retail/UntTaboo.h"

void RegisterRetail()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmRetail"), [] {
        TFrmRetail window;
        window.RetailOrderKind = MenuHandOver.RetailOrderKind.isEmpty() ? FormKind : MenuHandOver.RetailOrderKind;
        window.RetailViewMode = 0;
        MenuHandOver.ModalResult = window.exec();
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmRetailFind"), [] {
        TFrmRetailFind dialog;
        MenuHandOver.ModalResult = dialog.exec();
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmRetailList"), [] {
        TFrmRetailList window;
        MenuHandOver.ModalResult = window.exec();
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmTaboo"), [] {
        TFrmTaboo window;
        MenuHandOver.ModalResult = window.exec();
    });
}
