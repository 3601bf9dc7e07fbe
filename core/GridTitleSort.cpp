/*
 * Turns title clicks into an ORDER BY text with a matching mark, and finds a row again after a
 * re-read. The direction is not stored apart; it is read from the end of the order text.
 * CurrentRowKey must run before the re-read, RelocateRow after it with the same key fields.
 */
#include "core/GridTitleSort.h"

#include "platform/dataset/DataSet.h"

namespace {
const QString DescendingSuffix = QStringLiteral(" DESC");
}

QString SortMark(bool descending)
{
    return descending ? QStringLiteral("▼") : QStringLiteral("▲");
}

QString ToggledOrder(const QString &currentOrder, const QString &fieldName)
{
    // Only the bare name matches: "Name" becomes "Name DESC", and "Name DESC" no longer equals
    // "Name", so it returns to ascending.
    return currentOrder.compare(fieldName, Qt::CaseInsensitive) == 0 ? fieldName + DescendingSuffix : fieldName;
}

void GridTitleSort::click(int column, const QString &fieldName)
{
    m_order = ToggledOrder(m_order, fieldName);
    m_column = column;
}

bool GridTitleSort::descending() const
{
    return m_order.endsWith(DescendingSuffix, Qt::CaseInsensitive);
}

QString GridTitleSort::mark() const
{
    // An initial order names no column, so no title is marked before the first click.
    if (m_column < 0)
        return {};
    return SortMark(descending());
}

QString GridTitleSort::title(int column, const QString &plainTitle) const
{
    return column == m_column ? plainTitle + mark() : plainTitle;
}

QVariantList CurrentRowKey(const platform::DataSet &rows, const QStringList &keyFields)
{
    QVariantList values;
    if (!rows.isActive() || rows.isEmpty())
        return values;
    for (const QString &field : keyFields)
        values << rows.value(field);
    return values;
}

void RelocateRow(platform::DataSet &rows, const QStringList &keyFields, const QVariantList &values)
{
    if (!rows.isActive() || rows.isEmpty())
        return;
    // An empty value list, as CurrentRowKey returns for a set without rows, skips the search.
    if (values.size() == keyFields.size() && !values.isEmpty() && rows.locate(keyFields, values, true))
        return;
    rows.first();
}
