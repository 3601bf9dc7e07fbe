#pragma once

#include "acctkeeper/ServiceSettings.h"
#include "core/AccountSetConnection.h"
#include "platform/db/Connection.h"

#include <memory>

namespace acctkeeper {

// The service's data module: the master connection for the registry and the
// log, and one account-set connection at a time for the set-up rows of a
// new account set.
class TDM
{
public:
    TDM(ServiceSettings service, platform::db::ServerSettings server);

    const ServiceSettings &service() const { return m_service; }
    const platform::db::ServerSettings &server() const { return m_server; }

    // Closes DBAccinfo and opens it on the master database. Throws DbError.
    void connectMaster();
    platform::db::Connection &master();
    bool masterConnected() const { return DBAccinfo != nullptr; }

    std::unique_ptr<platform::db::Connection> DBAccinfo;
    // Stays on the last new account set until a deletion or restore closes it.
    std::unique_ptr<AccountSetConnection> DBSource;

private:
    ServiceSettings m_service;
    platform::db::ServerSettings m_server;
};

// The one data module of the running program.
TDM *DM();
void setDM(TDM *dm);

enum class StartupOutcome { Ready, NoServerName, NotConnected };

// Connects to the master database (an embedded one is made when missing) and
// creates the master tables that are missing. A failing table creation on an
// open connection is not fatal: later reads report it.
StartupOutcome prepareService(TDM &dm);

} // namespace acctkeeper
