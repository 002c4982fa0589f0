#pragma once

#include "db/engine/EngineSettings.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QString>

namespace ledra::server {

// What the database connection dialog shows and edits: the engine, for
// SQLite the folder of the database files, for PostgreSQL the server, its
// port and how to log in.
struct DBConnectionValues {
    db::EngineKind engine = db::EngineKind::Sqlite;
    QString sqliteFolder;
    QString serverName;
    int port = 5432;
    bool windowsSecurity = true; // connect as the operating-system user
    QString loginName;
    QString password;
};

// The values of CONFIG.INI and the stored password, as the dialog opens
// with them: integrated security exactly when WindowsSecurity reads "TRUE"
// in any letter case, and then login and password empty.
DBConnectionValues loadDBConnectionValues();

// The record "确定" writes for PostgreSQL: the trimmed server name; with
// integrated security WindowsSecurity "True" and no login or password,
// otherwise "False" with the trimmed login and password; DataBaseName
// empty.
TConnectionString connectionStringFor(const DBConnectionValues& values);

// Writes the dialog's values: the engine, and for SQLite the folder (an
// empty one means the default folder), for PostgreSQL the connection
// record and the port. Throws std::runtime_error with the reason when the
// password cannot be stored or CONFIG.INI cannot be written; a password
// that cannot be stored leaves every setting as it was.
void saveDBConnectionValues(const DBConnectionValues& values);

// Splits a server list entry "host:port" into the two; an entry without a
// port leaves port as it is.
void splitServerEntry(const QString& entry, QString& host, int& port);

} // namespace ledra::server
