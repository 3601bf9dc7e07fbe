#include "platform/db/StatementDeadline.h"

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace platform::db {

namespace {

using Clock = std::chrono::steady_clock;

class Watchdog
{
public:
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    quint64 arm(int socket, Clock::time_point due)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { watch(); });
        const quint64 id = ++m_lastId;
        m_entries.emplace(id, Entry { socket, due, false });
        // Every statement arms its deadline: the watcher is woken only when
        // it would otherwise sleep past this one, not for each of them.
        if (due < m_waitingUntil)
            m_wake.notify_all();
        return id;
    }

    void disarm(quint64 id)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.erase(id);
    }

    bool passed(quint64 id) const
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(id);
        return found != m_entries.end() && found->second.fired;
    }

private:
    struct Entry
    {
        int socket;
        Clock::time_point due;
        bool fired;
    };

    // The socket is shut down only while its statement is armed, under the
    // same lock that disarms it, so it never reaches a socket reused since.
    void watch()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stopping) {
            Clock::time_point next = Clock::time_point::max();
            const Clock::time_point now = Clock::now();
            for (auto &[id, entry] : m_entries) {
                if (entry.fired)
                    continue;
                if (entry.due <= now) {
                    entry.fired = true;
                    ::shutdown(entry.socket, SHUT_RDWR);
                } else if (entry.due < next) {
                    next = entry.due;
                }
            }
            m_waitingUntil = next;
            if (next == Clock::time_point::max())
                m_wake.wait(lock);
            else
                m_wake.wait_until(lock, next);
            m_waitingUntil = Clock::time_point::min();
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<quint64, Entry> m_entries;
    quint64 m_lastId = 0;
    // When the watcher wakes by itself; min() while it is awake.
    Clock::time_point m_waitingUntil = Clock::time_point::min();
    bool m_stopping = false;
    std::thread m_thread;
};

Watchdog &watchdog()
{
    static Watchdog instance;
    return instance;
}

} // namespace

StatementDeadline::StatementDeadline(int socket, int seconds)
{
    if (socket < 0 || seconds <= 0)
        return;
    m_seconds = seconds;
    m_id = watchdog().arm(socket, Clock::now() + std::chrono::seconds(seconds));
}

StatementDeadline::~StatementDeadline()
{
    if (m_id != 0)
        watchdog().disarm(m_id);
}

bool StatementDeadline::passed() const
{
    return m_id != 0 && watchdog().passed(m_id);
}

} // namespace platform::db
