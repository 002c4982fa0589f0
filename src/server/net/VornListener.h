#pragma once

#include "server/net/ConnectionLimiter.h"
#include "server/session/TVornServer.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtNetwork/QTcpServer>

class QThread;

namespace ledra::server {

// Accepts client connections and gives each its own session object on a
// thread of its own, as long as the connection bounds allow: a connection
// beyond them is closed at once. The bounds are the settings', lowered to
// what the file limit (raised at start) leaves room for.
class VornListener : public QTcpServer {
    Q_OBJECT
public:
    // fileLimit: the open-file limit in force (0: none known).
    VornListener(SessionContext context, long fileLimit, QObject* parent = nullptr);
    ~VornListener() override;

    const ConnectionLimiter& limiter() const { return m_limiter; }

    int sessionCount() const { return int(m_threads.size()); }
    // Ends every session (their connections roll back) and waits for them.
    void stopAll();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void refuse(qintptr socketDescriptor, const QString& address, ConnectionLimiter::Verdict why);
    void onAcceptError(QAbstractSocket::SocketError error);

    SessionContext m_context;
    ConnectionLimiter m_limiter;
    QList<QPointer<QThread>> m_threads;
    // Refusals are logged once per spell of them, then counted.
    qint64 m_refusedSinceLogged = 0;
    bool m_refusing = false;
    bool m_acceptPaused = false;
};

} // namespace ledra::server
