/*
 * Passes requests on to the data module DM, which must exist by then, and reads the registered set
 * names from the master connection.
 */
#include "core/AccountSetSession.h"

#include "core/AccountSetPeriods.h"
#include "core/UntDm.h"

QStringList ReadAccountSetNames(platform::db::Connection &master)
{
    QStringList names;
    for (const auto &row : master.select(QStringLiteral("SELECT AccountName FROM Accinfo ORDER BY Id")))
        names << row.value(0).toString();
    return names;
}

void ConnectAccountSet(const QString &name)
{
    DM->connectAccountSet(name);
}

void CreateYearPeriods(const QString &year)
{
    CreateYearPeriods(DM->accountSet(), year);
}
