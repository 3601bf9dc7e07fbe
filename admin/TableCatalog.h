#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

// What the data exchange needs to know of a table's columns, read from the
// database's own catalog so that both backends agree.
namespace exchange {

// Logical: a whole-number flag column (admin/LogicalColumns.h).
enum class ColumnKind { Integer, Logical, Decimal, Float, Text };

struct ColumnShape
{
    QString name; // as the schema spells it ("PersonnelCode")
    QString catalogName; // as the catalog reports it, used in statements
    ColumnKind kind = ColumnKind::Text;
    int width = 0; // most GBK bytes of a text column; 0 unlimited
    bool notNull = false;
    bool identity = false;
    std::optional<QVariant> defaultValue; // a constant default, if any
};

struct TableShape
{
    QString name; // as the catalog reports it
    QList<ColumnShape> columns;
    QStringList primaryKey; // catalog names

    const ColumnShape *column(const QString &name) const; // any letter case
    bool hasColumn(const QString &name) const { return column(name) != nullptr; }
};

// The table's columns, or nullopt when the account set has no such table.
// Only plain identifiers are looked up.
std::optional<TableShape> readTableShape(platform::db::Connection &db, const QString &table);

// The spelling of a column in the account-set schema, for a catalog that
// folds names to lower case; the name itself when the schema lacks it.
QString schemaSpelling(const QString &table, const QString &column);

} // namespace exchange
