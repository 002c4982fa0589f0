#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::server {

// The server's backup folder and its catalogue "backup/BackUp.INI": one
// section per backup, named by the backup's file name, with DATABASENAME,
// ZTNAME, BACKUPNAME and DATE ("yyyy-mm-dd").
class BackupCatalogue {
public:
    // The folder under the server folder (created when missing).
    static QString folder();
    // A backup or script name as a plain file name inside its folder: empty
    // when it holds a path separator, "..", or nothing.
    static QString plainName(const QString& name);
    static QString pathOf(const QString& plainName) { return folder() + u'/' + plainName; }

    static bool add(const QString& backupName, const QString& databaseName, const QString& accountSetName, const QDate& day);
    static bool remove(const QString& backupName);
    // The latest DATE of all sections, read by position (yyyy?mm?dd); 1999-01-01
    // when there is none; a DATE that cannot be read counts as 1899-12-30.
    static QDate latestBackupDay();
};

} // namespace ledra::server
