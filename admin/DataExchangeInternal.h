#pragma once

#include "admin/DataExchange.h"
#include "admin/TableCatalog.h"

#include <QVariantList>

// What export and import share beyond the public interface.
namespace exchange {

// A ".txt" file named by its full path; nothing else is read or written.
bool IsUsableFileName(const QString &fileName);
bool IsPersonnel(const TableShape &shape);

// The rows a file covers: the period of a period table, and for the import
// never the set's own administrator.
struct RowScope
{
    QString where;
    QVariantList params;
};
RowScope RowScopeOf(const TableShape &shape, bool period, const QDate &start, const QDate &end, bool keepAdministrator);

// The table's shape, or nullopt after the message that refuses it.
std::optional<TableShape> UsableShape(platform::db::Connection &db, const ExchangeTable &table, const Prompts &prompts);

} // namespace exchange
