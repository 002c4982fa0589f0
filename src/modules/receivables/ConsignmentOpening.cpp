/*
 * Tests an opening's values, negative quantity first, and divides the tax out of its amount.
 */
#include "modules/receivables/ConsignmentOpening.h"

namespace ledra::receivables {

OpeningRefusal consignmentOpeningRefusal(int mode, const ConsignmentOpeningValues& v)
{
    if (v.qty < 0)
        return OpeningRefusal::NegativeQuantity;
    // A quantity of zero passes without amounts.
    if (mode != 5 && v.qty > 0 && (v.cost <= 0 || v.amount <= 0))
        return OpeningRefusal::NoAmounts;
    return OpeningRefusal::None;
}

double amountBeforeTax(const ConsignmentOpeningValues& v)
{
    // 113 at 13 per cent gives 113 / 1.13 = 100.
    return v.taxRate == 0 ? v.amount : v.amount / (v.taxRate / 100 + 1);
}

} // namespace ledra::receivables
