/*
 * Trims the text to maxChars UTF-16 units, masks what is left, then adds the dots, so 70 plain
 * letters at a limit of 64 come out 67 long.
 */
#include "common/text/LogText.h"

#include <algorithm>

namespace ledra {

QString clientTextForLog(QStringView text, qsizetype maxChars)
{
    qsizetype keep = std::min(text.size(), maxChars);
    if (keep < text.size() && keep > 0 && text[keep - 1].isHighSurrogate())
        --keep; // never half a character
    QString out = text.left(keep).toString();
    for (QChar& ch : out)
        if (ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format)
            ch = u'?';
    return keep < text.size() ? out + QStringLiteral("...") : out;
}

} // namespace ledra
