#pragma once

#include <QtCore/QDate>
#include <QtCore/QStringView>

namespace ledra {

// The date of a text in the usual "yyyy-MM-dd" form (ten characters, digits
// and two dashes), read by hand: Qt's format parser costs some 15,000
// instructions a call and every bill row carries a date. Any other text
// gives an invalid date; callers that accept other spellings fall back to
// QDate::fromString for it.
inline QDate usualIsoDate(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    auto digits = [&](int from, int n) {
        int v = 0;
        for (int k = from; k < from + n; ++k) {
            const char16_t c = text[k].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (y <= 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d))
        return {};
    return QDate(y, m, d);
}

} // namespace ledra
