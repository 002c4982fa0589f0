#pragma once

#include "server/session/TVornServer.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtNetwork/QTcpServer>

class QThread;

namespace ledra::server {

// Accepts client connections and gives each its own session object on a
// thread of its own.
class VornListener : public QTcpServer {
    Q_OBJECT
public:
    explicit VornListener(SessionContext context, QObject* parent = nullptr);
    ~VornListener() override;

    int sessionCount() const { return int(m_threads.size()); }
    // Ends every session (their connections roll back) and waits for them.
    void stopAll();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    SessionContext m_context;
    QList<QPointer<QThread>> m_threads;
};

} // namespace ledra::server
