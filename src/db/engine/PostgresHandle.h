#pragma once

#include <QtSql/QSqlDatabase>

struct pg_conn;
typedef struct pg_conn PGconn;

namespace ledra::db {

// The libpq connection under a Qt connection of the PostgreSQL driver;
// nullptr for any other driver.
PGconn* postgresHandleOf(QSqlDatabase& db);

} // namespace ledra::db
