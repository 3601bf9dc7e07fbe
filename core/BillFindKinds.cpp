/*
 * Lists the bill kinds for the browser and finds one by menu number, index or code. Each entry
 * joins a row typed here with its table and counter from BillKinds, and the list is built once, on
 * first use. Code lookups pass through BaseKindOf first, so both halves of a two-part bill and its
 * bare code reach the same entry. Pointers handed out stay valid, because the list does not change
 * after it is built.
 */
#include "core/BillFindKinds.h"

#include "core/BillKinds.h"

namespace {

struct FindRow
{
    int menuNo;
    const char *treeName;
    const char *listType;
};

// Index order; the table and counter of each kind come from BillKinds.
const FindRow kFindRows[] = {
    {1, "采购计划单", "CGJHD"},      {101, "销售计划单", "XSJHD"},     {3, "采购订单", "CGDD"},
    {103, "销售订单", "XSDD"},       {4, "进货单", "JHD"},             {104, "销售单", "XSD"},
    {5, "进货退货单", "JHTHD"},      {105, "销售退货单", "XSTHD"},     {6, "直运进货单", "ZYJHD"},
    {106, "直运销售单", "ZYXSD"},    {201, "同价调拨单", "TJDBD"},     {202, "异价调拨单", "YJDBD"},
    {203, "成本调价单", "SPTJD"},    {204, "货品拆分单", "SPCFDA"},    {205, "货品组装单", "SPZZDB"},
    {206, "报损单", "BSD"},          {207, "报溢单", "BYD"},           {501, "委托代销单", "WTDXD"},
    {504, "受托代销单", "STDXD"},    {502, "委托代销退回单", "WTDXTHD"}, {505, "受托代销退回单", "STDXTHD"},
    {507, "借入单", "JRD"},          {510, "借出单", "JCD"},           {508, "借入还出单", "JRHCD"},
    {511, "借出还入单", "JCHRD"},    {509, "借入转进货单", "JRZJHD"},  {512, "借出转销售单", "JCZXSD"},
    {513, "捐赠单", "JZD"},          {514, "受赠单", "SZD"},           {515, "自用单", "ZYD"},
    {601, "收款单", "SKD"},          {602, "付款单", "FKD"},           {603, "预收单", "YSD"},
    {604, "预付单", "YFD"},          {605, "一般费用单", "YBFYD"},     {606, "现金费用单", "XJFYD"},
    {607, "其他收入单", "QTSRD"},    {608, "待摊费用发生单", "DTFYFSD"}, {609, "待摊费用摊销单", "DTFYTXD"},
    {610, "提现存款转帐单", "TXCKZZD"}, {614, "应收帐款增加单", "YSZKZJD"}, {615, "应收帐款减少单", "YSZKJSD"},
    {616, "应付帐款增加单", "YFZKZJD"}, {617, "应付帐款减少单", "YFZKJSD"}, {618, "资金增加单", "ZJZJD"},
    {619, "资金减少单", "ZJJSD"},    {620, "收入转期初单", "SRZQCD"},  {621, "费用转期初单", "FYZQCD"},
    {503, "委托结算单", "WTJSD"},    {506, "受托结算单", "STJSD"},     {2, "询价单", "XJD"},
    {102, "报价单", "BJD"},          {7, "缺货登记单", "QHDJD"},       {401, "要货单", "YHD"},
    {402, "配货调入单", "PHDRD"},    {403, "配货调出单", "PHDCD"},
};

// Has to cover each table named in BillKinds: BillTableNamed turns down a name that is missing
// here.
const char *const kBillTables[] = {"PlanList", "Indent", "StockFade", "SellFade",
                                   "Trust",    "BorrowLoan", "Getpayment", "IncomeCost"};

} // namespace

const std::vector<BillFindKind> &BillFindKinds()
{
    static const std::vector<BillFindKind> kinds = [] {
        std::vector<BillFindKind> list;
        int index = 0;
        for (const FindRow &row : kFindRows) {
            BillFindKind kind;
            // The index is the row's position in kFindRows: JHD, the fifth row, gets 4. Inserting
            // or moving a row renumbers those after it.
            kind.index = index++;
            kind.menuNo = row.menuNo;
            kind.treeName = QString::fromUtf8(row.treeName);
            kind.listType = QString::fromLatin1(row.listType);
            // The two-part rows list one half, so "SPCFDA" gets base kind "SPCFD"; this difference
            // is what twoParts() tests.
            kind.baseKind = BaseKindOf(kind.listType);
            const BillKind *stored = FindBillKind(kind.baseKind);
            // A code without a BillKinds row falls back to IncomeCost, as in TableOfKind, with
            // counter 0.
            kind.table = stored ? stored->table : QStringLiteral("IncomeCost");
            kind.docSetId = stored ? stored->docSetId : 0;
            list.push_back(kind);
        }
        return list;
    }();
    return kinds;
}

// An unknown menu number gives nullptr, so callers must test the result.
const BillFindKind *BillFindKindOfMenu(int menuNo)
{
    for (const BillFindKind &kind : BillFindKinds()) {
        if (kind.menuNo == menuNo)
            return &kind;
    }
    return nullptr;
}

const BillFindKind *BillFindKindOfIndex(int index)
{
    // Checked beforehand because at() throws on a bad index; here it becomes nullptr.
    if (index < 0 || index >= int(BillFindKinds().size()))
        return nullptr;
    return &BillFindKinds().at(index);
}

// Trims the code and cuts the sixth character of the two-part codes: " SPZZDB " becomes "SPZZD".
// Other codes, unknown ones included, come back merely trimmed.
QString BaseKindOf(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.size() == 6 && (trimmed.startsWith(QLatin1String("SPCFD")) || trimmed.startsWith(QLatin1String("SPZZD"))))
        return trimmed.left(5);
    return trimmed;
}

// "SPCFDA", "SPCFDB" and "SPCFD" all find the one entry whose listType is "SPCFDA", so the result
// does not tell which half was asked for.
const BillFindKind *BillFindKindOfCode(const QString &code)
{
    const QString base = BaseKindOf(code);
    for (const BillFindKind &kind : BillFindKinds()) {
        if (kind.baseKind == base)
            return &kind;
    }
    return nullptr;
}

QString TableOfKind(const QString &code)
{
    // Asks BillKinds directly, so the answer does not depend on the browser's list.
    const BillKind *kind = FindBillKind(BaseKindOf(code));
    return kind ? kind->table : QStringLiteral("IncomeCost");
}

// Hands back the spelling from kBillTables, not the caller's text: " stockfade " gives
// "StockFade". A caller must handle the empty result before building a statement.
std::optional<QString> BillTableNamed(const QString &stored)
{
    for (const char *name : kBillTables) {
        if (stored.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name);
    }
    return std::nullopt;
}
