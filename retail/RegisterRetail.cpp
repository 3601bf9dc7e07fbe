/*
 * Ties four window names to functions that build the window, run it modally and leave its result
 * in MenuHandOver.ModalResult. The find dialog and the list share the global FrmRetailFind: the
 * dialog stays there after being accepted and is deleted once the list has closed.
 */
#include "retail/RegisterRetail.h"

#include "core/KvQuery.h"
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
    // The filter dialog lives on with its criteria while the list it opened
    // is open.
    WindowRegistry::registerWindow(QStringLiteral("TFrmRetailFind"), [] {
        // Drops a dialog left from an earlier search; deleting null does nothing.
        delete FrmRetailFind;
        FrmRetailFind = new TFrmRetailFind;
        MenuHandOver.ModalResult = RunKvModal(*FrmRetailFind);
        if (MenuHandOver.ModalResult != QDialog::Accepted) {
            delete FrmRetailFind;
            FrmRetailFind = nullptr;
        }
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmRetailList"), [] {
        {
            // The inner block destroys the list window before the filter dialog is deleted.
            TFrmRetailList window;
            MenuHandOver.ModalResult = window.exec();
        }
        delete FrmRetailFind;
        FrmRetailFind = nullptr;
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmTaboo"), [] {
        TFrmTaboo window;
        MenuHandOver.ModalResult = window.exec();
    });
}
