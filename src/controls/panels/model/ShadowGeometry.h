#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>

namespace ledra::controls {

// Where the shadow panel puts its two shapes: the face at 0,0, smaller than
// the panel by the offset, and the shadow of the same size moved right and
// down by the offset (under the face when the offset is 0).
struct ShadowGeometry {
    QRect face;
    QRect shadow;
};

// A panel smaller than the offset gives shapes of no size, never negative.
ShadowGeometry shadowGeometry(QSize panel, int offset);

} // namespace ledra::controls
