/*
 * Shows one flat master list at a time in a grid and lets the user add, change, delete, stop, sort
 * and print its rows. Picking a tree node leads to ListSetUp, which chooses the dataset, builds
 * the SQL, loads the rows and sets headings, captions and button states. Commands act on the
 * dataset's current row and reload afterwards, finding the row again by its code because reopening
 * loses the position. FormKind, EditMode and EditKeyValue are globals through which the list kind,
 * the edit mode and the key are shared with other windows.
 */
#include "masterdata/UntDept.h"

#include "core/GridTitleSort.h"
#include "core/PrintRequest.h"
#include "core/UntGlobal.h"
#include "masterdata/FlatListModel.h"
#include "masterdata/FlatLists.h"
#include "masterdata/FormParts.h"
#include "masterdata/RegisterMasterDataLists.h"
#include "masterdata/PicturePane.h"
#include "platform/app/Application.h"
#include "platform/dataset/DataSet.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masterdata;

TFrmDept *FrmDept = nullptr;

namespace {

constexpr int HelpContextNumber = 30305;

// Maps the dataset name of a list description to the query object in DM, which must already exist.
// A name that matches none of the three tests gets QryDept, so several lists can share that one
// query.
platform::DataSet *dataSetNamed(const QString &name)
{
    if (name == QLatin1String("QryPersonnel"))
        return &DM->QryPersonnel;
    if (name == QLatin1String("QryInOutMode"))
        return &DM->QryInOutMode;
    if (name == QLatin1String("QryVoucherType"))
        return &DM->QryVoucherType;
    return &DM->QryDept;
}

// A nonzero unit sign puts the window in view-only mode: adding and deleting are blocked and the
// edit command is relabelled as viewing.
bool atBranch()
{
    return CurrentUnitSign != 0;
}

} // namespace

// The widgets must exist before FormCreate runs, because it selects a tree node and thereby loads
// the first list into them.
TFrmDept::TFrmDept(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDept"));
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    FormCreate();
}

// The global is cleared only while it still points to this window, so destroying an older instance
// leaves a newer one reachable.
TFrmDept::~TFrmDept()
{
    if (FrmDept == this)
        FrmDept = nullptr;
}

void TFrmDept::buildUi()
{
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    LabCaption = new QLabel(this);
    LabCaption->setObjectName(QStringLiteral("LabCaption"));
    layout->addWidget(LabCaption);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto *treeTitle = new QLabel(QStringLiteral("基础信息分类(&J)"), left);
    leftLayout->addWidget(treeTitle);
    TreeView = new QTreeWidget(left);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    treeTitle->setBuddy(TreeView);
    auto *root = new QTreeWidgetItem(TreeView, { QStringLiteral("基础信息") });
    // The nodes are added in the order of FlatLists(), and TreeView1Change turns a node's position
    // straight back into an index of that list. Sorting or inserting nodes here would open the
    // wrong list.
    for (const FlatListInfo &list : FlatLists())
        new QTreeWidgetItem(root, { list.node });
    leftLayout->addWidget(TreeView, 1);
    Photo = new PicturePane(left, QStringLiteral("该员工没有照片。"));
    Photo->setObjectName(QStringLiteral("PanelPhoto"));
    Photo->picture()->setObjectName(QStringLiteral("ImagePhoto"));
    Photo->setMinimumHeight(143);
    Photo->hide();
    leftLayout->addWidget(Photo);

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    LabGridTitle = new QLabel(right);
    LabGridTitle->setObjectName(QStringLiteral("LabGridTitle"));
    LabGridTitle->setAlignment(Qt::AlignCenter);
    rightLayout->addWidget(LabGridTitle);
    DBGrid1 = new QTableView(right);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    rightLayout->addWidget(DBGrid1, 1);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    PanAdd = AddButton(this, buttons, QStringLiteral("新增(&A)"), QStringLiteral("PanAdd"));
    PanEdit = AddButton(this, buttons, QStringLiteral("修改(&M)"), QStringLiteral("PanEdit"));
    PanDelete = AddButton(this, buttons, QStringLiteral("删除(&D)"), QStringLiteral("PanDelete"));
    PanPrint = AddButton(this, buttons, QStringLiteral("打印预览(&P)"), QStringLiteral("PanPrint"));
    PanExit = AddButton(this, buttons, QStringLiteral("退出(&Q)"), QStringLiteral("PanExit"));
    PanStop = AddButton(this, buttons, QStringLiteral("停用(&I)"), QStringLiteral("PanStop"));
    PanHelp = AddButton(this, buttons, QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    layout->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusTable = new QLabel(StatusBar1);
    StatusRow = new QLabel(StatusBar1);
    StatusUser = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusTable, 1);
    StatusBar1->addWidget(StatusRow, 1);
    StatusBar1->addWidget(StatusUser, 1);
    layout->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    // The three actions start without text; ListSetUp fills in captions that suit the list shown.
    N1 = PopupMenu1->addAction(QString());
    N2 = PopupMenu1->addAction(QString());
    N3 = PopupMenu1->addAction(QString());

    connect(TreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) { TreeView1Change(item); });
    connect(PanAdd, &TKvPanel::clicked, this, &TFrmDept::PanAddClick);
    connect(PanEdit, &TKvPanel::clicked, this, &TFrmDept::PanEditClick);
    connect(PanDelete, &TKvPanel::clicked, this, &TFrmDept::PanDeleteClick);
    connect(PanStop, &TKvPanel::clicked, this, &TFrmDept::PanStopClick);
    connect(PanPrint, &TKvPanel::clicked, this, &TFrmDept::PanPrintClick);
    connect(PanExit, &TKvPanel::clicked, this, &TFrmDept::PanExitClick);
    connect(PanHelp, &TKvPanel::clicked, this, &TFrmDept::PanHelpClick);
    connect(N1, &QAction::triggered, this, [this] {
        PlayActionSound(3);
        PanAddClick();
    });
    connect(N2, &QAction::triggered, this, [this] {
        PlayActionSound(3);
        PanEditClick();
    });
    connect(N3, &QAction::triggered, this, &TFrmDept::PanDeleteClick);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        ShowCurrentRow();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex &index) { DBGrid1DblClick(index.column()); });
    // Mouse events of an item view arrive at its viewport, so the filter has to sit there and not
    // on the grid itself.
    DBGrid1->viewport()->installEventFilter(this);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmDept::DBGrid1TitleClick);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { ShowCurrentRow(); });
    // Until the list print dialog is there, its button is not offered.
    PanPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
}

// Opens the log entry, marks the browser as open and selects the starting node, which loads the
// first list. Without a database connection m_logId stays -1 and done() has no entry to end.
void TFrmDept::FormCreate()
{
    LogContent = QStringLiteral("<初始化>基础信息");
    if (DM && DM->DBAccinfo)
        m_logId = BeginOperationLog();
    MasterBrowserOpen = 1;
    TreeView->expandAll();
    StatusUser->setText(QStringLiteral("操作员： ") + CurrentUserName);
    const FlatListInfo *start = FindFlatList(FormKind);
    // The index is the distance from the first element, so FindFlatList must return a pointer into
    // FlatLists() itself. The third entry gives 2; an unknown FormKind gives 0 and opens the first
    // list.
    const int index = start ? int(start - &FlatLists().first()) : 0;
    // Must be set before the selection below, or TreeView1Change would return at once and no list
    // would be loaded.
    m_treeReady = true;
    TreeView->setCurrentItem(TreeView->topLevelItem(0)->child(index));
    if (atBranch())
        ApplyViewOnly();
}

void TFrmDept::showEvent(QShowEvent *event)
{
    // Selection changes raised while the window is being shown are ignored, so they cannot replace
    // or reload the list that FormCreate has opened.
    m_treeReady = false;
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Large);
    DrawGridZebra(DBGrid1);
    m_treeReady = true;
}

bool TFrmDept::FormKeyDown(QKeyEvent *event)
{
    return TreeBrowserKeys(event, TreeView, [this] { PanHelpClick(); });
}

bool TFrmDept::eventFilter(QObject *watched, QEvent *event)
{
    // An empty list has no cell to double-click: the grid itself takes it.
    if (watched == DBGrid1->viewport() && event->type() == QEvent::MouseButtonDblClick && !m_hasRows) {
        // The column -1 stands for no cell; DBGrid1DblClick tests m_hasRows first and so treats
        // this as a request to add a row.
        DBGrid1DblClick(-1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmDept::TreeView1Change(QTreeWidgetItem *item)
{
    if (!m_treeReady || !item)
        return;
    QTreeWidgetItem *root = TreeView->topLevelItem(0);
    if (item == root) {
        // The root has no list of its own. Selecting its first child calls this slot again, and
        // that nested call does the loading.
        TreeView->setCurrentItem(root->child(0));
        return;
    }
    const int index = root->indexOfChild(item);
    if (index >= 0 && index < FlatLists().size())
        ListSetUp(FlatLists().at(index));
}

// Switches the window to a list, or resets the present one to its default order. The address of
// the argument is kept in m_list, so it must be an entry that outlives the window's use of it,
// never a temporary. The SQL and its parameters have to be ready before LoadList, and the rows
// loaded before UpdateCommands sets the buttons.
void TFrmDept::ListSetUp(const FlatListInfo &list)
{
    FormKind = list.kind;
    m_list = &list;
    m_order = DefaultListOrder(list);
    platform::DataSet *dataSet = dataSetNamed(list.dataSet);
    // The model is bound to one dataset, so it is rebuilt only when the dataset changes; lists
    // sharing a query keep the same model. The old dataset is closed first, while m_dataSet still
    // points to it.
    if (dataSet != m_dataSet) {
        if (m_dataSet)
            m_dataSet->close();
        m_dataSet = dataSet;
        delete m_model;
        m_model = new TFlatListModel(m_dataSet, this);
        // The connection belongs to the model and ends when the model is deleted, so it must be
        // made again for each new one.
        connect(m_model, &platform::DataSetModel::currentRowChanged, this, [this] { ShowCurrentRow(); });
    }
    // The photo pane needs both the staff list and the system option; for other lists it is hidden
    // again.
    const bool photo = list.kind == QLatin1String("Personnel") && SysOption[14];
    Photo->setVisible(photo);

    // Besides returning the SQL, the call fills m_params, so the two must be renewed together and
    // passed on as a pair.
    m_sql = FlatListSql(list, CurrentUnitSign, m_order, m_params);
    LoadList();
    BuildColumns(-1, QString());

    setWindowTitle(list.windowCaption);
    LabCaption->setText(list.windowCaption);
    LabGridTitle->setText(list.gridTitle);
    StatusTable->setText(QStringLiteral("当前基础表： ") + list.gridTitle);
    N1->setText(list.menuCaptions.value(0));
    N2->setText(list.menuCaptions.value(1));
    N3->setText(list.menuCaptions.value(2));

    UpdateCommands();
}

// Reopens the dataset with the current SQL and refreshes m_hasRows. The current row is not kept,
// so callers that need it must locate it afterwards.
void TFrmDept::LoadList()
{
    // Bound views are held still while the dataset is closed and reopened. The matching
    // enableControls must be reached on every path, so no early return belongs in between.
    m_dataSet->disableControls();
    m_dataSet->close();
    m_dataSet->setSql(m_sql, m_params);
    platform::Application::runGuarded([this] { m_dataSet->open(); });
    m_dataSet->enableControls();
    // Testing isActive first makes a query that failed to open count as having no rows, which
    // disables the row commands.
    m_hasRows = m_dataSet->isActive() && !m_dataSet->isEmpty();
}

void TFrmDept::UpdateCommands()
{
    for (QWidget *panel :
        { static_cast<QWidget *>(PanEdit), static_cast<QWidget *>(PanDelete), static_cast<QWidget *>(PanStop) })
        panel->setEnabled(m_hasRows);
    N2->setEnabled(m_hasRows);
    N3->setEnabled(m_hasRows);
    // Has to follow the enabling above, because it may disable the stop button again for a stopped
    // employee who was moved.
    ShowCurrentRow();
    // Runs last so that view-only mode overrides the states just set.
    if (atBranch())
        ApplyViewOnly();
}

// Sets the headings and adds the sort mark to one of them; passing -1 marks none, since no column
// has that index.
void TFrmDept::BuildColumns(int markedColumn, const QString &mark)
{
    QStringList titles;
    for (int i = 0; i < m_list->columns.size(); ++i)
        titles << m_list->columns[i].caption + (i == markedColumn ? mark : QString());
    m_model->setList(*m_list, titles);
    m_model->bindView(DBGrid1);
    // The model can carry more columns than the list describes, and the surplus is hidden. With 4
    // described and 6 in the model, columns 4 and 5 disappear. The flag is set both ways because
    // the same view serves all lists, and a column hidden for one may be needed by the next.
    for (int i = 0; i < m_model->columnCount(); ++i)
        DBGrid1->setColumnHidden(i, i >= m_list->columns.size());
}

void TFrmDept::ApplyViewOnly()
{
    PanAdd->setEnabled(false);
    N1->setEnabled(false);
    PanDelete->setEnabled(false);
    N3->setEnabled(false);
    // Editing stays enabled under a viewing caption, so a branch can still open a record.
    PanEdit->setText(QStringLiteral("查看(&M)"));
    if (m_list)
        N2->setText(QStringLiteral("查看") + m_list->menuCaptions.value(1).mid(2));
}

// Relies on the column order of the list queries: field 0 is the stop flag, field 1 the code and
// field 2 the name. Returns an empty string when there is no open dataset or no row.
QString TFrmDept::CurrentCode() const
{
    if (!m_dataSet || !m_dataSet->isActive() || m_dataSet->isEmpty())
        return QString();
    return m_dataSet->field(1).asString();
}

// The record number counts from 0 and doubles as the model's row; a negative one means no current
// row and gives false.
bool TFrmDept::RowMoved() const
{
    return m_model && m_dataSet && m_dataSet->recNo() >= 0 && m_model->rowMoved(m_dataSet->recNo());
}

// Brings the status bar, the stop button and the photo into line with the current row. It runs
// after reloads as well as on row changes and clicks, so it must cope with a closed or empty
// dataset.
void TFrmDept::ShowCurrentRow()
{
    if (!m_list || !m_dataSet || !m_dataSet->isActive())
        return;
    if (m_dataSet->isEmpty()) {
        StatusRow->setText(QStringLiteral("当前") + m_list->noun + QStringLiteral("： 无"));
        return;
    }
    StatusRow->setText(QStringLiteral("当前") + m_list->noun + QStringLiteral("： ") + m_dataSet->field(1).asString()
        + QStringLiteral(" ") + m_dataSet->field(2).asString());
    const bool stopped = m_dataSet->field(0).asInteger() != 0;
    PanStop->setText(stopped ? QStringLiteral("启用(&I)") : QStringLiteral("停用(&I)"));
    // Only the combination of stopped and moved disables the button: such a row may not be started
    // again, while a moved row still in use can be stopped.
    PanStop->setEnabled(!(stopped && RowMoved()));
    if (Photo->isVisible())
        Photo->showPicture(m_dataSet->fieldByName(QStringLiteral("ImagePath")).asString());
}

// Passes the mode and key to the record dialog through globals, then reloads whatever the dialog's
// outcome was. For a new record EditKeyValue is not set here, so the search afterwards uses the
// value it holds once the dialog returns.
void TFrmDept::OpenRecordDialog(bool edit)
{
    EditMode = edit ? QStringLiteral("Edit") : QStringLiteral("New");
    if (edit)
        EditKeyValue = CurrentCode();
    RunListRecordDialog(m_list->recordDialog);
    LoadList();
    if (m_hasRows)
        m_dataSet->locate(m_dataSet->field(1).name(), EditKeyValue, true);
    // The first row may just have been added, so the commands are enabled afresh from m_hasRows.
    UpdateCommands();
}

void TFrmDept::PanAddClick()
{
    PanAdd->setFocus();
    if (atBranch() || !m_list)
        return;
    OpenRecordDialog(false);
}

void TFrmDept::PanEditClick()
{
    PanEdit->setFocus();
    if (!m_hasRows)
        return;
    OpenRecordDialog(true);
}

// Checks whether the row may go, asks the user, deletes it and then selects the row that stood
// before it. The neighbour's code is read first, since the reload discards positions.
void TFrmDept::PanDeleteClick()
{
    if (atBranch() || !m_hasRows)
        return;
    platform::db::Connection &db = DM->accountSet();
    const QString code = CurrentCode();
    QString previous;
    const int row = m_dataSet->recNo();
    if (row > 0) {
        // Reading the neighbour moves the dataset's current row, so it is moved back at once. From
        // row 3 it reads the code of row 2 and returns to 3; from row 0 previous stays empty and
        // no row is sought later.
        m_dataSet->moveTo(row - 1);
        previous = m_dataSet->field(1).asString();
        m_dataSet->moveTo(row);
    }
    // A refusal known in advance is shown before the question, so the user is not asked to confirm
    // a deletion that cannot happen.
    if (const std::optional<QString> refusal = FlatListDeleteRefusal(db, *m_list, code)) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("W"), *refusal, QStringLiteral("确定"));
        return;
    }
    PlayActionSound(5);
    const QString name = m_model->shownText(row, 2);
    if (ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("真的要删除【") + name + QStringLiteral("】？"),
            QStringLiteral("确定"), QStringLiteral("取消"))
        != 1)
        return;
    // The deletion itself can also be refused. The list is reloaded in either case, so the grid
    // shows what the database now holds.
    if (const std::optional<QString> refusal = DeleteFlatListRow(db, *m_list, code)) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("W"), *refusal, QStringLiteral("确定"));
    }
    // Goes through the full setup, so a sort order chosen by clicking a heading falls back to the
    // default.
    ListSetUp(*m_list);
    if (!previous.isEmpty() && m_hasRows)
        m_dataSet->locate(m_dataSet->field(1).name(), previous);
    ShowCurrentRow();
}

void TFrmDept::PanStopClick()
{
    if (!m_hasRows)
        return;
    // The disabled button is not enough, because a double click on column 0 comes here without
    // passing through it.
    if (m_list->kind == QLatin1String("Personnel") && RowMoved()) {
        PlayActionSound(5);
        ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("该记录员工已经被调动，\r不允许取消停用！"),
            QStringLiteral("确定"));
        return;
    }
    PanStop->setFocus();
    // Code and key field name are read before LoadList closes the dataset, and are then used to
    // return to the same row.
    const QString code = CurrentCode();
    const QString keyField = m_dataSet->field(1).name();
    const int stopped = SwitchStopFlag(DM->accountSet(), *m_list, code);
    PanStop->setText(stopped ? QStringLiteral("启用(&I)") : QStringLiteral("停用(&I)"));
    LoadList();
    m_dataSet->locate(keyField, code);
    ShowCurrentRow();
}

void TFrmDept::PanPrintClick()
{
    if (!PanPrint->isEnabled())
        return;
    PanPrint->setFocus();
    // The print window is given its grid through this global, so it is set before the window
    // opens.
    PrintGrid = DBGrid1;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
}

void TFrmDept::PanExitClick()
{
    PanExit->setFocus();
    close();
}

void TFrmDept::PanHelpClick()
{
    HelpContext(HelpContextNumber);
}

// An empty grid offers a new record, unless at a branch; column 0 switches the stop flag; a double
// click elsewhere opens the record.
void TFrmDept::DBGrid1DblClick(int column)
{
    if (!m_hasRows) {
        if (!atBranch()) {
            PlayActionSound(3);
            PanAddClick();
        }
        return;
    }
    if (column == 0) {
        PanStopClick();
        return;
    }
    PlayActionSound(3);
    PanEditClick();
}

// Sorts by the clicked column, with the column number also serving as the dataset's field number,
// so the two orders must agree. Column 0, the stop flag, is not sortable. Clicking column 2 sorts
// by the name of field 2 and puts the mark on heading 2.
void TFrmDept::DBGrid1TitleClick(int column)
{
    if (column <= 0 || !m_dataSet || !m_dataSet->isActive() || column >= m_list->columns.size())
        return;
    bool descending = false;
    m_order = ToggledListOrder(m_order, m_dataSet->field(column).name(), descending);
    m_sql = FlatListSql(*m_list, CurrentUnitSign, m_order, m_params);
    LoadList();
    BuildColumns(column, SortMark(descending));
    // qMax keeps the row from going negative when the dataset has no current record.
    DBGrid1->setCurrentIndex(m_model->index(qMax(0, m_dataSet->recNo()), column));
    ShowCurrentRow();
}

// Closing a visible QDialog also ends up here, so the open flag, the dataset and the log entry are
// released whichever way the window ends. Resetting m_logId keeps a second call from ending the
// same entry twice.
void TFrmDept::done(int result)
{
    MasterBrowserOpen = 0;
    if (m_dataSet)
        m_dataSet->close();
    if (m_logId >= 0 && DM && DM->DBAccinfo)
        EndOperationLog(m_logId);
    m_logId = -1;
    QDialog::done(result);
}
