#pragma once

#include "session/dispatch/FunctionDispatcher.h"
#include "client/main/MainShell.h"

#include <QtCore/QTimer>
#include <QtWidgets/QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace ledra::controls {
class MdiTabLink;
class TldrTabControl;
} // namespace ledra::controls

namespace ledra::client {

class TdmClient;

// The client's MDI frame: the operator's menu (or the system menu), the
// status bar of account set, operator and periods, the bar of tabs of the
// open windows, and the two timers that keep in touch with the server.
// When first shown it runs the log-in.
class TfrmMain : public QMainWindow, public DispatchHost {
public:
    // Runs the log-in wizard; true when it logged in.
    using LoginRunner = std::function<bool(TfrmMain& frame)>;

    struct Options {
        LoginRunner login;
        int watchIntervalMs = 60000; // Timer1: Refresh
        int taskIntervalMs = 175000; // Timer2: exectimes
    };

    TfrmMain(TdmClient& dm, const EntryRegistry& entries, Options options);
    ~TfrmMain() override;

    FunctionDispatcher& dispatcher() { return m_dispatcher; }
    MainShell& shell() { return m_shell; }
    QMdiArea* mdiArea() const { return m_mdi; }
    controls::TldrTabControl* tabBar() const { return m_tabs; }
    QLabel* statusPanel(int i) const { return m_panels[std::size_t(i)]; }
    // Set once the first log-in and the steps after it are done.
    bool ready() const { return m_ready; }

    // DispatchHost
    int childWindowCount() const override;
    int currentFaceType() const override { return m_currentFace; }
    bool showLogin() override;
    void updateStatusBar(int flags) override;
    void applyFaceType() override;
    void quitApplication() override;

    void BuildUserMenu();
    // Shows the frame as the operator left it last time (its saved size and
    // place in the program folder's "window.ini"), maximized on the first
    // start, so that every menu of the bar fits.
    void showAsLastTime();
    // Keeps the frame's size and place for the next start.
    void saveGeometryForNextStart() const;
    // The first showing: the log-in and what follows it (run by the event
    // loop once the window is up; tests call it directly).
    void FormShow();
    // The tabs again from the open windows.
    void rebuildTabs();
    // Opens a module window in the client area: at the size the operator
    // gave a window of its name last time, else at a size that shows its
    // content (most of the client area); its frame goes with the window.
    void openChildWindow(QWidget* window);

    static constexpr int kDefaultStatusWidths[4] = {300, 200, 200, 200};

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createSystemMenu();
    void showMenus(bool userMenu);
    QMenu* buildMenu(const MenuNode& node, QWidget* parent);
    void fillMostUsed();
    void refreshMostUsedLater();
    void businessEntry();
    void timer1();
    void timer2();
    void run(const QString& routine, const QVariantList& args, const QString& caption);

    TdmClient& m_dm;
    FunctionDispatcher m_dispatcher;
    MainShell m_shell;
    Options m_options;
    QMdiArea* m_mdi = nullptr;
    controls::TldrTabControl* m_tabs = nullptr;
    controls::MdiTabLink* m_tabLink = nullptr;
    std::array<QLabel*, 4> m_panels{};
    QMenu* m_system = nullptr;
    QMenu* m_tools = nullptr;
    QMenu* m_window = nullptr;
    QMenu* m_help = nullptr;
    QMenu* m_mostUsed = nullptr;
    QList<QMenu*> m_userMenus;
    QAction* m_mostUsedEmpty = nullptr;
    bool m_mostUsedHidden = false;
    bool m_userMenuShown = false;
    QTimer m_timer1;
    QTimer m_timer2;
    int m_currentFace = 0;
    bool m_shown = false;
    bool m_ready = false;
    bool m_quitting = false;
};

} // namespace ledra::client
