/*
 * Carries the report options into the dialog's record and back, and derives the mode and date
 * text. configOf hands the whole mode over as the zero flag, so optionsAfter may get back 2 or 3
 * and then leaves the mode alone.
 */
#include "modules/statistics/SalesReportOptions.h"

namespace ledra::statistics {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int reportMode(int year, int zeroFlag)
{
    // 2024 with flag 1 gives 3; 2023 with flag 0 gives 0.
    return (isLeapYear(year) ? 2 : 0) + (zeroFlag == 1 ? 1 : 0);
}

QString reportDateText(QChar type, int year, int month, int day)
{
    const QString y = QStringLiteral("%1").arg(year, 4, 10, QChar(u'0'));
    if (type == u'Y')
        return y;
    const QString ym = y + QStringLiteral("-%1").arg(month, 2, 10, QChar(u'0'));
    return type == u'M' ? ym : ym + QStringLiteral("-%1").arg(day, 2, 10, QChar(u'0'));
}

TGetCfgParams configOf(const SalesReportOptions& options)
{
    // Filled by position: month precedes date here, unlike in SalesReportOptions.
    return {options.type, options.mode, options.month, options.date};
}

SalesReportOptions optionsAfter(const SalesReportOptions& current, const TGetCfgParams& chosen, int currentPeriod)
{
    SalesReportOptions o = current;
    o.type = chosen.type;
    o.date = chosen.type == u'D' ? chosen.date : chosen.date.left(4);
    if (chosen.zeroFlag == 0 || chosen.zeroFlag == 1)
        o.mode = reportMode(chosen.date.left(4).toInt(), chosen.zeroFlag);
    o.month = chosen.month.isEmpty() ? QString::number(currentPeriod) : chosen.month;
    return o;
}

} // namespace ledra::statistics
