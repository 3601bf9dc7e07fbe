#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace acctkeeper {

// What the service reads at start-up: the [SetService] keys of the settings
// file and the folders beside the program. The file is never written.
struct ServiceSettings
{
    QString serverName;
    QString serverIp;
    QString dbUser = QStringLiteral("sa");
    QString dbPassword;
    platform::db::ConnectionLimits limits;
    // The program's folder, ending with a separator.
    QString programFolder;

    QString iniFile() const { return programFolder + QStringLiteral("Marlex.ini"); }
    // Proposed folder of a new account set; also where the embedded master lives.
    QString dataDir() const { return programFolder + QStringLiteral("Data"); }
    QString backupDir() const { return programFolder + QStringLiteral("Backup"); }
    QString errorLog() const { return programFolder + QStringLiteral("Error.log"); }

    platform::db::ServerSettings server() const;
};

// A missing file reads as empty values.
ServiceSettings readServiceSettings(const QString &programFolder);

} // namespace acctkeeper
