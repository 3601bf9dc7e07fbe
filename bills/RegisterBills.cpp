/*
 * Enters the bill windows in the window registry under their class names, each with a function
 * that opens it. Most go through one template, which copies the request from MenuHandOver into a
 * new window and puts the result back there. The caller must therefore fill MenuHandOver before it
 * opens such a window.
 */
#include "bills/RegisterBills.h"

#include "bills/StockPickerDialog.h"
#include "bills/UntGetPayment.h"
#include "bills/UntIncomeCost.h"
#include "bills/UntIndent.h"
#include "bills/UntJoin.h"
#include "bills/UntPlan.h"
#include "bills/UntSellFade.h"
#include "bills/UntStockFade.h"
#include "bills/UntTrust.h"
#include "bills/UntBorrowLoan.h"
#include "bills/UntBillDispose.h"
#include "core/FormHelpers.h"
#include "core/MainMenuParameters.h"
#include "core/WindowRegistry.h"

namespace {

// A menu item opens a new bill of the kind its parameters name; a query
// window opens a stored bill to view it.
template <typename Window> void registerBillWindow(const char *className)
{
    // The function captures nothing; the window type is fixed by the template. MenuHandOver is
    // read at each opening and not at registration, so one entry serves new and stored bills
    // alike.
    WindowRegistry::registerWindow(QString::fromLatin1(className), [] {
        Window window;
        window.BillListType = MenuHandOver.BillListType;
        window.BillOpenMode = MenuHandOver.BillOpenMode;
        window.BillListNo = MenuHandOver.BillListNo;
        window.BillUnitSign = MenuHandOver.BillUnitSign;
        window.BillPostDraft = MenuHandOver.BillPostDraft;
        // The window is a local object, so the result must be saved before the function ends.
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
    registerBillWindow<TFrmTrust>("TFrmTrust");
    registerBillWindow<TFrmIndent>("TFrmIndent");
    registerBillWindow<TFrmPlan>("TFrmPlan");
    registerBillWindow<TFrmJoin>("TFrmJoin");
    registerBillWindow<TFrmBorrowLoan>("TFrmBorrowLoan");
    // The disposal window takes no bill from MenuHandOver and is only shown modally.
    WindowRegistry::registerWindow(QStringLiteral("TFrmBillDispose"), [] { ShowFormModal<TFrmBillDispose>(); });
    InstallStockPickers();
}
