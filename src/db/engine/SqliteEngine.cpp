#include "db/engine/ConnectionHold.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SchemaCatchUp.h"
#include "db/engine/Engine.h"
#include "db/engine/CrashPoint.h"
#include "db/engine/SqliteFiles.h"
#include "db/engine/SqliteHandle.h"
#include "db/engine/SqlQuery.h"
#include "db/engine/WalCheckpointer.h"
#include "db/engine/WriterQueue.h"
#include "db/engine/WalWriteBuffer.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtSql/QSqlDriver>
#include <QtSql/QSqlQuery>

#include <sqlite3.h>

#include <future>
#include <mutex>

namespace ledra::db {

sqlite3* sqliteHandleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

namespace {

// How long a write waits for its turn behind this process's other writers.
constexpr int kWriterTurnSeconds = 60;

// SQLite has no statement time-out of its own: a progress handler asks the
// connection every few thousand steps whether its deadline has passed, and
// interrupts the statement when it has.
int progressHandler(void* connection)
{
    return static_cast<Connection*>(connection)->statementTimedOut() ? 1 : 0;
}

// The process's SQLite set-up, once, before the first file is opened.
void configureLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // No allocation statistics: nothing reads them, and keeping them
        // takes one process-wide mutex on every allocation of every
        // connection, which the sessions' threads then queue for.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        installWalWriteBuffer();
    });
}

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(const EngineSettings& s)
        : Engine(s)
    {
        configureLibrary();
        sqlitefiles::createPrivateFolder(s.sqliteFolder);
    }

    QString fileOf(const QString& physical) const { return settings().sqliteFolder + u'/' + physical + QStringLiteral(".db"); }

    std::unique_ptr<Connection> connect(const QString& database) const override
    {
        // A restore that was cut off before its swap leaves its work file: the
        // account set itself is untouched, the leftover goes.
        if (!isMasterName(database) && isValidDatabaseName(database))
            removeFiles(fileOf(physicalName(database)) + QStringLiteral(".restore"));
        if (isMasterName(database))
            return open(QStringLiteral("master"), QStringLiteral("master"));
        if (!isValidDatabaseName(database) || !QFile::exists(fileOf(physicalName(database))))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(database));
        auto c = open(database, physicalName(database));
        QSqlQuery q(c->database());
        if (!q.exec(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = 'sysdata'")) || !q.next())
            throw DbError(QStringLiteral("数据库 '%1' 不是账套数据库。").arg(database));
        q.finish();
        catchUpSchemaOncePerProcess(*c, setKey(physicalName(database)));
        return c;
    }

    bool accountSetExists(const QString& name) const override
    {
        return isValidDatabaseName(name) && !isMasterName(name) && QFile::exists(fileOf(physicalName(name)));
    }

    void createAccountSet(const QString& name) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            throw DbError(QStringLiteral("账套数据库名 '%1' 不合法。").arg(name));
        const QString file = fileOf(physicalName(name));
        if (QFile::exists(file))
            throw DbError(QStringLiteral("数据库 '%1' 已经存在。").arg(name));
        forgetSchemaLookedAt(setKey(physicalName(name)));
        try {
            auto c = open(name, physicalName(name));
            applyAccountSetSchema(*c);
        } catch (...) {
            removeFiles(file);
            throw;
        }
    }

    void dropAccountSet(const QString& name) const override
    {
        if (isValidDatabaseName(name) && !isMasterName(name)) {
            const auto paused = WalCheckpointer::instance().pause();
            removeFiles(fileOf(physicalName(name)));
            forgetSchemaLookedAt(setKey(physicalName(name)));
        }
    }

    void backupAccountSet(const QString& name, const QString& file) const override
    {
        if (!accountSetExists(name))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(name));
        sqlitefiles::copyDatabase(fileOf(physicalName(name)), file);
    }

    void verifyBackup(const QString& file) const override { sqlitefiles::verifyAccountSetFile(file); }

    void restoreAccountSet(const QString& name, const QString& file) const override
    {
        if (!accountSetExists(name))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(name));
        // Held off from the check to the swap: no session opens it meanwhile.
        const std::shared_ptr<void> held = holdOffConnections(*this, name);
        if (!held)
            throw DbError(QStringLiteral("账套 %1 正在被其他用户使用，不能恢复。").arg(name));
        const QString target = fileOf(physicalName(name));
        const QString restored = target + QStringLiteral(".restore");
        removeFiles(restored);
        // The backup becomes a whole new file first; only then does it take
        // the account set's place, in one rename. It is verified while it is
        // copied (both read the same file; the check is the slower half), and
        // nothing is swapped unless both succeeded.
        auto verified = std::async(std::launch::async, [this, file] { verifyBackup(file); });
        try {
            sqlitefiles::copyStandaloneFile(file, restored); // backups carry no log: a plain copy is whole
        } catch (...) {
            verified.wait();
            throw;
        }
        try {
            verified.get();
        } catch (...) {
            removeFiles(restored);
            throw;
        }
        crashPoint("restore:before-swap");
        const auto paused = WalCheckpointer::instance().pause();
        sqlitefiles::checkpointAndCloseLog(target);
        sqlitefiles::replaceFile(restored, target);
        forgetSchemaLookedAt(setKey(physicalName(name))); // the backup may be an older build's
        crashPoint("restore:after-swap");
    }

protected:
    QString location() const override { return QStringLiteral("sqlite:") + settings().sqliteFolder; }

    QSqlDatabase openDatabase(const QString& physical, const QString& connectionName) const override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        sqlitefiles::createPrivateFile(fileOf(physical));
        db.setDatabaseName(fileOf(physical));
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        db.open();
        return db;
    }

    void configure(Connection& c) const override
    {
        c.execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
        c.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        // Sorters, RETURNING results and statement journals stay in memory
        // instead of a temporary file opened and removed per statement.
        c.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
        // 8 MB of pages a connection (SQLite's default is 2 MB, allocated as
        // used): a posting touches the leaves of its goods in half a dozen
        // trees, which at 2 MB fell out between bills and were read again,
        // some 19 reads from the files a bill in the posting benchmark.
        c.execute(QStringLiteral("PRAGMA cache_size = -8192"));
        if (sqlite3* h = sqliteHandleOf(c.database())) {
            sqlite3_progress_handler(h, 4000, &progressHandler, &c);
            // The log is folded back into the file by the checkpoint thread,
            // never inside the commit that happens to cross the threshold.
            sqlite3_wal_hook(h, &WalCheckpointer::walHook, nullptr);
        }
    }

    bool hasRowLocks() const override { return false; }
    bool hasAdvisoryLocks() const override { return false; } // writers are serialised by BEGIN IMMEDIATE

    std::shared_ptr<void> beforeWriteTransaction(Connection& c) const override
    {
        sqlite3* h = sqliteHandleOf(c.database());
        const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
        WalCheckpointer& checkpoints = WalCheckpointer::instance();
        if (file && checkpoints.restarting())
            checkpoints.holdOffWhileRestarting(file);
        if (!file || !*file)
            return {};
        // In turn with this process's other writers; within the command
        // time-out when the session has a shorter one than the bound.
        const int seconds = c.commandTimeout() > 0 ? std::min(c.commandTimeout(), kWriterTurnSeconds) : kWriterTurnSeconds;
        return WriterQueue::take(QString::fromUtf8(file), QDeadlineTimer(std::chrono::seconds(seconds)));
    }

    QString beginStatement(TransactionMode mode) const override
    {
        return mode == TransactionMode::Read ? QStringLiteral("BEGIN DEFERRED") : QStringLiteral("BEGIN IMMEDIATE");
    }

    qint64 nextSequenceValue(Connection& c, const QString& name) const override
    {
        const QString key = name.toLower();
        // Inside a transaction the update holds the file's write lock until
        // the end, so no one counts between it and its read: two plain
        // statements cost less than RETURNING's temporary table.
        if (c.transactionLevel() > 0) {
            SqlQuery up(c, QStringLiteral("UPDATE sys_sequence SET value = value + 1 WHERE name = :n"));
            SqlQuery read(c, QStringLiteral("SELECT value FROM sys_sequence WHERE name = :n"));
            if (up.bindText(QStringLiteral("n"), key).exec().rowsAffected() != 1 || !read.bindText(QStringLiteral("n"), key).exec().next())
                throw DbError(QStringLiteral("计数器 %1 不存在。").arg(name));
            return read.integer(0);
        }
        SqlQuery q(c, QStringLiteral("UPDATE sys_sequence SET value = value + 1 WHERE name = :n RETURNING value"));
        q.bind(QStringLiteral("n"), key).exec();
        if (!q.next())
            throw DbError(QStringLiteral("计数器 %1 不存在。").arg(name));
        return q.value(0).toLongLong();
    }

    void applyTimeout(Connection&, int) const override
    {
        // The progress handler reads the connection's time-out at each statement.
    }

private:
    static void removeFiles(const QString& file) { sqlitefiles::removeDatabaseFiles(file); }
};

} // namespace

std::unique_ptr<Engine> createSqliteEngine(const EngineSettings& settings)
{
    return std::make_unique<SqliteEngine>(settings);
}

} // namespace ledra::db
