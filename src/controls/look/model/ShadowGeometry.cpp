/*
 * Cuts a client rectangle into a face, two shadow strips and two uncovered corners. All edges
 * start at the client's bounds, and the signs of the shadow's x and y offsets then decide which
 * side of each is moved.
 */
#include "controls/look/model/ShadowGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ledra::look {

int clampShadowDistance(int distance, int width, int height)
{
    return std::min({distance, width / 2, height / 2});
}

ShadowGeometry shadowGeometry(const QRect& client, int angle, int distance)
{
    ShadowGeometry g;
    if (distance <= 0) {
        g.face = client;
        return g;
    }
    g.shadowed = true;
    const double radians = angle * std::numbers::pi / 180.0;
    // At 45 degrees and distance 12 both offsets are 8, so a 100 by 50 client gets a 92 by 42
    // face, with the strips starting 8 pixels in.
    const int dx = int(std::lround(std::cos(radians) * distance));
    const int dy = int(std::lround(std::sin(radians) * distance));

    // Edges as exclusive right/bottom coordinates, the way the strips are cut.
    int fl = client.left(), ft = client.top(), fr = client.left() + client.width(), fb = client.top() + client.height();
    int vl = fl, vt = ft, vr = fr, vb = fb;
    int hl = fl, ht = ft, hr = fr, hb = fb;
    if (dx >= 1) {
        fr -= dx;
        vl = fr;
        hl += dx;
    } else {
        // An offset of 0 also lands here and leaves the vertical strip empty.
        fl += -dx;
        vr = fl;
        hr -= -dx;
    }
    if (dy >= 1) {
        fb -= dy;
        vt += dy;
        ht = fb;
    } else {
        ft += -dy;
        vb -= -dy;
        hb = ft;
    }
    // QRect's corner constructor takes inclusive corners, hence the -1.
    g.face = QRect(QPoint(fl, ft), QPoint(fr - 1, fb - 1));
    g.vertical = QRect(QPoint(vl, vt), QPoint(vr - 1, vb - 1));
    g.horizontal = QRect(QPoint(hl, ht), QPoint(hr - 1, hb - 1));
    // The rest of the vertical strip's full-height column and of the
    // horizontal strip's full-width row.
    const int top = client.top(), bottom = client.top() + client.height();
    const int left = client.left(), right = client.left() + client.width();
    g.verticalGap = vt > top ? QRect(QPoint(vl, top), QPoint(vr - 1, vt - 1)) : QRect(QPoint(vl, vb), QPoint(vr - 1, bottom - 1));
    g.horizontalGap = hl > left ? QRect(QPoint(left, ht), QPoint(hl - 1, hb - 1)) : QRect(QPoint(hr, ht), QPoint(right - 1, hb - 1));
    return g;
}

} // namespace ledra::look
