/*
 * Runs the line grids of a bill form: builds their columns, follows the cursor and the focus, and
 * answers keys, cell buttons and the context menu. Leaving a cell, by cursor, by focus or before a
 * new line is added, ends in DBGrid1ColExit, which completes and checks the line. Handlers work on
 * the active grid, so code that serves a given grid opens an ActiveGridScope first. The field
 * being left is held in m_exitingField while the exit runs, and each grid's inside flag keeps its
 * enter and exit steps paired.
 */
#include "bills/UntBillBase.h"

#include "bills/BillGridDelegate.h"
#include "bills/BillHandlers.h"
#include "bills/CodeNamePair.h"
#include "core/BillEngine.h"
#include "core/FormHelpers.h"
#include "core/GlobalSettings.h"
#include "core/GridEditing.h"
#include "core/KvPanel.h"
#include "core/Sound.h"
#include "core/UntDate.h"
#include "core/UntMsgBox.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

using platform::DataSet;
using platform::DataSetModel;

namespace {

// Walks up the parents, so a cell editor opened within a grid still counts as being in that grid.
bool isInside(const QWidget *widget, const QWidget *container)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == container)
            return true;
    }
    return false;
}

// The sign chooses which money cells open the calculator: with "4" it is PaymentAndTax, otherwise
// the two unit prices. The fields in the fixed list open it under every sign.
bool isCalculatorField(const QString &field, const QString &sign)
{
    static const QStringList always { QStringLiteral("Numb"), QStringLiteral("AgioRate"), QStringLiteral("AgioSum"),
        QStringLiteral("TaxRate") };
    if (always.contains(field, Qt::CaseInsensitive))
        return true;
    if (sign == QLatin1String("4"))
        return field.compare(QLatin1String("PaymentAndTax"), Qt::CaseInsensitive) == 0;
    return field.compare(QLatin1String("IncTaxPrice"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("ExTaxPrice"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TFrmBillBase::DbgridShow()
{
    for (int grid = 0; grid < GridCount(); ++grid) {
        const ActiveGridScope scope(*this, grid);
        showGridColumns();
    }
}

void TFrmBillBase::showGridColumns()
{
    GridSlot &slot = activeSlot();
    QTableView *view = slot.view;
    // Model, delegate and signal are set up once per grid; later calls only refresh the columns,
    // so the cursor signal is not connected twice.
    if (!slot.model) {
        slot.model = new DataSetModel(&Lines(), this);
        slot.model->bindView(view);
        auto *delegate = new TBillGridDelegate(view);
        view->setItemDelegate(delegate);
        // The grid number is captured by value, because m_activeGrid may name another grid by the
        // time the cursor moves.
        const int grid = m_activeGrid;
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, grid](const QModelIndex &current, const QModelIndex &previous) {
                gridCurrentChanged(grid, previous.row(), previous.column(), current.row(), current.column());
            });
    }
    std::vector<BillGridColumn> columns = FixedGridColumns();
    // Fixed columns, where the form has them, take the place of the stored layout and skip
    // AdjustGridColumns.
    if (columns.empty()) {
        columns = BillGridColumns(Db(), GridMark(), GridLayoutSign());
        AdjustGridColumns(columns);
    } else if (FormTypeFlags.mid(1, 1) != QLatin1String("D")) {
        // The remark switch of the workstation's layout is off.
        std::erase_if(columns, [](const BillGridColumn &c) { return c.fieldName == QLatin1String("Remark"); });
    }
    QList<DataSetModel::Column> shown;
    QSet<int> readOnly;
    QSet<int> money;
    for (const BillGridColumn &column : columns) {
        // The sets hold column positions, so they must be filled before the append: for the third
        // column shown.size() is still 2, which is its index.
        if (column.readOnly)
            readOnly.insert(shown.size());
        if (TBillGridDelegate::isMoneyField(column.fieldName))
            money.insert(shown.size());
        shown.append({ column.fieldName, column.title, column.width, column.readOnly });
    }
    slot.model->setColumns(shown);
    auto *delegate = static_cast<TBillGridDelegate *>(view->itemDelegate());
    delegate->setReadOnlyColumns(readOnly);
    delegate->setMoneyColumns(money);
    QFont titleFont(QStringLiteral("宋体"), 9);
    view->horizontalHeader()->setFont(titleFont);
    for (int i = 0; i < shown.size(); ++i)
        view->setColumnWidth(i, shown.at(i).width);
}

// While an exit runs the view may already stand on the new cell, so the field being left takes
// precedence. With no current cell the first column is assumed.
QString TFrmBillBase::SelectedGridField() const
{
    if (!m_exitingField.isEmpty())
        return m_exitingField;
    const GridSlot &slot = activeSlot();
    if (!slot.model)
        return {};
    const int column = slot.view->currentIndex().isValid() ? slot.view->currentIndex().column() : 0;
    const auto columns = slot.model->columns();
    return column >= 0 && column < columns.size() ? columns.at(column).fieldName : QString();
}

void TFrmBillBase::SelectFirstGridColumn()
{
    m_exitingField.clear();
    const GridSlot &slot = activeSlot();
    if (!slot.model || slot.model->columns().isEmpty())
        return;
    const QModelIndex current = slot.view->currentIndex();
    const int row = current.isValid() ? current.row() : Lines().recNo();
    if (row >= 0)
        slot.view->selectionModel()->setCurrentIndex(slot.model->index(row, 0), QItemSelectionModel::NoUpdate);
    // Set after the move, since moving the cursor can run leaveGridCell, which clears this field
    // at its end.
    m_exitingField = slot.model->columns().first().fieldName;
}

// Completes the cell the cursor came from. A previous row or column of -1 means there was no such
// cell, and a column beyond the present ones has no field to complete.
void TFrmBillBase::gridCurrentChanged(int grid, int previousRow, int previousColumn, int row, int column)
{
    const GridSlot &slot = m_grids.at(std::size_t(grid));
    if (previousRow < 0 || previousColumn < 0 || (previousRow == row && previousColumn == column) || !slot.model)
        return;
    const auto columns = slot.model->columns();
    if (previousColumn >= columns.size())
        return;
    const ActiveGridScope scope(*this, grid);
    if (previousRow != row) {
        // The line left is still the lines' current one unless the lines
        // moved themselves (a new or deleted line: their key ran the exit).
        // An untouched new line has nothing to complete.
        const DataSet &lines = Lines();
        if (lines.recNo() != previousRow || (lines.state() == platform::DataSetState::Insert && !lines.modified()))
            return;
    }
    leaveGridCell(columns.at(previousColumn).fieldName);
}

// Runs the exit for one named field, wherever the cursor stands, and tells the caller whether it
// went through. The field is cleared before returning in either case, so later calls read the
// cursor again.
bool TFrmBillBase::leaveGridCell(const QString &field)
{
    m_exitingField = field;
    const bool passed = RunGuarded([this] { DBGrid1ColExit(activeSlot().view); });
    m_exitingField.clear();
    return passed;
}

bool TFrmBillBase::leaveCurrentCell()
{
    // The open editor is committed first, so that the exit sees the value just typed rather than
    // the one before it.
    CommitCellEditor(activeSlot().view);
    return leaveGridCell(SelectedGridField());
}

// The order matters: the batch may fill in the quantity and the ware may complete the line, and
// NumbCheck then looks at the result. A line that is not being edited is left alone unless
// CheckingLines is set.
void TFrmBillBase::DBGrid1ColExit(QObject *)
{
    if (IsViewMode())
        return;
    DataSet &lines = Lines();
    if (!lines.isActive() || (!lines.isEditing() && !CheckingLines))
        return;
    if (batchColumnLeft())
        CompleteBatchData();
    if (SelectedGridField().compare(LineKeyField(), Qt::CaseInsensitive) == 0)
        CompleteWareLine();
    NumbCheck();
}

// Focus that goes nowhere or to another window, such as a message box, changes no inside flag, so
// no exit or enter runs for it.
void TFrmBillBase::focusChanged(QWidget *old, QWidget *now)
{
    if (!isVisible() || !now || now->window() != this)
        return;
    // A grid left comes before the grid entered.
    for (int grid = 0; grid < GridCount(); ++grid) {
        if (m_grids.at(std::size_t(grid)).inside && !isInside(now, GridView(grid)) && old) {
            // The flag turns before the handler runs, so focus changes caused by the handler
            // cannot start the same exit again.
            m_grids.at(std::size_t(grid)).inside = false;
            const ActiveGridScope scope(*this, grid);
            RunGuarded([this] { DBGrid1Exit(); });
        }
    }
    for (int grid = 0; grid < GridCount(); ++grid) {
        if (!m_grids.at(std::size_t(grid)).inside && isInside(now, GridView(grid))) {
            m_grids.at(std::size_t(grid)).inside = true;
            const ActiveGridScope scope(*this, grid);
            RunGuarded([this] { DBGrid1Enter(); });
        }
    }
}

// Prepares a grid for typing, in the two modes that start a new bill. It may turn the user away
// for want of a store room or through RefuseGridEntry; otherwise it opens a first line where none
// is ready.
void TFrmBillBase::DBGrid1Enter()
{
    if (BillOpenMode != BillModeNew && BillOpenMode != BillModeFromRegistration)
        return;
    if (NeedsStoreRoom() && Edit_Storage->text().trimmed().isEmpty()) {
        PlayActionSound(5);
        ShowMsgBox(
            QStringLiteral("提示"), QStringLiteral("I"), QStringLiteral("仓库不能为空！"), QStringLiteral("退出"));
        // Cleared before the focus moves to the room field, so that move does not run the grid's
        // exit, and coming back runs this check again.
        activeSlot().inside = false;
        StoragePair->showCode();
        Edit_Storage->setFocus();
        return;
    }
    if (RefuseGridEntry()) {
        activeSlot().inside = false;
        return;
    }
    DataSet &lines = Lines();
    // A line already being inserted is used as it is; a second append would add another.
    if (!lines.isActive() || lines.state() == platform::DataSetState::Insert)
        return;
    if (lines.isEmpty() || lines.fieldByName(LineKeyField()).asString().trimmed().isEmpty())
        lines.append();
}

void TFrmBillBase::DBGrid1Exit()
{
    // A new line nothing was typed on is no line left half done.
    const DataSet &lines = Lines();
    if (!(lines.isActive() && lines.state() == platform::DataSetState::Insert && !lines.modified()))
        DBGrid1ColExit(activeSlot().view);
    // Totals are brought up to date even when the untouched new line above skipped its exit, but
    // only for a grid that carries them.
    if (IsViewMode() || !TotalsOfGrid(m_activeGrid))
        return;
    showLineTotals();
    if (HasMoneyFields())
        Edit_MoneySum->setText(Edit_SumMoney->text());
}

// The enabled state of the append control is tested here as well, so it also holds back the F4
// key.
void TFrmBillBase::F41Click()
{
    if (IsViewMode() || !activeSlot().append->isEnabled() || !Lines().isActive())
        return;
    // The line left is completed as any cell left is.
    if (!leaveCurrentCell())
        platform::abortSilently();
    Lines().append();
}

void TFrmBillBase::F31Click()
{
    DataSet &lines = Lines();
    if (IsViewMode() || !lines.isActive() || lines.isEmpty())
        return;
    // Any answer other than 1, the first button, keeps the line.
    if (ShowMsgBox(QStringLiteral("提示"), QStringLiteral("Q"), QStringLiteral("真的删除吗？"), QStringLiteral("确定"),
            QStringLiteral("退出"))
        != 1)
        return;
    lines.remove();
}

// The first branch that knows the field ends the click: batch, the form's own GridEditButton, ware
// lookup, date, then calculator. The first three come before the test for empty lines, so a ware
// can be looked up in a grid that has none yet.
void TFrmBillBase::DBGrid1EditButtonClick()
{
    if (IsViewMode())
        return;
    DataSet &lines = Lines();
    if (!lines.isActive())
        return;
    const QString field = SelectedGridField();
    if (batchButtonClicked(field) || GridEditButton(field))
        return;
    if (field.compare(LineKeyField(), Qt::CaseInsensitive) == 0) {
        // Remembered to tell a real pick from a lookup closed without one; the cursor moves on
        // only if the code changed and is not blank.
        const QString before = lines.isEmpty() ? QString() : lines.fieldByName(field).asString();
        OpenWareLookup();
        // A pick moves on to the figure the clerk types next.
        if (!lines.isEmpty() && !lines.fieldByName(field).asString().trimmed().isEmpty()
            && lines.fieldByName(field).asString() != before)
            MoveToNextTypedCell(activeSlot().view);
        return;
    }
    if (lines.isEmpty())
        return;
    if (field.compare(QLatin1String("CameDate"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("ValidDate"), Qt::CaseInsensitive) == 0) {
        QString picked;
        SelectDate(lines.fieldByName(field).asDateText(), picked);
        lines.setValue(field, picked);
        return;
    }
    const bool moneyLine = !HasGridFormat() && field.compare(QLatin1String("PaymentAndTax"), Qt::CaseInsensitive) == 0;
    if (moneyLine || isCalculatorField(field, GridLayoutSign()))
        lines.setValue(field, ShowCalculator(lines.fieldByName(field).asFloat()));
}

// Returns true for a key that is used up here. F3 and F4 are used up in view mode too, though they
// do nothing there, and Ctrl+Delete is swallowed in every mode.
bool TFrmBillBase::DBGrid1KeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() == Qt::ControlModifier && key == Qt::Key_Delete)
        return true;
    if (event->modifiers() != Qt::NoModifier)
        return false;
    // A key that acts on the lines takes what the open editor holds first.
    if (key == Qt::Key_F4 || key == Qt::Key_F3 || key == Qt::Key_F5)
        CommitCellEditor(activeSlot().view);
    switch (key) {
    case Qt::Key_F4:
        if (!IsViewMode())
            RunGuarded([this] { F41Click(); });
        return true;
    case Qt::Key_F3:
        if (!IsViewMode())
            RunGuarded([this] { F31Click(); });
        return true;
    case Qt::Key_F5:
        RunGuarded([this] { DBGrid1EditButtonClick(); });
        return true;
    // Home moves forward through the form: with two grids it goes from grid 0 to grid 1, and from
    // there to the code field if SpeedButton8 is visible, else to the first of the three buttons
    // that is visible and enabled.
    case Qt::Key_Home:
        if (m_activeGrid + 1 < GridCount()) {
            GridView(m_activeGrid + 1)->setFocus();
        } else if (SpeedButton8->isVisible()) {
            InoutPair->showCode();
            Edit_InoutCode->setFocus();
        } else {
            for (TKvPanel *button : { Panel8, Pane80, Panel9 }) {
                if (button->isVisible() && button->isEnabled()) {
                    button->setFocus();
                    break;
                }
            }
        }
        return true;
    default:
        return false;
    }
}

void TFrmBillBase::showGridMenu(int grid, const QPoint &position)
{
    const GridSlot &slot = m_grids.at(std::size_t(grid));
    if (slot.view->contextMenuPolicy() != Qt::CustomContextMenu)
        return;
    const ActiveGridScope scope(*this, grid);
    // Set at each opening, as lines may have been added or removed since the last one.
    slot.remove->setEnabled(Lines().isActive() && !Lines().isEmpty());
    if (grid == 0)
        RunGuarded([this] { PopupMenu1Popup(); });
    slot.menu->popup(slot.view->viewport()->mapToGlobal(position));
}
