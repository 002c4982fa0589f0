/*
 * Picks one IPv4 address, as dotted text, from a host name or from this machine's network
 * interfaces. Every path ends in firstIPv4, so list order decides between several addresses, and
 * an empty string means none was found.
 */
#include "server/relay/HostAddress.h"

#include <QtNetwork/QHostInfo>
#include <QtNetwork/QNetworkInterface>

namespace ledra::server {

QString firstIPv4(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& a : addresses) {
        bool ok = false;
        const quint32 v4 = a.toIPv4Address(&ok);
        if (ok)
            return QHostAddress(v4).toString();
    }
    return {};
}

QString localHostAddress()
{
    // The host name usually resolves to a loopback address on Linux, which
    // says nothing to anyone else; the interfaces know the real one.
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QList<QHostAddress> addresses;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            addresses.append(e.ip());
        const QString v4 = firstIPv4(addresses);
        if (!v4.isEmpty())
            return v4;
    }
    // Reached only when no running interface apart from loopback has an IPv4 address; this lookup
    // blocks and may itself give a loopback address.
    return firstIPv4(QHostInfo::fromName(QHostInfo::localHostName()).addresses());
}

QString ResolveHostAddress(const QString& hostName)
{
    const QString name = hostName.trimmed();
    if (name.isEmpty())
        return localHostAddress();
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError)
        return {};
    return firstIPv4(info.addresses());
}

} // namespace ledra::server
