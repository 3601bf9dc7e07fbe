#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

namespace platform::db {

// Creating, building and dropping whole databases on either backend.
namespace DatabaseAdmin {

// The SQL files of ":/sample" in run order: every tables.sql of the folders
// listed in order.txt, then every views.sql, then every presets.sql.
QStringList accountSetScriptPaths();
QString readResource(const QString &path);
// Runs the account-set schema, views and preset rows on an empty database.
void buildAccountSet(Connection &connection);
// Creates the master tables (Accinfo, LogFile, EnterpriseShop).
void buildMaster(Connection &connection);

bool databaseExists(const ServerSettings &settings, const QString &name, const QString &sqliteFile = {});
// Creates an empty database (SQLite: an empty file; PostgreSQL: CREATE
// DATABASE with the checked name quoted). Throws DbError or AppError.
void createEmptyDatabase(const ServerSettings &settings, const QString &name, const QString &sqliteFile = {},
                         const QString &templateName = {});
// Creates the database and builds the account set in it; a failure part-way
// removes what was made.
void createAccountSet(const ServerSettings &settings, const QString &name, const QString &sqliteFile = {});
void dropDatabase(const ServerSettings &settings, const QString &name, const QString &sqliteFile = {});
// An empty master database for a fresh embedded installation.
void createMasterIfMissing(const ServerSettings &settings);

} // namespace DatabaseAdmin
} // namespace platform::db
