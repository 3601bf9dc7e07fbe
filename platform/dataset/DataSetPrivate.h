#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/dataset/TableWriter.h"

#include <QHash>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

namespace platform {

enum class RowStatus { Unchanged, Inserted, Modified };

struct RowData
{
    QVariantList values; // data fields, by Field::m_column
    QVariantList original; // as read from the database (or as last written)
    QVariantList calc; // calculated fields, by Field::m_column
    RowStatus status = RowStatus::Unchanged;
    bool deleted = false; // removed in batch mode, waiting for updateBatch()
    quint64 seq = 0; // order of the first pending change in batch mode
};
using RowPtr = std::shared_ptr<RowData>;

// What a batch written inside the caller's transaction changed in memory,
// so a rollback of that transaction can make the changes pending again.
struct BatchSnapshot
{
    std::vector<RowPtr> rows; // storage order before the batch
    std::vector<std::pair<RowPtr, RowData>> written; // the pending rows as they were
};

struct DataSet::Private
{
    // Every field this data set ever had, so references outlive close().
    std::vector<std::unique_ptr<Field>> store;
    QHash<QString, Field *> byName; // lower-case name
    mutable QHash<QString, Field *> bySpelling;
    QList<Field *> active; // fields of the open data set, in order
    int dataCount = 0;
    int calcCount = 0;

    std::vector<RowPtr> rows; // order of the statement, deleted rows included
    std::vector<RowPtr> visible; // what navigation sees: filtered, sorted, the new row included
    int cur = -1;
    bool bof = true;
    bool eof = true;

    RowData buffer; // the current row while it is edited or inserted
    RowPtr newRow; // the row being inserted, already in visible at cur
    bool appendNewRow = false;
    bool modified = false;

    // Row read by fields while calculating, filtering or sorting.
    const RowData *readTarget = nullptr;
    RowData *calcTarget = nullptr;

    std::function<bool(const DataSet &)> filter;
    QString sortText;
    quint64 nextSeq = 1;
    quint64 version = 0; // bumped on every change of rows or their values
    quint64 generation = 0; // bumped whenever the rows are read afresh or dropped

    std::optional<tablewriter::TableInfo> table;

    // Lookup index of this data set as a lookup source: key field -> key text -> row.
    mutable QHash<QString, QHash<QString, const RowData *>> lookupIndex;
    mutable quint64 lookupIndexVersion = 0;

    bool definedByCode = false; // fields from defineFields(), rows from code
    RowPtr rowBeforeInsert; // current row when the insert began, for a cancel
    bool signalsHeld = false; // a change happened while controls were disabled

    // Callers name a field the same way every time, so each spelling is
    // lowered once; the events of a bill line look up fields by the thousand.
    Field *find(const QString &name) const
    {
        if (const auto spelled = bySpelling.constFind(name); spelled != bySpelling.constEnd())
            return *spelled;
        Field *field = byName.value(name.toLower());
        if (field)
            bySpelling.insert(name, field);
        return field;
    }
    void addName(const QString &name, Field *field)
    {
        byName.insert(name.toLower(), field);
        bySpelling.clear();
    }
    // Kept on the field: the events of a bill line ask it by the thousand.
    bool isActiveField(const Field *field) const { return field && field->m_active; }

    // The row fields read at this moment.
    const RowData *readRow(const DataSet &owner) const;
    QVariant valueIn(const Field &field, const RowData &row) const;
    QVariant lookupValue(const Field &field, const RowData &row) const;
    const RowData *findLookupRow(const Field &keyField, const QVariant &key) const;

    // The row shown at a position: the edit buffer for the row being edited.
    const RowData *rowAt(const DataSet &owner, int row) const;
    RowData emptyRow() const;
    void calculate(DataSet &owner, RowData &row);
    bool passesFilter(DataSet &owner, const RowData &row);
    void rebuildVisible(DataSet &owner);
    void rebuildActive(bool inactive);
    int indexOf(const RowData *row) const;
    RowPtr currentRow() const;

    // Writing rows to the table.
    bool writesToTable(const DataSet &owner) const;
    const tablewriter::TableInfo &tableInfo(DataSet &owner);
    // The declared length of each text field that has one, found once for
    // all the rows a statement or check walks.
    struct TextLimit
    {
        const Field *field;
        int length;
    };
    std::vector<TextLimit> textLimits(DataSet &owner);
    static void checkTextLengths(const std::vector<TextLimit> &limits, const RowData &row);
    void checkTextLengths(DataSet &owner, const RowData &row);
    // The column of each data field of the table, and whether the database
    // fills it (identities).
    struct ColumnPlan
    {
        const Field *field;
        QString column;
        bool isAuto;
        // Whether a new row names the column: not an identity, not null.
        bool sends(const RowData &row) const;
    };
    std::vector<ColumnPlan> columnPlan(DataSet &owner, const QSet<QString> &autos);
    // The columns a new row names (nulls and identities left to the
    // database) and the fields its stored values come back to.
    struct InsertShape
    {
        QList<tablewriter::ColumnValue> columns;
        QStringList returning;
        QList<const Field *> returnedFields;
    };
    static InsertShape insertShape(const std::vector<ColumnPlan> &plan, const RowData &row);
    static void takeStored(const QList<const Field *> &fields, const QVariantList &stored, RowData &row);
    void writeInsert(DataSet &owner, RowData &row);
    void writeInserts(DataSet &owner, const std::vector<RowData *> &rows);
    void writeUpdate(DataSet &owner, const RowData &row);
    void writeDelete(DataSet &owner, const RowData &row);
    QList<tablewriter::ColumnValue> keyTerms(DataSet &owner, const RowData &row);
    // The key names every column of the table's primary key, so an update
    // or delete by it finds one row at most.
    bool keyFindsOneRow(DataSet &owner, const RowData &row);
    QSet<QString> autoColumns(DataSet &owner);
    void restoreBatch(DataSet &owner, const BatchSnapshot &snapshot);
};

} // namespace platform
