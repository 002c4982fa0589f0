#pragma once

#include "common/numeric/Decimal.h"

#include <QtCore/QVariant>

namespace ledra {

// A result or grid cell as an exact decimal at the scale (rounded half away
// from zero): a decimal of the packet, an integer or a number text as it
// is, a floating-point value at its nearest decimal; empty, null or a text
// that is no number is 0. Figures a window adds or compares are read this
// way, never summed as doubles.
Decimal decimalOfCell(const QVariant& cell, int scale);
// Whether a figure held as a double (a sum of cells) is zero as money, at 4
// decimals: 0.1 + 0.2 - 0.3 is, though the double is 5.55e-17. What a window
// divides by is tested this way, never with == 0.
bool isZeroAmount(double value);

} // namespace ledra
