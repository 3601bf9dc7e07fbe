#pragma once

#include "platform/db/Connection.h"

#include <QAbstractTableModel>

namespace acctkeeper {

// The read-only log grid: the rows as of the last opening, zebra coloured by
// record number.
class LogModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(platform::db::Rows rows);
    qint64 idAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Display width of each column, 0 for the view's default.
    static int columnWidth(int column);

private:
    platform::db::Rows m_rows;
};

} // namespace acctkeeper
