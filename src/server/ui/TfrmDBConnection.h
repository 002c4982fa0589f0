#pragma once

#include "server/settings/DbConnectionSettings.h"
#include "server/ui/MessageBoxes.h"

#include <QtWidgets/QDialog>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ledra::server {

// "数据库连接参数设置": the engine, and for PostgreSQL the server (with the
// server list behind "..."), its port and the log-in; for SQLite the folder
// of the database files (a folder chooser behind "...").
class TfrmDBConnection : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDBConnection(QWidget* parent = nullptr);

    // Shows these values (the dialog opens with loadDBConnectionValues()).
    void setValues(const DBConnectionValues& values);
    // The values as the dialog holds them now (untrimmed).
    DBConnectionValues values() const;

    void setShowMessage(ShowMessageFn fn) { m_showMessage = std::move(fn); }
    // What "..." asks for a PostgreSQL server (ShowServerList by default)
    // and for a SQLite folder (a folder chooser by default).
    void setServerPicker(std::function<QString()> fn) { m_pickServer = std::move(fn); }
    void setFolderPicker(std::function<QString(const QString& current)> fn) { m_pickFolder = std::move(fn); }

    // Writes the values and closes; when they cannot be stored it says why
    // and stays open with nothing written.
    void accept() override;

    QComboBox* engineBox() const { return m_engine; }
    QComboBox* serverBox() const { return m_server; }
    QPushButton* browseButton() const { return m_browse; }
    QRadioButton* windowsButton() const { return m_windows; }
    QRadioButton* sqlServerButton() const { return m_sqlServer; }
    QLineEdit* loginEdit() const { return m_login; }
    QLineEdit* passwordEdit() const { return m_password; }

private:
    void engineChanged();
    void authenticationChanged(bool focusLogin);
    void browse();
    bool postgres() const;

    QComboBox* m_engine;
    QLabel* m_serverLabel;
    QComboBox* m_server;
    QPushButton* m_browse;
    QLabel* m_portLabel;
    QSpinBox* m_port;
    QGroupBox* m_authGroup;
    QRadioButton* m_windows;
    QRadioButton* m_sqlServer;
    QLabel* m_loginLabel;
    QLineEdit* m_login;
    QLabel* m_passwordLabel;
    QLineEdit* m_password;
    // The text of the other engine's field, kept while the engine is switched.
    QString m_serverName;
    QString m_sqliteFolder;
    bool m_shownPostgres = false;
    ShowMessageFn m_showMessage;
    std::function<QString()> m_pickServer;
    std::function<QString(const QString&)> m_pickFolder;
};

// Shows the dialog modally with the current settings; true when they were
// written.
bool ShowDBConnectionDialog(QWidget* parent = nullptr);

} // namespace ledra::server
