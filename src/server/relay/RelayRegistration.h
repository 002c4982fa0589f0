#pragma once

#include "server/relay/TfrmRegisterServer.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>

namespace ledra::server {

// The server's registration with the relay and its state as the console
// shows it ("成功"/"失败", hidden until a registration was attempted).
//
// startUp(): when AUTOCONNECT is "1", registers with the stored address,
// alias and password (with either of the first two missing nothing is sent
// and the attempt fails), reports a failed attempt with
// startUpRegistrationFailed(), shows the state and renews the registration
// every 20000 ms from then on; each renewal reads the stored settings again
// and only runs while AUTOCONNECT is still "1". Renewals show nothing but
// the state.
class RelayRegistration : public QObject {
    Q_OBJECT
public:
    static constexpr int kRenewalMs = 20000;
    // The message shown when a registration got no answer.
    static QString failureMessage();

    explicit RelayRegistration(RelayEndpoint endpoint = {}, QObject* parent = nullptr);

    void startUp();

    bool success() const { return m_success; }
    bool stateVisible() const { return m_visible; }
    void setState(bool success);
    void setStateVisible(bool visible);

    bool renewing() const { return m_timer.isActive(); }
    const RelayEndpoint& endpoint() const { return m_endpoint; }

signals:
    void stateChanged(bool success, bool visible);
    void startUpRegistrationFailed();
    // Before each renewal (the console refreshes its address label with it).
    void renewalDue();

private:
    void renew();
    // Runs one registration; done(result) follows.
    void registerOnce(const QString& address, const QString& alias, const QString& password, std::function<void(const QString&)> done);

    RelayEndpoint m_endpoint;
    QTimer m_timer;
    QPointer<TfrmRegisterServer> m_pending;
    bool m_success = false;
    bool m_visible = false;
};

} // namespace ledra::server
