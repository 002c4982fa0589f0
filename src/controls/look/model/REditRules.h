#pragma once

#include <QtCore/QString>

// The rules of the side-button edit (TREdit) and the small routines of the
// house-look controls, without a window.
namespace ledra::look {

// The character filter and exit formatting of a TREdit.
enum class TDataType { r_Integer, r_String, r_Money };

enum class CharVerdict { Accept, Drop, DropWithBeep };

// A typed character (Enter as '\r', Backspace as '\b'). With canAllKey every
// character but Enter is dropped first; then r_Integer takes Backspace and
// digits only, r_Money also ".", each dropping the rest with a beep.
CharVerdict filterChar(TDataType kind, bool canAllKey, QChar c);

// Pasted text is held to the same filter: refused (false) when a number kind
// would have dropped one of its characters, or when typing is off.
bool acceptsPaste(TDataType kind, bool canAllKey, QStringView text);

// The text left on exit: trimmed; number kinds become RoundTo2Text of
// CleanStrToFloat of it (12.346 -> 12.35, empty -> 0).
QString exitText(TDataType kind, const QString& text);

// The text with every blank removed.
QString RemoveSpaces(QStringView text);

// The pick button holder is at least 15 pixels wide.
int pickButtonWidth(int requested);

// The least height of a pick edit: its font's height plus a quarter of the
// smaller of that and the system font's height, plus 2.
int pickEditMinHeight(int fontHeight, int systemFontHeight);

// The side button's width: its height, or with a caption the larger of the
// height and caption width + glyph width + 5.
int sideButtonWidth(int height, bool hasCaption, int captionWidth, int glyphWidth);

} // namespace ledra::look
