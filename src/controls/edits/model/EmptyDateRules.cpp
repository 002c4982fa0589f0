/*
 * Supplies the position, mask and text rules that the date field applies to its edit. The spans
 * assume the ten-character form made by emptyDateMask, so mask and spans must change together.
 */
#include "controls/edits/model/EmptyDateRules.h"

#include "common/format/DateText.h"

namespace ledra::controls {

TextSpan datePartSpan(DatePart part)
{
    switch (part) {
    case DatePart::Year:
        return {0, 4};
    case DatePart::Month:
        return {5, 2};
    case DatePart::Day:
        break;
    }
    return {8, 2};
}

DatePart nextDatePart(DatePart part)
{
    switch (part) {
    case DatePart::Day:
        return DatePart::Year;
    case DatePart::Year:
        return DatePart::Month;
    case DatePart::Month:
        break;
    }
    return DatePart::Day;
}

TextSpan DatePartCycle::enter()
{
    m_part = DatePart::Day;
    return datePartSpan(m_part);
}

std::optional<TextSpan> DatePartCycle::next(qsizetype textLength)
{
    // The part advances even when its span is refused. With seven characters, the step from month
    // to day selects nothing, and the next one goes on to the year.
    m_part = nextDatePart(m_part);
    const TextSpan span = datePartSpan(m_part);
    if (textLength < span.end())
        return std::nullopt;
    return span;
}

QString emptyDateMask(QChar separator)
{
    // Each separator escaped, so that no separator is read as a mask letter.
    const QString sep = QStringLiteral("\\") + separator;
    // For "-" this gives 9999\-99\-99;_ where the character after the semicolon is the blank that
    // emptyDateTextOf replaces.
    return QStringLiteral("9999") + sep + QStringLiteral("99") + sep + QStringLiteral("99;_");
}

QString emptyDateTextOf(QStringView shown)
{
    QString text = shown.toString();
    // One character for one, so the positions stay valid.
    text.replace(u'_', u' ');
    return text;
}

QString emptyDateStr(QStringView text)
{
    // An empty field still shows its separators, so only a digit proves that something was
    // entered.
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            return text.toString();
    }
    return QString();
}

QString emptyDateTextAfterLeave(QStringView text)
{
    return IsDateStrInvalid(text) ? QString() : text.toString();
}

QString pickedDateText(QDate date)
{
    return SerialToDateStr(dayNumberOf(date));
}

bool emptyDatePasteAccepted(QStringView pasted, QChar separator)
{
    for (QChar c : pasted) {
        // ASCII digits only; QChar::isDigit would also let full-width digits through.
        const bool digit = c >= u'0' && c <= u'9';
        const bool sep = c == u'-' || c == u'/' || c == u'.' || c == separator;
        if (!digit && !sep && c != u' ')
            return false;
    }
    return true;
}

QString digitsOf(QStringView text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

} // namespace ledra::controls
