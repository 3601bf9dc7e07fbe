/*
 * Computes the cost and gross profit of sales bills for the accepted criteria and lists them with
 * a totals line. The criteria dialog leaves its values in the report globals; Fill stores them
 * under the result key, has the SellCost rows computed from them, sums these and opens the grid.
 * The key must therefore be set before the first Fill, which OpenWithCriteria does, and the
 * repeated query reuses it. The current grid row then leads to the bill itself or to its cost
 * lines.
 */
#include "queries/UntSellCost.h"

#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "core/ReportCriteria.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "platform/dataset/DataSet.h"
#include "queries/BillView.h"
#include "queries/SearchItem.h"
#include "queries/SellCost.h"
#include "queries/UntSearchItem.h"
#include "queries/UntSellCostDetail.h"

#include <QLabel>
#include <QSqlRecord>
#include <QTableView>

TFrmSellCost::TFrmSellCost(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
{
    setObjectName(QStringLiteral("FrmSellCost"));
    SetInitialOrder(QStringLiteral("HappenDate"));
    // The same three columns identify a bill when it is opened or its cost lines are read.
    SetSortKeys({QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("EnterpriseID")});
    SetResultTables({QStringLiteral("SellCost"), QStringLiteral("SellCostDetail")});
    // Nine titles for the ten columns of GridSql, in the same order. EnterpriseID comes last
    // without a title; it is selected so that a row can name its bill in full.
    SetColumnLayout({QStringLiteral("店别"), QStringLiteral("日期"), QStringLiteral("单据类型"), QStringLiteral("单据号"),
                     QStringLiteral("摘要"), QStringLiteral("销售金额"), QStringLiteral("销售成本"),
                     QStringLiteral("销售毛利"), QStringLiteral("客户")},
                    {100, 70, 70, 70, 110, 70, 70, 70, 110});
    if (DM)
        SetGridDataSet(&DM->QrySellCost);
    PanelDetail = AddButton(QStringLiteral("成本明细帐(&D)"), [this] { PanelDetailClick(); });
    PanelOrd = AddButton(QStringLiteral("模糊查询(&O)"), [this] { PanelOrdClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    PanelExit = AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    PanelHelp = AddButton(QStringLiteral("帮助(&H)"), [] { HelpContext(50803); });
    PanelPrint->setEnabled(PrintAvailable());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { DBGridDblClick(); });
}

bool TFrmSellCost::OpenWithCriteria()
{
    // Cancel returns before the caption, the log entry and the result key are touched.
    if (!TFrmSearchItem::AskCriteria())
        return false;
    ShowCaption(QStringLiteral("货品销售成本表"));
    ShowPeriod(ReportDateFrom, ReportDateTo);
    StartOperationLog(QStringLiteral("<查询> 货品销售成本表"));
    // Must precede Fill, which writes and reads its rows under this key. The queries here match it
    // against the ComputerName column.
    SetResultKey(GetLocalComputerName());
    RunWithWait([this] { Fill(); });
    return true;
}

// The order matters: SellCostExec is given just the key, so the criteria must already be stored
// under it. The totals and the grid then read the rows it produced.
void TFrmSellCost::Fill()
{
    GetSearchItemExec(DM->accountSet(), ResultKey(), CurrentReportCriteria(QStringLiteral("Sell")));
    SellCostExec(DM->accountSet(), ResultKey());
    const auto sums = DM->accountSet().select(
        QStringLiteral("SELECT SUM(PaymentAndTaxSum), SUM(CostSum), SUM(GainSum) FROM SellCost WHERE ComputerName = ?"),
        {ResultKey()});
    // A SUM without GROUP BY returns one row even when no bill matches, so front() has a row to
    // read; its three values are then NULL.
    const QSqlRecord row = sums.front();
    LblSum->setText(QStringLiteral("总计：金额总计 ") + FixedDecimalText(row.value(0), MoneyLen)
                    + QStringLiteral("  成本总计 ") + FixedDecimalText(row.value(1), MoneyLen)
                    + QStringLiteral("  毛利总计 ") + FixedDecimalText(row.value(2), MoneyLen));
    OpenGrid();
}

QString TFrmSellCost::GridSql() const
{
    return QStringLiteral("SELECT FullName, HappenDate, ListType, ListNo, Docket, PaymentAndTaxSum, CostSum, GainSum, "
                          "CorpName, EnterpriseID FROM SellCost WHERE ComputerName = ?");
}

// Sets how the amounts are shown and leaves the values alone. The fields are looked up by name, so
// the names must match the columns in GridSql.
void TFrmSellCost::GridOpened()
{
    for (const char *name : {"PaymentAndTaxSum", "CostSum", "GainSum"})
        GridDataSet()->fieldByName(QString::fromLatin1(name)).displayFormat = MoneyFormat;
}

// Repeats the query under the key set by OpenWithCriteria, without a new caption or log entry.
// Cancel leaves the present list and period standing.
void TFrmSellCost::PanelOrdClick()
{
    if (!TFrmSearchItem::AskCriteria())
        return;
    ShowPeriod(ReportDateFrom, ReportDateTo);
    RunWithWait([this] { Fill(); });
}

void TFrmSellCost::PanelPrintClick()
{
    // Takes the label's text, so the printed totals are those of the last Fill.
    BasePrintRequest.SumText1 = LblSum->text();
    BasePrintRequest.BeginDateText = ReportDateFrom;
    BasePrintRequest.EndDateText = ReportDateTo;
    OpenListPrint(QStringLiteral("SellCost"));
}

void TFrmSellCost::DBGridDblClick()
{
    platform::DataSet *rows = GridDataSet();
    // Without a data module there is no dataset, and before the first Fill or with no matching
    // bills there is no current row to open.
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    OpenBillView(rows->value(QStringLiteral("ListType")).toString(), rows->value(QStringLiteral("ListNo")).toInt(),
                 rows->value(QStringLiteral("EnterpriseID")).toInt());
}

// Returns a window that has already read its lines, or null when there is no current row. The
// caller owns it; having this window as parent does no harm, since a deleted child leaves its
// parent's list.
std::unique_ptr<TFrmSellCostDetail> TFrmSellCost::PrepareDetail()
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return nullptr;
    auto detail = std::make_unique<TFrmSellCostDetail>(this);
    detail->DetailListType = rows->value(QStringLiteral("ListType")).toString();
    detail->DetailListNo = rows->value(QStringLiteral("ListNo")).toInt();
    detail->DetailUnitSign = rows->value(QStringLiteral("EnterpriseID")).toInt();
    // Comes after the three fields are set, because reading the lines uses them as query
    // parameters.
    detail->FormShow(ResultKey());
    return detail;
}

void TFrmSellCost::PanelDetailClick()
{
    // The window lives until the end of this statement, which exec() holds open until the user
    // closes it.
    if (const std::unique_ptr<TFrmSellCostDetail> detail = PrepareDetail())
        detail->exec();
}
