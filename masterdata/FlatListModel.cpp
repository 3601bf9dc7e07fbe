/*
 * Shows the rows of a flat list in a grid, replacing stored flags and codes by an icon, texts and
 * a colour. setList must come first, with the data set already holding the list's query, because
 * columns are matched to fields by position. After that everything passes through data, which
 * handles the special cases and leaves the rest to DataSetModel. The raw values stay available
 * under EditRole, and the row tests read them there.
 */
#include "masterdata/FlatListModel.h"

#include "core/UntColor.h"
#include "masterdata/FlatLists.h"
#include "masterdata/InOutRecord.h"
#include "masterdata/VoucherTypeRecord.h"

#include <QApplication>
#include <QStyle>

namespace masterdata {

QString QryPersonnelSexGetText(const QString &stored)
{
    // An empty value stays blank; of the others only "0" reads 女, and anything else reads 男.
    if (stored.trimmed().isEmpty())
        return QString();
    return stored.trimmed() == QLatin1String("0") ? QStringLiteral("女") : QStringLiteral("男");
}

QString QryInOutModeKindGetText(const QString &stored)
{
    return InOutKindText(stored);
}

TFlatListModel::TFlatListModel(platform::DataSet *dataSet, QObject *parent)
    : DataSetModel(dataSet, parent)
    , m_stopMark(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton))
{
}

void TFlatListModel::setList(const FlatListInfo &list, const QStringList &titles)
{
    // Only the address is kept, so the list must outlive the model; the entries of FlatLists() do.
    m_list = &list;
    QList<Column> columns;
    // Stops at the shorter of the list's columns and the query's fields; a missing title becomes
    // an empty string.
    for (int i = 0; i < list.columns.size() && i < dataSet()->fieldCount(); ++i)
        columns << Column { dataSet()->field(i).name(), titles.value(i), list.columns[i].width, true };
    // Reset on every call, so that a list shown after the staff list does not go on testing a
    // column it lacks.
    m_moveColumn = -1;
    // The two extra columns follow the 15 shown ones, as in the staff query, which puts MoveFlag
    // at index 16.
    if (list.kind == QLatin1String("Personnel")) {
        columns << Column { QStringLiteral("ImagePath"), QString(), 0, true };
        columns << Column { QStringLiteral("MoveFlag"), QString(), 0, true };
        m_moveColumn = columns.size() - 1;
    }
    setColumns(columns);
}

bool TFlatListModel::isCoded(int column) const
{
    if (!m_list)
        return false;
    // Column numbers count from the stop column as 0: 6 is Sex in the staff query, and 3 is Kind
    // or VTypeProperty in the other two.
    if (m_list->kind == QLatin1String("Personnel"))
        return column == 6;
    return column == 3 && (m_list->kind == QLatin1String("InOutMode") || m_list->kind == QLatin1String("VoucherType"));
}

// Reads m_list without a test, so it may be called only after isCoded has returned true.
QString TFlatListModel::codedText(int column, const QString &stored) const
{
    if (m_list->kind == QLatin1String("Personnel") && column == 6)
        return QryPersonnelSexGetText(stored);
    if (m_list->kind == QLatin1String("InOutMode"))
        return QryInOutModeKindGetText(stored);
    return QryVoucherTypeVTypePropertyGetText(stored);
}

QString TFlatListModel::shownText(int row, int column) const
{
    return data(index(row, column), Qt::DisplayRole).toString();
}

bool TFlatListModel::rowStopped(int row) const
{
    // The base class is asked directly for the stored flag; NULL converts to 0 and counts as not
    // stopped.
    return DataSetModel::data(index(row, 0), Qt::EditRole).toDouble() != 0.0;
}

bool TFlatListModel::rowMoved(int row) const
{
    return m_moveColumn >= 0 && DataSetModel::data(index(row, m_moveColumn), Qt::EditRole).toDouble() != 0.0;
}

QVariant TFlatListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() == 0) {
        // Returns empty text so that the flag's number does not appear beside the icon. Other
        // roles, EditRole among them, go on to the code below.
        if (role == Qt::DisplayRole)
            return QString();
        if (role == Qt::DecorationRole)
            return rowStopped(index.row()) ? QVariant(m_stopMark) : QVariant();
    }
    if (role == Qt::DisplayRole && isCoded(index.column()))
        return codedText(index.column(), DataSetModel::data(index, Qt::EditRole).toString());
    if (role == Qt::ForegroundRole && rowMoved(index.row()))
        return ColorPalette[32];
    return DataSetModel::data(index, role);
}

} // namespace masterdata
