#pragma once

#include "server/relay/RelayProtocol.h"

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

class QHostInfo;
class QTcpSocket;

namespace ledra::server {

// Where the relay listens and how long a request may take.
struct RelayEndpoint {
    quint16 port = kRelayPort;
    int timeoutMs = 10000; // from the start of the request to its reply
};

// Runs one relay request: resolves the relay's address to its first IPv4
// address, connects, sends the request's text and maps the first reply to
// the result text. A name that does not resolve, a refused or failed
// connection, a connection closed before the reply and the time-out all
// end with an empty result. Nothing is retried.
class TfrmRegisterServer : public QObject {
    Q_OBJECT
public:
    TfrmRegisterServer(RelayRequest kind, QString alias, QString password, RelayEndpoint endpoint = {}, QObject* parent = nullptr);
    ~TfrmRegisterServer() override;

    // Starts the request; finished() follows exactly once.
    void start(const QString& relayAddress);
    // Runs the request in a local event loop and returns its result.
    QString exec(const QString& relayAddress);

    bool isFinished() const { return m_finished; }
    const QString& result() const { return m_result; }

signals:
    void finished(const QString& result);

private:
    void onResolved(const QHostInfo& info);
    void onConnected();
    void onReadyRead();
    void finish(const QString& result);

    RelayRequest m_kind;
    QString m_alias;
    QString m_password;
    RelayEndpoint m_endpoint;
    QTcpSocket* m_getSocket = nullptr;
    QTimer m_bound;
    int m_lookupId = -1;
    bool m_started = false;
    bool m_finished = false;
    QString m_result;
};

// One registration: the result text of a Reg request, empty when it failed.
QString RegisterWithRelay(const QString& address, const QString& alias, const QString& password, RelayEndpoint endpoint = {});

} // namespace ledra::server
