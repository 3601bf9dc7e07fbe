#include "platform/db/ShortTransactions.h"

#include <QRandomGenerator>
#include <QThread>

namespace platform::db {

void pauseAfterConflict(int attempt)
{
    QThread::msleep(QRandomGenerator::global()->bounded(5, 20) * attempt);
}

void runStatementRepeatingConflicts(Connection &connection, const std::function<void()> &work, int attempts)
{
    if (connection.inTransaction()) {
        work();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DbError &error) {
            if (error.kind() != DbError::Kind::Conflict || attempt >= attempts)
                throw;
        }
        pauseAfterConflict(attempt);
    }
}

CommitsWithoutFlush::CommitsWithoutFlush(Connection &connection, bool active)
    : m_connection(connection)
    , m_active(active && !connection.isPostgres() && !connection.inTransaction())
{
    // WAL frames of a commit left unflushed are flushed, in order, by the
    // next commit that flushes.
    if (m_active)
        m_connection.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

CommitsWithoutFlush::~CommitsWithoutFlush()
{
    if (!m_active)
        return;
    try {
        m_connection.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    } catch (const DbError &) {
        // A connection that cannot take the setting back has been lost; it
        // is set again whenever it opens.
    }
}

} // namespace platform::db
