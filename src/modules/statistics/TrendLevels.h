#pragma once

#include "common/data/DataPacket.h"

#include <QtCore/QDate>
#include <QtCore/QList>

namespace ledra::statistics {

// The sales or purchase trend's three levels from the rows read once: the
// year (one row per period of the calendar, always 12), a period's month
// (one row per day) and a day (one row per goods row). The rows are those
// of the trend statements (dcode, agitotal, hs_total, cj_total, cbtotal,
// NUMBER, Period, Date, dCode, Red_Z, Red_ndx), amounts as sold or bought.
struct TrendPeriod {
    int period = 0;
    QDate start, end;
};

class TrendLevels {
public:
    TrendLevels(QList<TrendPeriod> calendar, DataPacket rows);

    // Each level's rows: label (月份, 日期 or 单据编号), agitotal, hs_total,
    // cj_total, cbtotal, and on the day level dcode, Red_Z, Red_ndx.
    DataPacket year() const;
    DataPacket month(int period) const;
    DataPacket day(const QString& date) const;

private:
    QList<TrendPeriod> m_calendar;
    DataPacket m_rows;
};

} // namespace ledra::statistics
