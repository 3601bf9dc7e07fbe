#include "wages/RegisterWages.h"

#include "wages/UntCess.h"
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
#include "core/WindowRegistry.h"

void RegisterWages()
{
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
}
