/*
 * Builds host and port text from the address a server is bound to. A specific address is formatted
 * directly; a wildcard is replaced by the machine's addresses, filtered by IP family, sorted and
 * joined with commas. The overload without a list reads the network interfaces, so the other one
 * depends on its arguments alone.
 */
#include "server/net/ListeningAddress.h"

#include <QtCore/QStringList>
#include <QtNetwork/QNetworkInterface>

#include <algorithm>

namespace ledra::server {
namespace {

QString withPort(const QHostAddress& a, quint16 port)
{
    QHostAddress plain = a;
    plain.setScopeId(QString());
    // Without brackets the port would read as one more group of an IPv6 address: ::1 with port 80
    // gives [::1]:80.
    const QString text = plain.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]").arg(plain.toString())
                                                                           : plain.toString();
    return QStringLiteral("%1:%2").arg(text).arg(port);
}

bool boundToEvery(const QHostAddress& a)
{
    return a == QHostAddress(QHostAddress::Any) || a == QHostAddress(QHostAddress::AnyIPv4) || a == QHostAddress(QHostAddress::AnyIPv6);
}

} // namespace

QString listeningAddressText(const QHostAddress& bound, quint16 port, const QList<QHostAddress>& machineAddresses)
{
    if (!boundToEvery(bound))
        return withPort(bound, port);
    // A dual-stack Any sets neither flag, so both families pass the filter below.
    const bool ipv4Only = bound == QHostAddress(QHostAddress::AnyIPv4);
    const bool ipv6Only = bound == QHostAddress(QHostAddress::AnyIPv6);
    QList<QHostAddress> shown;
    for (const QHostAddress& a : machineAddresses) {
        const bool v4 = a.protocol() == QAbstractSocket::IPv4Protocol;
        if (a.isLinkLocal() || (ipv4Only && !v4) || (ipv6Only && v4))
            continue;
        shown.append(a);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const QHostAddress& x, const QHostAddress& y) {
        // Loopback last, IPv4 before IPv6 within each.
        if (x.isLoopback() != y.isLoopback())
            return !x.isLoopback();
        return x.protocol() == QAbstractSocket::IPv4Protocol && y.protocol() != QAbstractSocket::IPv4Protocol;
    });
    QStringList parts;
    for (const QHostAddress& a : shown)
        parts.append(withPort(a, port));
    // With no address left, for instance when there are only link-local ones, the wildcard itself
    // is shown so that the text is not empty.
    return parts.isEmpty() ? withPort(bound, port) : parts.join(QStringLiteral(", "));
}

QString listeningAddressText(const QHostAddress& bound, quint16 port)
{
    return listeningAddressText(bound, port, QNetworkInterface::allAddresses());
}

} // namespace ledra::server
