#pragma once

#include <QtCore/QString>

// The print settings file "CONFIG.CFG" of the program folder: lines of a
// key, "=" and a value with CR LF ends, and a closing line "END". Keys are
// upper case. The file is read byte by byte in code page 936; a line keeps
// at most 255 bytes.
namespace ledra {

inline constexpr QStringView kConfigCfgFileName = u"CONFIG.CFG";

struct ConfigCfgMatch {
    bool opened = false; // false: the file could not be opened for reading
    bool found = false;
    QString value;
};

// The first line whose first characters, as many as the key has and
// upper-cased, equal the upper-cased key (so a key also matches a longer
// key that begins with it); its value is the text after the first "=" with
// trailing blanks removed.
ConfigCfgMatch findConfigCfgKey(const QString& path, const QString& key);
// Adds the line "KEY=" before the closing "END" (the first "END" line is
// moved to the end). Throws UserError when the file cannot be written.
void appendConfigCfgKey(const QString& path, const QString& key);
// Replaces the last line whose text before its first "=" is the key (upper
// case) with "KEY=VALUE" (upper case) and saves the file, whether or not a
// line was replaced: a missing key is not added. Throws UserError when the
// file cannot be read or written.
void writeConfigCfgKey(const QString& path, const QString& key, const QString& value);

} // namespace ledra
