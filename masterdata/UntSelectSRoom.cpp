/*
 * Moves store rooms between an available list and a chosen list, by arrow buttons, double click or
 * keys. The lists themselves are the working state: an item shows the room's name and carries the
 * entry's text form, from which chosen() rebuilds the entries. They are filled on the first show,
 * so chosen() returns an empty list before that. A caller runs the dialog and reads chosen() after
 * it is accepted; the list handed in is not changed.
 */
#include "masterdata/UntSelectSRoom.h"

#include "masterdata/FormParts.h"
#include "masterdata/ShopRecord.h"
#include "core/UntGlobal.h"
#include "core/UntDm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using namespace masterdata;

namespace {

void addEntry(QListWidget *list, const StoreRoomEntry &entry)
{
    auto *item = new QListWidgetItem(entry.name, list);
    // Keeps the full entry beside the visible name, so it survives moves between the lists and can
    // be rebuilt later.
    item->setData(Qt::UserRole, entry.text());
}

} // namespace

TFrmSelectSRoom::TFrmSelectSRoom(const QString &shopId, const QList<StoreRoomEntry> &chosen, QWidget *parent)
    : QDialog(parent)
    , m_shopId(shopId)
    , m_handed(chosen)
{
    setObjectName(QStringLiteral("FrmSelectSRoom"));
    buildUi();
    InstallFormKeyDown(this);
}

void TFrmSelectSRoom::buildUi()
{
    setWindowTitle(QStringLiteral("选择仓库"));
    auto *grid = new QGridLayout(this);
    ListAvailable = new QListWidget(this);
    ListAvailable->setObjectName(QStringLiteral("ListAvailable"));
    ListChosen = new QListWidget(this);
    ListChosen->setObjectName(QStringLiteral("ListChosen"));
    grid->addWidget(new QLabel(QStringLiteral("可选择的仓库"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("已经选择的仓库"), this), 0, 2);
    grid->addWidget(ListAvailable, 1, 0);
    grid->addWidget(ListChosen, 1, 2);
    auto *arrows = new QVBoxLayout;
    PanelAdd = new TKvPanel(QStringLiteral(">"), this);
    PanelAddAll = new TKvPanel(QStringLiteral(">>"), this);
    PanelRemove = new TKvPanel(QStringLiteral("<"), this);
    PanelRemoveAll = new TKvPanel(QStringLiteral("<<"), this);
    for (TKvPanel *panel : {PanelAdd, PanelAddAll, PanelRemove, PanelRemoveAll}) {
        panel->setColorFamily(WindowFamily::Dialog);
        arrows->addWidget(panel);
    }
    arrows->addStretch();
    grid->addLayout(arrows, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    PanelOK = new TKvPanel(QStringLiteral("确定(&O)"), this);
    PanelExit = new TKvPanel(QStringLiteral("退出(&Q)"), this);
    for (TKvPanel *panel : {PanelOK, PanelExit}) {
        panel->setColorFamily(WindowFamily::Dialog);
        buttons->addWidget(panel);
    }
    grid->addLayout(buttons, 2, 0, 1, 3);

    connect(PanelAdd, &TKvPanel::clicked, this, [this] { MoveOne(ListAvailable, ListChosen); });
    connect(PanelAddAll, &TKvPanel::clicked, this, [this] { MoveAll(ListAvailable, ListChosen); });
    connect(PanelRemove, &TKvPanel::clicked, this, [this] { MoveOne(ListChosen, ListAvailable); });
    connect(PanelRemoveAll, &TKvPanel::clicked, this, [this] { MoveAll(ListChosen, ListAvailable); });
    connect(PanelOK, &TKvPanel::clicked, this, &QDialog::accept);
    connect(PanelExit, &TKvPanel::clicked, this, &QDialog::reject);
    for (QListWidget *list : {ListAvailable, ListChosen}) {
        // Mouse events of an item view arrive at its viewport, so a filter on the list alone would
        // miss the double clicks.
        list->viewport()->installEventFilter(this);
        // Before the shared keys: Enter moves the entry instead of the focus.
        InterceptKeys(list, [this, list](QKeyEvent *event) {
            const int key = event->key();
            if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
                return false;
            moveFrom(list);
            return true;
        });
    }
}

void TFrmSelectSRoom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A later show keeps the moves already made, because FormShow would rebuild both lists from
    // m_handed.
    if (m_shown)
        return;
    m_shown = true;
    ApplyWindowColors(this, WindowFamily::Dialog);
    FormShow();
}

void TFrmSelectSRoom::FormShow()
{
    ListChosen->clear();
    ListAvailable->clear();
    QStringList taken;
    for (const StoreRoomEntry &entry : m_handed) {
        addEntry(ListChosen, entry);
        taken << entry.text();
    }
    // Rooms already chosen are left out by comparing the whole text form, not just the name.
    // toInt() gives 0 for text that is not a number, the same id as for an unsaved branch.
    for (const StoreRoomEntry &entry : availableStoreRooms(DM->accountSet(), m_shopId.toInt())) {
        if (!taken.contains(entry.text()))
            addEntry(ListAvailable, entry);
    }
    updateButtons();
}

void TFrmSelectSRoom::updateButtons()
{
    PanelAdd->setEnabled(ListAvailable->count() > 0);
    PanelAddAll->setEnabled(ListAvailable->count() > 0);
    PanelRemove->setEnabled(ListChosen->count() > 0);
    PanelRemoveAll->setEnabled(ListChosen->count() > 0);
}

void TFrmSelectSRoom::MoveOne(QListWidget *from, QListWidget *to)
{
    if (from->count() == 0)
        return;
    // With no current row, currentRow() is -1 and qMax turns it into 0, the first entry.
    const int row = qMax(0, from->currentRow());
    // takeItem() hands the item over without deleting it, and addItem() gives it to the other
    // list. The item must be in one list at a time.
    QListWidgetItem *item = from->takeItem(row);
    to->addItem(item);
    // Keeps the selection near the gap, so repeated clicks move one entry after another. Taking
    // row 2 of three entries leaves two, and qMin(2, 1) selects row 1.
    if (from->count() > 0)
        from->setCurrentRow(qMin(row, from->count() - 1));
    updateButtons();
}

void TFrmSelectSRoom::MoveAll(QListWidget *from, QListWidget *to)
{
    // Taking row 0 repeatedly keeps the order, and the moved entries land after those already in
    // the target.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
    updateButtons();
}

QList<StoreRoomEntry> TFrmSelectSRoom::chosen() const
{
    QList<StoreRoomEntry> entries;
    for (int i = 0; i < ListChosen->count(); ++i)
        entries << StoreRoomEntry::fromText(ListChosen->item(i)->data(Qt::UserRole).toString());
    return entries;
}

void TFrmSelectSRoom::moveFrom(QListWidget *list)
{
    // Stricter than MoveOne: without a current item nothing moves, and the list just takes focus.
    if (list->currentItem())
        MoveOne(list, list == ListAvailable ? ListChosen : ListAvailable);
    list->setFocus();
}

bool TFrmSelectSRoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ListAvailable->viewport() || watched == ListChosen->viewport()) {
            moveFrom(watched == ListAvailable->viewport() ? ListAvailable : ListChosen);
            // Consumes the event so the view does not handle the double click as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
