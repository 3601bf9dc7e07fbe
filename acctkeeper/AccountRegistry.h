#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace acctkeeper {

// The Accinfo rows of the master database: one per account set.
struct RegisteredAccount
{
    QString name;
    QString path; // the folder as typed when the set was made
};

QStringList accountNames(platform::db::Connection &master);
// Letter case is ignored, so "ABC" finds "abc": two sets that differ only in
// case would be ambiguous for every action that compares names that way.
std::optional<RegisteredAccount> findAccount(platform::db::Connection &master, const QString &name);
void registerAccount(platform::db::Connection &master, const QString &name, const QString &path);
void unregisterAccount(platform::db::Connection &master, const QString &name);

// The list entry that a typed name stands for (letter case ignored).
std::optional<QString> matchListEntry(const QStringList &names, const QString &typed);

} // namespace acctkeeper
