/*
 * Converts between UTF-16 and code page 936 through ICU, and cuts, measures and compares text by
 * its encoded bytes. Pure ASCII text skips ICU, since its bytes are the same in both forms; other
 * text goes through one converter per thread, reset before each conversion. The measuring, cutting
 * and comparing routines all build on encode, so they count and order the very bytes it yields.
 */
#include "common/text/Cp936.h"

#include <unicode/ucnv.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace ledra::cp936 {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// One converter per thread: ICU converters keep state and are not thread-safe.
UConverter* converter()
{
    // If opening fails, the exception leaves this variable uninitialised, so the thread's next
    // call tries again.
    thread_local ConverterPtr conv = [] {
        UErrorCode status = U_ZERO_ERROR;
        // ICU's "windows-936" is Microsoft's code page 936 (GBK with 0x80 = euro).
        ConverterPtr c(ucnv_open("windows-936", &status));
        if (U_FAILURE(status))
            throw std::runtime_error("code page 936 converter is not available");
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(c.get(), "?", 1, &status);
        return c;
    }();
    return conv.get();
}

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray encode(QStringView text)
{
    if (isAscii(text))
        return text.toLatin1();
    UConverter* conv = converter();
    ucnv_resetFromUnicode(conv);
    // Two bytes per UTF-16 unit are enough, as the code page has no longer characters; "A纸" gets
    // 12 bytes and uses 3, and truncate drops the rest.
    QByteArray out(text.size() * 2 + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), reinterpret_cast<const UChar*>(text.utf16()),
                                  static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return text.toLatin1();
    out.truncate(n);
    return out;
}

QString decode(QByteArrayView bytes)
{
    bool ascii = true;
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes.data(), bytes.size());
    UConverter* conv = converter();
    ucnv_resetToUnicode(conv);
    // Each byte gives at most one UTF-16 unit; the extra one leaves room for ICU's terminating
    // zero.
    QString out(bytes.size() + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int n = ucnv_toUChars(conv, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), bytes.data(),
                                static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes.data(), bytes.size());
    out.truncate(n);
    return out;
}

qsizetype byteLength(QStringView text)
{
    if (isAscii(text))
        return text.size();
    return encode(text).size();
}

QString leftBytes(QStringView text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (isAscii(text))
        return text.left(maxBytes).toString();
    const QByteArray bytes = encode(text);
    // A text that fits is returned as it came, while a cut one comes back through decode, so there
    // a character the code page lacks shows as '?'.
    if (bytes.size() <= maxBytes)
        return text.toString();
    // Walk the encoding character by character so a cut never splits a pair.
    qsizetype i = 0;
    // For "A纸张" (1 + 2 + 2 bytes) and a limit of 4, i goes to 1, then 3, and stops because 3 + 2
    // exceeds 4; the result is "A纸".
    while (i < maxBytes) {
        const qsizetype step = isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + step > maxBytes)
            break;
        i += step;
    }
    return decode(QByteArrayView(bytes.constData(), i));
}

QStringList splitBytes(QStringView text, qsizetype maxBytes)
{
    QStringList pieces;
    if (text.isEmpty() || maxBytes <= 0)
        return pieces;
    QString piece;
    qsizetype pieceBytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // One character (a surrogate pair stays whole) and its bytes.
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView ch = text.mid(i, width);
        const qsizetype bytes = byteLength(ch);
        // With a limit of 3, "A纸张" gives "A纸" and "张". The emptiness check keeps an empty piece
        // from being added ahead of the first character.
        if (pieceBytes + bytes > maxBytes && !piece.isEmpty()) {
            pieces.append(piece);
            piece.clear();
            pieceBytes = 0;
        }
        piece += ch;
        pieceBytes += bytes;
        i += width;
    }
    pieces.append(piece);
    return pieces;
}

int compare(QStringView a, QStringView b)
{
    const QByteArray ea = encode(a);
    const QByteArray eb = encode(b);
    const qsizetype n = std::min(ea.size(), eb.size());
    // memcmp compares bytes as unsigned, so two-byte characters sort after ASCII even where char
    // is signed.
    const int c = n ? std::memcmp(ea.constData(), eb.constData(), static_cast<size_t>(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    // With equal heads the shorter encoding comes first, "AB" before "ABC".
    return ea.size() < eb.size() ? -1 : (ea.size() > eb.size() ? 1 : 0);
}

} // namespace ledra::cp936
