/*
 * Finds what to print for a report key by walking one static table from top to bottom.
 * FindListPrintRow takes the first row that matches() accepts, copies its texts and statement, and
 * lets variantValue pick among several templates where the key alone does not settle the template.
 * The order of the rows is therefore part of the logic, and a row is never revisited once a later
 * test on it fails. AllListTemplateNames walks the same table, so a template added to a row is
 * listed there without further work.
 */
#include "printing/ListPrintKeys.h"

#include <QStringList>

#include <vector>

namespace {

// Lies outside the modes the rows use (0 to 5, 20 to 22 and 31), so it cannot be mistaken for one
// of them.
constexpr int AnyMode = -1;

// What else than the key a row tests; an empty text or AnyMode tests nothing.
enum class Variant { None, RankingKind, FirstCaption, AssetListKind };

// One possible value of the row's variant and the template it leads to. The value is compared
// whole, so it must be spelled exactly as the caller passes it.
struct TemplateChoice
{
    // UTF-8, because the ranking kinds are Chinese captions; the asset variants use digits such as
    // "2".
    const char *value;
    const char *name;
};

// One line of the table. The texts point at string literals and must be "" rather than null when
// unused, because matches() and AllListTemplateNames read their first character without a null
// check.
struct KeyRow
{
    const char *key;
    // Compared with the caller's formMode unless it is AnyMode. A key that lists only certain
    // modes has no row for the others, so "List" with mode 23 finds nothing.
    int mode;
    const char *detail;
    // Digits that tell the "WageList" reports apart; tested only when not empty.
    const char *reportKind;
    // A Chinese title that must equal the caller's. It is a condition for the match, unlike title
    // below, which is only handed back.
    const char *reportTitle;
    const char *caption;
    const char *dataSet;
    // None means that the dialog runs no statement of its own and the named dataset is printed as
    // it stands.
    ListStatement statement;
    // Empty for the rows whose template depends on the variant; FindListPrintRow then fills it
    // from templates.
    const char *templateName;
    const char *title;
    // This and templates come last and have defaults, so the ordinary rows can leave both out. A
    // row that sets one needs the other.
    Variant variant = Variant::None;
    std::vector<TemplateChoice> templates = {};
};

using S = ListStatement;

// The table is built on the first call and then shared, so the references and pointers taken from
// it stay valid for the rest of the run.
const std::vector<KeyRow> &rows()
{
    // Rows with the same key must differ in mode, detail, kind or title, or the earlier one hides
    // the later. "StockFind" with mode 5 has one row for "All" and one for "Detail"; any other
    // detail level matches neither, and nothing is selected.
    static const std::vector<KeyRow> table = {
        {"Taboo", AnyMode, "", "", "", "配伍禁忌", "QryGeneral", S::None, "BaseReport\\BaseTaboo.frf", "配伍禁忌"},
        {"RetailFind", AnyMode, "", "", "", "零售单查询", "QryRetailFind", S::None, "FindReport\\FindLSCX.frf", "零售查询"},
        {"Storagestatus", AnyMode, "", "", "", "库存状况", "QryStatus", S::None, "FindReport\\StatusKCZK.frf", "库存状况"},
        {"StorageList", AnyMode, "", "", "", "库存状况明细", "QryStorageList", S::None, "FindReport\\StatusKCZKMX.frf",
         "库存状况明细"},
        {"StockIndentPlanQuery", AnyMode, "All", "", "", "采购订单完成计划状况打印", "QryPlanQuery", S::None,
         "FindReport\\StatusCGDDWCJH.frf", "采购订单完成计划状况"},
        {"StockIndentPlanQuery", AnyMode, "Detail", "", "", "采购订单完成计划明细打印", "QryQueryDetail", S::None,
         "FindReport\\StatusCGDDWCJHMX.frf", "采购订单完成计划明细"},
        {"SellIndentPlanQuery", AnyMode, "All", "", "", "销售订单完成计划状况打印", "QryPlanQuery", S::None,
         "FindReport\\StatusCGDDWCJH.frf", "销售订单完成计划状况"},
        {"SellIndentPlanQuery", AnyMode, "Detail", "", "", "销售订单完成计划明细打印", "QryQueryDetail", S::None,
         "FindReport\\StatusCGDDWCJHMX.frf", "销售订单完成计划明细"},
        {"StockIndentQuery", AnyMode, "All", "", "", "采购订单执行状况打印", "QryIndentQuery", S::None,
         "FindReport\\StatusCGDDZX.frf", "采购订单执行状况"},
        {"StockIndentQuery", AnyMode, "Detail", "", "", "采购订单执行状况明细打印", "QryQueryDetail", S::None,
         "FindReport\\StatusCGDDWCJHMX.frf", "采购订单执行状况明细"},
        {"SellIndentQuery", AnyMode, "All", "", "", "销售订单执行状况打印", "QryIndentQuery", S::None,
         "FindReport\\StatusXSDDZX.frf", "销售订单执行状况"},
        {"SellIndentQuery", AnyMode, "Detail", "", "", "销售订单执行状况明细打印", "QryQueryDetail", S::None,
         "FindReport\\StatusCGDDWCJHMX.frf", "销售订单执行状况明细"},
        {"StockPlanQuery", AnyMode, "All", "", "", "采购计划执行状况打印", "QryPlanQuery", S::None,
         "FindReport\\StatusCGDDJHZX.frf", "采购计划执行状况"},
        {"StockPlanQuery", AnyMode, "Detail", "", "", "采购计划执行状况明细打印", "QryQueryDetail", S::None,
         "FindReport\\StatusCGDDWCJHMX.frf", "采购计划执行状况明细"},
        {"SellPlanQuery", AnyMode, "All", "", "", "销售计划执行状况打印", "QryPlanQuery", S::None,
         "FindReport\\StatusXSDDJHZX.frf", "销售计划执行状况"},
        {"SellPlanQuery", AnyMode, "Detail", "", "", "销售计划执行状况明细打印", "QryQueryDetail", S::None,
         "FindReport\\StatusCGDDWCJHMX.frf", "销售计划执行状况明细"},
        {"MonthStock", AnyMode, "", "", "", "进货分析打印", "QryGeneral", S::None, "FindReport\\AnalyzeYJHZK.frf", "进货分析"},
        {"StockDetail", AnyMode, "", "", "", "进货明细帐打印", "QryStockDetail", S::None, "FindReport\\AnalyzeJHMXZ.frf",
         "进货明细帐"},
        {"MonthSell", AnyMode, "", "", "", "销售状况打印", "QryGeneral", S::None, "FindReport\\AnalyzeYXSZK.frf", "销售状况"},
        {"SellDetail", AnyMode, "", "", "", "销售明细帐打印", "QrySellDetail", S::None, "FindReport\\AnalyzeXSMXZ.frf",
         "销售明细账"},
        {"SellSort", AnyMode, "", "", "", "销售排行榜打印", "QrySellSort", S::None, "", "销售排行榜", Variant::RankingKind,
         {{"货品排行榜", "FindReport\\AnalyzeSPPHB.frf"}, {"客户排行榜", "FindReport\\AnalyzeKHPHB.frf"},
          {"员工排行榜", "FindReport\\AnalyzeYGPHB.frf"}, {"仓库排行榜", "FindReport\\AnalyzeCKPHB.frf"}}},
        {"SellCost", AnyMode, "", "", "", "货品销售成本表打印", "QrySellCost", S::None, "FindReport\\AnalyzeSPXSCBB.frf",
         "货品销售成本表"},
        {"SellCostDetail", AnyMode, "", "", "", "销售成本明细帐打印", "QrySellCostDetail", S::None,
         "FindReport\\AnalyzeXSCBMXZ.frf", "销售成本明细帐"},
        {"CardList", AnyMode, "", "", "", "名片打印", "QryCard", S::None, "CardReport\\Card.frf", "名片"},
        {"StoreRoom", AnyMode, "", "", "", "基础信息打印", "QryStoreRoom", S::None, "BaseReport\\BaseCKDA.frf", "仓库档案"},
        {"Corp", AnyMode, "", "", "", "基础信息打印", "QryCorp", S::None, "BaseReport\\BaseDWDA.frf", "来往单位档案"},
        {"Ware", AnyMode, "", "", "", "基础信息打印", "QryWare", S::None, "BaseReport\\BaseKCSP.frf", "库存货品"},
        {"Subject", AnyMode, "", "", "", "基础信息打印", "QrySubject", S::None, "BaseReport\\BaseKMB.frf", "科目表"},
        {"Cess", AnyMode, "", "", "", "基础信息打印", "QryCess", S::None, "BaseReport\\BaseGRSDSSL.frf", "个人所得税税率"},
        {"Dept", AnyMode, "", "", "", "基础信息打印", "QryDept", S::None, "BaseReport\\BaseBMDA.frf", "部门档案"},
        {"Personnel", AnyMode, "", "", "", "基础信息打印", "QryPersonnel", S::None, "BaseReport\\BaseYGDA.frf", "员工档案"},
        {"Money", AnyMode, "", "", "", "基础信息打印", "QryDept", S::None, "BaseReport\\BaseBZHL.frf", "币种汇率"},
        {"Brief", AnyMode, "", "", "", "基础信息打印", "QryDept", S::None, "BaseReport\\BaseZYBM.frf", "摘要编码"},
        {"Cost", AnyMode, "", "", "", "基础信息打印", "QryDept", S::None, "BaseReport\\BaseFYBM.frf", "费用编码"},
        {"Income", AnyMode, "", "", "", "基础信息打印", "QryDept", S::None, "BaseReport\\BaseSRBM.frf", "收入编码"},
        {"InOutMode", AnyMode, "", "", "", "基础信息打印", "QryInOutMode", S::None, "BaseReport\\BaseSZFS.frf", "收支编码"},
        {"VoucherType", AnyMode, "", "", "", "基础信息打印", "QryVoucherType", S::None, "BaseReport\\BasePZLB.frf",
         "凭证类别"},
        {"StorageWare", AnyMode, "", "", "", "基础信息打印", "QryStorageWare", S::None, "BaseReport\\BaseQCKCSP.frf",
         "期初库存货品"},
        {"BorrowWare", AnyMode, "", "", "", "基础信息打印", "QryCorpWare", S::None, "BaseReport\\BaseQCJRSP.frf",
         "期初借入货品"},
        {"LoanWare", AnyMode, "", "", "", "基础信息打印", "QryCorpWare", S::None, "BaseReport\\BaseQCJCSP.frf",
         "期初借出货品"},
        {"OughtInOut", AnyMode, "", "", "", "基础信息打印", "QryInitial", S::None, "BaseReport\\BaseQCYSYF.frf",
         "期初应收应付"},
        {"FixedAssets", AnyMode, "", "", "", "基础信息打印", "QryInitial", S::None, "BaseReport\\BaseQCGDZC.frf",
         "期初固定资产"},
        {"CostWait", AnyMode, "", "", "", "基础信息打印", "QryInitial", S::None, "BaseReport\\BaseQCDTFY.frf",
         "期初待摊费用"},
        {"CashBank", AnyMode, "", "", "", "基础信息打印", "QryInitial", S::None, "BaseReport\\BaseQCXJYH.frf",
         "期初现金银行"},
        {"CorpList", AnyMode, "", "", "", "客户价格跟踪打印", "QryFixedList", S::None, "FindReport\\FindKHJGGZ.frf",
         "客户价格跟踪"},
        {"CashBankWarn", AnyMode, "", "", "", "现金银行打印", "QryCashBankWarn", S::None, "FindReport\\WarnXJYH.frf",
         "现金银行上下限报警"},
        {"ValidWarn", AnyMode, "", "", "", "有效期报警打印", "QryValidWarn", S::None, "FindReport\\WarnBZQBJ.frf",
         "库存货品有效期报警"},
        {"MaxMinWarn", AnyMode, "", "", "", "上下限报警打印", "QryValidWarn", S::None, "FindReport\\WarnSXXBJ.frf",
         "库存货品上下限报警"},
        {"List", 20, "", "", "", "单据查询打印", "QryBillFindBAK", S::None, "FindReport\\FindDJCX.frf", "单据查询"},
        {"List", 21, "", "", "", "草稿过账打印", "QryBillFind", S::None, "FindReport\\FindQDCXCG.frf", "草稿过账"},
        {"List", 22, "", "", "", "红字冲销打印", "QryBillFind", S::None, "FindReport\\FindQDCXHC.frf", "红字冲销"},
        {"StockFind", 31, "", "", "", "分店配货", "QryBillFindBAK", S::None, "FindReport\\FindFDPH.frf", "分店配货"},
        {"StockFind", 0, "", "", "", "回款统计打印", "QryStockFind", S::None, "FindReport\\FindHKTJ.frf", "回款统计"},
        {"StockFind", 1, "", "", "", "其他收入打印", "QryStockIn", S::None, "FindReport\\FindQTSR.frf", "其他收入"},
        {"StockFind", 2, "", "", "", "费用支出打印", "QryStockIn", S::None, "FindReport\\FindFYZC.frf", "费用支出"},
        {"StockFind", 3, "", "", "", "应收对帐打印", "QryComeGoList", S::None, "FindReport\\FindYSDZ.frf", "应收对帐"},
        {"StockFind", 4, "", "", "", "应付对帐打印", "QryComeGoList", S::None, "FindReport\\FindYFDZ.frf", "应付对帐"},
        {"StockFind", 5, "All", "", "", "往来分析打印", "QryGeneral", S::PartnerSummary, "FindReport\\FindWLFX.frf",
         "往来分析"},
        {"StockFind", 5, "Detail", "", "", "往来分析打印", "QryGeneral", S::PartnerDetail, "FindReport\\FindWLFXMX.frf",
         "往来分析"},
        {"BillDispose", AnyMode, "", "", "", "缺货单列表", "QryGeneral", S::CallerStatement,
         "FindReport\\StatusQHDCX.frf", "缺货单列表"},
        {"FixedReport", AnyMode, "", "", "", "固定资产打印", "QryFixedDep", S::None, "FixedWageReport\\GDZCZJJSB.frf",
         "固定资产折旧计算表"},
        // A title row wins over a kind row: they come first.
        {"WageList", AnyMode, "", "", "工资发放目录", "工资打印", "QryGeneral", S::PayListCatalogue,
         "FixedWageReport\\GZFFML.frf", "工资发放目录"},
        {"WageList", AnyMode, "", "", "固定资产列表", "固定资产打印", "QryGeneral", S::AssetCardList, "", "固定资产列表",
         Variant::AssetListKind,
         {{"1", "FixedWageReport\\GDZCLB.frf"}, {"2", "FixedWageReport\\GDZCLBJS.frf"}}},
        {"WageList", AnyMode, "", "3", "", "工资打印", "QryGeneral", S::PaySlips, "FixedWageReport\\GZT.frf", "工资条"},
        {"WageList", AnyMode, "", "2", "", "工资打印", "QryGeneral", S::PaySheet, "FixedWageReport\\GZFFB.frf", "工资发放表"},
        {"WageList", AnyMode, "", "8", "", "工资打印", "QryReport", S::None, "FixedWageReport\\GRSDSSBB.frf", "个人所得税"},
        {"WageList", AnyMode, "", "5", "", "工资打印", "QryGeneral", S::PaySummary, "FixedWageReport\\GZHZB.frf",
         "工资汇总表"},
        {"WageList", AnyMode, "", "1", "", "工资打印", "QryGeneral", S::CashDenomination, "FixedWageReport\\PKB.frf",
         "配款表"},
        {"WageList", AnyMode, "", "4", "", "固定资产打印", "QryRepFixed", S::None, "FixedWageReport\\GDZCQD.frf",
         "固定资产清单"},
        {"WageList", AnyMode, "", "7", "", "固定资产打印", "QryReport", S::None, "FixedWageReport\\GDZCBDQKYEB.frf",
         "固定资产变动情况余额表"},
        {"WageList", AnyMode, "", "6", "", "固定资产打印", "QryGeneral", S::AssetSummary, "", "固定资产汇总表",
         Variant::FirstCaption,
         {{"1", "FixedWageReport\\GDZCHZBA.frf"}, {"2", "FixedWageReport\\GDZCHZBB.frf"},
          {"3", "FixedWageReport\\GDZCHZBC.frf"}, {"4", "FixedWageReport\\GDZCHZBD.frf"}}},
        {"OneCardList", AnyMode, "", "", "", "", "", S::None, "CardReport\\OneCard.frf", "名片"},
    };
    return table;
}

// A row matches when its key is equal and each condition it sets holds; conditions left empty are
// skipped. With key "WageList", kind "3" and title "工资发放目录", the catalogue row accepts the choice
// because it leaves the kind empty, and as it stands before the kind "3" row, the catalogue is
// printed instead of the pay slips.
bool matches(const KeyRow &row, const ListPrintChoice &choice)
{
    if (choice.key != QLatin1String(row.key))
        return false;
    if (row.mode != AnyMode && choice.formMode != row.mode)
        return false;
    // The first character of an empty literal is the terminating zero, so this reads as "the row
    // sets a detail level".
    if (*row.detail && choice.detailLevel != QLatin1String(row.detail))
        return false;
    // Titles hold Chinese text and have to be decoded as UTF-8; reading them as Latin-1 would
    // never give an equal string. The key, detail and kind are plain ASCII, for which Latin-1 is
    // enough.
    if (*row.reportTitle && choice.reportTitle != QString::fromUtf8(row.reportTitle))
        return false;
    if (*row.reportKind && choice.reportKind != QLatin1String(row.reportKind))
        return false;
    return true;
}

// Brings the three kinds of variant to one text form so that a single loop can compare them with
// the table. The asset list kind is a number, so 2 becomes "2" and meets the entry for
// GDZCLBJS.frf.
QString variantValue(Variant variant, const ListPrintChoice &choice)
{
    switch (variant) {
    case Variant::RankingKind:
        return choice.rankingKind;
    case Variant::FirstCaption:
        return choice.firstCaption;
    case Variant::AssetListKind:
        return QString::number(choice.assetListKind);
    case Variant::None:
        break;
    }
    // Rows without a variant do not depend on this value, since FindListPrintRow returns them
    // before asking for it.
    return {};
}

} // namespace

// Stops at the first row that matches and decides everything from it. When that row's variant
// value is not listed, the later rows are not tried; what happens then depends on the kind of
// variant.
std::optional<ListPrintRow> FindListPrintRow(const ListPrintChoice &choice)
{
    // For key "SellSort" and ranking "客户排行榜", the only row of that key matches, its template is
    // still empty, and the second template entry supplies AnalyzeKHPHB.frf.
    for (const KeyRow &row : rows()) {
        if (!matches(row, choice))
            continue;
        // A complete answer for ordinary rows. For a row with a variant the template is empty at
        // this point and is set only when the loop below finds the value.
        ListPrintRow found{QString::fromUtf8(row.caption), QLatin1String(row.dataSet), row.statement,
                           QString::fromUtf8(row.templateName), QString::fromUtf8(row.title)};
        if (row.variant == Variant::None)
            return found;
        const QString value = variantValue(row.variant, choice);
        for (const TemplateChoice &t : row.templates) {
            // An exact comparison with no trimming or change of case.
            if (value == QString::fromUtf8(t.value)) {
                found.templateName = QString::fromUtf8(t.name);
                return found;
            }
        }
        // A ranking the table does not list selects nothing; an asset
        // summary grouping it does not list runs no statement.
        if (row.variant == Variant::RankingKind)
            return std::nullopt;
        // Grouping "5", for instance, still returns the caption and title but with an empty
        // template and no statement. ListStatementSql gives no text for such a grouping either, so
        // both sides agree.
        if (row.variant == Variant::FirstCaption)
            found.statement = ListStatement::None;
        // An asset list kind other than 1 or 2 ends here with its statement kept and the template
        // empty, so a caller must be ready for an empty template name.
        return found;
    }
    // Reached for an unknown key and also for a known key whose mode, detail, kind or title fits
    // none of its rows.
    return std::nullopt;
}

// Collects the names in table order, first the row's own and then those of its variants.
// Duplicates are dropped because rows share templates: StatusCGDDWCJHMX.frf serves six "Detail"
// rows but is returned once.
QStringList AllListTemplateNames()
{
    QStringList names;
    for (const KeyRow &row : rows()) {
        // Rows that leave the template to the variant have an empty name here, which must not get
        // into the list.
        if (*row.templateName && !names.contains(QString::fromUtf8(row.templateName)))
            names << QString::fromUtf8(row.templateName);
        for (const TemplateChoice &t : row.templates) {
            if (!names.contains(QString::fromUtf8(t.name)))
                names << QString::fromUtf8(t.name);
        }
    }
    return names;
}
