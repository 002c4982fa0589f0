#pragma once

#include "session/messages/Messages.h"

// How the voucher window speaks: refusals are information boxes, questions
// have OK and Cancel; both under the information caption (text 1603).
namespace ledra::vouchers {

inline void inform(const QString& text)
{
    forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

inline bool confirm(const QString& text)
{
    return forms::ShowMsg(text, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel)
        == forms::mrOk;
}

} // namespace ledra::vouchers
