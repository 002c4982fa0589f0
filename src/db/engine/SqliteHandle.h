#pragma once

#include <QtSql/QSqlDatabase>

struct sqlite3;

namespace ledra::db {

// The SQLite handle under a Qt connection of the SQLite driver; nullptr
// for any other driver.
sqlite3* sqliteHandleOf(QSqlDatabase& db);

} // namespace ledra::db
