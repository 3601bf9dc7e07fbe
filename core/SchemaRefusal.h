#pragma once

#include "platform/db/Connection.h"

#include <QString>

#include <optional>

// Why the business program cannot work in an account set whose schema
// version is not its own (stored against build); none when they agree.
std::optional<QString> SchemaVersionRefusal(const QString &accountSet, int stored, int build);
// The refusal for the set on connection, read before anything is written.
std::optional<QString> SchemaVersionRefusal(platform::db::Connection &connection, const QString &accountSet);
