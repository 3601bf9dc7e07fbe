#include "bills/RegisterBills.h"

#include "bills/StockPickerDialog.h"
#include "bills/UntStockFade.h"
#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"

void RegisterBills()
{
    WindowRegistry::registerWindow(QStringLiteral("TFrmStockFade"), [] {
        TFrmStockFade window;
        window.BillListType = MenuHandOver.BillListType;
        MenuHandOver.ModalResult = ShowBillWindow(window);
    });
    InstallStockPickers();
}
