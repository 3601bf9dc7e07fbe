/*
 * Describes the whole main menu as one fixed, flat table and answers questions about it by item
 * number. The table is built once, on first use, and is not changed afterwards, so the lookup
 * index can keep plain pointers into it. Nesting is expressed through each row's parent number,
 * and walking those numbers upwards gives the menus that enclose an item. The remaining helpers
 * tell commands apart from menus and separators, and find the command whose window parameters name
 * a given FormKind. No start-up call is needed, because whichever function runs first triggers the
 * building of what it depends on.
 */
#include "core/MainMenuItems.h"

#include <QHash>

namespace {

// Values are matched to the MenuItemEntry fields by position, and {} gives an empty value, so a
// value moved to another position can still compile and mean something else. A parent of -1 marks
// a top menu; otherwise it is the number of a Menu row standing earlier in the list. Separators
// all use number -1, while the other numbers are unique and ascend, with gaps such as 924. Rows
// with an empty window class have open mode None. Parameters are Name=Value pairs joined by
// semicolons, which lets one class serve several items: 2 and 3 both use TFrmIndent and differ in
// BillListType.
QList<MenuItemEntry> buildItems()
{
    // One row per item, top menu by top menu, in the order they are shown.
    return {
        {0, -1, QStringLiteral("进货&J"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {1, 0, QStringLiteral("采购计划"), QStringLiteral("TFrmPlan"), MenuOpenMode::G, QStringLiteral("BillListType=CGJHD"), 0, {}, MenuSpecial::None, {}, {}},
        {2, 0, QStringLiteral("询价单"), QStringLiteral("TFrmIndent"), MenuOpenMode::G, QStringLiteral("BillListType=XJD"), 0, {}, MenuSpecial::None, {}, {}},
        {3, 0, QStringLiteral("采购订单"), QStringLiteral("TFrmIndent"), MenuOpenMode::G, QStringLiteral("BillListType=CGDD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 0, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {4, 0, QStringLiteral("进货单"), QStringLiteral("TFrmStockFade"), MenuOpenMode::G, QStringLiteral("BillListType=JHD"), 0, {}, MenuSpecial::None, {}, {}},
        {5, 0, QStringLiteral("进货退货单"), QStringLiteral("TFrmStockFade"), MenuOpenMode::G, QStringLiteral("BillListType=JHTHD"), 0, {}, MenuSpecial::None, {}, {}},
        {6, 0, QStringLiteral("直运进货"), QStringLiteral("TFrmStockFade"), MenuOpenMode::G, QStringLiteral("BillListType=ZYJHD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 0, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {7, 0, QStringLiteral("缺货登记单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=QHDJD"), 0, {}, MenuSpecial::None, {}, {}},
        {8, 0, QStringLiteral("缺货处理"), QStringLiteral("TFrmBillDispose"), MenuOpenMode::S, QStringLiteral("FormMode=30"), 0, {}, MenuSpecial::None, {}, {}},
        {100, -1, QStringLiteral("销售&X"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {101, 100, QStringLiteral("销售计划"), QStringLiteral("TFrmPlan"), MenuOpenMode::G, QStringLiteral("BillListType=XSJHD"), 0, {}, MenuSpecial::None, {}, {}},
        {102, 100, QStringLiteral("报价单"), QStringLiteral("TFrmIndent"), MenuOpenMode::G, QStringLiteral("BillListType=BJD"), 0, {}, MenuSpecial::None, {}, {}},
        {103, 100, QStringLiteral("销售订单"), QStringLiteral("TFrmIndent"), MenuOpenMode::G, QStringLiteral("BillListType=XSDD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 100, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {104, 100, QStringLiteral("销售单"), QStringLiteral("TFrmSellFade"), MenuOpenMode::G, QStringLiteral("BillListType=XSD"), 0, {}, MenuSpecial::None, {}, {}},
        {105, 100, QStringLiteral("销售退货单"), QStringLiteral("TFrmSellFade"), MenuOpenMode::G, QStringLiteral("BillListType=XSTHD"), 0, {}, MenuSpecial::None, {}, {}},
        {106, 100, QStringLiteral("直运销货"), QStringLiteral("TFrmSellFade"), MenuOpenMode::G, QStringLiteral("BillListType=ZYXSD"), 0, {}, MenuSpecial::None, {}, {}},
        {200, -1, QStringLiteral("库存管理&K"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {201, 200, QStringLiteral("同价调拨"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=TJDBD"), 0, {}, MenuSpecial::None, {}, {}},
        {202, 200, QStringLiteral("异价调拨"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=YJDBD"), 0, {}, MenuSpecial::None, {}, {}},
        {203, 200, QStringLiteral("成本调价"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=SPTJD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 200, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {204, 200, QStringLiteral("货品拆分"), QStringLiteral("TFrmJoin"), MenuOpenMode::G, QStringLiteral("BillListType=SPCFD"), 0, {}, MenuSpecial::None, {}, {}},
        {205, 200, QStringLiteral("货品组装"), QStringLiteral("TFrmJoin"), MenuOpenMode::G, QStringLiteral("BillListType=SPZZD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 200, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {206, 200, QStringLiteral("报损单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=BSD"), 0, {}, MenuSpecial::None, {}, {}},
        {207, 200, QStringLiteral("报溢单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=BYD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 200, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {208, 200, QStringLiteral("分店配货"), QStringLiteral("TFrmBillDispose"), MenuOpenMode::S, QStringLiteral("FormMode=31"), 0, {}, MenuSpecial::None, {}, {}},
        {300, -1, QStringLiteral("零售&L"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {301, 300, QStringLiteral("零售开单"), QStringLiteral("TFrmRetail"), MenuOpenMode::G, QStringLiteral("FormKind=Retail;RetailOrderKind=Retail;RetailViewMode=0"), 0, {}, MenuSpecial::None, {}, {}},
        {302, 300, QStringLiteral("零售退货"), QStringLiteral("TFrmRetail"), MenuOpenMode::G, QStringLiteral("FormKind=DisRetail;RetailOrderKind=DisRetail;RetailViewMode=0"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 300, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {303, 300, QStringLiteral("零售单查询"), QStringLiteral("TFrmRetailFind"), MenuOpenMode::G, QStringLiteral("FormKind=RetailFind"), 0, {}, MenuSpecial::RetailFind, {}, QStringLiteral("TFrmRetailList")},
        {304, 300, QStringLiteral("零售单汇总"), QStringLiteral("TFrmRetailList"), MenuOpenMode::G, QStringLiteral("FormKind=RetailCollect"), 0, {}, MenuSpecial::None, {}, {}},
        {305, 300, QStringLiteral("零售单清理"), QStringLiteral("TFrmRetailList"), MenuOpenMode::G, QStringLiteral("FormKind=RetailClear"), 0, {}, MenuSpecial::None, {}, {}},
        {500, -1, QStringLiteral("其他业务&Q"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {501, 500, QStringLiteral("委托代销"), QStringLiteral("TFrmTrust"), MenuOpenMode::G, QStringLiteral("BillListType=WTDXD"), 0, {}, MenuSpecial::None, {}, {}},
        {502, 500, QStringLiteral("委托代销退回"), QStringLiteral("TFrmTrust"), MenuOpenMode::G, QStringLiteral("BillListType=WTDXTHD"), 0, {}, MenuSpecial::None, {}, {}},
        {503, 500, QStringLiteral("委托结算单"), QStringLiteral("TFrmTrust"), MenuOpenMode::G, QStringLiteral("BillListType=WTJSD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 500, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {504, 500, QStringLiteral("受托代销"), QStringLiteral("TFrmTrust"), MenuOpenMode::G, QStringLiteral("BillListType=STDXD"), 0, {}, MenuSpecial::None, {}, {}},
        {505, 500, QStringLiteral("受托代销退回"), QStringLiteral("TFrmTrust"), MenuOpenMode::G, QStringLiteral("BillListType=STDXTHD"), 0, {}, MenuSpecial::None, {}, {}},
        {506, 500, QStringLiteral("受托结算单"), QStringLiteral("TFrmTrust"), MenuOpenMode::G, QStringLiteral("BillListType=STJSD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 500, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {507, 500, QStringLiteral("借入单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=JRD"), 0, {}, MenuSpecial::None, {}, {}},
        {508, 500, QStringLiteral("借入还出单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=JRHCD"), 0, {}, MenuSpecial::None, {}, {}},
        {509, 500, QStringLiteral("借入转进货"), QStringLiteral("TFrmStockFade"), MenuOpenMode::G, QStringLiteral("BillListType=JRZJHD"), 0, {}, MenuSpecial::None, {}, {}},
        {510, 500, QStringLiteral("借出单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=JCD"), 0, {}, MenuSpecial::None, {}, {}},
        {511, 500, QStringLiteral("借出还入单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=JCHRD"), 0, {}, MenuSpecial::None, {}, {}},
        {512, 500, QStringLiteral("借出转销售"), QStringLiteral("TFrmSellFade"), MenuOpenMode::G, QStringLiteral("BillListType=JCZXSD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 500, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {513, 500, QStringLiteral("捐赠单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=JZD"), 0, {}, MenuSpecial::None, {}, {}},
        {514, 500, QStringLiteral("受赠单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=SZD"), 0, {}, MenuSpecial::None, {}, {}},
        {515, 500, QStringLiteral("自用单"), QStringLiteral("TFrmBorrowLoan"), MenuOpenMode::G, QStringLiteral("BillListType=ZYD"), 0, {}, MenuSpecial::None, {}, {}},
        {600, -1, QStringLiteral("资金&Z"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {601, 600, QStringLiteral("收款单"), QStringLiteral("TFrmGetpayment"), MenuOpenMode::G, QStringLiteral("BillListType=SKD"), 0, {}, MenuSpecial::None, {}, {}},
        {602, 600, QStringLiteral("付款单"), QStringLiteral("TFrmGetpayment"), MenuOpenMode::G, QStringLiteral("BillListType=FKD"), 0, {}, MenuSpecial::None, {}, {}},
        {603, 600, QStringLiteral("预收单"), QStringLiteral("TFrmGetpayment"), MenuOpenMode::G, QStringLiteral("BillListType=YSD"), 0, {}, MenuSpecial::None, {}, {}},
        {604, 600, QStringLiteral("预付单"), QStringLiteral("TFrmGetpayment"), MenuOpenMode::G, QStringLiteral("BillListType=YFD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 600, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {605, 600, QStringLiteral("一般费用单"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=YBFYD"), 0, {}, MenuSpecial::None, {}, {}},
        {606, 600, QStringLiteral("现金费用单"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=XJFYD"), 0, {}, MenuSpecial::None, {}, {}},
        {607, 600, QStringLiteral("其他收入单"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=QTSRD"), 0, {}, MenuSpecial::None, {}, {}},
        {608, 600, QStringLiteral("待摊费用发生"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=DTFYFSD"), 0, {}, MenuSpecial::None, {}, {}},
        {609, 600, QStringLiteral("待摊费用摊销"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=DTFYTXD"), 0, {}, MenuSpecial::None, {}, {}},
        {610, 600, QStringLiteral("提现存款转帐单 "), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=TXCKZZD"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 600, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {611, 600, QStringLiteral("生成凭证"), QStringLiteral("TFrmCreateVoucher"), MenuOpenMode::G, {}, 3, QStringLiteral("<资金>生成凭证"), MenuSpecial::AskFirst, QStringLiteral("在生成凭证前，请到查询中查看库存状况！"), {}},
        {612, 600, QStringLiteral("凭证分类"), QStringLiteral("TFrmUpdateVoucher"), MenuOpenMode::G, {}, 0, {}, MenuSpecial::None, {}, {}},
        {-1, 600, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {613, 600, QStringLiteral("调帐"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {614, 613, QStringLiteral("应收帐款增加"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=YSZKZJD"), 0, {}, MenuSpecial::None, {}, {}},
        {615, 613, QStringLiteral("应收帐款减少"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=YSZKJSD"), 0, {}, MenuSpecial::None, {}, {}},
        {616, 613, QStringLiteral("应付帐款增加"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=YFZKZJD"), 0, {}, MenuSpecial::None, {}, {}},
        {617, 613, QStringLiteral("应付帐款减少"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=YFZKJSD"), 0, {}, MenuSpecial::None, {}, {}},
        {618, 613, QStringLiteral("资金增加"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=ZJZJD"), 0, {}, MenuSpecial::None, {}, {}},
        {619, 613, QStringLiteral("资金减少"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=ZJJSD"), 0, {}, MenuSpecial::None, {}, {}},
        {620, 613, QStringLiteral("收入转期初"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=SRZQCD"), 0, {}, MenuSpecial::None, {}, {}},
        {621, 613, QStringLiteral("费用转期初"), QStringLiteral("TFrmIncomeCost"), MenuOpenMode::G, QStringLiteral("BillListType=FYZQCD"), 0, {}, MenuSpecial::None, {}, {}},
        {700, -1, QStringLiteral("工固&D"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {701, 700, QStringLiteral("增工资表"), QStringLiteral("TFrmNewWages"), MenuOpenMode::S, QStringLiteral("FormMode=0"), 0, {}, MenuSpecial::None, {}, {}},
        {702, 700, QStringLiteral("录入工资"), QStringLiteral("TFrmWagesList"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {703, 700, QStringLiteral("人员调动"), QStringLiteral("TFrmPersonnelMove"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {-1, 700, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {704, 700, QStringLiteral("固资目录"), QStringLiteral("TFrmFixedList"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {705, 700, QStringLiteral("固资增加"), QStringLiteral("TFrmNewFixed"), MenuOpenMode::S, QStringLiteral("FormMode=0"), 0, {}, MenuSpecial::None, {}, {}},
        {706, 700, QStringLiteral("固资减少"), QStringLiteral("TFrmNewFixed"), MenuOpenMode::S, QStringLiteral("FormMode=1"), 0, {}, MenuSpecial::None, {}, {}},
        {707, 700, QStringLiteral("固资列表"), QStringLiteral("TFrmFixedCardL"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {708, 700, QStringLiteral("变动方式"), QStringLiteral("TFrmFixedMethod"), MenuOpenMode::S, QStringLiteral("FormMode=11"), 0, {}, MenuSpecial::None, {}, {}},
        {800, -1, QStringLiteral("查询&C"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {801, 800, QStringLiteral("草稿过帐"), QStringLiteral("TFrmBillFind"), MenuOpenMode::S, QStringLiteral("FormMode=21"), 0, {}, MenuSpecial::None, {}, {}},
        {802, 800, QStringLiteral("红字冲销"), QStringLiteral("TFrmBillFind"), MenuOpenMode::S, QStringLiteral("FormMode=22"), 0, {}, MenuSpecial::None, {}, {}},
        {803, 800, QStringLiteral("单据查询"), QStringLiteral("TFrmBillFind"), MenuOpenMode::S, QStringLiteral("FormMode=20"), 0, {}, MenuSpecial::None, {}, {}},
        {804, 800, QStringLiteral("单据统计"), QStringLiteral("TFrmBillStat"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {-1, 800, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {805, 800, QStringLiteral("回款统计"), QStringLiteral("TFrmStockFind"), MenuOpenMode::S, QStringLiteral("FormMode=0"), 0, {}, MenuSpecial::None, {}, {}},
        {806, 800, QStringLiteral("其他收入"), QStringLiteral("TFrmStockFind"), MenuOpenMode::S, QStringLiteral("FormMode=1"), 0, {}, MenuSpecial::None, {}, {}},
        {807, 800, QStringLiteral("费用支出"), QStringLiteral("TFrmStockFind"), MenuOpenMode::S, QStringLiteral("FormMode=2"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 800, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {808, 800, QStringLiteral("销售分析"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {809, 808, QStringLiteral("销售状况"), QStringLiteral("TFrmMonthSell"), MenuOpenMode::C, {}, 3, {}, MenuSpecial::None, {}, {}},
        {810, 808, QStringLiteral("销售排行榜"), QStringLiteral("TFrmSellSort"), MenuOpenMode::C, {}, 3, {}, MenuSpecial::AskFirst, QStringLiteral("查询销售排行榜前，请先查看库存状况！"), {}},
        {811, 808, QStringLiteral("货品成本表"), QStringLiteral("TFrmSellCost"), MenuOpenMode::C, {}, 3, {}, MenuSpecial::None, {}, {}},
        {812, 800, QStringLiteral("进货分析"), QStringLiteral("TFrmMonthStock"), MenuOpenMode::C, {}, 3, {}, MenuSpecial::None, {}, {}},
        {813, 800, QStringLiteral("往来对帐"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {814, 813, QStringLiteral("应收对帐"), QStringLiteral("TFrmStockFind"), MenuOpenMode::S, QStringLiteral("FormMode=3"), 0, {}, MenuSpecial::None, {}, {}},
        {815, 813, QStringLiteral("应付对帐"), QStringLiteral("TFrmStockFind"), MenuOpenMode::S, QStringLiteral("FormMode=4"), 0, {}, MenuSpecial::None, {}, {}},
        {816, 800, QStringLiteral("往来分析"), QStringLiteral("TFrmStockFind"), MenuOpenMode::S, QStringLiteral("FormMode=5"), 0, {}, MenuSpecial::None, {}, {}},
        {817, 800, QStringLiteral("客户价格跟踪"), QStringLiteral("TFrmFixedMethod"), MenuOpenMode::S, QStringLiteral("FormMode=12"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 800, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {818, 800, QStringLiteral("订单完成计划状况"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {819, 818, QStringLiteral("采购订单完成计划状况"), QStringLiteral("TFrmIndentPlanQuery"), MenuOpenMode::S, QStringLiteral("FormKind=StockIndentPlanQuery"), 0, {}, MenuSpecial::None, {}, {}},
        {820, 818, QStringLiteral("销售订单完成计划状况"), QStringLiteral("TFrmIndentPlanQuery"), MenuOpenMode::S, QStringLiteral("FormKind=SellIndentPlanQuery"), 0, {}, MenuSpecial::None, {}, {}},
        {821, 800, QStringLiteral("订单执行状况"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {822, 821, QStringLiteral("采购订单执行状况"), QStringLiteral("TFrmIndentPlanQuery"), MenuOpenMode::S, QStringLiteral("FormKind=StockIndentQuery"), 0, {}, MenuSpecial::None, {}, {}},
        {823, 821, QStringLiteral("销售订单执行状况"), QStringLiteral("TFrmIndentPlanQuery"), MenuOpenMode::S, QStringLiteral("FormKind=SellIndentQuery"), 0, {}, MenuSpecial::None, {}, {}},
        {824, 800, QStringLiteral("计划执行状况"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {825, 824, QStringLiteral("采购计划执行状况"), QStringLiteral("TFrmIndentPlanQuery"), MenuOpenMode::S, QStringLiteral("FormKind=StockPlanQuery"), 0, {}, MenuSpecial::None, {}, {}},
        {826, 824, QStringLiteral("销售计划执行状况"), QStringLiteral("TFrmIndentPlanQuery"), MenuOpenMode::S, QStringLiteral("FormKind=SellPlanQuery"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 800, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {827, 800, QStringLiteral("库存状况"), QStringLiteral("TFrmStoragestatus"), MenuOpenMode::G, QStringLiteral("FormKind=Storagestatus"), 0, {}, MenuSpecial::None, {}, {}},
        {828, 800, QStringLiteral("库存分布"), QStringLiteral("TFrmStockFind"), MenuOpenMode::S, QStringLiteral("FormMode=6"), 0, {}, MenuSpecial::None, {}, {}},
        {829, 800, QStringLiteral("库存报警"), QStringLiteral("TFrmValidWarn"), MenuOpenMode::S, QStringLiteral("FormKind=MaxMinWarn"), 0, {}, MenuSpecial::None, {}, {}},
        {830, 800, QStringLiteral("有效期报警"), QStringLiteral("TFrmValidWarn"), MenuOpenMode::S, QStringLiteral("FormKind=ValidWarn"), 0, {}, MenuSpecial::None, {}, {}},
        {831, 800, QStringLiteral("现金银行"), QStringLiteral("TFrmValidWarn"), MenuOpenMode::S, QStringLiteral("FormKind=CashBankWarn"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 800, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {832, 800, QStringLiteral("凭证查询"), QStringLiteral("TFrmQueryVoucher"), MenuOpenMode::G, {}, 3, QStringLiteral("<查询>凭证查询"), MenuSpecial::None, {}, {}},
        {900, -1, QStringLiteral("GSP管理&G"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {901, 900, QStringLiteral("健康状况汇总表"), QStringLiteral("TFrmGSPHealthExam"), MenuOpenMode::G, QStringLiteral("GspTitle=健康状况汇总表;GspType=HEC;GspKind=0"), 0, {}, MenuSpecial::None, {}, {}},
        {902, 900, QStringLiteral("药品管理"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {903, 902, QStringLiteral("商品经营审批表"), QStringLiteral("TFrmGSPExamApprove"), MenuOpenMode::G, QStringLiteral("GspTitle=商品经营审批表;GspType=MEA;GspKind=0"), 0, {}, MenuSpecial::None, {}, {}},
        {904, 902, QStringLiteral("商品质量查询登记表"), QStringLiteral("TFrmGSPHealthExam"), MenuOpenMode::G, QStringLiteral("GspTitle=商品质量查询登记表;GspType=MMQ;GspKind=1"), 0, {}, MenuSpecial::None, {}, {}},
        {905, 902, QStringLiteral("药品质量档案"), QStringLiteral("TFrmGSPMedicFile"), MenuOpenMode::G, QStringLiteral("GspTitle=药品质量档案;GspType=MQF;GspKind=0"), 0, {}, MenuSpecial::None, {}, {}},
        {906, 902, QStringLiteral("不合格商品报损审批表"), QStringLiteral("TFrmGSPExamApprove"), MenuOpenMode::G, QStringLiteral("GspTitle=不合格商品报损审批表;GspType=NMA;GspKind=1"), 0, {}, MenuSpecial::None, {}, {}},
        {907, 902, QStringLiteral("医药商品拒收报告单"), QStringLiteral("TFrmGSPMedicFile"), MenuOpenMode::G, QStringLiteral("GspTitle=医药商品拒收报告单;GspType=MRR;GspKind=1"), 0, {}, MenuSpecial::None, {}, {}},
        {908, 902, QStringLiteral("药品质量验收记录"), QStringLiteral("TFrmGSPMassAcceptNote"), MenuOpenMode::G, QStringLiteral("GspTitle=药品质量验收记录;GspType=QAN;GspKind=0"), 0, {}, MenuSpecial::None, {}, {}},
        {909, 902, QStringLiteral("注射剂澄明度检查记录"), QStringLiteral("TFrmGSPHealthExam"), MenuOpenMode::G, QStringLiteral("GspTitle=注射剂澄明度检查记录;GspType=ICC;GspKind=2"), 0, {}, MenuSpecial::None, {}, {}},
        {910, 902, QStringLiteral("化学试剂质量验收记录"), QStringLiteral("TFrmGSPMassAcceptNote"), MenuOpenMode::G, QStringLiteral("GspTitle=化学试剂质量验收记录;GspType=CRN;GspKind=1"), 0, {}, MenuSpecial::None, {}, {}},
        {911, 902, QStringLiteral("有效期、使用期药品催销表"), QStringLiteral("TFrmGSPMassAcceptNote"), MenuOpenMode::G, QStringLiteral("GspTitle=有效期、使用期药品催销表;GspType=UUT;GspKind=2"), 0, {}, MenuSpecial::None, {}, {}},
        {912, 902, QStringLiteral("销售退货通知单"), QStringLiteral("TFrmGSPVerifyTest"), MenuOpenMode::G, QStringLiteral("GspTitle=销售退货通知单;GspType=BWI;GspKind=2"), 0, {}, MenuSpecial::None, {}, {}},
        {913, 902, QStringLiteral("库存商品养护检查记录"), QStringLiteral("TFrmGSPHealthExam"), MenuOpenMode::G, QStringLiteral("GspTitle=库存商品养护检查记录;GspType=SCN;GspKind=3"), 0, {}, MenuSpecial::None, {}, {}},
        {914, 902, QStringLiteral("商品质量复检通知单"), QStringLiteral("TFrmGSPMedicFile"), MenuOpenMode::G, QStringLiteral("GspTitle=商品质量复检通知单;GspType=MQN;GspKind=3"), 0, {}, MenuSpecial::None, {}, {}},
        {915, 902, QStringLiteral("商品停售通知单"), QStringLiteral("TFrmGSPMedicFile"), MenuOpenMode::G, QStringLiteral("GspTitle=商品停售通知单;GspType=MSO;GspKind=2"), 0, {}, MenuSpecial::None, {}, {}},
        {916, 902, QStringLiteral("商品养护档案表"), QStringLiteral("TFrmGSPUpkeepFile"), MenuOpenMode::G, QStringLiteral("GspType=UKF"), 0, {}, MenuSpecial::None, {}, {}},
        {917, 902, QStringLiteral("商品质量信息反馈单"), QStringLiteral("TFrmGSPExamApprove"), MenuOpenMode::G, QStringLiteral("GspTitle=商品质量信息反馈单;GspType=IFB;GspKind=2"), 0, {}, MenuSpecial::None, {}, {}},
        {918, 902, QStringLiteral("信息传递反馈单"), QStringLiteral("TFrmGSPExamApprove"), MenuOpenMode::G, QStringLiteral("GspTitle=信息传递反馈单;GspType=TFB;GspKind=3"), 0, {}, MenuSpecial::None, {}, {}},
        {919, 902, QStringLiteral("购入进口药品验证申验表"), QStringLiteral("TFrmGSPVerifyTest"), MenuOpenMode::G, QStringLiteral("GspTitle=购入进口药品验证申请表;GspType=IVT;GspKind=0"), 0, {}, MenuSpecial::None, {}, {}},
        {920, 902, QStringLiteral("购入外地药品验证申验表"), QStringLiteral("TFrmGSPVerifyTest"), MenuOpenMode::G, QStringLiteral("GspTitle=购入外地药品验证申请表;GspType=OVT;GspKind=1"), 0, {}, MenuSpecial::None, {}, {}},
        {921, 902, QStringLiteral("不合格药品台帐"), QStringLiteral("TFrmGSPHealthExam"), MenuOpenMode::G, QStringLiteral("GspTitle=不合格药品台帐;GspType=DMA;GspKind=4"), 0, {}, MenuSpecial::None, {}, {}},
        {922, 902, QStringLiteral("进货商品退货登记台帐"), QStringLiteral("TFrmGSPBackAccount"), MenuOpenMode::G, QStringLiteral("GspTitle=进货商品退货登记台帐;GspType=JHTHD;GspKind=0"), 0, {}, MenuSpecial::None, {}, {}},
        {923, 902, QStringLiteral("销售退回商品台帐"), QStringLiteral("TFrmGSPBackAccount"), MenuOpenMode::G, QStringLiteral("GspTitle=销售退回商品台帐;GspType=XSTHD;GspKind=1"), 0, {}, MenuSpecial::None, {}, {}},
        {925, 900, QStringLiteral("医疗器械管理"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {926, 925, QStringLiteral("医疗器械质量验收记录"), QStringLiteral("TFrmGSPMassAcceptNote"), MenuOpenMode::G, QStringLiteral("GspTitle=医疗器械质量验收记录;GspType=MMA;GspKind=3"), 0, {}, MenuSpecial::None, {}, {}},
        {927, 925, QStringLiteral("玻璃仪器质量验收记录"), QStringLiteral("TFrmGSPMassAcceptNote"), MenuOpenMode::G, QStringLiteral("GspTitle=玻璃仪器质量验收记录;GspType=GAA;GspKind=4"), 0, {}, MenuSpecial::None, {}, {}},
        {928, 925, QStringLiteral("强制检定工作计量器具历史记录卡"), QStringLiteral("TFrmGSPGaugeCheckFile"), MenuOpenMode::G, QStringLiteral("GspType=GCF"), 0, {}, MenuSpecial::None, {}, {}},
        {929, 900, QStringLiteral("库房管理"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {930, 929, QStringLiteral("库外温湿度记录表"), QStringLiteral("TFrmGspStoreManage"), MenuOpenMode::G, QStringLiteral("NotebookPage=0;GspTitle=库外温湿度记录表;GspType=WWR"), 0, {}, MenuSpecial::None, {}, {}},
        {931, 929, QStringLiteral("养护设备使用记录"), QStringLiteral("TFrmGspStoreManage"), MenuOpenMode::G, QStringLiteral("NotebookPage=1;GspTitle=养护设备使用记录;GspType=MTR"), 0, {}, MenuSpecial::None, {}, {}},
        {1000, -1, QStringLiteral("初始化&S"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {1001, 1000, QStringLiteral("基础信息"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {1002, 1001, QStringLiteral("部门档案"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=Dept"), 0, {}, MenuSpecial::None, {}, {}},
        {1003, 1001, QStringLiteral("员工档案"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=Personnel"), 0, {}, MenuSpecial::None, {}, {}},
        {1004, 1001, QStringLiteral("币种汇率"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=Money"), 0, {}, MenuSpecial::None, {}, {}},
        {1005, 1001, QStringLiteral("摘要编码"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=Brief"), 0, {}, MenuSpecial::None, {}, {}},
        {1006, 1001, QStringLiteral("费用编码"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=Cost"), 0, {}, MenuSpecial::None, {}, {}},
        {1007, 1001, QStringLiteral("收入编码"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=Income"), 0, {}, MenuSpecial::None, {}, {}},
        {1008, 1001, QStringLiteral("收支方式"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=InOutMode"), 0, {}, MenuSpecial::None, {}, {}},
        {1009, 1001, QStringLiteral("凭证类别"), QStringLiteral("TFrmDept"), MenuOpenMode::S, QStringLiteral("FormKind=VoucherType"), 0, {}, MenuSpecial::None, {}, {}},
        {1010, 1000, QStringLiteral("仓库档案"), QStringLiteral("TFrmWare"), MenuOpenMode::S, QStringLiteral("FormKind=StoreRoom"), 0, {}, MenuSpecial::None, {}, {}},
        {1011, 1000, QStringLiteral("库存货品"), QStringLiteral("TFrmWare"), MenuOpenMode::S, QStringLiteral("FormKind=Ware"), 0, {}, MenuSpecial::None, {}, {}},
        {1012, 1000, QStringLiteral("单位档案"), QStringLiteral("TFrmWare"), MenuOpenMode::S, QStringLiteral("FormKind=Corp"), 0, {}, MenuSpecial::None, {}, {}},
        {1013, 1000, QStringLiteral("科目表"), QStringLiteral("TFrmWare"), MenuOpenMode::S, QStringLiteral("FormKind=Subject"), 0, {}, MenuSpecial::None, {}, {}},
        {-1, 1000, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {1014, 1000, QStringLiteral("个人所得税税率"), QStringLiteral("TFrmCess"), MenuOpenMode::S, QStringLiteral("FormKind=Cess"), 0, {}, MenuSpecial::None, {}, {}},
        {1015, 1000, QStringLiteral("期初建帐"), QStringLiteral("TFrmInitial"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1100, -1, QStringLiteral("系统管理&T"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {1101, 1100, QStringLiteral("启用系统"), QStringLiteral("TFrmSysActive"), MenuOpenMode::G, {}, 3, QStringLiteral("<系统管理>启用系统"), MenuSpecial::Activation, {}, {}},
        {1102, 1100, QStringLiteral("系统重建"), QStringLiteral("TFrmSysRebuild"), MenuOpenMode::S, {}, 3, QStringLiteral("<系统管理>系统重建"), MenuSpecial::None, {}, {}},
        {-1, 1100, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {1103, 1100, QStringLiteral("更换帐套"), QStringLiteral("TFrmChangeAccount"), MenuOpenMode::G, {}, 3, QStringLiteral("<系统管理>更换帐套"), MenuSpecial::ChangeAccount, {}, {}},
        {1104, 1100, QStringLiteral("更换操作员"), QStringLiteral("TFrmChangeInfo"), MenuOpenMode::G, QStringLiteral("NotebookPage=0;CaptionLabel=更换操作员;HelpContext=70302"), 3, QStringLiteral("<系统管理>更换操作员"), MenuSpecial::ChangeOperator, {}, {}},
        {1105, 1100, QStringLiteral("更换操作员口令"), QStringLiteral("TFrmChangePass"), MenuOpenMode::G, {}, 3, QStringLiteral("<系统管理>更换操作员口令"), MenuSpecial::ChangePassword, {}, {}},
        {1106, 1100, QStringLiteral("更换日期"), QStringLiteral("TFrmChangeInfo"), MenuOpenMode::G, QStringLiteral("NotebookPage=1;CaptionLabel=更换日期;HelpContext=70304"), 3, QStringLiteral("<系统管理>更换日期"), MenuSpecial::None, {}, {}},
        {-1, 1100, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {1107, 1100, QStringLiteral("系统参数设置"), QStringLiteral("TFrmSetParam"), MenuOpenMode::S, {}, 3, QStringLiteral("<系统管理>系统参数"), MenuSpecial::None, {}, {}},
        {1108, 1100, QStringLiteral("系统基本设置"), QStringLiteral("TFrmSetSys"), MenuOpenMode::S, {}, 3, QStringLiteral("<系统管理>基本设置"), MenuSpecial::None, {}, {}},
        {1109, 1100, QStringLiteral("总店分店设置"), QStringLiteral("TFrmShop"), MenuOpenMode::C, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1110, 1100, QStringLiteral("单据格式设置"), QStringLiteral("TFrmSetForm"), MenuOpenMode::S, {}, 3, QStringLiteral("<系统管理>单据格式设置"), MenuSpecial::None, {}, {}},
        {1111, 1100, QStringLiteral("权限设置"), QStringLiteral("TFrmSetRange"), MenuOpenMode::G, {}, 3, QStringLiteral("<系统管理>权限设置"), MenuSpecial::None, {}, {}},
        {-1, 1100, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {1112, 1100, QStringLiteral("货品价格调整"), QStringLiteral("TFrmChangePrice"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1113, 1100, QStringLiteral("配伍禁忌设置"), QStringLiteral("TFrmTaboo"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1114, 1100, QStringLiteral("数据维护"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {1115, 1114, QStringLiteral("数据转出"), QStringLiteral("TFrmDataOut"), MenuOpenMode::S, {}, 3, QStringLiteral("<系统管理>数据转出"), MenuSpecial::None, {}, {}},
        {1116, 1114, QStringLiteral("数据转入"), QStringLiteral("TFrmDataIn"), MenuOpenMode::S, {}, 3, QStringLiteral("<系统管理>数据转入"), MenuSpecial::None, {}, {}},
        {-1, 1100, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {1117, 1100, QStringLiteral("退出系统"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Exit, {}, {}},
        {1200, -1, QStringLiteral("辅助工具&F"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {1201, 1200, QStringLiteral("名片管理"), QStringLiteral("TFrmCardCase"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1202, 1200, QStringLiteral("记事本"), QStringLiteral("TFrmNotePad"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1203, 1200, QStringLiteral("事务提醒"), QStringLiteral("TFrmRemind"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1204, 1200, QStringLiteral("计算器"), QStringLiteral("TFrmCalc"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
        {1300, -1, QStringLiteral("帮助&H"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Menu, {}, {}},
        {1301, 1300, QStringLiteral("帮助内容"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Help, {}, {}},
        {-1, 1300, QStringLiteral("-"), {}, MenuOpenMode::None, {}, 0, {}, MenuSpecial::Separator, {}, {}},
        {1303, 1300, QStringLiteral("关于..."), QStringLiteral("TFrmAbout"), MenuOpenMode::S, {}, 0, {}, MenuSpecial::None, {}, {}},
    };
}

} // namespace

// Gives access to the shared table without copying it. The reference stays valid until static
// objects are destroyed at program exit, so callers may keep it or the address of a row in it.
// Because a parent row comes before its children, a menu can be built in one forward pass: when
// row 614 is reached, its parent 613 has already been seen, and so has 600 above that. Rows of one
// parent need not be adjacent: 812 belongs to 800 but follows 809 to 811, which belong to 808.
const QList<MenuItemEntry> &MainMenuItems()
{
    // A static inside the function is initialised on the first call, and C++ makes other threads
    // wait while that happens, so no caller sees a half-filled list. It also makes the function
    // usable from the static initialisers of other source files, where a global list might not
    // exist yet. The const matters too: adding or removing rows later could move the entries and
    // leave the pointers held by FindMenuItem dangling.
    static const QList<MenuItemEntry> items = buildItems();
    // This is the one list whose rows FindMenuItem points to. A caller that copies the list and
    // then alters its copy does not change what FindMenuItem, MenuAncestors or MasterFileCommand
    // see.
    return items;
}

// Looks a row up by its number through a hash, so the cost does not grow with the position in the
// menu. The result is null for a number that has no row, such as 400 or 924, and also for -1,
// since separators are left out of the index. Menus are found as well as commands: 613 returns the
// submenu row, so a caller about to run something should also ask IsMenuCommand. The pointer
// belongs to the shared table and must not be deleted.
const MenuItemEntry *FindMenuItem(int number)
{
    // The lambda is called on the spot, which lets the hash be filled in a loop and still be const
    // afterwards. It runs once, on the first lookup. Since it calls MainMenuItems, the table is
    // complete before the index is, and static objects are destroyed in reverse order, so the
    // index goes away before the rows it points to.
    static const QHash<int, const MenuItemEntry *> index = [] {
        // Maps an item number to the address of its row, not to a copy. QHash keeps one value per
        // key and insert replaces an earlier one, so if two rows were given the same number, the
        // later row would silently hide the earlier one from lookups, although both would still be
        // in the table. New rows therefore need a number of their own.
        QHash<int, const MenuItemEntry *> byNumber;
        // The loop variable has to be a reference, because its address is stored; with a copy, the
        // pointers would refer to a variable that is gone after each pass. Separators are skipped
        // because they share number -1. If they were inserted, each would replace the one before,
        // FindMenuItem(-1) would return the last separator, and MenuAncestors(-1) would answer
        // 1300 instead of an empty list.
        for (const MenuItemEntry &item : MainMenuItems())
            if (item.special != MenuSpecial::Separator)
                byNumber.insert(item.number, &item);
        // Returning the hash by value does not disturb the stored pointers, as they lead into the
        // menu table and not into the hash itself.
        return byNumber;
    }();
    // The second argument is what an unknown number yields, so a miss is an ordinary result that
    // callers must check for. The lookup adds nothing to the index. Number 0 is a real key, the
    // first top menu, and gives a valid pointer.
    return index.value(number, nullptr);
}

// Collects the numbers of the menus that enclose an item by following parent numbers upwards, one
// lookup per level. The item itself is not included. The nearest menu comes first and the top menu
// last: 614 gives 613 and then 600, while 1 gives just 0. A top menu has nothing above it and
// gives an empty list, which is also the answer for an unknown number, so the two cases cannot be
// told apart from the result alone.
QList<int> MenuAncestors(int number)
{
    // Stays empty unless the loop below finds at least one parent, so callers get an empty list
    // rather than an error for top menus, for unknown numbers and for -1.
    QList<int> ancestors;
    // May be null, which the loop condition checks before it reads the parent. A separator's own
    // parent cannot be found this way, because separators have no unique number to look up.
    const MenuItemEntry *item = FindMenuItem(number);
    // The walk ends at a top menu, whose parent is -1, or when a number has no row. The comparison
    // must include 0, since 0 is the number of the first top menu: with a test for greater than 0,
    // items 1 to 8 would appear to have no ancestor. The loop ends because each parent number in
    // the table is smaller than the number of its child. Rows that named each other as parent
    // would keep it running and the list growing, so that order has to be kept when rows are
    // added.
    while (item && item->parent >= 0) {
        // The parent is recorded before it is looked up, so its number is in the result even if no
        // row carries it; the walk then stops at the next check.
        ancestors << item->parent;
        // Moves up one level. For 614 the first pass stores 613 and moves to that row, the second
        // stores 600 and moves to the top menu, and the third check sees parent -1 and stops.
        item = FindMenuItem(item->parent);
    }
    // With the present table the list holds at most two numbers, because the deepest items sit in
    // a submenu of a top menu. Code that opens menus from the outside in must read it from the
    // end.
    return ancestors;
}

// Tells whether a row is something the user can trigger, as opposed to a row that holds other rows
// or draws a line. It looks at the row's special value alone, so it needs no lookup and works on
// any entry, including one that is not in the table. The position in the tree would not be enough
// to decide this: 612 and 613 both have parent 600, yet 612 is a command and 613 is a submenu.
bool IsMenuCommand(const MenuItemEntry &item)
{
    // The test names the two kinds that are not commands, so a value newly added to MenuSpecial
    // counts as a command unless it is excluded here. True does not promise a window: 1117 with
    // Exit and 1301 with Help are commands with an empty window class, so a caller has to deal
    // with those before it tries to open one. Testing for an empty class instead would wrongly
    // drop both.
    return item.special != MenuSpecial::Menu && item.special != MenuSpecial::Separator;
}

// Finds the menu command that opens the TFrmWare or TFrmDept window for a given FormKind value, so
// that other code can refer to the value and not to a menu number. Ware gives 1011, Corp gives
// 1012 and Personnel gives 1003. The answer is -1 when nothing matches. That cannot be confused
// with a separator's number, because separators have no window class and are passed over. The
// comparison is case-sensitive, so ware finds nothing.
int MasterFileCommand(const QString &formKind)
{
    // An empty value names no kind, so it is answered at once. Without this check the search text
    // would be a bare FormKind= and would match a row whose parameters held that name with nothing
    // after it.
    if (formKind.isEmpty())
        return -1;
    // Built once before the loop, in the same Name=Value form that the table uses, so that a row's
    // parameter can be compared as a whole. A formKind that itself contains a semicolon can never
    // match, because the row's parameters are cut at each semicolon first.
    const QString wanted = QStringLiteral("FormKind=") + formKind;
    // Rows are tried in menu order and the first match wins. The FormKind values of these two
    // classes are all different at present, so the order does not affect the result, but a
    // repeated value would make the later row unreachable through this function.
    for (const MenuItemEntry &item : MainMenuItems()) {
        // A row is skipped only when its class is neither of the two. The restriction is needed
        // because other windows use a FormKind parameter as well: 1014 has FormKind=Cess but opens
        // TFrmCess, so asking for Cess gives -1, and so does asking for ValidWarn, which belongs
        // to TFrmValidWarn. A further window class that should be found here has to be added to
        // this condition. Checking the class first also avoids splitting the parameters of
        // unrelated rows.
        if (item.windowClass != QLatin1String("TFrmWare") && item.windowClass != QLatin1String("TFrmDept"))
            continue;
        // Splitting first makes contains compare complete pairs, not parts of the text. For Ware
        // the row of 1011 yields the single piece FormKind=Ware, which is equal to the wanted
        // text, whereas War would match nothing even though it is the start of that piece. It also
        // lets FormKind stand anywhere among several pairs. Pieces are not trimmed, so a space
        // next to a semicolon or an equals sign in the table would prevent a match.
        if (item.parameters.split(QLatin1Char(';')).contains(wanted))
            return item.number;
    }
    // Reached when no row of the two classes carries the wanted pair. Passing this -1 on to
    // FindMenuItem is harmless and gives null, so a caller may check either result.
    return -1;
}
