/*
 * Registers the server with the relay at start-up and repeats that on a timer, keeping the last
 * outcome as a success flag and a visibility flag. startUp() and renew() both send through
 * registerOnce(), which hands the result text to a callback; the callback sets the state, and
 * stateChanged carries it on. Timer and requests work through signals, so the thread needs a
 * running event loop.
 */
#include "server/relay/RelayRegistration.h"

#include "server/relay/RelaySettings.h"

#include <QtCore/QLoggingCategory>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcRegistration, "ledra.server.relay")

} // namespace

QString RelayRegistration::failureMessage()
{
    return QStringLiteral("注册失败，请先连接青橙公司服务器！");
}

RelayRegistration::RelayRegistration(RelayEndpoint endpoint, QObject* parent)
    : QObject(parent)
    , m_endpoint(endpoint)
{
    m_timer.setInterval(kRenewalMs);
    connect(&m_timer, &QTimer::timeout, this, &RelayRegistration::renew);
}

void RelayRegistration::setState(bool success)
{
    m_success = success;
    emit stateChanged(m_success, m_visible);
}

void RelayRegistration::setStateVisible(bool visible)
{
    m_visible = visible;
    emit stateChanged(m_success, m_visible);
}

void RelayRegistration::startUp()
{
    setStateVisible(false);
    RelaySettings s = readRelaySettingsWithoutPassword();
    if (!s.autoConnect)
        return;
    // An empty result means no answer and raises the failure signal. A refusal, such as a repeated
    // alias, has a text: it sets the state to failed but raises no signal.
    auto outcome = [this](const QString& result) {
        if (result.isEmpty()) {
            setState(false);
            qCWarning(lcRegistration).noquote() << failureMessage();
            emit startUpRegistrationFailed();
        } else {
            setState(result == QString::fromUtf16(kRelayRegistered));
            qCInfo(lcRegistration).noquote() << "relay registration:" << result;
        }
        setStateVisible(true);
    };
    if (s.address.isEmpty() || s.alias.isEmpty()) {
        // Returns before the timer starts, so incomplete settings get no renewals from this call.
        outcome({});
        return;
    }
    QString passwordProblem;
    s.password = readRelaySettings(&passwordProblem).password;
    if (s.password.isEmpty() && !passwordProblem.isEmpty())
        qCWarning(lcRegistration).noquote() << "registering without the relay password, which cannot be read:" << passwordProblem;
    // The renewals also retry a registration that failed at start.
    m_timer.start();
    registerOnce(s.address, s.alias, s.password, outcome);
}

void RelayRegistration::renew()
{
    // Emitted before the checks, so listeners are told on every tick, even when no request is
    // sent.
    emit renewalDue();
    // m_pending becomes null once the finished request is deleted, so a tick never starts a second
    // request beside a running one. The password is read only after this check, which spares the
    // storage when renewal is switched off.
    if (m_pending || !readRelaySettingsWithoutPassword().autoConnect)
        return;
    const RelaySettings s = readRelaySettings();
    registerOnce(s.address, s.alias, s.password, [this](const QString& result) {
        const bool ok = result == QString::fromUtf16(kRelayRegistered);
        // Logs only a change of state; otherwise a lasting failure would add a line every 20
        // seconds.
        if (ok != m_success)
            qCInfo(lcRegistration).noquote() << "relay registration:" << (result.isEmpty() ? failureMessage() : result);
        setState(ok);
    });
}

void RelayRegistration::registerOnce(const QString& address, const QString& alias, const QString& password,
                                     std::function<void(const QString&)> done)
{
    auto* request = new TfrmRegisterServer(RelayRequest::Reg, alias, password, m_endpoint, this);
    m_pending = request;
    connect(request, &TfrmRegisterServer::finished, this, [request, done = std::move(done)](const QString& result) {
        // The request is still emitting its signal here, so it must not be deleted directly;
        // deleteLater waits for the event loop.
        request->deleteLater();
        done(result);
    });
    request->start(address);
}

} // namespace ledra::server
