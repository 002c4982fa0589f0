#pragma once

#include "session/messages/Messages.h"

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

} // namespace ledra::payroll
