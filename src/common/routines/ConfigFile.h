#pragma once

#include <QtCore/QString>

// The program's configuration file "CONFIG.INI" in its program folder. Each
// routine opens the file afresh, so values written by one window are seen by
// the next read. A missing file reads as defaults; writing creates it.
namespace ledra {

inline constexpr QStringView kConfigFileName = u"CONFIG.INI";
inline constexpr QStringView kConfigServerSection = u"SERVER";

// programDir + "/CONFIG.INI". Every routine below uses this one name: a file
// system that tells letter case apart must not see two configuration files.
QString configFilePath(const QString& programDir);

// A key of section "SERVER"; the default when the key or the file is missing.
QString ReadConfig(const QString& programDir, QStringView key, const QString& defaultValue = {});
// Write a key of section "SERVER"; false when the file cannot be written.
bool WriteConfig(const QString& programDir, QStringView key, const QString& value);
// Write a key of any section.
bool WriteConfigValue(const QString& programDir, QStringView section, QStringView key, const QString& value);
// Whether the file has the section with at least one key.
bool ConfigSectionExists(const QString& programDir, QStringView section);

} // namespace ledra
