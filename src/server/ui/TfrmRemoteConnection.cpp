/*
 * Takes the relay's address, an alias and a password, and registers the server with the relay on
 * demand. The constructor builds the widgets and loadSettings fills them from the store.
 * registerNow checks the entries, sends one request, reports the outcome to the shared
 * RelayRegistration and then stores the entries. The start-up choice has its own path and is
 * written as soon as its box is toggled.
 */
#include "server/ui/TfrmRemoteConnection.h"

#include "server/relay/RelayRegistration.h"
#include "server/relay/RelaySettings.h"
#include "server/settings/PasswordStore.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace ledra::server {

// The RelayRegistration is held by reference and must outlive the dialog.
TfrmRemoteConnection::TfrmRemoteConnection(RelayRegistration& relay, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_relay(relay)
    , m_showMessage(messageBoxOver(this))
{
    setWindowTitle(QStringLiteral("远程连接参数设置"));
    m_useRelay = new QCheckBox(QStringLiteral("使用Internet远程服务器注册"), this);
    auto* group = new QGroupBox(this);
    m_addressLabel = new QLabel(QStringLiteral("远程中间服务器名或IP地址"), group);
    m_address = new QLineEdit(group);
    m_aliasLabel = new QLabel(QStringLiteral("公司服务器别名"), group);
    m_alias = new QLineEdit(group);
    m_passwordLabel = new QLabel(QStringLiteral("远程注册密码"), group);
    m_password = new QLineEdit(group);
    m_password->setEchoMode(QLineEdit::Password);
    auto* grid = new QGridLayout(group);
    grid->addWidget(m_addressLabel, 0, 0);
    grid->addWidget(m_address, 0, 1);
    grid->addWidget(m_aliasLabel, 1, 0);
    grid->addWidget(m_alias, 1, 1);
    grid->addWidget(m_passwordLabel, 2, 0);
    grid->addWidget(m_password, 2, 1);
    m_address->setMinimumWidth(200);

    m_autoConnect = new QCheckBox(QStringLiteral("服务器启动时自动连接"), this);
    m_register = new QPushButton(QStringLiteral("注册(&R)"), this);
    m_keyringNote = new QLabel(this);
    m_keyringNote->setWordWrap(true);
    m_keyringNote->hide();

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_autoConnect);
    bottom->addStretch();
    bottom->addWidget(m_register);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_useRelay);
    layout->addWidget(group);
    layout->addLayout(bottom);
    layout->addWidget(m_keyringNote);
    // The window follows its layout's size hint, so it grows when the keyring note is shown
    // although the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_useRelay, &QCheckBox::toggled, this, &TfrmRemoteConnection::setEditsEnabled);
    connect(m_register, &QPushButton::clicked, this, &TfrmRemoteConnection::registerNow);
    loadSettings();
    // Connected after loading, so that showing the stored value writes nothing.
    connect(m_autoConnect, &QCheckBox::toggled, this, [this](bool on) {
        if (!storeRelayAutoConnect(on))
            m_showMessage(QMessageBox::Critical, noticeCaption(), QStringLiteral("不能写入 CONFIG.INI。"));
    });
}

void TfrmRemoteConnection::loadSettings()
{
    QString passwordProblem;
    const RelaySettings s = readRelaySettings(&passwordProblem);
    m_address->setText(s.address.isEmpty() ? defaultRelayAddress() : s.address);
    m_alias->setText(s.alias);
    m_password->setText(s.password);
    {
        // loadSettings is public and can run again after the constructor has connected the box;
        // unblocked, the toggle would write the value just read back to the store.
        const QSignalBlocker block(m_autoConnect);
        m_autoConnect->setChecked(s.autoConnect);
    }
    // setChecked emits toggled only on a change, and the box may already be clear, so the edits
    // are also disabled by a direct call.
    m_useRelay->setChecked(false);
    setEditsEnabled(false);
    if (!PasswordStore::available()) {
        m_keyringNote->setText(QStringLiteral("没有可用的密钥环（系统的受保护存储）：远程注册密码不能读取，也不能保存。"));
        m_keyringNote->show();
    }
}

// The register button is left out: registerNow reads the edits even while they are disabled, so
// loaded values can be registered as they stand.
void TfrmRemoteConnection::setEditsEnabled(bool on)
{
    // Disabled edits take the button-face colour of the style.
    for (QWidget* w : std::initializer_list<QWidget*>{m_addressLabel, m_address, m_aliasLabel, m_alias, m_passwordLabel, m_password})
        w->setEnabled(on);
}

void TfrmRemoteConnection::registerNow()
{
    const QString address = m_address->text();
    const QString alias = m_alias->text();
    const QString password = m_password->text();
    // An empty refusal means the entries are acceptable; otherwise nothing is sent or stored and
    // the relay state stays as it was.
    if (const QString refusal = relayEntryRefusal(address, alias); !refusal.isEmpty()) {
        m_showMessage(QMessageBox::Critical, noticeCaption(), refusal);
        return;
    }
    m_register->setEnabled(false);
    TfrmRegisterServer request(RelayRequest::Reg, alias, password, m_relay.endpoint());
    const QString result = request.exec(address);
    m_register->setEnabled(true);
    // An empty result counts as failure. Other text is shown as it came, but only text equal to
    // kRelayRegistered sets the state to true.
    if (result.isEmpty()) {
        m_relay.setState(false);
        m_showMessage(QMessageBox::Critical, noticeCaption(), RelayRegistration::failureMessage());
    } else {
        m_relay.setState(result == QString::fromUtf16(kRelayRegistered));
        m_showMessage(QMessageBox::Information, noticeCaption(), result);
    }
    m_relay.setStateVisible(true);
    try {
        // The entries are stored whatever the relay answered. If storing throws, the user gets a
        // message and the relay state set above stays.
        storeRelaySettings(address, alias, password);
    } catch (const std::exception& e) {
        m_showMessage(QMessageBox::Critical, noticeCaption(), QString::fromUtf8(e.what()));
    }
}

} // namespace ledra::server
