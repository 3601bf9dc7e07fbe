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

bool typedColumnAfter(const QAbstractItemView *grid, const QModelIndex &cell)
{
    for (int column = cell.column() + 1; column < grid->model()->columnCount(); ++column) {
        if (typedIn(grid, cell.row(), column))
            return true;
    }
    return false;
}

class NewLineKeys : public QObject
{
public:
    NewLineKeys(QAbstractItemView *grid, std::function<void()> newLine)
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
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool down = key->key() == Qt::Key_Down;
        const bool tab = key->key() == Qt::Key_Tab;
        if ((!down && !tab) || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // Once per key, at the widget it is sent to: the grid or its editor.
        QWidget *focus = QApplication::focusWidget();
        if (watched != focus || (focus != m_grid && !m_grid->viewport()->isAncestorOf(focus)))
            return false;
        // Down in an editor that is no plain line (a list) is that editor's.
        if (down && focus != m_grid && !qobject_cast<QLineEdit *>(focus))
            return false;
        if (m_grid->editTriggers() == QAbstractItemView::NoEditTriggers)
            return false;
        const int rows = m_grid->model()->rowCount();
        const QModelIndex current = m_grid->currentIndex();
        if (rows > 0 && (!current.isValid() || current.row() != rows - 1))
            return false;
        if (tab && rows > 0 && typedColumnAfter(m_grid, current))
            return false;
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

private:
    QPointer<QAbstractItemView> m_grid;
    std::function<void()> m_newLine;
};

} // namespace

void InstallNewLineKeys(QAbstractItemView *grid, std::function<void()> newLine)
{
    new NewLineKeys(grid, std::move(newLine));
}

QLabel *NewGridKeysLine(QWidget *parent)
{
    auto *line
        = new QLabel(QStringLiteral("F4 新增一行（在最后一行按↓、在最后一格按Tab也新增）   F3 删除当前行"), parent);
    line->setObjectName(QStringLiteral("GridKeysLine"));
    return line;
}
