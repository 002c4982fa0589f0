#pragma once

#include "common/error/UserError.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <memory>

namespace ledra {

// The server answered the call with an error; what() is its message text.
class ServerError : public UserError {
public:
    using UserError::UserError;
};

// The connection failed or was lost; the client treats the server as gone.
class ConnectionError : public UserError {
public:
    // Why a connection could not be opened: the wizard tells a wrong server
    // name from a right name with no server behind the port.
    enum class Reason { Lost, HostNotFound, Refused, TimedOut, Other };
    explicit ConnectionError(const QString& message, Reason reason = Reason::Lost)
        : UserError(message)
        , m_reason(reason)
    {
    }
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

struct ConnectOptions {
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 211;
    bool tls = true;
    // Where the fingerprints of known servers are kept (required with TLS).
    QString knownHostsFile;
    int timeoutMs = 30000;
};

// The answer of one call: the result and the arguments as they came back,
// out and in/out positions replaced by the server's values.
struct CallResult {
    QVariant result;
    QVariantList args;
};

// The client's end of one server session. Calls block until the answer
// arrives, as every window of the client expects.
class ServerConnection {
public:
    ServerConnection();
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // Throws ConnectionError (refused, time-out, changed certificate).
    void open(const ConnectOptions& options);
    void close();
    bool isOpen() const;

    // Calls a method of the server interface by name. The arguments are
    // checked against the interface before sending; out parameters may be
    // passed as null or left off at the end. Throws ServerError for the
    // server's refusals and ConnectionError when the connection breaks.
    CallResult call(QStringView method, QVariantList args = {});
    // Sends raw bytes as one frame (for tests of the server's defences).
    void sendRawFrame(const QByteArray& payload);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ledra
