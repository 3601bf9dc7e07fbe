/*
 * Carries edited rows from a working buffer into the data set's row list and, when there is a
 * table, into the database. An edit fills the buffer from the current row, and posting builds a
 * finished copy that replaces the row once any statement has succeeded, so an exception before
 * that leaves the row untouched. In batch mode posting and removing just mark rows with a status
 * and a sequence number, and updateBatch() later replays them in that order through the same
 * insert, update and delete writers. New rows sit in the visible list from the start but join the
 * stored list when posted.
 */
#include "platform/dataset/DataSetPrivate.h"
#include "platform/dataset/FieldValues.h"

#include "platform/app/AppError.h"

#include <QPointer>

#include <algorithm>

namespace platform {

using namespace fieldvalues;
using tablewriter::ColumnValue;

// ---- writing to the table --------------------------------------------------

bool DataSet::Private::writesToTable(const DataSet &owner) const
{
    // A data set filled by code without a table keeps its rows in memory.
    if (!owner.m_connection)
        return false;
    // A statement alone is enough, because tableName() can then supply its first FROM table;
    // tableInfo() throws if no name comes of it.
    return !owner.m_tableName.isEmpty() || !owner.m_sql.trimmed().isEmpty();
}

// Describes the table being written, reading it once and keeping it. The connection is
// dereferenced without a check, so writers first make sure that writesToTable() holds. The
// reference stays good as long as the table name does, which lets callers hold it across the other
// helpers.
const tablewriter::TableInfo &DataSet::Private::tableInfo(DataSet &owner)
{
    const QString name = owner.tableName();
    if (name.isEmpty())
        throw DatabaseError(QStringLiteral("%1: no table to write the rows to").arg(owner.m_name));
    // Names differing just in letter case count as the same table, so they cause no second read.
    if (!table || table->name.compare(name, Qt::CaseInsensitive) != 0)
        table = tablewriter::readTableInfo(*owner.m_connection, name);
    return *table;
}

// Names are lowered here, so every lookup in the returned set must lower its column name too. Auto
// fields set by code replace the identity columns rather than adding to them.
QSet<QString> DataSet::Private::autoColumns(DataSet &owner)
{
    const QStringList names = owner.m_autoFields.isEmpty() ? tableInfo(owner).identity : owner.m_autoFields;
    QSet<QString> columns;
    for (const QString &name : names)
        columns.insert(name.toLower());
    return columns;
}

// Builds the conditions that find a row for an update or delete. The values come from the original
// row, not the edited one: if key 5 was changed to 7, the stored row must still be looked up as 5.
QList<ColumnValue> DataSet::Private::keyTerms(DataSet &owner, const RowData &row)
{
    const tablewriter::TableInfo &info = tableInfo(owner);
    QList<const Field *> keys;
    if (!owner.m_keyFields.isEmpty()) {
        for (const QString &name : owner.m_keyFields) {
            const Field *field = find(name);
            if (!field || field->m_kind != FieldKind::Data || field->m_column < 0 || info.column(name).isEmpty())
                throw DatabaseError(
                    QStringLiteral("%1: key field '%2' is not a column of %3").arg(owner.m_name, name, info.name));
            keys << field;
        }
    } else {
        for (const QString &column : info.primaryKey) {
            const Field *field = find(column);
            if (!field || field->m_kind != FieldKind::Data || field->m_column < 0) {
                // Part of a primary key could match several rows, so one column absent from the
                // data fields discards the whole key and the search falls back to all original
                // values.
                keys.clear();
                break;
            }
            keys << field;
        }
        if (keys.isEmpty()) {
            // Columns that belong to other tables are skipped because info.column() is empty for
            // them, and byte values are left out of the comparison.
            for (const Field *field : active) {
                if (field->m_kind == FieldKind::Data && field->m_column >= 0 && !info.column(field->m_name).isEmpty()
                    && classOf(field->m_type) != ValueClass::Bytes)
                    keys << field;
            }
        }
    }
    QList<ColumnValue> terms;
    for (const Field *field : keys)
        terms << ColumnValue { info.column(field->m_name), row.original.value(field->m_column) };
    return terms;
}

// Tells whether the terms from keyTerms() cover the whole primary key. With a primary key of
// OrderNo and LineNo but key fields naming just OrderNo, the result is false and writePost() wraps
// the update in a transaction.
bool DataSet::Private::keyFindsOneRow(DataSet &owner, const RowData &row)
{
    const tablewriter::TableInfo &info = tableInfo(owner);
    if (info.primaryKey.isEmpty())
        return false;
    QSet<QString> named;
    for (const ColumnValue &term : keyTerms(owner, row))
        named.insert(term.column.toLower());
    return std::all_of(info.primaryKey.begin(), info.primaryKey.end(),
        [&named](const QString &column) { return named.contains(column.toLower()); });
}

// Pairs the active data fields with their declared lengths. Collected apart from the check so that
// a batch can do it once and reuse it for each row; the entries point at the fields themselves.
std::vector<DataSet::Private::TextLimit> DataSet::Private::textLimits(DataSet &owner)
{
    const tablewriter::TableInfo &info = tableInfo(owner);
    std::vector<TextLimit> limits;
    if (info.textLengths.isEmpty())
        return limits;
    for (const Field *field : active) {
        if (field->m_kind != FieldKind::Data || field->m_column < 0)
            continue;
        const auto length = info.textLengths.constFind(field->m_name.toLower());
        if (length != info.textLengths.constEnd())
            limits.push_back({ field, *length });
    }
    return limits;
}

void DataSet::Private::checkTextLengths(const std::vector<TextLimit> &limits, const RowData &row)
{
    for (const TextLimit &limit : limits) {
        const Field *field = limit.field;
        const QVariant &value = row.values[field->m_column];
        // A stored text is left as it is, whatever its length.
        if (value.typeId() != QMetaType::QString || value == row.original.value(field->m_column))
            continue;
        // The length is measured after unstorable characters are dropped: with a limit of 10, a
        // text of 12 characters of which 2 are unstorable passes.
        if (db::withoutUnstorableChars(value.toString()).size() > limit.length)
            throw DatabaseError(
                QStringLiteral("“%1”的内容过长，最多%2个字符！").arg(field->displayName()).arg(limit.length));
    }
}

void DataSet::Private::checkTextLengths(DataSet &owner, const RowData &row)
{
    checkTextLengths(textLimits(owner), row);
}

// Lists the data fields that are columns of the written table. Auto columns stay in the plan,
// flagged, because they are not sent but still have to be read back.
std::vector<DataSet::Private::ColumnPlan> DataSet::Private::columnPlan(DataSet &owner, const QSet<QString> &autos)
{
    const tablewriter::TableInfo &info = tableInfo(owner);
    std::vector<ColumnPlan> plan;
    for (const Field *field : active) {
        if (field->m_kind != FieldKind::Data || field->m_column < 0)
            continue;
        const QString column = info.column(field->m_name);
        if (!column.isEmpty())
            plan.push_back({ field, column, autos.contains(column.toLower()) });
    }
    return plan;
}

// A null in a new row is left out of the statement, so the column's default applies. An update
// differs: writeUpdate() does send a null when it replaces a value.
bool DataSet::Private::ColumnPlan::sends(const RowData &row) const
{
    return !isAuto && !isNullValue(row.values[field->m_column]);
}

// Both returning lists are filled in the same step and must keep the same order, since
// takeStored() matches values to fields by position.
DataSet::Private::InsertShape DataSet::Private::insertShape(const std::vector<ColumnPlan> &plan, const RowData &row)
{
    InsertShape shape;
    for (const ColumnPlan &entry : plan) {
        shape.returning << entry.column;
        shape.returnedFields << entry.field;
        if (entry.sends(row))
            shape.columns << ColumnValue { entry.column, row.values[entry.field->m_column] };
    }
    return shape;
}

// Copies what the database stored back into the row, by position. If fewer values than fields come
// back, the remaining fields keep what they had.
void DataSet::Private::takeStored(const QList<const Field *> &fields, const QVariantList &stored, RowData &row)
{
    for (int i = 0; i < stored.size() && i < fields.size(); ++i)
        row.values[fields[i]->m_column] = stored[i];
}

// Inserts one row and then takes over every returned column, so generated numbers and column
// defaults show up in the row without a second query.
void DataSet::Private::writeInsert(DataSet &owner, RowData &row)
{
    checkTextLengths(owner, row);
    const InsertShape shape = insertShape(columnPlan(owner, autoColumns(owner)), row);
    takeStored(shape.returnedFields,
        tablewriter::insertRow(*owner.m_connection, tableInfo(owner).name, shape.columns, shape.returning), row);
}

// Inserts rows in the given order, sharing a statement among neighbours that send the same
// columns. The rows are changed in place as each run succeeds, so a caller that needs all or
// nothing passes copies and wraps the call in a transaction, as updateBatch() does.
void DataSet::Private::writeInserts(DataSet &owner, const std::vector<RowData *> &rows)
{
    const tablewriter::TableInfo &info = tableInfo(owner);
    // Rows are told apart after a shared statement by the one number the
    // database gives each of them; without it every row goes alone.
    const QString identity = info.identity.size() == 1 ? info.column(info.identity.front()) : QString();
    const QSet<QString> autos = autoColumns(owner);
    // Code may have named other auto fields, in which case the identity column would be sent like
    // any other and is not relied on to tell the rows apart. An empty list also ends here, without
    // a statement.
    if (rows.size() < 2 || identity.isEmpty() || !autos.contains(identity.toLower())) {
        for (RowData *row : rows)
            writeInsert(owner, *row);
        return;
    }
    // The columns and limits are the same for every row; only which columns
    // a row sends depends on its values.
    const std::vector<ColumnPlan> plan = columnPlan(owner, autos);
    const std::vector<TextLimit> limits = textLimits(owner);
    QStringList returning;
    QList<const Field *> returnedFields;
    for (const ColumnPlan &entry : plan) {
        returning << entry.column;
        returnedFields << entry.field;
    }
    const auto sameColumns = [&plan](const RowData &a, const RowData &b) {
        return std::all_of(
            plan.begin(), plan.end(), [&](const ColumnPlan &entry) { return entry.sends(a) == entry.sends(b); });
    };
    size_t first = 0;
    while (first < rows.size()) {
        checkTextLengths(limits, *rows[first]);
        // A run of rows that name the same columns (a null is left to the
        // column's default, so a row with other nulls starts a run of its own).
        size_t last = first + 1;
        // For rows with Name and Note of (A, null), (B, null), (C, x), the first run stops at last
        // = 2 and covers A and B; C then starts a run of its own.
        for (; last < rows.size(); ++last) {
            checkTextLengths(limits, *rows[last]);
            if (!sameColumns(*rows[first], *rows[last]))
                break;
        }
        std::vector<const ColumnPlan *> sent;
        for (const ColumnPlan &entry : plan) {
            if (entry.sends(*rows[first]))
                sent.push_back(&entry);
        }
        // A row of nothing but nulls and auto columns has no column list to share, and without the
        // identity among the returned columns the results could not be matched to rows; both cases
        // go row by row.
        if (sent.empty() || !returning.contains(identity)) {
            for (size_t r = first; r < last; ++r)
                writeInsert(owner, *rows[r]);
        } else {
            QStringList columns;
            for (const ColumnPlan *entry : sent)
                columns << entry->column;
            std::vector<QVariantList> values;
            values.reserve(last - first);
            for (size_t r = first; r < last; ++r) {
                QVariantList rowValues;
                rowValues.reserve(qsizetype(sent.size()));
                for (const ColumnPlan *entry : sent)
                    rowValues << rows[r]->values[entry->field->m_column];
                values.push_back(std::move(rowValues));
            }
            const std::vector<QVariantList> stored
                = tablewriter::insertRows(*owner.m_connection, info.name, columns, values, returning, identity);
            // Expects one result per row, in the order the values were given: in a run starting at
            // row 4, row 5 takes stored[1].
            for (size_t r = first; r < last; ++r)
                takeStored(returnedFields, stored[r - first], *rows[r]);
        }
        first = last;
    }
}

// Sends just the columns whose value differs from the original, and no statement at all when none
// does. A row edited and then set back by hand therefore costs nothing, even if it is still marked
// as modified.
void DataSet::Private::writeUpdate(DataSet &owner, const RowData &row)
{
    checkTextLengths(owner, row);
    const tablewriter::TableInfo &info = tableInfo(owner);
    const QSet<QString> autos = autoColumns(owner);
    QList<ColumnValue> changed;
    for (const Field *field : active) {
        if (field->m_kind != FieldKind::Data || field->m_column < 0)
            continue;
        const QString column = info.column(field->m_name);
        if (column.isEmpty() || autos.contains(column.toLower()))
            continue;
        const QVariant &value = row.values[field->m_column];
        if (!sameValue(value, row.original.value(field->m_column), field->m_type))
            changed << ColumnValue { column, value };
    }
    if (changed.isEmpty())
        return;
    tablewriter::updateRow(*owner.m_connection, info.name, changed, keyTerms(owner, row));
}

void DataSet::Private::writeDelete(DataSet &owner, const RowData &row)
{
    const tablewriter::TableInfo &info = tableInfo(owner);
    tablewriter::deleteRow(*owner.m_connection, info.name, keyTerms(owner, row));
}

// ---- edit cycle --------------------------------------------------------------

void DataSet::checkBrowseMode()
{
    if (!isEditing())
        return;
    // post() can throw, for a refused event or a missing value, and the caller's action then stops
    // with the row still being edited.
    if (d->modified)
        post();
    else
        cancel();
}

// Puts an empty row on show and starts insert state. The row goes into the visible list and newRow
// but not into the stored rows, which writePost() does later, so dropping it needs no cleanup
// there.
void DataSet::beginNewRow(bool appendAtEnd)
{
    checkActive();
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    auto row = std::make_shared<RowData>(d->emptyRow());
    row->status = RowStatus::Inserted;
    // Remembered so that dropNewRow() can return to the row the user came from, even after an
    // append moved the position to the end.
    d->rowBeforeInsert = d->currentRow();
    // With 5 rows and the current one at 2, an insert takes position 2 and pushes the old row to
    // 3, while an append takes position 5. An empty data set has no current row, so both use the
    // end.
    const int position = appendAtEnd || d->cur < 0 ? int(d->visible.size()) : d->cur;
    d->visible.insert(d->visible.begin() + position, row);
    d->newRow = row;
    d->appendNewRow = appendAtEnd;
    d->cur = position;
    d->buffer = *row;
    d->modified = false;
    d->bof = d->eof = false;
    setState(DataSetState::Insert);
    notifyRowInserted(position);
    notifyCurrentRow();
    try {
        d->calculate(*this, d->buffer);
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        // The event may have posted or cancelled the row itself before throwing, and then there is
        // no new row left to drop.
        if (m_state == DataSetState::Insert)
            dropNewRow();
        throw;
    }
    // Defaults of the new-record event do not count as the user's changes.
    d->modified = false;
    notifyRowChanged(d->cur);
    if (afterScroll)
        afterScroll(*this);
}

// Takes the unposted row off the list and goes back to the earlier row. The index has to be found
// before newRow is released.
void DataSet::dropNewRow()
{
    const int index = d->indexOf(d->newRow.get());
    d->newRow.reset();
    d->buffer = RowData();
    d->modified = false;
    setState(DataSetState::Browse);
    if (index >= 0) {
        d->visible.erase(d->visible.begin() + index);
        notifyRowRemoved(index);
    }
    // Looked up after the erase, because rows behind the new one have moved up by one. If the
    // earlier row is no longer visible, the row now at the freed position is used, or the last
    // one, or -1 when none is left.
    const int back = d->rowBeforeInsert ? d->indexOf(d->rowBeforeInsert.get()) : -1;
    d->rowBeforeInsert.reset();
    d->cur = back >= 0 ? back : std::min(index, int(d->visible.size()) - 1);
    d->bof = d->cur <= 0;
    d->eof = d->visible.empty();
    notifyCurrentRow();
}

void DataSet::append()
{
    beginNewRow(true);
}

void DataSet::insert()
{
    beginNewRow(false);
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (d->visible.empty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    // The edit works on a copy. The visible row keeps its values until writePost() replaces it,
    // which is why cancel() can simply throw the buffer away.
    d->buffer = *d->visible[d->cur];
    d->modified = false;
    setState(DataSetState::Edit);
}

void DataSet::post()
{
    checkActive();
    if (!isEditing())
        return;
    if (beforePost)
        beforePost(*this);
    // The event may have posted or cancelled the row itself, leaving nothing to write.
    if (!isEditing())
        return;
    // Checked after beforePost, so that the event can still fill in required values.
    for (const Field *field : d->active) {
        if (field->m_kind == FieldKind::Data && field->required && field->m_column >= 0
            && isNullValue(d->buffer.values[field->m_column]))
            throw DatabaseError(QStringLiteral("Field '%1' must have a value").arg(field->displayName()));
    }
    // Must come before the change to browse state: writePost() reads the state to tell an insert
    // from an update, and an exception from a failed write has to leave the row in that state.
    writePost();
    setState(DataSetState::Browse);
    notifyRowChanged(d->cur);
    if (afterPost)
        afterPost(*this);
}

// Turns the buffer into the finished row. It works on a copy that carries the stored row's
// original values, status and sequence number, and assigns it to the row after any database write.
void DataSet::writePost()
{
    const bool inserting = m_state == DataSetState::Insert;
    const RowPtr row = d->currentRow();
    RowData posted = d->buffer;
    posted.original = row->original;
    posted.status = row->status;
    posted.seq = row->seq;
    posted.deleted = false;
    if (!m_batchMode && d->writesToTable(*this)) {
        // Written first: a refusal by the database leaves the row being
        // edited. One statement needs no transaction of its own, unless it is
        // an update whose key may find more than one row: the transaction
        // undoes that.
        std::optional<db::Transaction> transaction;
        if (!inserting && !d->keyFindsOneRow(*this, posted))
            transaction.emplace(*m_connection);
        if (inserting)
            d->writeInsert(*this, posted);
        else
            d->writeUpdate(*this, posted);
        if (transaction)
            transaction->commit();
        // The written values become the new originals, so the next update or delete looks the row
        // up by what the table now holds.
        posted.original = posted.values;
        posted.status = RowStatus::Unchanged;
    } else if (m_batchMode) {
        if (inserting) {
            posted.status = RowStatus::Inserted;
            // The sequence number fixes the row's place in updateBatch(). A row that is already
            // inserted or modified keeps its number through later edits, so it is written in the
            // place of its first change.
            posted.seq = d->nextSeq++;
        } else if (posted.status == RowStatus::Unchanged) {
            bool differs = false;
            for (const Field *field : d->active) {
                if (field->m_kind == FieldKind::Data && field->m_column >= 0
                    && !sameValue(
                        posted.values[field->m_column], posted.original.value(field->m_column), field->m_type))
                    differs = true;
            }
            if (differs) {
                posted.status = RowStatus::Modified;
                posted.seq = d->nextSeq++;
            }
        }
    } else {
        posted.original = posted.values;
        posted.status = RowStatus::Unchanged;
    }
    // Runs after the write so that calculated fields see numbers and defaults filled in by the
    // database.
    d->calculate(*this, posted);
    *row = std::move(posted);
    if (inserting) {
        if (d->appendNewRow) {
            d->rows.push_back(row);
        } else {
            const int index = d->indexOf(row.get());
            // An inserted row is stored before the row that follows it on screen. With A and D
            // visible and B hidden between them, a row inserted before D is stored as A, B, new,
            // D.
            const RowPtr following = index + 1 < int(d->visible.size()) ? d->visible[index + 1] : RowPtr();
            d->rows.insert(following ? std::find(d->rows.begin(), d->rows.end(), following) : d->rows.end(), row);
        }
        d->newRow.reset();
        d->rowBeforeInsert.reset();
    }
    d->buffer = RowData();
    d->modified = false;
    ++d->version;
}

void DataSet::cancel()
{
    checkActive();
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    if (m_state == DataSetState::Insert) {
        dropNewRow();
        return;
    }
    d->buffer = RowData();
    d->modified = false;
    setState(DataSetState::Browse);
    notifyRowChanged(d->cur);
}

void DataSet::remove()
{
    checkActive();
    if (m_state == DataSetState::Insert) {
        cancel();
        return;
    }
    const RowPtr row = d->currentRow();
    if (!row)
        throw DatabaseError(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(m_name));
    if (beforeDelete)
        beforeDelete(*this);
    // Relies on the row being in the stored list, which holds because a row still being inserted
    // was turned away above.
    const auto eraseStored = [this, &row] { d->rows.erase(std::find(d->rows.begin(), d->rows.end(), row)); };
    if (m_batchMode) {
        // The database has never seen this row, so forgetting it is enough. Other rows stay in the
        // stored list marked as deleted, for updateBatch() to delete or cancelBatch() to bring
        // back.
        if (row->status == RowStatus::Inserted) {
            eraseStored();
        } else {
            row->deleted = true;
            row->seq = d->nextSeq++;
        }
    } else {
        if (d->writesToTable(*this)) {
            // An exception from the delete leaves before the commit and before the row is erased,
            // so it stays in the list.
            db::Transaction transaction(*m_connection);
            d->writeDelete(*this, *row);
            transaction.commit();
        }
        eraseStored();
    }
    const int index = d->cur;
    d->visible.erase(d->visible.begin() + index);
    d->buffer = RowData();
    d->modified = false;
    setState(DataSetState::Browse);
    const int count = int(d->visible.size());
    // The following row moves into the freed position. Deleting the last of 3 rows gives index 2
    // and count 2, so row 1 becomes current and eof is set, which lets a loop that deletes until
    // eof() end.
    d->cur = count == 0 ? -1 : std::min(index, count - 1);
    d->bof = d->cur <= 0;
    d->eof = index >= count;
    ++d->version;
    notifyRowRemoved(index);
    notifyCurrentRow();
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

bool DataSet::modified() const
{
    return isEditing() && d->modified;
}

// ---- batch -------------------------------------------------------------------

void DataSet::updateBatch()
{
    checkActive();
    checkBrowseMode();
    std::vector<RowPtr> pending;
    for (const RowPtr &row : d->rows) {
        if (row->deleted || row->status != RowStatus::Unchanged)
            pending.push_back(row);
    }
    if (pending.empty())
        return;
    std::stable_sort(pending.begin(), pending.end(), [](const RowPtr &a, const RowPtr &b) { return a->seq < b->seq; });
    // Rows take their stored values only once every statement went through.
    std::vector<std::pair<RowPtr, QVariantList>> inserted;
    // Asked before this method opens its own transaction, which would otherwise be taken for the
    // caller's.
    const bool joined = d->writesToTable(*this) && m_connection->inTransaction();
    BatchSnapshot snapshot;
    // Keeps the full row list and a copy of each pending row as it stands, because the steps below
    // erase deleted rows and overwrite the originals that a later retry needs.
    if (joined) {
        snapshot.rows = d->rows;
        for (const RowPtr &row : pending)
            snapshot.written.emplace_back(row, *row);
    }
    if (d->writesToTable(*this)) {
        db::Transaction transaction(*m_connection);
        // Consecutive new rows go out together, in the order they were made.
        std::vector<RowData> written;
        const auto flushInserts = [&] {
            std::vector<RowData *> rows;
            for (RowData &row : written)
                rows.push_back(&row);
            d->writeInserts(*this, rows);
            // The rows being flushed are the newest entries of inserted. For new A, new B, changed
            // C, new D, the first flush starts at 0 and the one for D at 3 - 1 = 2.
            const size_t first = inserted.size() - written.size();
            for (size_t i = 0; i < written.size(); ++i)
                inserted[first + i].second = written[i].values;
            written.clear();
        };
        for (const RowPtr &row : pending) {
            if (!row->deleted && row->status == RowStatus::Inserted) {
                written.push_back(*row);
                inserted.emplace_back(row, QVariantList());
                continue;
            }
            // New rows made before this change must reach the table first, since the change may
            // depend on them.
            flushInserts();
            if (row->deleted)
                d->writeDelete(*this, *row);
            else
                d->writeUpdate(*this, *row);
        }
        flushInserts();
        transaction.commit();
    }
    for (auto &[row, values] : inserted)
        row->values = values;
    for (const RowPtr &row : pending) {
        if (row->deleted)
            continue;
        row->original = row->values;
        row->status = RowStatus::Unchanged;
        row->seq = 0;
        d->calculate(*this, *row);
    }
    d->rows.erase(
        std::remove_if(d->rows.begin(), d->rows.end(), [](const RowPtr &row) { return row->deleted; }), d->rows.end());
    ++d->version;
    if (joined) {
        // Written inside the caller's transaction: should it roll back, the
        // rows are pending again and a second updateBatch() sends them anew.
        QPointer<DataSet> self(this);
        // The callback can run long after this call, so it restores nothing if the data set is
        // gone, closed or of another generation than the snapshot's rows.
        const quint64 generation = d->generation;
        m_connection->onTransactionEnd([self, generation, snapshot = std::move(snapshot)](bool committed) {
            if (committed || !self || !self->isActive() || self->d->generation != generation)
                return;
            try {
                self->d->restoreBatch(*self, snapshot);
            } catch (...) {
                // Runs while the transaction unwinds; a failing event must not end the program.
            }
        });
    }
    notifyRowsChanged();
    notifyCurrentRow();
}

// Makes the rows of a rolled back batch pending again while keeping what was done since. It
// changes the same row objects the data set already holds, so the current row can be found again
// afterwards.
void DataSet::Private::restoreBatch(DataSet &owner, const BatchSnapshot &snapshot)
{
    std::vector<RowPtr> restored = snapshot.rows;
    for (const RowPtr &row : rows) {
        if (std::find(restored.begin(), restored.end(), row) == restored.end())
            restored.push_back(row); // added after the batch
    }
    for (const auto &[row, before] : snapshot.written) {
        // A row untouched since the batch gets its old copy back whole. One changed since keeps
        // its newer values and takes just the old original and sequence number.
        const bool changedSince = !before.deleted && (row->deleted || row->status != RowStatus::Unchanged);
        if (!changedSince) {
            *row = before;
            continue;
        }
        row->original = before.original;
        row->seq = before.seq;
        // The rollback also undid this row's insert, so there is no stored row to update and it
        // must count as new again.
        if (before.status == RowStatus::Inserted)
            row->status = RowStatus::Inserted;
        else if (!row->deleted)
            row->status = RowStatus::Modified;
    }
    rows = std::move(restored);
    const RowPtr current = currentRow();
    // Both positions depend on the visible list, so they are taken before it is rebuilt. A row
    // being inserted is not in the stored rows and has to be put back by hand, at the end if its
    // old position is now too high.
    const int newRowIndex = newRow ? indexOf(newRow.get()) : -1;
    rebuildVisible(owner);
    if (newRow)
        visible.insert(visible.begin() + std::clamp(newRowIndex, 0, int(visible.size())), newRow);
    const int index = current ? indexOf(current.get()) : -1;
    cur = index >= 0 ? index : (visible.empty() ? -1 : 0);
    bof = cur <= 0;
    eof = visible.empty();
    owner.notifyRowsChanged();
    owner.notifyCurrentRow();
}

void DataSet::checkPendingRows()
{
    checkActive();
    // Posts a changed row first, so that its text is checked along with the others.
    checkBrowseMode();
    if (!d->writesToTable(*this))
        return;
    const std::vector<Private::TextLimit> limits = d->textLimits(*this);
    for (const RowPtr &row : d->rows) {
        // Rows marked as deleted are passed over because their texts will not be written.
        if (!row->deleted && row->status != RowStatus::Unchanged)
            d->checkTextLengths(limits, *row);
    }
}

int DataSet::textLength(const QString &column)
{
    return d->tableInfo(*this).textLengths.value(column.toLower(), 0);
}

void DataSet::cancelBatch()
{
    checkActive();
    // Cancels instead of calling checkBrowseMode(), which could post the edit, running its events
    // and checks for values about to be thrown away.
    if (isEditing())
        cancel();
    // Holding the row keeps it alive for the lookup below. If it was a new row it is gone from the
    // list, and the first row becomes current, or -1 when no row is visible.
    const RowPtr before = d->currentRow();
    d->rows.erase(std::remove_if(d->rows.begin(), d->rows.end(),
                      [](const RowPtr &row) { return row->status == RowStatus::Inserted; }),
        d->rows.end());
    for (const RowPtr &row : d->rows) {
        if (row->status == RowStatus::Unchanged && !row->deleted)
            continue;
        row->values = row->original;
        row->status = RowStatus::Unchanged;
        row->deleted = false;
        row->seq = 0;
        d->calculate(*this, *row);
    }
    d->rebuildVisible(*this);
    const int index = before ? d->indexOf(before.get()) : -1;
    d->cur = index >= 0 ? index : (d->visible.empty() ? -1 : 0);
    d->bof = d->cur <= 0;
    d->eof = d->visible.empty();
    notifyRowsChanged();
    notifyCurrentRow();
}

// Counts posted and removed rows; an edit still in the buffer is not pending until it is posted.
bool DataSet::hasPendingChanges() const
{
    return std::any_of(d->rows.begin(), d->rows.end(),
        [](const RowPtr &row) { return row->deleted || row->status != RowStatus::Unchanged; });
}

} // namespace platform
