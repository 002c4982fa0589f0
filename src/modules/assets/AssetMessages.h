#pragma once

#include "session/messages/Messages.h"

namespace ledra::assets {

// A notice of the asset windows (information with an OK button).
inline void inform(const QString& message)
{
    forms::ShowMsg(message, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

// The notice of a refused step: false, for "return refused(...)".
inline bool refused(const QString& message)
{
    inform(message);
    return false;
}

// A question of the asset windows with OK and Cancel: true on OK.
inline bool confirmed(const QString& question)
{
    return forms::ShowMsg(question, QString(), forms::TMsgKind::mkConfirmation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

} // namespace ledra::assets
