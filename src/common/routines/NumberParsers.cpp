/*
 * Turns edit field texts into rounded numbers and numbers back into texts. The readers differ only
 * in the count of decimals they hand to StrToFloatDigits, which does the scanning and rounding.
 */
#include "common/routines/NumberParsers.h"

#include "common/format/NumberFormat.h"
#include "common/format/NumberRead.h"
#include "common/text/Cp936.h"

#include <cmath>

namespace ledra {

double StrToMoney(QStringView text)
{
    return StrToFloatDigits(text, 2);
}

double StrToFloat3(QStringView text)
{
    return StrToFloatDigits(text, 3);
}

double StrToFloat4B(QStringView text)
{
    return StrToFloatDigits(text, 4);
}

double StrToFloat4C(QStringView text)
{
    return StrToFloat4B(text);
}

double StrToFloat6(QStringView text)
{
    return StrToFloatDigits(text, 6);
}

double StrToMoneyGrouped(QStringView text)
{
    QString plain = text.toString();
    // Commas go wherever they stand, with no check of the grouping: "1,2" reads 12.
    plain.remove(u',');
    return StrToMoney(plain);
}

QString FormatNumberGrouped(double value)
{
    if (value == 0)
        return {};
    // The sign is left out here and put in front later, so that the grouping counts digits only.
    const QString digits = RoundTo4Str(std::fabs(value));
    const qsizetype point = digits.indexOf(u'.');
    const QString integer = point < 0 ? digits : digits.left(point);
    QString decimals = point < 0 ? QString() : digits.mid(point + 1);
    // Pads to two decimals, "5" to "50"; three or four decimals stay as they are.
    if (decimals.size() < 2)
        decimals = decimals.leftJustified(2, u'0');

    QString out;
    if (value < 0)
        out += u'-';
    // The leftmost group takes the one to three digits left over.
    const qsizetype head = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
    // For 1234567 head is 1, giving "1", then ",234" and ",567". With six digits the remainder is
    // 0 and head must be 3, or the text would begin with a comma.
    out += integer.left(head);
    for (qsizetype i = head; i < integer.size(); i += 3) {
        out += u',';
        out += QStringView(integer).mid(i, 3);
    }
    out += u'.';
    out += decimals;
    return out;
}

QString RoundTo6Str(double value)
{
    return generalText(FormatFloatRound(u"0.000000", value).toDouble());
}

QString NextCodeText(QStringView code)
{
    // 64 bits: the largest code 2147483647 goes on to 2147483648.
    const qint64 next = static_cast<qint64>(StrToIntSafe(code)) + 1;
    // The width is a minimum, so "99" grows to "100". Characters after the number count too:
    // "12AB" gives "0013".
    const int width = static_cast<int>(cp936::byteLength(code));
    return QStringLiteral("%1").arg(next, width, 10, QChar(u'0'));
}

} // namespace ledra
