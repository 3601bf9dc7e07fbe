/*
 * Shows a tree of partners, income or cost items, or ware groups beside a grid that lists what
 * belongs to the selected node. One window serves seven modes, 0 to 6, fixed at construction from
 * FormMode. Nearly every change of node or criteria ends in TreeViewChange, which stores the node,
 * picks the view, opens the grid through GridSql and GridParams, and then writes the totals. The
 * node and Criteria are shared by the list, the totals and the print request, so these describe
 * the same selection. FormShow has to run first, as it prepares the data and fills the tree.
 */
#include "queries/UntStockFind.h"

#include "bills/UntFootWrite.h"
#include "core/BillKinds.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/PartnerCriteria.h"
#include "core/PrintRequest.h"
#include "core/TempTable.h"
#include "core/TextHelpers.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "masterdata/CodeRules.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/money/Currency.h"
#include "queries/BillView.h"
#include "queries/ComeGo.h"
#include "queries/UntTrace.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::db::Connection;

namespace {

// Tree items display code and name joined, as in 01:Name. Both parts are also stored under their
// own roles, so nobody has to split the shown text.
constexpr int CodeRole = Qt::UserRole;
// The palette's grey, as the disabled captions.
constexpr int CrossedOffText = 32;
constexpr int NameRole = Qt::UserRole + 1;
// Marks the root that stands for everything. Node compares against it, so it is a marker and not a
// code to look up in a table.
const QString RootCode = QStringLiteral("ALL");

// The fixed texts of one mode: window caption, operation log entry, the number given to
// HelpContext and the header of the tree.
struct ModeInfo
{
    QString title;
    QString log;
    int help;
    QString treeTitle;
};

// Mode 0 has no case of its own and takes the default. The constructor has already limited the
// mode to 0 to 6, so no other value lands there.
ModeInfo modeInfo(int mode)
{
    switch (mode) {
    case 1:
        return { QStringLiteral("其他收入"), QStringLiteral("<查询>其他收入"), 506, QStringLiteral("收入编码") };
    case 2:
        return { QStringLiteral("费用支出"), QStringLiteral("<查询>费用支出"), 507, QStringLiteral("费用编码") };
    case 3:
        return { QStringLiteral("应收对帐"), QStringLiteral("<查询往来对帐>应收对帐"), 51001,
            QStringLiteral("单位名称") };
    case 4:
        return { QStringLiteral("应付对帐"), QStringLiteral("<查询往来对帐>应付对帐"), 51002,
            QStringLiteral("单位名称") };
    case 5:
        return { QStringLiteral("往来分析"), QStringLiteral("<查询>往来分析"), 511, QStringLiteral("单位名称") };
    case 6:
        return { QStringLiteral("库存分布"), QStringLiteral("<查询>库存分布"), 517, QStringLiteral("货品类别") };
    default:
        return { QStringLiteral("回款统计"), QStringLiteral("<查询>回款统计"), 505, QStringLiteral("单位名称") };
    }
}

// True for modes 0, 3, 4 and 5, whose tree comes from CorpFile. Modes 1 and 2 list InOutFile and
// mode 6 lists WareFile.
bool partnerTree(int mode)
{
    return mode == 0 || (mode >= 3 && mode <= 5);
}

} // namespace

// FormMode is a global that other windows also use, so it is read once here and m_mode is used
// from then on. A value outside the range is pulled in: 9 becomes 6 and -1 becomes 0.
TFrmStockFind::TFrmStockFind(QWidget *parent)
    : TFrmQueryBase(WindowFamily::Large, parent)
    , m_mode(qBound(0, FormMode, 6))
{
    setObjectName(QStringLiteral("FrmStockFind"));
    const ModeInfo info = modeInfo(m_mode);
    ShowCaption(info.title);
    LblDate->clear();

    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderLabel(info.treeTitle);
    PanelGridTitle = new QLabel(this);
    PanelGridTitle->setObjectName(QStringLiteral("PanelGridTitle"));
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *selectors = new QHBoxLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({ QStringLiteral("全部单据"), QStringLiteral("正式单据"), QStringLiteral("草稿") });
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems({ QStringLiteral("全部"), QStringLiteral("已对帐"), QStringLiteral("未对帐") });
    selectors->addWidget(PanelGridTitle, 1);
    selectors->addWidget(ComboBox1);
    selectors->addWidget(ComboBox2);
    rightLayout->addLayout(selectors);
    auto *splitter = new QSplitter(this);
    // The splitter has to take the grid's place while the grid is still in MainLayout. Once the
    // grid has moved to the right-hand layout, there would be nothing left to replace.
    MainLayout->replaceWidget(DBGrid, splitter);
    rightLayout->addWidget(DBGrid, 1);
    splitter->addWidget(TreeView);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 200, 700 });

    ShowStatusRow();
    PanelM->setStyleSheet(QStringLiteral("color: red"));

    PanelOrd = AddButton(
        m_mode == 5 ? QStringLiteral("帐额分析(&O)") : QStringLiteral("模糊查询(&O)"), [this] { PanelOrdClick(); });
    PanelFur = AddButton(QStringLiteral("恢复(&F)"), [this] { PanelFurClick(); });
    PanelMonth = AddButton(QStringLiteral("每月比较(&M)"), [this] { PanelMonthClick(); });
    PanelAssay = AddButton(QStringLiteral("项目分析(&A)"), [this] { PanelAssayClick(); });
    PanelCro = AddButton(QStringLiteral("自动对帐(&C)"), [this] { PanelCroClick(); });
    PanelFix = AddButton(QStringLiteral("手工调整(&R)"), [this] { PanelFixClick(); });
    PanelLim = AddButton(QStringLiteral("往来限额(&L)"), [this] { PanelLimClick(); });
    PanelPrint = AddButton(QStringLiteral("打印预览(&P)"), [this] { PanelPrintClick(); });
    AddButton(QStringLiteral("退出(&Q)"), [this] { reject(); });
    AddButton(QStringLiteral("帮助(&H)"), [help = info.help] { HelpContext(help); });
    // The criteria window is opened by its registered name, so without a registration the button
    // stays disabled. PanelOrdClick checks the same thing again.
    PanelOrd->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmStockQue")));
    PanelPrint->setEnabled(PrintAvailable());
    // Needs the buttons, both combo boxes and the grid to exist, because it shows or hides them by
    // mode.
    BuildLayoutOfMode();

    // Until FormShow sets m_opened, a change of the current item is ignored, since the data behind
    // the grid is not prepared yet.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_opened)
            RunWithWait([this] { TreeViewChange(); });
    });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) { ComboBox1Change(index); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this](int index) { ComboBox2Change(index); });
    // The two hooks are set only when the grid uses a TZebraDelegate. With another delegate the
    // marks and the text colour of crossed-off rows would not appear.
    if (auto *cells = dynamic_cast<TZebraDelegate *>(DBGrid->itemDelegate())) {
        cells->cellPicture = [this](const QModelIndex &index) { return CellPicture(index); };
        cells->rowTextColor = [this](int row) { return RowTextColor(row); };
    }
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        platform::Application::runGuarded([&] { DBGrid1DblClick(index.column()); });
    });
    resize(980, 580);
}

// Decides what each mode shows, then binds its data set, columns, first sort order and sort keys.
// Modes 0 to 4 and 6 keep this layout for the life of the window; mode 5 changes it in ChooseView
// and TreeViewChange.
void TFrmStockFind::BuildLayoutOfMode()
{
    const bool income = m_mode == 1 || m_mode == 2;
    const bool recon = m_mode == 3 || m_mode == 4;
    PanelMonth->setVisible(income);
    PanelAssay->setVisible(income);
    PanelCro->setVisible(recon);
    PanelFix->setVisible(recon);
    PanelLim->setVisible(m_mode == 5);
    PanelPrint->setVisible(m_mode != 6);
    ComboBox1->setVisible(m_mode <= 2);
    ComboBox2->setVisible(recon);
    if (m_mode == 6 || recon)
        DBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Without the data module the buttons are still arranged, but no data set is bound.
    if (!DM)
        return;
    if (m_mode == 0) {
        SetGridDataSet(&DM->QryStockFind);
        SetColumnLayout({ QStringLiteral("日期"), QStringLiteral("经手人"), QStringLiteral("单据编号"),
                            QStringLiteral("收款帐户"), QStringLiteral("收款金额"), QStringLiteral("单据名称"),
                            QStringLiteral("店别"), QStringLiteral("摘要") },
            { 65, 70, 67, 90, 80, 88, 120, 120 });
        SetInitialOrder(QStringLiteral("HappenDate DESC"));
        // These are the same three fields that DBGrid1DblClick hands to OpenBillView to find a
        // bill. The number alone is not enough there, so a list of bills needs all three.
        SetSortKeys({ QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("unitSignCode") });
    } else if (income) {
        SetGridDataSet(&DM->QryStockIn);
        SetColumnLayout(
            { QStringLiteral("日期"), QStringLiteral("单据名称"), QStringLiteral("单据编号"), QStringLiteral("店别"),
                QStringLiteral("摘要"), QStringLiteral("增加金额"), QStringLiteral("减少金额") },
            { 65, 88, 67, 120, 102, 72, 72 });
        SetInitialOrder(QStringLiteral("HappenDate DESC"));
        SetSortKeys({ QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("unitSignCode") });
    } else if (recon) {
        SetGridDataSet(&DM->QryComeGoList);
        // DBGrid1DblClick relies on these positions: counting from 0, the settlement number is
        // column 6 and the selection mark is column 9. Inserting or moving a title means changing
        // those constants too.
        SetColumnLayout(
            { QStringLiteral("日期"), QStringLiteral("单据名称"), QStringLiteral("单据编号"),
                QStringLiteral("单位名称"), QStringLiteral("店别"), QStringLiteral("摘要"), QStringLiteral("结算号"),
                m_mode == 3 ? QStringLiteral("应收增加") : QStringLiteral("应付增加"),
                m_mode == 3 ? QStringLiteral("应收减少") : QStringLiteral("应付减少"), QStringLiteral("选中") },
            { 65, 88, 68, 90, 90, 113, 52, 90, 90, 40 });
        SetInitialOrder(QStringLiteral("ListNo"));
        SetSortKeys({ QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("unitSignCode") });
    } else if (m_mode == 5) {
        // The partner totals first; ChooseView turns to a partner's lines.
        SetGridDataSet(&DM->QryReport);
    } else if (m_mode == 6) {
        SetGridDataSet(&DM->QryReport);
        // Read once and kept, because GridSql builds its query from the same list. Titles and room
        // columns therefore agree in number and order.
        m_rooms = StockRooms(DM->accountSet());
        QStringList titles { QStringLiteral("货品编码"), QStringLiteral("货品名称"), QStringLiteral("合计") };
        QList<int> widths { 80, 90, 80 };
        QList<int> categories;
        for (const StockRoom &room : m_rooms) {
            // The size before appending is the index the room's title is about to get. With code,
            // name and total in front, the first room gets column 3.
            if (room.category)
                categories << titles.size();
            titles << room.name;
            widths << 80;
        }
        titles << QStringLiteral("直运库");
        widths << 80;
        SetColumnLayout(titles, widths, categories);
        SetInitialOrder(QStringLiteral("WareCode"));
        SetSortKeys({ QStringLiteral("WareCode") });
    }
}

// Prepares the data, the period and the tree, in that order, and then fills the grid once. The
// result of RunWithWait is returned to the caller.
bool TFrmStockFind::FormShow()
{
    const ModeInfo info = modeInfo(m_mode);
    StartOperationLog(info.log);
    return RunWithWait([this] {
        if (m_mode >= 3 && m_mode <= 5) {
            // The computer's name keys the prepared partner rows. PrepareComeGo has to run before
            // the first OpenGrid, because the lists and totals of modes 3 to 5 are asked for with
            // this key.
            SetResultKey(GetLocalComputerName());
            PrepareComeGo(DM->accountSet(), ResultKey(), CurrentUnitSign, Side());
        }
        if (m_mode == 1 || m_mode == 2) {
            // Finds the accounting period that contains the login date and makes it the starting
            // date range. If there is none, PeriodFirst stays empty and the list opens without a
            // date condition.
            const auto rows = DM->accountSet().select(
                QStringLiteral("SELECT FirstDate, EndDate FROM PeriodSet WHERE FirstDate <= ? AND EndDate >= ?"),
                { LoginDate, LoginDate });
            if (!rows.empty()) {
                // Keeps the date and drops a time behind it: 2024-03-01 00:00:00 becomes
                // 2024-03-01.
                PeriodFirst = rows.front().value(0).toString().trimmed().left(10);
                PeriodEnd = rows.front().value(1).toString().trimmed().left(10);
                Criteria.where.add(QStringLiteral("HappenDate BETWEEN ? AND ?"), { PeriodFirst, PeriodEnd });
                DateCaption = QStringLiteral("日期：") + PeriodFirst + QStringLiteral(" 至 ") + PeriodEnd;
                LblDate->setText(DateCaption);
            }
        }
        BuildTree();
        PanelR->setText(QStringLiteral("操作员： ") + CurrentUserName);
        // Set after the tree is built and before the first fill, so from here on changes of node
        // or combo box refresh the grid.
        m_opened = true;
        TreeViewChange();
    });
}

// Rebuilds the whole tree with its signals blocked, so neither clearing it nor choosing the first
// root starts a refresh. The caller has to run TreeViewChange itself.
void TFrmStockFind::BuildTree()
{
    TreeView->blockSignals(true);
    TreeView->clear();
    Connection &db = DM->accountSet();
    const auto addRoot = [this](const QString &code, const QString &name) {
        auto *root = new QTreeWidgetItem(TreeView, { code.isEmpty() ? name : code + QLatin1Char(':') + name });
        root->setData(0, CodeRole, code);
        root->setData(0, NameRole, name);
        return root;
    };
    if (partnerTree(m_mode)) {
        QTreeWidgetItem *root = addRoot(RootCode, QStringLiteral("所有单位"));
        const masterdata::CodeLevels levels = masterdata::CodeLevels::read(db, masterdata::CodedFile::Corp);
        // Slot n holds the last item added at level n, and slot 0 holds the root. The rows come
        // sorted by code, so the parent of a row is whatever sits one slot above it.
        QList<QTreeWidgetItem *> lastOfLevel(masterdata::CodeLevels::MaxLevels + 1, nullptr);
        lastOfLevel[0] = root;
        for (const auto &row : db.select(QStringLiteral(
                 "SELECT CorpCode, CorpShortName, DetailFlag, CorpName FROM CorpFile ORDER BY CorpCode"))) {
            const QString code = row.value(0).toString().trimmed();
            const int level = levels.levelOf(code);
            if (level <= 0)
                continue;
            QTreeWidgetItem *parent = lastOfLevel.value(level - 1);
            // A code whose direct parent has no row is left out, along with everything below it.
            if (!parent)
                continue;
            const QString name = row.value(2).toBool() ? row.value(1).toString() : row.value(3).toString();
            auto *item = new QTreeWidgetItem(parent, { code + QLatin1Char(':') + name });
            item->setData(0, CodeRole, code);
            item->setData(0, NameRole, name);
            lastOfLevel[level] = item;
            // Forgets deeper items of the previous branch. After a new level 1 item, slots 2 and
            // up are empty, so a level 3 code without its level 2 parent is skipped instead of
            // landing under the wrong partner.
            for (int deeper = level + 1; deeper < lastOfLevel.size(); ++deeper)
                lastOfLevel[deeper] = nullptr;
        }
        root->setExpanded(true);
        // The second root has an empty code; Node recognises it by that together with its name.
        if (m_mode == 0)
            addRoot({}, RetailNodeText)->setExpanded(true);
    } else {
        QString sql;
        QString rootName;
        if (m_mode == 6) {
            sql = QStringLiteral("SELECT WareCode, WareName FROM WareFile WHERE DetailFlag = 0 ORDER BY WareCode");
            rootName = QStringLiteral("所有货品");
        } else {
            sql = QStringLiteral("SELECT InOutCode, InOutName FROM InOutFile WHERE InOutType = ? ORDER BY InOutCode");
            rootName = m_mode == 1 ? QStringLiteral("所有收入项目") : QStringLiteral("所有费用项目");
        }
        QTreeWidgetItem *root = addRoot(RootCode, rootName);
        // The ware query has no placeholder and so takes no value; the other one needs exactly
        // one, the item type.
        const QVariantList values = m_mode == 6
            ? QVariantList {}
            : QVariantList { m_mode == 1 ? QStringLiteral("Income") : QStringLiteral("Cost") };
        for (const auto &row : db.select(sql, values)) {
            const QString code = row.value(0).toString().trimmed();
            auto *item = new QTreeWidgetItem(root, { code + QLatin1Char(':') + row.value(1).toString() });
            item->setData(0, CodeRole, code);
            item->setData(0, NameRole, row.value(1).toString());
        }
        TreeView->expandAll();
    }
    TreeView->setCurrentItem(TreeView->topLevelItem(0));
    TreeView->blockSignals(false);
}

// Describes the selected node for the query builders. An empty code alone does not mean the retail
// node: the mode has to be 0 and the name has to match as well.
StockFindNode TFrmStockFind::Node() const
{
    StockFindNode node;
    node.code = NodeCode;
    node.root = NodeCode == RootCode;
    node.retail = m_mode == 0 && NodeCode.isEmpty() && NodeName == RetailNodeText;
    return node;
}

// Only mode 3 is the receivable side. Every other mode gets PayableSide, and that includes mode 5
// when FormShow passes it to PrepareComeGo.
QString TFrmStockFind::Side() const
{
    return m_mode == 3 ? ReceivableSide : PayableSide;
}

// Selects the first item with this code. If that changes the current item, the tree's signal runs
// TreeViewChange before this returns. False means that no item has the code.
bool TFrmStockFind::SelectNode(const QString &code)
{
    QTreeWidgetItemIterator it(TreeView);
    for (; *it; ++it) {
        if ((*it)->data(0, CodeRole).toString() == code) {
            TreeView->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

// Switches mode 5 between the totals of many partners and the lines of one. Only a partner with
// DetailFlag set has a lines view; the root and partner groups stay at the totals.
void TFrmStockFind::ChooseView()
{
    if (m_mode != 5)
        return;
    bool detail = false;
    if (!Node().root && !NodeCode.isEmpty())
        detail = DM->accountSet()
                     .scalar(QStringLiteral("SELECT DetailFlag FROM CorpFile WHERE CorpCode = ?"), { NodeCode })
                     .toBool();
    // Moving between two nodes of the same kind leaves the data set, the sort order and the
    // criteria untouched.
    if (detail == DetailView)
        return;
    DetailView = detail;
    if (detail) {
        PanelOrd->setText(QStringLiteral("模糊查询(&O)"));
        SetGridDataSet(&DM->QryComeGoAssay);
        SetColumnLayout({ QStringLiteral("日期"), QStringLiteral("单据名称"), QStringLiteral("单据编号"),
                            QStringLiteral("单位名称"), QStringLiteral("店别"), QStringLiteral("部门"),
                            QStringLiteral("业务员"), QStringLiteral("摘要"), QStringLiteral("应收增加"),
                            QStringLiteral("应收减少"), QStringLiteral("应付增加"), QStringLiteral("应付减少") },
            { 65, 88, 68, 90, 128, 90, 90, 128, 90, 90, 90, 90 });
        SetInitialOrder(QStringLiteral("ListNo"));
        SetSortKeys({ QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("unitSignCode") });
        return;
    }
    // Back at the totals, which have no dates, numbers or summaries: only
    // the shop, department and staff criteria stay.
    PanelOrd->setText(QStringLiteral("帐额分析(&O)"));
    SetGridDataSet(&DM->QryReport);
    Criteria.where = PartnerTextConditions(ShopText, DeptText, ClerkText);
}

// The common refresh. The node is stored first because ChooseView, GridSql and ShowTotals all read
// it, and the columns have to be settled before OpenGrid. Callers that change Criteria do so
// before calling this.
void TFrmStockFind::TreeViewChange()
{
    QTreeWidgetItem *item = TreeView->currentItem();
    if (!item)
        return;
    NodeCode = item->data(0, CodeRole).toString();
    NodeName = item->data(0, NameRole).toString();
    ChooseView();
    if (m_mode == 5 && !DetailView) {
        QStringList titles { QStringLiteral("单位名称"), QStringLiteral("应收款"), QStringLiteral("应付款"),
            QStringLiteral("应收上限"), QStringLiteral("应付上限"), QStringLiteral("应收越限"),
            QStringLiteral("应付越限") };
        QList<int> widths { 84, 67, 67, 68, 68, 70, 70 };
        // Each criterion in use adds its own column at the end. With only a clerk given, the
        // eighth title is the clerk's. GridSql passes the same three tests in the same order to
        // PartnerSummaryList, so both places have to change together.
        for (const auto &[text, title] : { std::pair { DeptText, QStringLiteral("部门") },
                 std::pair { ClerkText, QStringLiteral("业务员") }, std::pair { ShopText, QStringLiteral("店别") } }) {
            if (!text.isEmpty()) {
                titles << title;
                widths << 90;
            }
        }
        SetColumnLayout(titles, widths);
        // ListNo is the order left over from the lines view, and the totals have no such column.
        // Any other order, such as one picked by the user, is kept.
        if (OrderText().isEmpty() || OrderText() == QLatin1String("ListNo"))
            SetInitialOrder(QStringLiteral("CorpCode DESC"));
        SetSortKeys({ QStringLiteral("CorpCode") });
    }
    OpenGrid();
    ShowTotals();
}

// Builds the query of the mode from node and criteria. The bound values are kept in m_query for
// GridParams, so the SQL has to be asked for before its parameters.
QString TFrmStockFind::GridSql() const
{
    const StockFindNode node = Node();
    BoundQuery query;
    switch (m_mode) {
    case 0:
        query = CollectionList(node, Criteria, {});
        break;
    case 1:
    case 2:
        query = IncomeList(IncomeSide(m_mode), node, Criteria, {});
        break;
    case 3:
    case 4:
        query = ReconciliationList(ResultKey(), Side(), node, Criteria, {});
        break;
    case 5:
        query = DetailView ? PartnerDetailList(ResultKey(), node, Criteria, {})
                           : PartnerSummaryList(ResultKey(), node, Criteria,
                               { !DeptText.isEmpty(), !ClerkText.isEmpty(), !ShopText.isEmpty() }, {});
        break;
    default:
        query = StockDistributionList(m_rooms, node, Criteria, {});
        break;
    }
    // The frame appends its ORDER BY; the sort keys are the columns' names.
    m_query = query;
    return QStringLiteral("SELECT * FROM (") + query.sql + QStringLiteral(") q");
}

QString TFrmStockFind::TitleSortField(int column) const
{
    const QString field = TFrmQueryBase::TitleSortField(column);
    // The partner totals sort their name column by the partner's code.
    if (m_mode == 5 && !DetailView && field == QLatin1String("Unit"))
        return QStringLiteral("CorpCode");
    return field;
}

// Returns the values that belong to the last SQL made by GridSql; they would not match its
// placeholders if the node or criteria changed in between.
QVariantList TFrmStockFind::GridParams() const
{
    return m_query.values;
}

namespace {

// The flags shown as a check mark: a line picked for a manual adjustment, a
// partner over its credit limit.
bool isMarkField(const QString &name)
{
    // The comparison ignores case because the names arrive in lower case from PostgreSQL but are
    // written in mixed case here.
    for (const char *mark : { "SelectedSign", "RecFull", "PayFull" })
        if (name.compare(QLatin1String(mark), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Reads the edit value and not the shown text, as GridOpened blanks the text of these fields. A
// value below 1, or an index from another kind of model, gives no picture.
QIcon TFrmStockFind::CellPicture(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const platform::DataSetModel *>(index.model());
    const platform::Field *field = model ? model->fieldAt(index.column()) : nullptr;
    if (!field || !isMarkField(field->name()) || index.data(Qt::EditRole).toDouble() < 1)
        return {};
    return CheckMarkPicture();
}

QColor TFrmStockFind::RowTextColor(int row) const
{
    // Crossed-off lines stand out only while the list shows both kinds.
    if ((m_mode == 3 || m_mode == 4) && ComboBox2->currentIndex() == 0 && m_crossedRows.contains(row))
        return ColorPalette[CrossedOffText];
    return {};
}

// Runs on the opened data set and sets how each field is shown. The first matching branch wins, so
// in mode 6 every column from index 2 on, the total and the rooms, is formatted as a quantity.
void TFrmStockFind::GridOpened()
{
    platform::DataSet *rows = GridDataSet();
    m_crossedRows = (m_mode == 3 || m_mode == 4) ? RowsWithFlag(QStringLiteral("CrossSign")) : QSet<int>();
    for (int i = 0; i < rows->fieldCount(); ++i) {
        platform::Field &field = rows->field(i);
        // PostgreSQL names its columns in lower case.
        const QString name = field.name().toLower();
        if (isMarkField(name))
            field.getText = [](const QVariant &) { return QString(); };
        else if (name == QLatin1String("listtype"))
            field.getText = [](const QVariant &kind) { return QryBillFindListTypeGetText(kind.toString(), true); };
        else if (name == QLatin1String("listno"))
            field.getText = [](const QVariant &number) { return QryBillFindListNoGetText(number, true); };
        else if (m_mode == 6 && i >= 2)
            field.displayFormat = QtyFormat;
        else if (name.contains(QLatin1String("money")) || name.contains(QLatin1String("payment"))
            || name.startsWith(QLatin1String("account")) || name.endsWith(QLatin1String("uplim")))
            field.displayFormat = MoneyFormat;
    }
}

// Writes the status row from separate total queries that take the same node and criteria as the
// grid. When a result is empty, the labels appear without figures instead of showing zero.
void TFrmStockFind::ShowTotals()
{
    Connection &db = DM->accountSet();
    const StockFindNode node = Node();
    const QString current = (node.root ? QStringLiteral("当前单位： ALL ") : QStringLiteral("当前单位： ")) + NodeName;
    PanelGridTitle->setText(NodeName);
    const auto text = [](platform::Currency value) { return value.toString(MoneyLen); };
    switch (m_mode) {
    case 0: {
        const CollectionTotals totals = CollectionTotalsOf(db, node, Criteria);
        PanelL->setText(current);
        // Kept as a member because PanelPrintClick hands the same text to the print request in
        // mode 0.
        SumMoneyText = totals.empty ? QString() : text(totals.net());
        PanelM->setText(QStringLiteral("合计金额：  ") + SumMoneyText);
        break;
    }
    case 1:
    case 2: {
        const IncomeTotals totals = IncomeTotalsOf(db, IncomeSide(m_mode), node, Criteria);
        if (totals.empty) {
            PanelL->setText(QStringLiteral("本期余额：  "));
            PanelM->setText(QStringLiteral("增加金额：     减少金额："));
        } else {
            // The balance is increase minus decrease: 500.00 in and 120.00 out gives 380.00.
            PanelL->setText(QStringLiteral("本期余额：  ") + text(totals.increase - totals.decrease));
            PanelM->setText(QStringLiteral("增加金额：  ") + text(totals.increase)
                + QStringLiteral("      减少金额：  ") + text(totals.decrease));
        }
        break;
    }
    case 3:
    case 4: {
        const MoneyPair totals = ReconciliationTotals(db, ResultKey(), Side(), node, Criteria);
        if (totals.empty) {
            PanelL->setText(QStringLiteral("余额：  "));
            PanelM->setText(QStringLiteral("增加总额：     减少总额："));
        } else {
            PanelL->setText(QStringLiteral("余额：  ") + text(totals.first - totals.second));
            PanelM->setText(QStringLiteral("增加总额：  ") + text(totals.first) + QStringLiteral("      减少总额：  ")
                + text(totals.second));
        }
        break;
    }
    case 5: {
        const MoneyPair totals = DetailView ? PartnerDetailTotals(db, ResultKey(), node, Criteria)
                                            : PartnerSummaryTotals(db, ResultKey(), node, Criteria);
        PanelL->setText(current);
        PanelM->setText(totals.empty ? QStringLiteral("应收总额：     应付总额：")
                                     : QStringLiteral("应收总额：  ") + text(totals.first)
                    + QStringLiteral("      应付总额：  ") + text(totals.second));
        // The two limit texts are stored as well as shown, since PanelLimClick offers them for
        // editing.
        if (DetailView) {
            RecLimitText = PartnerLimitText(db, ResultKey(), NodeCode, QStringLiteral("RecUpLim"), MoneyLen);
            PayLimitText = PartnerLimitText(db, ResultKey(), NodeCode, QStringLiteral("PayUpLim"), MoneyLen);
            PanelGridTitle->setText(
                QStringLiteral("应收上限：") + RecLimitText + QStringLiteral("       应付上限：") + PayLimitText);
        }
        break;
    }
    default: {
        // A null sum means nothing to add up and leaves the label bare, while a real zero is shown
        // as a number.
        const QVariant total = StockDistributionTotal(db, node, Criteria);
        PanelL->setText((node.root ? QStringLiteral("当前货品： ALL ") : QStringLiteral("当前货品： ")) + NodeName);
        PanelM->setText(total.isNull() ? QStringLiteral("合计库存数量：  ")
                                       : QStringLiteral("合计库存数量：  ")
                    + QString::number(platform::roundDecimal(total.toDouble(), NumberLen), 'f', NumberLen));
        break;
    }
    }
}

// Index 0, like any index other than 1 and 2, means all bills. Before FormShow has finished its
// setup only the filter is stored.
void TFrmStockFind::ComboBox1Change(int index)
{
    Criteria.state = index == 1 ? BillStateFilter::Formal : index == 2 ? BillStateFilter::Draft : BillStateFilter::All;
    if (m_opened)
        RunWithWait([this] { TreeViewChange(); });
}

// Starts from an empty condition each time, so the choices replace each other. Index 0 adds
// nothing and lists both crossed-off and open lines.
void TFrmStockFind::ComboBox2Change(int index)
{
    Criteria.crossState = {};
    if (index == 1)
        Criteria.crossState.add(QStringLiteral("CrossSign = 1"));
    else if (index == 2)
        Criteria.crossState.add(QStringLiteral("CrossSign = 0"));
    if (m_opened)
        RunWithWait([this] { TreeViewChange(); });
}

// Passes the period and the view to the criteria window through globals. The request is cleared
// first so that nothing remains from an earlier use, and the answer is read right after openWindow
// returns. Anything but Accepted leaves the current criteria alone.
void TFrmStockFind::PanelOrdClick()
{
    if (!WindowRegistry::isRegistered(QStringLiteral("TFrmStockQue")))
        return;
    ClearPartnerCriteriaRequest();
    PartnerCriteriaRequest.FirstDate = PeriodFirst;
    PartnerCriteriaRequest.EndDate = PeriodEnd;
    PartnerCriteriaRequest.DetailView = DetailView;
    FormMode = m_mode;
    WindowRegistry::openWindow(QStringLiteral("TFrmStockQue"));
    if (MenuHandOver.ModalResult != QDialog::Accepted)
        return;
    TakeCriteria();
}

// The new conditions replace the old ones entirely. In modes 1 and 2 this also drops the period
// condition set by FormShow, so the date caption is rewritten from the answer.
void TFrmStockFind::TakeCriteria()
{
    const PartnerCriteriaHandOver &answer = PartnerCriteriaRequest;
    Criteria.where = answer.WhereText;
    if (m_mode == 1 || m_mode == 2) {
        DateCaption = QStringLiteral("日期：") + answer.ShownFirstDate + QStringLiteral(" 至 ") + answer.ShownEndDate;
        LblDate->setText(DateCaption);
        Criteria.increase = answer.IncreaseWhere;
        Criteria.decrease = answer.DecreaseWhere;
        Criteria.increaseOnly = answer.IncreaseOnly;
        Criteria.decreaseOnly = answer.DecreaseOnly;
    }
    if (m_mode == 5) {
        ShopText = answer.ShopText.trimmed();
        ClerkText = answer.ClerkText.trimmed();
        DeptText = answer.DeptText.trimmed();
    }
    if (m_mode == 5 || m_mode == 6)
        Criteria.having = answer.HavingText;
    RunWithWait([this] { TreeViewChange(); });
}

// Puts the criteria back to those of the opening: the period in modes 1 and 2, nothing elsewhere.
// The choices in the two combo boxes are not touched, so the filters still match what the boxes
// show.
void TFrmStockFind::PanelFurClick()
{
    // With no condition set there is nothing to restore, and the refresh is saved.
    if (Criteria.where.isEmpty() && Criteria.increase.isEmpty() && Criteria.decrease.isEmpty()
        && Criteria.having.isEmpty())
        return;
    Criteria.where = {};
    Criteria.having = {};
    if (m_mode == 5) {
        ShopText.clear();
        ClerkText.clear();
        DeptText.clear();
    }
    if ((m_mode == 1 || m_mode == 2) && !PeriodFirst.isEmpty()) {
        Criteria.where.add(QStringLiteral("HappenDate BETWEEN ? AND ?"), { PeriodFirst, PeriodEnd });
        DateCaption = QStringLiteral("日期：") + PeriodFirst + QStringLiteral(" 至 ") + PeriodEnd;
        LblDate->setText(DateCaption);
    }
    Criteria.increase = {};
    Criteria.decrease = {};
    Criteria.increaseOnly = false;
    Criteria.decreaseOnly = false;
    RunWithWait([this] { TreeViewChange(); });
}

// Reads a field of the row selected in the grid, or an invalid QVariant when there are no rows. It
// moves the data set's cursor to that row as a side effect.
QVariant TFrmStockFind::CurrentValue(const QString &field) const
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return {};
    const QModelIndex index = DBGrid->currentIndex();
    // Grid rows and data set rows share the same numbering. Without a current cell, the row the
    // data set already stands on is read.
    if (index.isValid())
        rows->moveTo(index.row());
    return rows->fieldByName(field).value();
}

// Usually opens the bill of the row. In modes 3 and 4 two columns act differently: the settlement
// number opens its editor and the selection mark is toggled. The stock list has no bills to open.
void TFrmStockFind::DBGrid1DblClick(int column)
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty() || m_mode == 6 || (m_mode == 5 && !DetailView)) {
        // A partner's row of the totals opens its lines: selecting its node
        // refreshes into the detail view.
        if (m_mode == 5 && !DetailView && rows && rows->isActive() && !rows->isEmpty())
            SelectNode(CurrentValue(QStringLiteral("CorpCode")).toString().trimmed());
        return;
    }
    const QString listType = CurrentValue(QStringLiteral("ListType")).toString().trimmed();
    const int listNo = CurrentValue(QStringLiteral("ListNo")).toInt();
    const int shop = CurrentValue(QStringLiteral("unitSignCode")).toInt();
    const QString partner = CurrentValue(QStringLiteral("PartnerCode")).toString().trimmed();
    const bool recon = m_mode == 3 || m_mode == 4;
    // Positions in the column layout that BuildLayoutOfMode sets for modes 3 and 4, counted from
    // 0.
    const int footNoColumn = 6;
    const int selectedColumn = 9;
    if (!recon || (column != footNoColumn && column != selectedColumn)) {
        if (listNo != 0)
            OpenBillView(listType, listNo, shop);
        return;
    }
    // A crossed-off line can be neither selected nor renumbered. Its other columns still open the
    // bill, as they are handled above.
    if (CurrentValue(QStringLiteral("CrossSign")).toInt() != 0)
        return;
    if (column == selectedColumn) {
        const auto refusal
            = ToggleSelection(DM->accountSet(), ResultKey(), CurrentUnitSign, shop, Side(), partner, listType, listNo);
        if (refusal) {
            ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), *refusal, QStringLiteral("确 定"));
            return;
        }
        // The mark is changed in the database, so the list is read again to show it. The totals
        // are not recalculated here.
        OpenGrid();
        return;
    }
    if (const auto refusal = SettlementEditRefusal(CurrentUnitSign, shop)) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), *refusal, QStringLiteral("确 定"));
        return;
    }
    OpenFootWrite(1, CurrentValue(QStringLiteral("FootNo")).toString().trimmed(), listType, partner, listNo);
}

// Runs the dialog for one of three tasks. Mode 0 edits credit limits, with the receivable limit,
// payable limit and partner code in the texts. Mode 1 edits a line's settlement number, with that
// number, the bill kind and the partner. Mode 2 is the manual adjustment and gets empty texts.
void TFrmStockFind::OpenFootWrite(
    int footWriteMode, const QString &text1, const QString &text2, const QString &text4, int listNo)
{
    TFrmFootWrite dialog(this);
    dialog.FootWriteMode = footWriteMode;
    dialog.FootWriteText1 = text1;
    dialog.FootWriteText2 = text2;
    dialog.FootWriteText4 = text4;
    dialog.FootWriteListNo = listNo;
    // The dialog reads the side it numbers from the mode.
    FormMode = m_mode;
    if (dialog.exec() != QDialog::Accepted)
        return;
    // After new limits the over-limit flags are copied again before the list reopens, because its
    // check marks are drawn from them. Cancel has already returned, so neither follow-up step runs
    // without an accepted dialog.
    if (footWriteMode == 0)
        CopyOverLimitFlags(DM->accountSet(), ResultKey());
    if (footWriteMode == 2)
        ClearSelection(DM->accountSet(), ResultKey(), CurrentUnitSign, Side());
    OpenGrid();
}

// Crosses off for the whole side under the result key: neither the node nor the criteria are
// passed on. The shown rows only decide whether it runs at all. Manual selections are cleared
// afterwards, and the refresh happens in either case.
void TFrmStockFind::PanelCroClick()
{
    platform::DataSet *rows = GridDataSet();
    if (rows && rows->isActive() && !rows->isEmpty()) {
        AutoCrossOff(DM->accountSet(), ResultKey(), CurrentUnitSign, Side());
        ClearSelection(DM->accountSet(), ResultKey(), CurrentUnitSign, Side());
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("对帐完毕！"), QStringLiteral("退  出"));
    }
    RunWithWait([this] { TreeViewChange(); });
}

// The selection made by double clicks is checked first; when it is refused, the reason is shown
// and the dialog does not open. OpenFootWrite clears the selection once the adjustment is
// accepted.
void TFrmStockFind::PanelFixClick()
{
    if (const auto refusal = ManualAdjustmentRefusal(DM->accountSet(), ResultKey(), CurrentUnitSign, Side())) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), *refusal, QStringLiteral("退 出"));
        return;
    }
    OpenFootWrite(2, {}, {}, {}, 0);
}

// In the lines view the limits belong to the selected node; in the totals they come from the
// current row. Both need at least one row in the grid.
void TFrmStockFind::PanelLimClick()
{
    platform::DataSet *rows = GridDataSet();
    if (!rows || !rows->isActive() || rows->isEmpty())
        return;
    if (DetailView) {
        // The display text for no limit is turned into 0 before it goes into the dialog, where a
        // number is expected.
        OpenFootWrite(0, RecLimitText == QLatin1String("不限制") ? QStringLiteral("0") : RecLimitText,
            PayLimitText == QLatin1String("不限制") ? QStringLiteral("0") : PayLimitText, NodeCode, 0);
        return;
    }
    OpenFootWrite(0, CurrentValue(QStringLiteral("RecUpLim")).toString(),
        CurrentValue(QStringLiteral("PayUpLim")).toString(),
        CurrentValue(QStringLiteral("CorpCode")).toString().trimmed(), 0);
}

// Opens the chart over its own data set, QryTrace, so the list in the grid stays open. No criteria
// are passed, unlike in PanelAssayClick.
void TFrmStockFind::PanelMonthClick()
{
    if (m_mode != 1 && m_mode != 2)
        return;
    TFrmTrace chart(this);
    chart.ChartKind = m_mode == 1 ? TraceOtherIncome : TraceExpenses;
    chart.ChartDataSet = &DM->QryTrace;
    chart.exec();
}

// The chart by item follows the criteria of the list. The bill state from the first combo box is
// kept apart from Criteria.where, so it has to be added to the row conditions here.
void TFrmStockFind::PanelAssayClick()
{
    if (m_mode != 1 && m_mode != 2)
        return;
    TFrmTrace chart(this);
    chart.ChartKind = m_mode == 1 ? TraceIncomeByCode : TraceExpensesByCode;
    chart.ChartDataSet = &DM->QryWagesList;
    chart.ChartFilters.rows = Criteria.where;
    chart.ChartFilters.rows.add(BillStateCondition(Criteria.state));
    chart.ChartFilters.billAmount = Criteria.increase;
    chart.ChartFilters.openingAmount = Criteria.decrease;
    chart.exec();
}

void TFrmStockFind::PanelPrintClick()
{
    if (m_mode == 6 || !PrintAvailable())
        return;
    // A reference to the shared request, so the fields are filled in place and OpenListPrint needs
    // only the name of the report.
    ListPrintRequest &request = BasePrintRequest;
    request.ReportSubtitle = NodeName;
    request.SelectDateText = DateCaption;
    if (m_mode == 0)
        request.SumMoneyText = SumMoneyText;
    if (m_mode == 5) {
        // The dialog reads the partner analysis itself, under the same node
        // and criteria as the grid.
        request.DetailLevel = DetailView ? QStringLiteral("Detail") : QStringLiteral("All");
        request.PartnerFilter = PartnerNodeCondition(Node());
        request.ExtraCondition = Criteria.where;
        // One partner's lines are printed by the partner's code; the totals need the bounds on the
        // sums instead.
        if (DetailView)
            request.PartnerCode = NodeCode;
        else
            request.PartnerTotalsCondition = Criteria.having;
    }
    // The dialog picks the template by the mode.
    FormMode = m_mode;
    OpenListPrint(QStringLiteral("StockFind"));
}

// Alt shortcuts for the buttons that depend on the mode. Without Alt, or for a letter not in the
// table, the result is false.
bool TFrmStockFind::FormKeyDown(QKeyEvent *event)
{
    if (!(event->modifiers() & Qt::AltModifier))
        return false;
    const std::pair<int, TKvPanel *> keys[]
        = { { Qt::Key_O, PanelOrd }, { Qt::Key_F, PanelFur }, { Qt::Key_P, PanelPrint }, { Qt::Key_A, PanelAssay },
              { Qt::Key_M, PanelMonth }, { Qt::Key_R, PanelFix }, { Qt::Key_C, PanelCro }, { Qt::Key_L, PanelLim } };
    for (const auto &[key, button] : keys) {
        if (event->key() == key) {
            if (button->isVisible() && button->isEnabled())
                button->click();
            // A listed key counts as handled even when its button is hidden or disabled: Alt+M in
            // mode 0 does nothing.
            return true;
        }
    }
    return false;
}
