/*
 * Converts dates between text, QDate and day numbers, and holds the process-wide date locale. Text
 * in the locale's order goes through scanShortDate, which is handed the locale and today's date
 * and so reads no shared state itself. DateStrToSerial first rebuilds its text by character
 * position and then uses the same scanner with a fixed year-month-day order. SerialToDateStr and
 * IsDateStrInvalid do not depend on the locale. The locale sits in one atomic word, so it can be
 * read and set from several threads.
 */
#include "common/format/DateText.h"

#include "common/format/NumberRead.h"
#include "common/format/TextRoutines.h"

#include <atomic>

namespace ledra {

namespace {

// Julian day of day number 0, subtracted on the way in and added on the way out. For 2004-01-01
// the Julian day is 2453006, and 2453006 - 2415019 = 37987.
constexpr qint64 kJulianDayOfDayZero = 2415019; // 1899-12-30

// The locale packed into one word: the separator in the low 16 bits, the order above.
std::atomic<quint32> g_dateLocale{quint32(u'-') | (quint32(DateOrder::YearMonthDay) << 16)};

// Short-date scanning in the platform's manner: blanks are spaces only.
class DateScanner {
public:
    // Holds a view and not a copy, so the text must outlive the scanner.
    explicit DateScanner(QStringView text)
        : m_text(text)
    {
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }
    // Optional spaces, then digits while the value is below 1000 (at most four).
    bool number(int& value, int& digits)
    {
        skipBlanks();
        const qsizetype start = m_pos;
        value = 0;
        // The limit is tested on the value before the next digit is taken: after 2004 the loop
        // stops, and in "20045" the 5 stays unread for the next step to refuse. This also keeps
        // the value from overflowing.
        while (m_pos < m_text.size() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9' && value < 1000) {
            value = value * 10 + (m_text[m_pos].unicode() - u'0');
            ++m_pos;
        }
        // The digit count is reported besides the value because "04" and "0004" are both 4, yet
        // just the first gets a century added.
        digits = int(m_pos - start);
        return digits > 0;
    }
    // Moves past the character on a match. On a mismatch the spaces are still consumed, which does
    // no harm as the next read would skip them too.
    bool character(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool atEnd() const { return m_pos >= m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// Returns an invalid QDate for any text it refuses, so callers have one test to make.
QDate scanShortDate(QStringView text, DateLocale locale, QDate today)
{
    DateScanner scan(text);
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!scan.number(n1, l1) || !scan.character(locale.separator) || !scan.number(n2, l2))
        return QDate();
    int year = 0, month = 0, day = 0;
    if (scan.character(locale.separator)) {
        if (!scan.number(n3, l3))
            return QDate();
        int yearDigits = 0;
        switch (locale.order) {
        case DateOrder::MonthDayYear:
            year = n3, yearDigits = l3, month = n1, day = n2;
            break;
        case DateOrder::DayMonthYear:
            year = n3, yearDigits = l3, month = n2, day = n1;
            break;
        case DateOrder::YearMonthDay:
            year = n1, yearDigits = l1, month = n2, day = n3;
            break;
        }
        // Moves a short year into the window that starts 50 years back. With today in 2024 the
        // base is 1974 and its century 1900: 80 becomes 1980 and stays, while 30 becomes 1930,
        // lies below 1974 and moves on to 2030.
        if (yearDigits <= 2) {
            const int centuryBase = today.year() - 50;
            year += centuryBase / 100 * 100;
            if (year < centuryBase)
                year += 100;
        }
    } else {
        // With two numbers the year-month-day order also reads the month first, so it shares the
        // branch of month-day-year.
        year = today.year();
        if (locale.order == DateOrder::DayMonthYear)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    // One separator after the last number is tolerated, as in "2004-1-5-"; the result is not
    // needed.
    scan.character(locale.separator);
    scan.skipBlanks();
    // Anything left unread refuses the whole text. The year is checked separately because QDate
    // also accepts years outside 1 to 9999.
    if (!scan.atEnd() || year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return QDate();
    return QDate(year, month, day);
}

// Expects 0 to 99; a larger value would give a character that is no digit. Years are therefore
// written in two halves, 2004 as 20 and 04.
void appendTwoDigits(QString& out, int value)
{
    out += QChar(u'0' + value / 10);
    out += QChar(u'0' + value % 10);
}

} // namespace

DateLocale currentDateLocale()
{
    // One load fetches order and separator together, so a reader never sees the order of one
    // setting with the separator of another. Relaxed ordering is enough because no other data is
    // published with the word.
    const quint32 packed = g_dateLocale.load(std::memory_order_relaxed);
    return DateLocale{static_cast<DateOrder>(packed >> 16), QChar(char16_t(packed & 0xFFFF))};
}

void setDateLocale(DateLocale locale)
{
    g_dateLocale.store(quint32(locale.separator.unicode()) | (quint32(locale.order) << 16), std::memory_order_relaxed);
}

DateOrder dateOrderOfFormat(QStringView shortDateFormat)
{
    for (const QChar c : shortDateFormat) {
        // Clearing bit 0x20 turns a small letter into its capital, so 'd' (0x64) is compared as
        // 'D' (0x44). "dd/mm/yyyy" is decided at its first letter.
        switch (c.toLatin1() & 0xDF) {
        case 'E':
        case 'Y':
            return DateOrder::YearMonthDay;
        case 'M':
            return DateOrder::MonthDayYear;
        case 'D':
            return DateOrder::DayMonthYear;
        default:
            break;
        }
    }
    return DateOrder::MonthDayYear;
}

int dayNumberOf(QDate date)
{
    return int(date.toJulianDay() - kJulianDayOfDayZero);
}

QDate dateOfDayNumber(int dayNumber)
{
    return QDate::fromJulianDay(kJulianDayOfDayZero + dayNumber);
}

Converted<int> DateStrToSerial(QStringView text)
{
    if (IsBlankStr(text))
        return Converted<int>::failure(QString::fromLatin1(kEmptyDateMessage));
    // Rebuilt as year-month-day whatever separators the text has.
    const QString rebuilt = DateStrLocal(text, u'-');
    // A year written with four digits is taken as it stands here, so "0004-01-01" is the year 4
    // and the century rule does not apply.
    const QDate date = scanShortDate(rebuilt, DateLocale{DateOrder::YearMonthDay, u'-'}, QDate::currentDate());
    if (!date.isValid())
        return Converted<int>::failure(invalidDateMessage(text));
    return Converted<int>::success(dayNumberOf(date));
}

QString SerialToDateStr(int dayNumber)
{
    const QDate date = dateOfDayNumber(dayNumber);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    QString out;
    out.reserve(10);
    appendTwoDigits(out, date.year() / 100);
    appendTwoDigits(out, date.year() % 100);
    out += u'-';
    appendTwoDigits(out, date.month());
    out += u'-';
    appendTwoDigits(out, date.day());
    return out;
}

QString DateStrLocal(QStringView text)
{
    return DateStrLocal(text, currentDateLocale().separator);
}

// Cuts by position without looking at the characters, so "2004/01/05 10:30" with '-' gives
// "2004-01-05" and the time is dropped. Checking the date is left to the caller.
QString DateStrLocal(QStringView text, QChar separator)
{
    QString out;
    out.reserve(10);
    out += text.mid(0, 4);
    out += separator;
    out += text.mid(5, 2);
    out += separator;
    out += text.mid(8, 2);
    return out;
}

bool IsDateStrInvalid(QStringView text)
{
    // Past the end this yields a null character, which equals no digit, so the comparisons below
    // fail on a short text without reading outside it.
    auto at = [&](qsizetype i) { return i < text.size() ? text[i] : QChar(); };
    const int year = StrToIntSafe(text.mid(0, 4));
    if (year < 1 || year > 9999)
        return true;
    const int month = StrToIntSafe(text.mid(5, 2));
    if (month < 1 || month > 12)
        return true;
    // Forces the two-digit form: "2004-5-12" has '5' where '0' is required and is invalid even if
    // the month is read as 5.
    if (at(5) != (month < 10 ? u'0' : u'1'))
        return true;
    const int day = StrToIntSafe(text.mid(8, 2));
    // Needs the year and month checked above, since the length of the month comes from a real
    // date: 29 is accepted for 2004-02 and refused for 2003-02.
    if (day < 1 || day > QDate(year, month, 1).daysInMonth())
        return true;
    if (day < 10 && at(8) != u'0')
        return true;
    return false;
}

double StrToDateDef(QStringView text, double defaultValue)
{
    return StrToDateDef(text, defaultValue, currentDateLocale(), QDate::currentDate());
}

double StrToDateDef(QStringView text, double defaultValue, DateLocale locale, QDate today)
{
    // Depends on its arguments alone, so a caller that passes a fixed date gets the same century
    // and the same default year on every run.
    const QDate date = scanShortDate(text, locale, today);
    return date.isValid() ? double(dayNumberOf(date)) : defaultValue;
}

} // namespace ledra
