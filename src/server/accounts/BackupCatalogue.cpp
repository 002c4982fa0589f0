#include "server/accounts/BackupCatalogue.h"

#include "common/config/IniFile.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QDir>

namespace ledra::server {
namespace {

QString catalogueFile()
{
    return BackupCatalogue::folder() + QStringLiteral("/BackUp.INI");
}

QDate dayOf(const QString& text)
{
    bool y = false, m = false, d = false;
    const int year = text.mid(0, 4).toInt(&y);
    const int month = text.mid(5, 2).toInt(&m);
    const int day = text.mid(8, 2).toInt(&d);
    const QDate date(year, month, day);
    return y && m && d && date.isValid() ? date : QDate(1899, 12, 30);
}

} // namespace

QString BackupCatalogue::folder()
{
    const QString f = ServerFolder::path() + QStringLiteral("/backup");
    QDir().mkpath(f);
    return f;
}

QString BackupCatalogue::plainName(const QString& name)
{
    const QString n = name.trimmed();
    // The name is a file name and the section of BackUp.INI that lists it:
    // letters, digits, blanks and the marks the system's own names use (the
    // date and time of a backup, a version) and nothing a path, a shell, SQL
    // or the other file system reads as more than a name (quotes, "%", ";",
    // "/", ":", "*" ...); it does not start as an option or a hidden file.
    static const QString marks = QStringLiteral(" -_.@()（）#+~,，、");
    if (n.isEmpty() || n.size() > 100 || n.startsWith(u'.') || n.startsWith(u'-') || n.contains(QStringLiteral(".."))
        || !IniFile::isPlainName(n))
        return {};
    for (QChar ch : n)
        if (!ch.isLetterOrNumber() && !marks.contains(ch))
            return {};
    return n;
}

bool BackupCatalogue::add(const QString& backupName, const QString& databaseName, const QString& accountSetName, const QDate& day)
{
    IniFile ini(catalogueFile());
    return ini.writeString(backupName, u"DATABASENAME", databaseName) && ini.writeString(backupName, u"ZTNAME", accountSetName)
        && ini.writeString(backupName, u"BACKUPNAME", backupName)
        && ini.writeString(backupName, u"DATE", day.toString(QStringLiteral("yyyy-MM-dd")));
}

bool BackupCatalogue::remove(const QString& backupName)
{
    IniFile ini(catalogueFile());
    return ini.deleteSection(backupName);
}

QDate BackupCatalogue::latestBackupDay()
{
    const IniFile ini(catalogueFile());
    const QStringList sections = ini.sections();
    if (sections.isEmpty())
        return QDate(1999, 1, 1);
    QDate latest(1899, 12, 30);
    for (const QString& s : sections)
        latest = std::max(latest, dayOf(ini.readString(s, u"DATE")));
    return latest;
}

} // namespace ledra::server
