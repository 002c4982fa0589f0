/*
 * Reads the accounting calendar and the books' state from the database into plain values.
 * Calendar::load settles the year and the periods, and BookState::load takes its year from such a
 * calendar and the rest from system values. Nothing is kept here between calls, so each load and
 * each optionOn queries again.
 */
#include "db/ledger/Calendar.h"

#include "db/engine/SqlQuery.h"
#include "db/procedures/system/SysValues.h"

namespace ledra::db::ledger {

QDate parseDate(const QString& text)
{
    // The text "2024/03/05 00:00:00" is cut to "2024/03/05" and becomes "2024-03-05", so one
    // pattern serves both separators.
    QString t = text.trimmed().left(10);
    t.replace(u'/', u'-');
    return QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
}

QString dateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

Calendar Calendar::load(Connection& c)
{
    Calendar cal;
    SqlQuery q(c, QStringLiteral("SELECT period, StartDate, EndDate FROM B_Month_jc ORDER BY period"));
    q.exec();
    while (q.next())
        cal.m_periods.append({q.value(0).toInt(), parseDate(q.value(1).toString()), parseDate(q.value(2).toString())});
    cal.m_year = leadingInteger(readSysValue(c, QStringLiteral("CurrentYear"), SysValueSide::Finance));
    if (cal.m_year < 1900 || cal.m_year > 9999)
        cal.m_year = !cal.m_periods.isEmpty() && cal.m_periods.first().begin.isValid() ? cal.m_periods.first().begin.year()
                                                                                       : QDate::currentDate().year();
    // This has to follow the choice of the year, because the months are built from m_year. For
    // 2024 and m = 2 the period runs from 1 February to 1 March less one day, 29 February.
    if (cal.m_periods.isEmpty()) {
        for (int m = 1; m <= 12; ++m) {
            const QDate first(cal.m_year, m, 1);
            cal.m_periods.append({m, first, first.addMonths(1).addDays(-1)});
        }
    }
    return cal;
}

int Calendar::periodOf(const QDate& date) const
{
    for (const PeriodRange& p : m_periods)
        if (p.begin <= date && date <= p.end)
            return p.number;
    return 0;
}

// The pointer leads into m_periods, so it holds only as long as this Calendar does.
const PeriodRange* Calendar::period(int number) const
{
    for (const PeriodRange& p : m_periods)
        if (p.number == number)
            return &p;
    return nullptr;
}

BookState BookState::load(Connection& c)
{
    return load(c, Calendar::load(c));
}

BookState BookState::load(Connection& c, const Calendar& calendar)
{
    auto value = [&](const char* name) { return readSysValue(c, QString::fromLatin1(name), SysValueSide::Finance).trimmed(); };
    BookState s;
    s.opened = value("iniover") == u"1";
    s.year = calendar.year();
    // A value below 1 counts as period 1, with which isClosed can close only period 12, through
    // checkOut12.
    s.period = std::max(1, leadingInteger(value("Period")));
    s.openPeriod = std::max(1, leadingInteger(value("OpenPeriod")));
    s.checkOut12 = value("CheckOut12") == u"1";
    return s;
}

bool optionOn(Connection& c, int conid)
{
    SqlQuery q(c, QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = :c"));
    q.bind(QStringLiteral("c"), conid).exec();
    // An option without a row counts as off.
    return q.next() && q.value(0).toInt() == 1;
}

} // namespace ledra::db::ledger
