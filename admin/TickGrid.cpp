/*
 * Provides a table whose on/off cells are plain items holding a tick character or no text, so the
 * cell text is itself the state that is read back. A double click or Space in the tick column only
 * calls the given function with the row; the grid does not change the tick, so that function has
 * to set the cell itself. Cells are created when first written or painted.
 */
#include "admin/TickGrid.h"

#include <QColor>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

const QString Tick = QStringLiteral("√");

// Belongs to the grid as its child, so it is deleted with it and m_grid stays valid for as long as
// the filter runs.
class SpaceToggle : public QObject
{
public:
    SpaceToggle(QTableWidget *grid, int column, std::function<void(int)> toggle)
        : QObject(grid)
        , m_grid(grid)
        , m_column(column)
        , m_toggle(std::move(toggle))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
            && m_grid->currentColumn() == m_column && m_grid->currentRow() >= 0) {
            m_toggle(m_grid->currentRow());
            // Ends the key here, so the table does not also act on Space.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableWidget *m_grid;
    int m_column;
    std::function<void(int)> m_toggle;
};

// A new row has no items until they are set, so one is made on demand. Its flags leave out
// editing, and setItem hands ownership to the grid.
QTableWidgetItem *cell(QTableWidget *grid, int row, int column)
{
    QTableWidgetItem *item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        grid->setItem(row, column, item);
    }
    return item;
}

} // namespace

QTableWidget *CreateTickGrid(QWidget *parent, const QString &objectName, const QStringList &headers)
{
    auto *grid = new QTableWidget(0, headers.size(), parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(headers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

void SetTickCell(QTableWidget *grid, int row, int column, bool on)
{
    QTableWidgetItem *item = cell(grid, row, column);
    item->setText(on ? Tick : QString());
    item->setTextAlignment(Qt::AlignCenter);
}

bool TickCellOn(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell that was never written has no item and counts as off.
    return item && item->text() == Tick;
}

void SetTextCell(QTableWidget *grid, int row, int column, const QString &text)
{
    cell(grid, row, column)->setText(text);
}

QString TreeItemText(const QString &itemCode, const QString &name)
{
    // Four spaces for each level below the first: "01" gets 0, "0101" gets 4, "010101" gets 8.
    // qMax keeps codes shorter than two characters at 0.
    return QString(qMax(0, int(itemCode.size()) - 2) * 2, QLatin1Char(' ')) + name.trimmed();
}

void PaintGridRow(QTableWidget *grid, int row, const QColor &color)
{
    // Going through cell() also creates the empty cells, so the colour has no gaps.
    for (int column = 0; column < grid->columnCount(); ++column)
        cell(grid, row, column)->setBackground(color);
}

void OnTickToggle(QTableWidget *grid, int tickColumn, std::function<void(int row)> toggle)
{
    // Using the grid as context ends the connection with it. Each call adds another connection, so
    // a second call for the same column would make one double click run both functions.
    QObject::connect(grid, &QTableWidget::cellDoubleClicked, grid, [tickColumn, toggle](int row, int column) {
        if (column == tickColumn)
            toggle(row);
    });
    grid->installEventFilter(new SpaceToggle(grid, tickColumn, toggle));
}
