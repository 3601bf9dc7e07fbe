/*
 * Runs the opening-balance window: a category tree on the left, that category's entries in a grid,
 * and buttons to add, change or view, delete and print. LoadCategory is the hub. The first load, a
 * tree selection, a saved entry and a deletion pass through it, and it picks the data set, reopens
 * the list, builds a new grid model and sets the buttons. Sorting by a title reopens just the
 * list. Rows are found again after a reload by their key, since reopening loses the cursor.
 * FormKind, DM->DsGeneral and PrintGrid are globals shared with other windows, and done() releases
 * the last two.
 */
#include "masterdata/UntInitial.h"

#include "core/KvQuery.h"
#include "core/PrintRequest.h"
#include "core/UntGlobal.h"
#include "masterdata/FormParts.h"
#include "masterdata/OpeningDialog.h"
#include "platform/dataset/DataSetModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masterdata;

TFrmInitial *FrmInitial = nullptr;

namespace {

const QString RecordPrefix = QStringLiteral("当前记录： ");

} // namespace

// The order matters: buildUi creates the widgets that the rest touches, and m_readOnly must be
// known before LoadCategory, which uses it for the menu wording and the button states.
TFrmInitial::TFrmInitial(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmInitial"));
    LogContent = QStringLiteral("<初始化>期初建帐");
    m_logId = BeginOperationLog();
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    // Another workstation may have activated the set since the login.
    ReadSystemActivated(DM->accountSet());
    // Read once; the window keeps this answer until it is destroyed, even if the set is activated
    // elsewhere meanwhile.
    m_readOnly = OpeningReadOnly();
    PanAdd->setEnabled(!m_readOnly);
    MenuNew->setEnabled(!m_readOnly);
    if (m_readOnly) {
        PanEdit->setText(QStringLiteral("查看(&S)"));
        PanDel->setEnabled(false);
        MenuDel->setEnabled(false);
    }
    LoadCategory(QStringLiteral("StorageWare"));
    TreeView->expandAll();
    // LoadCategory has already filled panels 0 and 1. These texts replace its own until the next
    // load or row refresh writes them again.
    setStatus(0, QStringLiteral("当前基础表： ") + PanGridTitle->text());
    setStatus(1, RecordPrefix + QStringLiteral("无"));
    setStatus(2, QStringLiteral("操作员： ") + CurrentUserName);
}

TFrmInitial::~TFrmInitial()
{
    // The global may point to another instance by now, so it is cleared just when it still means
    // this one.
    if (FrmInitial == this)
        FrmInitial = nullptr;
}

void TFrmInitial::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    LabCaption = new QLabel(this);
    LabCaption->setObjectName(QStringLiteral("LabCaption"));
    layout->addWidget(LabCaption);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    LabTree = new QLabel(QStringLiteral("期初建帐分类(&J)"), this);
    LabTree->setObjectName(QStringLiteral("LabTree"));
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    LabTree->setBuddy(TreeView);
    auto *root = new QTreeWidgetItem(TreeView, {QStringLiteral("期初建帐")});
    // Each child node carries its category type in UserRole, which TreeViewChange and LoadCategory
    // read back. The root carries none and is recognised by having no parent.
    for (const OpeningCategory &category : openingCategories()) {
        auto *node = new QTreeWidgetItem(root, {category.caption});
        node->setData(0, Qt::UserRole, category.type);
    }
    left->addWidget(LabTree);
    left->addWidget(TreeView, 1);
    body->addLayout(left);

    auto *right = new QVBoxLayout;
    PanGridTitle = new QLabel(this);
    PanGridTitle->setObjectName(QStringLiteral("PanGridTitle"));
    PanGridTitle->setAlignment(Qt::AlignCenter);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Cells are never edited in place; changes go through the entry dialog.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    right->addWidget(PanGridTitle);
    right->addWidget(DBGrid1, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanAdd = AddButton(this, buttons, QStringLiteral("新增(&A)"), QStringLiteral("PanAdd"));
    PanEdit = AddButton(this, buttons, QStringLiteral("修改(&M)"), QStringLiteral("PanEdit"));
    PanDel = AddButton(this, buttons, QStringLiteral("删除(&D)"), QStringLiteral("PanDel"));
    PanPrint = AddButton(this, buttons, QStringLiteral("打印预览(&P)"), QStringLiteral("PanPrint"));
    PanExit = AddButton(this, buttons, QStringLiteral("退出(&Q)"), QStringLiteral("PanExit"));
    PanHelp = AddButton(this, buttons, QStringLiteral("帮助(&H)"), QStringLiteral("PanHelp"));
    layout->addLayout(buttons);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Panels 0 and 1 share the spare width through stretch 1; panel 2, the operator, has stretch 0
    // and takes what its text needs.
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBar1->addWidget(panel, i == 2 ? 0 : 1);
        m_panels << panel;
    }
    layout->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    // Created without text, because the wording contains the category caption and LoadCategory
    // sets it on each load.
    MenuNew = PopupMenu1->addAction(QString());
    MenuEdit = PopupMenu1->addAction(QString());
    MenuDel = PopupMenu1->addAction(QString());

    connect(TreeView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { TreeViewChange(item); });
    connect(DBGrid1, &QTableView::clicked, this, &TFrmInitial::RefreshRecordPanel);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmInitial::DBGrid1DblClick);
    // The position arrives in viewport coordinates, so it is mapped through the viewport; mapping
    // through the grid would shift the menu by the header's size.
    connect(DBGrid1, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        RefreshRecordPanel();
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmInitial::DBGrid1TitleClick);
    connect(PanAdd, &TKvPanel::clicked, this, &TFrmInitial::PanAddClick);
    connect(PanEdit, &TKvPanel::clicked, this, &TFrmInitial::PanEditClick);
    connect(PanDel, &TKvPanel::clicked, this, &TFrmInitial::PanDelClick);
    connect(PanPrint, &TKvPanel::clicked, this, &TFrmInitial::PanPrintClick);
    // Leaves through done(), as Escape and the window's close button also do by way of reject(),
    // so the clean-up there runs on each of these routes.
    connect(PanExit, &TKvPanel::clicked, this, [this] { done(QDialog::Accepted); });
    connect(PanHelp, &TKvPanel::clicked, this, &TFrmInitial::PanHelpClick);
    connect(MenuNew, &QAction::triggered, this, [this] {
        PlayActionSound(3);
        openEntryDialog(true);
    });
    connect(MenuEdit, &QAction::triggered, this, [this] {
        PlayActionSound(3);
        openEntryDialog(false);
    });
    connect(MenuDel, &QAction::triggered, this, &TFrmInitial::PanDelClick);
}

void TFrmInitial::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Large);
}

// The data sets belong to DM and outlive this window, so the list is closed here, not deleted.
// m_dataSet is null if no category was ever loaded.
void TFrmInitial::done(int result)
{
    if (m_dataSet)
        m_dataSet->close();
    // Another window may have put its own data set or grid into these globals since; they are
    // cleared just when they still refer to this window.
    if (DM->DsGeneral == m_dataSet)
        DM->DsGeneral = nullptr;
    if (PrintGrid == DBGrid1)
        PrintGrid = nullptr;
    EndOperationLog(m_logId);
    QDialog::done(result);
}

QString TFrmInitial::StatusText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index]->text() : QString();
}

// Unlike StatusText, this does not check the index, so callers must pass 0 to 2.
void TFrmInitial::setStatus(int index, const QString &text)
{
    m_panels[index]->setText(text);
}

void TFrmInitial::TreeViewChange(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Moving the current item to the first child emits the signal again, and that nested call does
    // the loading. This one has nothing left to do.
    if (!item->parent()) {
        // The root stands for the first category.
        TreeView->setCurrentItem(item->child(0));
        return;
    }
    const QString type = item->data(0, Qt::UserRole).toString();
    // Selecting the category already shown, for example by clicking the root while its first child
    // is loaded, keeps the list, its sort order and its cursor.
    if (!m_category || m_category->type != type)
        LoadCategory(type);
}

// Also called with the type already shown, to reload after a save or a deletion. An unknown type
// leaves the former list and buttons untouched.
void TFrmInitial::LoadCategory(const QString &type)
{
    const OpeningCategory *category = openingCategory(type);
    if (!category)
        return;
    m_category = category;
    // The ware entry dialog takes its category from this global, so it has to be set before such a
    // dialog opens.
    FormKind = category->type;
    const QString title = QStringLiteral("期初建帐—【") + category->caption + QStringLiteral("】");
    setWindowTitle(title);
    LabCaption->setText(title);
    PanGridTitle->setText(category->caption);
    MenuNew->setText(QStringLiteral("新增") + category->caption + QStringLiteral("(&N)"));
    MenuEdit->setText((m_readOnly ? QStringLiteral("查看") : QStringLiteral("修改")) + category->caption
                      + QStringLiteral("(&E)"));
    MenuDel->setText(QStringLiteral("删除") + category->caption + QStringLiteral("(&D)"));
    // Brings the tree in line when the load did not start there, as with the first load in the
    // constructor. Signals are blocked so that this selection does not come back through
    // TreeViewChange.
    for (QTreeWidgetItem *node = TreeView->topLevelItem(0)->child(0); node;
         node = TreeView->itemBelow(node)) {
        if (node->data(0, Qt::UserRole).toString() == type && TreeView->currentItem() != node) {
            const QSignalBlocker blocker(TreeView);
            TreeView->setCurrentItem(node);
        }
    }

    // Three data sets serve all categories: one for StorageWare, one for the other ware categories
    // and one for the rest. Two categories can therefore share a data set and differ just in the
    // SQL openList gives it.
    platform::DataSet *dataSet = category->type == QLatin1String("StorageWare") ? &DM->QryStorageWare
        : category->ware                                                         ? &DM->QryCorpWare
                                                                                 : &DM->QryInitial;
    // Closes the list being left. When both categories use the same data set, openList closes it
    // before changing the SQL.
    if (m_dataSet && m_dataSet != dataSet)
        m_dataSet->close();
    m_dataSet = dataSet;
    DM->DsGeneral = dataSet;
    // Each load returns to sorting by the first field, so an order chosen by a title click does
    // not survive a save or a deletion.
    m_orderText = QStringLiteral(" ORDER BY 1");
    openList();
    // One model per shown list: a model keeps its own ties to the grid.
    auto *model = new platform::DataSetModel(dataSet, this);
    qDeleteAll(m_models);
    // setColumns writes to the front of this list, so the new model must be in it first.
    m_models = {model};
    // -1 matches no column, so no title gets a sort mark.
    setColumns(-1, {});
    model->bindView(DBGrid1);
    connect(model, &platform::DataSetModel::currentRowChanged, this, [this] { RefreshRecordPanel(); });

    setStatus(0, QStringLiteral("当前期初： ") + category->caption);
    const bool empty = dataSet->isEmpty();
    const bool hasDialog = IsInitEntryDialogRegistered(category->dialogClass);
    // Editing needs a row and a registered dialog but not write access, since the same button
    // serves for viewing. Deleting needs a row and write access but no dialog. In an empty,
    // writable category with a dialog, adding alone is enabled of the three.
    PanEdit->setEnabled(!empty && hasDialog);
    MenuEdit->setEnabled(PanEdit->isEnabled());
    PanDel->setEnabled(!empty && !m_readOnly);
    MenuDel->setEnabled(!empty && !m_readOnly);
    PanAdd->setEnabled(!m_readOnly && hasDialog);
    MenuNew->setEnabled(PanAdd->isEnabled());
    PanPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
    RefreshRecordPanel();
}

// Expects m_category, m_dataSet and m_orderText to be set already. The category type is bound as
// the query's parameter, and the display formats are applied anew after each opening. A column
// flagged as both quantity and amount gets the quantity format.
void TFrmInitial::openList()
{
    m_dataSet->close();
    m_dataSet->setSql(openingListSql(*m_category, m_orderText), {m_category->type});
    m_dataSet->open();
    for (const OpeningColumn &column : m_category->columns) {
        if (column.quantity)
            m_dataSet->fieldByName(column.field).displayFormat = QtyFormat;
        else if (column.amount)
            m_dataSet->fieldByName(column.field).displayFormat = MoneyFormat;
    }
}

// Rebuilds the whole column set from the category, which is how the mark on a previously sorted
// column disappears.
void TFrmInitial::setColumns(int markedColumn, const QString &mark)
{
    QList<platform::DataSetModel::Column> columns;
    for (int i = 0; i < m_category->columns.size(); ++i) {
        const OpeningColumn &column = m_category->columns[i];
        columns.append({column.field, column.title + (i == markedColumn ? mark : QString()), column.width, true});
    }
    m_models.front()->setColumns(columns);
}

void TFrmInitial::RefreshRecordPanel()
{
    // A closed list is treated like an empty one, so this may be called before any list is open.
    if (!m_dataSet || !m_dataSet->isActive() || m_dataSet->isEmpty()) {
        setStatus(1, RecordPrefix + QStringLiteral("无"));
        return;
    }
    const auto value = [this](const char *field) { return m_dataSet->fieldByName(QLatin1String(field)).asString(); };
    // Ware entries are named by store room and ware, others by code and subject name. OughtInOut
    // has a fixed text in place of the subject: code 1001 shows as "1001 应收应付".
    if (m_category->ware)
        setStatus(1, RecordPrefix + value("StoreRoomName") + QLatin1Char(' ') + value("WareName"));
    else if (m_category->type == QLatin1String("OughtInOut"))
        setStatus(1, RecordPrefix + value("Code") + QStringLiteral(" 应收应付"));
    else
        setStatus(1, RecordPrefix + value("Code") + QLatin1Char(' ') + value("SubjectName"));
}

// Reads the current row, so callers first make sure the list is not empty. Parts the category does
// not use stay empty.
OpeningKey TFrmInitial::currentKey() const
{
    const auto value = [this](const char *field) { return m_dataSet->fieldByName(QLatin1String(field)).asString(); };
    OpeningKey key{value("Code"), {}, {}};
    if (m_category->ware)
        key.storeRoomCode = value("StoreRoomCode");
    if (m_category->partner)
        key.corpCode = value("CorpCode");
    return key;
}

void TFrmInitial::locateKey(const OpeningKey &key)
{
    // The partner test comes first because such entries also have a ware and a store room.
    // Matching by those two alone could stop at the same ware in the same room under a different
    // partner.
    if (m_category->partner)
        m_dataSet->locate({QStringLiteral("StoreRoomCode"), QStringLiteral("Code"), QStringLiteral("CorpCode")},
                          {key.storeRoomCode, key.code, key.corpCode}, true);
    else if (m_category->ware)
        m_dataSet->locate({QStringLiteral("StoreRoomCode"), QStringLiteral("Code")}, {key.storeRoomCode, key.code},
                          true);
    else
        m_dataSet->locate(QStringLiteral("Code"), key.code, true);
    RefreshRecordPanel();
}

void TFrmInitial::DBGrid1TitleClick(int column)
{
    if (!m_category || column < 0 || column >= m_category->columns.size())
        return;
    // The order counts from 1 in the category's field list, not in the grid's columns. A grid
    // column whose field is at index 3 of that list gives 4. Every column's field must be in the
    // list, as a missing one would give 0.
    const int position = int(m_category->fields.indexOf(m_category->columns[column].field)) + 1;
    QString mark;
    m_orderText = nextOpeningOrder(m_orderText, position, &mark);
    // The data set and its model stay the same, so reopening the list and renewing the titles is
    // enough; LoadCategory would reset the order just chosen.
    openList();
    setColumns(column, mark);
    RefreshRecordPanel();
}

void TFrmInitial::openEntryDialog(bool adding)
{
    // Checked here as well as through the button states, because a double-click on the grid
    // arrives without passing a button. Viewing in a read-only set is let through.
    if (!m_category || (adding && m_readOnly) || (!adding && m_dataSet->isEmpty()))
        return;
    std::unique_ptr<TFrmInitEntryDialog> dialog = CreateInitEntryDialog(m_category->dialogClass);
    if (!dialog)
        return;
    dialog->DialogMode = adding ? QStringLiteral("New") : QStringLiteral("Edit");
    // Hands over the key of the current row so the dialog can find its entry. For a new entry the
    // key fields are left as the dialog created them.
    if (!adding) {
        const OpeningKey key = currentKey();
        dialog->EntryCode = key.code;
        dialog->EntryStoreRoomCode = key.storeRoomCode;
        dialog->EntryCorpCode = key.corpCode;
    }
    TFrmInitEntryDialog *shown = dialog.get();
    // Lets the dialog report a save while it is still open, so the list behind it follows. The raw
    // pointer stays valid because the dialog is owned here and outlives RunKvModal.
    dialog->EntrySaved = [this, shown] { showSavedEntry(*shown); };
    const int result = RunKvModal(*dialog);
    // Adding was refused above for a read-only set, so this skips the reload just when an entry
    // was merely viewed.
    if (result == QDialog::Accepted && (adding || !m_readOnly))
        showSavedEntry(*dialog);
}

// Uses the dialog's key fields rather than the key handed in, so an entry saved under a changed
// key is still found.
void TFrmInitial::showSavedEntry(const TFrmInitEntryDialog &dialog)
{
    LoadCategory(m_category->type);
    locateKey({dialog.EntryCode, dialog.EntryStoreRoomCode, dialog.EntryCorpCode});
}

void TFrmInitial::PanAddClick()
{
    PanAdd->setFocus();
    openEntryDialog(true);
}

void TFrmInitial::PanEditClick()
{
    PanEdit->setFocus();
    openEntryDialog(false);
}

// With an empty list the call starts a new entry instead of editing, unless the set is read-only.
void TFrmInitial::DBGrid1DblClick()
{
    if (m_dataSet && !m_dataSet->isEmpty())
        openEntryDialog(false);
    else if (!m_readOnly)
        openEntryDialog(true);
}

void TFrmInitial::PanDelClick()
{
    if (m_readOnly || !m_dataSet || m_dataSet->isEmpty())
        return;
    PanDel->setFocus();
    // Taken before the cursor moves and before the reload, both of which change the current row.
    const OpeningKey key = currentKey();
    std::optional<OpeningKey> above;
    // For ware categories the row above is remembered, then the cursor steps forward again so the
    // entry in question is current while the user is asked. With rows A, B, C and B deleted, the
    // cursor ends on A. Other categories simply reload.
    if (m_category->ware && m_dataSet->recNo() > 0) {
        m_dataSet->prior();
        above = currentKey();
        m_dataSet->next();
    }
    if (!ConfirmAction(QStringLiteral("I"), QStringLiteral("真的要删除【") + key.code + QStringLiteral("】？")))
        return;
    deleteOpeningEntry(DM->accountSet(), *m_category, key);
    // Reloading also recomputes the buttons, so deleting the last remaining entry turns editing
    // and deleting off.
    LoadCategory(m_category->type);
    // Found by key and not by row number, because the reload may have changed the sort order.
    if (above)
        locateKey(*above);
    RefreshRecordPanel();
}

void TFrmInitial::PanPrintClick()
{
    PanPrint->setFocus();
    // The print window is opened by name without arguments, so these globals are set again here in
    // case another window changed them after the category was loaded.
    FormKind = m_category->type;
    DM->DsGeneral = m_dataSet;
    PrintGrid = DBGrid1;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
}

void TFrmInitial::PanHelpClick()
{
    HelpContext(304);
}

// Passes the key to the shared tree-window handling along with this window's tree and help action;
// the constructor installs this as the key handler.
bool TFrmInitial::FormKeyDown(QKeyEvent *event)
{
    return TreeBrowserKeys(event, TreeView, [this] { PanHelpClick(); });
}
