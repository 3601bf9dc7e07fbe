#include "platform/app/ColumnWidths.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace platform {

void FitColumnsToContents(QTableView *grid)
{
    if (!grid || !grid->model())
        return;
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column) || header->sectionResizeMode(column) != QHeaderView::Interactive)
            continue;
        const int wanted
            = qMax(static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (wanted > grid->columnWidth(column))
            grid->setColumnWidth(column, wanted);
    }
}

} // namespace platform
