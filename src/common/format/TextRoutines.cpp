/*
 * Tests and builds short texts character by character, with "blank" meaning the space character
 * alone. The list search folds only ASCII letters, so other letters must match exactly.
 */
#include "common/format/TextRoutines.h"

namespace ledra {

namespace {

char16_t foldAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
}

bool equalAsciiCI(QStringView a, QStringView b)
{
    // Equal lengths let the loop below index both texts with one counter.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i].unicode()) != foldAscii(b[i].unicode()))
            return false;
    }
    return true;
}

} // namespace

bool IsBlankStr(QStringView text)
{
    for (const QChar c : text) {
        if (c != u' ')
            return false;
    }
    return true;
}

QString RemoveBlanks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c != u' ')
            out += c;
    }
    return out;
}

qsizetype IndexOfTextCI(QStringView text, const QStringList& list)
{
    // The search runs from the front, so of several equal items the first position is returned; an
    // empty list gives -1.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (equalAsciiCI(text, list[i]))
            return i;
    }
    return -1;
}

QString IntToStr2(int value)
{
    // Only 0 to 9 take the zero: a negative value would otherwise read "0-5".
    if (value >= 0 && value < 10)
        return QString(QChar(u'0')) + QChar(char16_t(u'0' + value));
    return QString::number(value);
}

} // namespace ledra
