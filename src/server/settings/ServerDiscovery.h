#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::server {

// The names the server list offers, in the order given: each name that is
// not empty, does not contain "(LOCAL)" in any letter case and is not yet
// listed.
QStringList filterServerNames(const QStringList& names);

// The PostgreSQL servers that can reasonably be found from here, as
// "host:port" entries (a configured server without a port is just its
// name): the configured one, the running clusters that pg_lsclusters
// reports where it is installed, and the servers whose local sockets lie in
// /run/postgresql or /tmp. Filtered by filterServerNames. Never fails: a
// source that does not answer adds nothing.
QStringList availablePostgresServers();

// The running clusters of pg_lsclusters' output (with or without its
// header line): "localhost:<port>" for each whose status starts with
// "online".
QStringList clustersFromLsClusters(const QByteArray& output);

// "localhost:<port>" for each PostgreSQL socket ".s.PGSQL.<port>" in the folders.
QStringList serversFromSockets(const QStringList& folders);

} // namespace ledra::server
