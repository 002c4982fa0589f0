#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {
class Connection;
}

namespace ledra::db::ledger {

// One accounting period of the books' year.
struct PeriodRange {
    int number = 0;
    QDate begin;
    QDate end;
};

// The period calendar of the books' year ("CurrentYear"): the rows of
// B_Month_jc, or the calendar months of that year while it is empty.
class Calendar {
public:
    static Calendar load(Connection& c);

    int year() const { return m_year; }
    const QList<PeriodRange>& periods() const { return m_periods; }
    // 0 when no period holds the date.
    int periodOf(const QDate& date) const;
    const PeriodRange* period(int number) const;

private:
    int m_year = 0;
    QList<PeriodRange> m_periods;
};

// The books' state as the voucher changes obey it: opened ("iniover"),
// the year, the current period ("Period"; the periods before it are
// closed), period 12 closed ("CheckOut12") and the opening period.
struct BookState {
    bool opened = false;
    int year = 0;
    int period = 1;
    int openPeriod = 1;
    bool checkOut12 = false;

    static BookState load(Connection& c);
    // With the calendar the caller already read.
    static BookState load(Connection& c, const Calendar& calendar);
    bool isClosed(int period) const { return period < this->period || (period == 12 && checkOut12); }
};

// "yyyy-mm-dd" or "yyyy/mm/dd" (a longer text is cut to its date); an
// invalid QDate otherwise.
QDate parseDate(const QString& text);
QString dateText(const QDate& date);

// Whether the option switch (Xb_syscon) is on.
bool optionOn(Connection& c, int conid);

} // namespace ledra::db::ledger
