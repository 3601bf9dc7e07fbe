#pragma once

// The account set's own definition of a table, as its schema files write it:
// what a window copies when it needs a private table shaped like a real one.

#include <QString>

// The CREATE TABLE statement of table in the account-set schema (placeholders
// such as "@IDENTITY@" left in); empty when the schema has no such table.
// The name is matched whole and in any letter case.
QString TableDefinitionText(const QString &table);
