/*
 * Ties window names to functions that open the windows modally, so that code knowing only a name
 * can open one without including its header. Registering builds no window; each function creates
 * its form when it is called. Most entries just show a form, while TFrmNewFixed also exchanges
 * data with its opener through MenuHandOver.
 */
#include "wages/RegisterWages.h"

#include "wages/UntCess.h"
#include "wages/UntFixedCardL.h"
#include "wages/UntFixedList.h"
#include "wages/UntFixedMethod.h"
#include "wages/UntFixedReport.h"
#include "wages/UntNewFixed.h"
#include "wages/UntPersonnelMove.h"
#include "wages/UntNewWages.h"
#include "wages/UntReport.h"
#include "wages/UntWagesCustom.h"
#include "wages/UntWagesEdit.h"
#include "wages/UntWagesFieldEd.h"
#include "wages/UntWagesFilter.h"
#include "wages/UntWagesIn.h"
#include "wages/UntWagesList.h"
#include "wages/UntWagesQuota.h"

#include "core/FormHelpers.h"
#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"

// Must run before a window is opened by name.
void RegisterWages()
{
    // The name is a plain string, so the compiler does not notice when it and the template
    // argument differ; change both together.
    WindowRegistry::registerWindow(QStringLiteral("TFrmNewWages"), [] { ShowFormModal<TFrmNewWages>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWagesList"), [] { ShowFormModal<TFrmWagesList>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWagesIn"), [] { ShowFormModal<TFrmWagesIn>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWagesFilter"), [] { ShowFormModal<TFrmWagesFilter>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWagesFieldEd"), [] { ShowFormModal<TFrmWagesFieldEd>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWagesEdit"), [] { ShowFormModal<TFrmWagesEdit>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWagesQuota"), [] { ShowFormModal<TFrmWagesQuota>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmWagesCustom"), [] { ShowFormModal<TFrmWagesCustom>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmReport"), [] { ShowFormModal<TFrmReport>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmCess"), [] { ShowFormModal<TFrmCess>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmFixedList"), [] { ShowFormModal<TFrmFixedList>(); });
    // Written out because ShowFormModal is given only the type here, while this window needs a
    // value before it opens and returns others.
    WindowRegistry::registerWindow(QStringLiteral("TFrmNewFixed"), [] {
        TFrmNewFixed window;
        // Read at the moment of opening, so the opener must fill OpeningSubject beforehand.
        window.setOpeningSubject(MenuHandOver.OpeningSubject);
        // exec() blocks until the window closes, so the opener finds the result once this function
        // returns.
        MenuHandOver.ModalResult = window.exec();
        // Copied whatever the result was, while the local window still exists.
        MenuHandOver.SavedCardCode = window.SavedCardCode;
    });
    WindowRegistry::registerWindow(QStringLiteral("TFrmFixedReport"), [] { ShowFormModal<TFrmFixedReport>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmFixedCardL"), [] { ShowFormModal<TFrmFixedCardL>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmFixedMethod"), [] { ShowFormModal<TFrmFixedMethod>(); });
    WindowRegistry::registerWindow(QStringLiteral("TFrmPersonnelMove"), [] { ShowFormModal<TFrmPersonnelMove>(); });
}
