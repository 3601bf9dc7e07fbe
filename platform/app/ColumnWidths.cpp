/*
 * Keeps grid columns wide enough by two small watcher objects, each a child of the widget it
 * serves and so deleted with it. TitleWidths reacts to the header's signals and corrects a narrow
 * section at once. ContentWidths reacts to the model's signals but waits for the event loop, then
 * calls FitColumnsToContents. Both leave sections alone whose resize mode is not Interactive.
 */
#include "platform/app/ColumnWidths.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTimer>

namespace platform {

namespace {

class TitleWidths : public QObject
{
public:
    explicit TitleWidths(QHeaderView *header)
        : QObject(header)
        , m_header(header)
    {
        connect(
            header, &QHeaderView::sectionResized, this, [this](int section, int, int size) { widen(section, size); });
        connect(header, &QHeaderView::sectionCountChanged, this, [this] { widenAll(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { widenAll(); });
        widenAll();
    }

private:
    void widen(int section, int size)
    {
        // A size of 0 belongs to a section being hidden, which must not be widened back into view.
        if (m_busy || !m_header || !m_header->model() || size <= 0 || m_header->isSectionHidden(section)
            || m_header->sectionResizeMode(section) != QHeaderView::Interactive)
            return;
        const int wanted = m_header->sectionSizeHint(section);
        if (size >= wanted)
            return;
        // resizeSection emits sectionResized, which leads back into this method; the flag ends
        // that second call at once.
        m_busy = true;
        m_header->resizeSection(section, wanted);
        m_busy = false;
    }

    void widenAll()
    {
        if (!m_header)
            return;
        for (int section = 0; section < m_header->count(); ++section)
            widen(section, m_header->sectionSize(section));
    }

    QPointer<QHeaderView> m_header;
    bool m_busy = false;
};

// Fits a grid's columns once the changes of one pass of the event loop are
// in: a line filled field by field is measured once.
class ContentWidths : public QObject
{
public:
    explicit ContentWidths(QTableView *grid)
        : QObject(grid)
        , m_grid(grid)
    {
        // The connections go to the model the grid has at this moment, so the model must be set
        // first.
        QAbstractItemModel *model = grid->model();
        connect(model, &QAbstractItemModel::modelReset, this, &ContentWidths::schedule);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ContentWidths::schedule);
        connect(model, &QAbstractItemModel::dataChanged, this, &ContentWidths::schedule);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ContentWidths::schedule);
        schedule();
    }

private:
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the fitting, so that a change arriving during it can schedule another
            // pass.
            m_pending = false;
            if (m_grid)
                FitColumnsToContents(m_grid);
        });
    }

    QPointer<QTableView> m_grid;
    bool m_pending = false;
};

} // namespace

void FitColumnsToContents(QTableView *grid)
{
    if (!grid || !grid->model())
        return;
    QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column) || header->sectionResizeMode(column) != QHeaderView::Interactive)
            continue;
        // The cast is needed because QTableView declares sizeHintForColumn protected, while its
        // base class has it public. With a content hint of 90, a title hint of 70 and a column of
        // 60, the column becomes 90.
        const int wanted
            = qMax(static_cast<QAbstractItemView *>(grid)->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (wanted > grid->columnWidth(column))
            grid->setColumnWidth(column, wanted);
    }
}

void KeepColumnsFittingContents(QTableView *grid)
{
    if (grid && grid->model())
        new ContentWidths(grid);
}

void KeepColumnTitlesWhole(QHeaderView *header)
{
    static const char *const kept = "platformTitlesKeptWhole";
    if (!header || header->orientation() != Qt::Horizontal || header->property(kept).toBool())
        return;
    // The mark on the header keeps a second call, such as after another polish event, from
    // attaching a second watcher.
    header->setProperty(kept, true);
    new TitleWidths(header);
}

} // namespace platform
