/*
 * Carries client log-ins and departures from session threads to the list's thread and matches them
 * there against the rows. A log-in matches on name or address, a departure needs both. Both
 * convert the address first, so one client compares equal in either written form.
 */
#include "server/console/ConnectionList.h"

#include "common/text/LogText.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaObject>
#include <QtNetwork/QHostAddress>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcConsole, "ledra.server.console")

// A dual-stack listener sees IPv4 clients as "::ffff:a.b.c.d"; the list
// shows and compares them as plain IPv4 addresses.
QString plainAddress(const QString& ipAddress)
{
    const QHostAddress address(ipAddress);
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    // An address already in IPv4 form, a true IPv6 address and text that is no address all skip
    // this branch and come back unchanged.
    if (address.protocol() == QAbstractSocket::IPv6Protocol && isV4)
        return QHostAddress(v4).toString();
    return ipAddress;
}

} // namespace

QString connectionTimeText(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void ConnectionList::postConnected(const QString& computerName, const QString& ipAddress)
{
    // The lambda holds its own copies of the strings, since it runs after this call has returned.
    // With the list as context object, calls still pending when it is destroyed are dropped.
    QMetaObject::invokeMethod(
        this, [this, computerName, ipAddress] { connected(computerName, ipAddress); }, Qt::QueuedConnection);
}

void ConnectionList::postDisconnected(const QString& computerName, const QString& ipAddress)
{
    QMetaObject::invokeMethod(
        this, [this, computerName, ipAddress] { disconnected(computerName, ipAddress); }, Qt::QueuedConnection);
}

void ConnectionList::connected(const QString& computerName, const QString& ipAddress)
{
    const QString address = plainAddress(ipAddress);
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        // The first match wins and keeps its stored name and address: with PC1 listed at address
        // A, a log-in of PC1 from B renews that row, still showing A.
        if (e.computerName == computerName || e.ipAddress == address) {
            e.loginTime = now;
            qCInfo(lcConsole).noquote() << "client" << clientTextForLog(computerName) << clientTextForLog(address)
                                        << "connected again; listed as" << clientTextForLog(e.computerName) << e.ipAddress;
            emit changed();
            return;
        }
    }
    m_entries.append(Entry{computerName, address, now});
    qCInfo(lcConsole).noquote() << "client" << clientTextForLog(computerName) << clientTextForLog(address) << "connected at"
                                << connectionTimeText(now);
    // Emitted after the append, so a directly connected slot reading entries() finds the new row.
    emit changed();
}

void ConnectionList::disconnected(const QString& computerName, const QString& ipAddress)
{
    const QString address = plainAddress(ipAddress);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].computerName == computerName && m_entries[i].ipAddress == address) {
            // Removal shifts the later rows and ends the use of this index, hence the return
            // below.
            m_entries.removeAt(i);
            qCInfo(lcConsole).noquote() << "client" << clientTextForLog(computerName) << clientTextForLog(address) << "disconnected";
            emit changed();
            return;
        }
    }
}

} // namespace ledra::server
