#pragma once

#include <QtCore/QString>

namespace ledra::db {

enum class EngineKind { Sqlite, Postgres };

// What a transaction is for. A write transaction takes the database's write
// lock when it begins (SQLite: no later upgrade that could fail on a busy
// snapshot); a read transaction sees one snapshot for all its statements.
enum class TransactionMode { Write, Read };

// Where the account-set databases live and how to reach them.
struct EngineSettings {
    EngineKind kind = EngineKind::Sqlite;
    // SQLite: the folder holding master.db and one file per account set.
    QString sqliteFolder;
    // PostgreSQL: server, port, login and the maintenance database that
    // stands for "master". An empty password lets libpq use the password
    // file (~/.pgpass or PGPASSFILE); integrated security connects as the
    // operating-system user without a password.
    QString host;
    int port = 5432;
    QString login;
    QString password;
    bool integratedSecurity = false;
    QString masterDatabase = QStringLiteral("postgres");
};

} // namespace ledra::db
