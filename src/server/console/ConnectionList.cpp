#include "server/console/ConnectionList.h"

#include <QtCore/QMetaObject>

namespace ledra::server {

void ConnectionList::postConnected(const QString& computerName, const QString& ipAddress)
{
    QMetaObject::invokeMethod(this, [this, computerName, ipAddress] { connected(computerName, ipAddress); }, Qt::QueuedConnection);
}

void ConnectionList::postDisconnected(const QString& computerName, const QString& ipAddress)
{
    QMetaObject::invokeMethod(this, [this, computerName, ipAddress] { disconnected(computerName, ipAddress); }, Qt::QueuedConnection);
}

void ConnectionList::connected(const QString& computerName, const QString& ipAddress)
{
    for (Entry& e : m_entries) {
        if (e.computerName == computerName && e.ipAddress == ipAddress) {
            e.loginTime = QDateTime::currentDateTime(); // a known client: refresh its log-in time
            emit changed();
            return;
        }
    }
    m_entries.append(Entry{computerName, ipAddress, QDateTime::currentDateTime()});
    emit changed();
}

void ConnectionList::disconnected(const QString& computerName, const QString& ipAddress)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].computerName == computerName && m_entries[i].ipAddress == ipAddress) {
            m_entries.removeAt(i);
            emit changed();
            return;
        }
    }
}

} // namespace ledra::server
