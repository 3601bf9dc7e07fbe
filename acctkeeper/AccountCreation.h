#pragma once

#include "acctkeeper/NewAccountCheck.h"
#include "platform/db/Connection.h"

namespace acctkeeper {

// Makes the account set the wizard describes: its database built from the
// sample, its settings row, the twelve periods of its start year, the
// administrator's name and password hash and the base currency's name, and
// last its Accinfo row. A failure on the way removes the new database again,
// so there is never a half-made set nor a row without its database.
void createAccountSet(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                      const NewAccountInput &input);

// The rows the wizard's answers put into a freshly built set: its settings
// row, the periods of its start year, the administrator and the currency.
void writeNewAccountRows(platform::db::Connection &db, const NewAccountInput &input);

// The embedded file of a new account set in the folder the wizard names.
QString newAccountSetFile(const platform::db::ServerSettings &settings, const NewAccountInput &input);

} // namespace acctkeeper
