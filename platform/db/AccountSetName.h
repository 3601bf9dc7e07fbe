#pragma once

#include <QString>

namespace platform::db {

// An account-set name becomes a file name (SQLite) or a database name
// (PostgreSQL), so it is checked before either.
namespace AccountSetName {

// Empty when the name may be used; otherwise why not.
QString problem(const QString &name);
bool isAcceptable(const QString &name);

} // namespace AccountSetName
} // namespace platform::db
