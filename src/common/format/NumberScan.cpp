/*
 * Finds the number at the start of a text and converts it in two passes. scanNumber first takes
 * characters by a loose rule, then convert checks the taken part strictly and fills the decimal
 * digits. The loose pass may therefore take more than a valid number, and the outcome becomes
 * Invalid instead of a shorter number being read.
 */
#include "common/format/NumberScan.h"

#include <cmath>

namespace ledra::format {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isE(QChar c)
{
    return c == u'e' || c == u'E';
}

// Strict conversion of the taken text: [-] digits [. digits] [E [+-] digits],
// at least one mantissa digit, nothing else.
bool convert(QStringView s, DecimalDigits& d)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    d = DecimalDigits();
    if (i < n && s[i] == u'-') {
        d.negative = true;
        ++i;
    }
    int integerDigits = 0; // mantissa digits in front of the point
    int mantissaDigits = 0;
    int droppedLeading = 0;
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (isDigit(c)) {
            ++mantissaDigits;
            if (!point)
                ++integerDigits;
            // Leading zeros are counted but not stored. Digits beyond the capacity are dropped,
            // yet those in front of the point still count in integerDigits, so the magnitude stays
            // right.
            if (d.count == 0 && c == u'0')
                ++droppedLeading;
            else if (d.count < DecimalDigits::kCapacity)
                d.digits[d.count++] = char(c.unicode());
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    long long exp = 0;
    if (i < n) {
        if (!isE(s[i]))
            return false;
        ++i;
        bool negativeExp = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            negativeExp = s[i] == u'-';
            ++i;
        }
        if (i == n)
            return false;
        for (; i < n; ++i) {
            if (!isDigit(s[i]))
                return false;
            // The cap keeps the exponent below 10000000, so a long run of digits cannot overflow
            // and the cast to int holds.
            if (exp < 1000000)
                exp = exp * 10 + (s[i].unicode() - '0');
        }
        if (negativeExp)
            exp = -exp;
    }
    // The digits read as a fraction "0.ddd" times ten to the exponent: "0.05" has one integer
    // digit and two dropped zeros, giving digit 5 with exponent -1.
    d.exponent = integerDigits - droppedLeading + int(exp);
    d.trim();
    return true;
}

} // namespace

NumberScan scanNumber(QStringView text)
{
    NumberScan scan;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    const qsizetype start = i;
    if (i < n && text[i] == u'-')
        ++i;
    const qsizetype body = i;
    bool point = false;
    while (i < n) {
        const QChar c = text[i];
        if (isDigit(c)) {
            ++i;
        } else if (c == u'.') {
            if (point)
                break;
            point = true;
            ++i;
        } else if (isE(c) && i + 1 < n && (text[i + 1] == u'+' || text[i + 1] == u'-' || isDigit(text[i + 1]))) {
            // An exponent can be taken more than once: "1e5e3" is taken whole and then refused by
            // convert.
            i += 2;
        } else {
            break;
        }
    }
    // The first test also guards the index, since `start` may equal the text's length. "e5" counts
    // as zero, while "-e5" goes on and becomes Invalid.
    if (i == body || isE(text[start]))
        return scan;
    // This is a view into the caller's text, so it is valid only as long as that text lives.
    scan.taken = text.mid(start, i - start);
    if (!convert(scan.taken, scan.digits)) {
        scan.outcome = NumberScan::Outcome::Invalid;
        return scan;
    }
    // The platform reads into its 18-digit type: beyond that the digits round.
    scan.digits.roundToSignificant(DecimalDigits::kExpansionDigits);
    // A magnitude that a double cannot hold is no number for the client.
    if (scan.digits.exponent > 309 || (scan.digits.exponent == 309 && !std::isfinite(scan.digits.toDouble()))) {
        // Exponent 309 covers 1E308 up to 1E309, and the largest double, about 1.8E308, lies in
        // between, so only there does the conversion itself decide.
        scan.outcome = NumberScan::Outcome::Invalid;
        return scan;
    }
    scan.outcome = NumberScan::Outcome::Number;
    return scan;
}

} // namespace ledra::format
