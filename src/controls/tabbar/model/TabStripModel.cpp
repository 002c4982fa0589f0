/*
 * Holds the tabs, selection and scroll offset of a strip and works out where each tab and scroll
 * button goes, without any window. A layout walks the tabs from the scroll offset and records
 * their widths and the button under the cursor; hitTest and press then read those records. A new
 * selection marks the tab to be brought into view, which the next layout does. The owner is
 * reached only through the optional callbacks repaint, changing and tabActive.
 */
#include "controls/tabbar/model/TabStripModel.h"

#include <algorithm>

namespace ledra::controls {
namespace {

// Clears a flag however the scope is left (a handler may throw).
class FlagScope {
public:
    explicit FlagScope(bool& flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    // Sets false and not the earlier value, so scopes on one flag must not be nested.
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

} // namespace

TabStripModel::TabStripModel(Metrics metrics)
    : m_metrics(metrics)
{
}

void TabStripModel::requestRepaint()
{
    if (repaint)
        repaint();
}

void TabStripModel::setTabs(const QStringList& tabs)
{
    m_tabs = tabs;
    requestRepaint();
}

void TabStripModel::setObjectNames(const QStringList& names)
{
    m_objectNames = names;
}

bool TabStripModel::addTab(const QString& caption, const QString& objectName)
{
    m_tabs.append(caption);
    m_objectNames.append(objectName);
    requestRepaint();
    return m_tabs.size() - 1 > 0;
}

void TabStripModel::clearTabs()
{
    // The selected index and scroll offset stay. After a refill, selecting the same index again
    // therefore reports nothing.
    m_tabs.clear();
    m_objectNames.clear();
    requestRepaint();
}

int TabStripModel::indexOfObject(const QString& objectName) const
{
    return int(m_objectNames.indexOf(objectName));
}

bool TabStripModel::moveTab(int from, int to)
{
    const auto valid = [](int i, qsizetype n) { return i >= 0 && i < n; };
    // Both lists are checked because setTabs and setObjectNames can leave them with different
    // lengths.
    if (!valid(from, m_tabs.size()) || !valid(to, m_tabs.size()) || !valid(from, m_objectNames.size()) || !valid(to, m_objectNames.size()))
        return false;
    // The selected index does not move along, so a caller selects again afterwards if the same tab
    // is to stay active.
    m_tabs.move(from, to);
    m_objectNames.move(from, to);
    requestRepaint();
    return true;
}

void TabStripModel::setTabIndex(int value)
{
    // Selecting the current tab again neither asks changing nor calls tabActive.
    if (value == m_tabIndex)
        return;
    if (m_tabs.isEmpty()) {
        m_tabIndex = -1;
        requestRepaint();
        return;
    }
    if (value < -1 || value >= m_tabs.size()) {
        requestRepaint();
        return;
    }
    // The flag is set only during press, so a selection made by code is not put to the question.
    if (m_clicking && changing && !changing())
        return;
    m_tabIndex = value;
    m_ensureVisible = true;
    requestRepaint();
    // Comes last because a handler may clear and refill the tabs; the index is already stored when
    // it runs.
    if (tabActive)
        tabActive(value);
}

void TabStripModel::setLeftMargin(int margin)
{
    if (margin == m_leftMargin)
        return;
    m_leftMargin = margin;
    requestRepaint();
}

unsigned TabStripModel::transparentColor(unsigned topLeftRgb)
{
    return (topLeftRgb & 0xFFFFFFu) == 0x0000FFu ? 0xFF0000u : 0xFF00FFu;
}

TabStripModel::Pass TabStripModel::drawTabs(int width, const TextWidth& textWidth)
{
    const int count = int(m_tabs.size());
    // Room left of the two buttons: a strip 200 wide with 18-pixel buttons gives 162, exactly
    // where the left button begins.
    const int limit = width - 2 * m_metrics.buttonWidth - 2;
    m_widths = QList<int>(count, -1);
    m_rects = QList<QRect>(count);
    Pass pass;
    pass.x = m_leftMargin;
    pass.lastWhole = count - 1;
    for (int i = 0; i < count; ++i) {
        int w = tabWidth(textWidth ? textWidth(m_tabs[i]) : 0);
        m_widths[i] = w;
        // Tabs scrolled out on the left keep their measured width but get no rectangle; tabs after
        // the cut one keep -1.
        if (i < m_scrollOffset)
            continue;
        const int left = i == 0 ? pass.x : pass.x - kOverlap;
        const bool cut = pass.x + w > limit;
        if (cut) {
            // With three tabs of 60 and a limit of 162, the third starts at 112 and is cut to 50.
            // Adding that to x = 120 gives 170, past the limit, which layout reads as overflow.
            w = std::max(0, limit - left);
            m_widths[i] = w;
        }
        const int right = cut ? left + w : pass.x + w;
        TabPlacement tab;
        tab.index = i;
        tab.rect = QRect(left, 1, right - left, m_metrics.inactiveHeight - 1);
        tab.captionRect = cut ? tab.rect.adjusted(10, 0, -4, 0) : tab.rect;
        tab.cut = cut;
        m_rects[i] = tab.rect;
        pass.tabs.append(tab);
        pass.x += w;
        if (cut) {
            pass.lastWhole = i - 1;
            break;
        }
    }
    return pass;
}

TabStripFrame TabStripModel::layout(int width, const TextWidth& textWidth, std::optional<QPoint> cursor)
{
    const int count = int(m_tabs.size());
    // Tabs closed since the last scroll never leave the strip empty while
    // some remain.
    m_scrollOffset = std::clamp(m_scrollOffset, 0, std::max(0, count - 1));
    m_scrollHit = 0;
    Pass pass;
    if (!m_ensureVisible) {
        pass = drawTabs(width, textWidth);
    } else {
        // The selected tab comes into view from either side; the strip
        // never scrolls past it, even when it cannot be shown whole.
        if (m_tabIndex >= 0 && m_tabIndex < m_scrollOffset)
            m_scrollOffset = m_tabIndex;
        for (;;) {
            pass = drawTabs(width, textWidth);
            // Stops once the selected tab is whole or is the first one shown. In the 200-wide
            // strip, selecting the third tab scrolls by one, and it then ends at 120.
            if (pass.lastWhole >= m_tabIndex || m_scrollOffset >= m_tabIndex)
                break;
            ++m_scrollOffset;
        }
        // Cleared so that later scrolling by the buttons is not undone by the next paint.
        m_ensureVisible = false;
    }

    TabStripFrame frame;
    frame.tabs = pass.tabs;
    for (const TabPlacement& tab : pass.tabs) {
        if (tab.index == m_tabIndex) {
            frame.activeRect = tab.rect;
            frame.activeCaption = true;
        }
    }
    const int limit = width - 2 * m_metrics.buttonWidth - 2;
    m_overflow = limit < pass.x;

    if (m_overflow || m_scrollOffset > 0) {
        const int bw = m_metrics.buttonWidth;
        const int bh = m_metrics.buttonHeight;
        const int height = m_metrics.tabHeight;
        // Centred and raised by 2 when there is room: height 30 with an 18-pixel button gives 4.
        // At height 20 the button starts at 0.
        const int y = bh + 4 < height ? (height - bh) / 2 - 2 : 0;
        frame.buttons = true;
        frame.rightButton = QRect(width - bw - 2, y, bw, bh);
        frame.leftButton = QRect(width - bw - 2 - bw, y, bw, bh);
        if (cursor && frame.rightButton.contains(*cursor)) {
            frame.rightFrame = ScrollFrame::RightHot;
            m_scrollHit = 1;
        }
        if (cursor && frame.leftButton.contains(*cursor)) {
            frame.leftFrame = ScrollFrame::LeftHot;
            m_scrollHit = -1;
        }
    }
    return frame;
}

int TabStripModel::hitTest(QPoint pos) const
{
    // The lists can differ in length when tabs changed after the last layout.
    const int count = int(std::min(m_tabs.size(), m_widths.size()));
    int x = m_leftMargin;
    for (int i = std::max(0, m_scrollOffset); i < count; ++i) {
        const int w = m_widths[i];
        if (w == -1)
            break;
        if (x < pos.x() && pos.x() < x + w && 0 < pos.y() && pos.y() < m_metrics.tabHeight)
            return i;
        // Adds whole widths without the overlap, so the shared 8 pixels belong to the left tab:
        // with tabs of 60, x = 55 hits the first.
        x += w;
    }
    return -1;
}

void TabStripModel::press(QPoint pos, int width, const TextWidth& textWidth)
{
    // Lays out afresh so that the scroll hit and the widths match the present tabs and width, not
    // an older paint.
    layout(width, textWidth, pos);
    if (m_scrollHit == -1)
        --m_scrollOffset;
    else if (m_scrollHit == 1 && m_overflow)
        ++m_scrollOffset;
    if (m_scrollHit != 0) {
        m_scrollOffset = std::clamp(m_scrollOffset, 0, int(m_tabs.size()));
        requestRepaint();
        return;
    }
    const int hit = hitTest(pos);
    if (hit < 0)
        return;
    {
        // The scope ends before the lines below, and also when a handler throws, so later
        // selections by code are not taken for clicks.
        FlagScope clicking(m_clicking);
        setTabIndex(hit);
    }
    // Set even when the selection did not change, so a click on the selected but cut tab still
    // brings it fully into view.
    m_ensureVisible = true;
    requestRepaint();
}

} // namespace ledra::controls
