/*
 * Shows a list of registrations or branch requisitions and turns the current row into a new bill
 * in another window. FormShow fixes the mode, the date conditions and the order; later changes of
 * branch, order or conditions update those members and call LoadList, which rebuilds the statement
 * and reopens the data set behind the grid. The conversion commands copy the current row into the
 * m_chosen members, ask for a store room where the kind needs one, then fill a local bill window
 * and pass it to RunBillWindow. The criteria, print and menu windows are reached by name and
 * exchange their data through globals, so those are set before openWindow and read or reset after
 * it.
 */
#include "bills/UntBillDispose.h"

#include "bills/BillHandlers.h"
#include "bills/CodeNamePair.h"
#include "bills/RegistrationList.h"
#include "bills/UntBorrowLoan.h"
#include "bills/UntIndent.h"
#include "bills/UntStockFade.h"
#include "core/AccountSetPeriods.h"
#include "core/BillCriteria.h"
#include "core/BillKinds.h"
#include "core/Keys.h"
#include "core/KvLookUp.h"
#include "core/KvPanel.h"
#include "core/LoginState.h"
#include "core/MainMenuParameters.h"
#include "core/OperationLog.h"
#include "core/PrintRequest.h"
#include "core/Sound.h"
#include "core/UntColor.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/UntMsgBox.h"
#include "core/WindowRegistry.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using platform::DataSet;
using platform::DataSetModel;

namespace {

// treeSelectionChanged recognises this entry by its leading "ALL", so the prefix must stay in step
// with the test there.
const QString AllBranches = QStringLiteral("ALL:所有分店");
// The ending " desc", in lower case with its space, is what DBGrid1TitleClick tests to choose the
// arrow.
const QString OrderByDateDescending = QStringLiteral(" Order by HappenDate desc");

// The list shows kinds by name and numbers padded to ten digits.
class TRegistrationListModel : public DataSetModel
{
public:
    using DataSetModel::DataSetModel;

    // Rewrites the display role alone; other roles, and columns without a field, get the base
    // model's answer unchanged.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        const platform::Field *field = role == Qt::DisplayRole ? fieldAt(index.column()) : nullptr;
        if (field && field->name().compare(QLatin1String("ListType"), Qt::CaseInsensitive) == 0) {
            // The base is asked for the edit role, so the name is looked up from the field's value
            // and not from text prepared for display.
            const QVariant value = DataSetModel::data(index, Qt::EditRole);
            return QryBillFindListTypeGetText(value.toString().trimmed(), true);
        }
        if (field && field->name().compare(QLatin1String("ListNo"), Qt::CaseInsensitive) == 0)
            return QryBillFindListNoGetText(DataSetModel::data(index, Qt::EditRole), true);
        return DataSetModel::data(index, role);
    }
};

// One grid column with a visibility flag for each mode. A column with both flags false still goes
// to the model but stays hidden in either mode.
struct ListColumn
{
    // UTF-8 text, unlike the Latin-1 field name; buildColumns converts the two differently.
    const char *title;
    const char *field;
    int width;
    bool inOutOfStock;
    bool inRequisitions;
};

// The position here is also the column number in the model and the grid, because layOutColumns
// hides and sizes by the same index. The date title starts with ▼ to match the descending order
// FormShow sets. An empty title makes DBGrid1TitleClick ignore the column.
const ListColumn Columns[] = {
    { "日期▼", "HappenDate", 88, true, true },
    { "单据名称", "ListType", 90, true, false },
    { "单据编号", "ListNo", 96, true, true },
    { "摘要", "Docket", 90, true, true },
    { "经手人", "Clerk", 90, true, true },
    { "制单人", "Lister", 90, true, true },
    { "", "RedNo", 0, false, false },
    { "", "Sign", 0, false, false },
    { "店别", "UnitName", 90, false, true },
};

// Adds the button to the row and returns it for the caller to keep; the parent widget owns it.
TKvPanel *topButton(QWidget *parent, QHBoxLayout *row, const QString &caption, const char *name)
{
    auto *button = new TKvPanel(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(96, 30);
    row->addWidget(button);
    return button;
}

QLabel *panel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(22);
    return label;
}

} // namespace

// The widgets must exist before connectHandlers takes their pointers. RunBillWindow starts as
// ShowBillWindow and can be replaced before a command runs. Nothing is loaded here; that waits for
// the first show.
TFrmBillDispose::TFrmBillDispose(QWidget *parent)
    : QDialog(parent)
    , RunBillWindow(ShowBillWindow)
{
    setObjectName(QStringLiteral("FrmBillDispose"));
    buildUi();
    connectHandlers();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return formKeyDown(event); });
}

TFrmBillDispose::~TFrmBillDispose() = default;

// The data set belongs to DM and not to this window, so LoadList replaces whatever statement it
// held and closeEvent has to close it explicitly.
DataSet &TFrmBillDispose::List() const
{
    return DM->QryBillFindBAK;
}

// Builds the widgets and menus of both modes, because the mode is not read until FormShow, which
// then hides and captions what depends on it.
void TFrmBillDispose::buildUi()
{
    setWindowTitle(QStringLiteral("单据处理"));
    resize(780, 500);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *titleRow = new QHBoxLayout;
    PanelTitle = new QLabel(this);
    PanelTitle->setObjectName(QStringLiteral("PanelTitle"));
    QFont titleFont = PanelTitle->font();
    titleFont.setPointSize(titleFont.pointSize() + 6);
    titleFont.setBold(true);
    PanelTitle->setFont(titleFont);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    titleRow->addWidget(PanelTitle);
    titleRow->addStretch(1);
    titleRow->addWidget(Label2);
    layout->addLayout(titleRow);

    auto *buttons = new QHBoxLayout;
    PanelOrd = topButton(this, buttons, QStringLiteral("模糊查询(&O)"), "PanelOrd");
    PanelFur = topButton(this, buttons, QStringLiteral("恢复(&F)"), "PanelFur");
    PnlDispose = topButton(this, buttons, QStringLiteral(" 处 理(&D)"), "PnlDispose");
    PanelPrint = topButton(this, buttons, QStringLiteral("打印预览(&P)"), "PanelPrint");
    PanelHelp = topButton(this, buttons, QStringLiteral("帮助(&H)"), "PanelHelp");
    PanelExit = topButton(this, buttons, QStringLiteral("退出(&Q)"), "PanelExit");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *splitter = new QSplitter(this);
    splitter->setObjectName(QStringLiteral("SplitterH"));
    PanelLeft = new QWidget(splitter);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    auto *treeLayout = new QVBoxLayout(PanelLeft);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);
    PanelTreeTitle = panel(PanelLeft, "PanelTreeTitle", QStringLiteral("分店名称"));
    PanelTreeTitle->setAlignment(Qt::AlignCenter);
    TreeView = new QTreeWidget(PanelLeft);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    treeLayout->addWidget(PanelTreeTitle);
    treeLayout->addWidget(TreeView);
    auto *gridPanel = new QWidget(splitter);
    gridPanel->setObjectName(QStringLiteral("PanelGrid"));
    auto *gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    PanelGridTitle = panel(gridPanel, "PanelGridTitle", QString());
    PanelGridTitle->setAlignment(Qt::AlignCenter);
    DBGrid1 = new QTableView(gridPanel);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->horizontalHeader()->setFont(QFont(QStringLiteral("宋体"), 9));
    // A view does not take ownership of its delegate, so the grid is also passed as the parent
    // that frees it.
    DBGrid1->setItemDelegate(new TZebraDelegate(DBGrid1));
    gridLayout->addWidget(PanelGridTitle);
    gridLayout->addWidget(DBGrid1, 1);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    // These are the opening widths of tree and grid; the stretch factors above govern how later
    // resizing is shared.
    splitter->setSizes({ 160, 600 });
    layout->addWidget(splitter, 1);

    auto *status = new QHBoxLayout;
    PanelL = panel(this, "PanelL", QStringLiteral("当前分店：  "));
    PanelM = panel(this, "PanelM", QStringLiteral("当前单号：  "));
    PanelR = panel(this, "PanelR", QStringLiteral("操作员：  "));
    status->addWidget(PanelL, 1);
    status->addWidget(PanelM, 1);
    status->addWidget(PanelR, 1);
    layout->addLayout(status);

    // Both menus are built whatever the mode; PnlDisposeClick picks PmuOos for out-of-stock
    // registrations and PmuChange for requisitions.
    PmuOos = new QMenu(this);
    PmuOos->setObjectName(QStringLiteral("PmuOos"));
    Pmu1 = PmuOos->addAction(QStringLiteral("转为订单"));
    Pmu2 = PmuOos->addAction(QStringLiteral("转为进货单"));
    Pmu3 = PmuOos->addAction(QStringLiteral("转为直运进货"));
    Pmu4 = PmuOos->addAction(QStringLiteral("转为要货单"));
    PmuChange = new QMenu(this);
    PmuChange->setObjectName(QStringLiteral("PmuChange"));
    PmuCh1 = PmuChange->addAction(QStringLiteral("转为同价调拨单"));
    PmuCh2 = PmuChange->addAction(QStringLiteral("转为异价调拨单"));

    KvLookUpStore = new TKvLookUp(this);
    KvLookUpStore->setObjectName(QStringLiteral("KvLookUpStore"));
    KvLookUpStore->Caption = QStringLiteral("请您选择仓库编码");
    // The code has to stay first: pickRoom splits the picked text at its first comma and takes the
    // left part as the code.
    KvLookUpStore->AssignField = QStringLiteral("StoreRoomCode,StoreRoomName");
    KvLookUpStore->FieldNames = QStringLiteral("StoreRoomCode,StoreRoomName");
    KvLookUpStore->FieldCaptions = QStringLiteral("仓库编码,仓库名称");
    KvLookUpStore->SearchFieldNames = KvLookUpStore->FieldNames;
    KvLookUpStore->SearchFieldCaptions = KvLookUpStore->FieldCaptions;
    KvLookUpStore->FlagFieldName = QStringLiteral("DetailFlag");
    KvLookUpStore->ExistWhere = true;
    KvLookUpStore->BtnAll = QStringLiteral("查找全部");
    KvLookUpStore->BtnConfirm = QStringLiteral("确定");
    KvLookUpStore->BtnExit = QStringLiteral("退出");
}

// Routes the signals to the handlers through RunGuarded. The top buttons play a sound first and
// the menu commands do not; leaving and refreshing the current number run outside the guard.
void TFrmBillDispose::connectHandlers()
{
    // Returns a lambda that holds the member pointer by value, so it stays valid after this
    // function and its locals are gone.
    const auto guarded = [this](void (TFrmBillDispose::*handler)()) {
        return [this, handler] {
            PlayActionSound(2);
            RunGuarded([this, handler] { (this->*handler)(); });
        };
    };
    connect(PanelOrd, &TKvPanel::clicked, this, guarded(&TFrmBillDispose::PanelOrdClick));
    connect(PanelFur, &TKvPanel::clicked, this, guarded(&TFrmBillDispose::PanelFurClick));
    connect(PnlDispose, &TKvPanel::clicked, this, guarded(&TFrmBillDispose::PnlDisposeClick));
    connect(PanelPrint, &TKvPanel::clicked, this, guarded(&TFrmBillDispose::PanelPrintClick));
    connect(PanelHelp, &TKvPanel::clicked, this, guarded(&TFrmBillDispose::PanelHelpClick));
    connect(PanelExit, &TKvPanel::clicked, this, [this] {
        PlayActionSound(2);
        close();
    });
    const auto command = [this](void (TFrmBillDispose::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(Pmu1, &QAction::triggered, this, command(&TFrmBillDispose::Pmu1Click));
    connect(Pmu2, &QAction::triggered, this, command(&TFrmBillDispose::Pmu2Click));
    connect(Pmu3, &QAction::triggered, this, command(&TFrmBillDispose::Pmu3Click));
    connect(Pmu4, &QAction::triggered, this, command(&TFrmBillDispose::Pmu4Click));
    connect(PmuCh1, &QAction::triggered, this, command(&TFrmBillDispose::PmuCh1Click));
    connect(PmuCh2, &QAction::triggered, this, command(&TFrmBillDispose::PmuCh2Click));
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { RunGuarded([this] { DBGrid1DblClick(); }); });
    // Covers a click on the row that is already current; a change of row arrives through
    // currentRowChanged, connected in buildColumns.
    connect(DBGrid1, &QTableView::clicked, this, [this] { ShowCurrentNumber(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
        [this](int column) { RunGuarded([this, column] { DBGrid1TitleClick(column); }); });
    connect(
        TreeView, &QTreeWidget::currentItemChanged, this, [this] { RunGuarded([this] { treeSelectionChanged(); }); });
}

// Qt sends a show event each time the window appears again, so m_shown limits the setup to the
// first one.
void TFrmBillDispose::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the call, so a show event that arrives while FormShow is running cannot start it
    // a second time.
    m_shown = true;
    RunGuarded([this] { FormShow(); });
}

// Prepares the window in dependent steps: the mode first, then the period that gives the
// conditions, then the columns whose visibility follows the mode, and the rows last.
void TFrmBillDispose::FormShow()
{
    // FormMode is shared and may change while this window is open, so its value is copied once.
    // Anything but BranchRequisitions counts as the out-of-stock mode; a value of 0, for example,
    // opens that list.
    m_mode = FormMode == BranchRequisitions ? BranchRequisitions : RegistrationsOutOfStock;
    ApplyWindowColors(this, WindowFamily::Large);
    Label2->clear();
    m_orderClause = OrderByDateDescending;
    // With no period for the login date the two dates, the conditions and the caption stay empty.
    // PanelFurClick relies on the empty start date to recognise that case.
    if (const auto period = FindPeriodDates(DM->accountSet(), LoginDate)) {
        m_periodFrom = period->firstDate;
        m_periodTo = period->endDate;
        m_conditions = DateRangeCondition(m_periodFrom, m_periodTo);
        m_periodCaption = QStringLiteral("日期：") + m_periodFrom + QStringLiteral(" 至 ") + m_periodTo;
    }
    m_dateCaption = m_periodCaption;
    Label2->setText(m_dateCaption);
    const QString caption
        = m_mode == RegistrationsOutOfStock ? QStringLiteral("缺货单处理") : QStringLiteral("分店配货");
    LogContent
        = (m_mode == RegistrationsOutOfStock ? QStringLiteral("<进货业务>") : QStringLiteral("<库存管理>")) + caption;
    setWindowTitle(caption);
    PanelTitle->setText(caption);
    if (m_mode == RegistrationsOutOfStock) {
        // One shop's own registrations: no branch tree.
        PanelLeft->hide();
        PanelGridTitle->hide();
        PanelL->hide();
    }
    // The id is kept for closeEvent, where 0 means there is no entry to end.
    m_logId = BeginOperationLog();
    buildColumns();
    // Printing and searching live in windows found by name; when one is not registered its button
    // is disabled, and the click handler makes the same test again.
    PanelPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
    PanelOrd->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBlurQue")));
    // buildBranchTree loads the rows itself by selecting its root, so LoadList is called directly
    // just in the mode that has no tree.
    if (m_mode == RegistrationsOutOfStock)
        LoadList();
    else
        buildBranchTree();
    PanelR->setText(QStringLiteral("操作员： ") + CurrentUserName);
}

// Creates the model on the first call and reuses it afterwards, which keeps the row signal
// connected once. The hidden columns are handed over too, so that model indexes equal positions in
// Columns.
void TFrmBillDispose::buildColumns()
{
    if (!m_model) {
        m_model = new TRegistrationListModel(&List(), this);
        m_model->bindView(DBGrid1);
        connect(m_model, &DataSetModel::currentRowChanged, this, [this] { ShowCurrentNumber(); });
    }
    QList<DataSetModel::Column> columns;
    for (const ListColumn &column : Columns)
        columns.append({ QString::fromLatin1(column.field), QString::fromUtf8(column.title), column.width, true });
    m_model->setColumns(columns);
    layOutColumns();
}

// Both callers run this straight after setColumns, so that visibility and width apply to the
// columns just set.
void TFrmBillDispose::layOutColumns()
{
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        const bool shown = m_mode == RegistrationsOutOfStock ? Columns[i].inOutOfStock : Columns[i].inRequisitions;
        DBGrid1->setColumnHidden(i, !shown);
        DBGrid1->setColumnWidth(i, Columns[i].width);
    }
}

// Fills the tree and m_branchIds in the same loop, which makes them parallel: the root's child at
// index 2 is the shop m_branchIds[2]. Sorting or inserting items on one side alone would select
// the wrong shop.
void TFrmBillDispose::buildBranchTree()
{
    TreeView->clear();
    m_branchIds.clear();
    auto *root = new QTreeWidgetItem(TreeView, { AllBranches });
    for (const auto &[id, name] : BranchShops(DM->accountSet())) {
        new QTreeWidgetItem(root, { name });
        m_branchIds.push_back(id);
    }
    TreeView->expandAll();
    // Until this is set, selection signals raised during the build are ignored by
    // treeSelectionChanged; from here on items and ids match.
    m_treeReady = true;
    TreeView->setCurrentItem(root);
    // Also covers a root that was already current, for which setCurrentItem raises no signal.
    treeSelectionChanged();
}

// Turns the current item into m_branch and reloads. The root gives an empty optional, meaning no
// single branch; the second shop, at index 1, gives m_branchIds[1]. An item without a matching id
// returns early and leaves the former branch and rows in place.
void TFrmBillDispose::treeSelectionChanged()
{
    if (!m_treeReady)
        return;
    QTreeWidgetItem *item = TreeView->currentItem();
    if (!item)
        return;
    if (item->text(0).startsWith(QLatin1String("ALL"))) {
        m_branch.reset();
        m_branchTitle = QStringLiteral("所有分店");
        PanelL->setText(QStringLiteral("当前分店： ALL ") + m_branchTitle);
    } else {
        const int position = item->parent() ? item->parent()->indexOfChild(item) : -1;
        if (position < 0 || position >= int(m_branchIds.size()))
            return;
        m_branch = m_branchIds[position];
        m_branchTitle = item->text(0);
        PanelL->setText(QStringLiteral("当前分店： ") + m_branchTitle);
    }
    PanelGridTitle->setText(m_branchTitle);
    LoadList();
}

// The one place where the list is queried: it builds the statement from mode, shop, branch,
// conditions and order, so callers change those members first. The values travel beside the SQL
// text as parameters. A filled list gets its first row selected.
void TFrmBillDispose::LoadList()
{
    const RegistrationListStatement statement
        = RegistrationList(m_mode, CurrentUnitSign, m_branch, m_conditions, m_orderClause);
    DataSet &list = List();
    list.close();
    list.setSql(statement.sql, statement.values);
    list.open();
    if (!list.isEmpty())
        DBGrid1->selectRow(0);
    ShowCurrentNumber();
}

// Refreshes the status panel from the data set's current row. The activity test comes first,
// because this can run while the list is closed and has no field to read. An empty list shows 空
// for requisitions and a blank number for registrations.
void TFrmBillDispose::ShowCurrentNumber()
{
    const DataSet &list = List();
    if (!list.isActive() || list.isEmpty()) {
        PanelM->setText(m_mode == BranchRequisitions ? QStringLiteral("当前单号： 空") : QStringLiteral("当前单号： "));
        return;
    }
    PanelM->setText(QStringLiteral("当前单号： ")
        + QryBillFindListNoGetText(list.fieldByName(QStringLiteral("ListNo")).value(), true));
}

// Sorts by the clicked column and moves the arrow. If the date title is "日期▼" and the docket
// column is clicked, the date loses its arrow and the docket gains ▼ or ▲, depending on whether
// the new clause ends in " desc".
void TFrmBillDispose::DBGrid1TitleClick(int column)
{
    const QList<DataSetModel::Column> columns = m_model->columns();
    if (column < 0 || column >= columns.size() || columns.at(column).title.isEmpty())
        return;
    m_orderClause = NextOrderClause(m_orderClause, columns.at(column).fieldName);
    const QString mark = m_orderClause.endsWith(QLatin1String(" desc")) ? QStringLiteral("▼") : QStringLiteral("▲");
    QList<DataSetModel::Column> marked = columns;
    for (int i = 0; i < marked.size(); ++i) {
        QString &title = marked[i].title;
        // Each arrow is a single QString character, so chop(1) removes exactly the mark. Removing
        // it from the clicked column as well keeps arrows from piling up on repeated clicks.
        if (title.endsWith(QStringLiteral("▲")) || title.endsWith(QStringLiteral("▼")))
            title.chop(1);
        if (i == column)
            title += mark;
    }
    m_model->setColumns(marked);
    layOutColumns();
    LoadList();
}

// Copies kind, number and shop out of the current row, so that a command works on fixed values
// even if the list moves afterwards. On false the members keep their earlier values, so callers
// must stop there.
bool TFrmBillDispose::chooseCurrentRow()
{
    const DataSet &list = List();
    if (!list.isActive() || list.isEmpty())
        return false;
    m_chosenKind = list.fieldByName(QStringLiteral("ListType")).asString().trimmed();
    m_chosenNo = list.fieldByName(QStringLiteral("ListNo")).asInteger();
    m_chosenShop = list.fieldByName(QStringLiteral("UnitSign")).asInteger();
    return true;
}

// Opens the current row for viewing. Number 0 and kinds other than these two are ignored without a
// message. The shop comes from the row, since a requisition may belong to another shop than the
// working one.
void TFrmBillDispose::DBGrid1DblClick()
{
    if (!chooseCurrentRow() || m_chosenNo == 0)
        return;
    if (m_chosenKind != QLatin1String("QHDJD") && m_chosenKind != QLatin1String("YHD"))
        return;
    TFrmBorrowLoan window;
    window.BillOpenMode = BillModeView;
    window.BillListType = m_chosenKind;
    window.BillListNo = m_chosenNo;
    window.BillUnitSign = m_chosenShop;
    RunBillWindow(window);
}

// Lets the criteria window replace the conditions. The request carries the period dates in and
// brings the condition and the shown dates back; on anything but acceptance, list and caption stay
// as they were.
void TFrmBillDispose::PanelOrdClick()
{
    if (!WindowRegistry::isRegistered(QStringLiteral("TFrmBlurQue")))
        return;
    ClearBillCriteriaRequest();
    BillCriteriaRequest.QueryMode = 1;
    BillCriteriaRequest.DateFrom = m_periodFrom;
    BillCriteriaRequest.DateTo = m_periodTo;
    FormMode = m_mode;
    // Reset first, so that an acceptance left by an earlier window is not taken for this one's
    // answer.
    MenuHandOver.ModalResult = QDialog::Rejected;
    WindowRegistry::openWindow(QStringLiteral("TFrmBlurQue"));
    if (MenuHandOver.ModalResult != QDialog::Accepted)
        return;
    // Replaces the former conditions, the date range included, instead of adding to them.
    m_conditions = BillCriteriaRequest.Condition;
    m_dateCaption = QStringLiteral("日期：") + BillCriteriaRequest.ShownDateFrom + QStringLiteral(" 至 ")
        + BillCriteriaRequest.ShownDateTo;
    Label2->setText(m_dateCaption);
    LoadList();
}

// Restores the period's conditions and caption after a search. Empty conditions mean there is
// nothing to undo. Without a period the conditions become empty, and the list is no longer
// narrowed by them.
void TFrmBillDispose::PanelFurClick()
{
    if (m_conditions.isEmpty())
        return;
    m_conditions = m_periodFrom.isEmpty() ? SqlCondition() : DateRangeCondition(m_periodFrom, m_periodTo);
    m_dateCaption = m_periodCaption;
    Label2->setText(m_dateCaption);
    LoadList();
}

// Hands the current view to the print window through BasePrintRequest, FormKind, FormMode and
// PrintGrid, which are filled before the window opens. The registration statement is built from
// the same members as in LoadList, so it matches the rows on screen.
void TFrmBillDispose::PanelPrintClick()
{
    if (!WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")))
        return;
    BasePrintRequest.clearInputs();
    BasePrintRequest.ReportSubtitle = m_branchTitle;
    BasePrintRequest.SelectDateText = m_dateCaption;
    if (m_mode == RegistrationsOutOfStock) {
        // The registration list prints from its own statement.
        const RegistrationListStatement statement
            = RegistrationList(m_mode, CurrentUnitSign, m_branch, m_conditions, m_orderClause);
        FormKind = QStringLiteral("BillDispose");
        BasePrintRequest.StatementSql = statement.sql;
        BasePrintRequest.StatementValues = statement.values;
    } else {
        FormKind = QStringLiteral("StockFind");
    }
    FormMode = m_mode;
    PrintGrid = DBGrid1;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    // The pointer refers to a widget of this window, so it is dropped as soon as openWindow
    // returns and cannot outlast the grid.
    PrintGrid = nullptr;
}

void TFrmBillDispose::PanelHelpClick()
{
    HelpContext(m_mode == RegistrationsOutOfStock ? 40108 : 40308);
}

// Disables the commands when the list has no current row. Choosing the row here is a first test;
// each command chooses again when it is triggered.
void TFrmBillDispose::PrepareProcessMenu()
{
    const bool rows = chooseCurrentRow();
    for (QAction *action : { Pmu1, Pmu2, Pmu3, Pmu4, PmuCh1, PmuCh2 })
        action->setEnabled(rows);
    // The head store asks no one for goods.
    Pmu4->setVisible(CurrentUnitSign != 0);
}

void TFrmBillDispose::PnlDisposeClick()
{
    PrepareProcessMenu();
    QMenu *menu = m_mode == RegistrationsOutOfStock ? PmuOos : PmuChange;
    // Opens one pixel below the button, with x held at 0 or more and y at most the screen height.
    // A button ending at 1090 on a screen 1080 high gives 1080.
    const QPoint below = PnlDispose->mapToGlobal(QPoint(0, PnlDispose->height() + 1));
    const int bottom = screen() ? screen()->geometry().height() : below.y();
    // popup returns at once; the chosen action arrives later through its own triggered signal.
    menu->popup(QPoint(std::max(0, below.x()), std::min(below.y(), bottom)));
}

// Asks for a store room and returns its code and name, or shows the refusal text and returns
// nothing. Stopped rooms are left out, and so are enterprise rooms whose code contains "_Shop".
// The '!' escape makes the underscore literal: "01_Shop2" is excluded by it, while "01Shop2" is
// not.
std::optional<std::pair<QString, QString>> TFrmBillDispose::pickRoom(const QString &refusal)
{
    QString picked;
    KvLookUpStore->Execute(QString(),
        QStringLiteral("SELECT DetailFlag, StoreRoomCode, StoreRoomName FROM StoreRoomFile WHERE StopFlag = 0 "
                       "AND StoreRoomCode NOT IN (SELECT StoreRoomCode FROM EnterpriseStoreRoom "
                       "WHERE StoreRoomCode LIKE ? ESCAPE '!')"),
        QString(), QString(), picked, { QStringLiteral("%!_Shop%") });
    if (picked.isEmpty()) {
        ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), refusal, QStringLiteral("确 定"));
        return std::nullopt;
    }
    // "01,Main" gives "01" and "Main". Without a comma indexOf returns -1, for which left returns
    // the whole text, and the name stays empty.
    const qsizetype comma = picked.indexOf(QLatin1Char(','));
    return std::pair { picked.left(comma).trimmed(), comma < 0 ? QString() : picked.mid(comma + 1).trimmed() };
}

// The shared last step of the conversions: it names the source shop and number, the mode and the
// kind to create. The caller must have chosen the row and filled in a room first. The window lives
// on the caller's stack, so it must be finished with when RunBillWindow returns.
void TFrmBillDispose::openRegistrationBill(TFrmBillBase &window, const QString &kind)
{
    window.BillUnitSign = m_chosenShop;
    window.BillOpenMode = BillModeFromRegistration;
    window.BillListType = kind;
    window.BillSourceNo = m_chosenNo;
    RunBillWindow(window);
}

void TFrmBillDispose::Pmu1Click()
{
    if (!chooseCurrentRow())
        return;
    TFrmIndent window;
    openRegistrationBill(window, QStringLiteral("CGDD"));
}

void TFrmBillDispose::Pmu2Click()
{
    if (!chooseCurrentRow())
        return;
    // Asked before the bill window is built, so giving up here leaves nothing to undo.
    const auto room = pickRoom(QStringLiteral("由于您未选择收货仓库，所以处理中断！"));
    if (!room)
        return;
    TFrmStockFade window;
    window.Edit_Storage->setText(room->first);
    window.Edit_StorageName->setText(room->second);
    openRegistrationBill(window, QStringLiteral("JHD"));
}

// Uses the same window class as Pmu2Click with another kind, and asks for no receiving room.
void TFrmBillDispose::Pmu3Click()
{
    if (!chooseCurrentRow())
        return;
    TFrmStockFade window;
    openRegistrationBill(window, QStringLiteral("ZYJHD"));
}

// Turns an out-of-stock registration into a requisition; PrepareProcessMenu hides this command
// when the working shop is 0.
void TFrmBillDispose::Pmu4Click()
{
    if (!chooseCurrentRow())
        return;
    TFrmBorrowLoan window;
    openRegistrationBill(window, QStringLiteral("YHD"));
}

// Serves both transfer kinds, which differ here in the kind code alone.
void TFrmBillDispose::openTransfer(const QString &kind)
{
    if (!chooseCurrentRow())
        return;
    const auto room = pickRoom(QStringLiteral("由于您未选择调出仓库，所以处理中断！"));
    if (!room)
        return;
    TFrmBorrowLoan window;
    // The code is enough: TFrmBorrowLoan::CopyRegistrationLines resolves the room before it copies
    // the lines.
    window.Edit_Storage->setText(room->first);
    openRegistrationBill(window, kind);
}

void TFrmBillDispose::PmuCh1Click()
{
    openTransfer(QStringLiteral("TJDBD"));
}

void TFrmBillDispose::PmuCh2Click()
{
    openTransfer(QStringLiteral("YJDBD"));
}

// True tells the key filter that the key was used up. F1 goes through the button, so it gets the
// same sound and guard as a click. Space and Enter open the bill when the grid has the focus;
// elsewhere they are passed on.
bool TFrmBillDispose::formKeyDown(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        PanelHelp->click();
        return true;
    }
    const bool inGrid = DBGrid1->hasFocus();
    if (inGrid && event->modifiers() == Qt::NoModifier
        && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        RunGuarded([this] { DBGrid1DblClick(); });
        return true;
    }
    return false;
}

void TFrmBillDispose::closeEvent(QCloseEvent *event)
{
    if (m_logId != 0)
        EndOperationLog(m_logId);
    // Cleared so that a second close event does not end the same log entry twice.
    m_logId = 0;
    List().close();
    QDialog::closeEvent(event);
}
