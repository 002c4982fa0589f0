#pragma once

#include <QtCore/QString>

namespace ledra {

// A text a client sent (a name, an address it claims, the reason its
// request could not be read), fit for one log line: at most maxChars
// characters followed by "..." when cut, control and format characters
// shown as '?', so that a client can neither fill the log nor forge lines.
constexpr qsizetype kLoggedClientTextChars = 64;
QString clientTextForLog(QStringView text, qsizetype maxChars = kLoggedClientTextChars);

} // namespace ledra
