#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>

// The text rules of the date edit that may stay empty (TEmptyDate). Its text
// is ten characters, "yyyy" sep "mm" sep "dd", with a blank for each digit
// not typed yet and the locale's date separator in characters 5 and 8.
namespace ledra::controls {

enum class DatePart : unsigned char { Year, Month, Day };

struct TextSpan {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    bool operator==(const TextSpan&) const = default;
};

// The characters of a part: year 1-4, month 6-7, day 9-10 (from 0: 0, 5, 8).
TextSpan datePartSpan(DatePart part);

// The part F11 moves to from `part`: day, year, month, day, ...
DatePart nextDatePart(DatePart part);

// Which part is selected. Entering the control selects the day; each F11
// selects the next part, provided the text reaches the end of that part.
class DatePartCycle {
public:
    TextSpan enter();
    std::optional<TextSpan> next(qsizetype textLength);
    DatePart part() const { return m_part; }

private:
    DatePart m_part = DatePart::Day;
};

// The input mask of the edit for a separator (digits only, "_" shown for
// blanks, the separators fixed).
QString emptyDateMask(QChar separator);
// The edit's text as the control keeps it: the shown text with blanks as
// spaces.
QString emptyDateTextOf(QStringView shown);
// DateStr: the text, or empty when it holds no digit (whatever separator).
QString emptyDateStr(QStringView text);
// The text once the edit is left: empty unless it is a real date.
QString emptyDateTextAfterLeave(QStringView text);
// The text a date chosen in the calendar writes.
QString pickedDateText(QDate date);

// Whether pasted text may go into the edit: only digits, blanks and date
// separators ("-", "/", ".", or the locale's). Anything else (letters)
// refuses the whole paste. The accepted paste goes in as its digits alone.
bool emptyDatePasteAccepted(QStringView pasted, QChar separator);
QString digitsOf(QStringView text);

} // namespace ledra::controls
