#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// The statements a data set sends for its posted, inserted and deleted rows.
// Table and column names come from code and from the database, never from
// a user; they are still checked to be plain identifiers before they become
// SQL text, and every value is bound.
namespace platform::tablewriter {

struct TableInfo
{
    QString name;
    QStringList columns; // as the database spells them
    QStringList primaryKey;
    QStringList identity;
    // Declared length of each text column, by lower-case name.
    QHash<QString, int> textLengths;
    // The database's spelling of each column, by lower-case name: a row of
    // fifty fields looks its columns up for every statement it sends.
    QHash<QString, QString> byLowerName;
    // The same, by each spelling a caller has used.
    mutable QHash<QString, QString> bySpelling;

    bool isEmpty() const { return columns.isEmpty(); }
    // The table's spelling of a column, or empty when it has none of that name.
    QString column(const QString &name) const;
};

struct ColumnValue
{
    QString column;
    QVariant value;
};

bool isPlainIdentifier(const QString &name);
// The first table named after FROM outside parentheses and quotes.
QString firstFromTable(const QString &sql);
// Columns, primary key and identity column of a table or view; throws
// DatabaseError when it has no columns (no such table).
TableInfo readTableInfo(db::Connection &connection, const QString &table);

// Inserts one row and returns the values of returnColumns as stored,
// identity and defaults included.
QVariantList insertRow(db::Connection &connection, const QString &table, const QList<ColumnValue> &values,
                       const QStringList &returnColumns);
// Inserts rows that name the same columns with as few statements as the
// backends' parameter limits allow, and returns for each row, in the order
// given, the values of returnColumns as stored. identityColumn, which must be
// among returnColumns, tells the rows apart: the database numbers the rows of
// one statement in the order they are listed, whatever order RETURNING uses.
std::vector<QVariantList> insertRows(db::Connection &connection, const QString &table, const QStringList &columns,
                                     const std::vector<QVariantList> &rows, const QStringList &returnColumns,
                                     const QString &identityColumn);
// Both refuse with DatabaseError unless exactly one row is found by `where`
// (null values are matched with IS NULL).
void updateRow(db::Connection &connection, const QString &table, const QList<ColumnValue> &set,
               const QList<ColumnValue> &where);
void deleteRow(db::Connection &connection, const QString &table, const QList<ColumnValue> &where);

} // namespace platform::tablewriter
