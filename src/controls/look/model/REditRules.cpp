/*
 * Window-free decisions for the edits: which characters pass, what text remains on exit, and how
 * large buttons and edits are. Typing and pasting share filterChar, so a change there affects
 * both.
 */
#include "controls/look/model/REditRules.h"

#include "common/format/TextRoutines.h"
#include "controls/voucher/model/VoucherNumbers.h"

#include <algorithm>

namespace ledra::look {

CharVerdict filterChar(TDataType kind, bool canAllKey, QChar c)
{
    const bool enter = c == u'\r';
    bool dropped = canAllKey && !enter;
    // Compared by code point, so digits of other scripts are refused.
    const bool digit = c >= u'0' && c <= u'9';
    const bool backspace = c == u'\b';
    switch (kind) {
    case TDataType::r_Integer:
        if (dropped || !(backspace || digit))
            return CharVerdict::DropWithBeep;
        break;
    case TDataType::r_Money:
        if (dropped || !(backspace || digit || c == u'.'))
            return CharVerdict::DropWithBeep;
        break;
    case TDataType::r_String:
        break;
    }
    return dropped ? CharVerdict::Drop : CharVerdict::Accept;
}

bool acceptsPaste(TDataType kind, bool canAllKey, QStringView text)
{
    // Empty text passes, and one refused character refuses the whole text: "1,5" fails for r_Money
    // at the comma.
    for (const QChar c : text) {
        if (filterChar(kind, canAllKey, c) != CharVerdict::Accept)
            return false;
    }
    return true;
}

QString exitText(TDataType kind, const QString& text)
{
    const QString trimmed = text.trimmed();
    if (kind == TDataType::r_String)
        return trimmed;
    return voucher::RoundTo2Text(voucher::CleanStrToFloat(trimmed));
}

QString RemoveSpaces(QStringView text)
{
    return RemoveBlanks(text);
}

int pickButtonWidth(int requested)
{
    return std::max(15, requested);
}

int pickEditMinHeight(int fontHeight, int systemFontHeight)
{
    // Integer division: font heights of 16 and 13 give 16 + 3 + 2 = 21.
    return fontHeight + std::min(fontHeight, systemFontHeight) / 4 + 2;
}

int sideButtonWidth(int height, bool hasCaption, int captionWidth, int glyphWidth)
{
    // At height 21, a caption of 30 and a glyph of 16 give 51; a glyph alone keeps 21.
    return hasCaption ? std::max(height, captionWidth + glyphWidth + 5) : height;
}

} // namespace ledra::look
