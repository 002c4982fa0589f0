// The tab strip without its window: widths, the 8-pixel overlap, the cut
// tab, scrolling, the selection rules and the hit test. Captions are their
// own pixel widths ("59" is 59 pixels wide), so each case reads as numbers.
#include "controls/tabbar/model/TabStripModel.h"

#include <gtest/gtest.h>

using namespace ledra::controls;

namespace {

int numericWidth(const QString& caption)
{
    return caption.toInt();
}

QStringList captions(const QList<int>& widths)
{
    QStringList out;
    for (int w : widths)
        out.append(QString::number(w));
    return out;
}

// Left and right edge of each drawn tab.
QList<std::pair<int, int>> edges(const TabStripFrame& frame)
{
    QList<std::pair<int, int>> out;
    for (const TabPlacement& t : frame.tabs)
        out.append({t.rect.left(), t.rect.left() + t.rect.width()});
    return out;
}

struct LayoutCase {
    const char* what;
    QList<int> captions;
    int width;
    int leftMargin;
    QList<std::pair<int, int>> edges;
    QList<int> widths;
    int cut; // index of the cut tab, -1 none
    bool overflow;
};

class TabStripLayout : public testing::TestWithParam<LayoutCase> {};

} // namespace

TEST_P(TabStripLayout, PlacesTheTabs)
{
    const LayoutCase& c = GetParam();
    TabStripModel m;
    m.setTabs(captions(c.captions));
    m.setLeftMargin(c.leftMargin);
    const TabStripFrame frame = m.layout(c.width, numericWidth);
    EXPECT_EQ(edges(frame), c.edges);
    EXPECT_EQ(m.tabWidths(), c.widths);
    int cut = -1;
    for (const TabPlacement& t : frame.tabs)
        if (t.cut)
            cut = t.index;
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(m.overflow(), c.overflow);
    EXPECT_EQ(frame.buttons, c.overflow); // not scrolled: buttons only for an overflow
    for (const TabPlacement& t : frame.tabs) {
        EXPECT_EQ(t.rect.top(), 1);
        EXPECT_EQ(t.rect.bottom(), 19); // the inactive picture's height, exclusive
        EXPECT_EQ(t.captionRect, t.cut ? t.rect.adjusted(10, 0, -4, 0) : t.rect) << t.index;
    }
}

// The strip of 200 pixels keeps 200 - 2 x 18 - 2 = 162 for the tabs.
INSTANTIATE_TEST_SUITE_P(
    Cases, TabStripLayout,
    testing::Values(
        LayoutCase{"59 is a 60-pixel tab, 60 an 85-pixel one; each after the first overlaps by 8",
                   {10, 59, 60},
                   400,
                   0,
                   {{0, 60}, {52, 120}, {112, 205}},
                   {60, 60, 85},
                   -1,
                   false},
        LayoutCase{"the left margin moves the first tab", {10, 10}, 400, 5, {{5, 65}, {57, 125}}, {60, 60}, -1, false},
        LayoutCase{
            "exactly filling the room is no overflow", {10, 10, 65}, 248, 0, {{0, 60}, {52, 120}, {112, 210}}, {60, 60, 90}, -1, false},
        LayoutCase{"the tab passing the room is cut at it, the ones after are not reached",
                   {10, 10, 10, 10, 10},
                   200,
                   0,
                   {{0, 60}, {52, 120}, {112, 162}},
                   {60, 60, 50, -1, -1},
                   2,
                   true},
        LayoutCase{"a lone first tab wider than the room is cut, with nothing to scroll to", {100}, 100, 0, {{0, 62}}, {62}, 0, false},
        LayoutCase{"no tabs", {}, 200, 0, {}, {}, -1, false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::to_string(info.index); });

TEST(TabStripModel, TheScrollButtonsScrollOneTabPerClickWhileTabsAreHidden)
{
    TabStripModel m;
    m.setTabs(captions({10, 10, 10, 10, 10}));
    TabStripFrame frame = m.layout(200, numericWidth);
    ASSERT_TRUE(frame.buttons);
    EXPECT_EQ(frame.rightButton, QRect(180, 0, 18, 18)); // 18 + 4 is not less than 20: at the top
    EXPECT_EQ(frame.leftButton, QRect(162, 0, 18, 18));
    const QPoint right = frame.rightButton.center(), left = frame.leftButton.center();

    // Under the cursor a button shows its hovered frame.
    frame = m.layout(200, numericWidth, right);
    EXPECT_EQ(frame.rightFrame, ScrollFrame::RightHot);
    EXPECT_EQ(frame.leftFrame, ScrollFrame::Left);
    EXPECT_EQ(m.scrollHit(), 1);
    frame = m.layout(200, numericWidth, left);
    EXPECT_EQ(frame.leftFrame, ScrollFrame::LeftHot);
    EXPECT_EQ(m.scrollHit(), -1);

    for (int expected : {1, 2, 3, 3}) { // at 3 the last two tabs fit: no more
        m.press(right, 200, numericWidth);
        EXPECT_EQ(m.scrollOffset(), expected);
    }
    frame = m.layout(200, numericWidth);
    EXPECT_FALSE(m.overflow());
    EXPECT_TRUE(frame.buttons); // scrolled: the way back stays
    // The first tab drawn after a scroll still overlaps to its left.
    EXPECT_EQ(edges(frame), (QList<std::pair<int, int>>{{-8, 60}, {52, 120}}));
    EXPECT_EQ(m.tabWidths(), (QList<int>{60, 60, 60, 60, 60})); // the tabs before are counted

    for (int expected : {2, 1, 0, 0}) {
        m.press(left, 200, numericWidth);
        EXPECT_EQ(m.scrollOffset(), expected);
    }
    EXPECT_EQ(m.tabIndex(), 0); // scrolling selects nothing
}

TEST(TabStripModel, TheHitTestFollowsTheWidthsFromTheFirstTabShown)
{
    TabStripModel m;
    int told = -2;
    m.tabActive = [&told](int i) { told = i; };
    m.setTabs(captions({10, 59, 60, 10, 10}));
    m.layout(200, numericWidth);
    const struct {
        QPoint at;
        int tab;
    } hits[] = {
        {{30, 10}, 0}, {{55, 10}, 0},                  // in the 8 pixels where tab 1 is drawn over tab 0
        {{61, 10}, 1}, {{60, 10}, -1},                 // edges belong to neither
        {{30, 0}, -1}, {{30, 20}, -1}, {{130, 10}, 2}, // the cut tab
        {{0, 10}, -1},
    };
    for (const auto& h : hits)
        EXPECT_EQ(m.hitTest(h.at), h.tab) << h.at.x() << ',' << h.at.y();

    m.press({130, 10}, 200, numericWidth);
    EXPECT_EQ(m.tabIndex(), 2);
    EXPECT_EQ(told, 2);
    m.layout(200, numericWidth); // tab 2 whole: scrolled by one
    EXPECT_EQ(m.scrollOffset(), 1);
    EXPECT_EQ(m.hitTest({30, 10}), 1);
}

TEST(TabStripModel, SelectionRules)
{
    TabStripModel m;
    QList<int> told;
    int asked = 0;
    bool allow = true;
    m.tabActive = [&told](int i) { told.append(i); };
    m.changing = [&] {
        ++asked;
        return allow;
    };

    // With no tabs any other value gives -1, untold.
    m.setTabIndex(5);
    EXPECT_EQ(m.tabIndex(), -1);
    m.setTabIndex(-1);
    EXPECT_EQ(m.tabIndex(), -1);
    EXPECT_TRUE(told.isEmpty());

    m.setTabs(captions({10, 10, 10}));
    m.setTabIndex(1); // by code: never asked
    m.setTabIndex(3); // out of range: ignored
    m.setTabIndex(1); // the same: nothing
    m.setTabIndex(-1);
    EXPECT_EQ(told, (QList<int>{1, -1}));
    EXPECT_EQ(asked, 0);

    m.layout(400, numericWidth);
    allow = false;
    m.press({90, 10}, 400, numericWidth);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m.tabIndex(), -1); // refused
    allow = true;
    m.press({90, 10}, 400, numericWidth);
    EXPECT_EQ(m.tabIndex(), 1);
    EXPECT_EQ(told, (QList<int>{1, -1, 1}));
    m.setTabIndex(2); // by code again, after the clicks: not asked
    EXPECT_EQ(asked, 2);
}

TEST(TabStripModel, TheSelectedTabIsScrolledIntoViewFromTheRight)
{
    TabStripModel m;
    m.setTabs(captions({10, 10, 10, 10, 10}));
    m.setTabIndex(4);
    ASSERT_TRUE(m.ensureVisiblePending());
    TabStripFrame frame = m.layout(200, numericWidth);
    EXPECT_FALSE(m.ensureVisiblePending());
    EXPECT_EQ(m.scrollOffset(), 3);
    ASSERT_TRUE(frame.activeRect);
    EXPECT_EQ(*frame.activeRect, QRect(52, 1, 68, 19));
    EXPECT_TRUE(frame.activeCaption);

    // Scrolled away by the buttons the selected tab is simply not drawn.
    m.press(frame.leftButton.center(), 200, numericWidth);
    m.press(frame.leftButton.center(), 200, numericWidth);
    frame = m.layout(200, numericWidth);
    EXPECT_EQ(m.scrollOffset(), 1);
    EXPECT_FALSE(frame.activeRect);
}

// Fault: a tab selected while scrolled off to the left stayed hidden.
TEST(TabStripModel, TheSelectedTabIsScrolledIntoViewFromTheLeft)
{
    TabStripModel m;
    m.setTabs(captions({10, 10, 10, 10, 10}));
    m.setTabIndex(4);
    m.layout(200, numericWidth);
    ASSERT_EQ(m.scrollOffset(), 3);
    m.setTabIndex(1);
    const TabStripFrame frame = m.layout(200, numericWidth);
    EXPECT_EQ(m.scrollOffset(), 1);
    ASSERT_TRUE(frame.activeRect);
    EXPECT_EQ(frame.activeRect->left(), -8);
}

// Fault: in a strip too narrow for the selected tab whole, it was scrolled past and not drawn at all.
TEST(TabStripModel, ATooNarrowStripShowsTheSelectedTabCut)
{
    TabStripModel m;
    m.setTabs(captions({10, 10, 10, 10, 10}));
    m.setTabIndex(4);
    const TabStripFrame frame = m.layout(90, numericWidth);
    EXPECT_EQ(m.scrollOffset(), 4);
    ASSERT_EQ(frame.tabs.size(), 1);
    EXPECT_EQ(frame.tabs[0].index, 4);
    EXPECT_TRUE(frame.tabs[0].cut);
    EXPECT_TRUE(frame.activeRect);
}

// Fault: after windows closed, the first tab shown stayed beyond the
// remaining tabs and the strip drew none of them.
TEST(TabStripModel, ClosingTabsNeverLeavesTheStripEmpty)
{
    TabStripModel m;
    m.setTabs(captions({10, 10, 10, 10, 10, 10}));
    m.layout(200, numericWidth);
    for (int i = 0; i < 4; ++i)
        m.press(m.layout(200, numericWidth).rightButton.center(), 200, numericWidth);
    EXPECT_EQ(m.scrollOffset(), 4);
    m.clearTabs();
    m.addTab(QStringLiteral("10"), QStringLiteral("1"));
    m.addTab(QStringLiteral("10"), QStringLiteral("2"));
    const TabStripFrame frame = m.layout(200, numericWidth);
    EXPECT_FALSE(frame.tabs.isEmpty());
}

TEST(TabStripModel, MoreThanSixtyFourTabsAreDrawnAndHit)
{
    TabStripModel m;
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many.append(QStringLiteral("10"));
    m.setTabs(many);
    m.setTabIndex(99);
    const TabStripFrame frame = m.layout(400, numericWidth);
    ASSERT_TRUE(frame.activeRect);
    EXPECT_EQ(m.hitTest(frame.activeRect->center()), 99);
}

TEST(TabStripModel, ListsAndTheTransparentColour)
{
    TabStripModel m;
    EXPECT_FALSE(m.addTab(QStringLiteral("a"), QStringLiteral("11")));
    EXPECT_TRUE(m.addTab(QStringLiteral("b"), QStringLiteral("22")));
    m.addTab(QStringLiteral("c"), QStringLiteral("33"));
    EXPECT_EQ(m.indexOfObject(QStringLiteral("22")), 1);
    EXPECT_EQ(m.indexOfObject(QStringLiteral("44")), -1);
    EXPECT_TRUE(m.moveTab(2, 0));
    EXPECT_EQ(m.tabs(), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(m.objectNames(), (QStringList{"33", "11", "22"}));
    EXPECT_FALSE(m.moveTab(3, 0)); // refused, nothing moved
    EXPECT_FALSE(m.moveTab(0, -1));
    EXPECT_EQ(m.tabs(), (QStringList{"c", "a", "b"}));

    EXPECT_EQ(TabStripModel::transparentColor(0x0000FF), 0xFF0000u); // pure blue: red is transparent
    EXPECT_EQ(TabStripModel::transparentColor(0xFF00FF), 0xFF00FFu);
    EXPECT_EQ(TabStripModel::transparentColor(0x0000FE), 0xFF00FFu);
}
