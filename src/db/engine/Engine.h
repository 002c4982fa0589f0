#pragma once

#include "db/engine/EngineSettings.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include <memory>
#include <utility>

QT_BEGIN_NAMESPACE
class QDate;
QT_END_NAMESPACE

namespace ledra::db {

class Connection;

// The database server as the application server sees it: "master" (the
// account-set list) and one database per account set. One Engine serves the
// whole process; connect() may be called from any thread and the connection
// belongs to that thread.
class Engine {
public:
    static std::unique_ptr<Engine> create(const EngineSettings& settings);
    virtual ~Engine() = default;

    const EngineSettings& settings() const { return m_settings; }
    EngineKind kind() const { return m_settings.kind; }

    // "master" or an account-set name (compared ignoring case). Throws
    // DbError with a message for the client when it cannot be opened or is
    // not an account set.
    virtual std::unique_ptr<Connection> connect(const QString& database) const = 0;
    virtual bool accountSetExists(const QString& name) const = 0;
    // Creates the database and applies the account-set schema; throws
    // DbError when it exists or fails (nothing is left behind then).
    virtual void createAccountSet(const QString& name) const = 0;
    virtual void dropAccountSet(const QString& name) const = 0;

    // Backup and restore of one account set (the caller checks rights and
    // names; file is a full path the caller chose inside its backup folder).
    // A backup is written to a temporary file beside the target and renamed
    // into place only when complete. Throws DbError naming what failed.
    virtual void backupAccountSet(const QString& name, const QString& file) const = 0;
    // Throws DbError unless file is a complete backup of an account set of
    // this kind (readable, intact, with the data version of this program).
    virtual void verifyBackup(const QString& file) const = 0;
    // Replaces the account set by the backup: the backup is verified and
    // restored into a new database first, then swapped in, so the account
    // set is never left half restored. Refused while another connection of
    // this server has the account set open.
    virtual void restoreAccountSet(const QString& name, const QString& file) const = 0;

    // Capabilities that business code asks for (never the engine's name).
    // Advisory locks: named by a number, held until the transaction ends.
    virtual bool hasAdvisoryLocks() const = 0;
    // Row locks (SELECT ... FOR UPDATE) held until the transaction ends.
    virtual bool hasRowLocks() const = 0;

    // Connections of this process open on the account set (any engine).
    int openConnections(const QString& name) const;
    // Forgets which account sets this process found through the master
    // database, as a new server process starts (for tests and benchmarks).
    static void forgetSetsFoundEverywhere();

    // A name that may become a database: letters (Chinese included), digits
    // and "_", not starting with a digit, at most 50 characters and 63 bytes;
    // never a path, never anything that needs escaping.
    static bool isValidDatabaseName(const QString& name);
    static bool isMasterName(const QString& name);
    // The stored form of a name: account sets are found ignoring case.
    static QString physicalName(const QString& name) { return name.toLower(); }

    // Applies the account-set schema scripts to an empty database.
    void applyAccountSetSchema(Connection& c) const;
    // Adds the demonstration company's records (the scripts of the demo
    // folder) to a freshly created account set, in one transaction. Their
    // dates are days before `today` (see datesBefore).
    void applyDemoData(Connection& c, const QDate& today) const;

protected:
    explicit Engine(EngineSettings settings)
        : m_settings(std::move(settings))
    {
    }
    // Opens a connection with a unique name on the calling thread.
    virtual QSqlDatabase openDatabase(const QString& physical, const QString& connectionName) const = 0;
    friend class Connection;
    virtual void configure(Connection& c) const = 0;
    virtual void applyTimeout(Connection& c, int seconds) const = 0;
    // The statement that opens a first-level transaction.
    virtual QString beginStatement(TransactionMode mode) const = 0;
    // Called before a first-level write transaction begins: what it gives
    // is held until that transaction ends (SQLite: the writer's turn).
    virtual std::shared_ptr<void> beforeWriteTransaction(Connection&) const { return {}; }
    // Makes the savepoint just opened refuse writes where the engine does
    // it itself (SQLite's statements check the connection's flag instead).
    virtual void refuseWritesInSavepoint(Connection&) const {}
    // Takes the advisory lock `key` until the transaction ends.
    virtual void takeAdvisoryLock(Connection& c, qint64 key, bool exclusive) const;
    // The next value of a counter made by the schema token {{SEQUENCE:name}}.
    virtual qint64 nextSequenceValue(Connection& c, const QString& name) const = 0;

    std::unique_ptr<Connection> open(const QString& logicalName, const QString& physical) const;
    // Where this engine's databases live, to tell apart the open-connection
    // counts of two engines (a folder, or host:port).
    virtual QString location() const = 0;
    // One database of this engine among every engine of the process.
    QString setKey(const QString& physical) const { return location() + u'|' + physical; }
    void connectionOpened(const QString& physical) const;
    void connectionClosed(const QString& physical) const;
    // The account sets this process found through the master database (the
    // set exists, no restore was cut off on it), as the schema catch-up
    // keeps the sets it looked at: a later opening goes to the set at once.
    // A set made, dropped or restored through this process is forgotten.
    bool setFound(const QString& physical) const;
    void noteSetFound(const QString& physical) const;
    void forgetSetFound(const QString& physical) const;

private:
    EngineSettings m_settings;
};

// The data version a backup must carry to be restored here.
inline constexpr char kAccountSetDataVersion[] = "8800";
// The upgrade level (system value versionnoDetail) of an account set that
// this server's schema made; an account set below it waits for its upgrade.
inline constexpr char kAccountSetDetailVersion[] = "20120212";

// The "*.sql" scripts of a resource folder in name order: (name, text).
QList<std::pair<QString, QString>> readSchemaScripts(const QString& folder);
// Splits a schema script into statements: each ends with ";" at the end of
// a line; "--" comment lines are dropped.
QStringList splitSchemaScript(const QString& script);
// Replaces the dialect tokens of a schema script ({{ID}} for an
// auto-numbered primary key column, {{ROWID}} the same without SQLite's
// AUTOINCREMENT, whose sequence row costs a page per insert, {{KEY}} for a
// 64-bit key the program hands out (SQLite: the rowid itself, so the key
// costs no index page of its own), {{NOROWID}}
// after a table clustered by its primary key (SQLite WITHOUT ROWID),
// {{BLOB}} for binary data, {{CR}} for an expression giving a carriage
// return, {{SEQUENCE:name}} for a counter that Connection::nextSequenceValue
// draws from: a sequence where the engine has them, else a row of
// sys_sequence).
QString applyDialect(const QString& script, EngineKind kind);
// The demonstration scripts' dates: "{{DATE:n}}" becomes the day n days
// before today as "yyyy-mm-dd", "{{YMD:n}}" the same as "yyyymmdd" (bill
// numbers), "{{PERIOD:n}}" its month (the period of the calendar year).
QString datesBefore(const QString& script, const QDate& today);

} // namespace ledra::db
