#pragma once

#include <QtCore/QDate>

namespace ledra::desktop {

// The month the calendar window shows and how its lists and buttons move
// it: years 1980 to 2050 in the year list, months 1 to 12. The day is kept
// valid in the month shown (February takes day 28 at most, as the window
// always did; other months the last day they have).
class CalendarPage {
public:
    static constexpr int kFirstYear = 1980;
    static constexpr int kLastYear = 2050; // the lunar table's last year (the window once stopped at 2020)

    explicit CalendarPage(QDate today);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    QDate date() const { return QDate(m_year, m_month, m_day); }

    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void previousYear();  // "上一年": nothing at the list's first year
    void nextYear();      // "下一年"
    void previousMonth(); // "上一月": January goes to December of the year before, when there is one
    void nextMonth();     // "下一月": December goes to January of the next year, when there is one

private:
    void fitDay();

    int m_year;
    int m_month;
    int m_day;
};

} // namespace ledra::desktop
