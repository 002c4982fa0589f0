#pragma once

// Number texts of the formula language: fixed-point money with four
// decimals for formula arithmetic, general floating-point text for the
// functions and the file reader.

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace ledra::report {

// Units of 1/10000. A decimal text with an optional sign, point and
// exponent, rounded to four decimals half to even; nothing for any other
// text or a value beyond the money range.
std::optional<std::int64_t> parseMoney(QStringView text);
// The shortest text with up to four decimals: "3.5", "-2", "0".
QString formatMoney(std::int64_t units);
// Product and quotient rounded to four decimals, half to even; nothing on
// overflow (and for the quotient on a zero divisor).
std::optional<std::int64_t> multiplyMoney(std::int64_t a, std::int64_t b);
std::optional<std::int64_t> divideMoney(std::int64_t a, std::int64_t b);

// General floating-point text with 15 significant digits ("1E15", "0.5").
QString generalFloatText(double value);
// The number a text holds, 0 when it holds none.
double lenientFloat(const QString& text);

} // namespace ledra::report
