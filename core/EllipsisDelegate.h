#pragma once

#include "core/UntColor.h"

#include <QSet>

#include <functional>

class QAbstractItemView;

// A zebra grid whose picker columns show a small "…" button in the current
// cell; a click on it calls onEllipsis with that cell.
class TEllipsisDelegate : public TZebraDelegate
{
public:
    explicit TEllipsisDelegate(QAbstractItemView *view);

    void setEllipsisColumns(const QSet<int> &columns) { m_columns = columns; }
    bool hasEllipsis(const QModelIndex &index) const;
    // Where the button of a cell lies, in the view's viewport.
    static QRect buttonRect(const QRect &cell);

    std::function<void(const QModelIndex &index)> onEllipsis;
    // After a typed value was handed to the model: what was typed.
    std::function<void(const QModelIndex &index, const QString &typed)> onCommitted;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    QAbstractItemView *m_view;
    QSet<int> m_columns;
};
