#include "bills/RegisterBills.h"

#include "bills/StockPickerDialog.h"
#include "bills/UntGetPayment.h"
#include "bills/UntIncomeCost.h"
#include "bills/UntIndent.h"
#include "bills/UntPlan.h"
#include "bills/UntSellFade.h"
#include "bills/UntStockFade.h"
#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"

namespace {

// A menu item opens a new bill of the kind its parameters name.
template <typename Window> void registerBillWindow(const char *className)
{
    WindowRegistry::registerWindow(QString::fromLatin1(className), [] {
        Window window;
        window.BillListType = MenuHandOver.BillListType;
        MenuHandOver.ModalResult = ShowBillWindow(window);
    });
}

} // namespace

void RegisterBills()
{
    registerBillWindow<TFrmStockFade>("TFrmStockFade");
    registerBillWindow<TFrmSellFade>("TFrmSellFade");
    registerBillWindow<TFrmGetpayment>("TFrmGetpayment");
    registerBillWindow<TFrmIncomeCost>("TFrmIncomeCost");
    registerBillWindow<TFrmIndent>("TFrmIndent");
    registerBillWindow<TFrmPlan>("TFrmPlan");
    InstallStockPickers();
}
