#include "server/session/TVornServer.h"
#include "server/session/DecodeMemory.h"
#include "server/session/QuietSpellTimer.h"

#include "common/text/LogText.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/Engine.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/system/SysValues.h"
#include "protocol/interface/ArgumentCheck.h"
#include "protocol/wire/Message.h"
#include "server/console/ConnectionList.h"
#include "server/providers/ProviderDatasets.h"
#include "server/session/MethodTable.h"
#include "server/settings/ServerSettings.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtCore/QUuid>
#include <QtNetwork/QSslSocket>

#include <utility>

namespace ledra::server {

Q_LOGGING_CATEGORY(lcSession, "ledra.server.session")

TVornServer::TVornServer(SessionContext context, qintptr socketDescriptor)
    : m_context(std::move(context))
    , m_descriptor(socketDescriptor)
    , m_datasets(std::make_unique<ProviderDatasets>())
{
    renewTempTableNames();
    m_commandTimeout = ReadCommandTimeout(); // new sessions take the configured time-out
}

TVornServer::~TVornServer()
{
    endSession();
}

void TVornServer::renewTempTableNames()
{
    m_tempRowsTable = QUuid::createUuid().toString(QUuid::WithBraces);
    m_tempSerialTable = QUuid::createUuid().toString(QUuid::WithBraces);
}

QString TVornServer::peerAddress() const
{
    return m_socket ? m_socket->peerAddress().toString() : QString();
}

void TVornServer::start()
{
    m_socket = new QSslSocket(this);
    if (!m_socket->setSocketDescriptor(m_descriptor)) {
        qCWarning(lcSession) << "cannot take over the connection:" << m_socket->errorString();
        endSession();
        return;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);  // answers go out at once
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1); // a vanished client's session ends
    const SessionLimits& limits = m_context.limits;
    m_loginTimer = closingTimer(limits.loginTimeoutMs, QStringLiteral("no log-in within %1 s").arg(limits.loginTimeoutMs / 1000.0));
    m_frameTimer = closingTimer(limits.frameTimeoutMs,
                                QStringLiteral("an incomplete request stalled for %1 s").arg(limits.frameTimeoutMs / 1000.0));
    m_idleTimer = std::make_unique<QuietSpellTimer>(this, limits.idleTimeoutMs, [this, ms = limits.idleTimeoutMs] {
        if (!m_ended)
            closeWithReason(QStringLiteral("no call for %1 s").arg(ms / 1000.0));
    });
    m_strangerIdleTimer = closingTimer(limits.loginIdleTimeoutMs,
                                       QStringLiteral("no call before log-in for %1 s").arg(limits.loginIdleTimeoutMs / 1000.0));
    m_transactionTimer = std::make_unique<QuietSpellTimer>(this, limits.transactionTimeoutMs, [this, ms = limits.transactionTimeoutMs] {
        rollBackClientTransaction(QStringLiteral("%1 s without a statement").arg(ms / 1000.0),
                                  QStringLiteral("事务超过 %1 秒没有操作，服务器已将其回滚，事务中的修改没有保存。请重新操作。")
                                      .arg(ms / 1000.0));
    });
    m_transactionCeilingTimer = new QTimer(this);
    m_transactionCeilingTimer->setSingleShot(true);
    m_transactionCeilingTimer->setInterval(limits.maxTransactionTimeMs);
    connect(m_transactionCeilingTimer, &QTimer::timeout, this, [this, ms = limits.maxTransactionTimeMs] {
        rollBackClientTransaction(QStringLiteral("%1 s in all").arg(ms / 1000.0),
                                  QStringLiteral("事务进行超过 %1 秒，服务器已将其回滚，事务中的修改没有保存。请重新操作。")
                                      .arg(ms / 1000.0));
    });
    // A result kept for later pages (or later fetches) that the client
    // stopped reading is let go after ten quiet minutes.
    m_cursorTimer = std::make_unique<QuietSpellTimer>(this, 10 * 60 * 1000, [this] { m_datasets->dropPendingRows(); });
    m_loginTimer->start();
    m_strangerIdleTimer->start();
    connect(m_socket, &QSslSocket::readyRead, this, &TVornServer::onReadyRead);
    connect(m_socket, &QSslSocket::disconnected, this, &TVornServer::onDisconnected);
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError)
            qCInfo(lcSession) << "connection from" << peerAddress() << "failed:" << m_socket->errorString();
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            onDisconnected();
    });
    if (m_context.tls) {
        m_socket->setSslConfiguration(*m_context.tls);
        m_handshakeTimer = closingTimer(limits.handshakeTimeoutMs,
                                        QStringLiteral("no TLS handshake within %1 s").arg(limits.handshakeTimeoutMs / 1000.0));
        connect(m_socket, &QSslSocket::encrypted, m_handshakeTimer, &QTimer::stop);
        m_handshakeTimer->start();
        connect(m_socket, &QSslSocket::sslErrors, this,
                [this](const QList<QSslError>& errors) { qCInfo(lcSession) << "TLS errors from" << peerAddress() << errors; });
        m_socket->startServerEncryption();
    }
    qCInfo(lcSession) << "session started for" << peerAddress();
}

QTimer* TVornServer::closingTimer(int ms, const QString& reason)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(ms);
    connect(timer, &QTimer::timeout, this, [this, reason] {
        if (!m_ended)
            closeWithReason(reason);
    });
    return timer;
}

void TVornServer::rearmTimers()
{
    if (m_ended || !m_idleTimer)
        return;
    if (m_caller.loggedIn) {
        m_idleTimer->touch();
        m_strangerIdleTimer->stop();
    } else {
        m_idleTimer->stop();
        m_strangerIdleTimer->start();
    }
    // A client's transaction lives by what it does: only a call that ran a
    // statement in it counts (a Refresh each second does not keep the
    // write lock), and never beyond its whole length.
    if (m_connection && m_connection->transactionLevel() > 0) {
        const qint64 statements = m_connection->statementsStarted();
        if (m_transactionStatements < 0) { // begun by this call
            m_transactionCeilingTimer->start();
            m_transactionTimer->touch();
        } else if (statements != m_transactionStatements) {
            m_transactionTimer->touch();
        }
        m_transactionStatements = statements;
    } else {
        m_transactionTimer->stop();
        m_transactionCeilingTimer->stop();
        m_transactionStatements = -1;
    }
    if (m_datasets->holdsPendingRows())
        m_cursorTimer->touch();
    else
        m_cursorTimer->stop();
}

// A transaction the client opened and left, or keeps too long, holds the
// database's write lock: it is rolled back, and the next call hears of it
// instead of running outside the transaction it expects.
void TVornServer::rollBackClientTransaction(const QString& why, const QString& told)
{
    if (m_ended || !m_connection || m_connection->transactionLevel() == 0)
        return;
    qCWarning(lcSession).noquote() << "rolling back the transaction of" << peerAddress() << "after" << why;
    m_transactionTimer->stop();
    m_transactionCeilingTimer->stop();
    m_transactionStatements = -1;
    try {
        m_connection->rollbackAll();
    } catch (const std::exception& e) {
        qCWarning(lcSession) << "the roll-back failed:" << e.what() << "- closing the connection";
        closeWithReason(QStringLiteral("an idle transaction could not be rolled back"));
        return;
    }
    m_transactionRolledBack = told;
}

void TVornServer::onReadyRead()
{
    if (m_ended)
        return;
    if (!m_reader.append(m_socket->readAll())) {
        closeWithReason(m_reader.error());
        return;
    }
    while (!m_ended && m_reader.hasFrame()) {
        const QByteArray payload = m_reader.takeFrame();
        if (m_reader.lastFrameCut())
            refuseCutFrame(payload);
        else
            handlePayload(payload);
    }
    if (m_ended)
        return;
    if (!m_reader.error().isEmpty()) {
        closeWithReason(m_reader.error());
        return;
    }
    // Part of a frame is here: the rest must keep coming.
    if (m_reader.midFrame())
        m_frameTimer->start();
    else
        m_frameTimer->stop();
}

// A logged-in session's frame beyond the request limit, passed over by the
// reader: refused by its id, and the session goes on.
void TVornServer::refuseCutFrame(const QByteArray& head)
{
    wire::Answer answer;
    if (!wire::peekRequestId(head, answer.id)) {
        closeWithReason(QStringLiteral("a frame beyond the limit that names no request id first"));
        return;
    }
    qCWarning(lcSession).noquote() << "refused a request beyond the frame limit of" << peerAddress();
    answer.error = iface::unreadableRequestMessage(QStringLiteral("超过了一次请求最多的 %1 MB").arg(wire::kMaxRequestFrameBytes >> 20));
    writeAnswer(answer);
}

void TVornServer::handlePayload(const QByteArray& payload)
{
    wire::Request request;
    QString error;
    bool readable = false;
    {
        // A stranger's frame may cost a small multiple of its size; and all
        // requests being decoded at once share one bound.
        const wire::DecodeBudget budget = m_caller.loggedIn ? wire::DecodeBudget::forPayload(payload.size())
                                                            : wire::DecodeBudget::forStranger(payload.size());
        const DecodeMemoryShare share(budget.bytes, m_context.limits.decodeMemoryMiB, 30000);
        if (!share.taken()) {
            closeWithReason(QStringLiteral("the server's memory for requests being read stayed taken for 30 s"));
            return;
        }
        readable = wire::decodeRequest(payload, request, error, budget);
    }
    // A session logged in gets a refusal of a whole frame it can be told by
    // its id (a bill of too many rows, a value of a kind no argument takes)
    // and goes on; anyone else's connection closes.
    if (!readable && (!request.idRead || !m_caller.loggedIn)) {
        closeWithReason(QStringLiteral("malformed request: %1").arg(clientTextForLog(error)));
        return;
    }
    wire::Answer answer;
    answer.id = request.id;
    if (!readable) {
        qCWarning(lcSession).noquote() << "refused a malformed request of" << peerAddress() << ":" << clientTextForLog(error, 200);
        answer.error = iface::unreadableRequestMessage(error);
    } else if (!m_transactionRolledBack.isEmpty()) {
        answer.error = std::exchange(m_transactionRolledBack, QString());
    } else {
        dispatch(request, answer);
    }
    writeAnswer(answer);
}

void TVornServer::writeAnswer(const wire::Answer& answer)
{
    rearmTimers();
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write(wire::encodeAnswerFrame(answer));
        m_socket->flush(); // now, not from a queued call a loop turn later: one wake-up less per answer
    }
}

void TVornServer::dispatch(const wire::Request& request, wire::Answer& answer)
{
    const iface::Method* method = iface::findMethod(request.method);
    if (!method || (request.dispId != 0 && request.dispId != method->dispId)) {
        answer.error = iface::unknownMethodMessage(request.method);
        return;
    }
    refreshOperatorMarks();
    if (!m_caller.loggedIn && !method->beforeLogin) {
        answer.error = iface::notLoggedInMessage(request.method);
        return;
    }
    QVariantList args = request.args;
    if (!iface::checkArguments(*method, args, answer.error))
        return;
    const MethodEntry* entry = methodTable().find(method->dispId);
    if (!entry) {
        answer.error = iface::notImplementedMessage(QString::fromLatin1(method->name));
        return;
    }
    MethodCall call{*this, *method, args, {}};
    try {
        requireMethodRight(*method, entry->access);
        entry->handler(call);
    } catch (const UserError& e) { // refusals of the method and of the database
        answer.error = e.message();
    } catch (const std::exception& e) {
        // A fault of ours: log where, tell the client plainly.
        qCWarning(lcSession).noquote() << "method" << method->name << "failed:" << clientTextForLog(QString::fromUtf8(e.what()), 200);
        answer.error = QStringLiteral("服务器执行 %1 时出错：%2").arg(QString::fromLatin1(method->name), QString::fromUtf8(e.what()));
    }
    if (!answer.error.isEmpty())
        return;
    answer.result = method->hasResult ? call.result : QVariant();
    for (qsizetype i = 0; i < method->params.size(); ++i)
        if (method->params[i].dir != iface::Dir::In)
            answer.outs.append(args[i]);
}

// A method that changes data itself needs a log-in and its right, checked
// before the handler runs; methods that change through the catalogue are
// checked there, call by call.
void TVornServer::requireMethodRight(const iface::Method& method, const MethodAccess& access)
{
    if (access.kind == MethodAccess::Kind::PerCall && !m_caller.loggedIn)
        throw MethodError(iface::notLoggedInMessage(QString::fromLatin1(method.name)));
    if (access.kind != MethodAccess::Kind::Changes)
        return;
    if (!m_caller.loggedIn) {
        if (access.upgradeBeforeLogin && awaitsUpgrade())
            return;
        throw MethodError(iface::notLoggedInMessage(QString::fromLatin1(method.name)));
    }
    if (access.functionRight == db::kManagerOnlyRight)
        requireAdministrator();
    else
        db::requireFunctionRight(connection(), m_caller, access.functionRight);
}

bool TVornServer::awaitsUpgrade()
{
    return m_connection && !m_connection->isMaster()
        && db::readSysValue(*m_connection, QStringLiteral("versionnoDetail"), db::SysValueSide::Trade)
        < QLatin1StringView(db::kAccountSetDetailVersion);
}

db::Connection& TVornServer::connection(const QString& messageWhenClosed)
{
    if (!m_connection)
        throw MethodError(messageWhenClosed);
    return *m_connection;
}

namespace {
const QString& notConnectedMessage()
{
    static const QString text = QStringLiteral("服务器没有连接到数据库。");
    return text;
}
} // namespace

db::Connection& TVornServer::connection()
{
    return connection(notConnectedMessage());
}

const db::Engine& TVornServer::engine() const
{
    return engine(notConnectedMessage());
}

void TVornServer::requireAdministrator() const
{
    if (!m_caller.loggedIn || !m_caller.isManager)
        throw MethodError(QStringLiteral("只有系统管理员才能维护账套。"));
}

const db::Engine& TVornServer::engine(const QString& messageWhenClosed) const
{
    if (!m_engine)
        throw MethodError(messageWhenClosed);
    return *m_engine;
}

void TVornServer::connectMaster()
{
    if (m_connection && m_connection->transactionLevel() > 0)
        throw MethodError(QStringLiteral("事务进行中，不能重新连接数据库。"));
    m_connection.reset();
    m_datasets->dropPendingRows(); // kept results (and cursors, on the engine that goes) belong to the old database
    refreshLogin();
    m_engine = db::Engine::create(ReadEngineSettings());
    m_connection = m_engine->connect(QStringLiteral("master"));
    m_connection->setCommandTimeout(m_commandTimeout);
    refreshLogin();
}

void TVornServer::changeDatabase(const QString& name)
{
    if (!m_connection || !m_engine)
        throw MethodError(notConnectedMessage());
    if (m_connection->transactionLevel() > 0)
        throw MethodError(QStringLiteral("事务进行中，不能切换数据库。"));
    QString target = name.trimmed();
    if (target.size() > 2 && target.startsWith(u'[') && target.endsWith(u']')) // "[name]" as clients quote it
        target = target.mid(1, target.size() - 2).trimmed();
    auto next = m_engine->connect(target); // throws; the current connection stays
    next->setCommandTimeout(m_commandTimeout);
    m_datasets->dropPendingRows(); // a kept result is the old database's: the next fetch runs on the new one
    m_connection = std::move(next);
    refreshLogin();
}

void TVornServer::loggedInAs(const QString& operatorId, bool isManager)
{
    m_loginOperator = operatorId;
    m_loginIsManager = isManager;
    m_newPasswordOperator.clear();
    m_loginDatabase = m_connection ? m_connection->databaseName() : QString();
    refreshLogin();
}

void TVornServer::awaitsNewPassword(const QString& operatorId)
{
    loggedInAs({}, false);
    m_newPasswordOperator = operatorId;
}

QString TVornServer::awaitingNewPassword() const
{
    const bool here = m_connection && m_connection->databaseName().compare(m_loginDatabase, Qt::CaseInsensitive) == 0;
    return here && !m_caller.loggedIn ? m_newPasswordOperator : QString();
}

// Rights are read from the account set at every check; the manager mark
// the session keeps is read again before every call too, so that an
// administrator's change takes effect at the operator's next call. An
// operator deleted meanwhile is logged out.
void TVornServer::refreshOperatorMarks()
{
    if (!m_caller.loggedIn || !m_connection)
        return;
    const qint64 statementsBefore = m_connection->statementsStarted();
    // The server's own read does not keep the client's transaction alive.
    const auto uncounted = qScopeGuard([&] {
        if (m_transactionStatements >= 0)
            m_transactionStatements += m_connection->statementsStarted() - statementsBefore;
    });
    try {
        const std::optional<bool> manager = db::managerMarkOf(*m_connection, m_loginOperator);
        if (!manager)
            m_loginOperator.clear();
        m_loginIsManager = manager.value_or(false);
    } catch (const std::exception&) {
        return; // a connection in trouble answers the call itself
    }
    refreshLogin();
}

void TVornServer::refreshLogin()
{
    const bool here = m_connection && !m_loginOperator.isEmpty()
        && m_connection->databaseName().compare(m_loginDatabase, Qt::CaseInsensitive) == 0;
    m_caller.operatorId = here ? m_loginOperator : QString();
    m_caller.loggedIn = here;
    m_caller.isManager = here && m_loginIsManager;
    // Large requests only from a session that is logged in where it is.
    m_reader.setLimit(here ? wire::kMaxRequestFrameBytes : wire::kMaxFrameBytesBeforeLogin);
    m_reader.setPassOverLarge(here); // a logged-in session is told, not cut off
    if (m_loginTimer) {
        if (here)
            m_loginTimer->stop();
        else if (!m_loginTimer->isActive())
            m_loginTimer->start(); // a suspended log-in counts as none
    }
}

void TVornServer::setCommandTimeout(int seconds)
{
    m_commandTimeout = seconds < 0 ? 0 : seconds;
    if (m_connection)
        m_connection->setCommandTimeout(m_commandTimeout);
}

void TVornServer::clientConnected(const QString& computerName, const QString& ipAddress)
{
    if (m_listed && (m_listedName != computerName || m_listedAddress != ipAddress))
        clientLeft(m_listedName, m_listedAddress);
    m_listedName = computerName;
    m_listedAddress = ipAddress;
    m_listed = true;
    m_caller.computerName = computerName;
    if (m_context.connections)
        m_context.connections->postConnected(computerName, ipAddress);
}

void TVornServer::clientLeft(const QString& computerName, const QString& ipAddress)
{
    if (m_context.connections)
        m_context.connections->postDisconnected(computerName, ipAddress);
    if (m_listed && m_listedName == computerName && m_listedAddress == ipAddress)
        m_listed = false;
}

void TVornServer::closeWithReason(const QString& reason)
{
    qCWarning(lcSession).noquote() << "closing the connection from" << peerAddress() << "-" << reason;
    if (m_socket)
        m_socket->abort();
    endSession();
}

void TVornServer::onDisconnected()
{
    endSession();
}

void TVornServer::endSession()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_connection && m_connection->transactionLevel() > 0)
        qCInfo(lcSession) << "client left inside a transaction: rolled back";
    m_connection.reset();          // rolls back an open transaction
    m_datasets->dropPendingRows(); // cursors close their connections while the engine is there
    m_engine.reset();
    if (m_listed)
        clientLeft(m_listedName, m_listedAddress);
    emit finished();
}

} // namespace ledra::server
