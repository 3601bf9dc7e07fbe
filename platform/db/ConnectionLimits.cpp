/*
 * Fills the five connection limits one by one from the settings file, so an unusable entry costs
 * only its own limit, which keeps its default.
 */
#include "platform/db/ConnectionLimits.h"

#include "platform/ini/IniFile.h"

namespace platform::db {

namespace {

int readSeconds(const IniFile &ini, const char *key, int defaultValue, int least)
{
    bool ok = false;
    const int value = ini.readString(QStringLiteral("SetService"), QString::fromLatin1(key)).trimmed().toInt(&ok);
    // A value below least falls back to the default and is not raised to least: ConnectTimeout=0
    // gives 10, while StatementTimeout=0 stays 0 because its least is 0.
    return ok && value >= least ? value : defaultValue;
}

} // namespace

ConnectionLimits readConnectionLimits(const IniFile &ini)
{
    const ConnectionLimits defaults;
    ConnectionLimits limits;
    limits.connectTimeout = readSeconds(ini, "ConnectTimeout", defaults.connectTimeout, 1);
    limits.keepaliveIdle = readSeconds(ini, "KeepAliveIdle", defaults.keepaliveIdle, 1);
    limits.keepaliveInterval = readSeconds(ini, "KeepAliveInterval", defaults.keepaliveInterval, 1);
    limits.keepaliveCount = readSeconds(ini, "KeepAliveCount", defaults.keepaliveCount, 1);
    limits.statementTimeout = readSeconds(ini, "StatementTimeout", defaults.statementTimeout, 0);
    return limits;
}

} // namespace platform::db
