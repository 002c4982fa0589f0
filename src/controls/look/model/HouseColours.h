#pragma once

#include <QtCore/QtGlobal>

#include <optional>

// The two house colour schemes of the coloured panels and pick edits. A
// colour is 0xRRGGBB; an empty one is the desktop's button face.
namespace ledra::look {

enum class TLedraVersion { gvCW, gvHH };

using HouseColour = std::optional<quint32>;

// The scheme colours are written as the numbers the forms store (blue in the
// high byte, red in the low one); this turns one into 0xRRGGBB.
constexpr quint32 fromBgr(quint32 bgr)
{
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

inline constexpr quint32 kPaleBlue = fromBgr(0xFFE4CA);    // TCWBluePanel, TCWPickEdit at creation
inline constexpr quint32 kBackGrey = fromBgr(0xD8E0E0);    // TCWBackPanel
inline constexpr quint32 kBarGrey = fromBgr(0xD2DCDD);     // TCWMaroonPanel
inline constexpr quint32 kShadowGrey = fromBgr(0xA1A1A1);  // TCWBluePanel's shadow
inline constexpr quint32 kNeutralGrey = fromBgr(0xE0E0E0); // TCWBluePanel in gvHH
inline constexpr quint32 kMaroon = 0x800000;
inline constexpr quint32 kBlack = 0x000000;

enum class HouseControl { BackPanel, MaroonPanel, BluePanel, PickEdit };

// The face colour of a control in a scheme.
HouseColour houseColour(HouseControl control, TLedraVersion version);
// The bottom line of a TCWPickEdit in a scheme.
quint32 pickEditLineColour(TLedraVersion version);

} // namespace ledra::look
