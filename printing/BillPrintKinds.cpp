/*
 * Holds the fixed table of print groups and derives from it a bill kind's group, title and
 * template path. A kind is first looked up to find its group, the group's row then says how the
 * template name is put together, and ReportTemplateFile turns that name into a path. The table is
 * built once and never changed, so references to its rows stay good for the rest of the run. Kinds
 * and titles are kept in two separate tables, and a new kind needs an entry in both.
 */
#include "printing/BillPrintKinds.h"

#include "printing/ReportTemplates.h"

#include "core/BillWindow.h"

#include <vector>

namespace {

// Stands in for the window variable of the document groups: their window field is still a valid
// pointer to read through, and what it yields is null.
IBillWindow *NoBillWindow = nullptr;

const std::vector<PrintGroupInfo> &groups()
{
    // Rows hold the addresses of the window variables, not their values, so a window opened or
    // closed later is seen through the same row. A kind belongs in one row only, as the first
    // match wins. Split and assembly bills share the BorrowLoan table with the stock movements but
    // have their own template stem, "Join".
    static const std::vector<PrintGroupInfo> table = {
        {PrintGroup::Plans, QStringLiteral("PlanList"), QStringLiteral("Plan"), false, &FrmPlan,
         {QStringLiteral("CGJHD"), QStringLiteral("XSJHD")}},
        {PrintGroup::Sales, QStringLiteral("SellFade"), QStringLiteral("SellFade"), true, &FrmSellFade,
         {QStringLiteral("XSD"), QStringLiteral("XSTHD"), QStringLiteral("ZYXSD"), QStringLiteral("JCZXSD")}},
        {PrintGroup::IncomeExpense, QStringLiteral("IncomeCost"), QStringLiteral("IncomeCost"), false, &FrmIncomeCost,
         {QStringLiteral("YBFYD"), QStringLiteral("XJFYD"), QStringLiteral("QTSRD"), QStringLiteral("TXCKZZD"),
          QStringLiteral("DTFYFSD"), QStringLiteral("DTFYTXD"), QStringLiteral("YSZKZJD"), QStringLiteral("YSZKJSD"),
          QStringLiteral("YFZKZJD"), QStringLiteral("YFZKJSD"), QStringLiteral("ZJZJD"), QStringLiteral("ZJJSD"),
          QStringLiteral("SRZQCD"), QStringLiteral("FYZQCD")}},
        {PrintGroup::Orders, QStringLiteral("Indent"), QStringLiteral("Indent"), true, &FrmIndent,
         {QStringLiteral("CGDD"), QStringLiteral("XSDD"), QStringLiteral("XJD"), QStringLiteral("BJD")}},
        {PrintGroup::ReceiptsPayments, QStringLiteral("Getpayment"), QStringLiteral("Getpayment"), false,
         &FrmGetpayment, {QStringLiteral("SKD"), QStringLiteral("FKD"), QStringLiteral("YSD"), QStringLiteral("YFD")}},
        {PrintGroup::Consignment, QStringLiteral("Trust"), QStringLiteral("Trust"), true, &FrmTrust,
         {QStringLiteral("WTDXD"), QStringLiteral("WTDXTHD"), QStringLiteral("STDXD"), QStringLiteral("STDXTHD"),
          QStringLiteral("WTJSD"), QStringLiteral("STJSD")}},
        {PrintGroup::Purchases, QStringLiteral("StockFade"), QStringLiteral("StockFade"), true, &FrmStockFade,
         {QStringLiteral("JHD"), QStringLiteral("JHTHD"), QStringLiteral("ZYJHD"), QStringLiteral("JRZJHD")}},
        {PrintGroup::StockMovements, QStringLiteral("BorrowLoan"), QStringLiteral("BorrowLoan"), false,
         &FrmBorrowLoan,
         {QStringLiteral("JRD"), QStringLiteral("JRHCD"), QStringLiteral("JCD"), QStringLiteral("JCHRD"),
          QStringLiteral("ZYD"), QStringLiteral("BSD"), QStringLiteral("BYD"), QStringLiteral("JZD"),
          QStringLiteral("SZD"), QStringLiteral("TJDBD"), QStringLiteral("YJDBD"), QStringLiteral("SPTJD"),
          QStringLiteral("QHDJD"), QStringLiteral("YHD"), QStringLiteral("PHDRD"), QStringLiteral("PHDCD")}},
        {PrintGroup::SplitAssembly, QStringLiteral("BorrowLoan"), QStringLiteral("Join"), false, &FrmJoin,
         {QStringLiteral("SPCFD"), QStringLiteral("SPZZD")}},
        {PrintGroup::Vouchers, QStringLiteral("Voucher"), {}, false, &NoBillWindow, {QStringLiteral("Voucher")},
         QStringLiteral("FindReport\\VoucherJZPZ.frf")},
        {PrintGroup::FixedCards, QStringLiteral("FixedCard"), {}, false, &NoBillWindow, {QStringLiteral("GDZCZJ")},
         QStringLiteral("FixedWageReport\\GDZCZJ.frf"), false},
    };
    return table;
}

struct KindTitle
{
    const char *kind;
    const char *title;
};

// Titles are plain char literals read back with fromUtf8, so they have to be compiled as UTF-8
// bytes.
const KindTitle Titles[] = {
    {"YHD", "要货单"},           {"PHDRD", "配货调入单"},     {"PHDCD", "配货调出单"},     {"QHDJD", "缺货登记单"},
    {"JRD", "借入单"},           {"JRHCD", "借入还出单"},     {"JCD", "借出单"},           {"JCHRD", "借出还入单"},
    {"ZYD", "自用单"},           {"BSD", "报损单"},           {"BYD", "报溢单"},           {"JZD", "捐赠单"},
    {"SZD", "受赠单"},           {"TJDBD", "同价调拨单"},     {"YJDBD", "异价调拨单"},     {"SPTJD", "成本调价单"},
    {"CGJHD", "采购计划单"},     {"XSJHD", "销售计划单"},     {"YBFYD", "一般费用单"},     {"XJFYD", "现金费用单"},
    {"QTSRD", "其他收入单"},     {"TXCKZZD", "提现存款转账单"}, {"DTFYFSD", "待摊费用发生单"}, {"DTFYTXD", "待摊费用摊销单"},
    {"YSZKZJD", "应收账款增加单"}, {"YSZKJSD", "应收账款减少单"}, {"YFZKZJD", "应付账款增加单"},
    {"YFZKJSD", "应付账款减少单"}, {"ZJZJD", "资金增加单"},     {"ZJJSD", "资金减少单"},     {"SRZQCD", "收入转期初单"},
    {"FYZQCD", "费用转期初单"},   {"SKD", "收款单"},           {"FKD", "付款单"},           {"YSD", "预收单"},
    {"YFD", "预付单"},           {"XJD", "询价单"},           {"BJD", "报价单"},           {"CGDD", "采购定单"},
    {"XSDD", "销售定单"},         {"STJSD", "受托结算单"},     {"WTJSD", "委托结算单"},     {"XSD", "销售单"},
    {"XSTHD", "销售退货单"},     {"ZYXSD", "直运销售单"},     {"JCZXSD", "借出转销售单"},   {"WTDXD", "委托代销单"},
    {"WTDXTHD", "委托代销退回单"}, {"STDXD", "受托代销单"},     {"STDXTHD", "受托代销退回单"}, {"JHD", "进货单"},
    {"JHTHD", "进货退货单"},     {"ZYJHD", "直运进货单"},     {"JRZJHD", "借入转进货单"},   {"SPCFD", "货品拆分单"},
    {"SPZZD", "货品组装单"},       {"Voucher", "凭证打印"},     {"GDZCZJ", "固定资产卡片"},
};

} // namespace

bool IsDocumentGroup(PrintGroup group)
{
    return group == PrintGroup::Vouchers || group == PrintGroup::FixedCards;
}

// The match is exact and case-sensitive: "XSD" finds Sales, "xsd" finds nothing.
std::optional<PrintGroup> PrintGroupOfKind(const QString &kind)
{
    for (const PrintGroupInfo &info : groups()) {
        if (info.kinds.contains(kind))
            return info.group;
    }
    return std::nullopt;
}

const PrintGroupInfo &PrintGroupInfoOf(PrintGroup group)
{
    for (const PrintGroupInfo &info : groups()) {
        if (info.group == group)
            return info;
    }
    // Each PrintGroup value has a row at present, so this is reached only by a value added to the
    // enum without one; it would then be treated as Plans.
    return groups().front();
}

QString BillPrintTitle(const QString &kind)
{
    for (const KindTitle &entry : Titles) {
        if (kind == QLatin1String(entry.kind))
            return QString::fromUtf8(entry.title);
    }
    return {};
}

// Text that is not a number reads as 0 and, like anything outside 1 to 4, falls back to "A"; "3"
// gives 'A' + 2, which is "C".
QString FormatLetter(const QString &formatDigit)
{
    const int digit = formatDigit.toInt();
    if (digit < 1 || digit > 4)
        return QStringLiteral("A");
    return QString(QChar(u'A' + (digit - 1)));
}

QString BillTemplatePath(const QString &kind, const QString &formatDigit, const QString &half)
{
    const std::optional<PrintGroup> group = PrintGroupOfKind(kind);
    if (!group)
        return {};
    const PrintGroupInfo &info = PrintGroupInfoOf(*group);
    // A document's template name is already complete with its folder, so neither the ListReport
    // prefix nor a letter is added.
    if (IsDocumentGroup(*group))
        return ReportTemplateFile(info.templateName);
    // Stem, kind and an optional letter make the name: kind "XSD" in format "2" gives
    // "SellFadeXSDB", "SPCFD" with half "B" gives "JoinSPCFDB", and "JRD" gives plain
    // "BorrowLoanJRD". The half is ignored outside split and assembly bills, and the format
    // outside the format-bearing groups.
    QString name = info.templateStem + kind;
    if (info.formatBearing)
        name += FormatLetter(formatDigit);
    else if (*group == PrintGroup::SplitAssembly)
        name += half;
    return ReportTemplateFile(QStringLiteral("ListReport\\") + name + QStringLiteral(".frf"));
}

// Goes through the same BillTemplatePath as printing does, so the list cannot drift from the names
// used there. The 18 format-bearing kinds give 72 paths, the 2 split and assembly kinds give 4,
// and the other 36 kinds one each, 112 together.
QStringList AllBillTemplatePaths()
{
    QStringList paths;
    for (const PrintGroupInfo &info : groups()) {
        if (IsDocumentGroup(info.group))
            continue;
        for (const QString &kind : info.kinds) {
            if (info.formatBearing) {
                for (const char *digit : {"1", "2", "3", "4"})
                    paths << BillTemplatePath(kind, QLatin1String(digit));
            } else if (info.group == PrintGroup::SplitAssembly) {
                // A split or assembly bill is printed from two templates, one for each half.
                paths << BillTemplatePath(kind, {}, QStringLiteral("A")) << BillTemplatePath(kind, {}, QStringLiteral("B"));
            } else {
                // The empty format is never read here, since the group bears no format.
                paths << BillTemplatePath(kind, {});
            }
        }
    }
    return paths;
}
