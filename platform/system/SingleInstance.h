#pragma once

#include <QString>

namespace platform {

// Keeps a second copy of a program from running on the workstation: a lock
// file named after the program's mutex in the user's runtime folder, held
// with flock for as long as this object lives.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name, const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False when another copy holds the lock.
    bool acquired() const { return m_fd >= 0; }
    static QString defaultFolder();

private:
    int m_fd = -1;
};

} // namespace platform
