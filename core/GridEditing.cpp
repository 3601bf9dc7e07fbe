#include "core/GridEditing.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

bool CommitCellEditor(QAbstractItemView *grid)
{
    if (!grid)
        return false;
    // The open editor is the widget inside the viewport that has the focus.
    QWidget *editor = QApplication::focusWidget();
    while (editor && editor->parentWidget() != grid->viewport())
        editor = editor->parentWidget();
    if (!editor)
        return false;
    QAbstractItemDelegate *delegate = grid->itemDelegateForIndex(grid->currentIndex());
    // The view listens to these signals of its delegate: the same path as
    // Enter or a click elsewhere.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

namespace {

bool columnShown(const QAbstractItemView *grid, int column)
{
    const auto *table = qobject_cast<const QTableView *>(grid);
    return !table || !table->isColumnHidden(column);
}

bool typedIn(const QAbstractItemView *grid, int row, int column)
{
    const QAbstractItemModel *model = grid->model();
    return columnShown(grid, column) && (model->flags(model->index(row, column)) & Qt::ItemIsEditable);
}

int firstTypedColumn(const QAbstractItemView *grid, int row)
{
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (typedIn(grid, row, column))
            return column;
    }
    return 0;
}

// The next column of row in direction step (+1 or -1) that the user types
// in, or -1.
int typedColumnFrom(const QAbstractItemView *grid, int row, int column, int step)
{
    for (int c = column + step; c >= 0 && c < grid->model()->columnCount(); c += step) {
        if (typedIn(grid, row, c))
            return c;
    }
    return -1;
}

bool typedColumnAfter(const QAbstractItemView *grid, const QModelIndex &cell)
{
    return typedColumnFrom(grid, cell.row(), cell.column(), 1) >= 0;
}

bool plainKey(const QKeyEvent *key)
{
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A key that types into a cell (the grid opens its editor on any such key).
bool typesText(const QKeyEvent *key)
{
    const QString text = key->text();
    return (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == Qt::NoModifier && !text.isEmpty()
        && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7f;
}

// The keys of a line grid: Tab, Shift+Tab and the side arrows move between
// the cells the user types in, passing the others; a key typed while a cell
// that takes no typing is current goes to the next cell of the line that
// does; Down on the last line and Tab past the last typed cell start a new
// line as the grid's F4 does.
class LineGridKeys : public QObject
{
public:
    LineGridKeys(QAbstractItemView *grid, std::function<void()> newLine)
        : QObject(grid)
        , m_grid(grid)
        , m_newLine(std::move(newLine))
    {
        // Before the editor's delegate, which would move past the last cell.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_grid || !m_grid->model())
            return false;
        // Once per key, at the widget it is sent to: the grid or its editor.
        QWidget *focus = QApplication::focusWidget();
        if (watched != focus || (focus != m_grid && !m_grid->viewport()->isAncestorOf(focus)))
            return false;
        if (m_grid->editTriggers() == QAbstractItemView::NoEditTriggers)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool inEditor = focus != m_grid;
        const QModelIndex current = m_grid->currentIndex();
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier)) {
            if (current.isValid() && typedColumnFrom(m_grid, current.row(), current.column(), -1) < 0)
                return current.row() == 0 || moveToLine(current.row() - 1, inEditor, true);
            return moveWithin(current, -1, inEditor);
        }
        if (!plainKey(key))
            return !inEditor && typesText(key) && typeIntoNextTyped(current, key);
        switch (key->key()) {
        case Qt::Key_Tab:
            if (current.isValid() && typedColumnAfter(m_grid, current))
                return moveWithin(current, 1, inEditor);
            if (current.isValid() && current.row() < m_grid->model()->rowCount() - 1)
                return moveToLine(current.row() + 1, inEditor, false);
            return newLine(true);
        case Qt::Key_Down:
            // Down in an editor that is no plain line (a list) is that editor's.
            if (inEditor && !qobject_cast<QLineEdit *>(focus))
                return false;
            if (m_grid->model()->rowCount() > 0 && (!current.isValid() || current.row() != m_grid->model()->rowCount() - 1))
                return false;
            return newLine(false);
        case Qt::Key_Left:
        case Qt::Key_Right:
            // In an editor the side arrows move the caret.
            if (inEditor || !current.isValid())
                return false;
            return moveWithin(current, key->key() == Qt::Key_Right ? 1 : -1, false);
        default:
            return !inEditor && typesText(key) && typeIntoNextTyped(current, key);
        }
    }

private:
    // To the next typed cell of the line in direction step; none there
    // leaves the cell as it is. From an open editor, what it holds is
    // written and the cell reached is edited, as the grid's own Tab does.
    bool moveWithin(const QModelIndex &current, int step, bool fromEditor)
    {
        if (!current.isValid())
            return false;
        const int column = typedColumnFrom(m_grid, current.row(), current.column(), step);
        if (column >= 0)
            enter(m_grid->model()->index(current.row(), column), fromEditor);
        return true;
    }

    // To the first (or last) typed cell of another line.
    bool moveToLine(int row, bool fromEditor, bool last)
    {
        if (row < 0 || row >= m_grid->model()->rowCount())
            return true;
        const int column = last ? typedColumnFrom(m_grid, row, m_grid->model()->columnCount(), -1)
                                : firstTypedColumn(m_grid, row);
        enter(m_grid->model()->index(row, std::max(column, 0)), fromEditor);
        return true;
    }

    void enter(const QModelIndex &cell, bool fromEditor)
    {
        const QPointer<QAbstractItemView> grid(m_grid);
        const QPersistentModelIndex target(cell);
        if (fromEditor)
            CommitCellEditor(grid);
        if (!grid || !target.isValid())
            return;
        grid->setCurrentIndex(target);
        if (fromEditor && grid->currentIndex() == target && (target.flags() & Qt::ItemIsEditable))
            grid->edit(target);
    }

    bool newLine(bool tab)
    {
        const QModelIndex current = m_grid->currentIndex();
        const QPointer<QAbstractItemView> grid(m_grid);
        CommitCellEditor(grid);
        m_newLine();
        if (!grid || !tab)
            return true;
        const QModelIndex now = grid->currentIndex();
        if (now.isValid() && now.row() != current.row())
            grid->setCurrentIndex(grid->model()->index(now.row(), firstTypedColumn(grid, now.row())));
        return true;
    }

    // A key typed on a cell that takes no typing: the next typed cell of the
    // line (or the first, when none follows) becomes current and gets it.
    bool typeIntoNextTyped(const QModelIndex &current, const QKeyEvent *key)
    {
        if (!current.isValid() || typedIn(m_grid, current.row(), current.column()))
            return false;
        int column = typedColumnFrom(m_grid, current.row(), current.column(), 1);
        if (column < 0)
            column = typedColumnFrom(m_grid, current.row(), -1, 1);
        if (column < 0)
            return false;
        const QPointer<QAbstractItemView> grid(m_grid);
        grid->setCurrentIndex(grid->model()->index(current.row(), column));
        if (!grid || !grid->hasFocus())
            return true;
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
            ushort(key->count()));
        QApplication::sendEvent(grid, &again);
        return true;
    }

    QPointer<QAbstractItemView> m_grid;
    std::function<void()> m_newLine;
};

} // namespace

void MoveToNextTypedCell(QAbstractItemView *grid)
{
    const QModelIndex current = grid ? grid->currentIndex() : QModelIndex();
    if (!current.isValid())
        return;
    const int column = typedColumnFrom(grid, current.row(), current.column(), 1);
    if (column >= 0)
        grid->setCurrentIndex(grid->model()->index(current.row(), column));
}

void InstallNewLineKeys(QAbstractItemView *grid, std::function<void()> newLine)
{
    new LineGridKeys(grid, std::move(newLine));
}

QLabel *NewGridKeysLine(QWidget *parent)
{
    auto *line
        = new QLabel(QStringLiteral("F4 新增一行（在最后一行按↓、在最后一格按Tab也新增）   F3 删除当前行"), parent);
    line->setObjectName(QStringLiteral("GridKeysLine"));
    return line;
}
