#include "modules/statistics/StatisticsRates.h"

#include "common/format/NumberFormat.h"

namespace ledra::statistics {

QString percentText(double part, double whole)
{
    return whole == 0 ? QStringLiteral("0") : RoundTo4Str(100 * part / whole);
}

QString totalPercentText(double part, double whole)
{
    const double p = RoundFloatDigits(3, part), w = RoundFloatDigits(3, whole);
    return w == 0 ? QString() : FormatFloatRound(u"#,##0.####", 100 * p / w);
}

} // namespace ledra::statistics
