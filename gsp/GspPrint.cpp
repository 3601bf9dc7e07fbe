/*
 * Passes a print order to the dialog through the globals of core/PrintRequest.h and the shared
 * queries of DM. OpenGspPrint fills the globals first, because the record query takes its
 * statement from them, and opens the queries before the dialog.
 */
#include "gsp/GspPrint.h"

#include "core/PrintRequest.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"
#include "gsp/GspNumbering.h"

namespace {

const QString PrintDialogClass = QStringLiteral("TFrmGSPPrint");

} // namespace

bool GspPrintAvailable()
{
    return WindowRegistry::isRegistered(PrintDialogClass);
}

void FillGspPrintRequest(const GspPrintOrder &order)
{
    PrintListType = order.listType;
    GspPrintSql = order.sql;
    GspPrintDetailSql = order.detailSql;
    GspPrintFile = order.file;
    // An empty title or a missing shop leaves the global as it was.
    if (!order.title.isEmpty())
        GspPrintTitle = order.title;
    GspPrintPrefix = order.code;
    // With no record shown (an empty return ledger) the serial is 0, so only
    // printing every record finds rows.
    GspPrintNo = order.shownNumber.isEmpty() ? QStringLiteral("0") : GspPrintNumber(order.shownNumber, order.code);
    if (order.shop)
        GspPrintShop = QString::number(*order.shop);
}

void OpenGspPrint(const GspPrintOrder &order)
{
    FillGspPrintRequest(order);
    DM->QryGsp_Sub.close();
    DM->QryGsp_Sub.setSql(GspPrintSql);
    DM->QryGsp_Sub.open();
    // Only cards with item rows hand over a detail statement; for the others QryGsp_Main is not
    // touched.
    if (!order.detailSql.isEmpty()) {
        DM->QryGsp_Main.close();
        DM->QryGsp_Main.setSql(order.detailSql);
        DM->QryGsp_Main.open();
    }
    WindowRegistry::openWindow(PrintDialogClass);
    DM->QryGsp_Sub.close();
}
