/*
 * Converts between number texts and values for formula arithmetic. Money is held as 64-bit counts
 * of 1/10000, so sums of it are exact; products, quotients and range checks go through 128-bit
 * integers before they are narrowed again. Texts that are no number and results out of range come
 * back as an empty optional, which the caller has to test. The floating-point pair at the end is
 * separate and gives 0 instead of a failure.
 */
#include "report/engine/formula/NumberText.h"

#include <cmath>
#include <limits>

namespace ledra::report {

namespace {

using Wide = __int128;
constexpr std::int64_t kScale = 10000;

bool fits(Wide v)
{
    return v >= Wide(std::numeric_limits<std::int64_t>::min()) && v <= Wide(std::numeric_limits<std::int64_t>::max());
}

// n / d rounded half to even (d > 0).
Wide divideEven(Wide n, Wide d)
{
    // Division truncates toward zero, so the correction moves away from zero by the sign of n; q
    // can't supply that sign, as it may be 0. For -15000 / 10000, q is -1 with a remainder of
    // exactly half, and because -1 is odd the result is -2.
    Wide q = n / d;
    Wide r = n % d;
    if (r < 0) {
        r = -r;
    }
    const Wide twice = 2 * r;
    if (twice > d || (twice == d && (q % 2 != 0)))
        q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

std::optional<std::int64_t> parseMoney(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    QString digits;
    int fraction = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            digits += c;
            if (point)
                ++fraction;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // Digits on one side of the point are enough: ".5" and "5." pass, while a lone sign or point
    // does not.
    if (digits.isEmpty())
        return std::nullopt;
    int exponent = 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
            expNegative = t[i++] == u'-';
        const qsizetype start = i;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            exponent = exponent * 10 + (t[i].unicode() - u'0');
            // The limit keeps the int from overflowing on a long exponent and applies before the
            // sign, so 1e-500 gives nothing as well.
            if (exponent > 400)
                return std::nullopt;
        }
        if (i == start)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != t.size())
        return std::nullopt;
    // Leading zeros would count toward keep below and make a small number look too long.
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    const int shift = exponent - fraction + 4; // the value times 10^4 is digits * 10^shift
    // keep is the number of digits in the result. "3.5" has digits 35 and shift 3, so keep is 5
    // and 35 grows to 35000; "1.23456" also has keep 5, giving 12345, and the dropped 6 rounds it
    // to 12346.
    const qsizetype keep = digits.size() + shift;
    // The largest 64-bit value has 19 digits, so a longer one can't fit; only zero is exempt, as
    // in "0e30".
    if (keep > 19)
        return digits == QLatin1String("0") ? std::optional<std::int64_t>(0) : std::nullopt;
    Wide whole = 0;
    for (qsizetype k = 0; k < std::min<qsizetype>(keep, digits.size()); ++k)
        whole = whole * 10 + (digits[k].unicode() - u'0');
    for (qsizetype k = digits.size(); k < keep; ++k)
        whole *= 10;
    if (keep >= 0 && keep < digits.size()) {
        // Round the dropped digits half to even; fewer kept digits than none
        // leave less than half a unit.
        const int first = digits[keep].unicode() - u'0';
        bool restNonZero = false;
        for (qsizetype k = keep + 1; k < digits.size(); ++k)
            restNonZero = restNonZero || digits[k] != u'0';
        if (first > 5 || (first == 5 && (restNonZero || whole % 2 != 0)))
            whole += 1;
    }
    if (negative)
        whole = -whole;
    if (!fits(whole))
        return std::nullopt;
    return std::int64_t(whole);
}

QString formatMoney(std::int64_t units)
{
    const bool negative = units < 0;
    // Widened before negation because the lowest 64-bit value has no positive counterpart.
    const Wide magnitude = negative ? -Wide(units) : Wide(units);
    QString text = QString::number(std::uint64_t(magnitude / kScale));
    std::int64_t fraction = std::int64_t(magnitude % kScale);
    if (fraction != 0) {
        // Padding keeps the place of the digits: 30500 leaves a fraction of 500, which becomes
        // 0500 and then 05, giving 3.05.
        QString f = QString::number(fraction).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return negative && magnitude != 0 ? QLatin1Char('-') + text : text;
}

std::optional<std::int64_t> multiplyMoney(std::int64_t a, std::int64_t b)
{
    // The product carries the scale twice, so one is divided out: 1.5 * 2 is 15000 * 20000 / 10000
    // = 30000.
    const Wide r = divideEven(Wide(a) * b, kScale);
    if (!fits(r))
        return std::nullopt;
    return std::int64_t(r);
}

std::optional<std::int64_t> divideMoney(std::int64_t a, std::int64_t b)
{
    if (b == 0)
        return std::nullopt;
    // Scaling before the division keeps four decimals: 1 / 3 becomes 100000000 / 30000, or 3333
    // units.
    Wide n = Wide(a) * kScale;
    Wide d = b;
    // divideEven needs a positive divisor, so the sign moves to the numerator.
    if (d < 0) {
        d = -d;
        n = -n;
    }
    const Wide r = divideEven(n, d);
    if (!fits(r))
        return std::nullopt;
    return std::int64_t(r);
}

QString generalFloatText(double v)
{
    // Negative zero also compares equal to 0, so no "-0" is shown.
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    const qsizetype e = s.indexOf(u'e');
    if (e >= 0) { // 1e+15 -> 1E15, 1e-05 -> 1E-5
        QString exp = s.mid(e + 1);
        const bool negative = exp.startsWith(u'-');
        if (exp.startsWith(u'-') || exp.startsWith(u'+'))
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp.remove(0, 1);
        s = s.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exp;
    }
    return s;
}

double lenientFloat(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    for (const QChar c : t)
        if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

} // namespace ledra::report
