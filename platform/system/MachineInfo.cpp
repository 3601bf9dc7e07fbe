/*
 * Asks the system for the host name and the account's full name, and gives the program's folder
 * ending in a slash.
 */
#include "platform/system/MachineInfo.h"

#include <QCoreApplication>
#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace platform {

MachineInfo readMachineInfo()
{
    MachineInfo info;
    char host[256] = {};
    // One byte is held back, so a name cut short still ends in zero.
    if (gethostname(host, sizeof host - 1) == 0)
        info.computerName = QString::fromLocal8Bit(host);
    if (const passwd *entry = getpwuid(getuid())) {
        QString gecos = QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : "");
        // The full name is the first comma-separated part.
        info.owner = gecos.section(QLatin1Char(','), 0, 0);
        if (info.owner.isEmpty())
            info.owner = QString::fromLocal8Bit(entry->pw_name);
    }
    return info;
}

QString programFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace platform
