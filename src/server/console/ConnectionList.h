#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace ledra::server {

// The console's list of connected clients. It lives on the console's
// (main) thread; sessions never touch it directly but post each change with
// post*(), so changes are applied one at a time in arrival order.
class ConnectionList : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString computerName;
        QString ipAddress;
        QDateTime loginTime;
    };

    explicit ConnectionList(QObject* parent = nullptr) : QObject(parent) {}

    // Thread-safe: queue a change for the list's thread.
    void postConnected(const QString& computerName, const QString& ipAddress);
    void postDisconnected(const QString& computerName, const QString& ipAddress);

    // On the list's thread only.
    const QList<Entry>& entries() const { return m_entries; }

signals:
    void changed();

private:
    void connected(const QString& computerName, const QString& ipAddress);
    void disconnected(const QString& computerName, const QString& ipAddress);

    QList<Entry> m_entries;
};

} // namespace ledra::server
