/*
 * Reads typed numbers in two ways. The integer readers walk the characters themselves, three of
 * them through readDigits, and check the 32-bit range on a 64-bit value. The floating-point
 * readers let scanNumber pick out the number, round its decimal digits and only then convert to a
 * double, so the rounding happens on what was typed.
 */
#include "common/format/NumberRead.h"

#include "common/format/NumberPattern.h"
#include "common/format/NumberScan.h"

#include <cmath>
#include <limits>

namespace ledra {

using format::DecimalDigits;
using format::NumberScan;

namespace {

constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipSpaces(QStringView text, qsizetype i = 0)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

// Reads the digit run from i; `end` is where it stops. The value saturates
// just above `limit` so that long runs cannot overflow.
qint64 readDigits(QStringView text, qsizetype i, qsizetype& end, qint64 limit)
{
    qint64 value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        // Once the value has passed the limit, further digits are skipped but `end` still moves
        // on, so a refusal can quote the whole run. With the limit 2147483647, "99999999999" stops
        // growing at 9999999999.
        if (value <= limit)
            value = value * 10 + (text[i].unicode() - '0');
    }
    end = i;
    return value;
}

double roundedNumber(QStringView text, int decimals, bool normalise)
{
    NumberScan scan = format::scanNumber(text);
    if (scan.outcome != NumberScan::Outcome::Number)
        return 0;
    // Order matters: at two decimals "2.6749999999999999" first becomes 2.675 and then 2.68, while
    // rounding it directly would give 2.67.
    if (normalise)
        scan.digits.roundToSignificant(DecimalDigits::kGeneralDigits);
    scan.digits.roundToDecimals(decimals);
    return scan.digits.toDouble();
}

} // namespace

qint32 StrToIntSafe(QStringView text)
{
    const qsizetype start = skipSpaces(text);
    qsizetype end = start;
    // Without any digit the value stays 0, so blank text and text starting with a letter need no
    // case of their own.
    const qint64 value = readDigits(text, start, end, kInt32Max);
    return value > kInt32Max ? 0 : static_cast<qint32>(value);
}

Converted<qint32> StrToUInt(QStringView text)
{
    const qsizetype start = skipSpaces(text);
    qsizetype end = start;
    const qint64 value = readDigits(text, start, end, kInt32Max);
    if (value > kInt32Max)
        return Converted<qint32>::failure(invalidIntegerMessage(text.mid(start, end - start)));
    return Converted<qint32>::success(static_cast<qint32>(value));
}

Converted<qint32> StrToIntSigned(QStringView text)
{
    const qsizetype start = skipSpaces(text);
    const bool negative = start < text.size() && text[start] == u'-';
    const qsizetype digitsStart = negative ? start + 1 : start;
    qsizetype end = digitsStart;
    // The limit is one higher because -2147483648 is valid. With the lower limit, "-21474836480"
    // would stop growing at 2147483648 and be accepted as that number.
    const qint64 value = readDigits(text, digitsStart, end, kInt32Max + 1);
    // Text that starts with neither a digit nor "-" counts as 0, but a "-" without a digit right
    // after it is refused, whatever follows.
    if (end == digitsStart) {
        if (negative)
            return Converted<qint32>::failure(invalidIntegerMessage(u"-"));
        return Converted<qint32>::success(0);
    }
    if (value > kInt32Max + (negative ? 1 : 0))
        return Converted<qint32>::failure(invalidIntegerMessage(text.mid(start, end - start)));
    return Converted<qint32>::success(static_cast<qint32>(negative ? -value : value));
}

qint32 StrToIntOrZero(QStringView text)
{
    qsizetype i = skipSpaces(text);
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // Nothing is left after the sign or prefix, as with a blank text, "-" or "$".
    if (i == n)
        return 0;
    qint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        // One foreign character, even a trailing space, makes the whole text 0.
        if (digit < 0)
            return 0;
        value = value * (hex ? 16 : 10) + digit;
        // Checking after each digit keeps the value small enough that the next multiplication
        // cannot overflow 64 bits.
        if (value > (hex ? qint64(0xFFFFFFFF) : kInt32Max + 1))
            return 0;
    }
    if (hex) {
        // the digits give the 32 bits of the value ("$FFFFFFFF" is -1)
        const qint32 bits = static_cast<qint32>(static_cast<quint32>(value));
        // The negation is done unsigned because "-$80000000" has no positive 32-bit counterpart;
        // it wraps round to -2147483648 instead of overflowing.
        return negative ? static_cast<qint32>(0u - static_cast<quint32>(bits)) : bits;
    }
    // The loop lets 2147483648 through for the negative case, so the positive one is turned away
    // here.
    if (!negative && value > kInt32Max)
        return 0;
    return static_cast<qint32>(negative ? -value : value);
}

double StrToFloat4(QStringView text)
{
    return roundedNumber(text, 4, true);
}

double StrToFloatDigits(QStringView text, int decimals)
{
    if (decimals < 1 || decimals > 8)
        return 0;
    return roundedNumber(text, decimals, true);
}

Converted<double> StrToFloatFmt(QStringView text, QStringView pattern)
{
    NumberScan scan = format::scanNumber(text);
    if (scan.outcome == NumberScan::Outcome::Zero)
        return Converted<double>::success(0);
    if (scan.outcome == NumberScan::Outcome::Invalid)
        return Converted<double>::failure(invalidFloatMessage(scan.taken));
    const format::NumberPattern parsed(pattern);
    // The shown digits are the value read back; texts the pattern adds
    // ("元", groups) are not part of it.
    if (parsed.isGeneral())
        scan.digits.roundToSignificant(DecimalDigits::kGeneralDigits);
    else
        scan.digits.roundToDecimals(parsed.decimals());
    return Converted<double>::success(scan.digits.toDouble());
}

} // namespace ledra
