#pragma once

// The catalogue of asset kinds (FixedList) that cards refer to.

#include "platform/db/Connection.h"

#include <QString>

#include <optional>

namespace wages {

struct CatalogueEntry
{
    QString code;
    QString name;
    QString methodText;
    int useAge = 0;
    QString fixedAccount;
    QString clearAccount;
};

enum class CatalogueField { Code, Name, Method, FixedAccount, ClearAccount };

struct CatalogueRefusal
{
    QString message;
    CatalogueField field;
};

// The checks of a save in their order; an edited entry (editingId, 0 for a
// new one) may keep its own code but not take another entry's.
std::optional<CatalogueRefusal> ValidateCatalogueEntry(
    platform::db::Connection &db, const CatalogueEntry &entry, int editingId);

void InsertCatalogueEntry(platform::db::Connection &db, const CatalogueEntry &entry);
// The code of an entry that cards use stays as it is, like its subjects.
void UpdateCatalogueEntry(platform::db::Connection &db, int fixedCodeId, const CatalogueEntry &entry);
// Removes the one entry of that id unless cards use its code.
void DeleteCatalogueEntry(platform::db::Connection &db, int fixedCodeId);
bool CatalogueEntryUsed(platform::db::Connection &db, const QString &code);

} // namespace wages
