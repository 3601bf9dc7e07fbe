/*
 * Checks the head of a purchase-side bill and words its proposed summary, both by the bill's kind.
 * PurchaseHeadFault returns at the first gap, in the order store room, source bill, account,
 * amount, so the user sees one message at a time.
 */
#include "bills/PurchaseHead.h"

namespace {

const QLatin1String Purchase("JHD");
const QLatin1String PurchaseReturn("JHTHD");
const QLatin1String DirectPurchase("ZYJHD");
const QLatin1String BorrowedPurchase("JRZJHD");

} // namespace

bool PurchaseNeedsStoreRoom(const QString &kind)
{
    // Named by exception: a kind not listed here is asked for a store room.
    return kind != DirectPurchase && kind != BorrowedPurchase;
}

QString PurchaseHeadFault(const PurchaseHeadEntry &head)
{
    if (PurchaseNeedsStoreRoom(head.kind) && head.storeRoom.trimmed().isEmpty())
        return QStringLiteral("收货仓库不能为空！");
    if (head.kind == PurchaseReturn && head.sourceNo == 0)
        return QStringLiteral("进货单号不能为空！");
    if (head.kind == BorrowedPurchase && head.sourceNo == 0)
        return QStringLiteral("借入单号不能为空！");
    const QString amount = head.amount.trimmed();
    const bool noAmount = amount.isEmpty() || amount.toDouble() == 0;
    const bool noAccount = head.account.trimmed().isEmpty();
    if (noAccount && !noAmount)
        return QStringLiteral("请输入帐户！");
    if (!noAccount && noAmount)
        return QStringLiteral("请输入金额！");
    return {};
}

QString PurchaseDocket(const QString &kind, const QString &clerk, const QString &ware)
{
    if (kind == Purchase)
        return clerk + QStringLiteral("采购货品") + ware + QStringLiteral("等");
    if (kind == DirectPurchase)
        return clerk + QStringLiteral("直运采购货品") + ware + QStringLiteral("等");
    if (kind == PurchaseReturn)
        return clerk + QStringLiteral("进货的货品") + ware + QStringLiteral("等退货");
    if (kind == BorrowedPurchase)
        return clerk + QStringLiteral("借入的货品") + ware + QStringLiteral("等转进货");
    return {};
}
