#pragma once

class QBitmap;
class QColor;
class QPixmap;

// The pictures of the house-look controls, kept as Qt resources: the 35
// brush patterns of the shadow panels and the 12 by 12 pick arrow.
namespace ledra::controls {

// Pattern 0..34 as a one-bit picture (a null bitmap for any other number).
QBitmap lookPattern(int index);
// The pick arrow of the pick buttons and of the voucher grid's editor.
QPixmap pickArrowGlyph();
// The desktop's button face (clBtnFace).
QColor buttonFaceColour();

} // namespace ledra::controls
