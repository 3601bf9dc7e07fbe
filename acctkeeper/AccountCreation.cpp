/*
 * Builds a new account set in three stages: the database from the sample, the rows that hold the
 * wizard's answers, and the entry in the master registry. The rows are written in one transaction,
 * and the registry entry comes last, so a set is listed only once it is complete. When a stage
 * after the build fails, the new database is dropped and the first error is passed on.
 */
#include "acctkeeper/AccountCreation.h"

#include "acctkeeper/AccountRegistry.h"
#include "core/AccountSetPeriods.h"
#include "platform/db/DatabaseAdmin.h"
#include "platform/security/PasswordHash.h"

#include <QDir>

namespace acctkeeper {

namespace admin = platform::db::DatabaseAdmin;
using platform::db::Connection;

void writeNewAccountRows(Connection &db, const NewAccountInput &input)
{
    platform::db::Transaction transaction(db);
    // The sample may already hold the row with Id 1. In that case the listed columns are
    // overwritten and its other columns stay as they are.
    db.exec(QStringLiteral("INSERT INTO SysData (Id, MoneyCode, MoneyName, FirstDate, FormType, EnterpriseKind, Method, "
                           "MoneySign, NumberLen, MoneyLen) VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT (Id) DO UPDATE SET MoneyCode = excluded.MoneyCode, "
                           "MoneyName = excluded.MoneyName, FirstDate = excluded.FirstDate, "
                           "FormType = excluded.FormType, EnterpriseKind = excluded.EnterpriseKind, "
                           "Method = excluded.Method, MoneySign = excluded.MoneySign, "
                           "NumberLen = excluded.NumberLen, MoneyLen = excluded.MoneyLen"),
            {QStringLiteral("benweibi"), input.currencyName, input.startDate, QStringLiteral("A1B1CD"),
             input.businessKind, QStringLiteral("0"), input.currencySign, 0, 2});
    // The start date must begin with a four-digit year: "2024-01-01" gives "2024".
    CreateYearPeriods(db, input.startDate.left(4));
    // Every set gets its own administrator password; none is built in.
    db.exec(QStringLiteral("UPDATE PersonnelFile SET PersonnelName = ?, APassWord = ? WHERE PersonnelCode = ?"),
            {input.adminName, platform::security::hashPassword(input.password), QStringLiteral("guanliyuan")});
    // The same currency code as in the SysData row above, so both places carry the same name. Like
    // the update before it, this changes a row the sample must already hold; without one it does
    // nothing and raises no error.
    db.exec(QStringLiteral("UPDATE MoneyFile SET MoneyName = ? WHERE MoneyCode = ?"),
            {input.currencyName, QStringLiteral("benweibi")});
    transaction.commit();
}

QString newAccountSetFile(const platform::db::ServerSettings &settings, const NewAccountInput &input)
{
    // The file where the account-set connection will look for it once its
    // Accinfo row records the folder.
    const QString folder = input.folder.trimmed();
    // A typed " /data/sets/ " becomes "/data/sets", while a blank folder is passed on as an empty
    // string.
    return settings.accountSetFile(input.name, folder.isEmpty() ? QString() : QDir::cleanPath(folder));
}

void createAccountSet(const platform::db::ServerSettings &settings, Connection &master, const NewAccountInput &input)
{
    const QString file = settings.isEmbedded() ? newAccountSetFile(settings, input) : QString();
    // Refuses a database or file of that name that exists already, and
    // removes its own work when the sample cannot be built.
    admin::createAccountSet(settings, input.name, file);
    // The build above is outside this block on purpose: if it refuses because the name exists
    // already, the cleanup below must not drop that older database.
    try {
        {
            // The inner scope closes the connection before the set is registered, and before the
            // cleanup drops the database if writing the rows fails.
            auto db = Connection::openDatabase(settings, input.name, file);
            writeNewAccountRows(*db, input);
        }
        registerAccount(master, input.name, input.folder);
    } catch (...) {
        try {
            admin::dropDatabase(settings, input.name, file);
        } catch (...) {
        }
        throw;
    }
}

} // namespace acctkeeper
