#include "platform/app/ColumnWidths.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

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
        if (m_busy || !m_header || !m_header->model() || size <= 0 || m_header->isSectionHidden(section)
            || m_header->sectionResizeMode(section) != QHeaderView::Interactive)
            return;
        const int wanted = m_header->sectionSizeHint(section);
        if (size >= wanted)
            return;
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

} // namespace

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

void KeepColumnTitlesWhole(QHeaderView *header)
{
    static const char *const kept = "platformTitlesKeptWhole";
    if (!header || header->orientation() != Qt::Horizontal || header->property(kept).toBool())
        return;
    header->setProperty(kept, true);
    new TitleWidths(header);
}

} // namespace platform
