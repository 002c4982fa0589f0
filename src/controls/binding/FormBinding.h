#pragma once

#include "common/misc/BasicTypes.h"

#include <functional>

class QObject;

// The values every control of the program carries for the base form: which
// condition slot it shows, whether it is a query condition, where its caption
// comes from, how many children the record last picked into it has, and the
// form's layout hint. The control only stores them; the base form and the
// condition code read and write them, and assign OnHintEvent, which the
// control fires on mouse activity (each control says when).
namespace ledra::controls {

struct TFormBinding {
    TBasicType BasicType = btNo;
    bool IsConditionType = false;
    // Set: the caption is text CustomCaptionNo of the text library (0 keeps
    // the caption as laid out); clear: the caption of the kind BasicType.
    bool ShowCustomCaption = false;
    int CustomCaptionNo = 0;
    int Sonnum = 0;
    TFrameWork FrameWork = TFrameWork::fwNo;
    std::function<void(QObject* sender)> OnHintEvent;

    void fireHint(QObject* sender) const
    {
        if (OnHintEvent)
            OnHintEvent(sender);
    }
};

} // namespace ledra::controls
