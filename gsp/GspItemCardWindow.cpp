/*
 * Adds an editable grid of item rows to a card window. The rows live in a scratch table shown
 * through the DM->QryGeneral dataset, which FormShow sets up and FormClose releases. The card side
 * reaches them through items, loadItems, clearItems and enableItems: the first posts the open row
 * and hands out the table names, the next two change the scratch by SQL and then reopen the
 * dataset. m_editable, set by enableItems, gates the menu, the keys and the date picker alike.
 */
#include "gsp/GspItemCardWindow.h"

#include "core/GridEditing.h"
#include "core/Sound.h"
#include "core/TempTable.h"
#include "core/UntColor.h"
#include "core/UntDate.h"
#include "core/UntDm.h"
#include "core/UntMsgBox.h"
#include "gsp/GspCellKeys.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

TGspItemCardWindow::TGspItemCardWindow(QWidget *parent)
    : TGspCardWindow(parent)
{
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->installEventFilter(this);
    FilterIllegalCharsInCells(DBGrid1);
    body()->addWidget(DBGrid1, 1);
    body()->addWidget(NewGridKeysLine(this));
    InstallNewLineKeys(DBGrid1, [this] {
        if (m_editable)
            AppendRow();
    });
    PmuAddandDel = new QMenu(this);
    connect(
        PmuAddandDel->addAction(QStringLiteral("新增(F4)")), &QAction::triggered, this, &TGspItemCardWindow::AppendRow);
    connect(
        PmuAddandDel->addAction(QStringLiteral("删除(F3)")), &QAction::triggered, this, &TGspItemCardWindow::DeleteRow);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_editable)
            PmuAddandDel->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
    // Only the first column, the date, has an action; a double click elsewhere is left to the
    // grid's own edit triggers.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() == 0)
            PickRowDate();
    });
}

TGspItemCardWindow::~TGspItemCardWindow()
{
    // Called here and not left to the base destructor, where virtual calls would no longer reach
    // this class's FormClose.
    closeDown();
}

platform::DataSet &TGspItemCardWindow::ItemRows() const
{
    return DM->QryGeneral;
}

void TGspItemCardWindow::FormShow()
{
    CreateGspItemScratch(DM->accountSet(), itemTable(), TempTableName);
    QStringList fields;
    QList<platform::DataSetModel::Column> columns;
    for (const GspItemColumn &column : itemColumns()) {
        // columns.isEmpty() is the read-only flag: it is true on the first pass and false from the
        // second on, so only the first column is locked. An itemColumns override must therefore
        // put the date first.
        fields << column.field;
        // The date is picked, never typed.
        columns << platform::DataSetModel::Column { column.field, column.caption, column.width, columns.isEmpty() };
    }
    ItemRows().close();
    // GspNo and GspItem get no grid column but must be selected: onNewRecord sets the one, and the
    // other is the key and gives the row order.
    ItemRows().setSql(
        QStringLiteral("SELECT %1, GspNo, GspItem FROM %2 ORDER BY GspItem")
            .arg(fields.join(QStringLiteral(", ")), platform::db::Dialect::quoteIdentifier(TempTableName)));
    ItemRows().setTableName(TempTableName);
    ItemRows().setKeyFields({ QStringLiteral("GspItem") });
    ItemRows().setAutoFields({ QStringLiteral("GspItem") });
    // The number is the card's, given when the card is saved.
    ItemRows().onNewRecord
        = [](platform::DataSet &rows) { rows.fieldByName(QStringLiteral("GspNo")).setValue(QStringLiteral("")); };
    ItemRows().open();
    m_model = new platform::DataSetModel(&ItemRows(), this);
    m_model->setColumns(columns);
    m_model->bindView(DBGrid1);
    DrawGridZebra(DBGrid1);
    // Runs last, so any item override it reaches finds the scratch, the dataset and the model
    // ready.
    TGspCardWindow::FormShow();
}

void TGspItemCardWindow::FormClose()
{
    ItemRows().close();
    // The dataset belongs to DM, not to this window. A handler left on it would go on setting
    // GspNo in new rows of whatever it is opened for next.
    ItemRows().onNewRecord = nullptr;
    if (!TempTableName.isEmpty()) {
        const QString scratch = TempTableName;
        // With the name cleared first, a second close drops nothing and clearItems returns early.
        TempTableName.clear();
        DropTempTable(DM->accountSet(), scratch);
    }
}

void TGspItemCardWindow::postRows() const
{
    attempt([this] {
        if (ItemRows().isEditing())
            ItemRows().post();
    });
}

void TGspItemCardWindow::reopenRows()
{
    ItemRows().disableControls();
    attempt([this] {
        ItemRows().close();
        ItemRows().open();
    });
    ItemRows().enableControls();
}

// The caller gets table names, not rows, so the row still open in the grid has to be posted to the
// scratch before anyone reads it there.
std::optional<GspCardItems> TGspItemCardWindow::items() const
{
    postRows();
    return GspCardItems { itemTable(), TempTableName };
}

void TGspItemCardWindow::loadItems(const QString &number, int shop)
{
    // Cancelled, not posted: the open row belongs to the items being replaced.
    ItemRows().cancel();
    attempt([&] { LoadGspCardItems(DM->accountSet(), { itemTable(), TempTableName }, number, shop); });
    reopenRows();
}

void TGspItemCardWindow::clearItems()
{
    // Before FormShow and after FormClose there is no scratch to empty and no dataset of this
    // window to reopen.
    if (TempTableName.isEmpty())
        return;
    ItemRows().cancel();
    attempt([this] {
        DM->accountSet().exec(
            QStringLiteral("DELETE FROM %1").arg(platform::db::Dialect::quoteIdentifier(TempTableName)));
    });
    reopenRows();
}

// The edit triggers only stop typing. The menu, the function keys and PickRowDate bypass them, so
// they test m_editable themselves.
void TGspItemCardWindow::enableItems(bool editable)
{
    m_editable = editable;
    DBGrid1->setEditTriggers(editable
            ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
            : QAbstractItemView::NoEditTriggers);
}

void TGspItemCardWindow::AppendRow()
{
    if (!m_editable)
        return;
    PlayActionSound(3);
    attempt([this] { ItemRows().append(); });
    // A recNo below 0 falls back to row 0, so the current cell always goes to the first column,
    // the date.
    DBGrid1->setCurrentIndex(m_model->index(std::max(ItemRows().recNo(), 0), 0));
}

void TGspItemCardWindow::DeleteRow()
{
    // The row being inserted may be the only one while the dataset still counts as empty, so
    // isEditing is tested as well.
    if (!m_editable || (ItemRows().isEmpty() && !ItemRows().isEditing()))
        return;
    PlayActionSound(5);
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
            QStringLiteral("退出"))
        != 1)
        return;
    attempt([this] { ItemRows().remove(); });
}

void TGspItemCardWindow::PickRowDate()
{
    if (!m_editable)
        return;
    const QString field = itemColumns().value(0).field;
    QString current;
    // With no row at all there is no field value to read, and the picker starts from an empty
    // date.
    if (!ItemRows().isEmpty() || ItemRows().isEditing())
        current = ItemRows().fieldByName(field).asString();
    QString picked;
    SelectDate(current, picked);
    attempt([&] {
        // A date picked in an empty grid creates the row that takes it. The value stays in the
        // open row until postRows runs, on leaving the grid or in items.
        if (ItemRows().isEmpty() && !ItemRows().isEditing())
            ItemRows().append();
        ItemRows().fieldByName(field).setValue(picked);
    });
}

bool TGspItemCardWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Focus passing to a cell editor, a child of the grid, does not count as leaving, so the row
    // stays open while it is typed in.
    if (watched == DBGrid1 && event->type() == QEvent::FocusOut && !DBGrid1->isAncestorOf(QApplication::focusWidget()))
        postRows();
    // While the rows are locked, no key is handled here and all go on to the base class.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress && m_editable) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_Delete)
            return true;
        if (key->modifiers() == Qt::NoModifier) {
            if (key->key() == Qt::Key_F4) {
                AppendRow();
                return true;
            }
            if (key->key() == Qt::Key_F3) {
                DeleteRow();
                return true;
            }
            // In any other column F5 is not consumed and reaches the base class.
            if (key->key() == Qt::Key_F5 && DBGrid1->currentIndex().column() == 0) {
                PickRowDate();
                return true;
            }
        }
    }
    return TGspCardWindow::eventFilter(watched, event);
}
