#pragma once

// Drug incompatibility records: a reason and the wares that must not be sold
// together. The record dialog edits a work copy of the record's wares.

#include "platform/db/Connection.h"

#include <QString>

namespace retail {

// The number a new record would get: the largest Item + 1, 1 for the first.
int NextTabooItem(platform::db::Connection &db);

// A work copy of TabooList holding the wares of record item (none for 0).
QString CreateTabooWorkTable(platform::db::Connection &db, int item);
void RefillTabooWorkTable(platform::db::Connection &db, const QString &workTable, int item);
void DropTabooWorkTable(platform::db::Connection &db, const QString &workTable);

enum class TabooSaveMode { New, Edit };
// Saves the record from the reason and the work table's wares in one
// transaction; a new record takes its number inside it. Returns the saved
// record's number, or 0 when the edited record no longer exists.
int SaveTaboo(
    platform::db::Connection &db, TabooSaveMode mode, int item, const QString &content, const QString &workTable);
// Deletes a record and its wares in one transaction.
void DeleteTaboo(platform::db::Connection &db, int item);
// "code name," for each ware of the work table, in code order.
QString TabooWareListText(platform::db::Connection &db, const QString &workTable);

} // namespace retail
