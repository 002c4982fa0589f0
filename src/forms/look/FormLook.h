#pragma once

class QWidget;

// The common colouring of the older forms.
namespace ledra::forms {

// The fixed-cell colour of the grids, RGB(229, 235, 247).
inline constexpr unsigned kFormLookGridFixedColor = 16247781;

// Colours the form's controls by their exact class (a subclass is left
// alone): the background panel, the pick edit and plain panels (QFrame) get
// the button-face colour; the bottom button bar gets it too and stops
// painting; the plain string grids, the two-part grids and plain table
// widgets get the fixed-cell colour. Other controls keep their colours.
void ApplyFormLook(QWidget& form);

} // namespace ledra::forms
