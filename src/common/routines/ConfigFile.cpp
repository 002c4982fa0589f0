/*
 * Reads and writes the program's settings, building the path and a new IniFile in each call, so no
 * state is shared between calls. The SERVER routines only fix the section name.
 */
#include "common/routines/ConfigFile.h"

#include "common/config/IniFile.h"

#include <QtCore/QDir>

namespace ledra {

QString configFilePath(const QString& programDir)
{
    return QDir(programDir).filePath(kConfigFileName.toString());
}

QString ReadConfig(const QString& programDir, QStringView key, const QString& defaultValue)
{
    return IniFile(configFilePath(programDir)).readString(kConfigServerSection, key, defaultValue);
}

bool WriteConfig(const QString& programDir, QStringView key, const QString& value)
{
    return WriteConfigValue(programDir, kConfigServerSection, key, value);
}

bool WriteConfigValue(const QString& programDir, QStringView section, QStringView key, const QString& value)
{
    return IniFile(configFilePath(programDir)).writeString(section, key, value);
}

bool ConfigSectionExists(const QString& programDir, QStringView section)
{
    // Judged by the key list alone, so a section heading without keys counts as absent.
    return !IniFile(configFilePath(programDir)).sectionKeys(section).isEmpty();
}

} // namespace ledra
