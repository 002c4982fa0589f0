/*
 * Shows the server's console window with its version, address, relay state and connection table,
 * plus a tray icon where the desktop has one. Connection changes go into the shared
 * ConnectionList, on which the table's model is built. Relay changes arrive as signals from
 * RelayRegistration. Construction wires everything up, then startUp fills in the texts and starts
 * the relay. Closing the window only hides or minimizes it; the exit action alone sets m_exiting
 * and ends the event loop.
 */
#include "server/ui/TfrmMain.h"

#include "server/console/ConnectionList.h"
#include "server/console/ConnectionListModel.h"
#include "server/net/ListeningAddress.h"
#include "server/relay/HostAddress.h"
#include "server/relay/RelayRegistration.h"
#include "server/settings/BuildText.h"
#include "server/ui/TfrmConnectParams.h"
#include "server/ui/TfrmDBConnection.h"
#include "server/ui/TfrmRemoteConnection.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QSystemTrayIcon>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcConsoleUi, "ledra.server.console")

} // namespace

// The window keeps a reference to the relay registration and does not own it, so that object must
// outlive the window.
TfrmMain::TfrmMain(ConnectionList& connections, RelayRegistration& relay, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_connections(connections)
    , m_relay(relay)
    , m_showMessage(messageBoxOver(this))
{
    setWindowTitle(QStringLiteral("青橙泓商系列服务器"));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    auto* central = new QWidget(this);
    m_version = new QLabel(central);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    auto* addressCaption = new QLabel(QStringLiteral("本机IP地址:"), central);
    m_address = new QLabel(central);
    m_address->setObjectName(QStringLiteral("lblIPAddress"));
    m_address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_remoteCaption = new QLabel(QStringLiteral("远程连接状态："), central);
    m_remoteState = new QLabel(central);
    m_remoteState->setObjectName(QStringLiteral("lblRemoteState"));

    m_model = new ConnectionListModel(connections, this);
    m_grid = new QTableView(central);
    m_grid->setObjectName(QStringLiteral("grdConnectList"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    // Adds up the column widths so that the table's minimum size shows all columns without
    // horizontal scrolling.
    int width = 0;
    for (int c = 0; c < ConnectionListModel::ColumnCount; ++c) {
        m_grid->setColumnWidth(c, ConnectionListModel::columnWidth(c));
        width += ConnectionListModel::columnWidth(c);
    }
    // Room for the header and the minimum number of rows.
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    // Besides the columns, the width allows for the frame on both sides and for a vertical scroll
    // bar, which would otherwise cover part of the last column once the rows overflow.
    m_grid->setMinimumSize(width + 2 * m_grid->frameWidth() + m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                           m_grid->horizontalHeader()->sizeHint().height() + ConnectionListModel::kMinimumRows * rowHeight
                               + 2 * m_grid->frameWidth());

    auto* info = new QGridLayout;
    info->addWidget(m_version, 0, 0, 1, 2);
    info->addWidget(addressCaption, 1, 0);
    info->addWidget(m_address, 1, 1);
    info->addWidget(m_remoteCaption, 2, 0);
    info->addWidget(m_remoteState, 2, 1);
    info->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(info);
    layout->addWidget(m_grid);
    setCentralWidget(central);

    // Actions come first, because the tray menu is filled with them and updateVisibilityActions
    // uses them.
    createActions();
    createTray();

    connect(&m_relay, &RelayRegistration::stateChanged, this, [this](bool success, bool visible) {
        SetRemoteState(success);
        ShowRemoteState(visible);
    });
    connect(&m_relay, &RelayRegistration::startUpRegistrationFailed, this,
            [this] { m_showMessage(QMessageBox::Critical, noticeCaption(), RelayRegistration::failureMessage()); });
    connect(&m_relay, &RelayRegistration::renewalDue, this, &TfrmMain::refreshAddress);
    // Signals sent before the connections above were made are lost, so the current state is read
    // once here.
    SetRemoteState(m_relay.success());
    ShowRemoteState(m_relay.stateVisible());

    adjustSize();
    setFixedSize(sizeHint());
    // Centres the window in the area left free by task bars and panels. With 1920x1040 available
    // at (0,0) and a window of 800x600, the centres are (959,519) and (399,299), which puts the
    // window at (560,220). Without a primary screen the position is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmMain::~TfrmMain() = default;

// The object name is the key by which action() finds the action later, so it must be unique within
// the window.
QAction* TfrmMain::makeAction(const char* name, const QString& text, const QKeySequence& shortcut)
{
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a); // reachable by its shortcut while the window has the focus
    return a;
}

// The object names are lookup keys for action(): callers must use them exactly as spelled here, as
// in "acShinkToTrayIcon" or "acRetoreDisplay". Actions that open dialogs run through guarded(),
// because an exception must not escape from a slot into Qt's event loop.
void TfrmMain::createActions()
{
    m_acSetDBConnection = makeAction("acSetDBConnection", QStringLiteral("设置数据库连接参数"), QKeySequence(Qt::CTRL | Qt::Key_D));
    m_acSetDBConnection->setToolTip(QStringLiteral("设置数据库连接参数(&D)..."));
    m_acSetConnectParams = makeAction("acsetConnectParams", QStringLiteral("SQL Server连接超时设置"), QKeySequence(Qt::CTRL | Qt::Key_O));
    m_acSetConnectParams->setToolTip(QStringLiteral("SQL Server连接超时设置(&O)..."));
    m_acShrink = makeAction("acShinkToTrayIcon", QStringLiteral("缩为图标(&K)"), QKeySequence(Qt::CTRL | Qt::Key_K));
    m_acExit = makeAction("acExit", QStringLiteral("退出系统(&X)"), QKeySequence(Qt::ALT | Qt::Key_F4));
    m_acRestore = makeAction("acRetoreDisplay", QStringLiteral("恢复显示(&P)"), QKeySequence(Qt::CTRL | Qt::Key_P));
    // Placed in neither the settings menu nor the tray menu, so the user reaches it by Ctrl+R.
    m_acSetRemote = makeAction("acSetRemoteConnction", QStringLiteral("设置远程连接参数(&R)..."), QKeySequence(Qt::CTRL | Qt::Key_R));

    connect(m_acSetDBConnection, &QAction::triggered, this, [this] { guarded([this] { ShowDBConnectionDialog(this); }); });
    connect(m_acSetConnectParams, &QAction::triggered, this, [this] { guarded([this] { editCommandTimeout(this); }); });
    connect(m_acShrink, &QAction::triggered, this, &QWidget::hide);
    connect(m_acRestore, &QAction::triggered, this, [this] {
        // showNormal also undoes a minimized state; raise and activateWindow then bring the window
        // to the front and ask for the focus.
        showNormal();
        raise();
        activateWindow();
    });
    connect(m_acExit, &QAction::triggered, this, &TfrmMain::exitProgram);
    connect(m_acSetRemote, &QAction::triggered, this, [this] {
        guarded([this] {
            TfrmRemoteConnection dialog(m_relay, this);
            dialog.exec();
        });
    });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("设置(&S)"));
    settings->addAction(m_acSetDBConnection);
    settings->addAction(m_acSetConnectParams);
    settings->addSeparator();
    settings->addAction(m_acShrink);
    settings->addSeparator();
    settings->addAction(m_acExit);
}

void TfrmMain::createTray()
{
    // Without a tray m_tray stays unset; startUp and closeEvent test for that.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setToolTip(QStringLiteral("青橙泓商版服务器"));
    // setContextMenu does not take ownership of the menu, so the window is made its parent and
    // deletes it.
    m_trayMenu = new QMenu(this);
    m_trayMenu->addAction(m_acRestore);
    m_trayMenu->addAction(m_acShrink);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_acSetDBConnection);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(m_acExit);
    m_tray->setContextMenu(m_trayMenu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            toggleShown();
    });
    m_tray->show();
    // The window may not have been shown yet, in which case no show or hide event has set the two
    // actions.
    updateVisibilityActions();
}

// Call once the window is built, since the relay signals are connected in the constructor. The
// relay starts last, so version and address are already filled in if its failure message opens.
void TfrmMain::startUp(const QString& programFile)
{
    const QString version = GetBuildText(programFile);
    m_version->setText(version);
    if (m_tray)
        m_tray->setToolTip(version);
    refreshAddress();
    m_relay.startUp();
}

// Until this is called the address label shows what ResolveHostAddress gives for an empty name. A
// later call replaces the earlier address and port.
void TfrmMain::setListening(const QHostAddress& address, quint16 port)
{
    m_listening.emplace(address, port);
    refreshAddress();
}

// Runs from startUp, from setListening and whenever the relay reports a renewal due, so the label
// follows a change of the machine's address while the server runs.
void TfrmMain::refreshAddress()
{
    m_address->setText(m_listening ? listeningAddressText(m_listening->first, m_listening->second) : ResolveHostAddress(QString()));
    setFixedSize(sizeHint()); // the window does not resize by hand: make room for the longer text
}

// The row goes into the shared list, not into the table; the window holds no rows of its own.
void TfrmMain::AddConnectionRow(const QString& machineName, const QString& ipAddress)
{
    m_connections.connected(machineName, ipAddress);
}

void TfrmMain::RemoveConnectionRow(const QString& machineName, const QString& ipAddress)
{
    m_connections.disconnected(machineName, ipAddress);
}

void TfrmMain::SetRemoteState(bool success)
{
    m_remoteState->setText(success ? QStringLiteral("成功") : QStringLiteral("失败"));
}

// Only hides or shows the labels; SetRemoteState keeps the text current even while they are
// hidden.
void TfrmMain::ShowRemoteState(bool visible)
{
    m_remoteCaption->setVisible(visible);
    m_remoteState->setVisible(visible);
}

// Gives nullptr when no action has this name, so callers must check the result.
QAction* TfrmMain::action(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// A minimized window still counts as visible to Qt, so a double click on the tray icon hides it
// rather than restoring it.
void TfrmMain::toggleShown()
{
    if (isVisible())
        hide();
    else
        m_acRestore->trigger();
}

// m_exiting must be set before close(), or closeEvent would refuse and hide the window instead.
// The explicit exit(0) ends the event loop even if closing the window does not.
void TfrmMain::exitProgram()
{
    m_exiting = true;
    close();
    QCoreApplication::exit(0);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (m_exiting) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window alive, and the server goes on running after the title
    // bar's close button.
    event->ignore();
    if (m_tray)
        hide();
    else
        showMinimized(); // hidden, it could not be reached again
}

void TfrmMain::showEvent(QShowEvent* event)
{
    // Qt updates the visible state before it sends show and hide events, so isVisible() already
    // gives the new state here and in hideEvent.
    QMainWindow::showEvent(event);
    updateVisibilityActions();
}

void TfrmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    updateVisibilityActions();
}

void TfrmMain::updateVisibilityActions()
{
    // "恢复显示" only while hidden, "缩为图标" only while shown.
    const bool shown = isVisible();
    m_acRestore->setVisible(!shown);
    m_acShrink->setVisible(shown);
}

// Runs a dialog action and turns any exception into a log entry. The user sees no message, and the
// action simply ends where it failed.
void TfrmMain::guarded(const std::function<void()>& work)
{
    // A failure of the console never takes the server down with it.
    try {
        work();
    } catch (const std::exception& e) {
        qCWarning(lcConsoleUi) << "console action failed:" << e.what();
    } catch (...) {
        qCWarning(lcConsoleUi) << "console action failed";
    }
}

} // namespace ledra::server
