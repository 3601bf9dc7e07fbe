#include "core/GridEditing.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>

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
