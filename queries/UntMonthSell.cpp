/*
 * Computes quantity, average price and amounts per shop and ware, for sales or for purchases, and
 * shows them in the grid with a totals line. OpenWithCriteria sets the result key and runs Fill,
 * which writes rows to the table MonthSell under that key, sums them and calls OpenGrid; that
 * calls back GridSql and GridOpened. Rows of Type 'NoMonth' feed the grid and totals, rows of Type
 * 'Month' feed the chart. The side fixed in the constructor decides which calculation, columns,
 * captions and ledger are used.
 */
#include "queries/UntMonthSell.h"

#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "core/ReportCriteria.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "platform/dataset/DataSet.h"
#include "queries/MonthSell.h"
#include "queries/SearchItem.h"
#include "queries/UntSearchItem.h"
#include "queries/UntSellDetail.h"
#include "queries/UntTrace.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSqlRecord>
#include <QTableView>

namespace {

// Sales and purchases share this suffix: on a computer named PC1 the key of both is PC1_MonthSell.
const QString MonthSellKeySuffix = QStringLiteral("_MonthSell");

} // namespace

TFrmMonthAnalysis::TFrmMonthAnalysis(AnalysisSide side, QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
    , m_side(side)
{
    setObjectName(isSales() ? QStringLiteral("FrmMonthSell") : QStringLiteral("FrmMonthStock"));
    SetInitialOrder(QStringLiteral("WareCode"));
    // A ware can appear once per shop, so the code alone would not find the same row again after
    // the grid is read anew.
    SetSortKeys({QStringLiteral("WareCode"), QStringLiteral("EnterpriseID")});
    SetResultTables({QStringLiteral("MonthSell")});
    // Titles are matched to the fields of GridSql by position, so both must change together.
    // EnterpriseID comes last there and has no title, which keeps it out of sight but readable
    // from the row.
    if (isSales())
        SetColumnLayout({QStringLiteral("店别"), QStringLiteral("货品编码"), QStringLiteral("货品名称"),
                         QStringLiteral("销售数量"), QStringLiteral("销售均价"), QStringLiteral("销售金额")},
                        {125, 80, 120, 90, 90, 95});
    else
        SetColumnLayout({QStringLiteral("店别"), QStringLiteral("货品编码"), QStringLiteral("货品名称"),
                         QStringLiteral("进货数量"), QStringLiteral("进货均价"), QStringLiteral("进货金额"),
                         QStringLiteral("进货税额"), QStringLiteral("价税合计")},
                        {100, 70, 110, 65, 65, 75, 65, 75});
    if (DM)
        SetGridDataSet(&DM->QryGeneral);

    PanelNumberComp = AddButton(QStringLiteral("每月数量比较(&B)"), [this] { PanelCompClick(false); });
    PanelMoneyComp = AddButton(QStringLiteral("每月金额比较(&M)"), [this] { PanelCompClick(true); });
    PanelDetail = AddButton(QStringLiteral("货品明细帐目(&D)"), [this] { PanelDetailClick(); });
    PanelOrd = AddButton(QStringLiteral("模糊查询(&O)"), [this] { PanelOrdClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    PanelExit = AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    PanelHelp = AddButton(QStringLiteral("帮助(&H)"), [this] { HelpContext(isSales() ? 50801 : 509); });
    PanelPrint->setEnabled(PrintAvailable());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { PanelDetailClick(); });
}

// The key must be set before Fill, which writes and reads its rows by it, and done removes rows
// only for a key that is not empty. The result is true even if Fill failed, because RunWithWait
// has dealt with the failure by then.
bool TFrmMonthAnalysis::OpenWithCriteria()
{
    if (!TFrmSearchItem::AskCriteria())
        return false;
    ShowCaption(isSales() ? QStringLiteral("销售状况") : QStringLiteral("进货分析"));
    ShowPeriod(ReportDateFrom, ReportDateTo);
    StartOperationLog(isSales() ? QStringLiteral("<查询> 销售状况") : QStringLiteral("<查询> 进货分析"));
    SetResultKey(GetLocalComputerName() + MonthSellKeySuffix);
    RunWithWait([this] { Fill(); });
    return true;
}

// Runs again for each new set of criteria under the same key. OpenGrid stands last because it
// reads the rows the calculation has written.
void TFrmMonthAnalysis::Fill()
{
    platform::db::Connection &db = DM->accountSet();
    GetSearchItemExec(db, ResultKey(), CurrentReportCriteria(isSales() ? QStringLiteral("Sell") : QStringLiteral("Stock")));
    if (isSales())
        MonthSellExec(db, ResultKey());
    else
        MonthStockExec(db, ResultKey());

    // The period rows lie in the same table under the same key; without the Type condition they
    // would be added to the totals as well.
    const auto sums = db.select(QStringLiteral("SELECT SUM(Numb), SUM(PaymentForGoods), SUM(Tax), SUM(PaymentAndTax) "
                                               "FROM MonthSell WHERE ComputerName = ? AND Type = 'NoMonth'"),
                                {ResultKey()});
    // SUM over no rows gives nulls, and an empty record gives invalid values; FixedDecimalText
    // turns both into zero.
    const QSqlRecord row = sums.empty() ? QSqlRecord() : sums.front();
    const QString quantity = FixedDecimalText(row.value(0), NumberLen);
    // Sales show PaymentAndTax (index 3) as their amount, while purchases show PaymentForGoods
    // (1), Tax (2) and PaymentAndTax (3) separately.
    if (isSales())
        LblSum->setText(QStringLiteral("总计：数量总计 ") + quantity + QStringLiteral("  金额总计 ")
                        + FixedDecimalText(row.value(3), MoneyLen));
    else
        LblSum->setText(QStringLiteral("总计：数量总计 ") + quantity + QStringLiteral("  金额总计 ")
                        + FixedDecimalText(row.value(1), MoneyLen) + QStringLiteral("  税额合计 ")
                        + FixedDecimalText(row.value(2), MoneyLen) + QStringLiteral("  价税总计 ")
                        + FixedDecimalText(row.value(3), MoneyLen));
    OpenGrid();
}

// Has one placeholder, filled by the base's GridParams with the result key, and leaves out ORDER
// BY, which OpenGrid appends.
QString TFrmMonthAnalysis::GridSql() const
{
    const QString money = isSales() ? QString()
                                    : RoundedSql(QStringLiteral("PaymentForGoods"), MoneyLen)
            + QStringLiteral(" AS PaymentForGoods, ") + RoundedSql(QStringLiteral("Tax"), MoneyLen)
            + QStringLiteral(" AS Tax, ");
    // The aliases give the rounded expressions their plain field names back, which GridOpened and
    // sorting by a title rely on.
    return QStringLiteral("SELECT FullName, WareCode, WareName, ") + RoundedSql(QStringLiteral("Numb"), NumberLen)
        + QStringLiteral(" AS Numb, ") + RoundedSql(QStringLiteral("AverPrice"), MoneyLen) + QStringLiteral(" AS AverPrice, ")
        + money + RoundedSql(QStringLiteral("PaymentAndTax"), MoneyLen)
        + QStringLiteral(" AS PaymentAndTax, EnterpriseID FROM MonthSell WHERE ComputerName = ? AND Type = 'NoMonth'");
}

void TFrmMonthAnalysis::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    rows->fieldByName(QStringLiteral("Numb")).displayFormat = QtyFormat;
    // findField is used here because the sales query has no PaymentForGoods or Tax; a missing
    // field is passed over.
    for (const char *name : {"AverPrice", "PaymentForGoods", "Tax", "PaymentAndTax"})
        if (platform::Field *field = rows->findField(QString::fromLatin1(name)))
            field->displayFormat = MoneyFormat;
}

// Cancel leaves the shown rows as they are. Otherwise Fill reuses the key set by OpenWithCriteria,
// and no second log entry is started.
void TFrmMonthAnalysis::PanelOrdClick()
{
    if (!TFrmSearchItem::AskCriteria())
        return;
    ShowPeriod(ReportDateFrom, ReportDateTo);
    RunWithWait([this] { Fill(); });
}

void TFrmMonthAnalysis::PanelPrintClick()
{
    // The request has to be complete before OpenListPrint, which opens the print window within the
    // call.
    BasePrintRequest.SumText1 = LblSum->text();
    BasePrintRequest.BeginDateText = ReportDateFrom;
    BasePrintRequest.EndDateText = ReportDateTo;
    OpenListPrint(isSales() ? QStringLiteral("MonthSell") : QStringLiteral("MonthStock"));
}

std::unique_ptr<TFrmWareLedger> TFrmMonthAnalysis::PrepareLedger()
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return nullptr;
    // The unique_ptr owns the dialog although this window is its Qt parent: a deleted child leaves
    // its parent's list, so it is not deleted twice.
    std::unique_ptr<TFrmWareLedger> ledger;
    if (isSales())
        ledger = std::make_unique<TFrmSellDetail>(this);
    else
        ledger = std::make_unique<TFrmStockDetail>(this);
    ledger->setWindowTitle((isSales() ? QStringLiteral("销售明细帐(从") : QStringLiteral("进货明细帐(从")) + ReportDateFrom
                           + QStringLiteral("到") + ReportDateTo + QStringLiteral(")"));
    // Ware and shop come from the grid's current row and must be set before FormShow prepares the
    // ledger.
    ledger->LedgerWareCode = rows->value(QStringLiteral("WareCode")).toString();
    ledger->LedgerUnitSign = rows->value(QStringLiteral("EnterpriseID")).toString();
    ledger->FormShow();
    return ledger;
}

void TFrmMonthAnalysis::PanelDetailClick()
{
    // The ledger lives until exec returns and is destroyed at the end of the if; on an empty grid
    // nothing opens.
    if (const std::unique_ptr<TFrmWareLedger> ledger = PrepareLedger())
        ledger->exec();
}


// Calculates nothing itself: it reads the 'Month' rows that the last Fill left under the key.
std::unique_ptr<TFrmTrace> TFrmMonthAnalysis::PrepareComparison(bool amount)
{
    platform::DataSet *rows = GridDataSet();
    const bool any = rows && rows->isActive() && !rows->isEmpty();
    // An empty grid charts no rows: no shop has the id -1.
    const QVariant shop = any ? QVariant(rows->value(QStringLiteral("EnterpriseID")).toInt()) : QVariant(-1);
    const QString ware = any ? rows->value(QStringLiteral("WareCode")).toString() : QString();
    platform::DataSet &months = DM->QrySellCompMonth;
    months.close();
    // Sorting goes by the two numbers, not by XLabel: as text, 2023-10 would come before 2023-2.
    // The values follow the order of the placeholders: shop, ware, key.
    months.setSql(QStringLiteral("SELECT CAST(PeriodYear AS VARCHAR(10)) || '-' || CAST(PeriodNumber AS VARCHAR(10)) "
                                 "AS XLabel, PeriodYear, PeriodNumber, Numb, PaymentAndTax, WareName FROM MonthSell "
                                 "WHERE Type = 'Month' AND EnterpriseID = ? AND WareCode = ? AND ComputerName = ? "
                                 "ORDER BY PeriodYear, PeriodNumber"),
                  {shop, ware, ResultKey()});
    months.open();
    months.first();
    const QString wareName = months.isEmpty() ? QString() : months.value(QStringLiteral("WareName")).toString();
    auto chart = std::make_unique<TFrmTrace>(this);
    chart->ChartKind = TracePrepared;
    // The chart only points to DM's dataset, so that must stay open and unchanged while the chart
    // is in use.
    chart->ChartDataSet = &months;
    chart->ChartTitle = wareName + (amount ? QStringLiteral(" 每月金额比较") : QStringLiteral(" 每月数量比较"));
    chart->LabelField = QStringLiteral("XLabel");
    chart->PositionField = QStringLiteral("PeriodNumber");
    chart->ValueField = amount ? QStringLiteral("PaymentAndTax") : QStringLiteral("Numb");
    return chart;
}

void TFrmMonthAnalysis::PanelCompClick(bool amount)
{
    std::unique_ptr<TFrmTrace> chart;
    // The chart is shown only after RunWithWait has returned; inside it the wait notice would stay
    // up and this window disabled for as long as the chart is open.
    if (RunWithWait([this, amount, &chart] { chart = PrepareComparison(amount); }) && chart)
        chart->exec();
}
