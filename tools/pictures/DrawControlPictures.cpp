// Draws the pictures of the client's controls as PNG files: the tab bar's
// tab and scroll-button bitmaps (24 bits, fuchsia where transparent) and
// the strips of the shared image lists (one row of equal squares per list).
// See README.md beside this file.

#include <QtCore/QDir>
#include <QtCore/QString>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cstdio>
#include <functional>

namespace {

// Paints every picture in memory and writes it to a PNG file under one folder given on the command
// line. main makes the two output folders, then passes the result of tabPicture, scrollPicture or
// imageStrip straight to save and folds each outcome into the exit code. imageStrip takes its
// drawings from symbols(), a list of functions that paint into whatever rectangle they are handed,
// and picks one drawing and one colour for each square from a running number. Nothing is read from
// disk and nothing is random, so the order of the symbols, the order of the colours and the start
// numbers in main together decide what every square shows.
const QColor kKey(255, 0, 255);

bool save(const QImage& image, const QString& path)
{
    // The format is named outright, so it does not depend on the file's extension. A failure is
    // reported here and returned, which lets the caller go on with the remaining pictures.
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A tab: rounded top corners, a frame line, a gradient face; the corners
// outside the rounding stay fuchsia (the transparent colour).
QImage tabPicture(int width, int height, QColor top, QColor bottom, QColor frame)
{
    // RGB888 has no alpha channel, so transparency can only be expressed by a reserved colour.
    // Every pixel the tab does not cover must keep exactly that value.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(kKey);
    QPainter p(&image);
    // Smoothing would blend the rounded edge with the fuchsia behind it and leave pinkish pixels
    // that no longer equal the transparent colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath path;
    const qreal r = 4;
    // The outline runs from the bottom left, over the top, to the bottom right and is left open.
    // Filling closes it implicitly, while drawing it adds no line along the bottom edge. The
    // half-pixel offsets put the one-pixel frame on pixel centres: for a width of 58 the right
    // side lies at 57.5, the middle of the last column.
    path.moveTo(0.5, height);
    path.lineTo(0.5, r + 0.5);
    path.quadTo(0.5, 0.5, r + 0.5, 0.5);
    path.lineTo(width - r - 0.5, 0.5);
    path.quadTo(width - 0.5, 0.5, width - 0.5, r + 0.5);
    path.lineTo(width - 0.5, height);
    QLinearGradient face(0, 0, 0, height);
    face.setColorAt(0, top);
    face.setColorAt(1, bottom);
    // The face goes first so that the frame line is painted over its edge and stays unbroken.
    p.fillPath(path, face);
    p.setPen(frame);
    p.drawPath(path);
    return image;
}

// Four 18 x 18 frames: right hovered, left hovered, right, left.
QImage scrollPicture()
{
    const int s = 18;
    QImage image(4 * s, s, QImage::Format_RGB888);
    // The background is one opaque colour with no fuchsia in it, which is why smoothing can be
    // switched on here, unlike in tabPicture.
    image.fill(QColor(236, 233, 216));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int f = 0; f < 4; ++f) {
        // The frame number carries both properties: the first two frames are hovered and the even
        // ones point right. Frame 1 is therefore hovered and left, frame 2 plain and right.
        const bool hot = f < 2;
        const bool right = f % 2 == 0;
        // The box leaves a margin of 1.5 pixels within its frame. Frame 1 starts at x = 18, so its
        // box runs from 19.5 to 34.5 and its arrow is placed around x = 27.
        const QRectF box(f * s + 1.5, 1.5, s - 3, s - 3);
        p.setPen(hot ? QColor(49, 106, 197) : QColor(128, 128, 128));
        p.setBrush(hot ? QColor(193, 210, 238) : QColor(245, 244, 238));
        p.drawRoundedRect(box, 2, 2);
        const qreal cx = box.center().x(), cy = box.center().y();
        QPolygonF arrow;
        if (right)
            arrow << QPointF(cx - 2.5, cy - 4.5) << QPointF(cx + 3, cy) << QPointF(cx - 2.5, cy + 4.5);
        else
            arrow << QPointF(cx + 2.5, cy - 4.5) << QPointF(cx - 3, cy) << QPointF(cx + 2.5, cy + 4.5);
        p.setPen(Qt::NoPen);
        p.setBrush(hot ? QColor(0, 0, 128) : QColor(64, 64, 64));
        p.drawPolygon(arrow);
    }
    return image;
}

using Symbol = std::function<void(QPainter&, const QRectF&, QColor)>;

// Simple symbols drawn in a unit box, scaled to the image size.
QList<Symbol> symbols()
{
    // The position in this list is the symbol's number in imageStrip. Inserting, removing or
    // reordering an entry changes the squares of the strips, and a new length also moves the
    // points where the colour changes. The entries share one painter and inherit its state, so
    // each must set the pen and brush it relies on and stay inside its rectangle, because nothing
    // clips it to its square.
    QList<Symbol> s;
    // Outlines use a darker shade of the symbol's colour so that they show against a face of the
    // same colour. The symbols capture this helper by value because they are called after
    // symbols() has returned.
    auto pen = [](QPainter& p, QColor c, qreal w) { p.setPen(QPen(c.darker(160), w)); };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // document
        pen(p, c, b.width() / 16);
        p.setBrush(Qt::white);
        p.drawRect(b.adjusted(b.width() * .2, b.height() * .08, -b.width() * .2, -b.height() * .08));
        for (int i = 1; i <= 3; ++i)
            p.drawLine(QPointF(b.left() + b.width() * .32, b.top() + b.height() * (.2 + .18 * i)),
                       QPointF(b.right() - b.width() * .32, b.top() + b.height() * (.2 + .18 * i)));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // folder
        pen(p, c, b.width() / 16);
        p.setBrush(c.lighter(130));
        p.drawRect(b.adjusted(b.width() * .08, b.height() * .3, -b.width() * .08, -b.height() * .12));
        p.drawRect(QRectF(b.left() + b.width() * .08, b.top() + b.height() * .18, b.width() * .35, b.height() * .12));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // disk
        pen(p, c, b.width() / 16);
        p.setBrush(c);
        p.drawRect(b.adjusted(b.width() * .1, b.height() * .1, -b.width() * .1, -b.height() * .1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(b.left() + b.width() * .28, b.top() + b.height() * .1, b.width() * .44, b.height() * .32));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // printer
        pen(p, c, b.width() / 16);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(b.left() + b.width() * .28, b.top() + b.height() * .1, b.width() * .44, b.height() * .3));
        p.setBrush(c);
        p.drawRect(QRectF(b.left() + b.width() * .1, b.top() + b.height() * .4, b.width() * .8, b.height() * .35));
        // This lower sheet starts at 0.65 of the height while the body reaches down to 0.75, so it
        // must be painted after the body to appear in front of it.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(b.left() + b.width() * .28, b.top() + b.height() * .65, b.width() * .44, b.height() * .25));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // magnifier
        pen(p, c, b.width() / 8);
        p.setBrush(c.lighter(170));
        p.drawEllipse(QRectF(b.left() + b.width() * .12, b.top() + b.height() * .12, b.width() * .5, b.height() * .5));
        // The handle begins at the rim: the lens has its centre at 0.37 and a radius of 0.25, so
        // its edge on the diagonal is at about 0.55.
        p.drawLine(QPointF(b.left() + b.width() * .55, b.top() + b.height() * .55),
                   QPointF(b.right() - b.width() * .1, b.bottom() - b.height() * .1));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // plus
        pen(p, c, b.width() / 16);
        p.setBrush(c);
        const qreal t = b.width() * .14;
        p.drawRect(QRectF(b.center().x() - t, b.top() + b.height() * .15, 2 * t, b.height() * .7));
        p.drawRect(QRectF(b.left() + b.width() * .15, b.center().y() - t, b.width() * .7, 2 * t));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // minus
        pen(p, c, b.width() / 16);
        p.setBrush(c);
        const qreal t = b.width() * .14;
        p.drawRect(QRectF(b.left() + b.width() * .15, b.center().y() - t, b.width() * .7, 2 * t));
    };
    for (int dir = 0; dir < 4; ++dir) { // arrows right, down, left, up
        s << [pen, dir](QPainter& p, const QRectF& b, QColor c) {
            pen(p, c, b.width() / 16);
            p.setBrush(c);
            // The shift and rotation must be undone afterwards, or every later square of the strip
            // would be drawn turned and out of place.
            p.save();
            p.translate(b.center());
            // The y axis points down, so positive angles turn clockwise: one shape pointing right
            // gives right, down, left and up for 0, 90, 180 and 270 degrees.
            p.rotate(90.0 * dir);
            // One unit is a sixteenth of the square, which is 1 pixel in a 16-pixel image and 2
            // pixels in a 32-pixel one.
            const qreal u = b.width() / 16;
            QPolygonF a;
            a << QPointF(-6 * u, -2 * u) << QPointF(0, -2 * u) << QPointF(0, -6 * u) << QPointF(6 * u, 0) << QPointF(0, 6 * u)
              << QPointF(0, 2 * u) << QPointF(-6 * u, 2 * u);
            p.drawPolygon(a);
            p.restore();
        };
    }
    s << [](QPainter& p, const QRectF& b, QColor c) { // check
        // The stroke is the whole symbol here, so it takes the plain colour rather than the darker
        // outline shade. The cross does the same.
        p.setPen(QPen(c, b.width() / 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(b.left() + b.width() * .15, b.center().y()),
                                 QPointF(b.left() + b.width() * .42, b.bottom() - b.height() * .2),
                                 QPointF(b.right() - b.width() * .12, b.top() + b.height() * .18)});
    };
    s << [](QPainter& p, const QRectF& b, QColor c) { // cross
        p.setPen(QPen(c, b.width() / 7, Qt::SolidLine, Qt::RoundCap));
        const QRectF i = b.adjusted(b.width() * .2, b.height() * .2, -b.width() * .2, -b.height() * .2);
        p.drawLine(i.topLeft(), i.bottomRight());
        p.drawLine(i.topRight(), i.bottomLeft());
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // star
        pen(p, c, b.width() / 16);
        p.setBrush(c);
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between the outer radius 0.45 and the inner
        // radius 0.2. The first is an outer one at -90 degrees, so a point faces straight up.
        for (int k = 0; k < 10; ++k) {
            const qreal r = (k % 2 ? .2 : .45) * b.width();
            const qreal a = -M_PI / 2 + k * M_PI / 5;
            star << b.center() + QPointF(r * std::cos(a), r * std::sin(a));
        }
        p.drawPolygon(star);
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // person
        pen(p, c, b.width() / 16);
        p.setBrush(c);
        p.drawEllipse(QRectF(b.center().x() - b.width() * .16, b.top() + b.height() * .1, b.width() * .32, b.height() * .32));
        // Angles are given in sixteenths of a degree, so 180 * 16 is half a turn and only the
        // upper half of the ellipse is drawn. Its rectangle reaches to 1.3 of the height, yet the
        // visible part ends at 0.9, within the square.
        p.drawChord(QRectF(b.left() + b.width() * .15, b.top() + b.height() * .5, b.width() * .7, b.height() * .8), 0, 180 * 16);
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // clock
        pen(p, c, b.width() / 12);
        p.setBrush(Qt::white);
        p.drawEllipse(b.adjusted(b.width() * .1, b.height() * .1, -b.width() * .1, -b.height() * .1));
        p.drawLine(b.center(), QPointF(b.center().x(), b.top() + b.height() * .25));
        p.drawLine(b.center(), QPointF(b.right() - b.width() * .3, b.center().y()));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // calendar
        pen(p, c, b.width() / 16);
        p.setBrush(Qt::white);
        const QRectF page = b.adjusted(b.width() * .1, b.height() * .15, -b.width() * .1, -b.height() * .1);
        p.drawRect(page);
        p.setBrush(c);
        p.drawRect(QRectF(page.left(), page.top(), page.width(), page.height() * .25));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // bar chart
        pen(p, c, b.width() / 16);
        p.setBrush(c);
        const qreal w = b.width() * .2;
        const qreal hs[3] = {.35, .6, .8};
        // Bars share a baseline 0.08 above the bottom edge and start at 0.12, 0.38 and 0.64 of the
        // width. The tallest reaches up to 0.12 from the top.
        for (int k = 0; k < 3; ++k)
            p.drawRect(QRectF(b.left() + b.width() * .12 + k * (w + b.width() * .06), b.bottom() - b.height() * (hs[k] + .08), w,
                              b.height() * hs[k]));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // coin
        pen(p, c, b.width() / 12);
        // The face is gold whatever colour is passed in, so coins of different colours differ only
        // in their outlines.
        p.setBrush(QColor(255, 215, 0));
        p.drawEllipse(b.adjusted(b.width() * .12, b.height() * .12, -b.width() * .12, -b.height() * .12));
        p.drawEllipse(b.adjusted(b.width() * .3, b.height() * .3, -b.width() * .3, -b.height() * .3));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // key
        pen(p, c, b.width() / 9);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(b.left() + b.width() * .1, b.top() + b.height() * .3, b.width() * .36, b.height() * .36));
        p.drawLine(QPointF(b.left() + b.width() * .46, b.center().y()), QPointF(b.right() - b.width() * .1, b.center().y()));
        p.drawLine(QPointF(b.right() - b.width() * .2, b.center().y()),
                   QPointF(b.right() - b.width() * .2, b.center().y() + b.height() * .18));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // lock
        pen(p, c, b.width() / 10);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(b.left() + b.width() * .3, b.top() + b.height() * .1, b.width() * .4, b.height() * .5), 0, 180 * 16);
        p.setBrush(c);
        p.drawRect(QRectF(b.left() + b.width() * .2, b.top() + b.height() * .42, b.width() * .6, b.height() * .45));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // house
        pen(p, c, b.width() / 16);
        p.setBrush(c);
        p.drawPolygon(QPolygonF{QPointF(b.center().x(), b.top() + b.height() * .1), QPointF(b.right() - b.width() * .08, b.center().y()),
                                QPointF(b.left() + b.width() * .08, b.center().y())});
        p.setBrush(Qt::white);
        p.drawRect(QRectF(b.left() + b.width() * .22, b.center().y(), b.width() * .56, b.height() * .4));
    };
    s << [pen](QPainter& p, const QRectF& b, QColor c) { // envelope
        pen(p, c, b.width() / 16);
        p.setBrush(Qt::white);
        const QRectF e = b.adjusted(b.width() * .08, b.height() * .22, -b.width() * .08, -b.height() * .22);
        p.drawRect(e);
        p.drawPolyline(QPolygonF{e.topLeft(), QPointF(e.center().x(), e.center().y() + e.height() * .1), e.topRight()});
    };
    return s;
}

// One colour serves a full pass through the symbol list before the next takes over.
const QColor kColours[] = {QColor(30, 110, 200), QColor(40, 150, 60),  QColor(200, 60, 40),
                           QColor(150, 90, 20),  QColor(120, 60, 170), QColor(20, 140, 150)};

// A strip of `count` square images of `size` pixels, each a symbol in a
// colour, no two alike.
QImage imageStrip(int size, int count, int start)
{
    // These strips carry a real alpha channel, so smoothed edges fade into transparency and no
    // reserved colour is needed.
    QImage image(size * count, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QList<Symbol> all = symbols();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int i = 0; i < count; ++i) {
        const int n = start + i;
        // The quotient picks the colour and the remainder the symbol. With 23 symbols, n = 44
        // gives colour 1, the green, and symbol 21, the house. The pairs repeat after 23 * 6 = 138
        // numbers, so a strip longer than that would contain duplicates.
        const QColor colour = kColours[(n / all.size()) % std::size(kColours)];
        all[n % all.size()](p, QRectF(i * size, 0, size, size), colour);
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen when the application object is constructed, so this has to
    // come first. The offscreen one lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after construction because QGuiApplication removes the options it recognises itself
    // from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <src/controls folder>\n", argv[0]);
        return 2;
    }
    const QDir controls(QString::fromLocal8Bit(argv[1]));
    // mkpath creates missing parent folders and succeeds if the folder already exists. Its result
    // is not examined; a folder that could not be made shows up as a failed save.
    QDir().mkpath(controls.filePath(QStringLiteral("tabbar/pictures")));
    QDir().mkpath(controls.filePath(QStringLiteral("panels/pictures")));
    const auto tab = [&](const char* name) { return controls.filePath(QStringLiteral("tabbar/pictures/%1.png").arg(QLatin1String(name))); };
    const auto list = [&](const char* name) {
        return controls.filePath(QStringLiteral("panels/pictures/%1.png").arg(QLatin1String(name)));
    };
    bool ok = save(tabPicture(58, 20, QColor(255, 255, 255), QColor(214, 228, 247), QColor(76, 95, 138)), tab("TAB_CONTROL_IMAGE_ACTIVE"));
    // The save call stands before && ok so that it runs even after an earlier failure. With the
    // operands swapped, the first error would skip all remaining pictures.
    ok = save(tabPicture(52, 20, QColor(236, 236, 236), QColor(196, 200, 208), QColor(128, 128, 128)), tab("TAB_CONTROL_IMAGE_NOACTIVE"))
        && ok;
    ok = save(scrollPicture(), tab("SCROLL_BUTTON_IMAGE")) && ok;
    ok = save(imageStrip(16, 65, 0), list("imgList211111")) && ok;
    ok = save(imageStrip(32, 7, 0), list("ilCondBox")) && ok;
    // Starting at 7 continues after the seven symbols of the strip above, so this one opens with
    // the right arrow. Its 37 squares use numbers 7 to 43, and the next strip starts at 44.
    ok = save(imageStrip(16, 37, 7), list("imgList21111111")) && ok;
    ok = save(imageStrip(16, 65, 44), list("imgList2")) && ok;
    ok = save(imageStrip(32, 7, 9), list("ImageList1")) && ok;
    // A single failed file is enough for exit code 1, while a wrong argument count gives 2.
    return ok ? 0 : 1;
}
