#pragma once

#include "modules/bills/BillTracking.h"

// The settlement list of a stored receipt, payment, adjustment (4, 66, 98,
// 99) or delivery settlement (24): the bills it settled, shown in the second
// grid with their totals, open amounts and what this bill settled of each
// ("Suc_HQ_GZJS"). The allocation itself belongs to the settlement share.
namespace ledra::bills {

// Whether the bill type shows a stored settlement in its second grid.
bool showsStoredSettlement(int billstyle);
// Fills the second grid of the shown bill; the number of rows written (-1
// when the server refused). A delivery settlement's tax rate comes back in
// `taxRate`, and its settled lines (posted or draft) into the window's
// settled lines, as `SelectSettleDetails` keeps them.
int loadStoredSettlement(BillEntryContext& context, QString* taxRate = nullptr);

} // namespace ledra::bills
