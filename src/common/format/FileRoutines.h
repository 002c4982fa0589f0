#pragma once

#include <QtCore/QString>

// The program's folders, a few file operations and facts about the computer.
// Folder names carry no trailing separator.
namespace ledra {

// The program folder: where CONFIG.INI, "data", "LogError" and "backup" live.
// It is the per-program data folder (the application's data location) unless
// the program was pointed elsewhere at start-up with setProgramFolder.
QString GetExeDir();
void setProgramFolder(const QString& folder);
// The program folder followed by "/data".
QString GetDataDir();

// The size in bytes of the first file (by name) that the name matches;
// wildcards "*" and "?" are allowed in its last part and match without case.
// 0 when none is found.
qint64 GetFileSizeByName(const QString& fileName);
// Copies the source into a newly created destination in blocks of 3200
// bytes. False when the source cannot be opened for reading, the destination
// cannot be created or written, or both names denote the same file (creating
// the destination would empty the source).
bool CopyFileBlocks(const QString& source, const QString& destination);
// Deletes every file of the folder (hidden ones and links included);
// subfolders and their contents stay. Failures are ignored.
void DeleteFilesInDir(const QString& folder);

// The computer's network name, at most 200 bytes in code page 936.
QString GetComputerNameStr();
// The first IPv4 address that looking up the computer's name gives, as
// "a.b.c.d"; empty when the look-up fails or gives no IPv4 address.
QString GetLocalIP();

} // namespace ledra
