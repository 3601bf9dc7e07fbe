/*
 * Merges the given keys into one section: the file is loaded first so that its other entries
 * survive the save.
 */
#include "admin/WorkstationSettings.h"

#include "core/GlobalSettings.h"
#include "platform/ini/IniFile.h"

void WriteWorkstationSettings(const QString &section, const QList<QPair<QString, QString>> &values)
{
    platform::IniFile ini(IniFileName);
    ini.load();
    for (const auto &[key, value] : values)
        ini.writeString(section, key, value);
    ini.save();
}
