/*
 * Shows stock quantity, price and value by ware, with a category tree that filters the grid.
 * FormShow must run first: it creates and fills a temp status table and builds the tree. From then
 * on a change of tree item goes through TreeViewChange, which stores the category that GridParams
 * binds and reopens the grid, while a change of grid row goes through ShowCurrentWare. Choosing a
 * room refills the same table and keeps the category. An empty StatusRoomCode stands for all
 * rooms.
 */
#include "queries/UntStoragestatus.h"

#include "core/BillEngine.h"
#include "core/KvLookUp.h"
#include "core/AccountSettings.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/ReturnCost.h"
#include "core/SqlCondition.h"
#include "core/StockChoice.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WareCostMethod.h"
#include "core/WindowRegistry.h"
#include "masterdata/MasterLists.h"
#include "masterdata/PicturePane.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "queries/StockStatus.h"
#include "queries/UntStorageList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int CodeRole = Qt::UserRole;
constexpr int NameRole = Qt::UserRole + 1;
// Marks the root item and is not a ware code. TreeViewChange and GridParams compare with it, so no
// real category may carry this code.
const QString RootCode = QStringLiteral("ALL");

} // namespace

TFrmStoragestatus::TFrmStoragestatus(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
{
    setObjectName(QStringLiteral("FrmStoragestatus"));
    ShowCaption(QStringLiteral("库存状况"));
    SetInitialOrder(QStringLiteral("S.WareCode"));
    SetSortKeys({ QStringLiteral("WareCode") });
    SetColumnLayout({ QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("库存数量"),
                        QStringLiteral("库存均价"), QStringLiteral("库存金额") },
        { 102, 150, 90, 90, 100 });
    if (DM)
        SetGridDataSet(&DM->QryStatus);

    // The category tree beside the grid, the grid's title above it.
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderLabel(QStringLiteral("货品分类"));
    PanelGridTitle = new QLabel(this);
    PanelGridTitle->setObjectName(QStringLiteral("PanelGridTitle"));
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(this);
    MainLayout->replaceWidget(DBGrid, splitter);
    rightLayout->addWidget(PanelGridTitle);
    rightLayout->addWidget(DBGrid, 1);
    // The ware picture under the tree, only while ware pictures are on.
    if (SysOption[13]) {
        auto *left = new QSplitter(Qt::Vertical, splitter);
        left->addWidget(TreeView);
        // PanelShow stays null when the option is off, which is why ShowCurrentWare tests it
        // before use.
        PanelShow = new masterdata::PicturePane(left);
        PanelShow->setObjectName(QStringLiteral("PanelShow"));
        PanelShow->setMinimumHeight(100);
        left->addWidget(PanelShow);
        left->setStretchFactor(0, 1);
        left->setSizes({ 300, 180 });
        splitter->addWidget(left);
    } else {
        splitter->addWidget(TreeView);
    }
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 200, 600 });
    LblDate->hide();
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);

    ShowStatusRow();

    PanelBatch = AddButton(QStringLiteral("批次明细(&B)"), [this] { PanelBatchClick(); });
    PanelSelectRoom = AddButton(QStringLiteral("选择仓库(&C)"), [this] { PanelSelectRoomClick(); });
    PanelWare = AddButton(QStringLiteral("货品分布(&I)"), [] {
        // openWindow takes just the window's name, so the mode is passed in the shared FormMode
        // and must be set first.
        FormMode = 6;
        WindowRegistry::openWindow(QStringLiteral("TFrmStockFind"));
    });
    PanelFind = AddButton(QStringLiteral("明细查询(&D)"), [this] { PanelFindClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    AddButton(QStringLiteral("帮助(&H)"), [] { HelpContext(516); });
    PanelPrint->setEnabled(PrintAvailable());
    PanelWare->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmStockFind")));
    PanelBatch->hide();

    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { RunWithWait([this] { TreeViewChange(); }); });
    // The data set belongs to DM and not to this window. Passing this as the context ends the
    // connection when the window is destroyed.
    if (DM)
        connect(&DM->QryStatus, &platform::DataSet::currentRowChanged, this, [this] { ShowCurrentWare(); });
    resize(900, 560);
}

// The order is fixed. The costs are recalculated before the status is filled, and the table must
// exist before BuildTree, since TreeViewChange does nothing while m_statusTable is empty. The
// empty room argument fills the table for all rooms. The result is that of RunWithWait.
bool TFrmStoragestatus::FormShow()
{
    StartOperationLog(QStringLiteral("<查询>库存状况"));
    return RunWithWait([this] {
        RecalcReturnCosts(DM->accountSet(), LoginRounding());
        m_statusTable = CreateStatusTable(DM->accountSet());
        FillStorageStatus(DM->accountSet(), m_statusTable, {}, LoginRounding());
        BuildTree();
        PanelR->setText(QStringLiteral("操作员： ") + CurrentUserName);
    });
}

void TFrmStoragestatus::BuildTree()
{
    // Signals are blocked so that clearing and adding items does not set off a grid reload for a
    // half-built tree.
    TreeView->blockSignals(true);
    TreeView->clear();
    auto *root = new QTreeWidgetItem(TreeView, { RootCode + QStringLiteral(":所有") });
    root->setData(0, CodeRole, RootCode);
    root->setData(0, NameRole, QStringLiteral("所有"));
    const masterdata::CodeLevels levels = masterdata::CodeLevels::read(DM->accountSet(), masterdata::CodedFile::Ware);
    QList<QTreeWidgetItem *> nodes;
    for (const masterdata::CategoryNode &node :
        masterdata::CategoryTree(DM->accountSet(), masterdata::CodedFile::Ware, levels)) {
        // node.parent is an index into the nodes handled so far: a negative one hangs the item
        // under the root, 0 under the first node. nodes grows by one per pass to keep the indices
        // in step, so a parent has to come before its children; an index not found falls back to
        // the root.
        QTreeWidgetItem *parent = node.parent < 0 ? root : nodes.value(node.parent, root);
        auto *item = new QTreeWidgetItem(parent, { node.code + QLatin1Char(':') + node.name });
        item->setData(0, CodeRole, node.code);
        item->setData(0, NameRole, node.name);
        nodes << item;
    }
    TreeView->expandAll();
    TreeView->blockSignals(false);
    TreeView->setCurrentItem(root);
    TreeViewChange();
}

void TFrmStoragestatus::TreeViewChange()
{
    QTreeWidgetItem *item = TreeView->currentItem();
    // There is no table before FormShow has created it or after done has cleared the name, and
    // GridSql could not build its query then.
    if (!item || m_statusTable.isEmpty())
        return;
    m_categoryCode = item->data(0, CodeRole).toString();
    m_categoryName = item->data(0, NameRole).toString();
    const bool root = m_categoryCode == RootCode;
    const QString room = QStringLiteral("   仓库：") + StatusRoomCode + StatusRoomName;
    PanelGridTitle->setText(root ? QStringLiteral("所有") + room
                                 : m_categoryCode + QStringLiteral("类  ") + m_categoryName + room);
    PanelL->setText(QStringLiteral("当前类别： ") + m_categoryCode + QStringLiteral("  ") + m_categoryName);
    // The category fields must be set by now, as GridParams reads them. ShowCurrentWare is then
    // called directly, so the ware panel is right even if opening the grid signals no row change.
    OpenGrid();
    ShowCurrentWare();
}

// The inner join leaves out status rows whose ware is missing from WareFile, is stopped or is not
// a detail record. PriceMethod and ImagePath have no heading; they are read from the current row
// for the batch button and the picture.
QString TFrmStoragestatus::GridSql() const
{
    // Zero values read as null, which the grid shows blank.
    return QStringLiteral("SELECT S.WareCode AS WareCode, W.WareName AS WareName, NULLIF(S.StockNumb, 0) AS StockNumb, "
                          "NULLIF(S.StockPrice, 0) AS StockPrice, NULLIF(S.StockSum, 0) AS StockSum, "
                          "W.PriceMethod AS PriceMethod, W.ImagePath AS ImagePath FROM %1 S "
                          "JOIN WareFile W ON W.WareCode = S.WareCode WHERE W.DetailFlag = 1 AND W.StopFlag = 0 "
                          "AND S.WareCode LIKE ? ESCAPE '\\'")
        .arg(CheckedTempTableName(m_statusTable));
}

// Binds the single placeholder of GridSql. The root becomes an empty category, so its marker never
// reaches the query. mid(1) cuts the first character off the pattern so that the category is
// matched at the start of the ware code.
QVariantList TFrmStoragestatus::GridParams() const
{
    const QString category = m_categoryCode == RootCode ? QString() : m_categoryCode;
    return { ContainsPattern(category).mid(1) };
}

void TFrmStoragestatus::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    rows->fieldByName(QStringLiteral("StockNumb")).displayFormat = QtyFormat;
    for (const char *name : { "StockPrice", "StockSum" })
        rows->fieldByName(QString::fromLatin1(name)).displayFormat = MoneyFormat;
}

// An empty result means no data set, a closed one or no rows. A non-empty one therefore tells the
// callers that GridDataSet() can be used without another test.
QString TFrmStoragestatus::currentWare() const
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return {};
    return rows->value(QStringLiteral("WareCode")).toString();
}

void TFrmStoragestatus::ShowCurrentWare()
{
    platform::DataSet *rows = GridDataSet();
    const QString ware = currentWare();
    if (ware.isEmpty()) {
        PanelM->setText(QStringLiteral("当前货品： 无"));
        PanelBatch->hide();
        if (PanelShow)
            PanelShow->showPicture({});
        return;
    }
    PanelM->setText(QStringLiteral("当前货品： ") + ware + QLatin1Char(' ')
        + rows->value(QStringLiteral("WareName")).toString());
    if (PanelShow)
        PanelShow->showPicture(rows->value(QStringLiteral("ImagePath")).toString().trimmed());
    // Batches are offered just for wares costed by Parcel. The button changes with the row, and
    // Alt+B in FormKeyDown follows its visibility.
    PanelBatch->setVisible(
        WareCostMethodOf(rows->value(QStringLiteral("PriceMethod")).toString()) == WareCostMethod::Parcel);
}

void TFrmStoragestatus::ChooseRoom(const QString &roomCode)
{
    const auto rows = DM->accountSet().select(
        QStringLiteral("SELECT StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE StoreRoomCode = ? "
                       "AND DetailFlag = 1 AND StopFlag = 0"),
        { roomCode });
    // A stopped, unknown or non-detail room gives no row, which clears both fields and so means
    // all rooms. The status table is then refilled in place.
    StatusRoomCode = rows.empty() ? QString() : rows.front().value(0).toString().trimmed();
    StatusRoomName = rows.empty() ? QString() : rows.front().value(1).toString().trimmed();
    RunWithWait([this] {
        FillStorageStatus(DM->accountSet(), m_statusTable, StatusRoomCode, LoginRounding());
        TreeViewChange();
    });
}

void TFrmStoragestatus::PanelSelectRoomClick()
{
    TKvLookUp lookUp;
    lookUp.AssignField = QStringLiteral("StoreRoomCode");
    lookUp.FormName = QStringLiteral("StoreRoom");
    lookUp.Caption = QStringLiteral("仓库编码表");
    lookUp.DatabaseName = QStringLiteral("Data");
    lookUp.FieldNames = QStringLiteral("StoreRoomCode,StoreRoomName");
    lookUp.SearchFieldNames = lookUp.FieldNames;
    lookUp.FieldCaptions = QStringLiteral("仓库编码,仓库名称");
    lookUp.SearchFieldCaptions = lookUp.FieldCaptions;
    lookUp.KeyFieldName = QStringLiteral("StoreRoomCode");
    lookUp.BtnConfirm = QStringLiteral("确定");
    lookUp.BtnExit = QStringLiteral("退出");
    QString picked;
    lookUp.Execute(StatusRoomCode,
        QStringLiteral("Select DetailFlag,StoreRoomCode,StoreRoomName From StoreRoomFile Where StopFlag = 0"), {},
        QStringLiteral("TFrmSRoomInfo"), picked);
    // Picking the same room again skips the refill. The list query does not filter by DetailFlag;
    // ChooseRoom does, and falls back to all rooms.
    if (picked != StatusRoomCode)
        ChooseRoom(picked);
}

// Needs a chosen room as well as a ware, since SelectStockLot is called for both. A ware on moving
// average passes both checks but opens nothing.
void TFrmStoragestatus::PanelBatchClick()
{
    const QString ware = currentWare();
    if (StatusRoomCode.isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("请选择仓库！"), QStringLiteral("退出"));
        return;
    }
    if (ware.isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("请选择货品！"), QStringLiteral("退出"));
        return;
    }
    if (WareCostMethodOf(GridDataSet()->value(QStringLiteral("PriceMethod")).toString())
        != WareCostMethod::MovingAverage)
        SelectStockLot(
            ware, GridDataSet()->value(QStringLiteral("WareName")).toString(), StatusRoomCode, StatusRoomName);
}

void TFrmStoragestatus::PanelFindClick()
{
    const QString ware = currentWare();
    if (ware.isEmpty())
        return;
    OpenStorageList(this, ware, GridDataSet()->value(QStringLiteral("WareName")).toString(), StatusRoomCode);
}

void TFrmStoragestatus::PanelPrintClick()
{
    OpenListPrint(QStringLiteral("Storagestatus"));
}

// Works only while all rooms are shown; with a room chosen it returns without a message. An answer
// other than 1, the first button, cancels, and a false result from RunWithWait skips the
// completion message.
void TFrmStoragestatus::RebuildClick()
{
    if (!StatusRoomCode.isEmpty())
        return;
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("将按全部已过帐单据重建库存表，是否继续？"),
            QStringLiteral("是"), QStringLiteral("否"))
        != 1)
        return;
    if (!RunWithWait([] { RebuildStockTables(DM->accountSet(), LoginRounding()); }))
        return;
    ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("库存维护完毕！"), QStringLiteral("退出"));
}

bool TFrmStoragestatus::FormKeyDown(QKeyEvent *event)
{
    // Modifiers are compared for equality, so Ctrl+Shift+0 does not match; nor does 0 on the
    // keypad, for which Qt adds a keypad modifier.
    if (event->key() == Qt::Key_0 && event->modifiers() == Qt::ControlModifier) {
        RebuildClick();
        return true;
    }
    if (event->modifiers() == Qt::AltModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            PanelSelectRoomClick();
            return true;
        case Qt::Key_B:
            if (PanelBatch->isVisible())
                PanelBatchClick();
            return true;
        case Qt::Key_D:
            PanelFindClick();
            return true;
        case Qt::Key_P:
            PanelPrintClick();
            return true;
        default:
            break;
        }
    }
    return false;
}

// Closes the grid's data set before dropping the table it reads. Clearing m_statusTable first also
// makes a late TreeViewChange return at once and a second done skip the drop.
void TFrmStoragestatus::done(int result)
{
    if (!m_statusTable.isEmpty() && DM && DM->DbSource()) {
        const QString table = m_statusTable;
        m_statusTable.clear();
        if (GridDataSet())
            GridDataSet()->close();
        platform::Application::runGuarded([table] { DropTempTable(DM->accountSet(), table); });
    }
    TFrmQueryBase::done(result);
}
