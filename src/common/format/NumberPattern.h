#pragma once

#include "common/format/DecimalDigits.h"

#include <QtCore/QString>

namespace ledra::format {

// A number-format pattern in the platform's notation, as the number routines
// use it: "0" a digit always shown, "#" a digit shown when significant, the
// first "." the decimal point, "," anywhere in front of the point turns on
// groups of three; texts in single or double quotes and every other character
// are copied as they stand (those in front of the first digit before the
// number, the others after it). Only the first section (up to ";") is used;
// exponent formats are not supported (their letters are copied). An empty
// pattern means the general text.
class NumberPattern {
public:
    explicit NumberPattern(QStringView pattern);

    // Decimals at which a value is rounded before it is shown.
    int decimals() const { return m_maxDecimals; }
    bool isGeneral() const { return m_general; }

    // Rounds the digits at decimals() (half away from zero) and writes them.
    // A value that rounds to zero is written without a sign.
    QString format(DecimalDigits digits) const;

private:
    QString m_prefix;
    QString m_suffix;
    int m_minIntegerDigits = 0;
    int m_maxDecimals = 0;
    int m_minDecimals = 0;
    bool m_grouped = false;
    bool m_general = false;
};

} // namespace ledra::format
