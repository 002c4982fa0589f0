#pragma once

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

namespace ledra::controls {

// A tab bar operation refused for a programming fault (a null window).
class TabBarError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The frames of the scroll-button picture, 1-based as they lie in it.
enum class ScrollFrame { RightHot = 1, LeftHot = 2, Right = 3, Left = 4 };

// One tab as a paint draws it.
struct TabPlacement {
    int index = -1;
    QRect rect;        // the picture's rectangle (overlapping its left neighbour by 8)
    QRect captionRect; // where the caption goes: the whole rectangle, or narrowed for the cut tab
    bool cut = false;  // the last tab drawn, cut at the scroll buttons; its caption is left-aligned
};

// What one paint of the strip draws, back to front.
struct TabStripFrame {
    QList<TabPlacement> tabs;
    // The selected tab drawn over the others, when it is among the drawn ones.
    std::optional<QRect> activeRect;
    bool activeCaption = false; // its caption drawn bold in the active colour
    bool buttons = false;       // the scroll buttons are shown
    QRect leftButton, rightButton;
    ScrollFrame leftFrame = ScrollFrame::Left;
    ScrollFrame rightFrame = ScrollFrame::Right;
};

// Pixel sizes of the strip's pictures.
struct TabStripMetrics {
    int tabHeight = 20;      // the active picture's height: the strip's height
    int inactiveHeight = 20; // the inactive picture's height: the tabs' bottom
    int buttonWidth = 18;    // one frame of the scroll-button picture
    int buttonHeight = 18;
};

// The painted strip of the tab bar without its window: the captions in
// `tabs`, beside each at the same index the window handle of its form as
// decimal text in `objectNames`, the selection, the first tab shown and the
// layout of the last paint, which the hit test reads.
class TabStripModel {
public:
    using Metrics = TabStripMetrics;
    // The width in pixels of a caption in the caption font.
    using TextWidth = std::function<int(const QString&)>;

    static constexpr int kOverlap = 8;
    static constexpr int kMinTabWidth = 60;

    explicit TabStripModel(Metrics metrics = {});

    // Called where the strip must be painted again.
    std::function<void()> repaint;
    // Asked before a selection by mouse; false keeps the selection.
    std::function<bool()> changing;
    // A new selection (by mouse or by code), with its index.
    std::function<void(int)> tabActive;

    const Metrics& metrics() const { return m_metrics; }
    const QStringList& tabs() const { return m_tabs; }
    const QStringList& objectNames() const { return m_objectNames; }
    void setTabs(const QStringList& tabs);
    void setObjectNames(const QStringList& names);

    // Appends a tab; true when its index is above 0.
    bool addTab(const QString& caption, const QString& objectName);
    void clearTabs();
    // The index of the tab whose object name is the text, -1 when none.
    int indexOfObject(const QString& objectName) const;
    // Moves an entry in both lists; false (nothing moved) when either index
    // is not a tab's.
    bool moveTab(int from, int to);

    int tabIndex() const { return m_tabIndex; }
    // The strip's selection rules: no tabs gives -1; -1 to the last index
    // selects (asking `changing` first for a selection by mouse) and reports
    // through `tabActive`; any other value only repaints.
    void setTabIndex(int value);

    int leftMargin() const { return m_leftMargin; }
    void setLeftMargin(int margin);
    int scrollOffset() const { return m_scrollOffset; }
    bool overflow() const { return m_overflow; }
    int scrollHit() const { return m_scrollHit; }
    bool ensureVisiblePending() const { return m_ensureVisible; }

    // The layout of one paint of a strip `width` pixels wide, the mouse at
    // `cursor` (none: outside); it records widths and rectangles for the hit
    // test, the scroll-button hit and, after a selection, scrolls the
    // selected tab into view.
    TabStripFrame layout(int width, const TextWidth& textWidth, std::optional<QPoint> cursor = std::nullopt);

    // The left button pressed at `pos`: scrolls when it lies on a scroll
    // button, else selects the tab under it.
    void press(QPoint pos, int width, const TextWidth& textWidth);
    // The tab under `pos` by the last layout, -1 when none.
    int hitTest(QPoint pos) const;

    // Per tab, as the last layout found them: -1 for a tab not reached.
    const QList<int>& tabWidths() const { return m_widths; }
    const QList<QRect>& tabRects() const { return m_rects; }

    // A tab's width for a caption of that many pixels.
    static int tabWidth(int captionWidth) { return captionWidth > kMinTabWidth - 1 ? captionWidth + 25 : kMinTabWidth; }
    // The transparent colour (0xRRGGBB) of a tab picture by its top-left
    // pixel: red when that pixel is pure blue, else fuchsia.
    static unsigned transparentColor(unsigned topLeftRgb);

private:
    struct Pass {
        QList<TabPlacement> tabs;
        int lastWhole = -1;
        int x = 0;
    };
    Pass drawTabs(int width, const TextWidth& textWidth);
    void requestRepaint();

    Metrics m_metrics;
    QStringList m_tabs;
    QStringList m_objectNames;
    int m_tabIndex = 0;
    int m_leftMargin = 0;
    QList<int> m_widths;
    QList<QRect> m_rects;
    bool m_clicking = false;
    int m_scrollOffset = 0;
    bool m_overflow = false;
    int m_scrollHit = 0;
    bool m_ensureVisible = false;
};

} // namespace ledra::controls
