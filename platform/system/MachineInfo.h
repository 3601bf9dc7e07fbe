#pragma once

#include <QString>

namespace platform {

struct MachineInfo
{
    QString owner;        // the user's full name from the password database
    QString organisation; // none is kept on this platform
    QString computerName; // the host name
};

MachineInfo readMachineInfo();
// The folder of the running program, with a trailing separator.
QString programFolder();

} // namespace platform
