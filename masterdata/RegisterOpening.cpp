/*
 * Registers the opening-balance hub, whose dialog result is passed back to the main menu, and the
 * four entry dialogs, for which only a factory is handed over.
 */
#include "masterdata/RegisterOpening.h"

#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"
#include "masterdata/OpeningDialog.h"
#include "masterdata/UntInitFixedInfo.h"
#include "masterdata/UntInitial.h"
#include "masterdata/UntInitSubjectInfo.h"
#include "masterdata/UntInitWareInfo.h"

#include <memory>

void RegisterOpeningWindows()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmInitial"), [] {
        auto window = std::make_unique<TFrmInitial>();
        // Set before exec(), so that code running during the modal loop finds the hub through the
        // global pointer.
        FrmInitial = window.get();
        MenuHandOver.ModalResult = window->exec();
    });
    // Each factory returns a new dialog in a unique_ptr, so the caller owns it and no dialog
    // exists until the factory is called.
    RegisterInitEntryDialog(QStringLiteral("TFrmInitWareInfo"), [] { return std::make_unique<TFrmInitWareInfo>(); });
    RegisterInitEntryDialog(QStringLiteral("TFrmInitSubjectInfo"),
                            [] { return std::make_unique<TFrmInitSubjectInfo>(); });
    RegisterInitEntryDialog(QStringLiteral("TFrmInitOughtInOutInfo"),
                            [] { return std::make_unique<TFrmInitOughtInOutInfo>(); });
    RegisterInitEntryDialog(QStringLiteral("TFrmInitFixedInfo"), [] { return std::make_unique<TFrmInitFixedInfo>(); });
}
