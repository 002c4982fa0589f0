#include "controls/look/model/HouseColours.h"

namespace ledra::look {

HouseColour houseColour(HouseControl control, TLedraVersion version)
{
    const bool cw = version == TLedraVersion::gvCW;
    switch (control) {
    case HouseControl::BackPanel:
        return cw ? HouseColour(kBackGrey) : std::nullopt;
    case HouseControl::MaroonPanel:
        return cw ? HouseColour(kBarGrey) : std::nullopt;
    case HouseControl::BluePanel:
        return cw ? kPaleBlue : kNeutralGrey;
    case HouseControl::PickEdit:
        // Both schemes give the pick edit the button face; only its creation
        // colour is the pale blue.
        return std::nullopt;
    }
    return std::nullopt;
}

quint32 pickEditLineColour(TLedraVersion version)
{
    return version == TLedraVersion::gvCW ? kMaroon : kBlack;
}

} // namespace ledra::look
