/*
 * Computes one month's depreciation as base times factor divided by divisor; the methods differ
 * only in how they choose these three values. CalcMonthlyDepreciation checks the inputs, maps the
 * method name to a formula and returns either figures or a refusal. periodDepreciation rounds that
 * result to cents and limits it to what is left to depreciate.
 */
#include "common/assets/Depreciation.h"

#include <stdexcept>

namespace ledra::assets {

QStringList depreciationMethods()
{
    return {kStraightLine, kWorkload, kDoubleDeclining, kSumOfYears};
}

namespace {

enum class Formula { None, StraightLine, DoubleDeclining, SumOfYears, Workload };

Formula formulaOf(const QString& method, const Decimal& life)
{
    // The order matters: a twelve-month sum of the years' digits is straight-line.
    if (method == kStraightLineOne)
        return Formula::StraightLine;
    if (method == kSumOfYears && life == Decimal::fromInt(12))
        return Formula::StraightLine;
    if (method == kStraightLineTwo || method == kStraightLine)
        return Formula::StraightLine;
    if (method == kDoubleDeclining)
        return Formula::DoubleDeclining;
    if (method == kSumOfYears)
        return Formula::SumOfYears;
    if (method == kWorkload)
        return Formula::Workload;
    return Formula::None;
}

// Cut toward zero to a whole number.
qint64 trunc(const Decimal& d)
{
    // Units divided by ten to the scale: 125000 units at scale 4 give 12, the fraction being
    // dropped.
    qint64 p = 1;
    for (int i = 0; i < d.scale(); ++i)
        p *= 10;
    return d.units() / p;
}

MonthlyDepreciation refused(QString why)
{
    MonthlyDepreciation r;
    r.refusal = std::move(why);
    return r;
}

} // namespace

MonthlyDepreciation CalcMonthlyDepreciation(const QString& method, const DepreciationInputs& in)
{
    const Decimal zero = Decimal::fromInt(0);
    if (in.initialValue <= zero)
        return refused(QStringLiteral("入账原值必须大于0。"));
    if (in.life <= zero)
        return refused(QStringLiteral("预计使用月份(工作量)必须大于0。"));
    if (in.used < zero)
        return refused(QStringLiteral("已计提月份(工作量)不能为负数。"));
    // Guarantees a positive remaining life for the formulas below.
    if (in.life <= in.used)
        return refused(QStringLiteral("已计提月份(工作量)已达到预计使用月份(工作量)，没有可计提的折旧。"));
    const Formula formula = formulaOf(method, in.life);
    if (formula == Formula::None)
        return refused(QStringLiteral("未知的折旧方法：%1").arg(method));

    const Decimal remaining = in.life - in.used; // > 0 here
    const Decimal depreciable = in.netValue - in.salvageValue;
    Decimal base = depreciable;  // divided by the divisor ...
    Decimal divisor = remaining; // ... and multiplied by factor
    Decimal factor = Decimal::fromInt(1);
    switch (formula) {
    case Formula::StraightLine:
        break;
    case Formula::DoubleDeclining:
        // With 24 months or fewer left, the defaults stay and the rest is spread evenly, less
        // salvage. Before that, a life of 60 with 14 used leaves 46, so k is 10, l is 2 and the
        // divisor is 30 - 2 = 28.
        if (remaining > Decimal::fromInt(24)) {
            // Whole years of life; L months of the current depreciation year
            // are behind: the divisor falls by one a month with the net value.
            const qint64 years = trunc(in.life) / 12;
            const qint64 k = trunc(remaining) % 12;
            const qint64 l = k == 0 ? 0 : 12 - k;
            base = in.netValue; // no salvage before the last two years
            divisor = Decimal::fromInt(6 * years - l);
        }
        break;
    case Formula::SumOfYears: {
        const qint64 n = trunc(remaining);
        qint64 years = n / 12;
        qint64 months = n % 12;
        // A full year must count as twelve months of the year in progress: 48 months left become 3
        // years and 12 months, giving 18 + 12 = 30, where 4 years and 0 months would give 24.
        if (years >= 1 && months == 0) {
            --years;
            months = 12;
        }
        divisor = Decimal::fromInt(6 * years + months);
        break;
    }
    case Formula::Workload:
        if (in.periodWorkload < zero)
            return refused(QStringLiteral("本期工作量不能为负数。"));
        // Only whole units of work count, so a remainder of 0.5 becomes 0 and is refused below.
        divisor = Decimal::fromInt(trunc(remaining));
        factor = in.periodWorkload;
        break;
    case Formula::None:
        break;
    }
    if (divisor <= zero)
        return refused(QStringLiteral("剩余使用月份(工作量)不足1，不能计算折旧。"));

    MonthlyDepreciation r;
    try {
        // One exact fraction for both figures, each rounded once.
        r.amount = Decimal::mulDiv(base, factor, divisor, kDepreciationScale);
        // The initial value goes into the divisor so that the rate does not inherit the rounding
        // of the amount.
        r.rate = Decimal::mulDiv(base, factor * Decimal::fromInt(100), divisor * in.initialValue, kDepreciationScale);
    } catch (const std::overflow_error&) {
        return refused(QStringLiteral("运算结果太大, 超出系统允许范围!"));
    }
    r.ok = true;
    return r;
}

Decimal periodDepreciation(const QString& method, const DepreciationInputs& in, const Decimal& impairment)
{
    const MonthlyDepreciation m = CalcMonthlyDepreciation(method, in);
    // Built from the accumulated depreciation, not from netValue, which only the formula uses.
    const Decimal left = (in.initialValue - in.accumulated - in.salvageValue - impairment).rescaled(2);
    Decimal amount = m.ok ? m.amount.rescaled(2) : Decimal(0, 2);
    if (m.ok && left < amount)
        amount = left;
    // With 0.01 left and a formula amount that rounds to 0.00, the last cent is booked now;
    // otherwise it would never be written off.
    if (amount < Decimal(1, 2) && left < Decimal(2, 2))
        amount = left;
    return amount;
}

} // namespace ledra::assets
