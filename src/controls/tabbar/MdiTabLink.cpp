#include "controls/tabbar/MdiTabLink.h"

#include "controls/tabbar/TldrTabControl.h"

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtCore/QTimer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>

namespace ledra::controls {
namespace {

// Clears a flag however the scope is left.
class Busy {
public:
    explicit Busy(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~Busy() { m_flag = m_was; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

} // namespace

MdiTabLink::MdiTabLink(TldrTab& tabs, QMdiArea& area, QObject* parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_area(area)
{
    // A new window is activated, and so is the next one when the active
    // window goes; a window closed in the background is seen leaving the
    // area's viewport.
    connect(&m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { rebuildTabs(); });
    m_area.viewport()->installEventFilter(this);
    connect(&m_tabs, &TldrTab::TabActive, this, [this](int index) { showTabWindow(index); });
}

bool MdiTabLink::eventFilter(QObject* watched, QEvent* event)
{
    // A window being taken apart is rebuilt once it is gone; a window whose
    // caption changed (a bill window showing another bill) renames its tab.
    if (event->type() == QEvent::ChildRemoved || (event->type() == QEvent::WindowTitleChange && qobject_cast<QMdiSubWindow*>(watched)))
        queueRebuild();
    return QObject::eventFilter(watched, event);
}

void MdiTabLink::queueRebuild()
{
    if (m_rebuildQueued)
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        rebuildTabs();
    });
}

void MdiTabLink::rebuildTabs()
{
    if (m_rebuilding)
        return;
    Busy busy(m_rebuilding);
    m_tabs.ClearTabs();
    const QList<QMdiSubWindow*> children = m_area.subWindowList(QMdiArea::CreationOrder);
    // Windows of one caption are told apart by their order of opening: the
    // second is "caption (2)", and so on.
    QHash<QString, int> seen;
    QList<QString> captions;
    for (QMdiSubWindow* w : children) {
        w->installEventFilter(this);
        const QString caption = w->windowTitle();
        const int n = ++seen[caption];
        captions.append(n == 1 ? caption : QStringLiteral("%1 (%2)").arg(caption).arg(n));
    }
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        const QString caption = children[i]->windowTitle();
        if (caption.isEmpty() || caption.startsWith(u'f', Qt::CaseInsensitive))
            continue;
        m_tabs.AddForm(children[i], captions[i]);
    }
    const QStringList& tabs = m_tabs.strip()->model().tabs();
    const qsizetype face = tabs.indexOf(QStringLiteral("主界面"));
    if (face > 0)
        m_tabs.MoveTab(int(face), 0);
    selectActiveTab();
}

void MdiTabLink::selectActiveTab()
{
    // The active window is already shown: its selection shows nothing again.
    Busy busy(m_rebuilding);
    m_tabs.setTabIndex(m_tabs.IndexOfForm(m_area.currentSubWindow()));
}

void MdiTabLink::showTabWindow(int index)
{
    if (m_rebuilding)
        return;
    const QString wanted = m_tabs.strip()->model().objectNames().value(index);
    if (wanted.isEmpty())
        return;
    const QList<QMdiSubWindow*> children = m_area.subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        QMdiSubWindow* w = children[i];
        if (w->windowTitle().isEmpty() || TldrTab::handleText(w).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (w->isMinimized())
            w->showMaximized();
        else
            w->show();
        m_area.setActiveSubWindow(w);
        return;
    }
}

} // namespace ledra::controls
