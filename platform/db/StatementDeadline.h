#pragma once

#include <QtGlobal>

namespace platform::db {

// A bound on how long one statement may wait for the server's answer. A
// server whose process is frozen never runs its own statement timeout, and
// its host still answers keepalives, so the client ends the wait itself:
// when the time passes, the connection's socket is shut down, which wakes
// the client library with the connection broken. One watchdog thread serves
// every connection; nothing else of a connection is touched from it.
class StatementDeadline
{
public:
    // seconds <= 0 or a socket < 0: no bound.
    StatementDeadline(int socket, int seconds);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // Whether the time passed and the socket was shut down.
    bool passed() const;
    int seconds() const { return m_seconds; }

private:
    quint64 m_id = 0;
    int m_seconds = 0;
};

} // namespace platform::db
