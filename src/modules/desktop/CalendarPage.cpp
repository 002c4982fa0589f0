/*
 * Holds a year, month and day for a calendar view and moves them within fixed limits. Each change
 * of year or month passes through a setter that clamps it and then refits the day.
 */
#include "modules/desktop/CalendarPage.h"

#include <algorithm>

namespace ledra::desktop {

CalendarPage::CalendarPage(QDate today)
    : m_year(std::clamp(today.year(), kFirstYear, kLastYear))
    , m_month(today.month())
    , m_day(today.day())
{
    fitDay();
}

// The day is cut, not remembered: 31 March moved to April becomes 30, and stays 30 on going back.
void CalendarPage::fitDay()
{
    if (m_month == 2 && m_day > 28)
        m_day = 28;
    m_day = std::min(m_day, QDate(m_year, m_month, 1).daysInMonth());
}

void CalendarPage::setYear(int year)
{
    m_year = std::clamp(year, kFirstYear, kLastYear);
    fitDay();
}

void CalendarPage::setMonth(int month)
{
    m_month = std::clamp(month, 1, 12);
    fitDay();
}

void CalendarPage::setDay(int day)
{
    // The limit comes from the month currently held, so set year and month first.
    m_day = std::clamp(day, 1, QDate(m_year, m_month, 1).daysInMonth());
}

void CalendarPage::previousYear()
{
    if (m_year > kFirstYear)
        setYear(m_year - 1);
}

void CalendarPage::nextYear()
{
    if (m_year < kLastYear)
        setYear(m_year + 1);
}

void CalendarPage::previousMonth()
{
    if (m_month == 1) {
        previousYear();
        setMonth(12);
    } else {
        setMonth(m_month - 1);
    }
}

void CalendarPage::nextMonth()
{
    if (m_month == 12) {
        setMonth(1);
        nextYear();
    } else {
        setMonth(m_month + 1);
    }
}

} // namespace ledra::desktop
