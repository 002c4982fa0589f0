#include "modules/statistics/StatisticsRates.h"

#include "common/numeric/Decimal.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"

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

QString ratioCellText(const QString& fraction)
{
    if (StrToFloat3(fraction) == 0)
        return fraction;
    return RoundTo4Str(100 * fraction.toDouble()) + u'%';
}

double cellNumber(const QVariant& cell)
{
    return cell.userType() == qMetaTypeId<Decimal>() ? cell.value<Decimal>().toDouble() : cell.toDouble();
}

} // namespace ledra::statistics
