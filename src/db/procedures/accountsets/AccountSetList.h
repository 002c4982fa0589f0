#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QString>

namespace ledra::db {

class Connection;

// The list of account sets in "master". Three generations of the list
// exist; each method that installs it names its own.
enum class AccountSetListKind {
    Standard,     // cwb_Zt: order, dbname, wh_mc
    WithFullName, // cwb_Zt: order, dbname, fullname
    Qf,           // ZtDb: ztid, dbname, ztname
};

// Creates the list table unless a table of that name exists; rows stay.
void ensureAccountSetList(Connection& master, AccountSetListKind kind);
// The lists "master" holds (the standard cwb_Zt and ZtDb), made when the
// server starts and when an account set is created; never by a client's call.
void ensureAccountSetLists(Connection& master);
// Adds an account set to the standard list (creating the list when missing).
void registerAccountSet(Connection& master, const QString& dbName, const QString& name);
// Removes the row of that order number; true when there was one.
bool unregisterAccountSet(Connection& master, qint64 order);
// The list as the log-in reads it: columns wh_mc, DBNAME, ORDER in order.
DataPacket accountSetRows(Connection& master);

} // namespace ledra::db
