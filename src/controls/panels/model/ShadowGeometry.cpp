/*
 * Computes the face and shadow rectangles from the panel's size and the offset.
 */
#include "controls/panels/model/ShadowGeometry.h"

#include <algorithm>

namespace ledra::controls {

ShadowGeometry shadowGeometry(QSize panel, int offset)
{
    // Example: a 100x50 panel with offset 2 gives two 98x48 shapes; the shadow starts at 2,2 and
    // ends at the panel's edge.
    const QSize size(std::max(0, panel.width() - offset), std::max(0, panel.height() - offset));
    return {QRect(QPoint(0, 0), size), QRect(QPoint(offset, offset), size)};
}

} // namespace ledra::controls
