#include "modules/statistics/StatisticsRates.h"

#include "common/numeric/Decimal.h"

#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"

#include <optional>

namespace ledra::statistics {

namespace {

// 100 x part / whole, both as decimals of the scale (a whole summed as
// doubles to 5.55e-17 is 0), rounded once to 4 decimals; none for a whole of 0.
std::optional<Decimal> percentOf(double part, double whole, int scale)
{
    const Decimal w = Decimal::fromDouble(whole, scale);
    if (w.isZero())
        return std::nullopt;
    return Decimal::mulDiv(Decimal::fromDouble(part, scale), Decimal::fromInt(100), w, Decimal::kMoneyScale);
}

} // namespace

QString percentText(double part, double whole)
{
    const std::optional<Decimal> p = percentOf(part, whole, Decimal::kMoneyScale);
    return p ? p->normalized().toString() : QStringLiteral("0");
}

QString totalPercentText(double part, double whole)
{
    const std::optional<Decimal> p = percentOf(part, whole, 3);
    return p ? FormatFloatRound(u"#,##0.####", p->toDouble()) : QString();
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
