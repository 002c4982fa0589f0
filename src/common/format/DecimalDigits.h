#pragma once

#include <QtCore/QString>

namespace ledra::format {

// A finite decimal number held as its significant digits, the working form of
// the number routines: value = (negative ? -1 : 1) * 0.d1d2...dn * 10^exponent.
// A double enters through its 18-digit decimal expansion (fromDouble) and every
// rounding works on the digits, half away from zero, so 0.125 at two decimals
// is 0.13 and a value whose double lies just below a half stays below it.
struct DecimalDigits {
    static constexpr int kCapacity = 40; // digits beyond this are dropped (never reached by rounding)
    static constexpr int kExpansionDigits = 18;
    static constexpr int kGeneralDigits = 15;

    bool negative = false;
    int count = 0;    // significant digits held, no leading or trailing zeros; 0 is the value zero
    int exponent = 0; // decimal exponent of the point in front of the first digit
    char digits[kCapacity] = {};
    // Set by fromDouble when the digits are the double's shortest text (see
    // there); rounding then goes back to the full expansion of `source` in
    // the few cases where the two could round apart.
    bool shortest = false;
    double source = 0;

    bool isZero() const { return count == 0; }

    // The double's decimal expansion to 18 significant digits, as far as any
    // rounding can tell: the digits held are the shortest text that reads
    // back as the same double whenever that has at most 15 digits (typed
    // amounts and prices, much cheaper to find), else the expansion itself.
    // Both round alike at every position except on an exact tie of the
    // shortest text and beyond 15 significant digits, where rounding takes
    // the expansion. The value must be finite.
    static DecimalDigits fromDouble(double value);
    // The 18-digit expansion itself.
    static DecimalDigits expansionOf(double value);
    // The normalised value: the expansion rounded to the 15 significant digits
    // of the general text (what reading the general text back holds).
    static DecimalDigits normalised(double value);

    // Rounds half away from zero, keeping at most n significant digits.
    void roundToSignificant(int n);
    // Rounds half away from zero at the n-th decimal (n >= 0).
    void roundToDecimals(int n);

    // The nearest double; +-infinity when the magnitude is beyond the double range.
    double toDouble() const;

    // The general text: at most 15 significant digits (the digits are rounded
    // there first), fixed notation for magnitudes from 0.0001 below 10^15,
    // else exponent notation with "E" and no plus sign ("1E15", "1.5E-5").
    QString generalText() const;

    // The digit at decimal position p: p = 1 is the first decimal, p = 0 the
    // units, p = -1 the tens and so on; '0' outside the held digits.
    char digitAtDecimal(int p) const
    {
        const int index = exponent + p - 1;
        return index >= 0 && index < count ? digits[index] : '0';
    }
    // Digits in front of the point (0 when the magnitude is below 1).
    int integerDigitCount() const { return count == 0 || exponent < 0 ? 0 : exponent; }

    // Removes trailing zero digits (and makes a digit-less value zero).
    void trim();

private:
    bool expansionDecides(int keep) const;
};

// The general text of a double: "NAN", "INF" and "-INF" for the values that
// have no digits, else DecimalDigits::normalised(value).generalText().
QString generalTextOf(double value);

// Text of the integer part of `d` (the sign is not written), padded with
// leading zeros to `minDigits` digits and, when `grouped`, cut into groups of
// three from the right joined by ','. Empty when the integer part is 0 and
// minDigits is 0.
template <typename Buffer> void appendIntegerPart(Buffer& out, const DecimalDigits& d, bool grouped, int minDigits)
{
    const int digitCount = d.integerDigitCount();
    const int total = digitCount > minDigits ? digitCount : minDigits;
    for (int i = 0; i < total; ++i) {
        if (grouped && i > 0 && (total - i) % 3 == 0)
            out.append(',');
        // position -k is the digit of 10^k
        out.append(d.digitAtDecimal(i - total + 1));
    }
}

} // namespace ledra::format
