/*
 * Rounds doubles and writes them as text by working on decimal digits instead of binary
 * arithmetic. Most routines first turn away infinities and NaN, then expand the value into
 * DecimalDigits, round at a decimal position, and either write the digits as text or convert them
 * back to a double. The grouped money and quantity routines differ only in the decimals and the
 * blank-zero flag they pass to one shared helper.
 */
#include "common/format/NumberFormat.h"

#include "common/format/DecimalDigits.h"
#include "common/format/NumberPattern.h"

#include <QtCore/QVarLengthArray>

#include <cmath>

namespace ledra {

using format::DecimalDigits;
using format::NumberPattern;

namespace {

// Digits of a finite value rounded at `decimals`, optionally normalised.
DecimalDigits rounded(double value, int decimals, bool normalise)
{
    DecimalDigits d = normalise ? DecimalDigits::normalised(value) : DecimalDigits::fromDouble(value);
    d.roundToDecimals(decimals);
    return d;
}

QString groupedText(double value, int decimals, bool emptyWhenZeroText)
{
    if (!std::isfinite(value))
        return generalText(value);
    DecimalDigits d = rounded(value, decimals, false);
    QVarLengthArray<char, 48> out;
    // The sign comes from the double, not from the rounded digits, so -0.001 at two decimals
    // becomes "-0.00".
    if (value < 0)
        out.append('-');
    format::appendIntegerPart(out, d, true, 1);
    out.append('.');
    for (int p = 1; p <= decimals; ++p)
        out.append(d.digitAtDecimal(p));
    // Testing the value as well keeps a negative result visible: at two decimals 0.001 gives an
    // empty text, but -0.001 still gives "-0.00".
    if (emptyWhenZeroText && d.isZero() && value >= 0)
        return QString();
    return QString::fromLatin1(out.data(), out.size());
}

bool belowTextThreshold(double value)
{
    // NaN and the infinities compare false here, so callers go on to their own test for them.
    return std::fabs(value) < 0.0001;
}

} // namespace

QString generalText(double value)
{
    return format::generalTextOf(value);
}

QString formatFloat(QStringView pattern, double value)
{
    if (!std::isfinite(value))
        return generalText(value);
    return NumberPattern(pattern).format(DecimalDigits::fromDouble(value));
}

QString FormatFloatRound(QStringView pattern, double value)
{
    if (!std::isfinite(value))
        return generalText(value);
    return NumberPattern(pattern).format(DecimalDigits::normalised(value));
}

QString RoundTo4Str(double value)
{
    if (!std::isfinite(value))
        return generalText(value);
    return rounded(value, 4, true).generalText();
}

QString RoundTo4(double value)
{
    if (!std::isfinite(value))
        return generalText(value);
    return rounded(value, 4, false).generalText();
}

double RoundTo2(double value)
{
    if (!std::isfinite(value))
        return value;
    return rounded(value, 2, true).toDouble();
}

double RoundFloatDigits(int decimals, double value)
{
    // Infinities and NaN also give 0 here, whereas RoundTo2 hands them back unchanged.
    if (decimals < 1 || decimals > 8 || !std::isfinite(value))
        return 0;
    return rounded(value, decimals, true).toDouble();
}

QString FloatToStrDec(int decimals, double value)
{
    if (belowTextThreshold(value))
        return QString();
    if (decimals < 1 || !std::isfinite(value))
        return generalText(value);
    return rounded(value, decimals, false).generalText();
}

QString FloatToStrBlank(double value)
{
    if (belowTextThreshold(value))
        return QString();
    static const NumberPattern eightDecimals(u"0.########");
    if (!std::isfinite(value))
        return generalText(value);
    return eightDecimals.format(DecimalDigits::fromDouble(value));
}

qint32 TruncToInt(double value)
{
    // Reading the leading digits of the general text would take "1E-5" as 1
    // and "3E15" as 3: tiny and huge values are answered before that.
    if (!(value >= 0.0001))
        return 0;
    // Normalising first lets 7.999999999999999 read as 8, where a plain cast would give 7.
    const DecimalDigits d = DecimalDigits::normalised(value);
    if (d.integerDigitCount() > 10)
        return 2147483647;
    qint64 whole = 0;
    // Position 0 is the units digit and negative positions lie to its left: 123 has three integer
    // digits, so p runs from -2 to 0. Without integer digits the loop does not run and the result
    // stays 0.
    for (int p = -d.integerDigitCount() + 1; p <= 0; ++p)
        whole = whole * 10 + (d.digitAtDecimal(p) - '0');
    // Ten digits can still exceed the 32-bit range, so the sum is built in 64 bits and capped
    // here.
    return whole > 2147483647 ? 2147483647 : static_cast<qint32>(whole);
}

QString FormatMoneyGrouped(double value)
{
    return groupedText(value, 2, false);
}

QString FormatMoneyGrouped2(double value)
{
    return groupedText(value, 2, true);
}

QString FormatQtyGrouped(double value)
{
    return groupedText(value, 4, true);
}

QString FormatQtyGrouped2(double value)
{
    return groupedText(value, 4, false);
}

} // namespace ledra
