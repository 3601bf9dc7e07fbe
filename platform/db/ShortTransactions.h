#pragma once

// Transactions kept short on purpose: a statement that is a transaction of
// its own, repeated after a conflict, and commits that leave their flush to
// a later commit of the same connection.

#include "platform/db/Connection.h"

#include <functional>

namespace platform::db {

// A short, growing and jittered pause after the attempt-th conflict, so
// the transactions that met do not meet again at once.
void pauseAfterConflict(int attempt);

// Runs work, one statement sent outside any transaction (so the server
// makes it a transaction of its own), again after a deadlock or
// serialization failure, up to attempts times in all. Inside a transaction
// already running, work runs once.
void runStatementRepeatingConflicts(Connection &connection, const std::function<void()> &work, int attempts = 5);

// While it lives (and when active), the commits of a SQLite connection do
// not wait for the disk: for a transaction whose work a later, durable
// commit of the same connection flushes with its own. Nothing on a server
// or inside a transaction already running.
class CommitsWithoutFlush
{
public:
    CommitsWithoutFlush(Connection &connection, bool active);
    ~CommitsWithoutFlush();
    CommitsWithoutFlush(const CommitsWithoutFlush &) = delete;
    CommitsWithoutFlush &operator=(const CommitsWithoutFlush &) = delete;

private:
    Connection &m_connection;
    bool m_active;
};

} // namespace platform::db
