/*
 * Checks that the tag has a registered window and the user has the right to the bill kind, looks
 * up the bill's UnitSign, and passes everything to the window through the global MenuHandOver.
 */
#include "vouchers/SourceBill.h"

#include "core/MainMenuParameters.h"
#include "core/Rights.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"
#include "vouchers/VoucherKinds.h"

bool OpenSourceBill(const QString &tag, const QString &kind, int listNo)
{
    const QString window = SourceBillWindowOf(tag);
    if (window.isEmpty() || !WindowRegistry::isRegistered(window) || !RequireBillRight(kind))
        return false;
    // The bill window finds a bill by its shop too: take the bill's own.
    int unitSign = 0;
    if (DM) {
        const VoucherKind *found = FindVoucherKind(kind);
        if (found) {
            QVariantList values;
            // kindCondition puts its own bound values into the list first, so the bill number is
            // appended last to match the closing ListNo = ?.
            const QString condition = found->kindCondition(values);
            values << listNo;
            unitSign = DM->accountSet()
                           .scalar(QStringLiteral("SELECT MIN(UnitSign) FROM %1 WHERE %2 AND ListNo = ?")
                                       .arg(found->table, condition),
                               values)
                           .toInt();
        }
    }
    const WindowHandOver kept = MenuHandOver;
    MenuHandOver = WindowHandOver();
    MenuHandOver.BillListType = kind;
    MenuHandOver.BillOpenMode = 1;
    MenuHandOver.BillListNo = listNo;
    MenuHandOver.BillUnitSign = unitSign;
    const bool opened = WindowRegistry::openWindow(window);
    // The caller's hand-over is put back only after openWindow returns, because the window takes
    // its parameters from this global.
    MenuHandOver = kept;
    return opened;
}
