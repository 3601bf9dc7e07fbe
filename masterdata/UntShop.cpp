/*
 * Shows the head store as the root of a tree with the branches below it, and edits the selected
 * one. m_nodes runs alongside the tree, with the root at index 0 and child n at n + 1; a branch
 * not yet saved has id -1. m_mode says whether the fields are being viewed, edited or filled for a
 * new branch, and leaving a node in the latter two asks about saving. Selecting a node loads its
 * record through TreeViewChange, and m_treeReady mutes that handler while code rearranges the
 * tree. A save returns to viewing and reads the record back.
 */
#include "masterdata/UntShop.h"

#include "masterdata/FormParts.h"
#include "masterdata/UntSelectSRoom.h"
#include "core/UntGlobal.h"
#include "core/UntDm.h"
#include "core/UntHelp.h"
#include "core/LoginState.h"
#include "core/OperationLog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace masterdata;

TFrmShop::TFrmShop(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmShop"));
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) { return FormKeyDown(event); });
    // With no shop rows there is nothing to show, so the constructor stops before a log entry is
    // begun or the tree is filled. m_canOpen records this.
    if (!DM->accountSet().exists(QStringLiteral("SELECT 1 FROM EnterpriseShop"))) {
        m_canOpen = false;
        Refuse(QStringLiteral("W"), QStringLiteral("总店分店数据丢失，\r请与软件供应商联系！"));
        return;
    }
    LogContent = QStringLiteral("<系统管理>总店分店设置");
    m_logId = BeginOperationLog();
    LoadTree();
    // Runs after LoadTree has set m_treeReady, so this selection reaches TreeViewChange and loads
    // the root's record.
    TreeView->setCurrentItem(TreeView->topLevelItem(0));
}

TFrmShop::~TFrmShop()
{
    // Ends the log for a dialog destroyed without passing through done(); m_closed prevents a
    // second end.
    if (!m_closed && m_canOpen)
        EndOperationLog(m_logId);
}

void TFrmShop::buildUi()
{
    setWindowTitle(QStringLiteral("总店分店设置"));
    auto *outer = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(TreeView);
    auto *right = new QVBoxLayout;
    GroupBasic = new QGroupBox(QStringLiteral(" 基本信息 "), this);
    auto *form = new QFormLayout(GroupBasic);
    // Gives the text fields a common setup: object name, length limit and trimming when editing
    // finishes. They are children of GroupBasic, which PanelNewClick relies on to find and clear
    // them.
    auto edit = [this](const char *name, int bytes) {
        auto *field = new QLineEdit(GroupBasic);
        field->setObjectName(QLatin1String(name));
        SetUpTextEdit(field, bytes);
        connect(field, &QLineEdit::editingFinished, this, [field] { TrimEdit(field); });
        return field;
    };
    EditFullName = edit("EditFullName", 100);
    LabId = new QLabel(GroupBasic);
    LabId->setObjectName(QStringLiteral("LabId"));
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(EditFullName, 1);
    nameRow->addWidget(LabId);
    form->addRow(QStringLiteral("全    称"), nameRow);
    EditEasyName = edit("EditEasyName", 20);
    EditLegalPerson = edit("EditLegalPerson", 20);
    EditBank = edit("EditBank", 100);
    EditAccountNumber = edit("EditAccountNumber", 30);
    EditTaxNumber = edit("EditTaxNumber", 30);
    EditTaxPayer = edit("EditTaxPayer", 20);
    EditPhone = edit("EditPhone", 20);
    EditZipCode = edit("EditZipCode", 10);
    EditAddress = edit("EditAddress", 100);
    form->addRow(QStringLiteral("简    称"), EditEasyName);
    form->addRow(QStringLiteral("法人代表"), EditLegalPerson);
    form->addRow(QStringLiteral("开户银行"), EditBank);
    form->addRow(QStringLiteral("帐    号"), EditAccountNumber);
    form->addRow(QStringLiteral("税    号"), EditTaxNumber);
    form->addRow(QStringLiteral("纳税人类型"), EditTaxPayer);
    form->addRow(QStringLiteral("电    话"), EditPhone);
    form->addRow(QStringLiteral("邮    编"), EditZipCode);
    form->addRow(QStringLiteral("地    址"), EditAddress);
    right->addWidget(GroupBasic);

    auto *roomArea = new QWidget(this);
    auto *stack = new QStackedLayout(roomArea);
    // StackAll lets both pages be visible at once, so ShowShop and PanelNewClick have to hide one
    // and show the other themselves.
    stack->setStackingMode(QStackedLayout::StackAll);
    GroupSRoom = new QGroupBox(QStringLiteral(" 指定分店使用仓库 "), roomArea);
    auto *roomLayout = new QVBoxLayout(GroupSRoom);
    roomLayout->addWidget(new QLabel(QStringLiteral("已有仓库"), GroupSRoom));
    ListSRoom = new QListWidget(GroupSRoom);
    ListSRoom->setObjectName(QStringLiteral("ListSRoom"));
    roomLayout->addWidget(ListSRoom);
    PanelEditSRoom = new TKvPanel(QStringLiteral("修改仓库(&R)"), GroupSRoom);
    PanelEditSRoom->setObjectName(QStringLiteral("PanelEditSRoom"));
    roomLayout->addWidget(PanelEditSRoom);
    PanelHeadCover = new QLabel(QStringLiteral("总店不设置仓库！"), roomArea);
    PanelHeadCover->setObjectName(QStringLiteral("PanelHeadCover"));
    PanelHeadCover->setAlignment(Qt::AlignCenter);
    PanelHeadCover->setAutoFillBackground(true);
    stack->addWidget(GroupSRoom);
    stack->addWidget(PanelHeadCover);
    right->addWidget(roomArea, 1);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    PanelNew = AddButton(this, buttons, QStringLiteral("新增(&N)"), QStringLiteral("PanelNew"));
    PanelEdit = AddButton(this, buttons, QStringLiteral("修改(&M)"), QStringLiteral("PanelEdit"));
    PanelDel = AddButton(this, buttons, QStringLiteral("删除(&D)"), QStringLiteral("PanelDel"));
    PanelSave = AddButton(this, buttons, QStringLiteral("保存(&S)"), QStringLiteral("PanelSave"));
    PanelExit = AddButton(this, buttons, QStringLiteral("退出(&Q)"), QStringLiteral("PanelExit"));
    PanelHelp = AddButton(this, buttons, QStringLiteral("帮助(&H)"), QStringLiteral("PanelHelp"));
    outer->addLayout(buttons);

    connect(PanelNew, &TKvPanel::clicked, this, &TFrmShop::PanelNewClick);
    connect(PanelEdit, &TKvPanel::clicked, this, &TFrmShop::PanelEditClick);
    connect(PanelDel, &TKvPanel::clicked, this, &TFrmShop::PanelDelClick);
    // True marks a press of the button itself; the saves made on the way to another action pass
    // false.
    connect(PanelSave, &TKvPanel::clicked, this, [this] { PanelSaveClick(true); });
    connect(PanelExit, &TKvPanel::clicked, this, &TFrmShop::PanelExitClick);
    connect(PanelHelp, &TKvPanel::clicked, this, [] { HelpContext(706); });
    connect(PanelEditSRoom, &TKvPanel::clicked, this, &TFrmShop::PanelEditSRoomClick);
    connect(ListSRoom, &QListWidget::itemDoubleClicked, this, &TFrmShop::PanelEditSRoomClick);
    // Connected before the constructor fills the tree, so LoadTree has to mute the handler while
    // it works.
    connect(TreeView, &QTreeWidget::currentItemChanged, this, &TFrmShop::TreeViewChange);
}

void TFrmShop::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ApplyWindowColors(this, WindowFamily::Large);
    TreeView->setFocus();
}

// Accept, reject and the exit button all end here, and m_closed makes the closing work run once
// even if done() is called again.
void TFrmShop::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        DM->QryGlobal.close();
        DM->QryGeneral.close();
        EndOperationLog(m_logId);
    }
    QDialog::done(result);
}

bool TFrmShop::FormKeyDown(QKeyEvent *event)
{
    const bool alt = event->modifiers() == Qt::AltModifier;
    // The modifiers must match exactly, so Ctrl+Alt+H or Shift+F1 does not open the help.
    if ((alt && event->key() == Qt::Key_H) || (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)) {
        PlayActionSound(2);
        HelpContext(706);
        return true;
    }
    return false;
}

void TFrmShop::LoadTree()
{
    // Clearing and filling the tree may change the current item while m_nodes is incomplete, so
    // TreeViewChange stays muted until both are built.
    m_treeReady = false;
    TreeView->clear();
    m_nodes.clear();
    QTreeWidgetItem *root = nullptr;
    for (const ShopRecord &shop : loadShops(DM->accountSet())) {
        // The first record becomes the root and later ones its children, so the order from
        // loadShops decides which shop is the head of the tree. Appending to m_nodes in the same
        // loop keeps the indexes in step.
        if (!root)
            root = new QTreeWidgetItem(TreeView, {shop.fullName});
        else
            new QTreeWidgetItem(root, {shop.fullName});
        m_nodes.append({shop.id, shop.fullName});
    }
    TreeView->expandAll();
    m_treeReady = true;
}

// Turns a tree item into its index in m_nodes: -1 for none, 0 for the root, and one more than the
// child position for a branch. The third branch has child position 2 and so index 3.
static int nodeIndex(QTreeWidget *tree, QTreeWidgetItem *item)
{
    if (!item)
        return -1;
    if (!item->parent())
        return 0;
    return tree->topLevelItem(0)->indexOfChild(item) + 1;
}

void TFrmShop::ShowShop(const ShopRecord &shop)
{
    LabId->setText(QStringLiteral("编码：") + QString::number(shop.id));
    const std::pair<QLineEdit *, QString> values[] = {
        {EditFullName, shop.fullName},  {EditEasyName, shop.easyName},           {EditLegalPerson, shop.legalPerson},
        {EditBank, shop.bank},          {EditAccountNumber, shop.accountNumber}, {EditTaxNumber, shop.taxNumber},
        {EditTaxPayer, shop.taxPayer},  {EditPhone, shop.phone},                 {EditZipCode, shop.zipCode},
        {EditAddress, shop.address},
    };
    for (const auto &[field, value] : values)
        field->setText(value);
    // A working copy of the room list; the chooser replaces it and fields() puts it into the
    // record to be saved.
    m_chosen = shop.storeRooms;
    showChosen();
    // Showing a record locks both groups; PanelNewClick and PanelEditClick unlock them again.
    setGroupsEnabled(false, false);
    const bool head = shop.id == HeadStoreId;
    // The head store has no store rooms of its own, so the cover takes the place of the list and
    // the id label is hidden.
    PanelHeadCover->setVisible(head);
    GroupSRoom->setVisible(!head);
    LabId->setVisible(!head);
}

void TFrmShop::showChosen()
{
    ListSRoom->clear();
    for (const StoreRoomEntry &entry : m_chosen)
        ListSRoom->addItem(entry.name);
}

void TFrmShop::setGroupsEnabled(bool basic, bool storeRooms)
{
    GroupBasic->setEnabled(basic);
    GroupSRoom->setEnabled(storeRooms);
}

void TFrmShop::setButtons()
{
    const QTreeWidgetItem *item = TreeView->currentItem();
    const bool root = item && !item->parent();
    // At the head store a user may edit all shops, add branches and delete anything but the root.
    // At a branch just its own record can be edited and saved, with no adding or deleting.
    if (CurrentUnitSign == HeadStoreId) {
        PanelNew->setEnabled(true);
        PanelEdit->setEnabled(true);
        PanelDel->setEnabled(!root);
        PanelSave->setEnabled(true);
        return;
    }
    const bool own = m_currentId == CurrentUnitSign;
    PanelNew->setEnabled(false);
    PanelDel->setEnabled(false);
    PanelEdit->setEnabled(own);
    PanelSave->setEnabled(own);
}

bool TFrmShop::TreeViewChanging()
{
    // True means the node may be left. That holds at once when nothing is being edited, when a
    // deletion is moving the selection, or while the tree is being rebuilt.
    if (!m_treeReady || m_deleting || m_mode == Mode::Viewing)
        return true;
    PlayActionSound(5);
    // The result 1 is the first button, which asks for a save; whether the node may be left then
    // depends on that save.
    if (ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("需要保存吗？"), QStringLiteral("确定"),
                   QStringLiteral("取消"))
        == 1)
        return PanelSaveClick(false);
    // Declining the save drops the edits. A new branch has no stored row, so its placeholder node
    // goes as well.
    if (m_mode == Mode::New)
        removeNewNode();
    m_mode = Mode::Viewing;
    return true;
}

void TFrmShop::TreeViewChange(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (!m_treeReady || !current)
        return;
    // Passing a null previous item skips the save question, which PanelDelClick uses to refresh
    // the view after a deletion.
    if (previous && previous != current && !TreeViewChanging()) {
        // The node stays where it was: a save that was asked for failed.
        const QSignalBlocker blocker(TreeView);
        TreeView->setCurrentItem(previous);
        return;
    }
    // Reads the current item again, because TreeViewChanging may have removed the placeholder node
    // in the meantime.
    const int index = nodeIndex(TreeView, TreeView->currentItem());
    if (index < 0 || index >= m_nodes.size())
        return;
    m_currentId = m_nodes[index].id;
    // If the record cannot be loaded, the fields keep their former contents although m_currentId
    // already names the new node.
    if (const auto shop = loadShop(DM->accountSet(), m_currentId))
        ShowShop(*shop);
    setButtons();
}

void TFrmShop::removeNewNode()
{
    // Looks for the entry with id -1. With a root and two saved branches the placeholder has index
    // 3 and is child 2, hence i - 1. Nothing happens when there is none.
    for (int i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].id != -1)
            continue;
        m_nodes.removeAt(i);
        const bool wasReady = m_treeReady;
        // Deleting the current item selects another one, and muting the handler keeps that from
        // loading a record halfway. The former state is restored, not simply set to true.
        m_treeReady = false;
        delete TreeView->topLevelItem(0)->child(i - 1);
        m_treeReady = wasReady;
        return;
    }
}

void TFrmShop::PanelNewClick()
{
    if (!PanelNew->isEnabled())
        return;
    // Pending edits are saved here without a question; if the save is refused, the user stays with
    // them.
    if (m_mode != Mode::Viewing && !PanelSaveClick(false))
        return;
    for (QLineEdit *field : GroupBasic->findChildren<QLineEdit *>())
        field->clear();
    setGroupsEnabled(true, true);
    PanelHeadCover->setVisible(false);
    GroupSRoom->setVisible(true);
    LabId->setVisible(false);
    // Muted because setCurrentItem would otherwise run TreeViewChange before m_nodes has an entry
    // for the new node.
    m_treeReady = false;
    auto *node = new QTreeWidgetItem(TreeView->topLevelItem(0), {QStringLiteral("新建分店")});
    TreeView->setCurrentItem(node);
    m_treeReady = true;
    // Has to match the tree node added last, so both sit at the end. The id -1 is how
    // removeNewNode and the save find it.
    m_nodes.append(Node{-1, {}});
    m_currentId = -1;
    m_chosen.clear();
    showChosen();
    // Delete is enabled so the placeholder can be dropped again, and Edit is disabled because the
    // fields are already open.
    PanelDel->setEnabled(true);
    PanelEdit->setEnabled(false);
    m_mode = Mode::New;
    EditFullName->setFocus();
}

void TFrmShop::PanelEditClick()
{
    if (!PanelEdit->isEnabled())
        return;
    // Starting again while already editing first saves the pending changes, which locks the
    // groups; the lines below open them again.
    if (m_mode != Mode::Viewing && !PanelSaveClick(false))
        return;
    const bool head = m_currentId == HeadStoreId;
    // A branch may change its own details but not its full name or its store rooms. The focus
    // therefore goes to the short name, the first field it can edit.
    if (CurrentUnitSign != HeadStoreId) {
        setGroupsEnabled(true, false);
        EditFullName->setReadOnly(true);
        EditEasyName->setFocus();
    } else {
        // From the head store everything is open, except the room list when the head store itself
        // is edited.
        setGroupsEnabled(true, !head);
        EditFullName->setFocus();
    }
    LabId->setVisible(false);
    m_mode = Mode::Edit;
}

void TFrmShop::SetChosenStoreRooms(const QList<StoreRoomEntry> &rooms)
{
    m_chosen = rooms;
    showChosen();
}

void TFrmShop::PanelEditSRoomClick()
{
    // The group is disabled while viewing and hidden for the head store, so a double click on the
    // list does nothing then.
    if (!GroupSRoom->isEnabled() || !GroupSRoom->isVisible())
        return;
    // A new branch has no stored id yet, so "0" is passed instead of the placeholder -1.
    const QString id = m_mode == Mode::Edit ? QString::number(m_currentId) : QStringLiteral("0");
    TFrmSelectSRoom chooser(id, m_chosen, this);
    // Cancelling leaves m_chosen as it was. An accepted choice changes the form alone and reaches
    // the database with the next save.
    if (chooser.exec() == QDialog::Accepted)
        SetChosenStoreRooms(chooser.chosen());
}

ShopRecord TFrmShop::fields() const
{
    ShopRecord shop;
    // Is -1 for a new branch; insertBranch supplies the id that replaces it.
    shop.id = m_currentId;
    shop.fullName = EditFullName->text().trimmed();
    shop.easyName = EditEasyName->text().trimmed();
    shop.legalPerson = EditLegalPerson->text().trimmed();
    shop.bank = EditBank->text().trimmed();
    shop.accountNumber = EditAccountNumber->text().trimmed();
    shop.taxNumber = EditTaxNumber->text().trimmed();
    shop.taxPayer = EditTaxPayer->text().trimmed();
    shop.phone = EditPhone->text().trimmed();
    shop.zipCode = EditZipCode->text().trimmed();
    shop.address = EditAddress->text().trimmed();
    shop.storeRooms = m_chosen;
    return shop;
}

bool TFrmShop::PanelSaveClick(bool byButton)
{
    // Moving focus off a text field makes it finish editing, so its trimming runs before the
    // values are read.
    if (byButton)
        PanelSave->setFocus();
    // Nothing to save counts as success, so callers may go on.
    if (m_mode == Mode::Viewing)
        return true;
    m_saveFailed = false;
    const ShopRecord shop = fields();
    // An existing shop passes its own id along with the name, and a new one passes -1.
    auto refused = checkShopFullName(DM->accountSet(), shop.fullName, m_mode == Mode::Edit ? shop.id : -1);
    // Runs just when the name was accepted, so the user sees one message at a time, the name's
    // first.
    if (!refused)
        refused = checkStoreRoomListLength(shop.storeRooms);
    if (refused) {
        m_saveFailed = true;
        Refuse(QStringLiteral("I"), *refused, EditFullName);
        // Returns before anything is written and leaves m_mode and the fields as they are, so the
        // user can correct the input.
        return false;
    }
    PanelEdit->setEnabled(true);
    int index = -1;
    if (m_mode == Mode::New) {
        // From here m_currentId is the stored id, while the node list still has -1 for this
        // branch, which is what the loop searches for.
        m_currentId = insertBranch(DM->accountSet(), shop);
        for (int i = 0; i < m_nodes.size(); ++i) {
            if (m_nodes[i].id == -1)
                index = i;
        }
    } else {
        updateShop(DM->accountSet(), shop);
        index = nodeIndex(TreeView, TreeView->currentItem());
        reloadShopGlobals();
    }
    if (index >= 0) {
        m_nodes[index] = {m_currentId, shop.fullName};
        QTreeWidgetItem *node = index == 0 ? TreeView->topLevelItem(0) : TreeView->topLevelItem(0)->child(index - 1);
        node->setText(0, shop.fullName);
    }
    m_mode = Mode::Viewing;
    // Undoes the lock that PanelEditClick sets for a branch user.
    EditFullName->setReadOnly(false);
    // Shows what was stored and not what was typed, and locks the groups again through ShowShop.
    // setButtons follows because the buttons depend on m_currentId.
    if (const auto stored = loadShop(DM->accountSet(), m_currentId))
        ShowShop(*stored);
    setButtons();
    TreeView->setFocus();
    return true;
}

void TFrmShop::reloadShopGlobals()
{
    // Reads the row of the current unit, whichever shop was just edited. The values are taken by
    // position below, so the column order here and the numbers 0 to 5 must change together.
    const auto rows = DM->accountSet().select(QStringLiteral("SELECT FullName,Address,Phone,TaxNumber,Bank,AccountNumber "
                                                             "FROM EnterpriseShop WHERE EnterpriseID = ?"),
                                              {CurrentUnitSign});
    // Without a row the globals keep their earlier values.
    if (rows.empty())
        return;
    const auto &r = rows.front();
    ShopFullName = r.value(0).toString().trimmed();
    ShopAddress = r.value(1).toString().trimmed();
    ShopPhone = r.value(2).toString().trimmed();
    ShopTaxNumber = r.value(3).toString().trimmed();
    ShopBank = r.value(4).toString().trimmed();
    ShopAccountNumber = r.value(5).toString().trimmed();
}

void TFrmShop::PanelDelClick()
{
    QTreeWidgetItem *item = TreeView->currentItem();
    // The root has no parent item, so the head store cannot be deleted even if the button is
    // enabled.
    if (!PanelDel->isEnabled() || !item || !item->parent())
        return;
    PlayActionSound(5);
    // An unsaved branch exists just in the tree and m_nodes, so it is dropped without a
    // confirmation or a database call.
    if (m_mode == Mode::New) {
        m_deleting = true;
        removeNewNode();
        m_deleting = false;
        m_mode = Mode::Viewing;
        // The removal was muted, so the node that is now current is loaded by hand; null as the
        // previous item avoids the save question.
        TreeViewChange(TreeView->currentItem(), nullptr);
        return;
    }
    // A branch that still has staff is refused before the confirmation is shown.
    if (shopHasStaff(DM->accountSet(), m_currentId)) {
        ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("员工信息表中已经使用了当前分店\r如果需要删除，请先修改员工信息！"),
                   QStringLiteral("确定"));
        return;
    }
    if (ShowMsgBox(QString(), QStringLiteral("W"), QStringLiteral("分店删除后不能再建立原名称分店\r请慎重选择，真的要删除吗？"),
                   QStringLiteral("确定"), QStringLiteral("取消"))
        != 1)
        return;
    deleteBranch(DM->accountSet(), m_currentId);
    // Taken while the item is still in the tree, since its position cannot be asked for after the
    // delete.
    const int index = nodeIndex(TreeView, item);
    // Deleting the item changes the selection and runs TreeViewChange; this flag and viewing mode
    // let that pass without a save question. Pending edits of the deleted branch are dropped.
    m_deleting = true;
    m_mode = Mode::Viewing;
    m_nodes.removeAt(index);
    delete item;
    m_deleting = false;
    // Loads the current node once more now that the tree and m_nodes agree again, so the fields do
    // not keep a state from the middle of the removal.
    TreeViewChange(TreeView->currentItem(), nullptr);
}

void TFrmShop::PanelExitClick()
{
    m_saveFailed = false;
    if (m_mode != Mode::Viewing) {
        PlayActionSound(5);
        // Declining closes the dialog and drops the edits. Agreeing closes it after a successful
        // save, and a refused save keeps it open.
        if (ShowMsgBox(QString(), QStringLiteral("I"), QStringLiteral("需要保存吗？"), QStringLiteral("确定"),
                       QStringLiteral("取消"))
                == 1
            && !PanelSaveClick(false))
            return;
    }
    done(QDialog::Accepted);
}
