/*
 * Browses bills as a tree of kinds beside a grid, in one of three modes taken from FormMode; the
 * mode decides the dataset, the grid, the columns and the buttons in use. A tree click goes
 * through TreeViewChange to ListCurrentNode, which builds a statement from the node, m_where and
 * m_sort and hands it to OpenList. Showing, editing and reversing first copy the row's key into
 * the m_open fields, and a change ends by reopening the list. Shared globals such as FormMode and
 * BillCriteriaRequest carry requests to other windows and are set just before those open.
 */
#include "queries/UntBillFind.h"

#include "bills/UntFootWrite.h"
#include "core/BillCriteria.h"
#include "core/BillEngine.h"
#include "core/BillKinds.h"
#include "core/Keys.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/PrintRequest.h"
#include "core/Rights.h"
#include "core/Sound.h"
#include "core/TempTable.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/UntPrintProgress.h"
#include "core/WindowRegistry.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "queries/BillFindGrid.h"
#include "queries/BillView.h"
#include "queries/RedReversal.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ButtonSound = 2;

QTableView *makeGrid(QWidget *owner, const char *name)
{
    auto *grid = new QTableView(owner);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->hide();
    return grid;
}

// An accepted dialog gives the text in FootWriteText4, even an empty one; only a cancelled dialog
// gives nullopt, which makes PanelRedClick stop.
std::optional<QString> askSummaryWithDialog(const QString &date, const QString &kind, const QString &number)
{
    TFrmFootWrite dialog;
    dialog.FootWriteMode = 5;
    dialog.FootWriteText1 = date;
    dialog.FootWriteText2 = kind;
    dialog.FootWriteText3 = number;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.FootWriteText4;
}

} // namespace

std::function<std::optional<QString>(const QString &, const QString &, const QString &)>
    TFrmBillFind::AskReversalSummary = askSummaryWithDialog;

TFrmBillFind::TFrmBillFind(QWidget *parent)
    : QDialog(parent)
    , m_sort(QStringLiteral("HappenDate DESC"))
{
    setObjectName(QStringLiteral("FrmBillFind"));
    // A FormMode other than drafts or formal falls back to the all-bills mode. The rest of the
    // window reads m_mode, because FormMode is shared and is written again before other windows
    // open.
    m_mode = FormMode == BillFindDrafts || FormMode == BillFindFormal ? FormMode : BillFindAll;
    m_computer = GetLocalComputerName();
    // Has to be chosen before buildUi, which creates the model over m_list. Drafts and formal
    // bills share QryBillFind.
    m_list = m_mode == BillFindAll ? &DM->QryBillFindBAK : &DM->QryBillFind;
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
            PanelHelpClick();
            return true;
        }
        return false;
    });
    TWaitNotice wait(this, QStringLiteral("正在查询，请稍等..."));
    // Prepares the tree and the working rows only; the list itself is opened by the first
    // showEvent.
    platform::Application::runGuarded([this] {
        buildTree();
        RefreshDraftRows();
    });
}

TFrmBillFind::~TFrmBillFind() = default;

// Wires each button the same way: focus, sound, then the handler inside runGuarded. Inherited
// slots without arguments, such as reject, fit the member pointer too.
TKvPanel *TFrmBillFind::addButton(const QString &caption, void (TFrmBillFind::*click)())
{
    auto *button = new TKvPanel(caption, this);
    button->setColorFamily(WindowFamily::Large);
    connect(button, &QPushButton::clicked, this, [this, button, click] {
        button->setFocus();
        PlayActionSound(ButtonSound);
        platform::Application::runGuarded([this, click] { (this->*click)(); });
    });
    return button;
}

void TFrmBillFind::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    PanelTitle = new QLabel(QStringLiteral("单据查询"), this);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    PanelTitle->setAlignment(Qt::AlignCenter);
    QFont font = PanelTitle->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    PanelTitle->setFont(font);
    layout->addWidget(PanelTitle);

    auto *splitter = new QSplitter(this);
    TreeView = new QTreeWidget(splitter);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderLabel(QStringLiteral("单据名称"));
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *node) {
        platform::Application::runGuarded([this, node] { TreeViewChange(node); });
    });
    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    GridTitlePanel = new QLabel(right);
    GridTitlePanel->setObjectName(QStringLiteral("GridTitlePanel"));
    GridTitlePanel->setAlignment(Qt::AlignCenter);
    DBGrid1 = makeGrid(right, "DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2 = makeGrid(right, "DBGrid2");
    // The draft grid selects single cells, since a double click or Space there acts by column:
    // ChooseFlag ticks, the others open the bill.
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    rightLayout->addWidget(GridTitlePanel);
    rightLayout->addWidget(DBGrid1, 1);
    rightLayout->addWidget(DBGrid2, 1);
    splitter->addWidget(TreeView);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({170, 700});
    layout->addWidget(splitter, 1);

    // Both grids exist in every mode, but only the one Grid() returns gets a model, a delegate and
    // handlers. The other stays hidden with its model pointer null, so use Grid() or pick the
    // model by mode, as ApplyTitles does.
    QTableView *grid = Grid();
    (grid == DBGrid1 ? DBGrid2 : DBGrid1)->hide();
    const std::vector<BillFindColumn> columns = BillFindColumnsOfMode(m_mode);
    auto *model = new platform::DataSetModel(m_list, this);
    (grid == DBGrid1 ? m_model1 : m_model2) = model;
    grid->setItemDelegate(new TBillRowDelegate(columns, m_mode == BillFindDrafts, grid));
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        platform::Application::runGuarded([this, column] { DBGridTitleClick(column); });
    });
    connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        platform::Application::runGuarded([this, index] {
            if (m_mode == BillFindDrafts)
                DBGrid2Activate(index.column());
            else
                PanelShowClick();
        });
    });
    connect(model, &platform::DataSetModel::currentRowChanged, this, [this] { ShowCurrentNumber(); });
    grid->installEventFilter(this);

    auto *status = new QHBoxLayout;
    PanelL = new QLabel(this);
    PanelM = new QLabel(this);
    PanelR = new QLabel(this);
    for (QLabel *panel : {PanelL, PanelM, PanelR}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        status->addWidget(panel, 1);
    }
    PanelL->setObjectName(QStringLiteral("PanelL"));
    PanelM->setObjectName(QStringLiteral("PanelM"));
    PanelR->setObjectName(QStringLiteral("PanelR"));
    layout->addLayout(status);

    PanelShow = addButton(QStringLiteral("查询单据(&S)"), &TFrmBillFind::PanelShowClick);
    PanelRed = addButton(QStringLiteral("红字反冲(&R)"), &TFrmBillFind::PanelRedClick);
    PanelEdit = addButton(QStringLiteral("修改单据(&E)"), &TFrmBillFind::PanelEditClick);
    PanelCopy = addButton(QStringLiteral("单据过帐(&C)"), &TFrmBillFind::PanelCopyClick);
    PanelOrd = addButton(QStringLiteral("模糊查询(&O)"), &TFrmBillFind::PanelOrdClick);
    PanelFur = addButton(QStringLiteral("恢复(&F)"), &TFrmBillFind::PanelFurClick);
    PanelExit = addButton(QStringLiteral("退出(&Q)"), &TFrmBillFind::reject);
    PanelPrint = addButton(QStringLiteral("打印预览(&P)"), &TFrmBillFind::PanelPrintClick);
    PanelHelp = addButton(QStringLiteral("帮助(&H)"), &TFrmBillFind::PanelHelpClick);
    PanelRed->setVisible(m_mode == BillFindFormal);
    PanelCopy->setVisible(m_mode == BillFindDrafts);
    PanelPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
    // A hidden button leaves no gap; the bill query keeps every button on
    // one row.
    auto *firstRow = new QHBoxLayout;
    for (TKvPanel *button : {PanelShow, PanelRed, PanelEdit, PanelCopy, PanelOrd, PanelFur})
        firstRow->addWidget(button);
    firstRow->addStretch();
    // In the all-bills mode secondRow is the same object as firstRow. The tests below then skip
    // the extra stretch and the second addLayout, since a layout may have only one parent.
    auto *secondRow = m_mode == BillFindAll ? firstRow : new QHBoxLayout;
    if (secondRow != firstRow)
        secondRow->addStretch();
    for (TKvPanel *button : {PanelExit, PanelPrint, PanelHelp})
        secondRow->addWidget(button);
    layout->addLayout(firstRow);
    if (secondRow != firstRow)
        layout->addLayout(secondRow);
    resize(960, 600);
}

// Fills the tree and m_childKinds side by side: entry n of m_childKinds is the kind of the root's
// child n. TreeViewChange looks kinds up by that position, so the order of both must stay the
// same. It also knows the root by the leading All of its text.
void TFrmBillFind::buildTree()
{
    TreeView->clear();
    m_childKinds.clear();
    auto *root = new QTreeWidgetItem(TreeView, {QStringLiteral("All:所有单据")});
    for (int index : EnabledFindKinds(DM->accountSet(), CurrentUnitSign)) {
        new QTreeWidgetItem(root, {BillFindKindOfIndex(index)->treeName});
        m_childKinds << index;
    }
}

QTableView *TFrmBillFind::Grid() const
{
    return m_mode == BillFindDrafts ? DBGrid2 : DBGrid1;
}

// Runs in all three modes, not just for drafts. It does not reopen the list, so after a change the
// callers run ListCurrentNode next to show the result.
void TFrmBillFind::RefreshDraftRows()
{
    Proc_BillFind(DM->accountSet(), m_mode, m_computer, CurrentUnitSign);
}

// Qt sends a show event each time the window is shown again, so m_shown limits the set-up to the
// first. It is set before the call to TreeViewChange, which returns at once while it is false;
// with that order changed the window would open without a list.
void TFrmBillFind::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    platform::Application::runGuarded([this] { FormShow(); });
    m_shown = true;
    if (TreeView->topLevelItemCount() > 0)
        platform::Application::runGuarded([this] { TreeViewChange(TreeView->topLevelItem(0)); });
}

void TFrmBillFind::FormShow()
{
    ApplyWindowColors(this, WindowFamily::Large);
    m_where = {};
    m_sort = GridTitleSort(QStringLiteral("HappenDate DESC"));
    QString caption = QStringLiteral("单据查询");
    if (m_mode == BillFindDrafts)
        caption = QStringLiteral("草稿过帐");
    else if (m_mode == BillFindFormal)
        caption = QStringLiteral("红字冲销");
    setWindowTitle(caption);
    PanelTitle->setText(m_mode == BillFindAll && BusinessHistoryFlag == 0 ? QStringLiteral("经营历程") : caption);
    PanelR->setText(QStringLiteral("操作员： ") + CurrentUserName);
    TreeView->expandAll();
    if (TreeView->topLevelItemCount() > 0) {
        // Selecting the root here only marks it; showEvent opens its list afterwards with a direct
        // call.
        const QSignalBlocker blocker(TreeView);
        TreeView->setCurrentItem(TreeView->topLevelItem(0));
    }
    LogContent = m_mode == BillFindAll ? QStringLiteral("<查询>单据查询") : QStringLiteral("<查询>") + caption;
    // Without DBAccinfo no entry is begun and m_logId stays at -1, which tells done that there is
    // nothing to end.
    if (DM->DBAccinfo)
        m_logId = BeginOperationLog();
}

// Turns a node into m_root and m_kindIndex, then lists it. Filter and sort order are left alone,
// so a fuzzy query goes on applying when another kind is chosen, until PanelFurClick drops it.
void TFrmBillFind::TreeViewChange(QTreeWidgetItem *node)
{
    if (!m_shown || !node)
        return;
    m_root = node->text(0).startsWith(QLatin1String("All"));
    m_gridTitle = m_root ? QStringLiteral("所有单据") : node->text(0);
    GridTitlePanel->setText(m_gridTitle);
    PanelL->setText(QStringLiteral("当前单据： ") + (m_root ? QStringLiteral("ALL ") : QString()) + m_gridTitle);
    // A position outside m_childKinds gives -1. At the root m_kindIndex keeps its last value,
    // which has no effect on the list because ListCurrentNode tests m_root as well.
    if (!m_root && node->parent())
        m_kindIndex = m_childKinds.value(node->parent()->indexOfChild(node), -1);
    ListCurrentNode();
}

// Turns the current node, filter and sort into a statement; call it after changing one of them. An
// index that matches no kind lists all bills, the same as the root.
void TFrmBillFind::ListCurrentNode()
{
    const BillFindKind *kind = BillFindKindOfIndex(m_kindIndex);
    if (m_root || !kind)
        OpenList(ListAllBills(m_mode, m_computer, m_where, m_sort.orderText()));
    else
        OpenList(ListKindBills(m_mode, *kind, m_computer, m_where, m_sort.orderText()));
}

// Titles are applied after each open, because a header click may have moved the sort mark; the
// number is refreshed because the cursor may now be on another bill, or on none.
void TFrmBillFind::OpenList(const BillStatement &statement)
{
    m_list->close();
    m_list->setSql(statement.sql, statement.params);
    m_list->open();
    ApplyTitles();
    ShowCurrentNumber();
}

QStringList TFrmBillFind::ColumnTitles() const
{
    const std::vector<BillFindColumn> columns = BillFindColumnsOfMode(m_mode);
    const int dateColumn = BillFindColumnOf(columns, "HappenDate");
    QStringList titles;
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString plain = QString::fromUtf8(columns[i].title);
        // The list starts newest first, marked on the date before any click.
        if (m_sort.markedColumn() < 0 && int(i) == dateColumn)
            titles << plain + SortMark(true);
        else
            titles << m_sort.title(int(i), plain);
    }
    return titles;
}

void TFrmBillFind::ApplyTitles()
{
    platform::DataSetModel *model = m_mode == BillFindDrafts ? m_model2 : m_model1;
    const std::vector<BillFindColumn> columns = BillFindColumnsOfMode(m_mode);
    const QStringList titles = ColumnTitles();
    QList<platform::DataSetModel::Column> shown;
    for (size_t i = 0; i < columns.size(); ++i)
        shown.append({QString::fromLatin1(columns[i].field), titles.at(int(i)), columns[i].width, true});
    model->setColumns(shown);
    model->bindView(Grid());
    // Visibility and width belong to the view, so they are set again after bindView. A width of 0
    // leaves the column's width as the view has it.
    for (size_t i = 0; i < columns.size(); ++i) {
        Grid()->setColumnHidden(int(i), columns[i].hidden);
        if (columns[i].width > 0)
            Grid()->setColumnWidth(int(i), columns[i].width);
    }
}

void TFrmBillFind::DBGridTitleClick(int column)
{
    const std::vector<BillFindColumn> columns = BillFindColumnsOfMode(m_mode);
    if (column < 0 || column >= int(columns.size()) || !m_list->isActive())
        return;
    m_sort.click(column, QString::fromLatin1(columns[column].field));
    ListCurrentNode();
    // Reordering puts other bills on top, so the cursor goes to the first row instead of following
    // its former bill.
    m_list->first();
}

void TFrmBillFind::ShowCurrentNumber()
{
    if (!m_list->isActive() || m_list->isEmpty()) {
        PanelM->setText(QStringLiteral("单据编号： 空"));
        return;
    }
    PanelM->setText(QStringLiteral("单据编号： ") + QString::number(m_list->fieldByName(QStringLiteral("ListNo")).asInteger()));
}

// Copies the three fields that identify a bill, which moveTo later searches by. Call it before the
// list is closed or reopened. On a closed or empty list it returns false and the m_open fields
// keep an earlier bill's key, so test the result unless the list has just been checked.
bool TFrmBillFind::takeCurrentBill()
{
    if (!m_list->isActive() || m_list->isEmpty())
        return false;
    m_openKind = m_list->fieldByName(QStringLiteral("ListType")).asString().trimmed();
    m_openListNo = m_list->fieldByName(QStringLiteral("ListNo")).asInteger();
    m_openUnitSign = m_list->fieldByName(QStringLiteral("UnitSign")).asInteger();
    return true;
}

void TFrmBillFind::moveTo(const QString &listType, int listNo, int unitSign)
{
    RelocateRow(*m_list, {QStringLiteral("ListType"), QStringLiteral("ListNo"), QStringLiteral("UnitSign")},
                {listType, listNo, unitSign});
    ShowCurrentNumber();
}

// Opens the bill held in the m_open fields, which the caller fills first. Viewing passes 1 and 0,
// editing a draft 2 and 0, posting 2 and 1. The leading :: is needed: a plain name would find this
// two-argument member instead of the free function.
void TFrmBillFind::OpenBillWindow(int openMode, int postFlag)
{
    ::OpenBillWindow(m_openKind, m_openListNo, m_openUnitSign, openMode, postFlag);
}

void TFrmBillFind::PanelShowClick()
{
    if (!takeCurrentBill())
        return;
    OpenBillWindow(1, 0);
}

void TFrmBillFind::DBGrid2Activate(int column)
{
    if (!m_list->isActive() || m_list->isEmpty())
        return;
    if (column != BillFindColumnOf(BillFindColumnsOfMode(BillFindDrafts), "ChooseFlag")) {
        PanelShowClick();
        return;
    }
    takeCurrentBill();
    // What is needed from the row is read before the close. A ChooseFlag of 0 makes ticked false,
    // so SetDraftTick receives true; the kept statement then brings back the same filter and order
    // with the new tick.
    const bool ticked = m_list->fieldByName(QStringLiteral("ChooseFlag")).asInteger() != 0;
    const BillStatement kept{m_list->sql(), m_list->params()};
    m_list->close();
    SetDraftTick(DM->accountSet(), m_computer, m_openUnitSign, m_openKind, m_openListNo, !ticked);
    OpenList(kept);
    moveTo(m_openKind, m_openListNo, m_openUnitSign);
}

// Posts the ticked drafts one after another through the bill window. Nothing is opened without a
// tick, a right for each ticked kind and a confirmed question; one missing right stops the whole
// batch.
void TFrmBillFind::PanelCopyClick()
{
    if (m_mode != BillFindDrafts || !m_list->isActive() || m_list->isEmpty())
        return;
    const std::vector<BillRef> ticked = TickedDrafts(DM->accountSet(), m_computer);
    if (ticked.empty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), QStringLiteral("请您选择单据！"), QStringLiteral("退 出"));
        return;
    }
    // The right first: nobody is asked about posting what they may not post.
    for (const BillRef &draft : ticked) {
        if (!RequireBillRight(draft.listType))
            return;
    }
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("您真的决定将选中的草稿过帐？"),
                   QStringLiteral("确 定"), QStringLiteral("退 出"))
        != 1)
        return;
    for (const BillRef &draft : ticked) {
        // Another workstation may have posted it since the list was made.
        if (!IsStillDraft(DM->accountSet(), draft))
            continue;
        m_openKind = draft.listType;
        m_openListNo = draft.listNo;
        m_openUnitSign = draft.unitSign;
        // Cleared before each window, so that the result of the previous draft cannot count for
        // this one. If the first draft left 1 and the second window closed without setting it, the
        // old 1 would remove the second draft's mark.
        BillSaveResult = 0;
        OpenBillWindow(2, 1);
        if (BillSaveResult == 1)
            RemoveDraftMark(DM->accountSet(), draft);
    }
    RefreshDraftRows();
    ListCurrentNode();
}

// Reverses the current formal bill. The tests go from the row's RedNo, through the user's right,
// to ReversalRefusal, and a failed one ends the action before the summary is asked for.
void TFrmBillFind::PanelRedClick()
{
    if (m_mode != BillFindFormal || !takeCurrentBill())
        return;
    const auto warn = [](const QString &text) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("W"), text, QStringLiteral("退 出"));
    };
    if (m_list->fieldByName(QStringLiteral("RedNo")).asInteger() != 0) {
        warn(QStringLiteral("本单据已经被冲销，不能被再次冲销！"));
        return;
    }
    if (!RequireBillRight(m_openKind))
        return;
    const BillRef bill{m_openKind, m_openListNo, m_openUnitSign, TableOfKind(m_openKind)};
    if (const auto refusal = ReversalRefusal(DM->accountSet(), bill)) {
        warn(*refusal);
        return;
    }
    const std::optional<QString> summary =
        AskReversalSummary(m_list->fieldByName(QStringLiteral("HappenDate")).asDateText(), m_openKind,
                           QString::number(m_openListNo));
    if (!summary)
        return;
    // Declared outside the block because it is read after the wait notice has been destroyed at
    // the closing brace. The list is rebuilt even if ReverseBill refuses.
    ReversalOutcome outcome;
    {
        TWaitNotice wait(this, QStringLiteral("正在准备数据，请稍等..."));
        outcome = ReverseBill(DM->accountSet(), bill, *summary);
        RefreshDraftRows();
        ListCurrentNode();
    }
    if (!outcome.refusal.isEmpty())
        warn(outcome.refusal);
}

void TFrmBillFind::PanelEditClick()
{
    if (!takeCurrentBill())
        return;
    // Local copies hold the key for the final moveTo, whatever the calls in between leave in the
    // m_open fields.
    const QString kind = m_openKind;
    const int number = m_openListNo;
    const int shop = m_openUnitSign;
    // A Sign containing D opens the whole bill for editing; for other bills only the head can be
    // changed.
    if (m_list->fieldByName(QStringLiteral("Sign")).asString().contains(QLatin1Char('D'))) {
        OpenBillWindow(2, 0);
        RefreshDraftRows();
        ListCurrentNode();
    } else {
        changeFormalHead();
    }
    moveTo(kind, number, shop);
}

// Sends the present head values to TFrmBlurQue in BillCriteriaRequest and reads the edited ones
// back from it, so the request must stay untouched between the window and ChangeBillHead.
void TFrmBillFind::changeFormalHead()
{
    if (!RequireBillRight(m_openKind))
        return;
    const BillRef bill{m_openKind, m_openListNo, m_openUnitSign, TableOfKind(m_openKind)};
    ClearBillCriteriaRequest();
    BillCriteriaRequest.QueryMode = 2;
    BillCriteriaRequest.HeadClerk = m_list->fieldByName(QStringLiteral("Clerk")).asString().trimmed();
    BillCriteriaRequest.HeadDocket = m_list->fieldByName(QStringLiteral("Docket")).asString().trimmed();
    BillCriteriaRequest.HeadAddSay = BillAddSay(DM->accountSet(), bill);
    FormMode = m_mode;
    // Set to Rejected first, so that a window which stores no result counts as cancelled and does
    // not inherit the Accepted of an earlier one.
    MenuHandOver.ModalResult = QDialog::Rejected;
    if (!WindowRegistry::openWindow(QStringLiteral("TFrmBlurQue")) || MenuHandOver.ModalResult != QDialog::Accepted)
        return;
    ChangeBillHead(DM->accountSet(), bill,
                   {BillCriteriaRequest.HeadClerk, BillCriteriaRequest.HeadDept, BillCriteriaRequest.HeadDocket,
                    BillCriteriaRequest.HeadAddSay});
    // Only the all-bills mode with a single kind chosen skips the rebuild of the working rows;
    // there the list is just reopened.
    if (m_mode != BillFindAll || m_root)
        RefreshDraftRows();
    ListCurrentNode();
}

void TFrmBillFind::PanelOrdClick()
{
    ClearBillCriteriaRequest();
    BillCriteriaRequest.QueryMode = 1;
    FormMode = m_mode;
    FormKind.clear();
    MenuHandOver.ModalResult = QDialog::Rejected;
    if (!WindowRegistry::openWindow(QStringLiteral("TFrmBlurQue")) || MenuHandOver.ModalResult != QDialog::Accepted)
        return;
    // The new condition replaces the old one and is not added to it; a cancelled window returns
    // above and leaves the old filter in force.
    m_where = BillCriteriaRequest.Condition;
    ListCurrentNode();
}

// Drops the filter but keeps the sort order, and does nothing if no filter is set.
void TFrmBillFind::PanelFurClick()
{
    if (m_where.isEmpty())
        return;
    m_where = {};
    if (m_root && TreeView->topLevelItemCount() > 0)
        TreeViewChange(TreeView->topLevelItem(0));
    else
        ListCurrentNode();
}

void TFrmBillFind::PanelPrintClick()
{
    if (!WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")))
        return;
    FormKind = QStringLiteral("List");
    FormMode = m_mode;
    // The grid is handed over through a global pointer, which is cleared once openWindow returns,
    // since the grid dies with this dialog and the pointer would outlive it.
    PrintGrid = Grid();
    BasePrintRequest.ReportSubtitle = m_gridTitle;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    PrintGrid = nullptr;
}

void TFrmBillFind::PanelHelpClick()
{
    HelpContext(m_mode == BillFindDrafts ? 501 : m_mode == BillFindFormal ? 502 : 503);
}

// Only the mode's own grid has this filter installed. A key release refreshes the number after an
// arrow key has moved the cursor, and is passed on; Space does what a double click does and is
// swallowed, so the view does not handle it too.
bool TFrmBillFind::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid() && event->type() == QEvent::KeyRelease) {
        ShowCurrentNumber();
    } else if (watched == Grid() && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        const int column = Grid()->currentIndex().column();
        platform::Application::runGuarded([this, column] {
            if (m_mode == BillFindDrafts)
                DBGrid2Activate(column);
            else
                PanelShowClick();
        });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Both accept and reject end here, and m_closed makes the clean-up run once even if done is called
// again. m_list points into DM and outlives this window, so it has to be closed by hand.
void TFrmBillFind::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        m_list->close();
        if (m_logId >= 0 && DM->DBAccinfo)
            EndOperationLog(m_logId);
        m_logId = -1;
    }
    QDialog::done(result);
}
