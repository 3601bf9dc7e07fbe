#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace platform {
class DataSet;
}

// The sort a click on a grid's column title chooses: a first click on a
// column sorts ascending, the next click on it descending, the next
// ascending again; a click on another column starts ascending. At most one
// title carries the mark of the current sort.
class GridTitleSort
{
public:
    explicit GridTitleSort(QString initialOrder = {}) : m_order(std::move(initialOrder)) { }

    // The ORDER BY text: a field name, optionally followed by " DESC".
    QString orderText() const { return m_order; }
    void click(int column, const QString &fieldName);
    bool descending() const;
    int markedColumn() const { return m_column; }
    QString mark() const;
    // The column's title with the mark appended when it carries it.
    QString title(int column, const QString &plainTitle) const;

private:
    QString m_order;
    int m_column = -1;
};

// The mark a sorted column's title carries: "▲" ascending, "▼" descending.
QString SortMark(bool descending);
// The order after a click on the column showing fieldName, from the order
// now in force (letters of field names compared without case).
QString ToggledOrder(const QString &currentOrder, const QString &fieldName);

// The values of the key fields in the current row, to find it again after a
// re-read.
QVariantList CurrentRowKey(const platform::DataSet &rows, const QStringList &keyFields);
// Moves to the first row whose key fields equal the values, letters compared
// without regard to case; to the first row when none does.
void RelocateRow(platform::DataSet &rows, const QStringList &keyFields, const QVariantList &values);
