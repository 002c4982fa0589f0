#pragma once

#include "session/messages/Messages.h"

#include <functional>

namespace ledra::payroll {

// A notice of the payroll windows (information with an OK button).
inline void inform(const QString& message)
{
    forms::ShowMsg(message, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// A question of the payroll windows as an information box with OK and
// Cancel: true on OK.
inline bool confirmed(const QString& question)
{
    return forms::ShowMsg(question, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

// The closing question of a changed window (Yes, No, Cancel): Yes saves and
// closes (also when the save failed), No closes, Cancel keeps the window.
// True when the window may close.
inline bool mayCloseAfterAsking(const QString& question, const std::function<void()>& save)
{
    const int answer = forms::ShowMsg(question, QString(), forms::TMsgKind::mkConfirmation,
                                      forms::TMsgButton::mbtYes | forms::TMsgButton::mbtNo | forms::TMsgButton::mbtCancel);
    if (answer == forms::mrCancel)
        return false;
    if (answer == forms::mrYes)
        save();
    return true;
}

} // namespace ledra::payroll
