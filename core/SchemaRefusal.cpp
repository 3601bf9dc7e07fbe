/*
 * Compares an account set's stored schema version with the program's own and returns a message
 * when they differ. With 5 stored and 7 built the set must be upgraded; with 7 stored and 5 built
 * the program must be changed.
 */
#include "core/SchemaRefusal.h"

#include "platform/db/SchemaVersion.h"

std::optional<QString> SchemaVersionRefusal(const QString &accountSet, int stored, int build)
{
    if (stored < build)
        return QStringLiteral("帐套【%1】的数据版本（%2）比本程序（%3）旧，本程序不能使用它。"
                              "请先用帐套管理程序 acctkeeper 升级该帐套！")
            .arg(accountSet)
            .arg(stored)
            .arg(build);
    if (stored > build)
        return QStringLiteral("帐套【%1】的数据版本（%2）比本程序（%3）新，本程序不能使用它。"
                              "请换用与该帐套同版本或更新的程序！")
            .arg(accountSet)
            .arg(stored)
            .arg(build);
    return std::nullopt;
}

std::optional<QString> SchemaVersionRefusal(platform::db::Connection &connection, const QString &accountSet)
{
    namespace version = platform::db::SchemaVersion;
    return SchemaVersionRefusal(accountSet, version::storedVersion(connection), version::buildVersion());
}
