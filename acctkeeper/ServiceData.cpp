/*
 * Holds the service's database connections and prepares the master database at start-up.
 * prepareService creates the master if needed, connects and then adds tables, in that order
 * because each step needs the one before. DM and setDM share one plain pointer that owns nothing,
 * so the caller keeps the TDM alive while it is set.
 */
#include "acctkeeper/ServiceData.h"

#include "acctkeeper/MasterTables.h"
#include "platform/db/DatabaseAdmin.h"

namespace acctkeeper {

namespace {
TDM *&instance()
{
    static TDM *dm = nullptr;
    return dm;
}
} // namespace

TDM::TDM(ServiceSettings service, platform::db::ServerSettings server)
    : m_service(std::move(service))
    , m_server(std::move(server))
{
}

void TDM::connectMaster()
{
    // Closing first means that a failed opening leaves no connection, and master() then throws
    // NotConnected.
    DBAccinfo.reset();
    DBAccinfo = platform::db::Connection::openMaster(m_server);
}

platform::db::Connection &TDM::master()
{
    if (!DBAccinfo)
        throw platform::db::DbError(platform::db::DbError::Kind::NotConnected, QStringLiteral("master is not connected"));
    return *DBAccinfo;
}

TDM *DM()
{
    return instance();
}

void setDM(TDM *dm)
{
    instance() = dm;
}

StartupOutcome prepareService(TDM &dm)
{
    if (dm.server().serverName.trimmed().isEmpty())
        return StartupOutcome::NoServerName;
    try {
        // A fresh embedded installation has no master file yet.
        platform::db::DatabaseAdmin::createMasterIfMissing(dm.server());
        dm.connectMaster();
    } catch (const std::exception &) {
        dm.DBAccinfo.reset();
        return StartupOutcome::NotConnected;
    }
    try {
        ensureMasterTables(dm.master());
    } catch (const std::exception &) {
    }
    return StartupOutcome::Ready;
}

} // namespace acctkeeper
