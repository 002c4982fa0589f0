#pragma once

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// Gives every operator whose password hash is still NULL (the manager of
// a new account set) the hash of this password; returns how many got it.
int applyInitialPasswords(Connection& c, const QString& password);

} // namespace ledra::db
