#include "common/routines/TextHelpers.h"

#include "common/routines/TrimText.h"
#include "common/text/Cp936.h"

#include <QtCore/QList>

namespace ledra {

QString BuildMainTitle()
{
    return QStringLiteral("《青橙》泓商管理系统专业版 V.8519 ");
}

TextOrMessage RepeatAppend(const QString& base, int count, const QString& piece)
{
    if (count < 1)
        return {{}, QStringLiteral("填充次数不能小于一次！")};
    // QString holds at most about 2^30 characters; beyond that the fill fails.
    constexpr qsizetype kMaxChars = (qsizetype(1) << 30) - 64;
    if (!piece.isEmpty() && (kMaxChars - base.size()) / piece.size() < count)
        return {{}, QStringLiteral("无法填充该字符串！")};
    return {base + piece.repeated(count), {}};
}

TextOrMessage InsertLineBreaks(const QString& text)
{
    if (isTrimmedEmpty(text))
        return {{}, QStringLiteral("要插入回车符的字符串不能是空字符或空值！")};

    const QString work = QStringLiteral("    ") + text;
    // Byte offset in code page 936 at which each character of the work text
    // starts (a surrogate pair is one character), and the total at the end.
    QList<qsizetype> charStart;
    QList<qsizetype> byteStart;
    qsizetype length = 0;
    for (qsizetype i = 0; i < work.size();) {
        const qsizetype units = work[i].isHighSurrogate() && i + 1 < work.size() ? 2 : 1;
        charStart.append(i);
        byteStart.append(length);
        length += work[i].unicode() < 0x80 ? 1 : cp936::byteLength(QStringView(work).mid(i, units));
        i += units;
    }
    charStart.append(work.size());
    byteStart.append(length);

    qsizetype pieceBytes = length / 3 + 4;
    if (pieceBytes > 30)
        pieceBytes += pieceBytes % 2;
    else
        pieceBytes = 30;
    const qsizetype pieces = length / pieceBytes;

    QString result;
    result.reserve(work.size() + pieces);
    qsizetype c = 0; // index into charStart of the next character to place
    for (qsizetype i = 1; i <= pieces; ++i) {
        // Piece i ends at byte i * pieceBytes, or one byte earlier when that
        // would fall inside a two-byte character.
        const qsizetype limit = i * pieceBytes;
        qsizetype end = c;
        while (end + 1 < charStart.size() && byteStart[end + 1] <= limit)
            ++end;
        result += QStringView(work).mid(charStart[c], charStart[end] - charStart[c]);
        result += QChar(u'\r');
        c = end;
    }
    result += QStringView(work).mid(charStart[c]);
    return {result, {}};
}

} // namespace ledra
