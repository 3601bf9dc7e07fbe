#pragma once

#include "acctkeeper/AccountRegistry.h"
#include "platform/db/Connection.h"
#include "platform/db/SchemaVersion.h"

#include <QString>

#include <functional>
#include <vector>

namespace acctkeeper {

// One upgrade step: its script, and the work the script cannot state as SQL
// (derived rows), which runs once every script has run and the views are
// made again, in the same transaction.
struct UpgradeStep
{
    platform::db::SchemaVersion::Step step;
    std::function<void(platform::db::Connection &)> after;
};

// The build's steps, in order.
std::vector<UpgradeStep> buildUpgradeSteps();

struct UpgradeResult
{
    bool done = false;
    QString message;    // what the window shows
    QString backupFile; // the copy taken first; empty when none was needed
};

// Brings the set up to the last of steps: a backup into backupFolder first,
// then, while no workstation holds the set, every step after the set's
// version in one transaction, the views made again from the sample and the
// new version kept. Each step run is written to the operation log. A step
// that fails leaves the set as it was; the message names the step and the
// backup. A set of the build's version or newer is left alone.
UpgradeResult upgradeAccountSet(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                                const RegisteredAccount &account, const QString &backupFolder,
                                const std::vector<UpgradeStep> &steps = buildUpgradeSteps());

// The set's stored version as the list shows it; -1 when it cannot be read.
int accountSetVersion(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                      const QString &name);

} // namespace acctkeeper
