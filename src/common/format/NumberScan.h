#pragma once

#include "common/format/DecimalDigits.h"

#include <QtCore/QString>

namespace ledra::format {

// The number scan shared by the number readers: after leading spaces an
// optional "-", then digits and at most one point; an "E" or "e" is taken
// with the next character when that is "+", "-" or a digit, after which
// digits and a first point may follow again. What was taken is then
// converted exactly into decimal digits.
struct NumberScan {
    enum class Outcome {
        Zero,    // blank, nothing taken after the sign, or the scan began with "E"
        Number,  // `digits` holds the value
        Invalid, // the taken text is no number ("." or "1e+"), or beyond the double range
    };
    Outcome outcome = Outcome::Zero;
    DecimalDigits digits;
    QStringView taken;
};

NumberScan scanNumber(QStringView text);

} // namespace ledra::format
