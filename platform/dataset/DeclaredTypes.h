#pragma once

#include <QList>
#include <QMetaType>
#include <QSqlDatabase>
#include <QString>

namespace platform {

// The types that the columns of a statement's result are declared with, for
// SQLite, where the driver reports SMALLINT, BIGINT and DOUBLE PRECISION
// columns as text. A column without a declared type (an expression) is
// UnknownType. Empty for other databases or when the statement cannot be
// prepared.
QList<QMetaType::Type> sqliteDeclaredTypes(QSqlDatabase &database, const QString &sql);

// The type SQLite's own affinity rules give a declared type name.
QMetaType::Type sqliteAffinityType(const QString &declaredType);

} // namespace platform
