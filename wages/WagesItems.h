#pragma once

// The wage items: the fixed item columns of Wages, the catalogue that names
// them (ViewField), the items a run chose (WagesField) and the column list
// every wage window builds from them.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wages {

enum class ColumnType { Count, Money, Rate, Text };

// One of the 27 item columns of Wages.
struct ItemColumn
{
    const char *name;
    ColumnType type;
};

// The item columns in the order the entry dataset declares them.
const QList<ItemColumn> &ItemColumns();
std::optional<ColumnType> ItemColumnType(const QString &column);
bool IsNumericColumn(const QString &column);

// The thirteen note and coin columns, largest first, with their values in fen.
struct Denomination
{
    int fen;
    const char *caption;
    const char *column;
};
const QList<Denomination> &Denominations();
std::optional<Denomination> DenominationOfFen(int fen);

struct WageItem
{
    int id = 0;
    QString desc;
    QString field;
    bool numeric = false;
};

QList<WageItem> CatalogueItems(platform::db::Connection &db);
std::optional<WageItem> ItemByDesc(platform::db::Connection &db, const QString &desc);
// The run's items in WagesFieldNum order; numericOnly keeps Formula 1 only.
// Items whose column is no item column of Wages are left out, so nothing
// read from the catalogue reaches a statement unchecked.
QList<WageItem> RunItems(platform::db::Connection &db, int runId, bool numericOnly = false);

// Captions and columns of a handed-over list, entry i of one with entry i
// of the other.
struct ColumnList
{
    QStringList captions;
    QStringList fields;
    int lastIndex() const { return static_cast<int>(fields.size()) - 1; }
};

// Entries 0 to 3 the department and person, then the run's items.
ColumnList RunColumnList(platform::db::Connection &db, int runId);
// Writes a list to ReportCaptions/ReportFields and its last index to
// ReportColumnCount (at most 51 entries).
void HandOverColumns(const ColumnList &list);
// Reads entries from..to of ReportCaptions/ReportFields.
ColumnList HandedOverColumns(int from, int to);

// The rename of an item; a refusal text when the new name is taken by
// another item.
std::optional<QString> RenameWageItem(platform::db::Connection &db, const QString &oldDesc, const QString &newDesc);

} // namespace wages
