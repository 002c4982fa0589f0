/*
 * Carries one relay request through host lookup, connection, sending and the first reply, all
 * driven by signals. Every outcome, including errors and the time-out, goes through finish(),
 * which lets only the first one count and emits finished() once. An object serves a single
 * request: a second start() does nothing. exec() wraps the same path in a local event loop for
 * callers that want to wait.
 */
#include "server/relay/TfrmRegisterServer.h"

#include "common/text/Cp936.h"
#include "server/relay/HostAddress.h"

#include <QtCore/QEventLoop>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QHostInfo>
#include <QtNetwork/QTcpSocket>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcRelay, "ledra.server.relay")

} // namespace

TfrmRegisterServer::TfrmRegisterServer(RelayRequest kind, QString alias, QString password, RelayEndpoint endpoint, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_alias(std::move(alias))
    , m_password(std::move(password))
    , m_endpoint(endpoint)
{
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, [this] {
        qCInfo(lcRelay) << "the relay did not answer within" << m_endpoint.timeoutMs << "ms";
        finish({});
    });
}

TfrmRegisterServer::~TfrmRegisterServer()
{
    // A lookup may still be running when the object goes; it is cancelled by its id, and -1 means
    // none is pending.
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
}

void TfrmRegisterServer::start(const QString& relayAddress)
{
    if (m_started)
        return;
    m_started = true;
    // The limit starts before the lookup, so lookup, connection and reply share one time budget.
    m_bound.start(m_endpoint.timeoutMs);
    const QString name = relayAddress.trimmed();
    if (name.isEmpty()) {
        // Queued so that finished() is not emitted from inside start(), and the caller can finish
        // its own set-up first.
        QMetaObject::invokeMethod(
            this, [this] { finish({}); }, Qt::QueuedConnection);
        return;
    }
    m_lookupId = QHostInfo::lookupHost(name, this, &TfrmRegisterServer::onResolved);
}

QString TfrmRegisterServer::exec(const QString& relayAddress)
{
    if (!m_finished) {
        QEventLoop loop;
        connect(this, &TfrmRegisterServer::finished, &loop, &QEventLoop::quit);
        start(relayAddress);
        // Checked again because a quit() sent before loop.exec() has no effect, and the loop would
        // then wait for a signal that has already gone. If start() was called earlier, this simply
        // waits for that request.
        if (!m_finished)
            loop.exec();
    }
    return m_result;
}

void TfrmRegisterServer::onResolved(const QHostInfo& info)
{
    // The lookup is over, so its id is cleared to keep finish() and the destructor from cancelling
    // it.
    m_lookupId = -1;
    if (m_finished)
        return;
    const QString address = firstIPv4(info.addresses());
    if (address.isEmpty()) {
        qCInfo(lcRelay).noquote() << "the relay address" << info.hostName() << "does not resolve";
        finish({});
        return;
    }
    m_getSocket = new QTcpSocket(this);
    m_getSocket->setObjectName(QStringLiteral("GetSocket"));
    connect(m_getSocket, &QTcpSocket::connected, this, &TfrmRegisterServer::onConnected);
    connect(m_getSocket, &QTcpSocket::readyRead, this, &TfrmRegisterServer::onReadyRead);
    connect(m_getSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Also the relay closing before it answered.
        qCInfo(lcRelay).noquote() << "relay request failed:" << m_getSocket->errorString();
        finish({});
    });
    m_getSocket->connectToHost(QHostAddress(address), m_endpoint.port);
}

void TfrmRegisterServer::onConnected()
{
    const QByteArray text = cp936::encode(relayRequestText(m_kind, m_alias, m_password));
    m_getSocket->write(text);
    if (!relayRequestExpectsReply(m_kind)) {
        // Nothing comes back: the request ends once its text is out.
        m_getSocket->flush();
        // Closes the connection only after pending bytes are written, so the text can still go out
        // after finish().
        m_getSocket->disconnectFromHost();
        finish({});
    }
}

void TfrmRegisterServer::onReadyRead()
{
    const QString reply = cp936::decode(m_getSocket->readAll()).trimmed();
    // Blank data is no reply; the request stays open until text arrives or the time runs out.
    if (reply.isEmpty())
        return;
    finish(relayResultText(m_kind, reply));
}

void TfrmRegisterServer::finish(const QString& result)
{
    if (m_finished)
        return;
    // Flag and result are set before the signal, so a slot can already use isFinished() and
    // result().
    m_finished = true;
    m_result = result;
    m_bound.stop();
    if (m_lookupId >= 0) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    if (m_getSocket) {
        // Disconnected first, so that abort() below cannot call back into this object.
        m_getSocket->disconnect(this);
        // A socket with unsent bytes is left to finish, which a Kill request needs. A time-out
        // while connecting has 0 bytes waiting, so that attempt is aborted.
        if (m_getSocket->state() != QAbstractSocket::UnconnectedState && m_getSocket->bytesToWrite() == 0)
            m_getSocket->abort();
    }
    emit finished(m_result);
}

QString RegisterWithRelay(const QString& address, const QString& alias, const QString& password, RelayEndpoint endpoint)
{
    TfrmRegisterServer request(RelayRequest::Reg, alias, password, endpoint);
    return request.exec(address);
}

} // namespace ledra::server
