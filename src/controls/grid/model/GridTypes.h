#pragma once

#include "common/error/UserError.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

// Small types the windowless grid models share: colours in the client's
// colour numbers, the grid kinds, the out-parameters of cell formatting and
// the grids' own error.
namespace ledra::controls {

Q_DECLARE_LOGGING_CATEGORY(lcGrid)

// A colour as the client stores it: 0x00BBGGRR for a plain colour, or one of
// the system colours below (high byte 0xFF), which the widgets map onto the
// palette. 15655372 is RGB(204, 224, 238).
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clWindow = 0xFF000005;  // the view's own row colour
inline constexpr TColor clBtnFace = 0xFF00000F; // fixed cells, total row
constexpr bool isSystemColor(TColor c)
{
    return (c >> 24) == 0xFF;
}
constexpr TColor rgbColor(int r, int g, int b)
{
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// Which rows a list grid treats as a tree: ".." marks, indentation, totals.
enum class TGridDataType { gdtTree, gdtList };

// A grid refused an operation: a second column of the same name, a column
// index outside the list. text() is the message the program shows.
class GridError : public UserError {
public:
    using UserError::UserError;
};

// The colour of a formatted cell; IsDefault until a colour is set.
class TGridColor {
public:
    bool IsDefault() const { return !m_color.has_value(); }
    TColor Color() const { return m_color.value_or(clWindow); }
    void SetColor(TColor c) { m_color = c; }

private:
    std::optional<TColor> m_color;
};

// The out-parameter of cell formatting.
struct TGridCell {
    QString Text;
    TGridColor Color;
};

// Passed to formatting by callers that format for output rather than display.
struct TFormatCellInfo {
    bool NoRedNegative = false;
};

// The grid's log-only reasons (a damaged layout slot, a formula naming an
// unknown column) go through lcGrid; nothing here shows a window.

} // namespace ledra::controls
