#include "common/calendar/LunarCalendar.h"

#include "common/calendar/LunarTable.h"

#include <cstdlib>

namespace ledra {
namespace {

// The table is generated once from published calendars rather than derived
// from ICU's Chinese calendar at run time: ICU's astronomy puts a few new
// moons of these years on the wrong day (see tools/lunar/README.md), and a
// table look-up is a few operations per date.

constexpr const char16_t* kMonthNames[13] = {u"", u"正", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"冬", u"腊"};
constexpr const char16_t* kDayNames[31] = {u"",     u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七",
                                           u"初八", u"初九", u"初十", u"十一", u"十二", u"十三", u"十四", u"十五",
                                           u"十六", u"十七", u"十八", u"十九", u"二十", u"廿一", u"廿二", u"廿三",
                                           u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十"};

struct Festival {
    int month;
    int day;
    const char16_t* name;
};
constexpr Festival kFestivals[] = {
    {1, 1, u"春节"}, {1, 15, u"元宵节"}, {5, 5, u"端午节"}, {7, 7, u"七夕节"}, {8, 15, u"中秋节"}, {9, 9, u"重阳节"}, {12, 8, u"腊八节"},
};

int monthLength(unsigned word, int k)
{
    return (word >> (15 - k)) & 1 ? 30 : 29;
}

// The lunar date of the day `n` days after 1 January of the table's row,
// with the leap state of the month of 1 January given by the caller.
int lunarDateInYear(const std::uint8_t* row, int n, bool month0IsLeap)
{
    const int firstDay = row[0] & 0x7F;
    const unsigned word = (unsigned(row[1]) << 8) | row[2];
    const int leapAfter = row[3];
    int month = row[0] & 0x80 ? 12 : 11;

    const int restOfMonth0 = monthLength(word, 0) - firstDay;
    if (n <= restOfMonth0) {
        const int date = month * 100 + firstDay + n;
        return month0IsLeap ? -date : date;
    }
    n -= restOfMonth0 + 1; // days after the end of month 0
    bool leap = false;
    for (int k = 1; k < 16; ++k) {
        if (!leap && month == leapAfter) {
            leap = true;
        } else {
            leap = false;
            month = month % 12 + 1;
        }
        const int length = monthLength(word, k);
        if (n < length) {
            const int date = month * 100 + n + 1;
            return leap ? -date : date;
        }
        n -= length;
    }
    return 0; // past the sixteen months a row describes
}

bool inTableYears(QDate date)
{
    return date.isValid() && date.year() >= lunar::kFirstYear && date.year() <= lunar::kLastYear;
}

int monthOf(int lunarDate)
{
    return std::abs(lunarDate) / 100;
}

int dayOf(int lunarDate)
{
    return std::abs(lunarDate) % 100;
}

} // namespace

int LunarDate(QDate date)
{
    if (!inTableYears(date))
        return 0;
    const int year = date.year();
    const std::uint8_t* row = lunar::kYearTable[year - lunar::kFirstYear];
    // The month of 1 January is a leap month when 31 December before lies in
    // one (闰冬月 2033 runs into 2034); that day lies far past its own row's
    // month 0, so this looks back one year only.
    const int firstDay = row[0] & 0x7F;
    const int n = date.dayOfYear() - 1;
    bool month0IsLeap = false;
    if (n <= monthLength((unsigned(row[1]) << 8) | row[2], 0) - firstDay && year > lunar::kFirstYear)
        month0IsLeap = LunarDate(QDate(year - 1, 12, 31)) < 0;
    return lunarDateInYear(row, n, month0IsLeap);
}

QString LunarMonthName(QDate date)
{
    const int lunarDate = LunarDate(date);
    if (lunarDate == 0)
        return {};
    const QString name = QString::fromUtf16(kMonthNames[monthOf(lunarDate)]);
    return lunarDate < 0 ? QStringLiteral("闰") + name : name + QStringLiteral("月");
}

QString LunarMonthDayName(QDate date)
{
    const int lunarDate = LunarDate(date);
    if (lunarDate == 0)
        return {};
    return LunarMonthName(date) + QString::fromUtf16(kDayNames[dayOf(lunarDate)]);
}

QString LunarFestival(QDate date)
{
    const int lunarDate = LunarDate(date);
    if (lunarDate == 0)
        return {};
    if (lunarDate > 0)
        for (const Festival& f : kFestivals)
            if (monthOf(lunarDate) == f.month && dayOf(lunarDate) == f.day)
                return QString::fromUtf16(f.name);
    // 除夕 is the last day before 正月; the days of 正月 itself are followed
    // by 正月 too, so they never count.
    if (lunarDate > 0 && monthOf(lunarDate) == 1)
        return {};
    const int next = LunarDate(date.addDays(1));
    if (next > 0 && monthOf(next) == 1)
        return QStringLiteral("除夕");
    return {};
}

QString LunarDayText(QDate date)
{
    const QString festival = LunarFestival(date);
    if (!festival.isEmpty())
        return festival;
    const int lunarDate = LunarDate(date);
    return lunarDate == 0 ? QString() : QString::fromUtf16(kDayNames[dayOf(lunarDate)]);
}

int DayOfYear(QDate date)
{
    return date.dayOfYear();
}

CalendarDayCell LunarCalendar::dayCell(QDate date) const
{
    CalendarDayCell cell;
    if (!date.isValid())
        return cell;
    cell.text = QString::number(date.day());
    if (!inTableYears(date))
        return cell;

    if (date.dayOfWeek() == Qt::Sunday)
        cell.colour = CalendarCellColour::Red;
    else if (date.dayOfWeek() == Qt::Saturday)
        cell.colour = CalendarCellColour::Green;

    if (m_cnVisible) {
        const QString dayText = LunarDayText(date);
        if (dayText != u"初一") {
            cell.text += dayText;
        } else {
            cell.text += LunarMonthName(date);
            cell.bold = true;
        }
    }

    // Festival colours follow the date, whether or not the lunar text shows.
    if (!LunarFestival(date).isEmpty()) {
        cell.bold = true;
        cell.colour = CalendarCellColour::Red;
    } else if (const QString name = LunarMonthDayName(date); name == u"正月初二" || name == u"正月初三") {
        cell.colour = CalendarCellColour::Red;
    }
    return cell;
}

} // namespace ledra
