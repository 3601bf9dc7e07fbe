#pragma once

// The opening balances of an account set (table Initializtion) as the hub
// lists and deletes them: the seven categories, their list statements and
// grid columns, the entry keys.

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace masterdata {

struct OpeningColumn
{
    QString field;
    QString title;
    int width;
    bool quantity = false; // shown with QtyFormat; amounts with MoneyFormat
    bool amount = false;
};

struct OpeningCategory
{
    QString type;        // Initializtion.Type
    QString caption;     // the hub's tree node
    QStringList fields;  // the list statement's columns, in order
    QList<OpeningColumn> columns; // the titled ones, shown in this order
    QString dialogClass; // the entry dialog
    bool ware = false;    // key with a store room, parcels in InitWareBatch
    bool partner = false; // key with a partner as well
};

// In the order of the hub's tree.
const QList<OpeningCategory> &openingCategories();
// The category of that type; nullptr for any other text.
const OpeningCategory *openingCategory(const QString &type);

// The key of an entry within its category; codes a category does not use
// are empty.
struct OpeningKey
{
    QString code;
    QString storeRoomCode;
    QString corpCode;
    bool operator==(const OpeningKey &) const = default;
};

// A code as a statement value: the empty text, never NULL, since the key
// columns hold the empty text where a category has no such code.
inline QString codeText(const QString &code)
{
    return code.isNull() ? QStringLiteral("") : code;
}

// The list of a category: its rows whose ware, store room, partner or
// subject still exists. Bind the category's type as its one value.
// orderText is " ORDER BY " and a column position, optionally " DESC".
QString openingListSql(const OpeningCategory &category, const QString &orderText);
// The order after a click on the title of column position (1 = first):
// ascending, or descending when it was ascending on that column already.
// mark receives "▲" or "▼".
QString nextOpeningOrder(const QString &orderText, int position, QString *mark);

// Deletes the entry and, for a ware category, its parcels; one transaction.
void deleteOpeningEntry(platform::db::Connection &db, const OpeningCategory &category, const OpeningKey &key);

// Opening balances are entered at the head store before activation only.
bool OpeningReadOnly();

} // namespace masterdata
