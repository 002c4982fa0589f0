/*
 * Keeps the twelve accounting periods of a year as editable rows with ISO text dates. load() fills
 * them from the stored calendar or, failing that, with calendar months; setFirstStart() and
 * setEnd() recompute the later rows so that they follow on without gaps. save() checks the
 * lengths, stores the rows one by one and then sets the year and the opening month. Opened books
 * force read-only mode, which blocks the edits and the save.
 */
#include "modules/periods/PeriodSetup.h"

#include "session/ClientDataSet.h"
#include "session/TdmClient.h"
#include "session/messages/Messages.h"

#include <algorithm>

namespace ledra::periods {
namespace {

QString text(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

QDate date(const QString& t)
{
    return QDate::fromString(t.trimmed(), Qt::ISODate);
}

void say(const QString& message)
{
    forms::ShowMsg(message, QString(), forms::TMsgKind::mkInformation, forms::TMsgButton::mbtOK);
}

int wholeNumber(const QString& t, int otherwise)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : otherwise;
}

} // namespace

int PeriodRow::days() const
{
    const QDate s = date(start), e = date(end);
    // Both end days count, so 1 to 31 January is 31. An end one day before the start gives 0, an
    // earlier one a negative number. An unreadable date gives 1, which makes save() ask about the
    // length.
    if (!s.isValid() || !e.isValid())
        return 1;
    return int(s.daysTo(e)) + 1;
}

PeriodSetup::PeriodSetup(client::TdmClient& dm, bool readOnly)
    : m_dm(dm)
    , m_readOnly(readOnly || dm.ReadSysValueCW(QStringLiteral("iniover")) == u"1")
{
    m_year = wholeNumber(dm.GetCurrentYear(), dm.login().LoginDate.year());
    // Text that is not a number becomes 1, and numbers are held within 1 to 12, so 13 becomes 12.
    m_openMonth = std::clamp(wholeNumber(dm.ReadSysValueCW(QStringLiteral("Openperiod")), 1), 1, 12);
}

QDate PeriodSetup::loginDate() const
{
    return m_dm.login().LoginDate;
}

void PeriodSetup::calendarMonthsFrom(int index, QDate firstOfMonth)
{
    for (int i = index; i < m_rows.size(); ++i) {
        m_rows[i].start = text(firstOfMonth);
        m_rows[i].end = text(firstOfMonth.addMonths(1).addDays(-1));
        firstOfMonth = firstOfMonth.addMonths(1);
    }
}

void PeriodSetup::load(int year)
{
    m_year = year;
    m_rows.clear();
    for (int n = 1; n <= 12; ++n)
        m_rows.append({n, {}, {}});
    client::ClientDataSet stored(QStringLiteral("cdsPeriods"));
    const int r = m_dm.OpenProcData(QStringLiteral("Pz_Zdymonth"),
                                    {QStringLiteral("@Period"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate"),
                                     QStringLiteral("@sMode"), QStringLiteral("@lYear")},
                                    {0, QString(), QString(), QStringLiteral("S"), year}, stored);
    const DataPacket& p = stored.data();
    // A failed call or fewer than twelve rows drops the stored calendar as a whole, so stored and
    // computed periods are not mixed.
    if (r < 0 || p.rowCount() < 12) {
        calendarMonthsFrom(0, QDate(year, 1, 1));
        return;
    }
    const int period = p.fieldIndex(u"Period"), start = p.fieldIndex(u"StartDate"), end = p.fieldIndex(u"EndDate");
    for (int i = 0; i < 12; ++i)
        m_rows[i] = {p.value(i, period).toInt(), p.value(i, start).toString().trimmed(), p.value(i, end).toString().trimmed()};
}

void PeriodSetup::setFirstStart(const QDate& start)
{
    if (m_readOnly || !start.isValid() || m_rows.isEmpty())
        return;
    m_rows[0].start = text(start);
    // The first period ends with the month it starts in: a start on 10 January ends on 31 January,
    // and whole months follow from 1 February.
    m_rows[0].end = text(QDate(start.year(), start.month(), 1).addMonths(1).addDays(-1));
    calendarMonthsFrom(1, QDate(start.year(), start.month(), 1).addMonths(1));
}

void PeriodSetup::setEnd(int period, const QDate& end)
{
    if (m_readOnly || !end.isValid() || period < 1 || period > m_rows.size())
        return;
    const int index = period - 1;
    m_rows[index].end = text(end);
    // A month-end date means whole calendar months from there on. Without this case an end on 28
    // February 2023 would close the next period on 28 March instead of 31 March.
    if (end.day() == end.daysInMonth()) {
        calendarMonthsFrom(index + 1, QDate(end.year(), end.month(), 1).addMonths(1));
        return;
    }
    QDate previous = end;
    for (int i = index + 1; i < m_rows.size(); ++i) {
        const QDate nextMonth = QDate(previous.year(), previous.month(), 1).addMonths(1);
        // Takes the same closing day in the next month, cut to that month's length: 25 January
        // gives 26 January to 25 February, and 30 January 2023 gives 31 January to 28 February.
        const QDate closing(nextMonth.year(), nextMonth.month(), std::min(previous.day(), nextMonth.daysInMonth()));
        m_rows[i].start = text(previous.addDays(1));
        m_rows[i].end = text(closing);
        previous = closing;
    }
}

bool PeriodSetup::save(const QString& yearText)
{
    if (m_readOnly)
        return false;
    const forms::TMsgButtons okCancel = forms::TMsgButton::mbtOK | forms::TMsgButton::mbtCancel;
    if (forms::ShowMsg(QStringLiteral("你确定要保存所有的更改？"), QStringLiteral("提示"), forms::TMsgKind::mkConfirmation, okCancel)
        != forms::mrOk)
        return false;
    for (const PeriodRow& row : m_rows) {
        const int days = row.days();
        if (days < 0) {
            say(QStringLiteral("您设置的第 %1 会计期间天数为负数，请重新设置。").arg(row.number));
            return false;
        }
        if (days == 0) {
            say(QStringLiteral("您设置的第 %1 会计期间天数零，请重新设置。").arg(row.number));
            return false;
        }
        // OK means the user wants to change the dates and stops the save; Ignore accepts the
        // length and goes on to the next row. Exactly 20 or 40 days passes without a question.
        if ((days < 20 || days > 40)
            && forms::ShowMsg(QStringLiteral("您设置的第 %1 会计期间不符合会计要求(在20天至40天之内)，您需要重新设置吗？").arg(row.number),
                              QStringLiteral("提示"), forms::TMsgKind::mkConfirmation,
                              forms::TMsgButton::mbtOK | forms::TMsgButton::mbtIgnore)
                == forms::mrOk)
            return false;
    }
    const QStringList names{QStringLiteral("@Period"), QStringLiteral("@StartDate"), QStringLiteral("@EndDate"), QStringLiteral("@sMode"),
                            QStringLiteral("@lYear")};
    // The server keeps the stored calendar until the twelfth period came
    // and the twelve hold together.
    bool failed = m_dm.ExecProc(QStringLiteral("Pz_Zdymonth"), names, {0, QString(), QString(), QStringLiteral("D"), yearText}) < 0;
    // The rows follow the "D" call in order. The first failure stops the rest, and the system
    // values below then stay unset by this save.
    for (const PeriodRow& row : m_rows) {
        if (failed)
            break;
        failed = m_dm.ExecProc(QStringLiteral("Pz_Zdymonth"), names,
                               {row.number, row.start.trimmed(), row.end.trimmed(), QStringLiteral("I"), yearText})
            < 0;
    }
    if (failed) {
        say(QStringLiteral("可能是并发操作引起数据库保存时发生错误，请稍候再试。"));
        return false;
    }
    m_dm.SetSysValueCW(QStringLiteral("CurrentYear"), yearText);
    m_dm.SetSysValueCW(QStringLiteral("OpenPeriod"), QString::number(m_openMonth));
    m_dm.SetSysValueCW(QStringLiteral("Period"), QString::number(m_openMonth));
    return true;
}

} // namespace ledra::periods
