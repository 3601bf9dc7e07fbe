#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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
// Both refuse with DatabaseError unless exactly one row is found by `where`
// (null values are matched with IS NULL).
void updateRow(db::Connection &connection, const QString &table, const QList<ColumnValue> &set,
               const QList<ColumnValue> &where);
void deleteRow(db::Connection &connection, const QString &table, const QList<ColumnValue> &where);

} // namespace platform::tablewriter
