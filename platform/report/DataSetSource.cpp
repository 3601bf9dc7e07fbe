/*
 * Serves a data set's fields by row index: the current row straight from the field, any other from
 * a column copied on first use.
 */
#include "platform/report/DataSetSource.h"

namespace platform::report {

QVariant DataSetSource::value(int row, const QString &field) const
{
    const Field &f = m_dataSet.fieldByName(field);
    if (row == m_dataSet.recNo())
        return f.value();
    if (row < 0 || row >= rowCount())
        return {};
    const QString key = field.toLower();
    auto column = m_columns.find(key);
    if (column == m_columns.end()) {
        QVariantList values;
        // Copying moves the data set through all its rows, so its place is put back afterwards.
        // Later changes to the rows do not reach the copy.
        const int current = m_dataSet.recNo();
        for (int r = 0; r < rowCount(); ++r) {
            m_dataSet.moveTo(r);
            values << f.value();
        }
        if (current >= 0)
            m_dataSet.moveTo(current);
        column = m_columns.insert(key, values);
    }
    return column->value(row);
}

QStringList DataSetSource::fieldNames() const
{
    QStringList names;
    for (const Field *f : m_dataSet.fields())
        names << f->name();
    return names;
}

} // namespace platform::report
