#pragma once

#include <QtCore/QObject>

class QMdiArea;
class QMdiSubWindow;

namespace ledra::controls {

class TldrTab;

// Keeps a tab bar in step with the windows of an MDI area: one tab per
// window with a caption (captions beginning with "f" or "F", a form's own
// name, get none), following the window's caption as it changes, windows of
// one caption numbered by their order of opening, "主界面" first, the
// active window's tab selected; a tab selected by the user shows its window.
class MdiTabLink : public QObject {
    Q_OBJECT
public:
    MdiTabLink(TldrTab& tabs, QMdiArea& area, QObject* parent = nullptr);

    // The tabs again from the area's windows, newest first.
    void rebuildTabs();
    // The tab of the active window (-1 when it has none, which the bar ignores).
    void selectActiveTab();
    // Shows the window of the tab: maximized when it was minimized.
    void showTabWindow(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queueRebuild();
    TldrTab& m_tabs;
    QMdiArea& m_area;
    bool m_rebuilding = false;
    bool m_rebuildQueued = false;
};

} // namespace ledra::controls
