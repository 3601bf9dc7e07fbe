#pragma once

#include "core/UntColor.h"

#include <QSet>

// How the voucher windows draw their grids: zebra rows, a tick in the tick
// column for a set State, numbers padded to ten digits, and amounts of 0 left
// empty.
class TVoucherGridDelegate : public TZebraDelegate
{
public:
    TVoucherGridDelegate(int tickColumn, int paddedColumn, QSet<int> blankZeroColumns, QObject *parent);
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_tickColumn;
    int m_paddedColumn;
    QSet<int> m_blankZeroColumns;
};
