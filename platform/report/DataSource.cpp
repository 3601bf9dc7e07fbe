/*
 * Holds report rows in memory and finds a value by row index and field name, in any letter case.
 */
#include "platform/report/DataSource.h"

#include "platform/app/AppError.h"

namespace platform::report {

MemoryDataSource::MemoryDataSource(QStringList fields) : m_fields(std::move(fields)) {}

void MemoryDataSource::addRow(const QVariantList &values)
{
    QVariantList row = values;
    // Short rows are padded with null values, so value() can index every column that column()
    // finds.
    while (row.size() < m_fields.size())
        row.append(QVariant());
    m_rows.push_back(row);
}

int MemoryDataSource::column(const QString &field) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant MemoryDataSource::value(int row, const QString &field) const
{
    const int c = column(field);
    // Checked before the row, so an unknown field throws even for a row out of range.
    if (c < 0)
        throw DatabaseError(QStringLiteral("field '%1' not found").arg(field));
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows.at(row).at(c);
}

bool MemoryDataSource::hasField(const QString &field) const
{
    return column(field) >= 0;
}

} // namespace platform::report
