/*
 * Presents log rows as a flat table for a Qt view. One static table of columns drives the cell
 * lookup, the headings and the widths, so its order is the display order. The rows are replaced as
 * a whole by setRows, and idAt gives the key of a row, which is not itself displayed.
 */
#include "acctkeeper/LogModel.h"

#include "acctkeeper/ServiceLook.h"

namespace acctkeeper {

namespace {
struct Column
{
    const char *field;
    const char *title;
    int width;
};
const Column Columns[] = {
    {"AccountName", "帐套名称", 175}, {"LogDate", "日期", 70},     {"StartTime", "开始时间", 0},
    {"EndTime", "结束时间", 0},       {"AUser", "操作员", 69},     {"ComputerName", "机器名称", 95},
    {"Content", "内容", 174},
};
constexpr int ColumnCount = sizeof Columns / sizeof Columns[0];
} // namespace

void LogModel::setRows(platform::db::Rows rows)
{
    // The reset pair makes attached views drop their old indexes; without it they could ask for
    // rows that are gone.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// The row must exist in the current rows; a number kept from before setRows may mean another
// record.
qint64 LogModel::idAt(int row) const
{
    return m_rows.at(row).value(QStringLiteral("Id")).toLongLong();
}

int LogModel::rowCount(const QModelIndex &parent) const
{
    // Table cells have no children, so a valid parent gets zero.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows.at(index.row()).value(QString::fromLatin1(Columns[index.column()].field)).toString();
    // Record numbers count from 1: odd and even rows take their own colour.
    if (role == Qt::BackgroundRole)
        return index.row() % 2 == 0 ? look::OddRow : look::EvenRow;
    return {};
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(Columns[section].title);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

int LogModel::columnWidth(int column)
{
    return Columns[column].width;
}

} // namespace acctkeeper
