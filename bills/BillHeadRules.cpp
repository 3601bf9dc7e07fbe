/*
 * Checks the head of a bill before it is accepted and composes its summary text, all by the bill's
 * kind code. The fault functions return the message for the first rule broken, or an empty string
 * when none is. Purchase, sales and consignment heads each have their own store room rule and
 * share AccountAmountFault for the payment. Nothing here keeps state or shows a message.
 */
#include "bills/BillHeadRules.h"

namespace {

const QLatin1String PurchaseReturn("JHTHD");
const QLatin1String DirectPurchase("ZYJHD");
const QLatin1String BorrowedPurchase("JRZJHD");

struct DocketRule
{
    const char *kind;
    const char *verb;
    const char *ending;
};

// Each kind appears once and is compared whole, so the order of the rows does not matter. An empty
// ending means the text stops after the item.
const DocketRule Dockets[] = {
    { "CGDD", "采购货品", "等" },
    { "XSDD", "销售货品", "等" },
    { "XJD", "询问货品价格", "" },
    { "BJD", "报货品价格", "" },
    { "JHD", "采购货品", "等" },
    { "ZYJHD", "直运采购货品", "等" },
    { "JHTHD", "进货的货品", "等退货" },
    { "JRZJHD", "借入的货品", "等转进货" },
    { "XSD", "销售货品", "等" },
    { "ZYXSD", "直运销售货品", "等" },
    { "XSTHD", "销售的货品", "等退货" },
    { "JCZXSD", "借出的货品", "等转销售" },
    { "WTDXD", "委托代销货品", "等" },
    { "STDXD", "受托代销货品", "等" },
    { "WTDXTHD", "委托的货品", "等退回" },
    { "STDXTHD", "受托的货品", "等退出" },
    { "WTJSD", "结算委托的货品", "等" },
    { "STJSD", "结算受托的货品", "等" },
    { "QHDJD", "登记缺货", "" },
    { "YHD", "要货", "" },
    { "PHDRD", "调入货品", "" },
    { "PHDCD", "调出货品", "" },
    { "JRD", "借入货品", "等" },
    { "JRHCD", "借入的货品", "等还出" },
    { "JCD", "借出货品", "等" },
    { "JCHRD", "借出的货品", "等还入" },
    { "ZYD", "自用货品", "等" },
    { "BSD", "报损货品", "等" },
    { "BYD", "报溢的货品", "等" },
    { "JZD", "捐赠货品", "等" },
    { "SZD", "受赠货品", "等" },
    { "TJDBD", "同价调拨货品", "等" },
    { "YJDBD", "异价调拨货品", "等" },
    { "SPTJD", "调价货品", "等" },
    { "SKD", "回款", "等" },
    { "FKD", "支付", "等" },
    { "YSD", "预收", "等" },
    { "YFD", "预付", "等" },
    { "YBFYD", "发生", "等" },
    { "XJFYD", "发生", "等" },
    { "QTSRD", "取得", "等" },
    { "DTFYFSD", "发生", "等" },
    { "DTFYTXD", "摊销", "等" },
    { "TXCKZZD", "提现、存款、转帐", "等" },
    { "YSZKZJD", "取得", "等增加应收" },
    { "YSZKJSD", "发生", "等减少应收" },
    { "YFZKZJD", "发生", "等增加应付" },
    { "YFZKJSD", "取得", "等减少应付" },
    { "ZJZJD", "取得", "等增加资金" },
    { "ZJJSD", "发生", "等减少资金" },
    { "SRZQCD", "取得", "等转期初" },
    { "FYZQCD", "发生", "等转期初" },
};

} // namespace

// Kinds not named here need a store room, the reverse of SalesNeedsStoreRoom, where only the two
// named kinds do.
bool PurchaseNeedsStoreRoom(const QString &kind)
{
    return kind != DirectPurchase && kind != BorrowedPurchase;
}

// Account and amount must be given together or both left out.
QString AccountAmountFault(const QString &amount, const QString &account)
{
    const QString typed = amount.trimmed();
    const bool noAmount = typed.isEmpty() || typed.toDouble() == 0;
    const bool noAccount = account.trimmed().isEmpty();
    if (noAccount && !noAmount)
        return QStringLiteral("请输入帐户！");
    if (!noAccount && noAmount)
        return QStringLiteral("请输入金额！");
    return {};
}

// The store room is checked first, so a return lacking both store room and source number reports
// the store room. A borrowed purchase skips that check but still needs its source number.
QString PurchaseHeadFault(const PurchaseHeadEntry &head)
{
    if (PurchaseNeedsStoreRoom(head.kind) && head.storeRoom.trimmed().isEmpty())
        return QStringLiteral("收货仓库不能为空！");
    if (head.kind == PurchaseReturn && head.sourceNo == 0)
        return QStringLiteral("进货单号不能为空！");
    if (head.kind == BorrowedPurchase && head.sourceNo == 0)
        return QStringLiteral("借入单号不能为空！");
    return AccountAmountFault(head.amount, head.account);
}

bool SalesNeedsStoreRoom(const QString &kind)
{
    return kind == QLatin1String("XSD") || kind == QLatin1String("XSTHD");
}

QString SalesHeadFault(const QString &kind, const QString &storeRoom, const QString &amount, const QString &account)
{
    if (SalesNeedsStoreRoom(kind) && storeRoom.trimmed().isEmpty())
        return QStringLiteral("仓库不能为空！");
    return AccountAmountFault(amount, account);
}

// Joins clerk, verb, item and ending without separators: JHTHD gives the clerk, 进货的货品, the item,
// then 等退货. An unknown kind gives an empty text.
QString BillDocket(const QString &kind, const QString &clerk, const QString &item)
{
    for (const DocketRule &rule : Dockets) {
        if (kind == QLatin1String(rule.kind))
            return clerk + QString::fromUtf8(rule.verb) + item + QString::fromUtf8(rule.ending);
    }
    return {};
}

bool IsConsignmentSettlement(const QString &kind)
{
    return kind == QLatin1String("WTJSD") || kind == QLatin1String("STJSD");
}

QString ConsignmentHeadFault(const QString &kind, const QString &storeRoom, const QString &amount, const QString &account)
{
    // Kinds other than the two settlements are checked for the store room alone; their amount and
    // account are ignored. Settlements are checked the other way round.
    if (!IsConsignmentSettlement(kind))
        return storeRoom.trimmed().isEmpty() ? QStringLiteral("仓库不能为空！") : QString();
    return AccountAmountFault(amount, account);
}
