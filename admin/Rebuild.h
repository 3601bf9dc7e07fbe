#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

class AccountSetConnection;

// Empties chosen groups of tables (the Base list) so that an account set can
// start again, keeping what a login needs: the administrator, the operator
// at work, the head store and the base currency.

struct RebuildChoice
{
    bool allData = false; // group 0: every entered table
    bool business = false; // group 1: bills, stock ledger, retail orders
    bool wages = false; // group 2: wages and fixed assets
};

std::optional<QString> RebuildChoiceRefusal(const RebuildChoice &choice);
// The distinct tables of the ticked groups that may be emptied and that the
// set has, by name.
QStringList RebuildTables(platform::db::Connection &db, const RebuildChoice &choice);

enum class RebuildOutcome { Done, InUse, Failed };
struct RebuildResult
{
    RebuildOutcome outcome = RebuildOutcome::Done;
    QString message; // what the window shows
};

// Runs alone on the account set (no other workstation connected) and in one
// transaction: every table's statement, then for the all-data or business
// group the activation flag, the retail prefixes and the bill counters. A
// failure rolls everything back and names the table. SystemActivated
// follows the commit.
RebuildResult RebuildAccountSet(
    AccountSetConnection &accountSet, const RebuildChoice &choice, const QString &currentUserCode);
