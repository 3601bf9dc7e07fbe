/*
 * Lists the cost lines of a single bill from rows the sales cost table has already computed, so
 * opening it calculates nothing anew. The opener sets the three bill fields and then calls
 * FormShow with its own result key. GridSql and GridParams combine that key with the bill fields
 * to select the lines.
 */
#include "queries/UntSellCostDetail.h"

#include "core/KvPanel.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "queries/AnalysisLines.h"

#include <QLabel>

TFrmSellCostDetail::TFrmSellCostDetail(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Dialog, parent)
{
    setObjectName(QStringLiteral("FrmSellCostDetail"));
    setWindowTitle(QStringLiteral("销售成本明细帐"));
    LblCaption->hide();
    LblDate->hide();
    LblSum->hide();
    SetInitialOrder(QStringLiteral("WareCode"));
    SetSortKeys({QStringLiteral("WareCode")});
    // Seven titles for eight selected columns: WareCode comes last without one and serves as the
    // sort key.
    SetColumnLayout({QStringLiteral("日期"), QStringLiteral("货品名称"), QStringLiteral("销售单价"),
                     QStringLiteral("成本单价"), QStringLiteral("销售数量"), QStringLiteral("销售毛利"),
                     QStringLiteral("客户")},
                    {70, 150, 80, 80, 80, 80, 100});
    if (DM)
        SetGridDataSet(&DM->QrySellCostDetail);
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    PanelExit = AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    PanelPrint->setEnabled(PrintAvailable());
}

void TFrmSellCostDetail::FormShow(const QString &resultKey)
{
    // The rows belong to the sales cost table, which removes them.
    SetResultKey(QString());
    // Kept apart from the base class's key, which was just emptied, so that GridParams can still
    // find the opener's rows. It must be set before OpenGrid asks for the parameters.
    m_key = resultKey;
    RunWithWait([this] { OpenGrid(); });
}

// Rounds the three prices in the query and gives them their plain names back, because GridOpened
// looks the fields up by those names.
QString TFrmSellCostDetail::GridSql() const
{
    return QStringLiteral("SELECT HappenDate, WareName, ") + RoundedSql(QStringLiteral("SellPrice"), MoneyLen)
        + QStringLiteral(" AS SellPrice, ") + RoundedSql(QStringLiteral("CostPrice"), MoneyLen)
        + QStringLiteral(" AS CostPrice, Numb, ") + RoundedSql(QStringLiteral("GainPrice"), MoneyLen)
        + QStringLiteral(" AS GainPrice, CorpName, WareCode FROM SellCostDetail WHERE ComputerName = ? "
                         "AND ListType = ? AND ListNo = ? AND EnterpriseID = ?");
}

// The values follow the placeholders in GridSql: key, bill type, bill number, shop. DetailUnitSign
// is compared with EnterpriseID.
QVariantList TFrmSellCostDetail::GridParams() const
{
    return {m_key, DetailListType, DetailListNo, DetailUnitSign};
}

void TFrmSellCostDetail::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    for (const char *name : {"SellPrice", "CostPrice", "GainPrice"})
        rows->fieldByName(QString::fromLatin1(name)).displayFormat = MoneyFormat;
    rows->fieldByName(QStringLiteral("Numb")).displayFormat = QtyFormat;
}

void TFrmSellCostDetail::PanelPrintClick()
{
    // The button is already disabled when printing is unavailable, but this method is public and
    // can be called without it.
    if (!PrintAvailable())
        return;
    // The lines print without a spreadsheet export.
    FormKind = QStringLiteral("SellCostDetail");
    // FormKind and PrintGrid are shared with the print window, so both are set before it opens.
    PrintGrid = nullptr;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
}
