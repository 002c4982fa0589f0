/*
 * Turns the cell texts of one purchase into a chart point, leaving the rounding to StrToMoney.
 */
#include "modules/statistics/PriceChart.h"

#include "common/routines/NumberParsers.h"

namespace ledra::statistics {

PricePoint pricePoint(const QString& date, const QString& price, const QString& agiPrice, const QString& taxPrice)
{
    return {date, StrToMoney(price), StrToMoney(agiPrice), StrToMoney(taxPrice)};
}

} // namespace ledra::statistics
