#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// Small text tests. A blank text is empty or made only of space characters
// (tabs and other white space are not blanks).
namespace ledra {

bool IsBlankStr(QStringView text);
// The text with every space character removed.
QString RemoveBlanks(QStringView text);
// Position of the first item equal to the text when the letters a-z and A-Z
// are compared without case (no other character is folded); -1 when none.
qsizetype IndexOfTextCI(QStringView text, const QStringList& list);

constexpr int IntMax(int a, int b)
{
    return a > b ? a : b;
}
constexpr int IntMin(int a, int b)
{
    return a < b ? a : b;
}
// Decimal text with a "0" in front of the values 0 to 9 ("07"); other values plainly.
QString IntToStr2(int value);

} // namespace ledra
