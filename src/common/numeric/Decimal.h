#pragma once

#include <QtCore/QString>
#include <QtCore/QMetaType>

#include <cstdint>
#include <optional>

namespace ledra {

// Exact decimal number: an integer mantissa and a decimal scale (digits after
// the point). Money, quantities, prices and rates are computed with it so that
// sums do not drift. Intermediates of * and / use 128 bits; every rounding is
// half away from zero. Results that do not fit in 64 bits throw
// std::overflow_error: a silent wrap would corrupt a ledger.
class Decimal {
public:
    static constexpr int kMaxScale = 18;
    static constexpr int kMoneyScale = 4;    // amounts and money
    static constexpr int kQuantityScale = 8; // quantities, prices, exchange and tax rates

    constexpr Decimal() = default;
    // The value units / 10^scale, e.g. Decimal(12345, 2) is 123.45.
    Decimal(std::int64_t units, int scale);
    static Decimal fromInt(std::int64_t value) { return Decimal(value, 0); }
    // Parses "-12.3400", "+5", ".5", "1e3" is refused. Blanks around are allowed.
    static std::optional<Decimal> parse(QStringView text);
    // Nearest decimal of the given scale, half away from zero (for values
    // that arrive as floating point from a client routine).
    static Decimal fromDouble(double value, int scale);

    std::int64_t units() const { return m_units; }
    int scale() const { return m_scale; }
    // The mantissa at another scale, rounded half away from zero: what a
    // column of that scale stores.
    std::int64_t unitsAt(int scale) const;
    Decimal rescaled(int scale) const { return Decimal(unitsAt(scale), scale); }
    // Removes trailing zero digits after the point ("1.5000" -> "1.5").
    Decimal normalized() const;

    double toDouble() const;
    // Plain text with exactly scale() digits after the point, '.' as separator.
    QString toString() const;

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    Decimal operator-() const;
    Decimal abs() const { return isNegative() ? -*this : *this; }

    // + and - keep the larger scale; * keeps the larger scale too (round the
    // exact product there); use multiply()/divide() to choose the scale.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator*(const Decimal& other) const { return multiply(other, std::max(m_scale, other.m_scale)); }
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal multiply(const Decimal& other, int resultScale) const;
    // Throws std::domain_error on a zero divisor.
    Decimal divide(const Decimal& other, int resultScale) const;
    // a * b / c as one 128-bit operation, rounded once (half away from zero)
    // to resultScale: a share q * T / Q without the error of two roundings.
    // Throws std::domain_error on a zero divisor, std::overflow_error when
    // the result does not fit.
    static Decimal mulDiv(const Decimal& a, const Decimal& b, const Decimal& c, int resultScale);

    int compare(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return compare(other) == 0; }
    bool operator!=(const Decimal& other) const { return compare(other) != 0; }
    bool operator<(const Decimal& other) const { return compare(other) < 0; }
    bool operator<=(const Decimal& other) const { return compare(other) <= 0; }
    bool operator>(const Decimal& other) const { return compare(other) > 0; }
    bool operator>=(const Decimal& other) const { return compare(other) >= 0; }

private:
    std::int64_t m_units = 0;
    int m_scale = 0;
};

} // namespace ledra

Q_DECLARE_METATYPE(ledra::Decimal)
