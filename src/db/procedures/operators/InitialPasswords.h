#pragma once

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// Whether the operator is the manager of an account set that was never
// opened: the manager has no password hash yet (a new account set's row
// comes without one) and no operator has ever logged in (B_ZYqx.LastActive
// empty in every row). Only then does the server's initial password apply;
// any other operator without a hash cannot log in.
bool awaitsInitialPassword(Connection& c, const QString& operatorId);

// Whether someone else gave the operator his password (B_ZYqx.PassReset):
// he must set his own before the session may do anything else.
bool mustSetOwnPassword(Connection& c, const QString& operatorId);

// A successful log-in marks the account set opened: the operator's
// LastActive becomes the server's time.
void recordLogin(Connection& c, const QString& operatorId);

// The first log-in of that manager: when password is the initial password,
// its hash is stored (only while the account set is still unopened) and
// true returned; otherwise false and nothing is written. Costs one slow
// hash either way.
bool acceptInitialPassword(Connection& c, const QString& operatorId, const QString& password, const QString& initialPassword);

} // namespace ledra::db
