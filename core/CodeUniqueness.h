#pragma once

// One check for every coded file and catalogue: a code (and, where the file
// asks for it, a name) belongs to one row only, on edit as on insert.

#include "platform/db/Connection.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

struct UniqueCodeRule
{
    QString table;
    QString codeColumn;
    // The column that names the edited row; the code column when empty.
    QString rowColumn;
    // Rows of one list in a shared table ("InOutType = ?"); empty: the table.
    QString scopeCondition;
    // A second column whose value no other row may hold either (a name).
    QString nameColumn;
};

struct CodeProbe
{
    QString code; // trimmed by the check
    QVariantList scopeValues;
    QString name; // with nameColumn only
    // The edited row's value of rowColumn; invalid for a new record.
    QVariant editedRow;
};

// The first row other than the edited one that holds the code (or the name),
// with the columns asked for; nullopt when there is none.
std::optional<QSqlRecord> OtherCodeHolder(
    platform::db::Connection &db, const UniqueCodeRule &rule, const CodeProbe &probe, const QStringList &columns = {});

inline bool CodeHeldByAnother(platform::db::Connection &db, const UniqueCodeRule &rule, const CodeProbe &probe)
{
    return OtherCodeHolder(db, rule, probe).has_value();
}
