#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace acctkeeper {

// What the creation wizard collects.
struct NewAccountInput
{
    QString name;
    QString folder;
    QString currencyName;
    QString currencySign;
    QString adminName;
    QString password;
    QString passwordAgain;
    QString startDate; // "YYYY-MM-DD"
    int businessKind = 0; // 0 wholesale and retail, 1 wholesale, 2 retail
};

// The checks of a new account set in their fixed order; the message of the
// first that fails, or an empty text when every check passes.
QString newAccountProblem(const NewAccountInput &input, platform::db::Connection &master);

// Letters of any script, digits and "_", not beginning with a digit: a name
// the database server accepts as it is.
bool isRegularIdentifier(const QString &name);

} // namespace acctkeeper
