#include "common/format/DecimalDigits.h"

#include <QtCore/QVarLengthArray>

#include <charconv>
#include <cmath>
#include <limits>

namespace ledra::format {

DecimalDigits DecimalDigits::fromDouble(double value)
{
    DecimalDigits d;
    if (value == 0 || !std::isfinite(value))
        return d;
    // "-d.ddddddddddddddddde-XXX": 18 significant digits, correctly rounded.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   kExpansionDigits - 1);
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits[d.count++] = *p++;
    ++p;  // the point
    while (*p != 'e')
        d.digits[d.count++] = *p++;
    ++p;
    int exp = 0;
    std::from_chars(*p == '+' ? p + 1 : p, res.ptr, exp);
    d.exponent = exp + 1;
    d.trim();
    return d;
}

DecimalDigits DecimalDigits::normalised(double value)
{
    DecimalDigits d = fromDouble(value);
    d.roundToSignificant(kGeneralDigits);
    return d;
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

void DecimalDigits::roundToSignificant(int n)
{
    roundAt(*this, n);
}

void DecimalDigits::roundToDecimals(int n)
{
    if (count == 0)
        return;
    roundAt(*this, exponent + n);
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
