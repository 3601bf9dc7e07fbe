/*
 * Holds a query result in memory and gives it a cursor, fields, a filter and a sort order.
 * loadRows() reads the rows and binds the fields to columns, rebuildVisible() derives the list of
 * shown rows, and the cursor is an index into that list, so whoever rebuilds it must set the
 * cursor again. Field values come from whichever row readRow() picks, which lets filters and
 * calculations use the ordinary field access. Changes are announced by signals, which are held
 * back while controls are disabled and replaced by one general refresh afterwards.
 */
#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/DeclaredTypes.h"
#include "platform/dataset/FieldValues.h"

#include "platform/app/AppError.h"
#include "platform/db/DbError.h"

#include <QSqlField>

#include <algorithm>

namespace platform {

using namespace fieldvalues;

namespace {

// One item of the sort text, already resolved; the field belongs to the data set's store.
struct SortKey
{
    const Field *field;
    bool descending;
};

// Restores the row that fields read when it leaves scope, also on a throw.
class ReadScope
{
public:
    // Keeps the previous target rather than assuming null, so that nested scopes return to the
    // outer row.
    ReadScope(const RowData *&slot, const RowData *row)
        : m_slot(slot)
        , m_previous(slot)
    {
        m_slot = row;
    }
    ~ReadScope() { m_slot = m_previous; }

private:
    // A reference to the slot itself, so that the destructor can write the old pointer back.
    const RowData *&m_slot;
    const RowData *m_previous;
};

} // namespace

// ---- Private -------------------------------------------------------------

const RowData *DataSet::Private::readRow(const DataSet &owner) const
{
    // The order of these checks matters: a running calculation comes first, then a filter test,
    // then the edit buffer, then the cursor's row. While the calculation handler works on the
    // sixth row, for instance, fields must read that row even if the cursor stands on the first.
    // Null means there is no row to read.
    if (calcTarget)
        return calcTarget;
    if (readTarget)
        return readTarget;
    if (owner.isEditing())
        return &buffer;
    if (!owner.isActive() || cur < 0 || cur >= int(visible.size()))
        return nullptr;
    return visible[cur].get();
}

const RowData *DataSet::Private::rowAt(const DataSet &owner, int row) const
{
    if (row < 0 || row >= int(visible.size()))
        return nullptr;
    // The row being edited is served from the buffer, so a grid shows values that are not yet in
    // the stored row.
    if (owner.isEditing() && row == cur)
        return &buffer;
    return visible[row].get();
}

QVariant DataSet::Private::valueIn(const Field &field, const RowData &row) const
{
    switch (field.m_kind) {
    case FieldKind::Data:
        // For data fields m_column indexes values, for calculated fields it indexes calc; -1 marks
        // a data field that the current columns do not contain.
        return field.m_column >= 0 ? row.values.value(field.m_column) : QVariant();
    case FieldKind::Calculated:
        return row.calc.value(field.m_column);
    case FieldKind::Lookup:
        return lookupValue(field, row);
    }
    return QVariant();
}

// Resolves the field names and searches the source on every read, so nothing has to be updated
// here when the source changes. A closed source, an unknown name, a null key or a missing row all
// give a null value instead of an error.
QVariant DataSet::Private::lookupValue(const Field &field, const RowData &row) const
{
    const DataSet *source = field.m_lookupDataSet;
    if (!source || !source->isActive())
        return QVariant();
    const Field *key = find(field.m_keyField);
    const Field *sourceKey = source->d->find(field.m_lookupKeyField);
    const Field *result = source->d->find(field.m_lookupResultField);
    // A lookup field naming itself as its key would otherwise call valueIn() and this method
    // without end.
    if (!key || !sourceKey || !result || key == &field)
        return QVariant();
    const QVariant keyValue = valueIn(*key, row);
    if (isNullValue(keyValue))
        return QVariant();
    const RowData *hit = source->d->findLookupRow(*sourceKey, keyValue);
    return hit ? source->d->valueIn(*result, *hit) : QVariant();
}

// Finds a row through a hash built on demand for each key field. Only visible rows are entered, so
// a filter on the source also limits what its lookups can find.
const RowData *DataSet::Private::findLookupRow(const Field &keyField, const QVariant &key) const
{
    // The hashes hold plain pointers to rows, so they are thrown away as soon as the version shows
    // that the visible list was rebuilt or closed.
    if (lookupIndexVersion != version) {
        lookupIndex.clear();
        lookupIndexVersion = version;
    }
    const QString name = keyField.name().toLower();
    auto it = lookupIndex.find(name);
    if (it == lookupIndex.end()) {
        QHash<QString, const RowData *> index;
        for (const RowPtr &row : visible) {
            // A row still being added is not offered as a lookup result.
            if (row == newRow)
                continue;
            const QString text = keyText(valueIn(keyField, *row), keyField.type());
            // The first of several rows with the same key wins, in visible order; rows with a null
            // key text are left out.
            if (!text.isNull() && !index.contains(text))
                index.insert(text, row.get());
        }
        it = lookupIndex.insert(name, index);
    }
    // Both sides are turned into text by the key field's type, so that values of different variant
    // types can meet. A key that is not in the hash gives null.
    return it->value(keyText(key, keyField.type()));
}

RowData DataSet::Private::emptyRow() const
{
    RowData row;
    // The lists get their full length with null values, so each bound column index is in range.
    row.values = QVariantList(dataCount);
    row.original = QVariantList(dataCount);
    row.calc = QVariantList(calcCount);
    return row;
}

// Empties the row's calculated values and lets the handler fill them again. A value the handler
// does not set therefore ends as null, not as its earlier result.
void DataSet::Private::calculate(DataSet &owner, RowData &row)
{
    if (calcCount == 0)
        return;
    row.calc = QVariantList(calcCount);
    if (!owner.onCalcFields)
        return;
    // The previous target is put back on both paths, normal and throwing; otherwise later reads
    // would keep going to this row.
    RowData *previous = calcTarget;
    calcTarget = &row;
    try {
        owner.onCalcFields(owner);
    } catch (...) {
        calcTarget = previous;
        throw;
    }
    calcTarget = previous;
}

bool DataSet::Private::passesFilter(DataSet &owner, const RowData &row)
{
    if (!filter)
        return true;
    // The filter receives the data set, not the row, so the row under test is made the one that
    // fields read for the duration of the call.
    ReadScope scope(readTarget, &row);
    return filter(owner);
}

// Works on a local list and replaces the visible one only at the end, so a throwing filter or an
// unknown sort field leaves the shown rows as they were.
void DataSet::Private::rebuildVisible(DataSet &owner)
{
    std::vector<RowPtr> shown;
    shown.reserve(rows.size());
    for (const RowPtr &row : rows) {
        if (!row->deleted && passesFilter(owner, *row))
            shown.push_back(row);
    }
    const QString text = sortText.trimmed();
    if (!text.isEmpty()) {
        std::vector<SortKey> keys;
        // The text "Name DESC, Code" gives two keys, Name descending and Code ascending. A second
        // word other than DESC sorts ascending, and the case of DESC does not matter.
        for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            const Field &field = owner.fieldByName(words.value(0));
            keys.push_back({&field, words.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
        }
        // A stable sort keeps rows that are equal in all keys in the order of the loaded rows.
        std::stable_sort(shown.begin(), shown.end(), [&](const RowPtr &a, const RowPtr &b) {
            for (const SortKey &key : keys) {
                const int order = compareValues(valueIn(*key.field, *a), valueIn(*key.field, *b), key.field->type());
                if (order != 0)
                    return key.descending ? order > 0 : order < 0;
            }
            return false;
        });
    }
    visible = std::move(shown);
    ++version;
}

// Rebuilds the list of usable fields: bound data fields in column order, then calculated and
// lookup fields in the order they were added. Declared fields without a column are included only
// when the caller passes inactive, so they can be set up before the first open.
void DataSet::Private::rebuildActive(bool inactive)
{
    for (Field *field : active)
        field->m_active = false;
    active.clear();
    std::vector<Field *> data;
    for (const auto &field : store) {
        if (field->m_kind == FieldKind::Data && field->m_column >= 0)
            data.push_back(field.get());
    }
    std::sort(data.begin(), data.end(), [](Field *a, Field *b) { return a->m_column < b->m_column; });
    for (Field *field : data)
        active << field;
    for (const auto &field : store) {
        const bool unboundDeclared = field->m_kind == FieldKind::Data && field->m_column < 0 && field->m_declared;
        if ((unboundDeclared && inactive) || field->m_kind != FieldKind::Data)
            active << field.get();
    }
    for (Field *field : active)
        field->m_active = true;
}

// Compares addresses, not contents, so two rows with equal values stay distinct; -1 means the row
// is not shown.
int DataSet::Private::indexOf(const RowData *row) const
{
    for (int i = 0; i < int(visible.size()); ++i) {
        if (visible[i].get() == row)
            return i;
    }
    return -1;
}

// Returns the stored row, not the edit buffer. The shared pointer keeps it alive, so callers can
// compare it with the current row after the list was rebuilt.
RowPtr DataSet::Private::currentRow() const
{
    return cur >= 0 && cur < int(visible.size()) ? visible[cur] : RowPtr();
}

// ---- DataSet -------------------------------------------------------------

DataSet::DataSet(QString name, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
    , m_name(std::move(name))
{
}

DataSet::~DataSet() = default;

void DataSet::setConnection(db::Connection *connection)
{
    if (connection == m_connection)
        return;
    // Closed while the old connection is still set; the table information kept from it is dropped
    // below.
    close();
    m_connection = connection;
    d->table.reset();
}

void DataSet::setSql(const QString &sql, const QVariantList &params)
{
    close();
    m_sql = sql;
    m_params = params;
}

void DataSet::setTableName(const QString &table)
{
    m_tableName = table;
}

QString DataSet::tableName() const
{
    return m_tableName.isEmpty() ? tablewriter::firstFromTable(m_sql) : m_tableName;
}

void DataSet::setKeyFields(const QStringList &fields)
{
    m_keyFields = fields;
}

void DataSet::setAutoFields(const QStringList &fields)
{
    m_autoFields = fields;
}

void DataSet::setBatchMode(bool batch)
{
    // Only leaving batch mode is checked, since changes collected so far would otherwise be left
    // without their mode.
    if (m_batchMode && !batch && hasPendingChanges())
        throw DatabaseError(QStringLiteral("%1: pending changes must be written or cancelled first").arg(m_name));
    m_batchMode = batch;
}

void DataSet::checkActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(m_name));
}

// Reads the whole result into local variables, binds columns to fields and only then replaces the
// rows. A failing statement therefore leaves the earlier rows untouched. The callers set the
// cursor afterwards, as the visible list is new.
void DataSet::loadRows()
{
    if (!m_connection)
        throw db::DbError(db::DbError::Kind::NotConnected, QStringLiteral("%1: Missing Connection").arg(m_name));
    if (m_sql.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("%1: No SQL statement available").arg(m_name));
    QSqlRecord record;
    std::vector<RowPtr> rows;
    m_connection->read(m_sql, m_params, [&](QSqlQuery &query) {
        // Taken before the first row is fetched, so an empty result still supplies its columns.
        record = query.record();
        const int count = record.count();
        while (query.next()) {
            auto row = std::make_shared<RowData>();
            row->values.reserve(count);
            for (int i = 0; i < count; ++i)
                row->values << query.value(i);
            // The second copy keeps the values as they were read, apart from later changes to
            // values.
            row->original = row->values;
            row->calc = QVariantList(d->calcCount);
            rows.push_back(std::move(row));
        }
    });
    const QList<QMetaType::Type> declared
        = m_connection->isPostgres() ? QList<QMetaType::Type>() : sqliteDeclaredTypes(m_connection->database(), m_sql);
    const auto typeOf = [&record, &declared](int i) {
        // A declared type is preferred where one is known; otherwise the type the driver reports
        // for the column is used.
        if (i < declared.size() && declared[i] != QMetaType::UnknownType)
            return declared[i];
        return static_cast<QMetaType::Type>(record.field(i).metaType().id());
    };

    QList<Field *> bound;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // A field that already exists is reused, so references held by callers stay valid when the
        // statement is read again.
        Field *field = d->find(name);
        if (field && field->m_kind != FieldKind::Data)
            throw DatabaseError(QStringLiteral("%1: Field '%2' is both a column and a %3 field")
                                    .arg(m_name, name, field->m_kind == FieldKind::Lookup ? "lookup" : "calculated"));
        if (bound.contains(field))
            continue; // a second column of the same name stays hidden, as it would in the statement's first table
        if (!field) {
            d->store.push_back(std::unique_ptr<Field>(
                new Field(this, name, FieldKind::Data, typeOf(i))));
            field = d->store.back().get();
            d->addName(name, field);
        }
        bound << field;
    }
    // Checked before any column index is changed, so a missing declared field leaves the old
    // bindings in place.
    for (const auto &field : d->store) {
        if (field->m_declared && !bound.contains(field.get()))
            throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, field->m_name));
    }
    // Fields whose column has disappeared must not keep an old index into the new rows.
    for (const auto &field : d->store) {
        if (field->m_kind == FieldKind::Data)
            field->m_column = -1;
    }
    for (int i = 0; i < record.count(); ++i) {
        Field *field = d->find(record.fieldName(i));
        // The first column of a name wins: for the columns id, name, id the field id gets index 0
        // and the third column gets no field, though its value stays in the row.
        if (field->m_column >= 0)
            continue;
        field->m_column = i;
        field->m_type = typeOf(i);
    }
    d->dataCount = record.count();
    d->rebuildActive(false);
    // Calculations need the new column indexes and the active list, so they run after both are
    // set; they must also precede the filter and the sort, which may use their results.
    for (const RowPtr &row : rows)
        d->calculate(*this, *row);
    d->rows = std::move(rows);
    ++d->generation;
    d->newRow.reset();
    d->modified = false;
    d->rebuildVisible(*this);
}

// The state changes only after the rows have been loaded, so a failing load leaves the data set
// closed. Listeners are told first, then afterOpen runs, then afterScroll if there is a row to
// stand on.
void DataSet::open()
{
    if (isActive())
        return;
    // A data set whose fields were defined in code and that has no statement starts with no rows;
    // once a statement is set, it is read as usual.
    if (d->definedByCode && m_sql.trimmed().isEmpty()) {
        d->rows.clear();
        d->visible.clear();
    } else {
        loadRows();
    }
    d->cur = d->visible.empty() ? -1 : 0;
    d->bof = true;
    // On an empty result both ends are reached at once, so a loop that runs until eof() does
    // nothing.
    d->eof = d->visible.empty();
    setState(DataSetState::Browse);
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit opened();
    notifyCurrentRow();
    if (afterOpen)
        afterOpen(*this);
    if (!d->visible.empty() && afterScroll)
        afterScroll(*this);
}

// Drops an unfinished edit and the row being added without writing them. The fields stay in the
// store, so references to them outlive the closing.
void DataSet::close()
{
    if (!isActive())
        return;
    d->rows.clear();
    d->visible.clear();
    d->newRow.reset();
    d->buffer = RowData();
    d->modified = false;
    d->cur = -1;
    d->bof = d->eof = true;
    // The lookup hashes still point to the rows just released; the new version keeps them from
    // being used.
    ++d->version;
    ++d->generation;
    setState(DataSetState::Inactive);
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit closed();
}

// Reads the statement again and returns to the same record, found by its key values. The keys are
// the set key fields or else the table's primary key; without them, or when the record is gone,
// the cursor stays at the same position as far as possible.
void DataSet::requery()
{
    checkActive();
    checkBrowseMode();
    QVariantList keyValues;
    QList<Field *> keys;
    const int previous = d->cur;
    if (const RowPtr row = d->currentRow()) {
        QStringList names = m_keyFields;
        if (names.isEmpty() && d->writesToTable(*this) && !tableName().isEmpty()) {
            try {
                names = d->tableInfo(*this).primaryKey;
            } catch (const DatabaseError &) {
                // Not a table (a view of a statement): keep the position instead.
            }
        }
        for (const QString &name : names) {
            Field *field = findField(name);
            if (!field) {
                // A key that is only partly available could match the wrong record, so the search
                // by key is given up altogether.
                keys.clear();
                break;
            }
            keys << field;
            // Copied before loadRows(), which replaces the rows and may bind the fields to other
            // columns.
            keyValues << d->valueIn(*field, *row);
        }
    }
    loadRows();
    // With the cursor at 7 and only 5 rows left, it goes to 4, the last row.
    d->cur = d->visible.empty() ? -1 : std::clamp(previous, 0, int(d->visible.size()) - 1);
    if (!keys.isEmpty()) {
        for (int i = 0; i < int(d->visible.size()); ++i) {
            bool match = true;
            for (int k = 0; k < keys.size() && match; ++k)
                match = sameValue(d->valueIn(*keys[k], *d->visible[i]), keyValues[k], keys[k]->type());
            if (match) {
                d->cur = i;
                break;
            }
        }
    }
    d->bof = d->cur <= 0;
    d->eof = d->visible.empty();
    // Listeners hear of the new rows before the cursor, so the position they receive fits the rows
    // they already know.
    notifyRowsChanged();
    notifyCurrentRow();
    if (afterScroll)
        afterScroll(*this);
}

// ---- navigation ------------------------------------------------------------

void DataSet::scrolled(int previousRow)
{
    Q_UNUSED(previousRow);
    notifyCurrentRow();
    if (afterScroll)
        afterScroll(*this);
}

void DataSet::first()
{
    checkActive();
    // Comes before the position is read, because leaving an edit can change the visible rows.
    checkBrowseMode();
    const RowPtr before = d->currentRow();
    d->cur = d->visible.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->visible.empty();
    // Rows are compared rather than indexes, so afterScroll runs only when a different record has
    // become current.
    if (d->currentRow() != before)
        scrolled(-1);
}

void DataSet::last()
{
    checkActive();
    checkBrowseMode();
    const RowPtr before = d->currentRow();
    // Gives -1 for an empty list, the value that stands for no current row.
    d->cur = int(d->visible.size()) - 1;
    d->eof = true;
    d->bof = d->visible.empty();
    if (d->currentRow() != before)
        scrolled(-1);
}

// Sets eof only when there is no row to move to, not on arriving at the last one. With three rows,
// the third call from the first row leaves the cursor at index 2 and sets eof, so a loop until
// eof() handles the last row too.
void DataSet::next()
{
    checkActive();
    checkBrowseMode();
    if (d->cur + 1 < int(d->visible.size())) {
        ++d->cur;
        d->bof = d->eof = false;
        scrolled(d->cur - 1);
    } else {
        d->eof = true;
    }
}

void DataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (d->cur > 0) {
        --d->cur;
        d->bof = d->eof = false;
        scrolled(d->cur + 1);
    } else {
        // The mirror of next(): bof is set by the attempt to go before the first row.
        d->bof = true;
    }
}

bool DataSet::eof() const
{
    return !isActive() || d->eof;
}

bool DataSet::bof() const
{
    return !isActive() || d->bof;
}

bool DataSet::isEmpty() const
{
    // A row being added is not counted, yet during the insert there is something to show, so the
    // data set is not empty.
    return recordCount() == 0 && m_state != DataSetState::Insert;
}

int DataSet::recordCount() const
{
    if (!isActive())
        return 0;
    // The row being added may already be in the visible list: five shown rows including it give a
    // count of 4.
    const bool newRowShown = d->newRow && d->indexOf(d->newRow.get()) >= 0;
    return int(d->visible.size()) - (newRowShown ? 1 : 0);
}

QVariant DataSet::valueAt(int row, const QString &name) const
{
    // Resolved first, so an unknown name throws even when the data set is closed, while a row out
    // of range merely gives a null value.
    const Field &field = fieldByName(name);
    const RowData *data = isActive() ? d->rowAt(*this, row) : nullptr;
    return data ? d->valueIn(field, *data) : QVariant();
}

int DataSet::recNo() const
{
    // Counts from 0; -1 means closed or without a current row.
    return isActive() ? d->cur : -1;
}

void DataSet::moveTo(int row)
{
    checkActive();
    if (row < 0 || row >= int(d->visible.size()))
        throw DatabaseError(QStringLiteral("%1: row %2 out of range").arg(m_name).arg(row));
    // The row is held, not its index, because leaving the edit below can shift the list: if a new
    // row at index 2 disappears, a target at index 5 is found again at 4.
    const RowPtr target = d->visible[row];
    const RowPtr before = d->currentRow();
    // Moving to the row that is already current returns before checkBrowseMode(), so an edit in
    // progress goes on.
    if (target == before)
        return;
    checkBrowseMode();
    const int index = d->indexOf(target.get());
    if (index < 0)
        return; // the target was the new row that leaving cancelled
    d->cur = index;
    d->bof = d->eof = false;
    if (d->currentRow() != before)
        scrolled(-1);
}

// Goes to the first visible row on which all the given fields match. Without a match the cursor
// stays where it is and false is returned.
bool DataSet::locate(const QStringList &fields, const QVariantList &values, bool caseInsensitive)
{
    checkActive();
    if (fields.size() != values.size())
        throw DatabaseError(QStringLiteral("%1: locate needs one value per field").arg(m_name));
    QList<const Field *> keys;
    // Unknown names throw here, before checkBrowseMode() touches an edit in progress.
    for (const QString &name : fields)
        keys << &fieldByName(name);
    checkBrowseMode();
    for (int i = 0; i < int(d->visible.size()); ++i) {
        const RowData &row = *d->visible[i];
        bool match = true;
        for (int k = 0; k < keys.size() && match; ++k) {
            const QVariant value = d->valueIn(*keys[k], row);
            // Ignoring case applies only to text fields and a wanted value that is not null; all
            // else goes through sameValue().
            if (caseInsensitive && classOf(keys[k]->type()) == ValueClass::Text && !isNullValue(values[k]))
                match = !isNullValue(value)
                    && value.toString().compare(values[k].toString(), Qt::CaseInsensitive) == 0;
            else
                match = sameValue(value, values[k], keys[k]->type());
        }
        if (!match)
            continue;
        const RowPtr before = d->currentRow();
        d->cur = i;
        d->bof = d->eof = false;
        if (d->currentRow() != before)
            scrolled(-1);
        return true;
    }
    return false;
}

bool DataSet::locate(const QString &field, const QVariant &value, bool caseInsensitive)
{
    return locate(QStringList {field}, QVariantList {value}, caseInsensitive);
}

// ---- fields --------------------------------------------------------------

Field &DataSet::fieldByName(const QString &name)
{
    if (Field *field = findField(name))
        return *field;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
}

const Field &DataSet::fieldByName(const QString &name) const
{
    if (const Field *field = findField(name))
        return *field;
    throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
}

// Knows a field in the store only while it is active, so a field whose column is not in the
// current result counts as not found.
Field *DataSet::findField(const QString &name)
{
    Field *field = d->find(name);
    return d->isActiveField(field) ? field : nullptr;
}

const Field *DataSet::findField(const QString &name) const
{
    const Field *field = d->find(name);
    return d->isActiveField(field) ? field : nullptr;
}

QList<Field *> DataSet::fields() const
{
    return d->active;
}

int DataSet::fieldCount() const
{
    return d->active.size();
}

Field &DataSet::field(int index)
{
    if (index < 0 || index >= d->active.size())
        throw DatabaseError(QStringLiteral("%1: field index %2 out of range").arg(m_name).arg(index));
    return *d->active[index];
}

// Declares a field that the statement must deliver: loadRows() throws when no column has its name.
// For a field that already exists only the declaration is added.
Field &DataSet::addDataField(const QString &name)
{
    if (Field *existing = d->find(name)) {
        if (existing->m_kind != FieldKind::Data)
            throw DatabaseError(QStringLiteral("%1: Field '%2' already exists").arg(m_name, name));
        existing->m_declared = true;
        return *existing;
    }
    // An open data set has its columns bound already, so a new name could not get one.
    if (isActive())
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
    d->store.push_back(std::unique_ptr<Field>(new Field(this, name, FieldKind::Data, QMetaType::UnknownType)));
    Field &field = *d->store.back();
    field.m_declared = true;
    d->addName(name, &field);
    d->rebuildActive(true);
    return field;
}

Field &DataSet::addLookupField(const QString &name, const QString &keyField, DataSet *lookupDataSet,
                               const QString &lookupKeyField, const QString &lookupResultField)
{
    if (d->find(name))
        throw DatabaseError(QStringLiteral("%1: Field '%2' already exists").arg(m_name, name));
    // Only the source itself is checked here; the field names are resolved at each read, so the
    // source may still be closed and without fields.
    if (!lookupDataSet)
        throw DatabaseError(QStringLiteral("%1: lookup field '%2' has no lookup data set").arg(m_name, name));
    d->store.push_back(std::unique_ptr<Field>(new Field(this, name, FieldKind::Lookup, QMetaType::UnknownType)));
    Field &field = *d->store.back();
    field.m_keyField = keyField;
    field.m_lookupDataSet = lookupDataSet;
    field.m_lookupKeyField = lookupKeyField;
    field.m_lookupResultField = lookupResultField;
    field.readOnly = true;
    d->addName(name, &field);
    d->rebuildActive(!isActive());
    // The lookup source's rows change the shown values of this data set.
    connect(lookupDataSet, &DataSet::rowsChanged, this, [this] { notifyRowsChanged(); });
    // Opening the source emits opened and not rowsChanged, so it needs a connection of its own.
    connect(lookupDataSet, &DataSet::opened, this, [this] { notifyRowsChanged(); });
    if (isActive())
        notifyRowsChanged();
    return field;
}

Field &DataSet::addCalculatedField(const QString &name, QMetaType::Type type)
{
    if (d->find(name))
        throw DatabaseError(QStringLiteral("%1: Field '%2' already exists").arg(m_name, name));
    d->store.push_back(std::unique_ptr<Field>(new Field(this, name, FieldKind::Calculated, type)));
    Field &field = *d->store.back();
    // The index counts calculated fields only and points into calc, independent of the statement's
    // columns.
    field.m_column = d->calcCount++;
    field.readOnly = true;
    d->addName(name, &field);
    d->rebuildActive(!isActive());
    // Rows already loaded were made with one slot fewer; they and the buffer must grow with
    // calcCount before the handler stores a result.
    for (const RowPtr &row : d->rows)
        row->calc << QVariant();
    d->buffer.calc << QVariant();
    if (isActive()) {
        for (const RowPtr &row : d->rows)
            d->calculate(*this, *row);
        notifyRowsChanged();
    }
    return field;
}

// Gives the data set columns without a statement, numbered by their place in names, and opens it
// empty. Missing entries in types leave the type unknown; an existing data field of the same name
// is reused with the new type.
void DataSet::defineFields(const QStringList &names, const QList<QMetaType::Type> &types)
{
    close();
    for (const auto &field : d->store) {
        if (field->m_kind == FieldKind::Data)
            field->m_column = -1;
    }
    for (int i = 0; i < names.size(); ++i) {
        const QMetaType::Type type = i < types.size() ? types[i] : QMetaType::UnknownType;
        Field *field = d->find(names[i]);
        if (field && field->m_kind != FieldKind::Data)
            throw DatabaseError(QStringLiteral("%1: Field '%2' already exists").arg(m_name, names[i]));
        if (!field) {
            d->store.push_back(std::unique_ptr<Field>(new Field(this, names[i], FieldKind::Data, type)));
            field = d->store.back().get();
            d->addName(names[i], field);
        }
        field->m_type = type;
        field->m_column = i;
    }
    d->dataCount = names.size();
    d->definedByCode = true;
    // open() takes the path without a statement only when this text is blank.
    m_sql.clear();
    d->rebuildActive(false);
    open();
}

// ---- filter and order ------------------------------------------------------

void DataSet::setFilter(std::function<bool(const DataSet &)> filter)
{
    if (isActive())
        checkBrowseMode();
    // On a closed data set the filter is only stored and takes effect with the next load.
    d->filter = std::move(filter);
    if (!isActive())
        return;
    const RowPtr before = d->currentRow();
    d->rebuildVisible(*this);
    // The cursor always returns to the first row, even if the former row still passes the filter.
    d->cur = d->visible.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->visible.empty();
    notifyRowsChanged();
    if (d->currentRow() != before)
        scrolled(-1);
    else
        notifyCurrentRow();
}

void DataSet::clearFilter()
{
    // An empty function is what passesFilter() takes as letting every row through.
    setFilter(nullptr);
}

bool DataSet::filtered() const
{
    return bool(d->filter);
}

// Changes the order but keeps the cursor on the same record, wherever that lands in the new order.
void DataSet::sortBy(const QString &sortText)
{
    if (isActive())
        checkBrowseMode();
    const QString previousText = d->sortText;
    d->sortText = sortText;
    if (!isActive())
        return;
    const RowPtr before = d->currentRow();
    try {
        d->rebuildVisible(*this);
    } catch (...) {
        // A sort text naming an unknown field must not stay behind, or each later rebuild would
        // throw as well.
        d->sortText = previousText;
        throw;
    }
    const int index = before ? d->indexOf(before.get()) : -1;
    d->cur = index >= 0 ? index : (d->visible.empty() ? -1 : 0);
    notifyRowsChanged();
    notifyCurrentRow();
}

QString DataSet::sortText() const
{
    return d->sortText;
}

// ---- controls and signals ----------------------------------------------------

void DataSet::disableControls()
{
    // A counter, so nested pairs work: after two calls, only the second enableControls() releases
    // the signals.
    ++m_controlsDisabled;
}

void DataSet::enableControls()
{
    if (m_controlsDisabled == 0)
        return;
    // Nothing is sent when no signal was held back in the meantime.
    if (--m_controlsDisabled > 0 || !d->signalsHeld)
        return;
    d->signalsHeld = false;
    // The held signals are not repeated one by one; these three make listeners read rows, state
    // and position anew, whatever had happened.
    emit rowsChanged();
    emit stateChanged(m_state);
    emit currentRowChanged(recNo());
}

void DataSet::notifyRowsChanged()
{
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit rowsChanged();
}

void DataSet::notifyRowInserted(int row)
{
    // The row number is not remembered while signals are held, since further changes could make it
    // point elsewhere; the general refresh covers it.
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit rowInserted(row);
}

void DataSet::notifyRowRemoved(int row)
{
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit rowRemoved(row);
}

void DataSet::notifyRowChanged(int row)
{
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit rowChanged(row);
}

void DataSet::notifyCurrentRow()
{
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit currentRowChanged(recNo());
}

void DataSet::setState(DataSetState state)
{
    // Setting the same state again emits nothing, so listeners hear only real changes.
    if (state == m_state)
        return;
    m_state = state;
    if (controlsDisabled())
        d->signalsHeld = true;
    else
        emit stateChanged(state);
}

} // namespace platform
