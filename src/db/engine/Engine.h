#pragma once

#include "db/engine/EngineSettings.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtSql/QSqlDatabase>

#include <memory>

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

    // A name that may become a database: letters, digits and "_", starting
    // with a letter or "_", at most 63 characters; never a path.
    static bool isValidDatabaseName(const QString& name);
    static bool isMasterName(const QString& name);
    // The stored form of a name: account sets are found ignoring case.
    static QString physicalName(const QString& name) { return name.toLower(); }

    // Applies the account-set schema scripts to an empty database.
    void applyAccountSetSchema(Connection& c) const;

protected:
    explicit Engine(EngineSettings settings) : m_settings(std::move(settings)) {}
    // Opens a connection with a unique name on the calling thread.
    virtual QSqlDatabase openDatabase(const QString& physical, const QString& connectionName) const = 0;
    friend class Connection;
    virtual void configure(Connection& c) const = 0;
    virtual void applyTimeout(Connection& c, int seconds) const = 0;

    std::unique_ptr<Connection> open(const QString& logicalName, const QString& physical) const;

private:
    EngineSettings m_settings;
};

// Splits a schema script into statements: each ends with ";" at the end of
// a line; "--" comment lines are dropped.
QStringList splitSchemaScript(const QString& script);
// Replaces the dialect tokens of a schema script ({{ID}} for an
// auto-numbered primary key column, {{BLOB}} for binary data).
QString applyDialect(const QString& script, EngineKind kind);

} // namespace ledra::db
