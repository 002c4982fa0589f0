// The tab bar on screen (offscreen): clicks that show the linked window,
// the tabs following the windows of an MDI area, the frame's rules and what
// the strip paints.
#include "controls/tabbar/MdiTabLink.h"
#include "controls/tabbar/TldrTabControl.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace ledra::controls;

namespace {

class TabBarWidget : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&frame);
        area = new QMdiArea(&frame);
        bar = new TldrTabControl(&frame);
        bar->setFixedHeight(21);
        layout->addWidget(area, 1);
        layout->addWidget(bar);
        link = new MdiTabLink(*bar, *area, &frame);
        frame.resize(600, 400);
        frame.show();
        for (const char16_t* title : {u"销售单", u"frmNotYetNamed", u"主界面", u"科目余额表"})
            windows.append(open(QString::fromUtf16(title)));
        QApplication::processEvents();
    }

    QMdiSubWindow* open(const QString& title)
    {
        auto* w = new QWidget;
        w->setWindowTitle(title);
        QMdiSubWindow* sub = area->addSubWindow(w);
        sub->show();
        area->setActiveSubWindow(sub);
        return sub;
    }

    // The middle of a tab as the strip last laid it out.
    QPoint tabCentre(int index)
    {
        bar->strip()->repaint();
        return bar->strip()->model().tabRects().value(index).center() + QPoint(4, 0);
    }

    QWidget frame;
    QMdiArea* area = nullptr;
    TldrTabControl* bar = nullptr;
    MdiTabLink* link = nullptr;
    QList<QMdiSubWindow*> windows;
};

} // namespace

TEST_F(TabBarWidget, TheTabsFollowTheWindows)
{
    // Newest first, "主界面" moved to the front, a form's own name left out.
    EXPECT_EQ(bar->Tabs(), (QStringList{"主界面", "科目余额表", "销售单"}));
    EXPECT_EQ(bar->objectNames().value(1), TldrTab::handleText(windows[3]));
    EXPECT_EQ(bar->TabIndex(), 1); // the active window's

    // A window closed behind the active one loses its tab too.
    windows[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(bar->Tabs(), (QStringList{"主界面", "科目余额表"}));
}

// Regression: a bill window that moved to another bill kept the caption of
// the first bill in its tab, and two windows of one caption showed two
// tabs no one could tell apart.
TEST_F(TabBarWidget, TabsFollowTheCaptionsAndTellWindowsOfOneCaptionApart)
{
    QMdiSubWindow* second = open(QStringLiteral("销售单"));
    QApplication::processEvents();
    EXPECT_EQ(bar->Tabs(), (QStringList{"主界面", "销售单 (2)", "科目余额表", "销售单"}));

    windows[0]->widget()->setWindowTitle(QStringLiteral("销售单 - XS-2026-12-19-00002"));
    QApplication::processEvents();
    EXPECT_EQ(bar->Tabs(), (QStringList{"主界面", "销售单", "科目余额表", "销售单 - XS-2026-12-19-00002"}));
    EXPECT_EQ(bar->objectNames().value(1), TldrTab::handleText(second));
}

TEST_F(TabBarWidget, AClickShowsTheTabsWindow)
{
    QList<int> told;
    QObject::connect(bar, &TldrTab::TabActive, bar, [&told](int i) { told.append(i); });
    int changes = 0;
    QObject::connect(bar, &TldrTab::Change, bar, [&changes] { ++changes; });

    QTest::mouseClick(bar->strip(), Qt::LeftButton, {}, tabCentre(2));
    EXPECT_EQ(area->activeSubWindow(), windows[0]);
    EXPECT_EQ(bar->Tabs().value(bar->TabIndex()), "销售单");
    EXPECT_EQ(told, QList<int>{2});
    EXPECT_EQ(changes, 1);

    // A minimized window comes back maximized.
    windows[2]->showMinimized(); // which makes it the active one: activate another
    area->setActiveSubWindow(windows[3]);
    ASSERT_TRUE(windows[2]->isMinimized());
    QTest::mouseClick(bar->strip(), Qt::LeftButton, {}, tabCentre(0));
    EXPECT_EQ(area->activeSubWindow(), windows[2]);
    EXPECT_TRUE(windows[2]->isMaximized());

    // Only the left button selects.
    QTest::mouseClick(bar->strip(), Qt::RightButton, {}, tabCentre(1));
    EXPECT_EQ(area->activeSubWindow(), windows[2]);
}

TEST_F(TabBarWidget, ARefusedChangeKeepsTheSelectionAndItsWindow)
{
    int asked = 0;
    bar->OnChanging = [&asked] {
        ++asked;
        return false;
    };
    QTest::mouseClick(bar->strip(), Qt::LeftButton, {}, tabCentre(2));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(bar->TabIndex(), 1);
    EXPECT_EQ(area->activeSubWindow(), windows[3]);
}

TEST_F(TabBarWidget, TheFramesRules)
{
    EXPECT_THROW(bar->AddForm(nullptr), TabBarError);
    try {
        bar->AddForm(nullptr);
    } catch (const TabBarError& e) {
        EXPECT_STREQ(e.what(), "Addobject is nill");
    }
    EXPECT_EQ(bar->IndexOfForm(nullptr), 0);
    EXPECT_EQ(bar->IndexOfForm(windows[1]), -1); // a form's own name has no tab
    bar->setTabIndex(-1);                        // ignored by the frame
    EXPECT_EQ(bar->TabIndex(), 1);
    bar->setTabIndex(3); // one past the last: the strip ignores it
    EXPECT_EQ(bar->TabIndex(), 1);

    // Not told while the control is being set up.
    int told = 0;
    QObject::connect(bar, &TldrTab::TabActive, bar, [&told] { ++told; });
    bar->setLoading(true);
    bar->setTabIndex(0);
    bar->setLoading(false);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(bar->TabIndex(), 0);
    bar->setTabIndex(2);
    EXPECT_EQ(told, 1);

    // The strip lies along the top at the frame's width; children go below it.
    EXPECT_EQ(bar->strip()->geometry(), QRect(0, 0, bar->width(), 20));
    EXPECT_EQ(bar->contentsMargins(), QMargins(3, 23, 3, 3));
}

TEST_F(TabBarWidget, TheStripPaintsThePicturesWithTheirTransparency)
{
    const QImage active(QStringLiteral(":/controls/tabbar/pictures/TAB_CONTROL_IMAGE_ACTIVE.png"));
    const QImage inactive(QStringLiteral(":/controls/tabbar/pictures/TAB_CONTROL_IMAGE_NOACTIVE.png"));
    ASSERT_EQ(active.size(), QSize(58, 20));
    ASSERT_EQ(inactive.size(), QSize(52, 20));
    bar->setBorderColor(Qt::black);
    bar->strip()->repaint();
    const QImage drawn = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QRect>& rects = bar->strip()->model().tabRects();
    // Middles stretched from the middle column of each picture, row for row.
    const QRect selected = rects[1], other = rects[2];
    // Row 2 of the strip is row 1 of the pictures (the tabs start at 1), above the captions.
    EXPECT_EQ(drawn.pixel(selected.center().x(), 2), active.pixel(29, 1));
    EXPECT_EQ(drawn.pixel(other.center().x() + 10, 2), inactive.pixel(26, 1));
    // The fuchsia corner of the first tab is not drawn.
    EXPECT_NE(QColor(drawn.pixel(0, 1)), QColor(255, 0, 255));
    // The frame's border under the strip.
    EXPECT_EQ(QColor(drawn.pixel(10, 20)), QColor(Qt::black));
}

TEST_F(TabBarWidget, TooManyTabsGetScrollButtons)
{
    for (int i = 0; i < 12; ++i)
        open(QStringLiteral("窗口%1").arg(i));
    QApplication::processEvents();
    bar->strip()->repaint();
    ASSERT_TRUE(bar->strip()->model().overflow());
    const int w = bar->strip()->width();
    const QImage scroll(QStringLiteral(":/controls/tabbar/pictures/SCROLL_BUTTON_IMAGE.png"));
    ASSERT_EQ(scroll.size(), QSize(72, 18));
    const QImage drawn = bar->strip()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(drawn.pixel(w - 2 - 18 + 9, 9), scroll.pixel(2 * 18 + 9, 9)); // frame 3: the right button
    EXPECT_EQ(drawn.pixel(w - 2 - 36 + 9, 9), scroll.pixel(3 * 18 + 9, 9)); // frame 4: the left button

    const int first = bar->strip()->model().scrollOffset();
    QTest::mouseClick(bar->strip(), Qt::LeftButton, {}, QPoint(w - 2 - 9, 9));
    EXPECT_EQ(bar->strip()->model().scrollOffset(), first + 1);
    QTest::mouseClick(bar->strip(), Qt::LeftButton, {}, QPoint(w - 2 - 27, 9));
    EXPECT_EQ(bar->strip()->model().scrollOffset(), first);
}
