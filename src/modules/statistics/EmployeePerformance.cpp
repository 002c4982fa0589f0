/*
 * Works out collection rates as percentages of net sales; the totals variant tests net after
 * rounding, so a net of 0.0004 counts as zero there.
 */
#include "modules/statistics/EmployeePerformance.h"

#include "common/format/NumberFormat.h"

namespace ledra::statistics {

QString collectionRate(double collected, double net)
{
    return net == 0 ? QStringLiteral("0") : RoundTo4Str(100 * collected / net);
}

QString totalCollectionRate(double collected, double net)
{
    const double c = RoundFloatDigits(3, collected), n = RoundFloatDigits(3, net);
    return n == 0 ? QString() : FormatFloatRound(u"#,##0.####", 100 * c / n);
}

} // namespace ledra::statistics
