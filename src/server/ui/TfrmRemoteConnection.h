#pragma once

#include "server/relay/TfrmRegisterServer.h"
#include "server/ui/MessageBoxes.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ledra::server {

class RelayRegistration;

// "远程连接参数设置": the relay's address, the company alias and the relay
// password, registering by hand, and whether the server registers itself
// at start. The console's relay state follows each registration.
class TfrmRemoteConnection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRemoteConnection(RelayRegistration& relay, QWidget* parent = nullptr);

    // Fills the edits from the stored settings (the installation's default
    // relay address when none is stored); the edits start disabled.
    void loadSettings();
    void setShowMessage(ShowMessageFn fn) { m_showMessage = std::move(fn); }

    // "注册(&R)".
    void registerNow();

    QCheckBox* useRelayBox() const { return m_useRelay; }
    QCheckBox* autoConnectBox() const { return m_autoConnect; }
    QLineEdit* addressEdit() const { return m_address; }
    QLineEdit* aliasEdit() const { return m_alias; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* registerButton() const { return m_register; }
    QLabel* keyringNote() const { return m_keyringNote; }

private:
    void setEditsEnabled(bool on);

    RelayRegistration& m_relay;
    QCheckBox* m_useRelay;
    QLabel* m_addressLabel;
    QLineEdit* m_address;
    QLabel* m_aliasLabel;
    QLineEdit* m_alias;
    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    QCheckBox* m_autoConnect;
    QPushButton* m_register;
    QLabel* m_keyringNote;
    ShowMessageFn m_showMessage;
};

} // namespace ledra::server
