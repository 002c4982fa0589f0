#include "common/format/DecimalDigits.h"

#include <QtCore/QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>

namespace ledra::format {

namespace {

// Reads to_chars' scientific text "-d.ddde-XX" into d.
void readScientific(DecimalDigits& d, const char* p, const char* end)
{
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits[d.count++] = *p++;
    if (*p == '.')
        ++p;
    while (*p != 'e')
        d.digits[d.count++] = *p++;
    ++p;
    int exp = 0;
    std::from_chars(*p == '+' ? p + 1 : p, end, exp);
    d.exponent = exp + 1;
    d.trim();
}

} // namespace

DecimalDigits DecimalDigits::expansionOf(double value)
{
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value))
        return d;
    // "-d.ddddddddddddddddde-XXX": 18 significant digits, correctly rounded.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kExpansionDigits - 1);
    readScientific(d, buf, res.ptr);
    return d;
}

DecimalDigits DecimalDigits::fromDouble(double value)
{
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value))
        return d;
    // Below the normal range doubles are too sparse for a 15-digit text to
    // tell them apart: only the expansion serves there.
    if (std::fabs(value) < std::numeric_limits<double>::min())
        return expansionOf(value);
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    readScientific(d, buf, res.ptr);
    if (d.count > kGeneralDigits)
        return expansionOf(value);
    d.shortest = true;
    d.source = value;
    return d;
}

DecimalDigits DecimalDigits::normalised(double value)
{
    DecimalDigits d = fromDouble(value);
    d.roundToSignificant(kGeneralDigits);
    return d; // the 15-digit decimal itself is the value from here on
}

void DecimalDigits::trim()
{
    while (count > 0 && digits[count - 1] == '0')
        --count;
    if (count == 0)
        exponent = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
static void roundAt(DecimalDigits& d, int keep)
{
    if (keep >= d.count)
        return;
    if (keep < 0) {
        d.count = 0;
        d.exponent = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.count = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // every kept digit carried (or none was kept): the value becomes 10^exponent
            d.digits[0] = '1';
            d.count = 1;
            ++d.exponent;
        }
    }
    d.trim();
}

// The shortest text rounds like the expansion unless it ends on the very 5
// that decides (2.675 is 2.67499999999999982 as a double), or more digits
// are kept than it can vouch for.
bool DecimalDigits::expansionDecides(int keep) const
{
    const bool tie = keep == count - 1 && digits[keep] == '5';
    const bool beyond = keep >= count && keep > kGeneralDigits;
    return shortest && (tie || beyond);
}

void DecimalDigits::roundToSignificant(int n)
{
    if (expansionDecides(n))
        *this = expansionOf(source);
    roundAt(*this, n);
    shortest = false; // rounded: the digits are the value now
}

void DecimalDigits::roundToDecimals(int n)
{
    if (count == 0)
        return;
    if (expansionDecides(exponent + n))
        *this = expansionOf(source); // its exponent can differ: 1E23 is 9.99999999999999992E22
    roundAt(*this, exponent + n);
    shortest = false;
}

double DecimalDigits::toDouble() const
{
    if (count == 0)
        return negative ? -0.0 : 0.0;
    if (exponent > 400)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (exponent < -400)
        return negative ? -0.0 : 0.0;
    char buf[kCapacity + 16];
    char* p = buf;
    if (negative)
        *p++ = '-';
    *p++ = '.';
    for (int i = 0; i < count; ++i)
        *p++ = digits[i];
    *p++ = 'e';
    p = std::to_chars(p, buf + sizeof buf, exponent).ptr;
    double value = 0;
    const auto res = std::from_chars(buf, p, value);
    if (res.ec == std::errc::result_out_of_range) {
        const double big = exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -big : big;
    }
    return value;
}

QString DecimalDigits::generalText() const
{
    DecimalDigits d = *this;
    d.roundToSignificant(kGeneralDigits);
    if (d.count == 0)
        return QStringLiteral("0");
    QVarLengthArray<char, 48> out;
    if (d.negative)
        out.append('-');
    if (d.exponent > kGeneralDigits || d.exponent < -3) {
        out.append(d.digits[0]);
        if (d.count > 1) {
            out.append('.');
            out.append(d.digits + 1, d.count - 1);
        }
        out.append('E');
        char buf[8];
        const char* end = std::to_chars(buf, buf + sizeof buf, d.exponent - 1).ptr;
        out.append(buf, end - buf);
    } else if (d.exponent <= 0) {
        out.append('0');
        out.append('.');
        for (int i = d.exponent; i < 0; ++i)
            out.append('0');
        out.append(d.digits, d.count);
    } else {
        for (int i = 0; i < d.exponent; ++i)
            out.append(i < d.count ? d.digits[i] : '0');
        if (d.count > d.exponent) {
            out.append('.');
            out.append(d.digits + d.exponent, d.count - d.exponent);
        }
    }
    return QString::fromLatin1(out.data(), out.size());
}

QString generalTextOf(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return DecimalDigits::normalised(value).generalText();
}

} // namespace ledra::format
