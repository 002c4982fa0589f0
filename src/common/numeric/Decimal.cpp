#include "common/numeric/Decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ledra {
namespace {

using Int128 = __int128;

// 10^0 .. 10^38, the powers the scales of two decimals and their products need.
constexpr std::array<Int128, 39> kPowersOfTen = [] {
    std::array<Int128, 39> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

constexpr Int128 pow10(int n)
{
    return kPowersOfTen[std::size_t(n)];
}

std::int64_t narrow(Int128 v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        throw std::overflow_error("decimal value out of range");
    return static_cast<std::int64_t>(v);
}

// a / b rounded half away from zero.
Int128 divRound(Int128 a, Int128 b)
{
    // In 64 bits where both fit (nearly always): a division of 128 bits
    // costs several times as much.
    constexpr Int128 kMax = std::numeric_limits<std::int64_t>::max();
    if (a <= kMax && a >= -kMax && b > 0 && b <= kMax) {
        const auto a64 = std::int64_t(a), b64 = std::int64_t(b);
        std::int64_t q = a64 / b64;
        std::int64_t r = a64 % b64;
        if (r < 0)
            r = -r;
        if (r >= b64 - r)
            q += (a64 < 0) ? -1 : 1;
        return q;
    }
    if (b < 0) {
        a = -a;
        b = -b;
    }
    Int128 q = a / b;
    Int128 r = a % b;
    if (r < 0)
        r = -r;
    if (2 * r >= b)
        q += (a < 0) ? -1 : 1;
    return q;
}

Int128 rescale(Int128 units, int from, int to)
{
    if (to >= from)
        return units * pow10(to - from);
    return divRound(units, pow10(from - to));
}

int checkedScale(int scale)
{
    if (scale < 0 || scale > Decimal::kMaxScale)
        throw std::invalid_argument("decimal scale out of range");
    return scale;
}

// Whether the double lies exactly halfway between two numbers of 15
// significant digits. Its exact value is m * 2^-k with m odd, which has k
// decimals and ends in 5; it is a tie when m * 5^k has exactly 16 digits
// (more than 22 halvings give at least 17).
bool halfwayAtFifteenDigits(double value)
{
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    auto m = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    int k = 53 - exponent;
    while (k > 0 && m % 2 == 0) {
        m /= 2;
        --k;
    }
    if (k <= 0 || k > 22)
        return false;
    Int128 digits = m;
    for (int i = 0; i < k; ++i)
        digits *= 5;
    return digits >= pow10(15) && digits < pow10(16);
}

// The value rounded to 15 significant digits without building a text, where
// that gives the same digits as the text route: std::to_chars rounds
// correctly as the text conversion does; only an exact tie (broken to even
// here, upwards there) and values written with an exponent are left to it.
std::optional<Decimal> fifteenDigits(double value)
{
    if (halfwayAtFifteenDigits(value))
        return std::nullopt;
    char buffer[40];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (error != std::errc())
        return std::nullopt;
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::int64_t units = 0;
    int decimals = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9' || units > std::numeric_limits<std::int64_t>::max() / 10 - 10)
            return std::nullopt; // an exponent, or more than fits
        units = units * 10 + (*p - '0');
        if (point)
            ++decimals;
    }
    if (decimals > Decimal::kMaxScale)
        return std::nullopt;
    return Decimal(negative ? -units : units, decimals);
}

} // namespace

Decimal::Decimal(std::int64_t units, int scale)
    : m_units(units)
    , m_scale(checkedScale(scale))
{
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    Int128 units = 0;
    int scale = 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digits = true;
        if (point) {
            if (scale == kMaxScale) // more digits than we keep: round the rest away
                continue;
            ++scale;
        }
        units = units * 10 + (c.unicode() - u'0');
        if (units > pow10(30))
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    // Round on the first dropped digit when the text had more than kMaxScale decimals.
    const qsizetype dot = text.indexOf(u'.');
    if (dot >= 0 && text.size() - dot - 1 > kMaxScale && text[dot + 1 + kMaxScale] >= u'5')
        units += 1;
    try {
        return Decimal(narrow(negative ? -units : units), scale);
    } catch (const std::overflow_error&) {
        return std::nullopt;
    }
}

namespace {

// A fraction, or a whole number that does not fit the scale: away from the
// common path, so that a whole number (most quantities, prices and every
// zero) costs no frame of text buffers.
Q_NEVER_INLINE Decimal fractionFromDouble(double value, int scale)
{
    // Through 15 significant digits first, as the client's number routines
    // do, so that 1.005 (stored as 1.00499999...) rounds to 1.01.
    if (const std::optional<Decimal> d = fifteenDigits(value))
        return d->rescaled(scale);
    QString text = QString::number(value, 'g', 15);
    if (text.contains(u'e')) // tiny values: 'g' switches to an exponent
        text = QString::number(value, 'f', Decimal::kMaxScale);
    const auto exact = Decimal::parse(text);
    if (!exact)
        throw std::overflow_error("decimal value out of range");
    return exact->rescaled(scale);
}

} // namespace

Decimal Decimal::fromDouble(double value, int scale)
{
    checkedScale(scale);
    if (!std::isfinite(value) || std::fabs(value) > 9.2e18)
        throw std::overflow_error("decimal value out of range");
    // A whole number below 10^15 reads the same through its 15 significant
    // digits: no text needed (most quantities, prices and every zero).
    // (The product in 64 bits, checked; the lowest 64-bit value is no mantissa.)
    if (std::fabs(value) < 1e15) {
        const auto whole = static_cast<std::int64_t>(value);
        std::int64_t units = 0;
        if (double(whole) == value && !__builtin_mul_overflow(whole, std::int64_t(pow10(scale)), &units)
            && units != std::numeric_limits<std::int64_t>::min())
            return Decimal(units, scale);
    }
    return fractionFromDouble(value, scale);
}

std::int64_t Decimal::unitsAt(int scale) const
{
    return narrow(rescale(m_units, m_scale, checkedScale(scale)));
}

Decimal Decimal::normalized() const
{
    std::int64_t u = m_units;
    int s = m_scale;
    while (s > 0 && u % 10 == 0) {
        u /= 10;
        --s;
    }
    return Decimal(u, s);
}

double Decimal::toDouble() const
{
    return static_cast<double>(static_cast<long double>(m_units) / static_cast<long double>(pow10(m_scale)));
}

QString Decimal::toString() const
{
    const bool negative = m_units < 0;
    // Via unsigned so that INT64_MIN prints correctly.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(m_units) : static_cast<std::uint64_t>(m_units);
    QString digits = QString::number(magnitude);
    if (m_scale > 0) {
        if (digits.size() <= m_scale)
            digits.prepend(QString(m_scale - digits.size() + 1, u'0'));
        digits.insert(digits.size() - m_scale, u'.');
    }
    if (negative)
        digits.prepend(u'-');
    return digits;
}

Decimal Decimal::operator-() const
{
    return Decimal(narrow(-static_cast<Int128>(m_units)), m_scale);
}

Decimal Decimal::operator+(const Decimal& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    return Decimal(narrow(rescale(m_units, m_scale, s) + rescale(other.m_units, other.m_scale, s)), s);
}

Decimal Decimal::operator-(const Decimal& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    return Decimal(narrow(rescale(m_units, m_scale, s) - rescale(other.m_units, other.m_scale, s)), s);
}

Decimal Decimal::multiply(const Decimal& other, int resultScale) const
{
    checkedScale(resultScale);
    const Int128 product = static_cast<Int128>(m_units) * other.m_units; // scale m_scale + other.m_scale
    return Decimal(narrow(rescale(product, m_scale + other.m_scale, resultScale)), resultScale);
}

Decimal Decimal::divide(const Decimal& other, int resultScale) const
{
    checkedScale(resultScale);
    if (other.m_units == 0)
        throw std::domain_error("division by zero");
    // a/10^sa / (b/10^sb) * 10^r = a * 10^(sb + r - sa) / b
    const int shift = other.m_scale + resultScale - m_scale;
    Int128 numerator = m_units;
    Int128 denominator = other.m_units;
    if (shift >= 0)
        numerator *= pow10(shift);
    else
        denominator *= pow10(-shift);
    return Decimal(narrow(divRound(numerator, denominator)), resultScale);
}

Decimal Decimal::mulDiv(const Decimal& a, const Decimal& b, const Decimal& c, int resultScale)
{
    checkedScale(resultScale);
    if (c.m_units == 0)
        throw std::domain_error("division by zero");
    // a*b at scale sa + sb; / c (scale sc) at scale r: a*b * 10^(sc + r - sa - sb) / c
    Int128 numerator = static_cast<Int128>(a.m_units) * b.m_units;
    Int128 denominator = c.m_units;
    const int shift = c.m_scale + resultScale - a.m_scale - b.m_scale;
    if (shift >= 0) {
        const Int128 factor = pow10(shift);
        constexpr Int128 limit = Int128(1) << 125;
        if ((numerator > 0 ? numerator : -numerator) > limit / factor)
            throw std::overflow_error("decimal overflow");
        numerator *= factor;
    } else {
        denominator *= pow10(-shift);
    }
    return Decimal(narrow(divRound(numerator, denominator)), resultScale);
}

int Decimal::compare(const Decimal& other) const
{
    const int s = std::max(m_scale, other.m_scale);
    const Int128 a = rescale(m_units, m_scale, s);
    const Int128 b = rescale(other.m_units, other.m_scale, s);
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace ledra
