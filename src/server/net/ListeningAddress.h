#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtNetwork/QHostAddress>

namespace ledra::server {

// What the console shows as the addresses clients reach the server on:
// "address:port" for each, IPv6 in brackets. A server bound to one address
// shows that one; one bound to every address shows the machine's own
// addresses (link-local ones left out: a client cannot use them without
// naming the interface), loopback last.
QString listeningAddressText(const QHostAddress& bound, quint16 port, const QList<QHostAddress>& machineAddresses);

// The same for this machine's interfaces.
QString listeningAddressText(const QHostAddress& bound, quint16 port);

} // namespace ledra::server
