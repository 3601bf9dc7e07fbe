/*
 * Shows the bill lines of one ware in one shop, for sales or for purchases. One class serves both:
 * the side passed to the constructor picks the titles, dataset, table and quantity columns. The
 * opener sets the ware and shop, then calls FormShow, which opens the grid. The query text and its
 * values are built in separate methods from the same condition, so the two must stay in step. The
 * lines come straight from the ledger table, without a result key.
 */
#include "queries/UntSellDetail.h"

#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "core/ReportCriteria.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSet.h"
#include "queries/BillView.h"
#include "queries/SearchItem.h"

#include <QLabel>
#include <QTableView>

namespace {

// The ledger covers the range its caption names, in the bill state chosen.
SqlCondition LedgerCondition()
{
    // Takes just the dates and the bill state from the globals. The remembered shop and free-text
    // criteria are not copied, so they do not narrow the ledger.
    SearchItemRow range;
    range.dateFrom = ReportDateFrom;
    range.dateTo = ReportDateTo;
    // Uses the same default as the criteria dialog: no remembered state means Z, posted bills.
    range.billKind = SearchBillKind.isEmpty() ? QStringLiteral("Z") : SearchBillKind;
    // GridSql appends the condition's text directly after its own last test, so the text has to
    // bring its own leading AND.
    return SearchCriteria(range, QString());
}

} // namespace

TFrmWareLedger::TFrmWareLedger(AnalysisSide side, QWidget *parent)
    : TFrmQueryBase(WindowFamily::Dialog, parent)
    , m_side(side)
{
    // The side is known here because m_side is set in the initialiser list, before the body runs.
    setObjectName(isSales() ? QStringLiteral("FrmSellDetail") : QStringLiteral("FrmStockDetail"));
    LblCaption->hide();
    LblDate->hide();
    LblSum->hide();
    SetInitialOrder(QStringLiteral("HappenDate"));
    SetSortKeys({ QStringLiteral("ListNo") });
    // Thirteen titles in the order of the columns in GridSql, which selects EnterpriseID as a
    // fourteenth without a title. The two quantity titles mean out and back in for sales, in and
    // back out for purchases.
    SetColumnLayout({ QStringLiteral("店别"), QStringLiteral("日期"), QStringLiteral("单据名称"),
                        QStringLiteral("单据编号"), QStringLiteral("货品名称"), QStringLiteral("仓库"),
                        isSales() ? QStringLiteral("销售出库量") : QStringLiteral("进货入库量"),
                        isSales() ? QStringLiteral("退货入库量") : QStringLiteral("退货出库量"),
                        isSales() ? QStringLiteral("销售单价") : QStringLiteral("进货单价"),
                        isSales() ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), QStringLiteral("说明"),
                        QStringLiteral("经手人"), QStringLiteral("制单人") },
        { 100, 70, 80, 80, 150, 100, 80, 80, 80, 150, 150, 80, 80 });
    if (DM)
        SetGridDataSet(isSales() ? &DM->QrySellDetail : &DM->QryStockDetail);
    PanelShow = AddButton(QStringLiteral("查看单据(&S)"), [this] { PanelShowClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    PanelExit = AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    PanelPrint->setEnabled(PrintAvailable());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { DBGridDblClick(); });
}

void TFrmWareLedger::FormShow()
{
    RunWithWait([this] { OpenGrid(); });
}

QString TFrmWareLedger::GridSql() const
{
    const QString quantities = isSales() ? QStringLiteral("XSNum, XSTHNum") : QStringLiteral("JHNum, JHTHNum");
    // The first marker takes two column names at once, so both sides yield the same number of
    // columns in the same places. The question marks are left for GridParams.
    return QStringLiteral("SELECT FullName, HappenDate, ListType, ListNo, WareName, StoreRoomName, %1, Price, "
                          "CorpName, Docket, Clerk, Lister, EnterpriseID FROM %2 WHERE EnterpriseID = ? "
                          "AND WareCode = ?")
               .arg(quantities, isSales() ? QStringLiteral("SellDetail") : QStringLiteral("StockDetail"))
        + LedgerCondition().text;
}

QVariantList TFrmWareLedger::GridParams() const
{
    // Shop and ware come first because their placeholders stand first in GridSql; the condition's
    // values follow in its own order. A shop text that is not a number becomes 0.
    return QVariantList { LedgerUnitSign.toInt(), LedgerWareCode } + LedgerCondition().values;
}

void TFrmWareLedger::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    // Addressed by position because the names differ by side. Counting from 0, FullName is 0 and
    // StoreRoomName 5, so the two quantities are 6 and 7.
    rows->field(6).displayFormat = QtyFormat;
    rows->field(7).displayFormat = QtyFormat;
    rows->fieldByName(QStringLiteral("Price")).displayFormat = MoneyFormat;
}

void TFrmWareLedger::PanelPrintClick()
{
    BasePrintRequest.BeginDateText = ReportDateFrom;
    BasePrintRequest.EndDateText = ReportDateTo;
    OpenListPrint(isSales() ? QStringLiteral("SellDetail") : QStringLiteral("StockDetail"));
}

// Serves the button and the double-click alike. Bill type, number and shop together name the bill;
// with no current row nothing happens.
void TFrmWareLedger::PanelShowClick()
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    OpenBillView(rows->value(QStringLiteral("ListType")).toString(), rows->value(QStringLiteral("ListNo")).toInt(),
        rows->value(QStringLiteral("EnterpriseID")).toInt());
}
