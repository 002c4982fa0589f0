/*
 * Puts the main window around MainShell: menus, status bar, client area and tabs, and serves as
 * the dispatcher's host. The first show event queues FormShow(), which logs in, runs the first-use
 * steps and then sets title, status texts and menus, in that order. Operator menu items carry a
 * function number that goes through m_shell to the dispatcher. A refused log-in, a failed
 * connection watch and a confirmed close all end in quitApplication(), whose m_quitting flag lets
 * later close events pass without a question. Window sizes are kept in window.ini in the program
 * folder.
 */
#include "client/main/TfrmMain.h"

#include "session/TdmClient.h"
#include "common/routines/TextHelpers.h"
#include "controls/tabbar/MdiTabLink.h"
#include "controls/tabbar/TldrTabControl.h"
#include "forms/base/TfrmDialogParent.h"
#include "session/messages/Messages.h"
#include "protocol/interface/ServerInterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QVBoxLayout>

namespace ledra::client {

// Builds the window in its state before log-in: no database name and only the frame's own menus.
// The operator's menus follow from applyFaceType().
TfrmMain::TfrmMain(TdmClient& dm, const EntryRegistry& entries, Options options)
    : m_dm(dm)
    , m_dispatcher(dm, entries, *this)
    , m_shell(dm, m_dispatcher)
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("frmMain"));
    m_dm.login().CurrentDbName.clear();

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdi = new QMdiArea(centre);
    m_mdi->setObjectName(QStringLiteral("ClientArea"));
    // Module windows open as children of the client area.
    forms::setMdiHost([this](QWidget* window) { openChildWindow(window); });
    m_tabs = new controls::TldrTabControl(centre);
    m_tabs->setObjectName(QStringLiteral("ldrTab"));
    m_tabs->setFixedHeight(21);
    m_tabs->setBorderColor(Qt::black);
    QFont tabFont = m_tabs->font();
    tabFont.setPointSize(8);
    m_tabs->setFont(tabFont);
    m_tabs->setLeftMargin(0);
    m_tabs->setTabIndex(0);
    m_tabLink = new controls::MdiTabLink(*m_tabs, *m_mdi, this);
    layout->addWidget(m_mdi, 1);
    layout->addWidget(m_tabs);
    setCentralWidget(centre);

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setFixedWidth(kDefaultStatusWidths[i]);
        statusBar()->addWidget(m_panels[i]);
    }

    createSystemMenu();
    // Needs the menus made by createSystemMenu(), so it comes after it.
    showMenus(false);

    m_timer1.setInterval(m_options.watchIntervalMs);
    m_timer2.setInterval(m_options.taskIntervalMs);
    connect(&m_timer1, &QTimer::timeout, this, [this] { timer1(); });
    connect(&m_timer2, &QTimer::timeout, this, [this] { timer2(); });
    // The timers already run during the log-in. Early ticks do little: serverTask() waits for
    // m_loggedIn, and the watch returns at once while there is no connection.
    m_timer1.start();
    m_timer2.start();
}

// The callback set in the constructor holds this window's pointer and must not outlive it.
TfrmMain::~TfrmMain()
{
    forms::setMdiHost({});
}

void TfrmMain::run(const QString& routine, const QVariantList& args, const QString& caption)
{
    m_dispatcher.runRoutine(routine, args, caption);
}

// ---- menus ---------------------------------------------------------------------------------

void TfrmMain::createSystemMenu()
{
    // Returns a handler with its own copy of the caption, since the argument is gone when the
    // click comes.
    auto dispatch = [this](const QString& caption) {
        return [this, caption] { m_dispatcher.DispatchFunction(dcFunction, TFunParams{}, caption); };
    };
    m_system = new QMenu(QStringLiteral("系统"), this);
    m_system->addAction(QStringLiteral("更换操作员"), QKeySequence(QStringLiteral("Ctrl+U")), this, dispatch(QStringLiteral("更换操作员")));
    m_system->addAction(QStringLiteral("更换账套"), QKeySequence(QStringLiteral("Ctrl+R")), this, dispatch(QStringLiteral("更换账套")));
    m_system->addSeparator();
    m_system->addAction(QStringLiteral("退出"), QKeySequence(QStringLiteral("Ctrl+Q")), this, [this] { quitApplication(); });

    // The frame's own shortcuts, valid whatever menu shows.
    auto* calculator = new QAction(QStringLiteral("计算器"), this);
    calculator->setShortcut(QKeySequence(Qt::Key_F9));
    connect(calculator, &QAction::triggered, this, [this] { run(QStringLiteral("RunCalculator"), {}, QStringLiteral("计算器")); });
    auto* onlineHelp = new QAction(QStringLiteral("在线帮助"), this);
    onlineHelp->setShortcut(QKeySequence(Qt::Key_F1));
    connect(onlineHelp, &QAction::triggered, this, [this] { run(QStringLiteral("ShowHelp"), {QString()}, QString()); });
    auto* entry = new QAction(QStringLiteral("业务录入"), this);
    entry->setShortcut(QKeySequence(Qt::Key_Insert));
    connect(entry, &QAction::triggered, this, [this] { businessEntry(); });
    auto* face = new QAction(QStringLiteral("主界面"), this);
    face->setShortcut(QKeySequence(Qt::Key_F4));
    connect(face, &QAction::triggered, this, [this] { run(QStringLiteral("ShowGraphFace"), {}, QString()); });
    // A shortcut works only while its action belongs to a widget. Attached to the window itself,
    // these four keep working when showMenus() takes a menu off the bar.
    addActions({calculator, onlineHelp, entry, face});

    m_tools = new QMenu(QStringLiteral("工具"), this);
    m_tools->addAction(calculator);
    m_tools->addAction(QStringLiteral("日历"), this, [this] { run(QStringLiteral("ShowCalendar"), {}, QStringLiteral("日历")); });

    m_window = new QMenu(QStringLiteral("窗口"), this);
    m_window->setObjectName(QStringLiteral("mmWindowView"));
    auto addQuit = [this] {
        m_window->addAction(QStringLiteral("退出系统"), this, [this] {
            m_dispatcher.leave();
            quitApplication();
        });
    };
    // The open windows (the active one ticked), then 退出系统.
    connect(m_window, &QMenu::aboutToShow, this, [this, addQuit] {
        // The list is built anew at each opening, so it needs no update when windows open or
        // close. clear() also deletes the old actions.
        m_window->clear();
        const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
        for (int i = 0; i < windows.size(); ++i) {
            QMdiSubWindow* w = windows[i];
            // The first window gets "&1" before its title, which makes the digit its access key.
            QAction* a = m_window->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle().trimmed()));
            a->setCheckable(true);
            a->setChecked(w == m_mdi->activeSubWindow());
            // The QPointer turns null if the window is destroyed before the click, and the handler
            // then does nothing.
            connect(a, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(w)] {
                if (!window)
                    return;
                // Brings a minimized window back before it is made active.
                window->showNormal();
                m_mdi->setActiveSubWindow(window);
            });
        }
        if (!windows.isEmpty())
            m_window->addSeparator();
        addQuit();
    });
    // Gives the menu an entry before its first opening; aboutToShow then replaces it.
    addQuit();

    m_help = new QMenu(QStringLiteral("帮助"), this);
    m_help->setObjectName(QStringLiteral("mmHelp"));
    m_help->addAction(onlineHelp);
    m_help->addAction(QStringLiteral("版本信息"), this, [this] { run(QStringLiteral("ShowAbout"), {}, QStringLiteral("版本信息")); });
    QAction* site = m_help->addAction(QStringLiteral("公司网站"));
    site->setVisible(false);

    m_mostUsed = new QMenu(QStringLiteral("常用功能"), this);
    m_mostUsed->setObjectName(QStringLiteral("mmCurrentFunc"));
    // Stands in for the menu while it is empty: showMenus() puts this action on the bar, and a
    // click explains what will appear there.
    m_mostUsedEmpty = new QAction(QStringLiteral("常用功能"), this);
    connect(m_mostUsedEmpty, &QAction::triggered, this, [] {
        forms::ShowMsg(QStringLiteral("该菜单下将显示您最常用的10个功能。"), QString(), forms::TMsgKind::mkInformation,
                       forms::TMsgButton::mbtOK);
    });
}

// Fills the bar again from existing menus. clear() only takes them off the bar, and they remain
// owned by the window. The choice is remembered so that later rebuilds can show the same set.
void TfrmMain::showMenus(bool userMenu)
{
    m_userMenuShown = userMenu;
    QMenuBar* bar = menuBar();
    bar->clear();
    if (userMenu) {
        for (QMenu* m : m_userMenus)
            bar->addMenu(m);
    } else {
        bar->addMenu(m_system);
        bar->addMenu(m_tools);
    }
    bar->addMenu(m_window);
    bar->addMenu(m_help);
    if (!m_mostUsedHidden) {
        if (m_mostUsed->actions().isEmpty())
            bar->addAction(m_mostUsedEmpty);
        else
            bar->addMenu(m_mostUsed);
    }
}

// Builds one menu and calls itself for each child that has children. A submenu belongs to its
// parent menu, so deleting the top one frees the whole tree.
QMenu* TfrmMain::buildMenu(const MenuNode& node, QWidget* parent)
{
    auto* menu = new QMenu(node.caption, parent);
    for (const MenuNode& child : node.children) {
        if (child.separator) {
            menu->addSeparator();
        } else if (!child.children.isEmpty()) {
            menu->addMenu(buildMenu(child, menu));
        } else {
            // Copied because the node list is gone by the time of the click.
            const int number = child.fucNo;
            QAction* a = menu->addAction(child.caption);
            a->setData(number);
            connect(a, &QAction::triggered, this, [this, number] {
                m_shell.MenuItemClick(number);
                refreshMostUsedLater();
            });
        }
    }
    return menu;
}

void TfrmMain::fillMostUsed()
{
    // Deletes the old actions, so this must not run inside the click of one of them;
    // refreshMostUsedLater() takes care of that.
    m_mostUsed->clear();
    const MainShell::MostUsed used = m_shell.mostUsedFunctions();
    m_mostUsedHidden = used.hidden;
    for (const auto& [caption, number] : used.items) {
        QAction* a = m_mostUsed->addAction(caption);
        a->setData(number);
        // The init capture makes a copy, as C++17 does not let a lambda capture a structured
        // binding directly.
        connect(a, &QAction::triggered, this, [this, number = number] {
            m_shell.MenuItemClick(number);
            refreshMostUsedLater();
        });
    }
}

// A function used moves up in 常用功能 at once, not only at the next log-in
// (a new operator's menu stayed empty the whole first session). After the
// item's own click is over: the menu it came from may be refilled.
void TfrmMain::refreshMostUsedLater()
{
    // A zero timer fires after the current event has been handled. With this window as its
    // context, it is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_shell.loggedIn())
            return;
        const bool wasEmpty = m_mostUsed->actions().isEmpty();
        fillMostUsed();
        if (wasEmpty != m_mostUsed->actions().isEmpty())
            showMenus(m_userMenuShown);
    });
}

// The rows are fetched before anything is removed, so a failing call leaves the old menus in
// place.
void TfrmMain::BuildUserMenu()
{
    const QList<MenuNode> nodes = m_shell.BuildUserMenu();
    // The rebuild may run from an item of these very menus (年结存 rebuilds
    // them): they go once that item's key press or click is over.
    for (QMenu* m : std::as_const(m_userMenus)) {
        menuBar()->removeAction(m->menuAction());
        m->deleteLater();
    }
    m_userMenus.clear();
    for (const MenuNode& node : nodes)
        if (node.visible)
            m_userMenus.append(buildMenu(node, this));
    // Has to come before showMenus(), which tests both the hidden flag and the item count set
    // here.
    fillMostUsed();
    showMenus(m_userMenuShown);
}

// ---- the host of the dispatcher --------------------------------------------------------------

int TfrmMain::childWindowCount() const
{
    return int(m_mdi->subWindowList().size());
}

// Without a log-in callback the answer is false, and FormShow() then ends the program.
bool TfrmMain::showLogin()
{
    return m_options.login && m_options.login(*this);
}

// A panel without a new text keeps the one it shows.
void TfrmMain::updateStatusBar(int flags)
{
    const auto texts = m_shell.statusTexts(flags);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i])
            m_panels[i]->setText(*texts[i]);
}

// Faces 1 and 2 show the operator's menus, face 3 the frame's own. Another number changes no menu
// but is still kept in m_currentFace.
void TfrmMain::applyFaceType()
{
    // Restores painting and cursor on each way out, also when readFaceType() throws on a bad
    // entry. In that case m_currentFace keeps its former value.
    struct Frozen {
        TfrmMain* w;
        explicit Frozen(TfrmMain* self)
            : w(self)
        {
            w->setUpdatesEnabled(false);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        }
        ~Frozen()
        {
            QGuiApplication::restoreOverrideCursor();
            w->setUpdatesEnabled(true);
        }
    } frozen(this);
    const int face = m_shell.readFaceType();
    if (face == 1 || face == 2) {
        // Set before the call because BuildUserMenu() ends by showing the set this flag names.
        m_userMenuShown = true;
        BuildUserMenu();
        // The graphic face is opened only for an opened account set; before that it is closed.
        if (face == 2)
            run(m_dm.IsNotIniOver() ? QStringLiteral("CloseGraphFace") : QStringLiteral("ShowGraphFace"), {}, QString());
    } else if (face == 3) {
        showMenus(false);
    }
    m_currentFace = face;
}

namespace {

QString windowSettingsFile(const TdmClient& dm)
{
    return dm.programFolder() + QStringLiteral("/window.ini");
}

} // namespace

namespace {

// A window named frmSample gives ChildWindows/frmSample; one without a name uses its class name.
// Windows with the same name share one stored size.
QString childSizeKey(const QWidget& window)
{
    return QStringLiteral("ChildWindows/%1")
        .arg(window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className()) : window.objectName());
}

} // namespace

// Wraps a module window in a frame and gives it its last size, or a default one.
void TfrmMain::openChildWindow(QWidget* window)
{
    QMdiSubWindow* frame = m_mdi->addSubWindow(window);
    // Closing the frame destroys it together with the module window inside.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    // A window that closes or deletes itself takes its frame along (an
    // empty frame would stay in the area and in the tab bar).
    connect(window, &QObject::destroyed, frame, [frame] { QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection); });
    const QSettings settings(windowSettingsFile(m_dm), QSettings::IniFormat);
    // A missing entry gives an invalid size, which leads to the default below.
    QSize size = settings.value(childSizeKey(*window)).toSize();
    const QSize area = m_mdi->viewport()->size();
    // In an area of 1000 x 800 the default is at least 750 x 600. A stored size under 100 x 80 is
    // treated like a missing one.
    if (!size.isValid() || size.width() < 100 || size.height() < 80)
        size = frame->sizeHint().expandedTo(area * 3 / 4);
    // Limits the frame to the area, so a stored 1200 x 900 becomes 1000 x 800. The limit itself is
    // never below 400 x 300, even if the area is smaller.
    frame->resize(size.boundedTo(area.expandedTo(QSize(400, 300))));
    // eventFilter() watches only the frame, so the key is stored on it. The property also marks
    // the frames whose size is to be kept.
    frame->setProperty("ledraSizeKey", childSizeKey(*window));
    frame->installEventFilter(this);
    frame->show();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The size the operator gave a child window is kept when it closes
    // (a maximized or minimized one keeps the size it had before).
    if (event->type() == QEvent::Close) {
        // The frame's outer size is stored, the same measure openChildWindow() passes to resize().
        // The filter sees the event before the frame does, so the size is written even if the
        // window then declines to close.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(watched); frame && frame->property("ledraSizeKey").isValid()) {
            const QSize size = frame->isMaximized() || frame->isMinimized() ? frame->normalGeometry().size() : frame->size();
            if (size.isValid() && !size.isEmpty()) {
                QSettings settings(windowSettingsFile(m_dm), QSettings::IniFormat);
                settings.setValue(frame->property("ledraSizeKey").toString(), size);
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Unreadable or missing geometry falls through to the maximized start at the end.
void TfrmMain::showAsLastTime()
{
    const QSettings settings(windowSettingsFile(m_dm), QSettings::IniFormat);
    const QByteArray saved = settings.value(QStringLiteral("MainWindow/Geometry")).toByteArray();
    if (!saved.isEmpty() && restoreGeometry(saved)) {
        if (settings.value(QStringLiteral("MainWindow/Maximized"), false).toBool())
            showMaximized();
        else
            show();
        return;
    }
    // Without a window manager "maximized" is only a wish: take the screen's
    // free area as well.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void TfrmMain::saveGeometryForNextStart() const
{
    QSettings settings(windowSettingsFile(m_dm), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MainWindow/Geometry"), saveGeometry());
    // Kept apart from the geometry so that showAsLastTime() can choose between showMaximized() and
    // show().
    settings.setValue(QStringLiteral("MainWindow/Maximized"), isMaximized());
}

// The one way out of the program. The flag lets later close events pass, and the stopped timers
// cannot start another server call while the event loop ends.
void TfrmMain::quitApplication()
{
    // A window that is not on screen would overwrite the stored geometry with a meaningless one.
    if (isVisible())
        saveGeometryForNextStart();
    m_quitting = true;
    m_timer1.stop();
    m_timer2.stop();
    QCoreApplication::exit(0);
}

// ---- showing and leaving ------------------------------------------------------------------------

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        // Show events come again, for example after minimizing; the log-in must start only once.
        m_shown = true;
        // The log-in runs from the event loop, so that ending the program
        // from it ends the loop.
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TfrmMain::FormShow()
{
    // Also set here, so that a direct call followed by a show event does not start a second
    // log-in.
    m_shown = true;
    if (!showLogin()) {
        quitApplication();
        return;
    }
    // Comes before the title, status bar and menus, which may depend on what the first-use steps
    // change.
    m_shell.afterFirstLogin();
    setWindowTitle(BuildMainTitle());
    for (std::size_t i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setFixedWidth(kDefaultStatusWidths[i]);
    updateStatusBar(MainShell::sbAll);
    applyFaceType();
    m_shell.welcomeAndWarnings();
    // Set last, so it stays false if one of the steps above throws.
    m_ready = true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (m_quitting) {
        event->accept();
        return;
    }
    if (!m_shell.FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // The window is still visible during its close event, so quitApplication() can save its
    // geometry.
    quitApplication();
}

// Asks for a bill type and opens a new bill of that type, if the operator has the right.
void TfrmMain::businessEntry()
{
    if (!m_dm.IsFunctionAllowed(QStringLiteral("业务录入"))) {
        forms::ShowMsg(FunctionDispatcher::noRightMessage(m_dm), QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
        return;
    }
    const std::optional<QVariant> chosen = m_dispatcher.runRoutine(QStringLiteral("SelectBase"),
                                                                   {int(iface::sbtVchtype), QVariant(QChar(u'~')), QString(), 0},
                                                                   QStringLiteral("业务录入"));
    // Without a result, or with one that is not a filled list, nothing was chosen and nothing
    // opens.
    if (chosen && chosen->metaType().id() == QMetaType::QVariantList && !chosen->toList().isEmpty()) {
        // Only the first chosen row counts. A row without billstyle gives 0 and opens no bill.
        const int billType = chosen->toList().first().toMap().value(QStringLiteral("billstyle")).toInt();
        if (billType != 0)
            m_dispatcher.runRoutine(QStringLiteral("NewBill"), {billType, 0}, QStringLiteral("业务录入"));
    }
}

// ---- timers ---------------------------------------------------------------------------------------

void TfrmMain::timer1()
{
    // Stopped during the check because the message box runs its own event loop, where another tick
    // would start a second check. After a failure the timer stays off.
    m_timer1.stop();
    if (!m_shell.connectionWatch()) {
        quitApplication();
        return;
    }
    m_timer1.start();
}

void TfrmMain::timer2()
{
    // This timer keeps running meanwhile, since serverTask() skips its turn while a call is busy.
    m_shell.serverTask();
}

// ---- tabs of the open windows -------------------------------------------------------------------

void TfrmMain::rebuildTabs()
{
    m_tabLink->rebuildTabs();
}

} // namespace ledra::client
