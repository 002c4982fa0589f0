#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace ledra::server {

// The console's list of connected clients, one row per client machine. It
// lives on the console's (main) thread; sessions never touch it directly but
// post each change with post*(), so changes are applied one at a time in
// arrival order. Every change is also logged (category
// "ledra.server.console"), which is all a headless server shows of it.
class ConnectionList : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString computerName;
        QString ipAddress;
        QDateTime loginTime; // the client's latest ConnectDB
    };

    explicit ConnectionList(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Thread-safe: queue a change for the list's thread.
    void postConnected(const QString& computerName, const QString& ipAddress);
    void postDisconnected(const QString& computerName, const QString& ipAddress);

    // On the list's thread only. A client whose machine name or whose
    // address matches a listed row is that row's client: only its log-in
    // time is renewed. Otherwise a row is added at the end.
    void connected(const QString& computerName, const QString& ipAddress);
    // Removes the first row whose name and address both match; the rows
    // below move up. Nothing changes when no row matches.
    void disconnected(const QString& computerName, const QString& ipAddress);

    const QList<Entry>& entries() const { return m_entries; }

signals:
    // After every change.
    void changed();

private:
    QList<Entry> m_entries;
};

// "yyyy-mm-dd hh:nn:ss", the console's way of showing a log-in time.
QString connectionTimeText(const QDateTime& time);

} // namespace ledra::server
