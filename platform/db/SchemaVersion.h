#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace platform::db {

// The version of an account set's tables and views. Each upgrade step of
// ":/sample/upgrade" ("<number>-<name>.sql") brings a set from the version
// before its number to its number; the build's version is the last step's.
namespace SchemaVersion {

struct Step
{
    int number = 0;
    QString name; // the file name without ".sql"
    QString script;
};

// The steps of the build, in order.
std::vector<Step> upgradeSteps();
// The version the build makes and reads: the number of its last step.
int buildVersion();
// The version the set carries; 0 for a set made before sets carried one.
int storedVersion(Connection &connection);
// Keeps version as the set's one row, inside the caller's transaction.
void write(Connection &connection, int version);

// The names of the views the account-set sample creates, in creation order.
QStringList sampleViewNames();
// Drops every view of the sample (the last created first), so that the
// steps can change the tables under them; recreateViews makes them again
// from the sample.
void dropViews(Connection &connection);
void recreateViews(Connection &connection);

} // namespace SchemaVersion
} // namespace platform::db
