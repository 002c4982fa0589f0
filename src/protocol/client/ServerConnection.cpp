/*
 * Carries calls to the server over one TCP or TLS socket, each as a request frame followed by an
 * answer frame. call() checks the method and arguments locally, sends the request and reads frames
 * until one bears its id. Sending and receiving wait through the same tick loop, which reports to
 * the observer. A transport failure goes through lost(), which drops the socket and throws
 * ConnectionError, so open() must be called again; a ServerError leaves the connection usable.
 */
#include "protocol/client/ServerConnection.h"

#include "protocol/client/KnownHosts.h"
#include "protocol/interface/ArgumentCheck.h"
#include "protocol/wire/Frame.h"
#include "protocol/wire/Message.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QSslConfiguration>
#include <QtNetwork/QSslSocket>

#include <algorithm>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace ledra {

// The socket is null before open(), after close() and after lost(); code that uses it must have
// checked that or run after send(), which does.
struct ServerConnection::Impl {
    using WaitObserver = ServerConnection::WaitObserver;
    std::unique_ptr<QSslSocket> socket;
    wire::FrameReader reader;
    ConnectOptions options;
    quint64 nextId = 1;

    // Ends the connection before throwing, so isOpen() is already false when the caller catches
    // the error. References to the socket are dead once this has run.
    [[noreturn]] void lost(const QString& why, ConnectionError::Reason reason = ConnectionError::Reason::Lost)
    {
        if (socket)
            socket->abort();
        socket.reset();
        throw ConnectionError(why, reason);
    }

    // A connection that could not be opened, said in the program's words
    // (the socket's own texts are English).
    [[noreturn]] void notOpened(const QString& host, quint16 port, const QAbstractSocket& s)
    {
        using Reason = ConnectionError::Reason;
        const QString hostPort = host + u':' + QString::number(port);
        // lost() does not return, so the cases need no break, and each message is built before the
        // socket behind s is destroyed.
        switch (s.error()) {
        case QAbstractSocket::HostNotFoundError:
            lost(QStringLiteral("找不到名为“%1”的服务器。").arg(host), Reason::HostNotFound);
        case QAbstractSocket::ConnectionRefusedError:
            lost(QStringLiteral("服务器 %1 拒绝了连接：这台计算机的端口 %2 上没有运行服务器程序。请确认服务器程序已经启动，端口号正确。")
                     .arg(host)
                     .arg(port),
                 Reason::Refused);
        case QAbstractSocket::SocketTimeoutError:
            lost(QStringLiteral("连接服务器 %1 超时：服务器没有应答，请确认网络畅通、服务器程序已经启动。").arg(hostPort),
                 Reason::TimedOut);
        case QAbstractSocket::NetworkError:
            lost(QStringLiteral("不能连接到服务器 %1：网络不通。").arg(hostPort), Reason::Other);
        default:
            lost(QStringLiteral("不能连接到服务器 %1：%2").arg(hostPort, s.errorString()), Reason::Other);
        }
    }

    // Waits for the socket in ticks until done() holds; only a broken
    // connection (reset, or keep-alive probes unanswered) ends the wait.
    template <typename Done, typename Step> void waitUntil(Done done, Step step)
    {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            // A step returning false means the tick passed without progress, not that the wait
            // failed: a slow server is waited for as long as the socket stays connected. The
            // observer gets the time since the wait began, not the length of one tick.
            if (!step(ServerConnection::kWaitTickMs)) {
                if (socket->state() != QAbstractSocket::ConnectedState)
                    lost(QStringLiteral("不能读取数据，可能服务器已被关闭：%1").arg(socket->errorString()));
                if (observer)
                    observer(waited.elapsed());
            }
        }
    }

    void send(const QByteArray& payload)
    {
        if (!socket)
            throw ConnectionError(QStringLiteral("没有连接到服务器。"));
        socket->write(wire::frame(payload));
        socket->flush(); // written now: no wait for the socket before a request that fits its buffer
        waitUntil([&] { return socket->bytesToWrite() == 0; }, [&](int ms) { return socket->waitForBytesWritten(ms); });
    }

    QByteArray receive()
    {
        // A frame may arrive in pieces, or several in one read. The reader keeps what is left
        // over, so a frame already complete is returned without touching the socket.
        waitUntil(
            [&] {
                if (!reader.error().isEmpty())
                    lost(reader.error());
                return reader.hasFrame();
            },
            [&](int ms) {
                // Buffered bytes are taken first, because waitForReadyRead() waits for new data
                // and would stall on data that has already arrived.
                if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(ms))
                    return false;
                reader.append(socket->readAll());
                return true;
            });
        return reader.takeFrame();
    }

    void keepAlive()
    {
        QSslSocket& s = *socket;
        s.setSocketOption(QAbstractSocket::KeepAliveOption, 1);
        const int fd = int(s.socketDescriptor());
        if (fd < 0)
            return;
        // Each value is raised to at least 1, as the kernel refuses 0 for these options. With idle
        // 10, interval 5 and 3 probes, a silent peer is given up after about 10 + 5 * 3 = 25
        // seconds, or 25000 ms for unacknowledged data.
        const int idle = std::max(1, options.keepAliveIdleSeconds);
        const int interval = std::max(1, options.keepAliveIntervalSeconds);
        const int probes = std::max(1, options.keepAliveProbes);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
        ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &probes, sizeof probes);
        // Data sent and never acknowledged counts as lost as well.
        const unsigned int unacknowledgedMs = unsigned(idle + interval * probes) * 1000u;
        ::setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledgedMs, sizeof unacknowledgedMs);
    }

    WaitObserver observer;
};

ServerConnection::ServerConnection()
    : d(std::make_unique<Impl>())
{
}

ServerConnection::~ServerConnection()
{
    close();
}

bool ServerConnection::isOpen() const
{
    return d->socket && d->socket->state() == QAbstractSocket::ConnectedState;
}

void ServerConnection::open(const ConnectOptions& options)
{
    // Dropping the old socket and starting a new reader keeps leftover bytes of an earlier
    // connection out of this one. nextId is not reset, so request ids go on rising across
    // connections.
    close();
    d->options = options;
    d->reader = wire::FrameReader();
    d->reader.setReserveWholeFrames(true); // answers come from the server this client chose
    d->socket = std::make_unique<QSslSocket>();
    QSslSocket& s = *d->socket;
    const QString hostPort = options.host + u':' + QString::number(options.port);
    if (!options.localAddress.isEmpty() && !s.bind(QHostAddress(options.localAddress)))
        d->lost(QStringLiteral("不能使用本机地址 %1：%2").arg(options.localAddress, s.errorString()));
    if (!options.tls) {
        s.connectToHost(options.host, options.port);
        if (!s.waitForConnected(options.timeoutMs))
            d->notOpened(options.host, options.port, s);
        s.setSocketOption(QAbstractSocket::LowDelayOption, 1); // calls are small request/answer pairs
        d->keepAlive();
        return;
    }
    // The server's certificate is usually self-signed: it is not checked
    // against authorities but pinned by its fingerprint on first contact.
    QSslConfiguration config = s.sslConfiguration();
    // QueryPeer asks for the certificate without failing the handshake when it does not verify;
    // VerifyPeer would turn a self-signed one away before its fingerprint could be compared.
    config.setPeerVerifyMode(QSslSocket::QueryPeer);
    s.setSslConfiguration(config);
    s.connectToHostEncrypted(options.host, options.port);
    if (!s.waitForEncrypted(options.timeoutMs)) {
        // Not even connected: the same reasons as without encryption.
        if (s.state() != QAbstractSocket::ConnectedState && s.error() != QAbstractSocket::SslHandshakeFailedError)
            d->notOpened(options.host, options.port, s);
        d->lost(QStringLiteral("不能与服务器 %1 建立加密连接：%2").arg(hostPort, s.errorString()));
    }
    s.flush(); // the handshake's last message goes now, not with the first call
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    d->keepAlive();
    const QByteArray fingerprint = s.peerCertificate().digest(QCryptographicHash::Sha256);
    KnownHosts known(options.knownHostsFile);
    // Known and New leave the connection open. For the other verdicts lost() throws, so open()
    // ends with the socket gone. Records go by host and port together, so a second port on the
    // same host has its own.
    switch (known.check(hostPort, fingerprint)) {
    case KnownHosts::Verdict::Known:
        break;
    case KnownHosts::Verdict::New:
        if (!options.knownHostsFile.isEmpty())
            known.remember(hostPort, fingerprint);
        break;
    case KnownHosts::Verdict::Unreadable:
        d->lost(QStringLiteral("不能读取已知服务器的记录文件 %1，无法确认服务器 %2 的身份，连接已拒绝。\n"
                               "请检查该文件的权限。")
                    .arg(options.knownHostsFile, hostPort));
        break;
    case KnownHosts::Verdict::Changed:
        d->lost(QStringLiteral("服务器 %1 的证书已经改变，可能有人冒充该服务器，连接已拒绝。\n"
                               "如果服务器确实更换了证书，请从 %2 中删除该服务器的记录后重新连接。")
                    .arg(hostPort, options.knownHostsFile));
    }
}

void ServerConnection::close()
{
    if (d->socket) {
        d->socket->disconnectFromHost();
        // Data still waiting to be written gets up to one second to go out before the socket is
        // destroyed.
        if (d->socket->state() != QAbstractSocket::UnconnectedState)
            d->socket->waitForDisconnected(1000);
        d->socket.reset();
    }
}

CallResult ServerConnection::call(QStringView method, QVariantList args)
{
    const iface::Method* m = iface::findMethod(method);
    if (!m)
        throw ServerError(iface::unknownMethodMessage(method.toString()));
    QString error;
    if (!iface::checkArguments(*m, args, error))
        throw ServerError(error);

    wire::Request request;
    request.id = d->nextId++;
    request.method = QString::fromLatin1(m->name);
    request.dispId = m->dispId;
    request.args = args;
    d->send(wire::encodeRequest(request));

    wire::Answer answer;
    for (;;) {
        const QByteArray payload = d->receive();
        if (!wire::decodeAnswer(payload, answer, error))
            d->lost(QStringLiteral("服务器的回答无法识别：%1").arg(error));
        // Answers bearing another id are dropped and the next frame is read.
        if (answer.id == request.id)
            break;
    }
    if (answer.failed())
        throw ServerError(answer.error);

    CallResult out;
    out.result = answer.result;
    out.args = args;
    // Outs hold values only for parameters that are not In, so next counts those alone. With
    // parameters In, Out, Out, outs[0] goes to args[1] and outs[1] to args[2]. If the answer has
    // fewer outs, the remaining arguments keep the values sent.
    qsizetype next = 0;
    for (qsizetype i = 0; i < m->params.size(); ++i) {
        if (m->params[i].dir == iface::Dir::In)
            continue;
        if (next < answer.outs.size())
            out.args[i] = answer.outs[next];
        ++next;
    }
    return out;
}

void ServerConnection::setWaitObserver(WaitObserver observer)
{
    d->observer = std::move(observer);
}

// Reads no answer: whatever the server sends back stays unread until the next call() meets it.
void ServerConnection::sendRawFrame(const QByteArray& payload)
{
    d->send(payload);
}

} // namespace ledra
