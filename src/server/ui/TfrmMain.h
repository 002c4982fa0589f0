#pragma once

#include "server/ui/MessageBoxes.h"

#include <QtNetwork/QHostAddress>
#include <QtWidgets/QMainWindow>

#include <optional>
#include <utility>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTableView;

namespace ledra::server {

class ConnectionList;
class ConnectionListModel;
class RelayRegistration;

// The server's console: version, this machine's address, the relay state
// and the list of connected clients, with the settings dialogs behind its
// menu. It normally lives in the notification area: closing the window
// hides it, and only "退出系统(&X)" ends the program. Where the desktop has
// no notification area the window is shown and closing minimises it.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain(ConnectionList& connections, RelayRegistration& relay, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The version label, the address label and the start-up registration.
    void startUp(const QString& programFile);
    void setShowMessage(ShowMessageFn fn) { m_showMessage = std::move(fn); }
    // The address and port the listener is bound to: the address label then
    // shows where clients reach the server instead of the host's own address.
    void setListening(const QHostAddress& address, quint16 port);

    // The list is fed by the sessions; these apply one change directly.
    void AddConnectionRow(const QString& machineName, const QString& ipAddress);
    void RemoveConnectionRow(const QString& machineName, const QString& ipAddress);
    void SetRemoteState(bool success);
    void ShowRemoteState(bool visible);

    bool hasTrayIcon() const { return m_tray != nullptr; }
    QTableView* connectionGrid() const { return m_grid; }
    QLabel* versionLabel() const { return m_version; }
    QLabel* addressLabel() const { return m_address; }
    QLabel* remoteStateLabel() const { return m_remoteState; }
    QLabel* remoteStateCaption() const { return m_remoteCaption; }
    QMenu* trayMenu() const { return m_trayMenu; }
    QAction* action(const QString& objectName) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAction* makeAction(const char* name, const QString& text, const QKeySequence& shortcut);
    void createActions();
    void createTray();
    void updateVisibilityActions();
    void refreshAddress();
    void toggleShown();
    void exitProgram();
    void guarded(const std::function<void()>& work);

    ConnectionList& m_connections;
    std::optional<std::pair<QHostAddress, quint16>> m_listening;
    RelayRegistration& m_relay;
    ConnectionListModel* m_model;
    QTableView* m_grid;
    QLabel* m_version;
    QLabel* m_address;
    QLabel* m_remoteCaption;
    QLabel* m_remoteState;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_trayMenu = nullptr;
    QAction* m_acSetDBConnection = nullptr;
    QAction* m_acSetConnectParams = nullptr;
    QAction* m_acShrink = nullptr;
    QAction* m_acExit = nullptr;
    QAction* m_acRestore = nullptr;
    QAction* m_acSetRemote = nullptr;
    bool m_exiting = false;
    ShowMessageFn m_showMessage;
};

} // namespace ledra::server
