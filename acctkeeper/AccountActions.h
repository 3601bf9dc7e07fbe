#pragma once

#include "acctkeeper/AccountRegistry.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace acctkeeper {

enum class AccountAction { Delete = 1, Backup = 2, Restore = 3 };

// What the account-set dialog collects for one action.
struct AccountActionInput
{
    AccountAction mode = AccountAction::Delete;
    QString name;
    QString folder; // backup
    QString file;   // restore
};

// The dialog's checks; the first failing message, or empty. On success
// *entry is the list entry the typed name stands for.
QString accountActionProblem(const AccountActionInput &input, const QStringList &names, QString *entry);

// name + "_" + the day as "YYYY-MM-DD" + ".dat", in folder.
QString backupFilePath(const QString &folder, const QString &name, const QDate &day);

// Writes a consistent copy of the account set to file, replacing a file of
// that name only once the new copy is complete.
void backupAccountSet(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                      const RegisteredAccount &account, const QString &file);
// Puts the backup in file in place of the target account set. The file is
// checked to be an account set of this system first; nothing is replaced when
// it is not, or when a workstation uses the target.
void restoreAccountSet(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                       const RegisteredAccount &target, const QString &file);
// The two above for the set registered under name, as the service's list
// runs them: false when no set has that name or the work fails, for the
// window reports only whether it succeeded.
bool backupAccountNamed(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                        const QString &name, const QString &file);
bool restoreAccountNamed(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                         const QString &name, const QString &file);
// Drops the database and then its Accinfo row; refused while in use.
void deleteAccountSet(const platform::db::ServerSettings &settings, platform::db::Connection &master,
                      const RegisteredAccount &account);

// The database a server restore is made in before it takes the target's name.
QString restoreStagingName(const QString &target);

// The tables whose presence marks a database as an account set of this system.
QStringList accountSetMarkerTables();

} // namespace acctkeeper
