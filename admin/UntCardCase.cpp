/*
 * Manages boxes of business cards with a tree on the left and, on the right, either box icons or a
 * grid of cards. Selecting a node leads to showNode, which reads the cards from the account set
 * and fills the right side. Changes are written to the account set first, and the affected part of
 * the tree and the grid are then read again. Tree and grid follow each other's selection, so
 * m_guard is set while code moves either one, to keep their signals from answering. Search mode
 * shows a result that belongs to no node and locks the editing buttons.
 */
#include "admin/UntCardCase.h"

#include "admin/UntCard.h"
#include "admin/UntFind.h"
#include "core/Keys.h"
#include "core/KvQuery.h"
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
#include "masterdata/UntDuty.h"
#include "platform/prompt/PromptSeam.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Tree items carry their data in these roles on column 0: the node kind, the id of the box or
// card, and for cards also the id of the box they are in.
constexpr int KindRole = Qt::UserRole;
constexpr int IdRole = Qt::UserRole + 1;
constexpr int BoxRole = Qt::UserRole + 2;
constexpr int GridWidths[CardFieldCount] = { 80, 80, 100, 100, 160, 70, 70, 200, 140, 70, 220, 140, 140, 140, 280 };

// Takes a null item, so the results of currentItem() and itemAt() can be passed straight in; -1
// then stands for no node.
int kindOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, KindRole).toInt() : -1;
}

int idOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, IdRole).toInt() : 0;
}

// The tree takes card nodes by drag and drop onto box nodes only; the card
// file decides what a drop does.
class CardTree : public QTreeWidget
{
public:
    std::function<void(QTreeWidgetItem *card, QTreeWidgetItem *target)> onDrop;

protected:
    // Called again as the mouse moves, so the cursor shows over each node whether a drop is
    // possible. Empty space gives a null target and is refused.
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        if (kindOf(target) == TFrmCardCase::BoxNode)
            event->acceptProposedAction();
        else
            event->ignore();
    }
    void dropEvent(QDropEvent *event) override
    {
        QTreeWidgetItem *target = itemAt(event->position().toPoint());
        // The dragged card is the current item, because pressing on a node to drag it makes it
        // current.
        QTreeWidgetItem *card = currentItem();
        event->ignore(); // the tree is rebuilt from the table, not moved by Qt
        if (onDrop)
            onDrop(card, target);
    }
};

} // namespace

// The order matters: EnsureFirstBox runs before the boxes are read, and BuildTree needs the
// widgets from buildUi, including the buttons that setSearchMode changes. The log id is kept for
// done().
TFrmCardCase::TFrmCardCase()
    : QDialog(nullptr)
{
    setObjectName(QStringLiteral("FrmCardCase"));
    LogContent = QStringLiteral("<辅助工具>名片管理");
    m_logId = BeginOperationLog();
    EnsureFirstBox(DM->accountSet());
    buildUi();
    InstallFormKeyDown(this, [this](QKeyEvent *event) {
        if (event->key() == Qt::Key_F3) {
            SearchClick();
            return true;
        }
        if (event->key() == Qt::Key_F1) {
            HelpContext(801);
            return true;
        }
        return false;
    });
    BuildTree();
    ApplyWindowColors(this, WindowFamily::Large);
}

// Creates the widgets and then connects the signals. The tree is still empty at this point;
// BuildTree fills it.
void TFrmCardCase::buildUi()
{
    setWindowTitle(QStringLiteral("名片管理"));
    resize(860, 520);
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    auto *tree = new CardTree;
    tree->onDrop = [this](QTreeWidgetItem *card, QTreeWidgetItem *target) { DropCard(card, target); };
    TreeCards = tree;
    TreeCards->setHeaderHidden(true);
    TreeCards->setFixedWidth(220);
    TreeCards->setDragDropMode(QAbstractItemView::InternalMove);
    TreeCards->setDefaultDropAction(Qt::MoveAction);
    body->addWidget(TreeCards);

    Views = new QStackedWidget;
    ListBoxes = new QListWidget;
    ListBoxes->setViewMode(QListView::IconMode);
    ListBoxes->setIconSize(QSize(48, 48));
    ListBoxes->setResizeMode(QListView::Adjust);
    ListBoxes->setMovement(QListView::Static);
    ListBoxes->setSpacing(12);
    GridCards = new QTableWidget(0, CardFieldCount);
    QStringList titles;
    for (const QString &title : CardTitles())
        titles << title;
    GridCards->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < CardFieldCount; ++i)
        GridCards->setColumnWidth(i, GridWidths[i]);
    GridCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCards->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCards->setSelectionMode(QAbstractItemView::SingleSelection);
    GridCards->verticalHeader()->hide();
    GridCards->setItemDelegate(new TZebraDelegate(GridCards));
    Views->addWidget(ListBoxes);
    Views->addWidget(GridCards);
    body->addWidget(Views, 1);
    layout->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const auto button = [this, buttons](const QString &text, std::function<void()> action) {
        auto *b = new QPushButton(text);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [action] {
            PlayActionSound(2);
            action();
        });
        return b;
    };
    BtnAdd = button(QStringLiteral("新增(&A)"), [this] { AddClick(); });
    BtnModify = button(QStringLiteral("修改(&M)"), [this] { ModifyClick(); });
    BtnDelete = button(QStringLiteral("删除(&D)"), [this] { DeleteClick(); });
    button(QStringLiteral("查询(&S)"), [this] { SearchClick(); });
    button(QStringLiteral("退出(&Q)"), [this] { reject(); });
    BtnPrint = button(QStringLiteral("打印预览(&P)"), [this] { PrintClick(); });
    // Printing needs a window that is registered elsewhere. The check is made once, while this
    // dialog is being built.
    BtnPrint->setEnabled(WindowRegistry::isRegistered(QStringLiteral("TFrmBasePrint")));
    button(QStringLiteral("帮助(&H)"), [] { HelpContext(801); });
    layout->addLayout(buttons);

    connect(TreeCards, &QTreeWidget::currentItemChanged, this, [this] { TreeChange(); });
    connect(GridCards, &QTableWidget::currentCellChanged, this, [this] { GridRowChange(); });
    connect(GridCards, &QTableWidget::cellDoubleClicked, this, [this] { GridDblClick(); });
    connect(GridCards->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFrmCardCase::TitleClick);
    // A box icon carries only its name, so the matching tree node is found by text.
    connect(ListBoxes, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (QTreeWidgetItem *box = boxNode(item->text()))
            selectNode(box);
    });
}

// Null while the tree is empty, which is why the lookups below test it in their loop conditions.
QTreeWidgetItem *TFrmCardCase::root() const
{
    return TreeCards->topLevelItem(0);
}

QTreeWidgetItem *TFrmCardCase::boxNode(const QString &name) const
{
    for (int i = 0; root() && i < root()->childCount(); ++i)
        if (root()->child(i)->text(0) == name)
            return root()->child(i);
    return nullptr;
}

// Searches the boxes one after another. Null means the card has no node, as with an id of 0 or a
// card whose box is not in the tree.
QTreeWidgetItem *TFrmCardCase::cardNode(int cardId) const
{
    for (int i = 0; root() && i < root()->childCount(); ++i)
        for (int j = 0; j < root()->child(i)->childCount(); ++j)
            if (idOf(root()->child(i)->child(j)) == cardId)
                return root()->child(i)->child(j);
    return nullptr;
}

// Rebuilds everything and ends with the root selected and shown. Every item pointer obtained
// earlier is invalid afterwards, so callers keep a name and look the node up again.
void TFrmCardCase::BuildTree()
{
    // Clearing the tree and setting the current item both change the selection. The guard holds
    // back TreeChange until the tree is complete, and showNode is then called once by hand.
    m_guard = true;
    TreeCards->clear();
    ListBoxes->clear();
    const QIcon boxIcon = style()->standardIcon(QStyle::SP_DirIcon);
    auto *top = new QTreeWidgetItem(TreeCards, { QStringLiteral("所有名片") });
    top->setData(0, KindRole, RootNode);
    top->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
    top->setFlags(top->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    // Box id 0 reads the cards of all boxes in one go. They are shared out below by boxId, which
    // keeps their order within each box and saves a read per box.
    const QList<Card> cards = ReadCards(DM->accountSet(), 0, m_order);
    for (const CardBox &box : ReadBoxes(DM->accountSet())) {
        auto *node = new QTreeWidgetItem(top, { box.name });
        node->setData(0, KindRole, BoxNode);
        node->setIcon(0, boxIcon);
        node->setData(0, IdRole, box.id);
        // Boxes accept drops but cannot be dragged; cards get the opposite flags.
        node->setFlags((node->flags() | Qt::ItemIsDropEnabled) & ~Qt::ItemIsDragEnabled);
        for (const Card &card : cards)
            if (card.boxId == box.id) {
                auto *cardItem = new QTreeWidgetItem(node, { card.fields[0] });
                cardItem->setData(0, KindRole, CardNode);
                cardItem->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
                cardItem->setData(0, IdRole, card.id);
                cardItem->setData(0, BoxRole, box.id);
                cardItem->setFlags((cardItem->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
            }
        new QListWidgetItem(boxIcon, box.name, ListBoxes);
    }
    TreeCards->expandAll();
    TreeCards->setCurrentItem(top);
    m_guard = false;
    showNode(top);
}

// Replaces only the card nodes of one box; other boxes and the box node itself stay valid. The
// wanted card becomes current, or the box if the id is 0 or no longer there. The grid is not
// touched, so callers load it separately.
void TFrmCardCase::rebuildBoxCards(QTreeWidgetItem *box, int selectCardId)
{
    m_guard = true;
    // takeChildren() detaches the nodes without deleting them, so they have to be deleted here.
    qDeleteAll(box->takeChildren());
    QTreeWidgetItem *selected = nullptr;
    for (const Card &card : ReadCards(DM->accountSet(), idOf(box), m_order)) {
        auto *item = new QTreeWidgetItem(box, { card.fields[0] });
        item->setData(0, KindRole, CardNode);
        item->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
        item->setData(0, IdRole, card.id);
        item->setData(0, BoxRole, idOf(box));
        item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
        if (card.id == selectCardId)
            selected = item;
    }
    box->setExpanded(true);
    TreeCards->setCurrentItem(selected ? selected : box);
    m_guard = false;
}

// Keeps m_rows parallel to the grid: row r shows m_rows[r], and other methods get the card id from
// there. Both must only be changed together.
void TFrmCardCase::showGrid(const QList<Card> &cards)
{
    m_rows = cards;
    // The old guard value is restored rather than cleared, so a caller that has already set the
    // guard stays protected.
    const bool guard = m_guard;
    m_guard = true;
    GridCards->setRowCount(int(cards.size()));
    // setItem() hands the new cell to the table, which deletes the one it replaces.
    for (int r = 0; r < cards.size(); ++r)
        for (int c = 0; c < CardFieldCount; ++c)
            GridCards->setItem(r, c, new QTableWidgetItem(cards.at(r).fields[c]));
    if (!cards.isEmpty())
        GridCards->setCurrentCell(0, 0);
    m_guard = guard;
}

// The statement is stored with the same box and order as the rows being read, so PrintClick can
// run it again and get the same list.
void TFrmCardCase::loadBox(int boxId)
{
    m_shownBox = boxId;
    m_shown = CardsStatement(boxId, m_order);
    showGrid(ReadCards(DM->accountSet(), boxId, m_order));
    Views->setCurrentWidget(GridCards);
}

// Shows the right side for a node and always leaves search mode first, which enables the editing
// buttons again. No node at all changes nothing more.
void TFrmCardCase::showNode(QTreeWidgetItem *item)
{
    setSearchMode(false);
    switch (kindOf(item)) {
    case RootNode:
        // Box id 0 means all boxes. The icons are on view, but the grid is filled as well because
        // printing uses it.
        m_shownBox = 0;
        m_shown = CardsStatement(0, m_order);
        showGrid(ReadCards(DM->accountSet(), 0, m_order));
        Views->setCurrentWidget(ListBoxes);
        break;
    case BoxNode:
        loadBox(idOf(item));
        break;
    case CardNode: {
        // A card shows its whole box. showGrid has put the cursor on the first row, so it is moved
        // afterwards, with the guard set so that the grid does not answer by moving the tree.
        loadBox(item->data(0, BoxRole).toInt());
        const bool guard = m_guard;
        m_guard = true;
        GridCards->setCurrentCell(item->parent()->indexOfChild(item), 0);
        m_guard = guard;
        break;
    }
    default:
        break;
    }
}

// The signal is held back and showNode is called directly. The node is thus shown exactly once,
// even if it was already current and the tree would have sent no signal.
void TFrmCardCase::selectNode(QTreeWidgetItem *item)
{
    m_guard = true;
    TreeCards->setCurrentItem(item);
    m_guard = false;
    showNode(item);
}

void TFrmCardCase::TreeChange()
{
    if (!m_guard)
        showNode(TreeCards->currentItem());
}

// Lets the tree follow the grid cursor. The guard is set because TreeChange would otherwise reload
// the box and put the cursor back while the user is moving through the rows.
void TFrmCardCase::GridRowChange()
{
    // During a search the tree has to stay without a current node, so the grid does not lead it.
    if (m_guard || m_search)
        return;
    const int row = GridCards->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    if (QTreeWidgetItem *node = cardNode(m_rows.at(row).id)) {
        m_guard = true;
        TreeCards->setCurrentItem(node);
        m_guard = false;
    }
}

void TFrmCardCase::GridDblClick()
{
    if (m_search)
        return;
    if (m_rows.isEmpty())
        AddClick();
    else
        ModifyClick();
}

// A search leaves no current tree node, and adding, changing and deleting all start from one. The
// three buttons are therefore locked until showNode switches the mode off.
void TFrmCardCase::setSearchMode(bool on)
{
    m_search = on;
    for (QPushButton *button : { BtnAdd, BtnModify, BtnDelete }) {
        button->setEnabled(!on);
        button->setStyleSheet(QStringLiteral("color: %1;").arg(ColorPalette[on ? 32 : 31].name()));
    }
}

bool TFrmCardCase::refuse(const QString &message)
{
    PlayActionSound(5);
    ShowMsgBox(QString(), QStringLiteral("W"), message, QStringLiteral("确定"));
    return false;
}

// Gives the name as typed, or nothing after a cancel; an empty name is a valid answer here and is
// left to the caller.
std::optional<QString> TFrmCardCase::askBoxName(const QString &caption, const QString &preset)
{
    // An answer waiting under this prompt and caption replaces the dialog. An invalid value in it
    // counts as a cancel.
    if (const auto answer = platform::PromptSeam::take(QStringLiteral("boxname"), caption)) {
        if (!answer->isValid())
            return std::nullopt;
        return answer->toString();
    }
    TFrmDuty dialog;
    dialog.setWindowTitle(caption);
    dialog.LblName->setText(QStringLiteral("名片盒名称："));
    dialog.EditName->setMaxLength(20);
    dialog.EditName->setText(preset);
    dialog.HideLowerRow();
    // The global pointer refers to a dialog on the stack, so it is reset as soon as the modal call
    // returns and never outlives the dialog.
    FrmDuty = &dialog;
    const int result = RunKvModal(dialog);
    FrmDuty = nullptr;
    if (result != QDialog::Accepted)
        return std::nullopt;
    return dialog.EditName->text();
}

// The result of exec() is not needed, since the card list is refreshed either way. CardId is read
// back after it because a save changes it: a new card starts with 0 and comes back with its id, or
// still with 0 if nothing was saved.
void TFrmCardCase::openEditor(const QString &mode, int boxId, int cardId, QTreeWidgetItem *box)
{
    TFrmCard editor;
    editor.CardMode = mode;
    editor.BoxId = boxId;
    editor.CardId = cardId;
    editor.exec();
    afterEditor(box, editor.CardId);
}

// Brings tree and grid up to date after a card was saved or moved. The box node must still be in
// the tree; its old card nodes are gone after the first call.
void TFrmCardCase::afterEditor(QTreeWidgetItem *box, int cardId)
{
    rebuildBoxCards(box, cardId);
    loadBox(idOf(box));
    // showGrid has already chosen row 0. If the id is found in row 4, the cursor moves there; an
    // id of 0 leaves it on the first row.
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).id == cardId) {
            m_guard = true;
            GridCards->setCurrentCell(r, 0);
            m_guard = false;
        }
    TreeCards->setFocus();
}

// What is added depends on the current node: the root gets a new box, a box or a card gets a new
// card in that box.
void TFrmCardCase::AddClick()
{
    if (ReadBoxes(DM->accountSet()).isEmpty()) {
        refuse(QStringLiteral("请先创建名片盒！"));
        return;
    }
    QTreeWidgetItem *item = TreeCards->currentItem();
    if (kindOf(item) == RootNode) {
        const auto name = askBoxName(QStringLiteral("新增名片盒"), QString());
        if (!name)
            return;
        if (const auto refusal = AddBox(DM->accountSet(), *name)) {
            refuse(*refusal);
            return;
        }
        BuildTree();
        // BuildTree has selected the root. The new box is looked up by its trimmed name, and if
        // there is no such node the root stays selected.
        if (QTreeWidgetItem *box = boxNode(name->trimmed()))
            selectNode(box);
        TreeCards->setFocus();
        return;
    }
    QTreeWidgetItem *box = kindOf(item) == BoxNode ? item : item->parent();
    openEditor(QStringLiteral("New"), idOf(box), 0, box);
}

// Renames a box or opens the editor for a card. The root has nothing to change and is passed over.
void TFrmCardCase::ModifyClick()
{
    if (ReadBoxes(DM->accountSet()).isEmpty()) {
        refuse(QStringLiteral("请先创建名片盒并输入名片！"));
        return;
    }
    QTreeWidgetItem *item = TreeCards->currentItem();
    if (kindOf(item) == BoxNode) {
        const auto name = askBoxName(QStringLiteral("修改名片盒名称"), item->text(0));
        if (!name)
            return;
        if (const auto refusal = RenameBox(DM->accountSet(), idOf(item), *name)) {
            refuse(*refusal);
            return;
        }
        BuildTree();
        // The old item was deleted by BuildTree, so the renamed box has to be found again by its
        // new name.
        if (QTreeWidgetItem *box = boxNode(name->trimmed())) {
            selectNode(box);
            box->setExpanded(true);
        }
        return;
    }
    if (kindOf(item) != CardNode)
        return;
    const int row = GridCards->currentRow();
    // The grid's current row decides which card is edited; the tree node is used only if the grid
    // has no valid row.
    const int cardId = row >= 0 && row < m_rows.size() ? m_rows.at(row).id : idOf(item);
    openEditor(QStringLiteral("Edit"), item->data(0, BoxRole).toInt(), cardId, item->parent());
}

// Deletes a box or a card after a question. A box is first checked for a reason to refuse, so the
// user is not asked about something that cannot be done.
void TFrmCardCase::DeleteClick()
{
    if (ReadBoxes(DM->accountSet()).isEmpty()) {
        refuse(QStringLiteral("请先创建名片盒并输入名片！"));
        return;
    }
    QTreeWidgetItem *item = TreeCards->currentItem();
    const int kind = kindOf(item);
    if (kind != BoxNode && kind != CardNode)
        return;
    if (kind == BoxNode) {
        if (const auto refusal = DeleteBoxRefusal(DM->accountSet(), idOf(item))) {
            refuse(*refusal);
            return;
        }
    }
    PlayActionSound(5);
    const QString question
        = kind == BoxNode ? QStringLiteral("真的要删除这个名片盒吗？") : QStringLiteral("真的要删除这张名片吗？");
    // 1 is the first button, the confirming one. Any other answer leaves everything as it is.
    if (ShowMsgBox(QString(), QStringLiteral("W"), question, QStringLiteral("确定"), QStringLiteral("取消")) != 1)
        return;
    QTreeWidgetItem *parent = item->parent();
    const int index = parent->indexOfChild(item);
    // The node to select next is chosen while the old one still exists. A card at index 2 is
    // followed by the one at index 1; the first card gives way to its successor, and the last
    // remaining card to its box. The first box gives way to the root.
    QTreeWidgetItem *next = nullptr;
    if (kind == BoxNode)
        next = index > 0 ? parent->child(index - 1) : parent;
    else
        next = index > 0 ? parent->child(index - 1) : (parent->childCount() > 1 ? parent->child(1) : parent);
    DeleteCardRow(DM->accountSet(), idOf(item));
    if (kind == BoxNode) {
        // BuildTree deletes the chosen node, so its name is kept instead. An empty name means the
        // root, which BuildTree selects by itself.
        const QString nextName = next == parent ? QString() : next->text(0);
        BuildTree();
        if (!nextName.isEmpty())
            selectNode(boxNode(nextName));
        return;
    }
    // Deleting the current item makes the tree pick another one and send a signal. The guard keeps
    // that choice from being shown before selectNode sets the intended one.
    m_guard = true;
    delete item;
    m_guard = false;
    selectNode(next);
}

// Moves a card to another box. Anything but a card dropped on a box is ignored, and so is a drop
// on the box the card is already in.
void TFrmCardCase::DropCard(QTreeWidgetItem *card, QTreeWidgetItem *target)
{
    if (kindOf(card) != CardNode || kindOf(target) != BoxNode || card->parent() == target)
        return;
    const auto box = FindBox(DM->accountSet(), target->text(0));
    if (!box)
        return;
    // The id is read before the node is deleted, since afterEditor needs it to find the card in
    // its new box.
    const int cardId = idOf(card);
    MoveCard(DM->accountSet(), cardId, box->id);
    m_guard = true;
    delete card;
    m_guard = false;
    afterEditor(target, cardId);
}

// The columns are offered in the order of CardTitles(), and the chosen index goes to the search
// unchanged. A cancel leaves the present view as it was.
void TFrmCardCase::SearchClick()
{
    QStringList items;
    for (const QString &title : CardTitles())
        items << title;
    TFrmFind find(items);
    if (find.exec() != QDialog::Accepted)
        return;
    const QList<Card> found = SearchCards(DM->accountSet(), find.itemIndex(), find.content(), m_order);
    // With no current node, a click on any node counts as a change and ends the search, even on
    // the one selected before. The guard keeps the deselection itself from doing so.
    m_guard = true;
    TreeCards->setCurrentItem(nullptr);
    TreeCards->clearSelection();
    m_guard = false;
    setSearchMode(true);
    m_shown = SearchStatement(find.itemIndex(), find.content(), m_order);
    showGrid(found);
    Views->setCurrentWidget(GridCards);
    GridCards->setFocus();
}

// The form kind and the grid have to be set before the print window opens. QryCard holds the rows
// while openWindow() runs and is closed right after it returns.
void TFrmCardCase::PrintClick()
{
    // The print lists the rows the grid shows: a box, every card or the
    // search result, in the order they were read.
    DM->QryCard.close();
    DM->QryCard.setSql(m_shown.sql, m_shown.values);
    DM->QryCard.open();
    FormKind = QStringLiteral("CardList");
    PrintGrid = GridCards;
    WindowRegistry::openWindow(QStringLiteral("TFrmBasePrint"));
    DM->QryCard.close();
}

// Changes the sort order and moves the arrow. Only a box on view is read again at once; a search
// result or the list of all cards keeps its rows, and the new order applies from the next read.
void TFrmCardCase::TitleClick(int column)
{
    if (column < 0 || column >= CardFieldCount)
        return;
    m_order = m_order.clicked(CardColumns()[column]);
    // All titles are written afresh from CardTitles(), which removes the arrow from the column
    // sorted before.
    for (int i = 0; i < CardFieldCount; ++i) {
        QString title = CardTitles()[i];
        if (i == column)
            title += m_order.descending ? QStringLiteral("▼") : QStringLiteral("▲");
        GridCards->horizontalHeaderItem(i)->setText(title);
    }
    if (m_search || m_shownBox == 0)
        return;
    // The card under the cursor is remembered by id, because its row number changes with the new
    // order.
    const int row = GridCards->currentRow();
    const int cardId = row >= 0 && row < m_rows.size() ? m_rows.at(row).id : 0;
    QTreeWidgetItem *box = nullptr;
    for (int i = 0; i < root()->childCount(); ++i)
        if (idOf(root()->child(i)) == m_shownBox)
            box = root()->child(i);
    if (!box)
        return;
    const bool cardSelected = kindOf(TreeCards->currentItem()) == CardNode;
    rebuildBoxCards(box, cardSelected ? cardId : 0);
    afterEditor(box, cardId);
}

// Each way of closing the dialog ends here. m_closed makes sure the log entry is ended only once,
// even if this is called again.
void TFrmCardCase::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        EndOperationLog(m_logId);
    }
    QDialog::done(result);
}
