#pragma once

#include "db/engine/EngineSettings.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <functional>
#include <memory>

struct sqlite3;

namespace ledra::db {

class Engine;
class SqliteStatement;

// One session's connection to one database ("master" or an account set).
// Lives on the thread that opened it. Transactions nest: the first level is
// a real transaction, deeper levels are savepoints. Closing the connection
// inside a transaction rolls it back.
class Connection {
public:
    Connection(const Engine& engine, QSqlDatabase db, QString databaseName, QString physicalName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& database() { return m_db; }
    const QString& databaseName() const { return m_name; }
    bool isMaster() const;
    const Engine& engine() const { return m_engine; }
    EngineKind kind() const;

    // Capabilities that business code may ask about.
    bool hasReturning() const;
    bool hasAdvisoryLocks() const;
    bool hasRowLocks() const;
    // " FOR UPDATE" where the engine locks rows, else empty (SQLite: the
    // write transaction already holds the whole database).
    QString rowLockClause() const;

    // Advisory locks (only where hasAdvisoryLocks()): held until the
    // first-level transaction ends; shared holders exclude exclusive ones.
    // Must be called inside a transaction.
    void advisoryLockShared(qint64 key);
    void advisoryLockExclusive(qint64 key);
    // The next value of a schema counter ({{SEQUENCE:name}}); inside a
    // write transaction. Values only grow; a rolled-back draw may leave a gap.
    qint64 nextSequenceValue(const QString& name);

    // SQLite only: the rowid of the last row this connection inserted (of a
    // multi-row insert, its last row), read from the connection itself
    // instead of a statement. Elsewhere RETURNING answers keys: DbError.
    qint64 lastInsertRowId();

    // Seconds; 0 means none. Applies to every later statement.
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return m_timeoutSeconds; }
    // Called by SqlQuery before each statement: starts the time-out clock.
    void statementStarting();
    bool statementTimedOut() const;
    // Statements started on the connection so far: tells a session whether
    // a call did anything in its transaction.
    qint64 statementsStarted() const { return m_statementsStarted; }

    // What tells a cache kept between calls whether the database may have
    // changed since the stamp was taken: on SQLite the commits of other
    // connections (PRAGMA data_version), the rows this connection changed
    // (sqlite3_total_changes64) and its rollbacks, so a cache holds across
    // calls; elsewhere the connection's transaction, so it holds for one
    // transaction. Equal stamps: nothing was written in between.
    struct DataStamp {
        qint64 others = 0;
        qint64 own = 0;
        qint64 rollbacks = 0;
        qint64 transaction = 0;
        bool operator==(const DataStamp&) const = default;
    };
    DataStamp dataStamp();

    int transactionLevel() const { return m_level; }
    // Returns the new nesting level. A Read level refuses every write until
    // it ends, on both engines, whatever level it opens at (inside a write
    // transaction it is a savepoint that sees the transaction's writes and
    // ends by its rollback); a Write level inside a Read one stays read-only.
    // Otherwise the mode counts at the first level only.
    int beginTransaction(TransactionMode mode = TransactionMode::Write);
    void commitTransaction(); // commits the innermost level
    void rollbackTransaction();
    void rollbackAll();

    // Runs one statement without parameters (schema scripts, SET, PRAGMA).
    void execute(const QString& sql);
    // Runs every statement of a text without parameters, in order (a batch
    // of an upgrade script holds many).
    void executeBatch(const QString& sql);

    // Prepared statements are kept per connection and reused: a statement
    // text is prepared once. A statement already in use (a nested call of
    // the same text) gets a fresh, unkept one. Used by SqlQuery. On SQLite
    // the statement is SQLite's own (SqliteStatement), elsewhere Qt's query.
    struct PreparedStatement {
        PreparedStatement();
        ~PreparedStatement();
        QString sql; // the text as kept (its characters shared with the caller's)
        QSqlQuery query;
        std::unique_ptr<SqliteStatement> sqlite;
        bool inUse = false;
        bool kept = true;
    };
    PreparedStatement* acquireStatement(const QString& sql);
    void releaseStatement(PreparedStatement* statement);

    // What a session keeps between its calls on this connection (the
    // ledger's staged vouchers), one object per key, made on first use and
    // dropped with the connection: a session that ends leaves nothing.
    template <typename T> T& sessionState(const char* key)
    {
        std::shared_ptr<void>& slot = m_sessionState[QString::fromLatin1(key)];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    // Work the session leaves to its end (a lock it took on a row given
    // back): run once as the connection closes, after an open transaction
    // is rolled back, one per key, in the order they were first set. Each
    // runs in a transaction of its own; one that fails changes nothing and
    // the others still run.
    void atClose(const char* key, std::function<void(Connection&)> work);

private:
    // The connection's SQLite handle (asked of the driver once), or nullptr.
    sqlite3* sqliteHandle();
    // Called as a transaction level ends: the read-only level lets writes go again.
    void leftLevel(int level);

    const Engine& m_engine;
    QSqlDatabase m_db;
    QString m_name;
    QString m_physical;
    QString m_connectionName;
    int m_level = 0;
    int m_readOnlyLevel = 0;      // the level of the outermost Read transaction, 0: none
    bool m_writesRefused = false; // read by this connection's SQLite statements before each run
    qint64 m_rollbacks = 0;
    qint64 m_transactions = 0;
    QString m_pendingBegin; // PostgreSQL: the first level's BEGIN, sent with its first statement
    int m_timeoutSeconds = 0;
    qint64 m_statementsStarted = 0;
    QDeadlineTimer m_deadline = QDeadlineTimer::Forever;
    QHash<QString, PreparedStatement*> m_statements;
    // The kept statements by the address of their texts' characters: a
    // caller that passes the same string each time (a literal, a text
    // built once) finds its statement without hashing the whole text.
    QHash<const QChar*, PreparedStatement*> m_statementsByText;
    QHash<QString, std::shared_ptr<void>> m_sessionState;
    QList<std::pair<QString, std::function<void(Connection&)>>> m_atClose;
    std::shared_ptr<void> m_writerTurn; // of the first-level write transaction (SQLite)
    sqlite3* m_sqlite = nullptr;
};

// Runs fn inside a transaction level of the connection: committed when fn
// returns, rolled back when it throws.
template <typename Fn> auto inTransaction(Connection& c, Fn&& fn, TransactionMode mode = TransactionMode::Write)
{
    c.beginTransaction(mode);
    try {
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            c.commitTransaction();
        } else {
            auto result = fn();
            c.commitTransaction();
            return result;
        }
    } catch (...) {
        c.rollbackTransaction();
        throw;
    }
}

// Runs fn so that all its statements read one snapshot and none may write:
// in a read transaction of its own, or inside the transaction already open
// as a read-only savepoint (it sees that transaction's own writes).
template <typename Fn> auto inReadTransaction(Connection& c, Fn&& fn)
{
    return inTransaction(c, std::forward<Fn>(fn), TransactionMode::Read);
}

} // namespace ledra::db
