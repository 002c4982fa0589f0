#pragma once

#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <memory>

namespace ledra::report {

// The font of a cell style. Fonts and styles are shared by cells and told
// apart by identity, as the file writer expects (one FONT, one XF per object).
struct CellFont {
    QString name = QStringLiteral("宋体");
    int size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colorIndex = 0; // palette index 0..55; 57 = automatic
    int charset = 1;    // the default character set
};

// The book's 18 fill styles in their order.
enum class FillStyle : std::uint8_t {
    fsSolid,
    fsGray75,
    fsGray50,
    fsGray25,
    fsGray12,
    fsGray6,
    fsHorzStrip,
    fsVertStrip,
    fsRevDiagonalStrip,
    fsDiagonalStrip,
    fsDiagCrossHatch,
    fsThickCrossHatch,
    fsThinHorzStrip,
    fsThinVertStrip,
    fsThinRevDiagonalStrip,
    fsThinDiagonalStrip,
    fsThinDiagCrossHatch,
    fsThinThickCrossHatch
};

// Edge line styles: lsDefault (0, no line) .. lsSlantedDashDot (13), lsNone (14).
constexpr int kLineNone = 14;
constexpr int kAutoColor = 57;

struct CellEdge {
    int lineStyle = 0;
    int colorIndex = kAutoColor;
    bool operator==(const CellEdge&) const = default;
};

enum EdgeIndex { edgeLeft, edgeTop, edgeRight, edgeBottom, edgeBias1, edgeBias2 };

struct CellStyle {
    std::shared_ptr<const CellFont> font = std::make_shared<CellFont>();
    int formatIndex = 0; // the built-in or custom number format
    int hAlign = 0;      // 0 general, 1 left, 2 centre, 3 right, 4 fill, 5 justify
    int vAlign = 2;      // 0 top, 1 centre, 2 bottom
    bool wordWrap = false;
    bool locked = true;
    FillStyle fill = FillStyle::fsSolid;
    int brushFg = kAutoColor;
    int brushBg = kAutoColor;
    std::array<CellEdge, 6> edges{};
};

using StyleRef = std::shared_ptr<const CellStyle>;
using FontRef = std::shared_ptr<const CellFont>;

} // namespace ledra::report
