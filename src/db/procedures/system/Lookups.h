#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The database server's clock, in the server's local time.
QDateTime databaseNow(Connection& c);
// The number prefix (DJ_head) of a bill type; empty when there is none.
QString billNumberPrefix(Connection& c, qint64 billstyle);

} // namespace ledra::db
