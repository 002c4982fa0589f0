#pragma once

#include <QtCore/QString>

namespace ledra::db::sqlitefiles {

// Copies a database file with SQLite's online backup API into a new file
// (which must not exist), consistent even while others write to the source.
// The copy is made under a temporary name and renamed when complete.
void copyDatabase(const QString& source, const QString& target);

// The databases and their backups hold password hashes and all business
// data: a new file is made empty and readable by its owner only before
// SQLite opens it (its log files take the same mode); a new folder is
// made for its owner only. Existing files keep their mode.
void createPrivateFile(const QString& file);
// Removes a database file with its log, shared-memory and rollback journal files.
void removeDatabaseFiles(const QString& file);
void createPrivateFolder(const QString& folder);
// Copies a standalone database file (no log beside it, as backups are) byte
// for byte into a new file, synced to disk before it is renamed into place.
void copyStandaloneFile(const QString& source, const QString& target);
// Throws DbError unless the file is an intact SQLite database holding an
// account set of this program's data version.
void verifyAccountSetFile(const QString& file);
// Folds the write-ahead log of a database into its file and removes the
// log, so that the file alone is the whole database.
void checkpointAndCloseLog(const QString& file);
// Replaces target by source atomically (rename), then syncs the folder.
void replaceFile(const QString& source, const QString& target);

} // namespace ledra::db::sqlitefiles
