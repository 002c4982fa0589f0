#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

// Code page 936 (GBK): the encoding of the files and field limits that are
// counted in bytes. Every file format, byte limit and byte-wise sort of the
// programs goes through these routines.
namespace ledra::cp936 {

// Characters that code page 936 lacks become '?', as the platform's own
// conversion does.
QByteArray encode(QStringView text);
// Invalid byte sequences become U+FFFD.
QString decode(QByteArrayView bytes);

// Bytes the text takes in code page 936 (ASCII 1, Chinese 2).
qsizetype byteLength(QStringView text);
// The longest head of the text whose encoding fits in maxBytes bytes; never
// cuts a two-byte character in half.
QString leftBytes(QStringView text, qsizetype maxBytes);
// The text cut into consecutive pieces of at most maxBytes bytes each,
// every piece ending on a character boundary, as many pieces as it takes
// (none for an empty text).
QStringList splitBytes(QStringView text, qsizetype maxBytes);
// A lead byte of a two-byte character (0x81..0xFE).
constexpr bool isLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}
// Byte-wise comparison of the two encodings (the order of code page 936
// keys: pinyin order for the common characters of GB2312). <0, 0, >0.
int compare(QStringView a, QStringView b);

} // namespace ledra::cp936
