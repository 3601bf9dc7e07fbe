#include "wages/FixedGrid.h"

#include "core/UntColor.h"
#include "core/UntDm.h"
#include "platform/dataset/DataSetModel.h"

#include <QHeaderView>
#include <QTableView>

namespace wages {

FixedGrid::FixedGrid(QWidget *parent, const QString &name, QList<GridColumn> columns, Query query)
    : FixedGrid(parent, new platform::DataSet(name), std::move(columns), std::move(query))
{
    m_ownRows.reset(m_rows);
}

FixedGrid::FixedGrid(QWidget *parent, platform::DataSet *shared, QList<GridColumn> columns, Query query)
    : QObject(parent)
    , m_view(new QTableView(parent))
    , m_rows(shared)
    , m_columns(std::move(columns))
    , m_query(std::move(query))
{
    m_rows->setConnection(&DM->accountSet());
    m_view->setObjectName(m_rows->name());
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DrawGridZebra(m_view);
    m_model = new platform::DataSetModel(m_rows, this);
    m_model->bindView(m_view);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { titleClicked(c); });
    const GridColumn &first = m_columns.first();
    const QString field = first.sortBy.isEmpty() ? first.field : first.sortBy;
    m_sort.click(0, field);
    m_sort.click(0, field);
}

QVariant FixedGrid::value(const QString &field) const
{
    return hasRows() ? m_rows->value(field) : QVariant();
}

QString FixedGrid::orderText() const
{
    return QStringLiteral(" ORDER BY ") + m_sort.orderText();
}

void FixedGrid::reload(const QString &keyField, const QVariant &key)
{
    const auto [sql, values] = m_query(orderText());
    m_rows->setSql(sql, values);
    m_rows->open();
    if (!keyField.isEmpty() && key.isValid())
        m_rows->locate(keyField, key, true);
    QList<platform::DataSetModel::Column> columns;
    for (int i = 0; i < m_columns.size(); ++i)
        columns.append({ m_columns.at(i).field, m_sort.title(i, m_columns.at(i).title), m_columns.at(i).width, true });
    m_model->setColumns(columns);
}

void FixedGrid::titleClicked(int column)
{
    if (column < 0 || column >= m_columns.size())
        return;
    const GridColumn &c = m_columns.at(column);
    const QVariant key = hasRows() ? m_rows->value(m_columns.first().field) : QVariant();
    m_sort.click(column, c.sortBy.isEmpty() ? c.field : c.sortBy);
    reload(m_columns.first().field, key);
}

} // namespace wages
