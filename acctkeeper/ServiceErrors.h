#pragma once

#include "platform/app/AppError.h"

namespace acctkeeper {

// The server (or, for an embedded set, a workstation's lock) refuses to drop
// or replace an account set that a connection uses.
class AccountSetInUse : public platform::AppError
{
public:
    explicit AccountSetInUse(const QString &name)
        : AppError(QStringLiteral("EOleException"),
                   QStringLiteral("Cannot drop the database '%1' because it is currently in use.").arg(name))
    {
    }
};

} // namespace acctkeeper
