/*
 * One window shows one of three warning lists, expiring batches, stock limits or cash and bank
 * balances, and nearly every method branches on the kind that the constructor takes from the
 * global FormKind. FormShow runs Fill, which has the functions of queries/Warnings.h refresh the
 * kind's table, and then opens the grid on that table. GridSql and GridParams must agree in the
 * order of their placeholders, and both end with the current filter, WhereText. The buttons change
 * the filter, the flags or the limits and then reopen the grid.
 */
#include "queries/UntValidWarn.h"

#include "core/BillCriteria.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PrintRequest.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "masterdata/UntDuty.h"
#include "platform/dataset/DataSet.h"
#include "queries/Warnings.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

const QString Expiry = QStringLiteral("ValidWarn");
const QString StockLimits = QStringLiteral("MaxMinWarn");
const QString CashBank = QStringLiteral("CashBankWarn");

// A flag column shows as the warning mark or nothing; the flag itself
// follows the shown columns, for the print.
QString mark(const QString &column)
{
    // Both places take the same column: MaxWarn gives CASE WHEN MaxWarn = 1 THEN '▲' ELSE '' END
    // AS MaxWarnMark. A NULL flag falls to ELSE and shows nothing.
    return QStringLiteral("CASE WHEN %1 = 1 THEN '▲' ELSE '' END AS %1Mark").arg(column);
}

} // namespace

// The kind is copied because FormKind is shared with other windows and can change while this one
// is open.
TFrmValidWarn::TFrmValidWarn(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
    , m_kind(FormKind)
{
    setObjectName(QStringLiteral("FrmValidWarn"));
    ReferenceDate = LoginDate;
    if (m_kind == StockLimits) {
        ShowCaption(QStringLiteral("库存货品数量上下限报警"));
        SetColumnLayout({ QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("仓库编码"),
                            QStringLiteral("仓库名称"), QStringLiteral("库存余量"), QStringLiteral("库存上限"),
                            QStringLiteral("库存下限"), QStringLiteral("上限报警"), QStringLiteral("下限报警") },
            { 75, 120, 75, 90, 60, 65, 65, 60, 60 });
        SetInitialOrder(QStringLiteral("WareCode, StoreRoomCode"));
        SetSortKeys({ QStringLiteral("SelectID") });
        // Several rows can be chosen, so that one answer of the limit dialog covers them all;
        // ChosenSelectIds reads the selection.
        DBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    } else if (m_kind == CashBank) {
        ShowCaption(QStringLiteral("现金银行"));
        SetColumnLayout({ QStringLiteral("科目编码"), QStringLiteral("科目名称"), QStringLiteral("剩余金额"),
                            QStringLiteral("上限金额"), QStringLiteral("下限金额"), QStringLiteral("上限报警"),
                            QStringLiteral("下限报警") },
            { 100, 100, 100, 90, 90, 65, 65 });
        SetInitialOrder(QStringLiteral("SubjectCode"));
        SetSortKeys({ QStringLiteral("SubjectCode") });
    } else {
        // An empty or unknown FormKind ends here as well. Setting m_kind makes the later
        // comparisons with Expiry hold for it.
        m_kind = Expiry;
        ShowCaption(QStringLiteral("库存货品有效期查询"));
        SetColumnLayout({ QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("仓库编码"),
                            QStringLiteral("仓库名称"), QStringLiteral("批号"), QStringLiteral("库存余量"),
                            QStringLiteral("失效日期"), QStringLiteral("有效期警告") },
            { 80, 120, 80, 80, 80, 70, 80, 70 });
        SetInitialOrder(QStringLiteral("WareCode, StoreRoomCode, BatchNo"));
    }
    // Cash and bank have a dataset of their own, while the expiry and stock-limit lists share
    // QryValidWarn.
    if (DM)
        SetGridDataSet(m_kind == CashBank ? &DM->QryCashBankWarn : &DM->QryValidWarn);
    LblDate->hide();
    LblSumMoney = LblSum;
    LblSumMoney->setStyleSheet(QStringLiteral("color: red"));
    LblSumMoney->hide();
    // One button does two jobs: it picks a date for the expiry list and sets limits for the other
    // two. PanelDateClick makes the same split.
    PanelDate = AddButton(m_kind == Expiry ? QStringLiteral("指定日期(&C)") : QStringLiteral("上下限设定(&C)"),
        [this] { PanelDateClick(); });
    PanelOrd = AddButton(QStringLiteral("模糊查询(&O)"), [this] { PanelOrdClick(); });
    PanelFur = AddButton(QStringLiteral("恢复(&F)"), [this] { PanelFurClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    const int help = m_kind == Expiry ? 519 : m_kind == StockLimits ? 518 : 520;
    AddButton(QStringLiteral("帮助(&H)"), [help] { HelpContext(help); });
    PanelPrint->setEnabled(PrintAvailable());
    // The expiry and stock-limit criteria come from the bill criteria dialog;
    // without it the button stays disabled.
    PanelOrd->setEnabled(m_kind == CashBank || WindowRegistry::isRegistered(QStringLiteral("TFrmBlurQue")));
    // The date is asked for in the print dialog, so the button depends on it just as printing
    // does.
    if (m_kind == Expiry)
        PanelDate->setEnabled(PrintAvailable());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_kind == CashBank)
            SetCashBankLimitsClick();
    });
}

bool TFrmValidWarn::FormShow()
{
    StartOperationLog(m_kind == Expiry ? QStringLiteral("<查询>有效期报警")
            : m_kind == StockLimits    ? QStringLiteral("<查询>库存报警")
                                       : QStringLiteral("<查询>现金银行"));
    // The key must be set before Fill runs, since the expiry and cash rows are written and read
    // under it. It keeps the rows of one computer apart from those of another.
    SetResultKey(GetLocalComputerName());
    // The stock-limit kind names no result tables: MaxMinWarn has no computer column, and its rows
    // hold limits that must outlast the window.
    if (m_kind == Expiry)
        SetResultTables({ QStringLiteral("ValidWarn") });
    else if (m_kind == CashBank)
        SetResultTables({ QStringLiteral("CashBankWarn"), QStringLiteral("TblInOutMoneyFz") });
    return RunWithWait([this] { Fill(); });
}

void TFrmValidWarn::Fill()
{
    if (m_kind == Expiry) {
        ValidWarnExec(DM->accountSet(), ResultKey(), ReferenceDate);
    } else if (m_kind == StockLimits) {
        FillStockLimitRows(DM->accountSet());
    } else {
        CashBankWarnExec(DM->accountSet(), ResultKey());
        // The total covers all the accounts of this computer's result and ignores WhereText.
        // Filtering the grid later leaves the label unchanged.
        const QVariant sum = DM->accountSet().scalar(
            QStringLiteral("SELECT SUM(MoneySum) FROM CashBankWarn WHERE ComputerName = ?"), { ResultKey() });
        LblSumMoney->setText(
            QStringLiteral("现金银行余额总计：") + FixedDecimalText(sum, MoneyLen) + QStringLiteral("元"));
        LblSumMoney->show();
    }
    OpenGrid();
}

// Each query lists the shown columns first, in the order of the titles given to SetColumnLayout,
// and the raw flags after them. It ends inside a WHERE clause, so WhereText.text must be empty or
// go on with AND; for stock limits the test on WareCode provides that clause. The cash query turns
// a limit of 0 into NULL, so that an unset limit does not show as an amount.
QString TFrmValidWarn::GridSql() const
{
    if (m_kind == StockLimits)
        return QStringLiteral("SELECT WareCode, WareName, StoreRoomCode, StoreRoomName, LeftNumb, MaxNumber, MinNumber, ")
            + mark(QStringLiteral("MaxWarn")) + QStringLiteral(", ") + mark(QStringLiteral("MinWarn"))
            + QStringLiteral(", SelectID, MaxWarn, MinWarn FROM MaxMinWarn WHERE WareCode <> ''") + WhereText.text;
    if (m_kind == CashBank)
        return QStringLiteral("SELECT SubjectCode, SubjectName, MoneySum, NULLIF(MaxMoney, 0) AS MaxMoney, "
                              "NULLIF(MinMoney, 0) AS MinMoney, ")
            + mark(QStringLiteral("MaxWarn")) + QStringLiteral(", ") + mark(QStringLiteral("MinWarn"))
            + QStringLiteral(", MaxWarn, MinWarn FROM CashBankWarn WHERE ComputerName = ?") + WhereText.text;
    return QStringLiteral("SELECT WareCode, WareName, StoreRoomCode, StoreRoomName, BatchNo, LeftNumb, ValidDate, ")
        + mark(QStringLiteral("ValidWarn")) + QStringLiteral(", ValidWarn FROM ValidWarn WHERE ComputerName = ?")
        + WhereText.text;
}

// The computer key comes first because its placeholder stands before those of the filter. The
// stock-limit query has no such placeholder, and an extra value would shift the others.
QVariantList TFrmValidWarn::GridParams() const
{
    if (m_kind == StockLimits)
        return WhereText.values;
    return QVariantList { ResultKey() } + WhereText.values;
}

void TFrmValidWarn::GridOpened()
{
    // The queries of the other two kinds have none of these money columns.
    if (m_kind != CashBank)
        return;
    for (const char *name : { "MoneySum", "MaxMoney", "MinMoney" })
        GridDataSet()->fieldByName(QString::fromLatin1(name)).displayFormat = MoneyFormat;
}

// A new search replaces the earlier filter and does not narrow it. Cash and bank borrow the duty
// dialog with other labels; the other kinds go through the bill criteria window, which answers
// through global records.
void TFrmValidWarn::PanelOrdClick()
{
    if (m_kind == CashBank) {
        TFrmDuty find(this);
        find.DutyDialogMode = QStringLiteral("Find");
        find.setWindowTitle(QStringLiteral("输入查询内容"));
        find.LblName->setText(QStringLiteral("科目编码"));
        find.LblBegining->setText(QStringLiteral("科目名称"));
        find.Label1->hide();
        find.UseFramedEdits();
        if (find.exec() != QDialog::Accepted)
            return;
        // The old filter is dropped only after the dialog is accepted, so cancelling leaves the
        // grid as it was.
        WhereText = SqlCondition();
        WhereText.add(ContainsCondition(QStringLiteral("SubjectCode"), find.EditName->text()));
        WhereText.add(ContainsCondition(QStringLiteral("SubjectName"), find.EditBegining->text()));
        RunWithWait([this] { OpenGrid(); });
        return;
    }
    if (!WindowRegistry::isRegistered(QStringLiteral("TFrmBlurQue")))
        return;
    ClearBillCriteriaRequest();
    BillCriteriaRequest.QueryMode = 0;
    FormKind = m_kind;
    // Preset to Rejected, so a window that closes without reporting a result counts as cancelled.
    MenuHandOver.ModalResult = QDialog::Rejected;
    WindowRegistry::openWindow(QStringLiteral("TFrmBlurQue"));
    // Whatever happened to the global while the dialog was open, it names this window's kind
    // again.
    FormKind = m_kind;
    if (MenuHandOver.ModalResult != QDialog::Accepted)
        return;
    WhereText = BillCriteriaRequest.Condition;
    RunWithWait([this] { OpenGrid(); });
}

// Clears the filter and goes back to the login date. The expiry rows are also recomputed, because
// PanelDateClick may have set flags that the login date does not justify; the other kinds only
// need the grid reopened, and their limits stay.
void TFrmValidWarn::PanelFurClick()
{
    WhereText = SqlCondition();
    ReferenceDate = LoginDate;
    RunWithWait([this] {
        if (m_kind == Expiry)
            ValidWarnExec(DM->accountSet(), ResultKey(), ReferenceDate);
        OpenGrid();
    });
}

void TFrmValidWarn::PanelDateClick()
{
    if (m_kind == CashBank)
        return SetCashBankLimitsClick();
    if (m_kind == StockLimits)
        return SetStockLimitsClick();
    if (!PrintAvailable())
        return;
    BasePrintRequest.ShowDaysPanel = true;
    // Reset first, so an answer left from an earlier use is not taken for a new one.
    BasePrintRequest.Accepted = false;
    FormKind = m_kind;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    FormKind = m_kind;
    if (!BasePrintRequest.Accepted)
        return;
    // The batches expiring on that day, each flagged.
    WhereText = BasePrintRequest.ExpiryCondition;
    // The update uses the same condition as the grid, so every listed batch gets the mark, even
    // one that expires after ReferenceDate. The flags stay set until PanelFurClick rebuilds the
    // rows.
    RunWithWait([this] {
        DM->accountSet().exec(QStringLiteral("UPDATE ValidWarn SET ValidWarn = 1 WHERE ComputerName = ?") + WhereText.text,
            QVariantList { ResultKey() } + WhereText.values);
        OpenGrid();
    });
}

void TFrmValidWarn::PanelPrintClick()
{
    OpenListPrint(m_kind);
}

// Works on the current row, whose limits fill the edits, and does nothing when the list is closed
// or empty.
void TFrmValidWarn::SetCashBankLimitsClick()
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    TFrmDuty limits(this);
    limits.DutyDialogMode = QStringLiteral("MaxMin");
    limits.setWindowTitle(QStringLiteral("设定上下限金额"));
    limits.LblName->setText(QStringLiteral("上限金额"));
    limits.LblBegining->setText(QStringLiteral("下限金额"));
    limits.Label1->hide();
    limits.UseFramedEdits();
    limits.EditName->setText(FixedDecimalText(rows->value(QStringLiteral("MaxMoney")), MoneyLen));
    limits.EditBegining->setText(FixedDecimalText(rows->value(QStringLiteral("MinMoney")), MoneyLen));
    if (limits.exec() != QDialog::Accepted)
        return;
    ApplyCashBankLimits(limits.EditName->text(), limits.EditBegining->text());
}

void TFrmValidWarn::ApplyCashBankLimits(const QString &upper, const QString &lower)
{
    // The code is read before the grid reopens, because reopening can lose the current row; it is
    // then used to find that row again.
    const QString subject = GridDataSet()->value(QStringLiteral("SubjectCode")).toString();
    RunWithWait([&] {
        // A blank edit counts as 0, and 0 in both edits turns the account's warnings off.
        SetCashBankLimits(DM->accountSet(), ResultKey(), subject,
            platform::Currency::fromString(upper.trimmed().isEmpty() ? QStringLiteral("0") : upper.trimmed()),
            platform::Currency::fromString(lower.trimmed().isEmpty() ? QStringLiteral("0") : lower.trimmed()));
        OpenGrid();
        GridDataSet()->locate(QStringLiteral("SubjectCode"), subject);
    });
}

// Turns the selected grid rows into SelectID values and returns an empty list when there is
// nothing to read. The dataset has to be moved to each row to read it, so its position is saved
// and put back.
QList<int> TFrmValidWarn::ChosenSelectIds() const
{
    QList<int> ids;
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty() || !DBGrid->selectionModel())
        return ids;
    const int saved = rows->recNo();
    QList<int> chosenRows;
    // The selection holds one index per cell, so a row can turn up several times. Cells (2,0),
    // (2,1) and (5,0) give rows 2 and 5.
    for (const QModelIndex &index : DBGrid->selectionModel()->selectedIndexes())
        if (!chosenRows.contains(index.row()))
            chosenRows << index.row();
    for (const int row : chosenRows) {
        // The grid row serves directly as the dataset position, which holds as long as the view
        // shows the records in dataset order.
        rows->moveTo(row);
        ids << rows->value(QStringLiteral("SelectID")).toInt();
    }
    rows->moveTo(saved);
    return ids;
}

void TFrmValidWarn::SetStockLimitsClick()
{
    const QList<int> ids = ChosenSelectIds();
    if (ids.isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("请先选择所要要指定库存上下限报警的数据！"),
            QStringLiteral("确定"));
        return;
    }
    TFrmDuty limits(this);
    limits.setWindowTitle(QStringLiteral("设定上下限库存"));
    limits.LblName->setText(QStringLiteral("上限库存"));
    limits.LblBegining->setText(QStringLiteral("下限库存"));
    limits.Label1->hide();
    limits.UseFramedEdits();
    // The edits start at 0 and not at the stored limits. Accepting them unchanged removes the
    // limits of the chosen rows.
    limits.EditName->setText(QStringLiteral("0"));
    limits.EditBegining->setText(QStringLiteral("0"));
    if (limits.exec() != QDialog::Accepted)
        return;
    ApplyStockLimits(ids, limits.EditName->text(), limits.EditBegining->text());
}

void TFrmValidWarn::ApplyStockLimits(const QList<int> &selectIds, const QString &upper, const QString &lower)
{
    RunWithWait([&] {
        SetStockLimits(DM->accountSet(), selectIds, upper.trimmed().toDouble(), lower.trimmed().toDouble());
        OpenGrid();
    });
}

void TFrmValidWarn::done(int result)
{
    // FormKind is cleared on closing, so the next window does not inherit this kind by accident.
    TFrmQueryBase::done(result);
    FormKind.clear();
}
