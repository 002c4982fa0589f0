/*
 * Edits the database connection settings in a modal dialog: ShowDBConnectionDialog loads them,
 * setValues fills the widgets, and accept saves what values() collects. One combo box serves both
 * as PostgreSQL server name and as SQLite folder. m_shownPostgres records which of the two it
 * shows, and the text of the other waits in m_serverName or m_sqliteFolder. engineChanged swaps
 * the texts when the engine changes, and authenticationChanged enables or empties the log-in
 * edits.
 */
#include "server/ui/TfrmDBConnection.h"

#include "server/ui/TfrmServerList.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <stdexcept>

namespace ledra::server {

TfrmDBConnection::TfrmDBConnection(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
    , m_showMessage(messageBoxOver(this))
{
    setWindowTitle(QStringLiteral("数据库连接参数设置"));
    m_pickServer = [this] { return ShowServerList(this); };
    m_pickFolder = [this](const QString& current) {
        return QFileDialog::getExistingDirectory(this, QStringLiteral("数据库文件夹"), current);
    };

    m_engine = new QComboBox(this);
    // The order of the items is fixed: postgres() and setValues take index 0 as SQLite and index 1
    // as PostgreSQL.
    m_engine->addItem(QStringLiteral("SQLite"));
    m_engine->addItem(QStringLiteral("PostgreSQL"));
    auto* engineLabel = new QLabel(QStringLiteral("数据库类型(&T)"), this);
    engineLabel->setBuddy(m_engine);

    m_server = new QComboBox(this);
    m_server->setEditable(true);
    m_server->setMinimumWidth(220);
    m_serverLabel = new QLabel(this);
    m_serverLabel->setBuddy(m_server);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    // Push buttons in a dialog are auto-default, so with the focus here Enter would open the
    // picker instead of pressing OK.
    m_browse->setAutoDefault(false);
    m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(m_server, 1);
    serverRow->addWidget(m_browse);

    m_port = new QSpinBox(this);
    m_port->setRange(1, 65535);
    m_portLabel = new QLabel(QStringLiteral("端口(&O)"), this);
    m_portLabel->setBuddy(m_port);

    m_authGroup = new QGroupBox(QStringLiteral("连接使用"), this);
    m_windows = new QRadioButton(QStringLiteral("Windows 身份验证(&W)"), m_authGroup);
    m_sqlServer = new QRadioButton(QStringLiteral("SQL Server 身份验证(&Q)"), m_authGroup);
    m_windows->setChecked(true);
    m_login = new QLineEdit(m_authGroup);
    m_loginLabel = new QLabel(QStringLiteral("用户名(&L)"), m_authGroup);
    m_loginLabel->setBuddy(m_login);
    m_password = new QLineEdit(m_authGroup);
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordLabel = new QLabel(QStringLiteral("密  码(&P)"), m_authGroup);
    m_passwordLabel->setBuddy(m_password);
    auto* authForm = new QFormLayout;
    authForm->addRow(m_loginLabel, m_login);
    authForm->addRow(m_passwordLabel, m_password);
    auto* authLayout = new QVBoxLayout(m_authGroup);
    authLayout->addWidget(m_windows);
    authLayout->addWidget(m_sqlServer);
    authLayout->addLayout(authForm);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* form = new QFormLayout;
    form->addRow(engineLabel, m_engine);
    form->addRow(m_serverLabel, serverRow);
    form->addRow(m_portLabel, m_port);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_authGroup);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &TfrmDBConnection::accept);
    connect(cancel, &QPushButton::clicked, this, &TfrmDBConnection::reject);
    connect(m_browse, &QPushButton::clicked, this, &TfrmDBConnection::browse);
    connect(m_engine, &QComboBox::currentIndexChanged, this, &TfrmDBConnection::engineChanged);
    // clicked is emitted for the user's click but not for setChecked, so filling the dialog from
    // setValues does not move the focus to the login edit. For the same reason setValues has to
    // call authenticationChanged itself.
    connect(m_windows, &QRadioButton::clicked, this, [this] { authenticationChanged(false); });
    connect(m_sqlServer, &QRadioButton::clicked, this, [this] { authenticationChanged(true); });

    // No signal has fired yet, so both handlers run once to set labels and enabled states. Index 0
    // matches the initial m_shownPostgres of false, so no text is swapped.
    engineChanged();
    authenticationChanged(false);
}

bool TfrmDBConnection::postgres() const
{
    return m_engine->currentIndex() == 1;
}

// The order matters: both stored texts and m_shownPostgres are set before engineChanged runs. It
// then sees no switch and only updates labels and enabled states; with a stale m_shownPostgres it
// would copy the old edit text over a value just loaded.
void TfrmDBConnection::setValues(const DBConnectionValues& values)
{
    m_serverName = values.serverName;
    m_sqliteFolder = values.sqliteFolder;
    m_port->setValue(values.port);
    m_shownPostgres = values.engine == db::EngineKind::Postgres;
    {
        // Keeps engineChanged from running before the edit shows its new text. The explicit call
        // below is needed anyway, since an unchanged index emits no signal.
        const QSignalBlocker block(m_engine);
        m_engine->setCurrentIndex(m_shownPostgres ? 1 : 0);
    }
    m_server->setEditText(m_shownPostgres ? m_serverName : m_sqliteFolder);
    engineChanged();
    (values.windowsSecurity ? m_windows : m_sqlServer)->setChecked(true);
    authenticationChanged(false);
    // With Windows authentication the edits were just emptied, and a login name or password passed
    // in is not shown.
    if (!values.windowsSecurity) {
        m_login->setText(values.loginName);
        m_password->setText(values.password);
    }
}

// Takes the shown engine's text from the edit and the other one from its stored copy. With
// PostgreSQL chosen, "db1" in the edit and "/data" typed earlier for SQLite, the result has
// serverName "db1" and sqliteFolder "/data", so neither is lost on saving.
DBConnectionValues TfrmDBConnection::values() const
{
    DBConnectionValues v;
    v.engine = postgres() ? db::EngineKind::Postgres : db::EngineKind::Sqlite;
    v.serverName = postgres() ? m_server->currentText() : m_serverName;
    v.sqliteFolder = postgres() ? m_sqliteFolder : m_server->currentText();
    v.port = m_port->value();
    v.windowsSecurity = m_windows->isChecked();
    v.loginName = m_login->text();
    v.password = m_password->text();
    return v;
}

// Compares the chosen engine with the one whose text is on show. Going from PostgreSQL with "db1"
// to SQLite, pg is false and m_shownPostgres true: "db1" goes to m_serverName, the edit gets
// m_sqliteFolder, and m_shownPostgres becomes false. Switching back restores "db1".
void TfrmDBConnection::engineChanged()
{
    const bool pg = postgres();
    if (pg != m_shownPostgres) {
        // Keep what was typed for the engine we leave.
        (m_shownPostgres ? m_serverName : m_sqliteFolder) = m_server->currentText();
        m_server->setEditText(pg ? m_serverName : m_sqliteFolder);
        m_shownPostgres = pg;
    }
    m_serverLabel->setText(pg ? QStringLiteral("服务器名称(&S)") : QStringLiteral("数据库文件夹(&S)"));
    m_portLabel->setEnabled(pg);
    m_port->setEnabled(pg);
    // Disabling the group greys its children but keeps their contents, so values() still returns
    // the login and password while SQLite is chosen.
    m_authGroup->setEnabled(pg);
}

// Changing to Windows authentication and back loses the login and password typed before, because
// the edits are cleared and not stored anywhere. focusLogin is true only for the user's own click
// on the SQL Server button.
void TfrmDBConnection::authenticationChanged(bool focusLogin)
{
    const bool sqlLogin = m_sqlServer->isChecked();
    // Disabled edits are emptied; the style greys them.
    for (QLineEdit* e : {m_login, m_password}) {
        e->setEnabled(sqlLogin);
        if (!sqlLogin)
            e->clear();
    }
    m_loginLabel->setEnabled(sqlLogin);
    m_passwordLabel->setEnabled(sqlLogin);
    if (sqlLogin && focusLogin)
        m_login->setFocus();
}

void TfrmDBConnection::browse()
{
    if (postgres()) {
        QString host;
        // Starts from the port on show, which therefore stays unless splitServerEntry sets
        // another.
        int port = m_port->value();
        splitServerEntry(m_pickServer(), host, port);
        m_server->setEditText(host);
        m_port->setValue(port);
    } else {
        const QString folder = m_pickFolder(m_server->currentText());
        // The folder chooser returns an empty string when cancelled; the folder already entered is
        // then kept.
        if (!folder.isEmpty())
            m_server->setEditText(folder);
    }
}

// QDialog::accept is reached only after a successful save. On an exception the early return leaves
// the dialog open with the user's input intact, so it can be corrected and tried again.
void TfrmDBConnection::accept()
{
    try {
        saveDBConnectionValues(values());
    } catch (const std::exception& e) {
        m_showMessage(QMessageBox::Warning, noticeCaption(), QString::fromUtf8(e.what()));
        return;
    }
    QDialog::accept();
}

bool ShowDBConnectionDialog(QWidget* parent)
{
    TfrmDBConnection dialog(parent);
    dialog.setValues(loadDBConnectionValues());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ledra::server
