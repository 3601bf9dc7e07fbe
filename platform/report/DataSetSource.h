#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/report/DataSource.h"

#include <QHash>

namespace platform::report {

// A report's rows from a DataSet, printed as the data set shows them (its
// filter and order). The data set's own current row is the one printed,
// so whoever follows it (the host's events) sees the row being printed.
// Rows are read ahead, to see where a group ends, from a copy of the one
// field asked for, taken once, so the data set is not moved back and forth.
class DataSetSource : public DataSource
{
public:
    explicit DataSetSource(DataSet &dataSet) : m_dataSet(dataSet) {}

    int rowCount() const override { return m_dataSet.isActive() ? m_dataSet.recordCount() : 0; }
    void moveTo(int row) override { m_dataSet.moveTo(row); }
    QVariant value(int row, const QString &field) const override;
    bool hasField(const QString &field) const override { return m_dataSet.findField(field) != nullptr; }
    QStringList fieldNames() const override;

private:
    DataSet &m_dataSet;
    mutable QHash<QString, QVariantList> m_columns; // by lower-case field name
};

} // namespace platform::report
