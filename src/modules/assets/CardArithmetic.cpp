/*
 * Computes the monthly depreciation rate and amount an asset card displays, from the texts in its
 * fields. The texts become decimals of one scale, go through the shared formula and return as
 * rounded texts.
 */
#include "modules/assets/CardArithmetic.h"

#include "common/assets/Depreciation.h"
#include "common/format/NumberFormat.h"
#include "common/routines/NumberParsers.h"

namespace ledra::assets {

QString RoundTo8Str(double value)
{
    // Formatting and reading back does the rounding, and the general format then drops trailing
    // zeros: 1.5 becomes "1.50000000" and then "1.5".
    return generalText(formatFloat(u"0.00000000", value).toDouble());
}

MonthlyTexts cardMonthlyValues(const CardTexts& card)
{
    MonthlyTexts out;
    const auto number = [](const QString& text) { return Decimal::fromDouble(StrToFloat6(text), kDepreciationScale); };
    DepreciationInputs in;
    in.initialValue = number(card.initialValue);
    in.accumulated = number(card.accumulated);
    in.netValue = number(card.netValue);
    in.life = number(card.life);
    in.salvageRate = number(card.salvageRate);
    in.used = number(card.used);
    in.salvageValue = number(card.salvageValue);
    in.periodWorkload = Decimal(0, 0);
    // Nothing is left to spread once used reaches life, so 60 of 60 months returns the default
    // texts; 59 of 60 goes on to the formula.
    if (card.initialValue.trimmed().isEmpty() || in.initialValue.isZero() || card.life.trimmed().isEmpty() || in.life.isZero()
        || in.life <= in.used)
        return out;
    const MonthlyDepreciation m = CalcMonthlyDepreciation(card.method, in);
    if (m.ok) {
        // An empty method is treated like the workload method: no monthly figures.
        if (card.method == kWorkload || card.method.isEmpty()) {
            out.rate.clear();
            out.amount.clear();
        } else {
            out.rate = RoundTo8Str(m.rate.toDouble());
            out.amount = RoundTo4Str(m.amount.toDouble());
        }
    }
    // Cleared texts and the defaults of a calculation that was not ok pass through this rounding
    // too; only the early return skips it.
    out.rate = RoundTo4Str(StrToMoney(out.rate));
    out.amount = RoundTo4Str(StrToMoney(out.amount));
    return out;
}

} // namespace ledra::assets
