/*
 * Parses a pattern once into a prefix, a suffix, digit counts and flags, which format then applies
 * to any number of values. The constructor walks the characters up to the first ";", and text goes
 * to the prefix until a placeholder or the point is met, to the suffix afterwards.
 */
#include "common/format/NumberPattern.h"

#include <QtCore/QVarLengthArray>

namespace ledra::format {

NumberPattern::NumberPattern(QStringView pattern)
{
    if (pattern.isEmpty()) {
        m_general = true;
        return;
    }
    bool numberSeen = false; // a placeholder or the point was met
    bool afterPoint = false;
    bool zeroSeen = false;
    int integerPlaceholders = 0;
    int zeroRun = 0; // integer placeholders from the first "0" on
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u';')
            break;
        if (c == u'\'' || c == u'"') {
            // A quote that is never closed takes the rest of the pattern as text.
            qsizetype end = pattern.indexOf(c, i + 1);
            if (end < 0)
                end = pattern.size();
            (numberSeen ? m_suffix : m_prefix) += pattern.mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (c == u'0' || c == u'#') {
            numberSeen = true;
            if (afterPoint) {
                ++m_maxDecimals;
                // The last "0" after the point sets the minimum, so "0.0#0#" always shows three
                // decimals and at most four.
                if (c == u'0')
                    m_minDecimals = m_maxDecimals;
            } else {
                ++integerPlaceholders;
                if (c == u'0')
                    zeroSeen = true;
                // A "#" behind the first "0" counts as well: "#0##" asks for at least three
                // integer digits.
                if (zeroSeen)
                    ++zeroRun;
            }
            continue;
        }
        if (c == u'.' && !afterPoint) {
            numberSeen = true;
            afterPoint = true;
            continue;
        }
        if (c == u',' && !afterPoint) {
            m_grouped = true;
            continue;
        }
        (numberSeen ? m_suffix : m_prefix) += c;
    }
    m_minIntegerDigits = zeroRun;
}

QString NumberPattern::format(DecimalDigits digits) const
{
    if (m_general)
        return digits.generalText();
    // Rounding must come before the sign test, otherwise -0.001 under "0.00" would be written with
    // a "-".
    digits.roundToDecimals(m_maxDecimals);
    QVarLengthArray<char, 64> number;
    if (digits.negative && !digits.isZero())
        number.append('-');
    const qsizetype signLength = number.size();
    appendIntegerPart(number, digits, m_grouped, m_minIntegerDigits);
    int shown = m_maxDecimals;
    // Optional zeros are dropped from the right: 2.5 under "0.0##" goes from three decimals to one
    // and gives "2.5".
    while (shown > m_minDecimals && digits.digitAtDecimal(shown) == '0')
        --shown;
    if (shown > 0) {
        number.append('.');
        for (int p = 1; p <= shown; ++p)
            number.append(digits.digitAtDecimal(p));
    }
    if (m_prefix.isEmpty() && m_suffix.isEmpty())
        return QString::fromLatin1(number.data(), number.size());
    // the sign goes in front of the copied text
    QString text = QString::fromLatin1(number.data(), signLength);
    text += m_prefix;
    text += QLatin1String(number.data() + signLength, number.size() - signLength);
    text += m_suffix;
    return text;
}

} // namespace ledra::format
