#pragma once

namespace platform {
class IniFile;
}

namespace platform::db {

// Bounds on every wait for a database server, in seconds: opening a
// connection, the TCP keepalives that notice a peer gone silent, and one
// statement (0 lets a statement run as long as it takes).
struct ConnectionLimits
{
    int connectTimeout = 10;
    int keepaliveIdle = 30;
    int keepaliveInterval = 10;
    int keepaliveCount = 3;
    int statementTimeout = 300;
};

// The limits of [SetService] in the settings file: ConnectTimeout,
// KeepAliveIdle, KeepAliveInterval, KeepAliveCount, StatementTimeout. A
// missing key or one that is no number gives the default.
ConnectionLimits readConnectionLimits(const IniFile &ini);

} // namespace platform::db
