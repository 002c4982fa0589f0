#pragma once

#include <QtCore/QDate>
#include <QtCore/QString>

// Chinese lunar dates for the Gregorian years 1901 to 2050, from the
// program's own year table (LunarTable.h), and how the month calendar draws
// each day. Dates outside those years have no lunar date: the routines
// return 0 or an empty text for them.
namespace ledra {

// Lunar month * 100 + day (正月初二 = 102); negative for a day of a leap
// month (闰四月初一 = -401); 0 outside 1901..2050 or for an invalid date.
int LunarDate(QDate date);

// "正月" .. "腊月"; for a leap month "闰" and the name without "月" ("闰四").
QString LunarMonthName(QDate date);
// The month name followed by the day name: "正月初二", "闰四初五".
QString LunarMonthDayName(QDate date);
// "春节", "元宵节", "端午节", "七夕节", "中秋节", "重阳节", "腊八节", "除夕" (the
// last day before 正月), or an empty text. Days of leap months have none
// but 除夕.
QString LunarFestival(QDate date);
// The festival name, or else the day name ("初一" .. "三十").
QString LunarDayText(QDate date);

// The day's number within its year, 1 for 1 January.
int DayOfYear(QDate date);

enum class CalendarCellColour {
    Normal,
    Red,   // Sundays, festivals, 正月初二 and 正月初三
    Green, // Saturdays: red 0, green 191, blue 0
};

// What the calendar grid draws in the cell of one day: the text (day number
// then lunar text, one line, centred), its weight and its colour.
struct CalendarDayCell {
    QString text;
    bool bold = false;
    CalendarCellColour colour = CalendarCellColour::Normal;
};

// The logic behind the month calendar with lunar dates: the window keeps one
// and asks it for each day cell it paints.
class LunarCalendar {
public:
    // Whether the lunar text is shown under each day ("显示农历").
    bool cnVisible() const { return m_cnVisible; }
    void setCnVisible(bool visible) { m_cnVisible = visible; }

    // Weekend colours, the lunar text when cnVisible() (the month's name in
    // bold on its first day) and the festival colours; a day outside
    // 1901..2050 gets its day number only.
    CalendarDayCell dayCell(QDate date) const;

private:
    bool m_cnVisible = false;
};

} // namespace ledra
