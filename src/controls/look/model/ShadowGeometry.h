#pragma once

#include <QtCore/QRect>

// Where a shadow panel (TVtqShadowPanelClass) paints its face and its angled
// drop shadow, and the property rules of the panel.
namespace ledra::look {

// Patterns 0..34 are brush pictures; -1 paints the plain colour.
constexpr int kNoPattern = -1;
constexpr int kLastPattern = 34;
inline bool isPatternValue(int value)
{
    return value >= kNoPattern && value <= kLastPattern;
}

// The shadow distance a panel of that size keeps: at most half its width
// and half its height.
int clampShadowDistance(int distance, int width, int height);

struct ShadowGeometry {
    bool shadowed = false; // false: the whole rectangle is the face
    QRect face;
    QRect vertical;   // the shadow strip beside the face
    QRect horizontal; // the shadow strip above or below the face
    // The two corners that neither face nor shadow covers; painted with the
    // parent's background.
    QRect verticalGap;
    QRect horizontalGap;
};

// The face and shadow of a client rectangle for a shadow at `angle` degrees
// (0 to the right, 90 down) and `distance` pixels.
ShadowGeometry shadowGeometry(const QRect& client, int angle, int distance);

} // namespace ledra::look
