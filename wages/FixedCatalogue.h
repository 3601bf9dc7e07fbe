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

// The checks of a save in their order; the duplicate check only for a new
// entry.
std::optional<CatalogueRefusal> ValidateCatalogueEntry(
    platform::db::Connection &db, const CatalogueEntry &entry, bool isNew);

void InsertCatalogueEntry(platform::db::Connection &db, const CatalogueEntry &entry);
// The code of an entry that cards use stays as it is, like its subjects.
void UpdateCatalogueEntry(platform::db::Connection &db, int fixedCodeId, const CatalogueEntry &entry);
void DeleteCatalogueEntry(platform::db::Connection &db, const QString &code);
bool CatalogueEntryUsed(platform::db::Connection &db, const QString &code);

} // namespace wages
