#pragma once

#include "platform/dataset/DataSet.h"

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractItemView;

namespace platform {

// A table model over a DataSet, so a QTableView edits it as a data-aware
// grid. Columns are chosen at run time (all visible fields until set); the
// row being inserted is shown where it will go. Editing a cell moves the
// data set to that row (posting the row left) and sets the field, so the
// field's validation may refuse the value; the model then reports failure
// and the old value stays.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString fieldName;
        QString title;
        int width = 0; // pixels; 0 leaves the view's width
        bool readOnly = false;
        bool boldTitle = false; // the title in a bold font
    };

    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    DataSet *dataSet() const { return m_dataSet; }
    void setColumns(const QList<Column> &columns);
    void addColumn(const QString &fieldName, const QString &title, int width = 0, bool readOnly = false);
    void clearColumns();
    QList<Column> columns() const { return m_columns; }
    int columnOf(const QString &fieldName) const;
    // The field shown in a column, or null when the data set lacks it.
    Field *fieldAt(int column) const;

    // Shows this model in view and keeps the view's current row and the data
    // set's current row together. When the data set refuses to leave its row
    // (a refused post), the view goes back to that row. Column widths are
    // applied to a QTableView.
    void bindView(QAbstractItemView *view);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void currentRowChanged(int row);

private:
    struct Shown
    {
        Field *field;
        QString title;
        int width;
        bool readOnly;
        bool boldTitle;
    };
    // The shown columns, taken afresh whenever the model resets; fields
    // outlive a reopen of their data set, so the pointers stay valid.
    QList<Shown> collectColumns() const;
    int dataSetRows() const;
    void reset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void applyWidths(QAbstractItemView *view);

    DataSet *m_dataSet;
    QList<Column> m_columns;
    QList<Shown> m_shown;
    int m_rowCount = 0;
    int m_columnCount = 0;
    bool m_syncing = false;
};

} // namespace platform
