/*
 * Reads and changes the list of account sets in the master database's Accinfo table. Lookups
 * ignore letter case but prefer an exact match, and they return the stored spelling, which removal
 * then needs because it compares exactly.
 */
#include "acctkeeper/AccountRegistry.h"

namespace acctkeeper {

QStringList accountNames(platform::db::Connection &master)
{
    QStringList names;
    for (const auto &row : master.select(QStringLiteral("SELECT AccountName FROM Accinfo ORDER BY Id")))
        names << row.value(0).toString();
    return names;
}

std::optional<RegisteredAccount> findAccount(platform::db::Connection &master, const QString &name)
{
    const auto rows = master.select(
        QStringLiteral("SELECT AccountName, Path FROM Accinfo WHERE LOWER(AccountName) = LOWER(?) ORDER BY Id"), {name});
    if (rows.empty())
        return std::nullopt;
    // An exact match wins over one that differs in case only.
    for (const auto &row : rows) {
        // With "abc" and "ABC" both registered, "ABC" finds the second by this test, while "Abc"
        // falls through to the row with the lowest Id.
        if (row.value(0).toString() == name)
            return RegisteredAccount{row.value(0).toString(), row.value(1).toString()};
    }
    return RegisteredAccount{rows.front().value(0).toString(), rows.front().value(1).toString()};
}

void registerAccount(platform::db::Connection &master, const QString &name, const QString &path)
{
    master.exec(QStringLiteral("INSERT INTO Accinfo (AccountName, Path) VALUES (?, ?)"), {name, path});
}

void unregisterAccount(platform::db::Connection &master, const QString &name)
{
    // Compares exactly, unlike findAccount, so a name in another letter case removes nothing. Pass
    // the name as findAccount returned it.
    master.exec(QStringLiteral("DELETE FROM Accinfo WHERE AccountName = ?"), {name});
}

std::optional<QString> matchListEntry(const QStringList &names, const QString &typed)
{
    // The exact test goes over the whole list first, so an earlier entry that differs only in case
    // cannot win.
    if (names.contains(typed))
        return typed;
    for (const QString &name : names) {
        if (name.compare(typed, Qt::CaseInsensitive) == 0)
            return name;
    }
    return std::nullopt;
}

} // namespace acctkeeper
