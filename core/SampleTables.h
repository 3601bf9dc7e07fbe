#pragma once

#include "platform/db/Dialect.h"

#include <QString>

// The CREATE TABLE statement of an account-set table as the sample schema
// defines it, with its placeholders expanded for the backend: the template
// of a window's work copy of that table. Empty when no sample file has it.
QString SampleTableDefinition(const platform::db::Dialect &dialect, const QString &table);
