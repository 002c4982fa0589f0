#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

namespace ledra::server {

// The first IPv4 address of the name as dotted text ("%d.%d.%d.%d"); an
// empty name gives this machine's address; empty when the name does not
// resolve. Blocks while the name is looked up.
QString ResolveHostAddress(const QString& hostName);

// This machine's address as others see it: the first IPv4 address of an
// interface that is up and not the loopback one; failing that, the first
// IPv4 address its host name resolves to.
QString localHostAddress();

// The first IPv4 address of the list (IPv4-mapped IPv6 ones count), as
// dotted text; empty when there is none.
QString firstIPv4(const QList<QHostAddress>& addresses);

} // namespace ledra::server
