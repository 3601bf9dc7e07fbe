/*
 * Defines the global pointers to the open bill windows, all null at start, and the default answer
 * to which shop's bill a window shows.
 */
#include "core/BillWindow.h"

#include "core/LoginState.h"

IBillWindow *FrmStockFade = nullptr;
IBillWindow *FrmSellFade = nullptr;
IBillWindow *FrmTrust = nullptr;
IBillWindow *FrmBorrowLoan = nullptr;
IBillWindow *FrmJoin = nullptr;
IBillWindow *FrmIndent = nullptr;
IBillWindow *FrmPlan = nullptr;
IBillWindow *FrmGetpayment = nullptr;
IBillWindow *FrmIncomeCost = nullptr;

int IBillWindow::ShownBillShop() const
{
    return CurrentUnitSign;
}
