/*
 * Implements Engine for PostgreSQL: each account set is a database of its own, and the maintenance
 * database answers which ones exist. connect() opens a set found before at once; otherwise it
 * finishes a cut-off swap, asks the master and checks that the database holds a sysdata table.
 * Backup and restore run pg_dump and pg_restore as child processes. A restore loads the file into
 * a second database and swaps it in by two renames, under work names from which a later connect()
 * or restore can repair a swap that was cut off.
 */
#include "db/engine/ConnectionHold.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SchemaCatchUp.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"

#include "db/engine/CrashPoint.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace ledra::db {
namespace {

// Work names of a restore: the backup goes into the "new" database first;
// the account set is renamed to "old" for the moment of the swap. Both are
// derived from the account set's name, so a swap cut off half way is found
// and finished at the next connect.
QString workName(const QString& physical, const char* role)
{
    // A set's name may itself fill the 63 bytes PostgreSQL keeps, leaving no room for a prefix.
    // The hash gives a fixed length, "zz_new_" plus 24 hex digits making 31 bytes, in characters
    // that need no escaping.
    return QStringLiteral("zz_%1_").arg(QLatin1StringView(role))
        + QString::fromLatin1(QCryptographicHash::hash(physical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
}

class PostgresEngine final : public Engine {
public:
    explicit PostgresEngine(const EngineSettings& s)
        : Engine(s)
    {
    }

    std::unique_ptr<Connection> connect(const QString& database) const override
    {
        // Must come before the steps below: they connect to the master themselves and would
        // otherwise recurse without end.
        if (isMasterName(database))
            return open(QStringLiteral("master"), settings().masterDatabase);
        if (!isValidDatabaseName(database))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(database));
        const QString physical = physicalName(database);
        // A set this process found before opens at once. Where that fails
        // (the set was dropped, or a restore cut off elsewhere left it under
        // its work name) the master is asked again, as at the first opening.
        if (setFound(physical)) {
            try {
                if (auto c = openAccountSet(database, physical))
                    return c;
            } catch (const DbError&) {
            }
            forgetSetFound(physical);
        }
        // Comes before the existence check, because a set left under its "old" name would
        // otherwise be reported as missing.
        finishInterruptedSwap(physical);
        if (!accountSetExists(database))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(database));
        auto c = openAccountSet(database, physical);
        if (!c)
            throw DbError(QStringLiteral("数据库 '%1' 不是账套数据库。").arg(database));
        // Noted once the set has opened and its schema is caught up, so a failed opening goes
        // through the full check next time.
        noteSetFound(physical);
        return c;
    }

    // Tells whether a database of that name exists, not whether it is an account set;
    // openAccountSet() finds that out. A failed query throws, so it is not taken for an absent
    // set.
    bool accountSetExists(const QString& name) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            return false;
        auto master = connect(QStringLiteral("master"));
        QSqlQuery q(master->database());
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = :name"));
        q.bindValue(QStringLiteral(":name"), physicalName(name));
        if (!q.exec())
            throw DbError(q.lastError().text());
        return q.next();
    }

    void createAccountSet(const QString& name) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            throw DbError(QStringLiteral("账套数据库名 '%1' 不合法。").arg(name));
        if (accountSetExists(name))
            throw DbError(QStringLiteral("数据库 '%1' 已经存在。").arg(name));
        {
            // CREATE DATABASE takes no bound parameters and cannot run inside a transaction, so it
            // is sent on its own. template0 carries no local additions and accepts an encoding
            // other than the template's.
            auto master = connect(QStringLiteral("master"));
            // The name was checked to be a plain identifier above.
            master->execute(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(physicalName(name)));
        }
        forgetSchemaLookedAt(setKey(physicalName(name)));
        forgetSetFound(physicalName(name));
        try {
            auto c = open(name, physicalName(name));
            applyAccountSetSchema(*c);
        } catch (...) {
            // The new connection was closed as the try block was left. Dropping the database frees
            // the name for another attempt.
            dropAccountSet(name);
            throw;
        }
    }

    // A name that cannot be an account set is passed over without an error. FORCE ends sessions
    // still connected, which would otherwise make PostgreSQL refuse the drop.
    void dropAccountSet(const QString& name) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            return;
        auto master = connect(QStringLiteral("master"));
        master->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(physicalName(name)));
        forgetSchemaLookedAt(setKey(physicalName(name)));
        forgetSetFound(physicalName(name));
    }

    void backupAccountSet(const QString& name, const QString& file) const override
    {
        if (!accountSetExists(name))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(name));
        if (QFile::exists(file))
            throw DbError(QStringLiteral("文件 %1 已经存在。").arg(file));
        // The dump is written under another name and renamed last, so an unfinished one does not
        // carry the final name. A .part left by a process that died is removed first.
        const QString partial = file + QStringLiteral(".part");
        QFile::remove(partial);
        QStringList args = connectionArguments();
        args << QStringLiteral("--format=custom") << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges")
             << QStringLiteral("--file") << partial << QStringLiteral("--dbname") << physicalName(name);
        try {
            runTool(QStringLiteral("pg_dump"), args);
            crashPoint("backup:mid-copy");
        } catch (...) {
            QFile::remove(partial);
            throw;
        }
        // QFile::rename() does not overwrite, so a file that appeared under the name meanwhile is
        // kept and the backup fails.
        if (!QFile::rename(partial, file)) {
            QFile::remove(partial);
            throw DbError(QStringLiteral("不能写入备份文件 %1。").arg(file));
        }
    }

    // PGDMP opens a file of pg_dump's custom format. pg_restore --list then reads the table of
    // contents without a server, and it must mention table data and sysdata. The data version is
    // not looked at here; restoreAccountSet() checks it in the loaded copy.
    void verifyBackup(const QString& file) const override
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly) || f.read(5) != "PGDMP")
            throw DbError(QStringLiteral("文件 %1 不是完整的账套备份：文件格式不对。").arg(file));
        f.close();
        const QString listing = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file});
        if (!listing.contains(QStringLiteral("TABLE DATA")) || !listing.contains(u"sysdata", Qt::CaseInsensitive))
            throw DbError(QStringLiteral("文件 %1 不是完整的账套备份：其中没有账套数据。").arg(file));
    }

    void restoreAccountSet(const QString& name, const QString& file) const override
    {
        if (!isValidDatabaseName(name) || isMasterName(name))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(name));
        const QString physical = physicalName(name);
        // Whatever happens here, the next opening asks the master again; a
        // swap another restore cut off is finished before this one starts.
        forgetSetFound(physical);
        // A connection opened during the restore may have noted the set again, so the note is
        // dropped on every way out.
        const auto forgetAgain = qScopeGuard([&] { forgetSetFound(physical); });
        finishInterruptedSwap(physical);
        if (!accountSetExists(name))
            throw DbError(QStringLiteral("数据库 '%1' 不存在。").arg(name));
        verifyBackup(file);
        const QString fresh = workName(physical, "new");
        const QString old = workName(physical, "old");
        {
            auto master = connect(QStringLiteral("master"));
            master->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(fresh));
            master->execute(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(fresh));
        }
        try {
            QStringList args = connectionArguments();
            args << QStringLiteral("--no-owner") << QStringLiteral("--no-privileges") << QStringLiteral("--exit-on-error")
                 << QStringLiteral("--dbname") << fresh << file;
            runTool(QStringLiteral("pg_restore"), args);
            // Opened plainly, without the schema catch-up, so the version read is the one the
            // backup brought. The connection closes with this block, as it must: PostgreSQL does
            // not rename a database that has sessions.
            auto check = open(fresh, fresh);
            QSqlQuery q(check->database());
            if (!q.exec(QStringLiteral("SELECT SubValue FROM sysdata WHERE SubName = 'VERSION2'")) || !q.next()
                || q.value(0).toString() != QLatin1StringView(kAccountSetDataVersion))
                throw DbError(QStringLiteral("文件 %1 不是完整的账套备份：数据版本不对。").arg(file));
        } catch (...) {
            auto master = connect(QStringLiteral("master"));
            master->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(fresh));
            throw;
        }
        // Held off from the check to the swap: no session opens it meanwhile.
        const std::shared_ptr<void> held = holdOffConnections(*this, name);
        if (!held)
            throw DbError(QStringLiteral("账套 %1 正在被其他用户使用，不能恢复。").arg(name));
        crashPoint("restore:before-swap");
        // Cut off before the first rename, the set keeps its name and data. Cut off between the
        // two, it exists as "old" alone and finishInterruptedSwap() renames it back. Cut off after
        // the second, the restored data has the name and the leftover "old" is dropped. The same
        // repair serves when the second rename fails without a crash, since the set is no longer
        // noted as found.
        auto master = connect(QStringLiteral("master"));
        master->execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(physical, old));
        crashPoint("restore:mid-swap");
        master->execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(fresh, physical));
        forgetSchemaLookedAt(setKey(physical)); // the backup may be an older build's
        crashPoint("restore:after-swap");
        master->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(old));
    }

protected:
    // The set's connection with its schema caught up (once per process), or
    // none when the database holds no account set.
    std::unique_ptr<Connection> openAccountSet(const QString& database, const QString& physical) const
    {
        auto c = open(database, physical);
        {
            QSqlQuery q(c->database());
            // to_regclass() gives null for an unknown table where a plain query on it would fail,
            // so a database without sysdata yields a null return and not a DbError.
            if (!q.exec(QStringLiteral("SELECT to_regclass('sysdata') IS NOT NULL")) || !q.next() || !q.value(0).toBool())
                return nullptr;
        }
        // Follows the check, so a database that is no account set is not altered.
        catchUpSchemaOncePerProcess(*c, setKey(physical));
        return c;
    }

    // With setKey(), a set acme on localhost becomes "pg:localhost:5432|acme".
    QString location() const override { return QStringLiteral("pg:%1:%2").arg(settings().host).arg(settings().port); }

    // A swap cut off between its two renames left the account set under its
    // "old" name: put it back (the restored copy is dropped; the restore did not happen).
    void finishInterruptedSwap(const QString& physical) const
    {
        auto master = connect(QStringLiteral("master"));
        QSqlQuery q(master->database());
        q.prepare(QStringLiteral("SELECT datname FROM pg_database WHERE datname IN (:a, :b)"));
        q.bindValue(QStringLiteral(":a"), physical);
        q.bindValue(QStringLiteral(":b"), workName(physical, "old"));
        // Given up quietly: both callers ask accountSetExists() next, which throws if its own
        // query fails.
        if (!q.exec())
            return;
        // Of the two names asked for, the one that is not the set's own is "old". "old" alone is
        // renamed back; with both present the swap was complete and "old" is the replaced data. In
        // the other cases nothing is done.
        bool haveName = false, haveOld = false;
        while (q.next()) {
            haveName = haveName || q.value(0).toString() == physical;
            haveOld = haveOld || q.value(0).toString() != physical;
        }
        if (!haveName && haveOld)
            master->execute(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(workName(physical, "old"), physical));
        else if (haveName && haveOld)
            master->execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(workName(physical, "old")));
    }

    // pg_dump and pg_restore reach the server as the application server
    // does. The password goes through the environment, never the command line.
    QStringList connectionArguments() const
    {
        // An empty host or login is left out so that libpq's defaults apply. --no-password makes a
        // tool fail instead of prompting, which would hang a server process.
        QStringList args;
        if (!settings().host.isEmpty())
            args << QStringLiteral("--host") << settings().host;
        args << QStringLiteral("--port") << QString::number(settings().port);
        if (!settings().integratedSecurity && !settings().login.isEmpty())
            args << QStringLiteral("--username") << settings().login;
        args << QStringLiteral("--no-password");
        return args;
    }

    QString runTool(const QString& program, const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!settings().integratedSecurity && !settings().password.isEmpty())
            env.insert(QStringLiteral("PGPASSWORD"), settings().password);
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForStarted(30000))
            throw DbError(QStringLiteral("不能启动 %1：%2").arg(program, p.errorString()));
        // No limit, as a dump or restore can run for long. QProcess collects both output channels
        // while it waits, so a tool with much output is not blocked by a full pipe.
        p.waitForFinished(-1);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw DbError(QStringLiteral("%1 失败：%2").arg(program, QString::fromUtf8(p.readAllStandardError()).trimmed()));
        return out;
    }

    QSqlDatabase openDatabase(const QString& physical, const QString& connectionName) const override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(settings().host);
        db.setPort(settings().port);
        db.setDatabaseName(physical);
        if (!settings().integratedSecurity) {
            db.setUserName(settings().login);
            if (!settings().password.isEmpty())
                db.setPassword(settings().password);
        }
        db.setConnectOptions(QStringLiteral("connect_timeout=15"));
        // The result is not looked at here: Engine::open() tests isOpen() and takes the message
        // from lastError().
        db.open();
        return db;
    }

    void configure(Connection& c) const override { c.execute(QStringLiteral("SET client_min_messages = warning")); }

    void applyTimeout(Connection& c, int seconds) const override
    {
        // PostgreSQL reads a bare number as milliseconds: 30 becomes 30000, and 0 stays 0, which
        // turns the limit off. Widened before multiplying, as anything above 2147483 seconds would
        // overflow an int.
        c.execute(QStringLiteral("SET statement_timeout = %1").arg(qint64(seconds) * 1000));
    }

    bool hasRowLocks() const override { return true; }
    bool hasAdvisoryLocks() const override { return true; }

    // Writers run READ COMMITTED and order themselves by row and advisory
    // locks; a read sees one snapshot of all its statements.
    QString beginStatement(TransactionMode mode) const override
    {
        return mode == TransactionMode::Read ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY") : QStringLiteral("BEGIN");
    }

    // Kept until the savepoint's rollback undoes it.
    void refuseWritesInSavepoint(Connection& c) const override { c.execute(QStringLiteral("SET LOCAL transaction_read_only = on")); }

    void takeAdvisoryLock(Connection& c, qint64 key, bool exclusive) const override
    {
        // The xact forms have no unlock: PostgreSQL releases them at commit or rollback. Taken
        // outside a transaction, the lock would be gone as soon as the statement ended.
        SqlQuery q(c,
                   exclusive ? QStringLiteral("SELECT pg_advisory_xact_lock(:k)")
                             : QStringLiteral("SELECT pg_advisory_xact_lock_shared(:k)"));
        q.bind(QStringLiteral("k"), key).exec();
    }

    qint64 nextSequenceValue(Connection& c, const QString& name) const override
    {
        // Lower-cased to match applyDialect(), which writes the name unquoted, so PostgreSQL
        // stores it in lower case. nextval() is not undone by a rollback, hence the gaps.
        SqlQuery q(c, QStringLiteral("SELECT nextval(CAST(:n AS regclass))"));
        q.bind(QStringLiteral("n"), name.toLower()).exec();
        if (!q.next())
            throw DbError(QStringLiteral("计数器 %1 不存在。").arg(name));
        return q.value(0).toLongLong();
    }
};

} // namespace

// The one way in from outside: the class itself is local to this source, and Engine::create()
// calls this.
std::unique_ptr<Engine> createPostgresEngine(const EngineSettings& settings)
{
    return std::make_unique<PostgresEngine>(settings);
}

} // namespace ledra::db
