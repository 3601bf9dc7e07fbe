#pragma once

// The read-only list grid of the fixed-asset and transfer windows: its
// rows, its columns and the sort a click on a title chooses.

#include "core/GridTitleSort.h"
#include "core/SqlCondition.h"

#include "platform/dataset/DataSet.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QTableView;
class QWidget;

namespace platform {
class DataSetModel;
}

namespace wages {

struct GridColumn
{
    GridColumn(QString fieldName, QString caption, QString sortField = {}, int pixels = 110)
        : field(std::move(fieldName))
        , title(std::move(caption))
        , sortBy(std::move(sortField))
        , width(pixels)
    {
    }
    QString field; // in the rows
    QString title;
    QString sortBy; // in the ORDER BY; the field when empty
    int width;
};

class FixedGrid : public QObject
{
public:
    // Sorted descending by the first column at the start. query gives the
    // statement and values for an ORDER BY tail.
    using Query = std::function<std::pair<QString, QVariantList>(const QString &order)>;
    FixedGrid(QWidget *parent, const QString &name, QList<GridColumn> columns, Query query);
    // Over a dataset of the data module, which the print dialogs find by name.
    FixedGrid(QWidget *parent, platform::DataSet *shared, QList<GridColumn> columns, Query query);

    QTableView *view() const { return m_view; }
    platform::DataSet &rows() { return *m_rows; }
    bool hasRows() const { return m_rows->isActive() && !m_rows->isEmpty(); }
    QVariant value(const QString &field) const;
    // Re-reads the rows and stands on the row whose field has that value.
    void reload(const QString &keyField = {}, const QVariant &key = {});
    void titleClicked(int column);
    QString orderText() const;

private:
    QTableView *m_view;
    std::unique_ptr<platform::DataSet> m_ownRows;
    platform::DataSet *m_rows;
    platform::DataSetModel *m_model;
    QList<GridColumn> m_columns;
    Query m_query;
    GridTitleSort m_sort;
};

} // namespace wages
