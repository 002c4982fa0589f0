/*
 * Compares the lunar calendar with known dates from 1901 to 2050 and then walks through that whole
 * range day by day. A lunar date is one number: month times 100 plus day, negative in a leap month
 * and 0 outside the range. The tests build on each other, from raw table rows over these numbers
 * to names and festivals and finally to the calendar cell, which combines them with weekday
 * colours. A failure in an early test therefore usually explains those in the later ones.
 */
#include "common/calendar/LunarCalendar.h"

#include "common/calendar/LunarTable.h"

#include <gtest/gtest.h>

#include <cstdlib>

using ledra::CalendarCellColour;
using ledra::LunarDate;

namespace {

QDate d(int y, int m, int day)
{
    return QDate(y, m, day);
}

} // namespace

TEST(LunarCalendar, TellingTableRows)
{
    struct Row {
        int year;
        std::uint8_t bytes[4];
    };
    // The first and last rows are among the samples, so a table that is shifted or cut short fails
    // here directly. Row 0 belongs to 1901.
    const Row rows[] = {
        {1901, {0x0B, 0x52, 0xBA, 0x00}},
        {2004, {0x8A, 0xAD, 0x55, 0x02}},
        {2020, {0x87, 0xBA, 0x55, 0x04}},
        {2050, {0x88, 0x2A, 0xD8, 0x03}},
    };
    for (const Row& r : rows)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ledra::lunar::kYearTable[r.year - 1901][i], r.bytes[i]) << r.year << " byte " << i;
}

TEST(LunarCalendar, KnownLunarDates)
{
    struct Case {
        QDate date;
        // Month times 100 plus day: 430 is day 30 of the fourth month, and -401 is day 1 of the
        // leap month that follows it. January 1901 still lies in the lunar year before, which is
        // why the range begins with 1111.
        int lunar;
    };
    const Case cases[] = {
        // Chinese New Year of years across the whole range.
        {d(1901, 2, 19), 101},
        {d(1912, 2, 18), 101},
        {d(1949, 1, 29), 101},
        {d(1954, 2, 3), 101},
        {d(1966, 1, 21), 101},
        {d(1976, 1, 31), 101},
        {d(1985, 2, 20), 101},
        {d(2000, 2, 5), 101},
        {d(2004, 1, 22), 101},
        {d(2019, 2, 5), 101},
        {d(2020, 1, 25), 101},
        {d(2021, 2, 12), 101},
        {d(2023, 1, 22), 101},
        {d(2027, 2, 6), 101},
        {d(2030, 2, 3), 101},
        {d(2034, 2, 19), 101},
        {d(2049, 2, 2), 101},
        {d(2050, 1, 23), 101},
        // The days before them.
        {d(2004, 1, 21), 1230},
        {d(2025, 1, 28), 1229},
        {d(2030, 2, 2), 1230},
        // Leap months: 闰四月 2020, 闰二月 2023, 闰六月 1987, 闰二月 1917, 闰冬月 2033 into 2034.
        {d(2020, 5, 22), 430},
        {d(2020, 5, 23), -401},
        {d(2020, 6, 20), -429},
        {d(2020, 6, 21), 501},
        {d(2023, 3, 21), 230},
        {d(2023, 3, 22), -201},
        {d(2023, 4, 19), -229},
        {d(2023, 4, 20), 301},
        {d(1987, 7, 26), -601},
        {d(1917, 3, 23), -201},
        {d(2033, 12, 21), 1130},
        {d(2033, 12, 22), -1101},
        {d(2034, 1, 1), -1111},
        {d(2034, 1, 20), 1201},
        // Months whose first day other tables get wrong.
        {d(1996, 7, 16), 601},
        {d(2012, 8, 17), 701},
        {d(2018, 11, 8), 1001},
        // The ends of the range.
        {d(1901, 1, 1), 1111},
        {d(2050, 12, 31), 1118},
        {d(1900, 12, 31), 0},
        {d(2051, 1, 1), 0},
        {QDate(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LunarDate(c.date), c.lunar) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(LunarCalendar, EveryDayFollowsTheOneBefore)
{
    // Over the whole range each day is the next lunar day, or day 1 of the
    // month that follows a 29- or 30-day month; a leap month follows the
    // month of its number, and each year has its 春节 in late January or
    // February.
    int previous = LunarDate(d(1901, 1, 1));
    // Counts the entries into a leap month, not its days.
    int leapMonths = 0;
    for (QDate date = d(1901, 1, 2); date <= d(2050, 12, 31); date = date.addDays(1)) {
        const int current = LunarDate(date);
        // The sign only marks a leap month, so it is removed before month and day are taken apart:
        // -429 gives 4 and 29.
        const int pm = std::abs(previous) / 100, pd = std::abs(previous) % 100;
        const int cm = std::abs(current) / 100, cd = std::abs(current) % 100;
        bool ok;
        if (cd != 1) {
            // Inside a month the number and the leap mark stay the same and the day grows by one.
            // A result of 0 within the range fails here too, since its day does not advance.
            ok = cm == pm && (current < 0) == (previous < 0) && cd == pd + 1;
        } else {
            // A leap month can only follow the ordinary month of its number: 430 to -401 passes, a
            // second leap month in a row does not.
            const bool intoLeap = current < 0 && previous > 0 && cm == pm;
            // The remainder turns month 12 into 1. It works on the number without its sign, so
            // -429 to 501 is accepted as well.
            const bool intoNext = current > 0 && cm == pm % 12 + 1;
            ok = (pd == 29 || pd == 30) && (intoLeap || intoNext);
            // The flag adds 1 on the first day of a leap month and 0 on the first day of other
            // months.
            leapMonths += intoLeap;
        }
        // The walk stops at the first break, because each later day is judged by the one before
        // it.
        ASSERT_TRUE(ok) << date.toString(Qt::ISODate).toStdString() << ": " << previous << " -> " << current;
        // Both ends are inclusive and do occur: 21 January in 1966 and 20 February in 1985.
        if (current == 101) {
            EXPECT_TRUE(date >= d(date.year(), 1, 21) && date <= d(date.year(), 2, 20)) << date.toString(Qt::ISODate).toStdString();
        }
        previous = current;
    }
    EXPECT_EQ(leapMonths, 55); // leap months beginning in 1901..2050
}

TEST(LunarCalendar, NamesAndFestivals)
{
    struct Case {
        QDate date;
        const char16_t* monthName;
        const char16_t* monthDayName;
        const char16_t* festival;
        const char16_t* dayText;
    };
    // 除夕 is the last day of the twelfth month, whether that has 30 days, as in January 2004, or
    // 29, as in 2025. The day text prefers a festival over the name of the day. The name of a leap
    // month replaces 月 by the leading 闰, and outside the table all four texts are empty.
    const Case cases[] = {
        {d(2004, 1, 22), u"正月", u"正月初一", u"春节", u"春节"},
        {d(2004, 1, 21), u"腊月", u"腊月三十", u"除夕", u"除夕"},
        {d(2025, 1, 28), u"腊月", u"腊月廿九", u"除夕", u"除夕"},
        {d(2025, 1, 27), u"腊月", u"腊月廿八", u"", u"廿八"},
        {d(2023, 1, 23), u"正月", u"正月初二", u"", u"初二"},
        {d(2023, 2, 5), u"正月", u"正月十五", u"元宵节", u"元宵节"},
        {d(2023, 6, 22), u"五月", u"五月初五", u"端午节", u"端午节"},
        {d(2023, 8, 22), u"七月", u"七月初七", u"七夕节", u"七夕节"},
        {d(2023, 9, 29), u"八月", u"八月十五", u"中秋节", u"中秋节"},
        {d(2023, 10, 23), u"九月", u"九月初九", u"重阳节", u"重阳节"},
        {d(2024, 1, 18), u"腊月", u"腊月初八", u"腊八节", u"腊八节"},
        {d(2023, 12, 13), u"冬月", u"冬月初一", u"", u"初一"},
        {d(2020, 5, 23), u"闰四", u"闰四初一", u"", u"初一"},
        {d(2009, 6, 27), u"闰五", u"闰五初五", u"", u"初五"}, // no 端午节 in a leap month
        {d(2009, 5, 28), u"五月", u"五月初五", u"端午节", u"端午节"},
        {d(2051, 1, 1), u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        const std::string at = c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(ledra::LunarMonthName(c.date), QString::fromUtf16(c.monthName)) << at;
        EXPECT_EQ(ledra::LunarMonthDayName(c.date), QString::fromUtf16(c.monthDayName)) << at;
        EXPECT_EQ(ledra::LunarFestival(c.date), QString::fromUtf16(c.festival)) << at;
        EXPECT_EQ(ledra::LunarDayText(c.date), QString::fromUtf16(c.dayText)) << at;
    }
    EXPECT_EQ(ledra::LunarFestival(d(2050, 12, 31)), QString()); // the day after lies outside the table
    // 2004 is a leap year, so its last day is number 366.
    EXPECT_EQ(ledra::DayOfYear(d(2004, 12, 31)), 366);
}

TEST(LunarCalendar, DayCells)
{
    struct Case {
        QDate date;
        bool cnVisible;
        const char16_t* text;
        bool bold;
        CalendarCellColour colour;
    };
    // After the day number comes the festival, else the month name on day 1, else the name of the
    // day. Festivals and first days are bold. Sundays are red, as are 端午节 and the first three days
    // of the lunar year even on weekdays, and Saturdays are green. 30 December 1900 and 1 January
    // 2051 are both Sundays, yet stay normal because they lie outside the table.
    const Case cases[] = {
        {d(2023, 6, 22), true, u"22端午节", true, CalendarCellColour::Red},
        {d(2023, 1, 23), true, u"23初二", false, CalendarCellColour::Red},
        {d(2023, 1, 24), true, u"24初三", false, CalendarCellColour::Red},
        {d(2023, 1, 25), true, u"25初四", false, CalendarCellColour::Normal},
        {d(2023, 12, 13), true, u"13冬月", true, CalendarCellColour::Normal}, // first day: month name
        {d(2020, 5, 23), true, u"23闰四", true, CalendarCellColour::Green},   // a Saturday
        {d(2023, 1, 22), true, u"22春节", true, CalendarCellColour::Red},     // a Sunday and 春节
        {d(2023, 1, 29), true, u"29初八", false, CalendarCellColour::Red},    // a Sunday
        {d(2023, 1, 28), false, u"28", false, CalendarCellColour::Green},
        {d(2023, 6, 22), false, u"22", true, CalendarCellColour::Red},
        {d(1900, 12, 30), true, u"30", false, CalendarCellColour::Normal}, // a Sunday outside the table
        {d(2051, 1, 1), true, u"1", false, CalendarCellColour::Normal},
    };
    // One object serves all cases, so each has to set the visibility before it asks for a cell.
    ledra::LunarCalendar calendar;
    EXPECT_FALSE(calendar.cnVisible());
    for (const Case& c : cases) {
        // Hiding the Chinese text shortens the cell to its number but leaves bold and colour: 22
        // June 2023 stays bold and red.
        calendar.setCnVisible(c.cnVisible);
        const ledra::CalendarDayCell cell = calendar.dayCell(c.date);
        const std::string at = c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(cell.text, QString::fromUtf16(c.text)) << at;
        EXPECT_EQ(cell.bold, c.bold) << at;
        EXPECT_EQ(cell.colour, c.colour) << at;
    }
}
