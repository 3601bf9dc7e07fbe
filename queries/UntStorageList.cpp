/*
 * Shows one ware's stock movements and running balance over a date range, in two modal steps.
 * OpenStorageList runs the date dialog, then hands its two texts to ShowLedger, which has the
 * ledger written to a temp table and opens the grid on it. m_table ties the second step together:
 * GridSql selects from it, and done drops it after closing the grid. The date dialog reads and
 * writes the shared ReportDateFrom and ReportDateTo, so an accepted range can return as the next
 * default.
 */
#include "queries/UntStorageList.h"

#include "core/BillEngine.h"
#include "core/BillKinds.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/PrintRequest.h"
#include "core/ReportCriteria.h"
#include "core/Sound.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "queries/BillView.h"
#include "queries/StockLedger.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TFrmSearchDate::TFrmSearchDate(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmSearchDate"));
    setWindowTitle(QStringLiteral("请选择日期"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral(" 起始与终止日期 "), this);
    auto *form = new QFormLayout(group);
    // The edit comes in as a reference to the member pointer, so one call both builds the row and
    // sets EditFirst or EditEnd.
    const auto dateRow = [this, form](const QString &label, QLineEdit *&edit) {
        edit = new QLineEdit(this);
        edit->setReadOnly(true);
        auto *pick = new QToolButton(this);
        pick->setText(QStringLiteral("…"));
        auto *row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(pick);
        form->addRow(label, row);
        // The click handler runs long after this call has returned, so it keeps a copy of the
        // pointer and not the reference parameter.
        QLineEdit *target = edit;
        connect(pick, &QToolButton::clicked, this, [target] {
            QString picked;
            SelectDate(target->text().trimmed(), picked);
            if (!picked.isEmpty())
                target->setText(picked);
        });
    };
    dateRow(QStringLiteral("从"), EditFirst);
    dateRow(QStringLiteral("至"), EditEnd);
    layout->addWidget(group);
    CheckBoxAutoSave = new QCheckBox(QStringLiteral("自动保存输入日期值"), this);
    CheckBoxAutoSave->setChecked(true);
    layout->addWidget(CheckBoxAutoSave);
    auto *buttons = new QHBoxLayout;
    PanelOk = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanelCancel = new TKvPanel(QStringLiteral("取消(&C)"), this);
    buttons->addStretch();
    buttons->addWidget(PanelOk);
    buttons->addWidget(PanelCancel);
    layout->addLayout(buttons);
    connect(PanelOk, &QPushButton::clicked, this, [this] { PanelOkClick(); });
    connect(PanelCancel, &QPushButton::clicked, this, [this] {
        PlayActionSound(2);
        reject();
    });

    // The remembered range is taken only as a pair. If either end is empty, both defaults are
    // built anew: the FirstDate of the current period and the login date.
    if (!ReportDateFrom.isEmpty() && !ReportDateTo.isEmpty()) {
        EditFirst->setText(ReportDateFrom);
        EditEnd->setText(ReportDateTo);
    } else {
        if (DM && DM->DbSource()) {
            const auto rows = DM->accountSet().select(
                QStringLiteral("SELECT FirstDate FROM PeriodSet WHERE PeriodYear = ? AND PeriodNumber = ?"),
                { PeriodYear, PeriodNumber });
            // Without a PeriodSet row for the current year and period the first edit stays empty.
            if (!rows.empty())
                EditFirst->setText(rows.front().value(0).toString().trimmed().left(10));
        }
        EditEnd->setText(LoginDate);
    }
}

void TFrmSearchDate::PanelOkClick()
{
    // This compares text, not dates, so it relies on both edits holding the same fixed-width form
    // with the year first. Equal dates pass. On a wrong order neither accept nor reject is called,
    // so the dialog stays open with its texts kept.
    if (EditFirst->text() > EditEnd->text()) {
        PlayActionSound(5);
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral(" 起始日期不能晚于终止日期！"),
            QStringLiteral("确定"));
        return;
    }
    PlayActionSound(2);
    accept();
}

// Both buttons end here, as accept and reject call done with their result. The shared range
// changes only for an accepted dialog with the box ticked.
void TFrmSearchDate::done(int result)
{
    if (result == QDialog::Accepted && CheckBoxAutoSave->isChecked()) {
        ReportDateFrom = EditFirst->text();
        ReportDateTo = EditEnd->text();
    }
    QDialog::done(result);
}

TFrmStorageList::TFrmStorageList(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
{
    setObjectName(QStringLiteral("FrmStorageList"));
    LblCaption->setText(QStringLiteral("库存货品明细帐"));
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    Label2->setAlignment(Qt::AlignCenter);
    MainLayout->insertWidget(1, Label2);
    auto *info = new QHBoxLayout;
    info->addWidget(Label3, 1);
    info->addWidget(Label4);
    MainLayout->insertLayout(2, info);
    LblDate->hide();
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The 14 headings and 14 widths follow the order of the first 14 columns in GridSql. Pxh,
    // UnitSign, Id and Seq come after them there and have no heading.
    SetColumnLayout(
        { QStringLiteral("日期"), QStringLiteral("单据类型"), QStringLiteral("单据号"), QStringLiteral("仓库"),
            QStringLiteral("摘要"), QStringLiteral("入库数量"), QStringLiteral("入库单价"), QStringLiteral("入库金额"),
            QStringLiteral("出库数量"), QStringLiteral("出库单价"), QStringLiteral("出库金额"),
            QStringLiteral("结存数量"), QStringLiteral("结存单价"), QStringLiteral("结存金额") },
        { 75, 80, 80, 67, 110, 60, 60, 70, 60, 60, 70, 60, 60, 70 });
    if (DM)
        SetGridDataSet(&DM->QryStorageList);
    PanelShow = AddButton(QStringLiteral("查看单据(&S)"), [this] { PanelShowClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    AddButton(QStringLiteral("帮助(&H)"), [] { HelpContext(516); });
    PanelPrint->setEnabled(PrintAvailable());
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this] { PanelShowClick(); });
    resize(1000, 520);
}

void TFrmStorageList::ShowLedger(
    const QString &wareCode, const QString &roomPrefix, const QString &from, const QString &to)
{
    setWindowTitle(QStringLiteral("库存货品明细帐(从") + from + QStringLiteral("到") + to + QStringLiteral(")"));
    const auto ware = DM->accountSet().select(
        QStringLiteral("Select WareCode,WareName,Standard,Type,Unit,PriceMethod From WareFile WHERE WareCode = ?"),
        { wareCode });
    // An unknown ware code leaves the method and ware labels blank, and the ledger is still
    // computed.
    if (!ware.empty()) {
        const auto &w = ware.front();
        // The code is compared as text: "2" gives last in, first out, while an empty or unknown
        // code falls through to moving average.
        const QString method = w.value(5).toString();
        Label2->setText(method == QLatin1String("1") ? QStringLiteral("（先进先出法）")
                : method == QLatin1String("2")       ? QStringLiteral("（后进先出法）")
                : method == QLatin1String("3")       ? QStringLiteral("（个别计价法）")
                                                     : QStringLiteral("（移动加权平均法）"));
        Label3->setText(QStringLiteral("货品：") + w.value(0).toString() + w.value(1).toString()
            + QStringLiteral("    规格：") + w.value(2).toString() + QStringLiteral("   型号：") + w.value(3).toString()
            + QStringLiteral("    单位：") + w.value(4).toString());
    }
    Label4->setText(QStringLiteral("日期：") + from + QStringLiteral("  —  ") + to);
    StartOperationLog(QStringLiteral("<查询>库存货品明细帐"));
    RunWithWait([&] {
        // m_table must be set before OpenGrid, because GridSql puts that name into its query.
        m_table = WriteStockLedger(
            DM->accountSet(), StockLedgerRows(DM->accountSet(), wareCode, roomPrefix, from, to, LoginRounding()));
        // Seq keeps the lines in ledger order. The balance columns run on from line to line and
        // would make no sense in another order.
        SetInitialOrder(QStringLiteral("Seq"));
        OpenGrid();
    });
}

// The store room name comes from a subquery with MIN, which yields one value or null, so a missing
// or repeated room record neither drops nor doubles a ledger line, as a join could. The table name
// cannot be a bound parameter and is put into the text instead.
QString TFrmStorageList::GridSql() const
{
    // Zero values read as null, which the grid shows blank.
    return QStringLiteral("SELECT L.HappenDate AS HappenDate, L.ListType AS ListType, L.ListNo AS ListNo, "
                          "(SELECT MIN(r.StoreRoomName) FROM StoreRoomFile r WHERE r.StoreRoomCode = L.StockCode) "
                          "AS StockName, L.Docket AS Docket, NULLIF(L.aComeNumb, 0) AS aComeNumb, "
                          "NULLIF(L.aComePrice, 0) AS aComePrice, NULLIF(L.aComeSum, 0) AS aComeSum, "
                          "NULLIF(L.aOutNumb, 0) AS aOutNumb, NULLIF(L.aOutPrice, 0) AS aOutPrice, "
                          "NULLIF(L.aOutSum, 0) AS aOutSum, NULLIF(L.aLeaveNumb, 0) AS aLeaveNumb, "
                          "NULLIF(L.aLeavePrice, 0) AS aLeavePrice, NULLIF(L.aLeaveSum, 0) AS aLeaveSum, "
                          "L.Pxh AS Pxh, L.UnitSign AS UnitSign, L.Id AS Id, L.Seq AS Seq FROM %1 L")
        .arg(CheckedTempTableName(m_table));
}

void TFrmStorageList::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    // A line names its bill by the kind's name and the padded number.
    rows->fieldByName(QStringLiteral("ListType")).getText
        = [](const QVariant &kind) { return QryStorageListListTypeGetText(kind.toString(), true); };
    rows->fieldByName(QStringLiteral("ListNo")).getText
        = [](const QVariant &number) { return QryStorageListListNoGetText(number, true); };
    for (const char *name : { "aComeNumb", "aOutNumb", "aLeaveNumb" })
        rows->fieldByName(QString::fromLatin1(name)).displayFormat = QtyFormat;
    for (const char *name : { "aComePrice", "aComeSum", "aOutPrice", "aOutSum", "aLeavePrice", "aLeaveSum" })
        rows->fieldByName(QString::fromLatin1(name)).displayFormat = MoneyFormat;
}

// Serves the button, Alt+S and a double click, so it does its own checks. A line whose ListNo is 0
// or null has no bill to open, and the call then does nothing.
void TFrmStorageList::PanelShowClick()
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty() || rows->value(QStringLiteral("ListNo")).toInt() == 0)
        return;
    OpenBillView(rows->value(QStringLiteral("ListType")).toString(), rows->value(QStringLiteral("ListNo")).toInt(),
        rows->value(QStringLiteral("UnitSign")).toInt());
}

// OpenListPrint gets just the list's name, so the header texts travel in the shared
// BasePrintRequest and must be stored before the call.
void TFrmStorageList::PanelPrintClick()
{
    BasePrintRequest.MethodText = Label2->text();
    BasePrintRequest.SelectDateText = Label4->text();
    BasePrintRequest.WareInfoText = Label3->text();
    OpenListPrint(QStringLiteral("StorageList"));
}

bool TFrmStorageList::FormKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F2) {
        reject();
        return true;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_S) {
        PanelShowClick();
        return true;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_P) {
        PanelPrintClick();
        return true;
    }
    return false;
}

// The grid reads from the temp table, so its data set is closed before the table is dropped. The
// name is copied for the lambda and the member cleared first, so a second call finds it empty and
// does not drop twice.
void TFrmStorageList::done(int result)
{
    if (!m_table.isEmpty() && DM && DM->DbSource()) {
        const QString table = m_table;
        m_table.clear();
        if (GridDataSet())
            GridDataSet()->close();
        platform::Application::runGuarded([table] { DropTempTable(DM->accountSet(), table); });
    }
    TFrmQueryBase::done(result);
}

// The date dialog is hidden, not destroyed, once exec returns, so its edits can still be read for
// ShowLedger. The ledger is filled before its own exec.
void OpenStorageList(QWidget *parent, const QString &wareCode, const QString &wareName, const QString &roomPrefix)
{
    Q_UNUSED(wareName);
    if (wareCode.isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("没有明细帐！"), QStringLiteral("退出"));
        return;
    }
    TFrmSearchDate dates(parent);
    if (dates.exec() != QDialog::Accepted)
        return;
    TFrmStorageList ledger(parent);
    ledger.ShowLedger(wareCode, roomPrefix, dates.EditFirst->text(), dates.EditEnd->text());
    ledger.exec();
}
