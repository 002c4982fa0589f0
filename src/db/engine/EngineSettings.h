#pragma once

#include <QtCore/QString>

namespace ledra::db {

enum class EngineKind { Sqlite, Postgres };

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
