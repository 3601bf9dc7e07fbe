/*
 * Draws a small "…" button in the current cell of chosen columns and reports clicks on it and
 * committed edits through callbacks. Painting and mouse handling share hasEllipsis and buttonRect,
 * so the clickable area matches the drawn button. Everything else goes to TZebraDelegate.
 */
#include "core/EllipsisDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TEllipsisDelegate::TEllipsisDelegate(QAbstractItemView *view)
    : TZebraDelegate(view)
    , m_view(view)
{
}

// Only the view's current cell qualifies, and only if it is editable, so at most one button shows
// at a time.
bool TEllipsisDelegate::hasEllipsis(const QModelIndex &index) const
{
    return index.isValid() && m_columns.contains(index.column()) && m_view->currentIndex() == index
        && (index.flags() & Qt::ItemIsEditable);
}

QRect TEllipsisDelegate::buttonRect(const QRect &cell)
{
    // At most 18 pixels and never more than half the cell: a cell 100 wide gets 18, one 20 wide
    // gets 10.
    const int width = std::min(18, cell.width() / 2);
    // QRect::right is the last pixel inside the cell, hence the + 1. With right 99 and width 18
    // the button covers 82 to 99.
    return QRect(cell.right() - width + 1, cell.top(), width, cell.height());
}

void TEllipsisDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell is painted first so that the button lies on top of it.
    TZebraDelegate::paint(painter, option, index);
    if (!hasEllipsis(index))
        return;
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    QStyle *style = m_view->style() ? m_view->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, m_view);
}

bool TEllipsisDelegate::editorEvent(
    QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonPress && hasEllipsis(index)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            if (onEllipsis)
                onEllipsis(index);
            // The press is consumed even when no callback is set, so the base delegate never sees
            // a click on the button.
            return true;
        }
    }
    return TZebraDelegate::editorEvent(event, model, option, index);
}

void TEllipsisDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // Read first: the model's change may refill the editor.
    const auto *edit = qobject_cast<QLineEdit *>(editor);
    const QString typed = edit ? edit->text() : QString();
    TZebraDelegate::setModelData(editor, model, index);
    // Runs after the model has the new value, and only for line edit editors; typed is the raw
    // editor text, which may differ from what the model stored.
    if (onCommitted && edit)
        onCommitted(index, typed);
}
