/*
 * Ranks sales by a kind the user picks, such as its code and name titles describe, and shows
 * amounts, shares and totals. Fill stores the criteria under the result key, has the SellSort rows
 * computed for the current kind, then shows the sums and the grid. RankProcedure carries the kind
 * between the drop-down, the computation, the column titles and the lines window. Changing the
 * kind computes the ranking again from the stored criteria, while a new search goes through the
 * whole of Fill.
 */
#include "queries/UntSellSort.h"

#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/PrintRequest.h"
#include "core/ReportCriteria.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "platform/dataset/DataSet.h"
#include "queries/AnalysisLines.h"
#include "queries/SearchItem.h"
#include "queries/SellSort.h"
#include "queries/UntCorpQuerySell.h"
#include "queries/UntSearchItem.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

TFrmSellSort::TFrmSellSort(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
{
    setObjectName(QStringLiteral("FrmSellSort"));
    SetInitialOrder(QStringLiteral("ACode"));
    SetSortKeys({QStringLiteral("ACode")});
    SetResultTables({QStringLiteral("SellSort")});
    // The first two titles are left blank because they depend on the kind; ApplyKindTitles fills
    // them and so has to follow this call.
    SetColumnLayout({QString(), QString(), QStringLiteral("销售数量"), QStringLiteral("销售金额"), QStringLiteral("税额"),
                     QStringLiteral("价税合计"), QStringLiteral("销售比重(%)"), QStringLiteral("利润额"),
                     QStringLiteral("利润比重(%)")},
                    {60, 180, 100, 100, 90, 90, 100, 90, 90});
    ApplyKindTitles();
    if (DM)
        SetGridDataSet(&DM->QrySellSort);

    auto *kindRow = new QHBoxLayout;
    kindRow->addStretch();
    EditType = new QLineEdit(this);
    EditType->setObjectName(QStringLiteral("EditType"));
    EditType->setReadOnly(true);
    EditType->installEventFilter(this);
    ComboBoxType = new QComboBox(this);
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    ComboBoxType->setFixedWidth(24);
    // The entries are added in the order of RankingKinds, so ComboBoxTypeChange can use the box
    // index directly on that list.
    for (const SalesRanking &kind : RankingKinds())
        ComboBoxType->addItem(kind.item);
    // Adding entries to an empty box selects the first one, so the field starts with that kind's
    // text.
    EditType->setText(ComboBoxType->currentText());
    kindRow->addWidget(EditType);
    kindRow->addWidget(ComboBoxType);
    MainLayout->insertLayout(2, kindRow);
    // The activated signal comes from the user's choice alone, so filling the box above starts no
    // query. It also fires when the same kind is picked again, which computes the ranking anew.
    connect(ComboBoxType, &QComboBox::activated, this, &TFrmSellSort::ComboBoxTypeChange);

    PanelOrd = AddButton(QStringLiteral("模糊查询(&O)"), [this] { PanelOrdClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    PanelExit = AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    PanelHelp = AddButton(QStringLiteral("帮助(&H)"), [] { HelpContext(50802); });
    PanelPrint->setEnabled(PrintAvailable());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { DBGridDblClick(); });
}

bool TFrmSellSort::FormKeyDown(QKeyEvent *event)
{
    // Returns false in any case, so the key goes on to its normal handling.
    EditKeyToCombo(this, event->key(), event->modifiers());
    return false;
}

// Cancel returns before anything is shown, logged or computed. Otherwise the result key must be
// set before Fill, which works under it.
bool TFrmSellSort::OpenWithCriteria()
{
    if (!TFrmSearchItem::AskCriteria())
        return false;
    ShowCaption(QStringLiteral("销售排行榜"));
    ShowPeriod(ReportDateFrom, ReportDateTo);
    StartOperationLog(QStringLiteral("<查询> 销售排行榜"));
    SetResultKey(GetLocalComputerName());
    RunWithWait([this] { Fill(); });
    return true;
}

// The criteria come first because SellSortExec receives just the key and the kind. The totals and
// the grid both read the rows it writes.
void TFrmSellSort::Fill()
{
    GetSearchItemExec(DM->accountSet(), ResultKey(), CurrentReportCriteria(QStringLiteral("Sell")));
    SellSortExec(DM->accountSet(), ResultKey(), RankProcedure);
    ShowTotals();
    OpenGrid();
}

void TFrmSellSort::ShowTotals()
{
    const auto sums = DM->accountSet().select(
        QStringLiteral("SELECT SUM(Numb), SUM(PaymentForGoods), SUM(Tax), SUM(PaymentAndTax), SUM(Gain) "
                       "FROM SellSort WHERE ComputerName = ?"),
        {ResultKey()});
    // The sums have no GROUP BY, so one row comes back even for an empty ranking, with NULL in its
    // five columns.
    const QSqlRecord row = sums.front();
    // The two lines are kept as members because printing passes them on separately, while the
    // label joins them with a line break.
    SumLine1 = QStringLiteral("总计：数量总计 ") + FixedDecimalText(row.value(0), NumberLen)
        + QStringLiteral("  金额总计 ") + FixedDecimalText(row.value(1), MoneyLen) + QStringLiteral("  税额合计 ")
        + FixedDecimalText(row.value(2), MoneyLen);
    SumLine2 = QStringLiteral("价税总计 ") + FixedDecimalText(row.value(3), MoneyLen) + QStringLiteral("  利润总计 ")
        + FixedDecimalText(row.value(4), MoneyLen);
    LblSum->setText(SumLine1 + QStringLiteral("\n      ") + SumLine2);
}

// Takes the titles of the code and name columns from the entry for the current RankProcedure, so
// it must run again whenever that changes.
void TFrmSellSort::ApplyKindTitles()
{
    const SalesRanking &kind = RankingKindOf(RankProcedure);
    SetColumnTitle(0, kind.codeTitle);
    SetColumnTitle(1, kind.nameTitle);
}

// Quantity and amounts are rounded in the query and keep their own names through the aliases,
// which GridOpened and the sort order depend on. The two percentages are selected as stored.
QString TFrmSellSort::GridSql() const
{
    return QStringLiteral("SELECT ACode, AName, ") + RoundedSql(QStringLiteral("Numb"), NumberLen)
        + QStringLiteral(" AS Numb, ") + RoundedSql(QStringLiteral("PaymentForGoods"), MoneyLen)
        + QStringLiteral(" AS PaymentForGoods, ") + RoundedSql(QStringLiteral("Tax"), MoneyLen) + QStringLiteral(" AS Tax, ")
        + RoundedSql(QStringLiteral("PaymentAndTax"), MoneyLen)
        + QStringLiteral(" AS PaymentAndTax, PaymentAndTaxPercent, ") + RoundedSql(QStringLiteral("Gain"), MoneyLen)
        + QStringLiteral(" AS Gain, GainPercent FROM SellSort WHERE ComputerName = ?");
}

void TFrmSellSort::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    rows->fieldByName(QStringLiteral("Numb")).displayFormat = QtyFormat;
    for (const char *name : {"PaymentForGoods", "Tax", "PaymentAndTax", "Gain"})
        rows->fieldByName(QString::fromLatin1(name)).displayFormat = MoneyFormat;
    // The shares are cut to two decimals on display alone: a stored 12.345678 keeps its full value
    // in the dataset.
    for (const char *name : {"PaymentAndTaxPercent", "GainPercent"})
        rows->fieldByName(QString::fromLatin1(name)).displayFormat = QStringLiteral("0.00");
}

void TFrmSellSort::ComboBoxTypeChange(int index)
{
    // Guards the list access below, since the method can be handed -1 or an index past the last
    // kind.
    if (index < 0 || index >= RankingKinds().size())
        return;
    EditType->setText(RankingKinds().at(index).item);
    // Must change before ApplyKindTitles and SellSortExec, which both work from it.
    RankProcedure = RankingKinds().at(index).stem;
    ApplyKindTitles();
    // A new ranking starts in code order; the criteria stored under the key
    // stay as they are.
    SetInitialOrder(QStringLiteral("ACode"));
    RunWithWait([this] {
        // GetSearchItemExec is not repeated here, so criteria accepted elsewhere in the meantime
        // do not affect this ranking until the next Fill.
        SellSortExec(DM->accountSet(), ResultKey(), RankProcedure);
        OpenGrid();
    });
}

// Keeps the kind chosen in the drop-down and the key set by OpenWithCriteria; just the criteria,
// the period and the rows are renewed.
void TFrmSellSort::PanelOrdClick()
{
    if (!TFrmSearchItem::AskCriteria())
        return;
    ShowPeriod(ReportDateFrom, ReportDateTo);
    RunWithWait([this] { Fill(); });
}

void TFrmSellSort::PanelPrintClick()
{
    BasePrintRequest.SumText1 = SumLine1;
    BasePrintRequest.SumText2 = SumLine2;
    // Passes the kind as the user sees it in the field, not the internal RankProcedure.
    BasePrintRequest.RankingKind = EditType->text();
    OpenListPrint(QStringLiteral("SellSort"));
}

bool TFrmSellSort::eventFilter(QObject *watched, QEvent *event)
{
    // The field is read-only, so a double-click opens the list of kinds instead of selecting text.
    // Other events go to the base class, which may need them.
    if (watched == EditType && event->type() == QEvent::MouseButtonDblClick) {
        ComboBoxType->showPopup();
        return true;
    }
    return TFrmQueryBase::eventFilter(watched, event);
}

// Always returns a window, unlike a lookup that yields null on an empty list, so the double-click
// can run it without a test. The caller owns the result.
std::unique_ptr<TFrmCorpQuerySell> TFrmSellSort::PrepareLines()
{
    platform::DataSet *rows = GridDataSet();
    auto lines = std::make_unique<TFrmCorpQuerySell>(this);
    // Handing over the key and kind lets the lines window work on the same stored criteria and the
    // same grouping as this ranking.
    lines->QueryKey = ResultKey();
    lines->RankProcedure = RankProcedure;
    // An empty ranking opens the lines window with no code, which reads none.
    lines->RankCode = rows && rows->isActive() && !rows->isEmpty() ? rows->value(QStringLiteral("ACode")).toString()
                                                                   : QString();
    lines->DateFrom = ReportDateFrom;
    lines->DateTo = ReportDateTo;
    // Comes last, since the lines are read from the fields set above.
    lines->FormShow();
    return lines;
}

// The window is modal and is destroyed when this method returns.
void TFrmSellSort::DBGridDblClick()
{
    std::unique_ptr<TFrmCorpQuerySell> lines = PrepareLines();
    lines->exec();
}
