/*
 * Takes each accepted socket through the limiter and either closes it or hands it to a new session
 * object on a new thread. The thread's started signal runs the session, the session's finished
 * signal quits the thread, and the thread's own finished signal deletes the session and releases
 * its address. The limiter, the thread list and the refusal state are changed by handlers on the
 * listener's thread, so they carry no lock. When accepting itself fails, it pauses for a second.
 */
#include "server/net/VornListener.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>

#include <algorithm>

#include <sys/socket.h>
#include <unistd.h>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcListener, "ledra.server.listener")

// The peer of an accepted socket, IPv4 clients of a dual-stack listener as
// plain IPv4 addresses: one client counts against one address.
QString peerOf(qintptr socketDescriptor)
{
    sockaddr_storage storage{};
    socklen_t size = sizeof storage;
    if (::getpeername(int(socketDescriptor), reinterpret_cast<sockaddr*>(&storage), &size) != 0)
        return QString();
    QHostAddress address(reinterpret_cast<const sockaddr*>(&storage));
    bool isV4 = false;
    // An IPv4-mapped IPv6 address converts and is rewritten as IPv4; an ordinary IPv6 address does
    // not convert and stays as it is.
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        address = QHostAddress(v4);
    return address.toString();
}

} // namespace

// The limiter reads m_context, not the moved-from parameter, so m_context must stay declared
// before m_limiter.
VornListener::VornListener(SessionContext context, long fileLimit, QObject* parent)
    : QTcpServer(parent)
    , m_context(std::move(context))
    , m_limiter(std::min(m_context.limits.maxConnections, connectionsWithinFileLimit(fileLimit)), m_context.limits.maxConnectionsPerAddress)
{
    if (m_limiter.maxConnections() < m_context.limits.maxConnections)
        qCWarning(lcListener).noquote() << "the open-file limit" << fileLimit << "allows" << m_limiter.maxConnections()
                                        << "connections, fewer than MaxConnections" << m_context.limits.maxConnections;
    connect(this, &QTcpServer::acceptError, this, &VornListener::onAcceptError);
}

VornListener::~VornListener()
{
    stopAll();
}

void VornListener::incomingConnection(qintptr socketDescriptor)
{
    const QString address = peerOf(socketDescriptor);
    const ConnectionLimiter::Verdict verdict = m_limiter.admit(address);
    if (verdict != ConnectionLimiter::Verdict::Admitted) {
        refuse(socketDescriptor, address, verdict);
        return;
    }
    // An admission ends the spell of refusals, whichever address it comes from; the count includes
    // the refusal that was logged.
    if (m_refusing) {
        qCInfo(lcListener) << "accepting connections again;" << m_refusedSinceLogged << "were refused";
        m_refusing = false;
        m_refusedSinceLogged = 0;
    }
    auto* thread = new QThread;
    auto* session = new TVornServer(m_context, socketDescriptor);
    // Moved before the thread starts, so that the started signal is delivered to the session on
    // its new thread.
    session->moveToThread(thread);
    connect(thread, &QThread::started, session, &TVornServer::start);
    connect(session, &TVornServer::finished, thread, &QThread::quit);
    // finished is emitted on the session's own thread as it ends: the session
    // (and its database connection) is destroyed there.
    connect(
        thread, &QThread::finished, session, [session] { delete session; }, Qt::DirectConnection);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // With this as context the lambda runs on the listener's thread, where the limiter is changed
    // without a lock. The thread object may by then be deleted or only finished, hence both tests.
    connect(thread, &QThread::finished, this, [this, address] {
        m_limiter.release(address);
        m_threads.removeIf([](const QPointer<QThread>& t) { return t.isNull() || t->isFinished(); });
    });
    m_threads.append(thread);
    thread->start();
}

void VornListener::refuse(qintptr socketDescriptor, const QString& address, ConnectionLimiter::Verdict why)
{
    ::close(int(socketDescriptor));
    ++m_refusedSinceLogged;
    if (m_refusing)
        return;
    m_refusing = true;
    if (why == ConnectionLimiter::Verdict::ServerFull)
        qCWarning(lcListener) << "refusing connections: the server serves" << m_limiter.connections()
                              << "connections (MaxConnections); first refused from" << address;
    else
        qCWarning(lcListener) << "refusing connections from" << address << ": it has" << m_limiter.connectionsFrom(address)
                              << "connections (MaxConnectionsPerAddress)";
}

// Accepting fails when the process is out of files: stop listening for a
// second instead of trying again at once for ever.
void VornListener::onAcceptError(QAbstractSocket::SocketError error)
{
    // Further errors during the pause must not start a second timer.
    if (m_acceptPaused)
        return;
    qCWarning(lcListener) << "cannot accept a connection:" << error << errorString() << "- pausing for a second";
    m_acceptPaused = true;
    pauseAccepting();
    QTimer::singleShot(1000, this, [this] {
        m_acceptPaused = false;
        resumeAccepting();
    });
}

void VornListener::stopAll()
{
    // Closed first, so that no connection is accepted once the sessions are being ended. The waits
    // follow one another, each limited to ten seconds, so several busy sessions add up.
    close();
    for (const QPointer<QThread>& t : m_threads) {
        if (!t)
            continue;
        t->quit();
        t->wait(10000);
    }
    m_threads.clear();
}

} // namespace ledra::server
