#pragma once

#include <QtCore/QStringView>

// Trimming as the program's ids, captions and class keys need it: blanks and
// control characters (U+0000..U+0020) go, while other white space such as the
// ideographic space U+3000 is text and stays.
namespace ledra {

constexpr bool isTrimmedAway(QChar c)
{
    return c.unicode() <= u' ';
}

inline QStringView trimRightText(QStringView text)
{
    qsizetype n = text.size();
    while (n > 0 && isTrimmedAway(text[n - 1]))
        --n;
    return text.left(n);
}

inline QStringView trimText(QStringView text)
{
    text = trimRightText(text);
    qsizetype first = 0;
    while (first < text.size() && isTrimmedAway(text[first]))
        ++first;
    return text.mid(first);
}

// Empty or made only of characters that trimming removes.
inline bool isTrimmedEmpty(QStringView text)
{
    return trimText(text).isEmpty();
}

} // namespace ledra
