#pragma once

#include <QtCore/QFlags>
#include <QtCore/QString>

#include <memory>

// Pinyin codes ("拼音码"): the initial letters (or whole syllables) of the
// Mandarin readings of a code page 936 text, by the program's own tables
// (PinyinTable.h). 北京商贸 gives BJSM. Names are looked up by these codes.
namespace ledra {

enum class PinyinOption {
    WholeSyllable = 0x1, // each Chinese character's whole syllable instead of its initial
    MarkUnknown = 0x2,   // "?" for a Chinese character or numbered symbol without an entry
    KeepOthers = 0x4,    // keep punctuation, spaces and other characters instead of dropping them
};
Q_DECLARE_FLAGS(PinyinOptions, PinyinOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(PinyinOptions)

// Converts the text as its code page 936 encoding, byte by byte: ASCII
// letters and digits in upper case, each Chinese character as its upper-case
// initial (or syllable), numbered symbols as their numbers ("①" -> "1"),
// Greek letters transliterated ("θ" -> "TH"), full-width ASCII as ASCII.
// The result is cut to its first maxLength characters (empty for
// maxLength <= 0). Options whose value is negative give an empty text.
QString PinyinConvert(QStringView text, PinyinOptions options, qsizetype maxLength);

// The same converter for a zero-terminated code page 936 (GBK) byte string
// (not UTF-8); a null pointer counts as an empty text. Returns a newly
// allocated zero-terminated result.
std::unique_ptr<char[]> PinyinConvertPChar(const char* gbkText, PinyinOptions options, qsizetype maxLength);

// The code the windows store in a record's pinyin-code field: ASCII
// characters unchanged (case, punctuation and spaces kept), each Chinese
// character as its upper-case initial, each other two-byte character as the
// first character PinyinConvert gives it; characters without a reading add
// nothing, and characters that code page 936 lacks become "?" as in the
// encoding. "A4纸(白)" -> "A4Z(B)". Fast: a table look-up per character.
QString TextToPinyinInitials(QStringView text);

} // namespace ledra
