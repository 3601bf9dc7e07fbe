#pragma once

#include "platform/db/Connection.h"

#include <QStringList>

namespace acctkeeper {

// Creates whichever of the master tables (Accinfo, LogFile, EnterpriseShop)
// is missing, with its keys and indexes; tables that exist are left alone.
// Returns the tables it created.
QStringList ensureMasterTables(platform::db::Connection &master);

} // namespace acctkeeper
