/*
 * Shows a DataSet's visible rows as a Qt table model and keeps bound views on the data set's
 * current row. Signals from the data set either patch single rows or rebuild everything, while row
 * count, column count and shown columns are cached so that views see changes only between Qt's
 * begin and end calls. Reads go straight to the data set's rows; an edit first moves the data set
 * to the edited row and then sets the field. Row moves pass both ways between view and data set,
 * with m_syncing marking those made by the model so they are not sent back as the user's.
 */
#include "platform/dataset/DataSetModel.h"

#include "platform/app/Application.h"
#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValues.h"

#include <QAbstractItemView>
#include <QFont>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>

#include <memory>

namespace platform {

using namespace fieldvalues;

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
{
    connect(dataSet, &DataSet::opened, this, &DataSetModel::reset);
    connect(dataSet, &DataSet::closed, this, &DataSetModel::reset);
    connect(dataSet, &DataSet::rowsChanged, this, &DataSetModel::reset);
    connect(dataSet, &DataSet::rowInserted, this, &DataSetModel::rowInserted);
    connect(dataSet, &DataSet::rowRemoved, this, &DataSetModel::rowRemoved);
    connect(dataSet, &DataSet::rowChanged, this, &DataSetModel::rowChanged);
    connect(dataSet, &DataSet::currentRowChanged, this, &DataSetModel::currentRowChanged);
    // The data set may be open already, in which case no opened signal will follow, so the cached
    // state is filled here. No view can be attached yet, so this needs no reset calls.
    m_rowCount = dataSetRows();
    m_shown = collectColumns();
    m_columnCount = int(m_shown.size());
}

// Counts the rows the data set has now, which can run ahead of m_rowCount: the data set changes
// first and signals afterwards. Comparing the two tells rowInserted and rowRemoved whether exactly
// one row changed.
int DataSetModel::dataSetRows() const
{
    return m_dataSet->isActive() ? int(m_dataSet->d->visible.size()) : 0;
}

void DataSetModel::reset()
{
    beginResetModel();
    m_rowCount = dataSetRows();
    m_shown = collectColumns();
    m_columnCount = int(m_shown.size());
    endResetModel();
    // Sent after endResetModel, because views lose their current cell in a reset; bindView's
    // follow then puts it back, and it checks the row against the new m_rowCount.
    emit currentRowChanged(m_dataSet->recNo());
}

void DataSetModel::rowInserted(int row)
{
    // A single insert is valid only if the data set is exactly one row ahead. With 5 rows cached
    // and 6 in the data set, row 5 is an append and is accepted; with 7 there, or with row 6, the
    // model rebuilds instead of telling views something untrue.
    if (dataSetRows() != m_rowCount + 1 || row < 0 || row > m_rowCount) {
        reset();
        return;
    }
    // The data set has its new row already; where the view puts its current
    // row meanwhile is no move of the user's.
    const QScopedValueRollback syncing(m_syncing, true);
    beginInsertRows({}, row, row);
    ++m_rowCount;
    endInsertRows();
}

void DataSetModel::rowRemoved(int row)
{
    if (dataSetRows() != m_rowCount - 1 || row < 0 || row >= m_rowCount) {
        reset();
        return;
    }
    // The data set has dropped the row already: the view's move off it goes
    // to a row the data set no longer has, and is no move of the user's.
    const QScopedValueRollback syncing(m_syncing, true);
    beginRemoveRows({}, row, row);
    --m_rowCount;
    endRemoveRows();
}

void DataSetModel::rowChanged(int row)
{
    // Without columns the right-hand index would be column -1, which is invalid, so nothing is
    // sent.
    if (row < 0 || row >= m_rowCount || m_columnCount == 0)
        return;
    emit dataChanged(index(row, 0), index(row, m_columnCount - 1));
}

void DataSetModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_rowCount = dataSetRows();
    m_shown = collectColumns();
    m_columnCount = int(m_shown.size());
    endResetModel();
}

void DataSetModel::addColumn(const QString &fieldName, const QString &title, int width, bool readOnly)
{
    QList<Column> columns = m_columns;
    // Bold titles can't be asked for here; boldTitle keeps its default of false. Every call resets
    // the model, so setColumns is the cheaper way to set several columns.
    columns << Column {fieldName, title, width, readOnly};
    setColumns(columns);
}

void DataSetModel::clearColumns()
{
    setColumns({});
}

int DataSetModel::columnOf(const QString &fieldName) const
{
    const QList<Shown> &shown = m_shown;
    for (int i = 0; i < shown.size(); ++i) {
        if (shown[i].field && shown[i].field->name().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    // Finds columns whose field the data set lacks, by the name they were asked for. The position
    // is right for the view too, since collectColumns makes one shown column for each entry of
    // m_columns, in the same order.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QList<DataSetModel::Shown> DataSetModel::collectColumns() const
{
    QList<Shown> shown;
    if (m_columns.isEmpty()) {
        for (Field *field : m_dataSet->fields()) {
            if (field->visible)
                shown << Shown {field, QString(), 0, false, false};
        }
        return shown;
    }
    for (const Column &column : m_columns) {
        Field *field = m_dataSet->findField(column.fieldName);
        // A column without a field is kept, titled with its field name, so later columns don't
        // shift. The field's visible flag counts only when no columns were set.
        shown << Shown {field, column.title.isEmpty() && !field ? column.fieldName : column.title, column.width,
                        column.readOnly, column.boldTitle};
    }
    return shown;
}

Field *DataSetModel::fieldAt(int column) const
{
    const QList<Shown> &shown = m_shown;
    return column >= 0 && column < shown.size() ? shown[column].field : nullptr;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Field *field = fieldAt(index.column());
    // rowAt gives the edit buffer for the row being edited, so values not yet posted are shown as
    // well.
    const RowData *row = m_dataSet->isActive() ? m_dataSet->d->rowAt(*m_dataSet, index.row()) : nullptr;
    if (!field || !row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        if (field->getText)
            return field->getText(m_dataSet->d->valueIn(*field, *row));
        return formattedText(m_dataSet->d->valueIn(*field, *row), field->type(), field->displayFormat);
    case Qt::EditRole:
        // Plain text without the display format or getText; setData compares the editor's result
        // with this same text.
        return plainText(m_dataSet->d->valueIn(*field, *row), field->type());
    case Qt::TextAlignmentRole:
        if (isNumeric(classOf(field->type())))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    Field *field = fieldAt(index.column());
    // Read before the move below, while the index still refers to the row the editor was opened
    // on.
    const QVariant before = data(index, Qt::EditRole);
    // A refusal (the field's validation, a post of the row left) ends here:
    // its message has been shown or goes to the error handler.
    return Application::runGuarded([&] {
        if (m_dataSet->recNo() != index.row())
            m_dataSet->moveTo(index.row());
        // Compared as text, so the number 12 handed back for a cell reading "12" is no change and
        // setValue is not called. The move to the row has taken place all the same.
        if (value.toString() == before.toString() && m_dataSet->recNo() == index.row())
            return; // the editor closed without a change
        field->setValue(value);
    });
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        const QList<Shown> &shown = m_shown;
        if (section < 0 || section >= shown.size())
            return {};
        return shown[section].title.isEmpty() ? shown[section].field->displayName() : shown[section].title;
    }
    if (orientation == Qt::Horizontal && role == Qt::FontRole) {
        const QList<Shown> &shown = m_shown;
        if (section < 0 || section >= shown.size() || !shown[section].boldTitle)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const QList<Shown> &shown = m_shown;
    if (index.column() >= shown.size())
        return flags;
    // Editing needs both the column and the field to be writable, a field of kind Data and an open
    // data set. setData asks here too, so a call from code is held to the same rule as an editor.
    const Shown &column = shown[index.column()];
    if (column.field && !column.readOnly && !column.field->readOnly && column.field->kind() == FieldKind::Data
        && m_dataSet->isActive())
        flags |= Qt::ItemIsEditable;
    return flags;
}

void DataSetModel::applyWidths(QAbstractItemView *view)
{
    auto *table = qobject_cast<QTableView *>(view);
    if (!table)
        return;
    const QList<Shown> &shown = m_shown;
    const int charWidth = QFontMetrics(table->font()).averageCharWidth();
    for (int i = 0; i < shown.size(); ++i) {
        // A column's own pixel width wins over the field's width in characters. A displayWidth of
        // 10 with an average character of 7 pixels gives 10 * 7 + 8 = 78; with neither set, the
        // table's width stays.
        if (shown[i].width > 0)
            table->setColumnWidth(i, shown[i].width);
        else if (shown[i].field && shown[i].field->displayWidth > 0)
            table->setColumnWidth(i, shown[i].field->displayWidth * charWidth + 8);
    }
}

void DataSetModel::bindView(QAbstractItemView *view)
{
    // Must come first: setModel gives the view the selection model connected to below, and
    // connects the view's own reset handling ahead of the modelReset handler here, so widths are
    // applied after the view has reset.
    view->setModel(this);
    applyWidths(view);
    QPointer<QAbstractItemView> guard(view);
    // A reset (a lookup list read again, the rows reread) clears the view's
    // current cell; the cell the user stood on comes back, not the first
    // column, so what is typed next lands where the user moved.
    auto keptColumn = std::make_shared<int>(-1);
    const auto follow = [this, guard, keptColumn](int row) {
        if (!guard || row < 0 || row >= m_rowCount)
            return;
        const QModelIndex current = guard->currentIndex();
        if (current.isValid() && current.row() == row)
            return;
        // Keeps the column when only the row changes, and falls back to the saved one after a
        // reset. A user in column 3 returns there if 5 columns remain, but goes to column 0 if
        // only 2 do.
        int column = current.isValid() ? current.column() : *keptColumn;
        if (column < 0 || column >= m_columnCount)
            column = 0;
        // setCurrentIndex fires the selection model's currentRowChanged before it returns; the
        // flag makes the handler below ignore it, so the data set is not moved in answer to its
        // own move.
        m_syncing = true;
        guard->selectionModel()->setCurrentIndex(index(row, column), QItemSelectionModel::ClearAndSelect);
        m_syncing = false;
    };
    // The column has to be saved before the reset, as the view's current index is no longer valid
    // afterwards.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, view, [guard, keptColumn] {
        if (guard && guard->currentIndex().isValid())
            *keptColumn = guard->currentIndex().column();
    });
    connect(this, &DataSetModel::currentRowChanged, view, follow);
    connect(this, &QAbstractItemModel::modelReset, view, [this, guard] {
        if (guard)
            applyWidths(guard);
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, guard, follow](const QModelIndex &current, const QModelIndex &) {
                if (m_syncing || !current.isValid() || !m_dataSet->isActive() || current.row() == m_dataSet->recNo())
                    return;
                Application::runGuarded([&] { m_dataSet->moveTo(current.row()); });
                if (m_dataSet->recNo() != current.row()) {
                    // Refused (or the row left vanished): back to the data set's row once the view is done.
                    QTimer::singleShot(0, this, [this, follow] { follow(m_dataSet->recNo()); });
                }
            });
    // Nothing signals the row the data set is already on, so the view is placed there once by
    // hand.
    follow(m_dataSet->recNo());
}

} // namespace platform
