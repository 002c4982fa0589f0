#pragma once

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::client {
class TdmClient;
}

namespace ledra::periods {

// One accounting period as the set-up shows it.
struct PeriodRow {
    int number = 0;
    QString start, end; // "yyyy-mm-dd"
    // end − start + 1 when both are dates (zero or less when the end is not
    // later); 1 when a date is not valid.
    int days() const;
};

// The accounting period set-up ("会计期间") without its window: the twelve
// periods of a year, the rules by which a changed date moves the later
// periods, and the save through "Pz_Zdymonth" with the year, the opening
// month and the period values.
class PeriodSetup {
public:
    PeriodSetup(client::TdmClient& dm, bool readOnly);

    bool readOnly() const { return m_readOnly; }
    int year() const { return m_year; }
    int openMonth() const { return m_openMonth; }
    void setOpenMonth(int month) { m_openMonth = month; }
    const QList<PeriodRow>& rows() const { return m_rows; }
    QDate loginDate() const;

    // The stored periods of the year, or its calendar months when there
    // are none.
    void load(int year);
    // The start of period 1 changed: period 1 ends with its calendar month,
    // every later period is the next calendar month.
    void setFirstStart(const QDate& start);
    // The end of period n changed: a month's last day makes every later
    // period the next calendar month; another day makes each later period
    // start the day after the previous one ends and end a month after it on
    // the same day (cut to a shorter month's last day).
    void setEnd(int period, const QDate& end);

    // The save with its questions; true when saved (the window closes).
    bool save(const QString& yearText);

private:
    void calendarMonthsFrom(int index, QDate firstOfMonth);
    client::TdmClient& m_dm;
    bool m_readOnly;
    int m_year = 0;
    int m_openMonth = 1;
    QList<PeriodRow> m_rows;
};

} // namespace ledra::periods
