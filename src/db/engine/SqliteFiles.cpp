/*
 * Copies, checks and swaps SQLite database files on disk. Both copy routines fill a sibling named
 * with .part and rename it once the data is complete, so a copy that stops midway leaves nothing
 * under the target's name. One goes through SQLite connections because its source may be in use;
 * the other moves raw bytes and needs a source with no live log. Handle owns each connection, and
 * its scope or an early reset closes it before files are renamed or removed.
 */
#include "db/engine/SqliteFiles.h"

#include "db/engine/CrashPoint.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace ledra::db::sqlitefiles {
namespace {

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Handle = std::unique_ptr<sqlite3, Closer>;

Handle openFile(const QString& file, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr);
    // Ownership is taken before the result is checked, because SQLite usually hands out a
    // connection even when opening fails; the throw below reads its message and then closes it.
    Handle h(raw);
    if (rc != SQLITE_OK)
        throw DbError(
            QStringLiteral("不能打开数据库文件 %1：%2").arg(file, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc))));
    // Milliseconds: a call that meets another connection's lock keeps trying for up to ten seconds
    // before it reports busy.
    sqlite3_busy_timeout(raw, 10000);
    return h;
}

QString firstText(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    // SQL that does not prepare, for example over a missing table, gives the same null string as a
    // query without rows.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return {};
    QString out;
    if (sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // The column's text belongs to the statement, so it is copied into the result before this.
    sqlite3_finalize(st);
    return out;
}

void syncFolder(const QString& file)
{
    // A rename is recorded in the folder, so the folder itself must be synced for the new name to
    // survive a power loss.
    const int fd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void createPrivateFile(const QString& file)
{
    if (QFile::exists(file))
        return;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return; // SQLite reports what is wrong when it opens the file
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void createPrivateFolder(const QString& folder)
{
    if (QFileInfo(folder).isDir())
        return;
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void removeDatabaseFiles(const QString& file)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1StringView(suffix));
}

void copyDatabase(const QString& source, const QString& target)
{
    if (QFile::exists(target))
        throw DbError(QStringLiteral("文件 %1 已经存在。").arg(target));
    const QString partial = target + QStringLiteral(".part");
    // Leftovers of an interrupted copy go first, since SQLite could roll a stale journal into the
    // new file.
    removeDatabaseFiles(partial);
    {
        Handle from = openFile(source, SQLITE_OPEN_READONLY);
        createPrivateFile(partial);
        Handle to = openFile(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup* backup = sqlite3_backup_init(to.get(), "main", from.get(), "main");
        if (!backup) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(to.get()));
            to.reset();
            removeDatabaseFiles(partial);
            throw DbError(why);
        }
        int rc = SQLITE_OK;
        do {
            // OK means pages remain: a source of 10000 pages takes steps of 4096, 4096 and 1808,
            // the last returning DONE.
            rc = sqlite3_backup_step(backup, 4096); // pages at a time: writers are not locked out for long
            crashPoint("backup:mid-copy");
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        // The backup must be finished before its connections close; rc still holds the step's
        // result for the check below.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const QString why = QString::fromUtf8(sqlite3_errstr(rc));
            to.reset();
            removeDatabaseFiles(partial); // a full disk can leave the copy's rollback journal beside it
            throw DbError(QStringLiteral("备份数据库失败：%1").arg(why));
        }
        // The copy stands alone: no log beside it.
        sqlite3_exec(to.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    }
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        removeDatabaseFiles(partial);
        throw DbError(QStringLiteral("不能写入备份文件 %1：%2").arg(target, why));
    }
    syncFolder(target);
}

void copyStandaloneFile(const QString& source, const QString& target)
{
    if (QFile::exists(target))
        throw DbError(QStringLiteral("文件 %1 已经存在。").arg(target));
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    QFile in(source);
    QFile out(partial);
    createPrivateFile(partial);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(QStringLiteral("不能复制 %1。").arg(source));
    // A 10 MiB file takes reads of 4, 4 and 2 MiB, then one of 0 that ends the loop.
    QByteArray buffer(4 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && out.write(buffer.constData(), n) != n)) {
            out.close();
            QFile::remove(partial);
            throw DbError(QStringLiteral("不能复制 %1：%2").arg(source, out.errorString()));
        }
        if (n == 0)
            break;
    }
    // fsync covers only what the kernel already has, so Qt's buffer is written out first.
    out.flush();
    ::fsync(out.handle());
    out.close();
    replaceFile(partial, target);
}

void verifyAccountSetFile(const QString& file)
{
    auto refuse = [&](const QString& why) {
        throw DbError(QStringLiteral("文件 %1 不是完整的账套备份：%2").arg(QFileInfo(file).fileName(), why));
    };
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("文件不能读取。"));
    // The length is explicit because the header's 16 bytes include the closing NUL. An empty file
    // stops here, though SQLite would open it as an empty database.
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        refuse(QStringLiteral("文件格式不对。"));
    f.close();
    Handle db = openFile(file, SQLITE_OPEN_READONLY);
    const QString check = firstText(db.get(), "PRAGMA quick_check");
    if (check != u"ok")
        refuse(check.isEmpty() ? QStringLiteral("文件已损坏。") : check);
    const QString version = firstText(db.get(), "SELECT SubValue FROM SysData WHERE SubName = 'VERSION2'");
    if (version != QLatin1StringView(kAccountSetDataVersion))
        refuse(version.isEmpty() ? QStringLiteral("其中没有账套数据。") : QStringLiteral("数据版本 %1 不是本系统的账套。").arg(version));
}

void checkpointAndCloseLog(const QString& file)
{
    if (!QFile::exists(file))
        return;
    {
        Handle db = openFile(file, SQLITE_OPEN_READWRITE);
        sqlite3_exec(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    } // the last connection closing removes the log
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));
}

void replaceFile(const QString& source, const QString& target)
{
    // Rename works only within one filesystem; across two it fails and the target stays as it was.
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        throw DbError(QStringLiteral("不能替换 %1：%2").arg(target, QString::fromLocal8Bit(std::strerror(errno))));
    syncFolder(target);
}

} // namespace ledra::db::sqlitefiles
