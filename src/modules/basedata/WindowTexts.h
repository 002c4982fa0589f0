#pragma once

#include "session/TdmClient.h"

// Texts the base-data windows read by number, with the window's own
// wording where the account set has none.
namespace ledra::basedata {

inline QString libTextOr(client::TdmClient& dm, int number, const char16_t* fallback)
{
    const QString t = dm.GetLibString(number);
    return t.isEmpty() ? QString::fromUtf16(fallback) : t;
}

inline QString serverMessageOr(client::TdmClient& dm, int number, const char16_t* fallback)
{
    const QString t = dm.GetServerMessage(number);
    return t.isEmpty() ? QString::fromUtf16(fallback) : t;
}

} // namespace ledra::basedata
