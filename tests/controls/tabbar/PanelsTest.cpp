// The shadow panel's shapes, the hover image's enter and leave, and the
// shared image lists.
#include "controls/panels/TExtImage.h"
#include "controls/panels/TShadowPanel.h"
#include "controls/panels/TdmImageList.h"
#include "controls/panels/model/ShadowGeometry.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace ledra::controls;

TEST(ShadowGeometry, FaceAndShadowBySizeAndOffset)
{
    const struct {
        QSize panel;
        int offset;
        QRect face, shadow;
    } cases[] = {
        {{100, 50}, 2, {0, 0, 98, 48}, {2, 2, 98, 48}},
        {{100, 50}, 0, {0, 0, 100, 50}, {0, 0, 100, 50}}, // the shadow lies under the face
        {{100, 50}, 10, {0, 0, 90, 40}, {10, 10, 90, 40}},
        {{1, 1}, 2, {0, 0, 0, 0}, {2, 2, 0, 0}}, // smaller than the offset: no size, never negative
    };
    // Face and shadow share one size, the panel less the offset in both directions: 100 - 2 = 98
    // and 50 - 2 = 48. For the 1 by 1 panel 1 - 2 would be -1 and is held at 0, while the shadow
    // keeps its start at 2, 2.
    for (const auto& c : cases) {
        const ShadowGeometry g = shadowGeometry(c.panel, c.offset);
        EXPECT_EQ(g.face, c.face) << c.panel.width() << 'x' << c.panel.height() << '/' << c.offset;
        EXPECT_EQ(g.shadow, c.shadow) << c.panel.width() << 'x' << c.panel.height() << '/' << c.offset;
    }
}

TEST(TShadowPanel, ShapesFollowTheProperties)
{
    TShadowPanel panel;
    panel.resize(100, 50);
    panel.show(); // a hidden window gets its size when shown
    EXPECT_EQ(panel.faceShape()->geometry(), QRect(0, 0, 98, 48));
    EXPECT_EQ(panel.shadowShape()->geometry(), QRect(2, 2, 98, 48));
    // Qt draws later children over earlier ones, so creating the shadow after the face would cover
    // the face.
    EXPECT_EQ(panel.children().indexOf(panel.shadowShape()), 0); // created first: behind the face
    EXPECT_EQ(panel.faceColor(), QColor(100, 198, 244));
    EXPECT_EQ(panel.faceShape()->penColor(), QColor(Qt::black));
    EXPECT_EQ(panel.shadowShape()->brushColor(), QColor(Qt::black));

    // A new offset lays both shapes out again without a resize: 100 - 5 = 95 and 50 - 5 = 45.
    panel.setShadowOffset(5);
    EXPECT_EQ(panel.faceShape()->geometry(), QRect(0, 0, 95, 45));
    EXPECT_EQ(panel.shadowShape()->geometry(), QRect(5, 5, 95, 45));

    panel.setShape(ShapeType::RoundRect);
    EXPECT_EQ(panel.faceShape()->shape(), ShapeType::RoundRect);
    EXPECT_EQ(panel.shadowShape()->shape(), ShapeType::RoundRect);
    // The shadow colour also draws the outline of the face, while the face keeps its own fill.
    panel.setShadowColor(Qt::darkGray);
    EXPECT_EQ(panel.faceShape()->penColor(), QColor(Qt::darkGray));
    EXPECT_EQ(panel.shadowShape()->penColor(), QColor(Qt::darkGray));
    EXPECT_EQ(panel.shadowShape()->brushColor(), QColor(Qt::darkGray));
    EXPECT_EQ(panel.faceColor(), QColor(100, 198, 244));

    panel.setShapeVisible(false);
    EXPECT_FALSE(panel.shapeVisible());
    EXPECT_FALSE(panel.shadowShape()->isVisible());
    // The shapes must be visible again here, as the picture taken below contains only what is
    // shown.
    panel.setShapeVisible(true);
    EXPECT_TRUE(panel.faceShape()->isVisible() && panel.shadowShape()->isVisible());

    // The face is painted in front, offset from the shadow.
    const QImage drawn = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // This point lies in both shapes, so the face colour proves the stacking order.
    EXPECT_EQ(QColor(drawn.pixel(40, 20)), QColor(100, 198, 244));
    // With an offset of 5 the face ends at x = 94 and the shadow at 99, so 97 lies between them;
    // half height keeps clear of the rounded corners.
    EXPECT_EQ(QColor(drawn.pixel(97, 25)), QColor(Qt::darkGray)); // only the shadow reaches here
}

namespace {

// Records the hover events a parent receives.
class HoverParent : public QWidget {
public:
    QList<std::pair<bool, TExtImage*>> seen; // entered?, image

protected:
    bool event(QEvent* e) override
    {
        // The type is checked before the cast, as it alone tells that the event is an
        // ExtImageHoverEvent. Other events pass on to QWidget without being recorded.
        if (e->type() == ExtImageHoverEvent::enterType() || e->type() == ExtImageHoverEvent::leaveType())
            seen.append({e->type() == ExtImageHoverEvent::enterType(), static_cast<ExtImageHoverEvent*>(e)->image()});
        return QWidget::event(e);
    }
};

QPixmap filled(QColor c)
{
    QPixmap p(8, 8);
    p.fill(c);
    return p;
}

// The pixmap is what is on screen now, which during a hover differs from picture(). One pixel is
// enough, as the test pictures have a single colour.
QColor shown(const TExtImage& image)
{
    return image.pixmap().toImage().pixelColor(0, 0);
}

// The event is sent directly, so neither a real mouse nor a shown window is needed. sendEvent
// returns after it is handled, so an event on the stack is enough.
void enter(TExtImage& image)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(&image, &e);
}

void leave(TExtImage& image)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&image, &e);
}

} // namespace

TEST(TExtImage, TheDynamicPictureShowsWhileTheMouseIsOver)
{
    HoverParent parent;
    auto* image = new TExtImage(&parent);
    image->setPicture(filled(Qt::red));
    image->setDynamicPicture(filled(Qt::green));
    enter(*image);
    EXPECT_EQ(shown(*image), QColor(Qt::green));
    leave(*image);
    EXPECT_EQ(shown(*image), QColor(Qt::red));
    using Seen = QList<std::pair<bool, TExtImage*>>;
    // One hover gives the parent exactly one enter and one leave, in this order, each naming the
    // image.
    EXPECT_EQ(parent.seen, (Seen{{true, image}, {false, image}}));

    // Without a dynamic picture the picture stays, and the parent is still told.
    auto* plain = new TExtImage(&parent);
    plain->setPicture(filled(Qt::blue));
    enter(*plain);
    EXPECT_EQ(shown(*plain), QColor(Qt::blue));
    leave(*plain);
    EXPECT_EQ(shown(*plain), QColor(Qt::blue));
    // The first two entries belong to the image above, so the comparison starts after them.
    EXPECT_EQ(parent.seen.mid(2), (Seen{{true, plain}, {false, plain}}));
}

// Fault: a dynamic picture set while the mouse was over the image blanked the picture on leaving.
TEST(TExtImage, PicturesChangedDuringTheHoverAreKept)
{
    // This image has no parent, so its hover has to work with nobody to tell.
    TExtImage image;
    image.setPicture(filled(Qt::red));
    enter(image);
    // No dynamic picture was there on entering, so nothing was swapped then; leaving must still
    // find red as the normal picture.
    image.setDynamicPicture(filled(Qt::green));
    leave(image);
    EXPECT_EQ(shown(image), QColor(Qt::red));

    enter(image); // green shows; a new normal picture waits for the leave
    image.setPicture(filled(Qt::blue));
    EXPECT_EQ(shown(image), QColor(Qt::green));
    // picture() returns the new blue at once, though green is still on screen.
    EXPECT_EQ(image.picture().toImage().pixelColor(0, 0), QColor(Qt::blue));
    leave(image);
    EXPECT_EQ(shown(image), QColor(Qt::blue));
}

TEST(TdmImageList, SixListsOfTheStatedSizesAndCounts)
{
    const TdmImageList images;
    const struct {
        const char* name;
        int size, count;
    } lists[] = {
        {"imgList", 16, 0},          {"imgList211111", 16, 65}, {"ilCondBox", 32, 7},
        {"imgList21111111", 16, 37}, {"imgList2", 16, 65},      {"ImageList1", 32, 7},
    };
    // The loop below reads six entries by index, so a wrong number of lists must stop the test
    // here.
    ASSERT_EQ(images.lists().size(), 6);
    for (qsizetype i = 0; i < 6; ++i) {
        const ImageList& l = images.lists()[i];
        EXPECT_EQ(l.name(), QLatin1String(lists[i].name));
        EXPECT_EQ(l.imageSize(), QSize(lists[i].size, lists[i].size)) << lists[i].name;
        // A wrong count also ends the test, before the images are read by index. For the empty
        // imgList the inner loop does not run.
        ASSERT_EQ(l.count(), lists[i].count) << lists[i].name;
        for (int k = 0; k < l.count(); ++k)
            EXPECT_EQ(l.image(k).size(), l.imageSize()) << lists[i].name << ' ' << k;
        // Looking a list up by name returns the very object held in lists(), not a copy.
        EXPECT_EQ(images.list(l.name()), &l);
    }
    EXPECT_EQ(&images.ilCondBox(), images.list(u"ilCondBox"));
    // An unknown name gives a null pointer, so callers have to check before they use the list.
    EXPECT_EQ(images.list(u"imgList3"), nullptr);
    // The 65 images have indexes 0 to 64, so 65 is the first one past the end. An index outside
    // the range gives a null image.
    EXPECT_TRUE(images.imgList2().image(65).isNull());
    EXPECT_TRUE(images.imgList2().image(-1).isNull());
    // Each picture of a list is its own.
    const ImageList& l = images.imgList211111();
    // Each picture is compared with the one before it, so the loop starts at 1; equal pictures
    // further apart would not be noticed.
    for (int k = 1; k < l.count(); ++k)
        EXPECT_NE(l.image(k).toImage(), l.image(k - 1).toImage()) << k;
}
