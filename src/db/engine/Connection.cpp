#include "db/engine/Connection.h"

#include <algorithm>
#include <limits>

#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/engine/PostgresHandle.h"
#include "db/engine/SqliteHandle.h"
#include "db/engine/SqliteStatement.h"
#include "db/engine/SqlQuery.h"

#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <QtSql/QSqlDriver>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <utility>

namespace ledra::db {

PGconn* postgresHandleOf(QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    // The driver's handle is a PGconn* (named after the struct behind the typedef).
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

Connection::Connection(const Engine& engine, QSqlDatabase db, QString databaseName, QString physicalName)
    : m_engine(engine)
    , m_db(std::move(db))
    , m_name(std::move(databaseName))
    , m_physical(std::move(physicalName))
    , m_connectionName(m_db.connectionName())
{
    try {
        m_engine.connectionOpened(m_physical);
    } catch (...) {
        // Refused (a restore holds the account set): no connection is left behind.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

void Connection::atClose(const char* key, std::function<void(Connection&)> work)
{
    const QString name = QString::fromLatin1(key);
    for (auto& [k, w] : m_atClose)
        if (k == name) {
            w = std::move(work);
            return;
        }
    m_atClose.append({name, std::move(work)});
}

Connection::~Connection()
{
    if (m_level > 0) {
        try {
            rollbackAll();
        } catch (const DbError&) {
            // Closing the connection below rolls back whatever is left.
        }
    }
    for (const auto& [key, work] : std::exchange(m_atClose, {})) {
        try {
            inTransaction(*this, [&] { work(*this); });
        } catch (const std::exception&) {
            // A database already gone keeps what the work would have undone.
        }
    }
    for (PreparedStatement* st : std::as_const(m_statements))
        delete st;
    m_statements.clear();
    m_statementsByText.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_engine.connectionClosed(m_physical);
}

bool Connection::isMaster() const
{
    return Engine::isMasterName(m_name);
}

EngineKind Connection::kind() const
{
    return m_engine.kind();
}

bool Connection::hasReturning() const
{
    return true; // SQLite 3.35 and PostgreSQL both have RETURNING
}

sqlite3* Connection::sqliteHandle()
{
    if (!m_sqlite && kind() == EngineKind::Sqlite)
        m_sqlite = sqliteHandleOf(m_db);
    return m_sqlite;
}

qint64 Connection::lastInsertRowId()
{
    sqlite3* h = sqliteHandle();
    if (!h)
        throw DbError(QStringLiteral("只有 SQLite 连接有最后写入的行号。"));
    return sqlite3_last_insert_rowid(h);
}

void Connection::setCommandTimeout(int seconds)
{
    // Up to what the engines' time-outs hold in milliseconds (about 24 days).
    m_timeoutSeconds = std::clamp(seconds, 0, std::numeric_limits<int>::max() / 1000);
    m_engine.applyTimeout(*this, m_timeoutSeconds);
}

void Connection::statementStarting()
{
    if (!m_pendingBegin.isEmpty())
        execute(std::exchange(m_pendingBegin, QString())); // the transaction's first statement: its BEGIN goes first
    ++m_statementsStarted;
    m_deadline = m_timeoutSeconds > 0 ? QDeadlineTimer(qint64(m_timeoutSeconds) * 1000) : QDeadlineTimer(QDeadlineTimer::Forever);
}

bool Connection::statementTimedOut() const
{
    return m_deadline.hasExpired();
}

void Connection::execute(const QString& sql)
{
    statementStarting();
    if (kind() == EngineKind::Sqlite) {
        // The transaction statements of every call: prepared once and kept.
        PreparedStatement* st = acquireStatement(sql);
        const bool ok = st->sqlite->exec();
        const QString error = ok ? QString() : st->sqlite->errorText();
        releaseStatement(st);
        if (!ok)
            throw DbError(error);
        return;
    }
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw DbError(q.lastError().text());
}

// Qt's drivers run one statement per call (SQLite) or report only the first
// statement's outcome (PostgreSQL), so a batch goes to the engine's own call
// that runs every statement and stops at the first failure.
void Connection::executeBatch(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    statementStarting(); // the progress handler and statement_timeout keep the time-out
    if (kind() == EngineKind::Sqlite) {
        sqlite3* handle = sqliteHandle();
        if (!handle)
            throw DbError(QStringLiteral("数据库连接不可用。"));
        if (m_writesRefused) // the batch's statements are not looked at one by one
            throw DbError(readOnlyTransactionRefusal());
        char* error = nullptr;
        if (sqlite3_exec(handle, text.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(handle));
            sqlite3_free(error);
            throw DbError(message);
        }
        return;
    }
    PGconn* handle = postgresHandleOf(m_db);
    if (!handle)
        throw DbError(QStringLiteral("数据库连接不可用。"));
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(handle, text.constData()), &PQclear);
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
        throw DbError(QString::fromUtf8(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(handle)).trimmed());
}

Connection::PreparedStatement* Connection::acquireStatement(const QString& sql)
{
    // The kept text holds on to its characters, so characters at the same
    // address and of the same length are that text.
    PreparedStatement* st = m_statementsByText.value(sql.constData(), nullptr);
    if (!st || st->sql.constData() != sql.constData() || st->sql.size() != sql.size())
        st = m_statements.value(sql, nullptr);
    if (st && !st->inUse) {
        st->inUse = true;
        return st;
    }
    auto fresh = std::make_unique<PreparedStatement>();
    if (kind() == EngineKind::Sqlite) {
        sqlite3* handle = sqliteHandle();
        if (!handle)
            throw DbError(QStringLiteral("数据库连接不可用。"));
        fresh->sqlite = std::make_unique<SqliteStatement>(handle, sql, &m_writesRefused);
    } else {
        fresh->query = QSqlQuery(m_db);
        // Not forward only: the driver reads a forward-only result a row at a
        // time off the wire, and a statement run while such a result is read
        // (a look-up per row) ended it, silently losing the rows not yet read.
        // The whole result is taken at once instead; long lists are read in
        // pages through a server cursor (RowCursor).
        fresh->query.setForwardOnly(false);
        if (!fresh->query.prepare(sql))
            throw DbError(fresh->query.lastError().text());
    }
    fresh->inUse = true;
    fresh->kept = !st && m_statements.size() < 512;
    if (fresh->kept) {
        fresh->sql = sql;
        m_statements.insert(sql, fresh.get());
        m_statementsByText.insert(fresh->sql.constData(), fresh.get());
    }
    return fresh.release();
}

Connection::PreparedStatement::PreparedStatement() = default;
Connection::PreparedStatement::~PreparedStatement() = default;

void Connection::releaseStatement(PreparedStatement* statement)
{
    if (statement->sqlite)
        statement->sqlite->finish();
    else
        statement->query.finish();
    statement->inUse = false;
    if (!statement->kept)
        delete statement;
}

bool Connection::hasAdvisoryLocks() const
{
    return m_engine.hasAdvisoryLocks();
}

bool Connection::hasRowLocks() const
{
    return m_engine.hasRowLocks();
}

QString Connection::rowLockClause() const
{
    return hasRowLocks() ? QStringLiteral(" FOR UPDATE") : QString();
}

void Connection::advisoryLockShared(qint64 key)
{
    if (m_level == 0)
        throw DbError(QStringLiteral("没有进行中的事务，不能加锁。"));
    m_engine.takeAdvisoryLock(*this, key, false);
}

void Connection::advisoryLockExclusive(qint64 key)
{
    if (m_level == 0)
        throw DbError(QStringLiteral("没有进行中的事务，不能加锁。"));
    m_engine.takeAdvisoryLock(*this, key, true);
}

qint64 Connection::nextSequenceValue(const QString& name)
{
    return m_engine.nextSequenceValue(*this, name);
}

int Connection::beginTransaction(TransactionMode mode)
{
    if (m_level == 0) {
        if (mode == TransactionMode::Write)
            m_writerTurn = m_engine.beforeWriteTransaction(*this);
        // PostgreSQL takes a transaction's snapshot at its first statement
        // anyway: its BEGIN goes with that statement, and a transaction that
        // sends none (a call that only reads what the session keeps) costs
        // no round trip at all. SQLite's BEGIN takes its lock now.
        if (kind() == EngineKind::Postgres)
            m_pendingBegin = m_engine.beginStatement(mode);
        else {
            try {
                execute(m_engine.beginStatement(mode));
            } catch (...) {
                m_writerTurn.reset();
                throw;
            }
        }
        ++m_transactions;
    } else {
        execute(QStringLiteral("SAVEPOINT sp_level_%1").arg(m_level + 1));
    }
    ++m_level;
    if (mode == TransactionMode::Read && m_readOnlyLevel == 0) {
        // A first-level read transaction refuses writes by its BEGIN on
        // PostgreSQL; SQLite's statements check the flag before they run.
        m_readOnlyLevel = m_level;
        m_writesRefused = true;
        if (m_level > 1) {
            try {
                m_engine.refuseWritesInSavepoint(*this);
            } catch (...) {
                rollbackTransaction();
                throw;
            }
        }
    }
    return m_level;
}

void Connection::leftLevel(int level)
{
    if (level == m_readOnlyLevel) {
        m_readOnlyLevel = 0;
        m_writesRefused = false;
    }
}

void Connection::commitTransaction()
{
    if (m_level == 0)
        throw DbError(QStringLiteral("没有进行中的事务。"));
    if (m_level > 1 && m_level == m_readOnlyLevel) {
        // A read-only savepoint wrote nothing; it ends by its rollback,
        // which on PostgreSQL also ends its read-only setting (a release
        // would keep it for the rest of the transaction).
        const int level = m_level--;
        leftLevel(level);
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT sp_level_%1").arg(level));
        execute(QStringLiteral("RELEASE SAVEPOINT sp_level_%1").arg(level));
        return;
    }
    if (m_level == 1) {
        if (m_pendingBegin.isEmpty())
            execute(QStringLiteral("COMMIT"));
        m_pendingBegin.clear();
        m_writerTurn.reset();
    } else
        execute(QStringLiteral("RELEASE SAVEPOINT sp_level_%1").arg(m_level));
    leftLevel(m_level--);
}

void Connection::rollbackTransaction()
{
    if (m_level == 0)
        throw DbError(QStringLiteral("没有进行中的事务。"));
    const int level = m_level--;
    leftLevel(level);
    ++m_rollbacks;
    if (level == 1) {
        const std::shared_ptr<void> turn = std::exchange(m_writerTurn, {}); // given up after the rollback
        if (m_pendingBegin.isEmpty())
            execute(QStringLiteral("ROLLBACK"));
        m_pendingBegin.clear();
    } else {
        execute(QStringLiteral("ROLLBACK TO SAVEPOINT sp_level_%1").arg(level));
        execute(QStringLiteral("RELEASE SAVEPOINT sp_level_%1").arg(level));
    }
}

void Connection::rollbackAll()
{
    if (m_level == 0)
        return;
    m_level = 0;
    m_readOnlyLevel = 0;
    m_writesRefused = false;
    ++m_rollbacks;
    const std::shared_ptr<void> turn = std::exchange(m_writerTurn, {}); // given up after the rollback
    if (std::exchange(m_pendingBegin, QString()).isEmpty())
        execute(QStringLiteral("ROLLBACK"));
}

Connection::DataStamp Connection::dataStamp()
{
    DataStamp s;
    s.rollbacks = m_rollbacks;
    sqlite3* h = sqliteHandle();
    if (!h) {
        // Outside a transaction every stamp is a new one.
        s.transaction = m_level > 0 ? m_transactions : -(++m_transactions);
        return s;
    }
    s.others = SqlQuery(*this, QStringLiteral("PRAGMA data_version")).exec().scalar().toLongLong();
    s.own = sqlite3_total_changes64(h);
    return s;
}

} // namespace ledra::db
