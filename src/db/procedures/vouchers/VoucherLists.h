#pragma once

#include <QtCore/QHash>
#include <QtCore/QString>

namespace ledra::db {
class Connection;

// The full name of an account: the names of its levels from the first
// level down joined by "→"; names caches the levels already read.
QString accountPath(Connection& c, const QString& acid, QHash<QString, QString>& names);

} // namespace ledra::db
