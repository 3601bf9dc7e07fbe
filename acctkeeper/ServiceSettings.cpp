/*
 * Reads the service's settings from its ini file and passes the database part on as
 * ServerSettings. The file and data folder paths are derived from programFolder, which must end
 * with a separator.
 */
#include "acctkeeper/ServiceSettings.h"

#include "platform/ini/IniFile.h"

namespace acctkeeper {

platform::db::ServerSettings ServiceSettings::server() const
{
    platform::db::ServerSettings settings;
    settings.serverName = serverName;
    settings.user = dbUser;
    settings.password = dbPassword;
    settings.limits = limits;
    settings.dataDir = dataDir();
    return settings;
}

ServiceSettings readServiceSettings(const QString &programFolder)
{
    ServiceSettings settings;
    // Must be set before iniFile() is called: /opt/svc/ gives /opt/svc/Marlex.ini.
    settings.programFolder = programFolder;
    platform::IniFile ini(settings.iniFile());
    ini.load();
    const QString section = QStringLiteral("SetService");
    // Trimming turns a name of blanks into an empty one, which prepareService reports as
    // NoServerName.
    settings.serverName = ini.readString(section, QStringLiteral("ServerName")).trimmed();
    settings.serverIp = ini.readString(section, QStringLiteral("ServerIp"));
    settings.dbUser = ini.readString(section, QStringLiteral("user"), QStringLiteral("sa"));
    settings.dbPassword = ini.readString(section, QStringLiteral("passwrod"));
    settings.limits = platform::db::readConnectionLimits(ini);
    return settings;
}

} // namespace acctkeeper
