#pragma once

#include "modules/bills/BillTracking.h"

// The allocation of a receipt, payment or adjustment (4, 66, 98, 99) to the
// partner's open bills in the second grid: the list of open bills, the
// automatic allocation, the checks before posting and the storing after it
// (kinds: 83 date, 91 summary, 99 number, 97 bill code, 385 total, 418 open
// amount, 419 amount settled now).
namespace ledra::bills {

// Whether the bill type settles the partner's open bills.
bool settlesOpenBills(int billstyle);

// The partner's open bills ("Suc_HQ_DWWJS", those with an open amount) into
// the second grid, 419 blank; the rows written, -1 when the server refused.
int loadOpenBills(BillEntryContext& c);

// Whether the second grid lists bills to settle.
bool listsBillsToSettle(const BillDocument& doc);

// The sum of 419 over the listed rows.
double settledNow(const BillDocument& doc);

// 自动分配: `amount` over the rows, negative open amounts in full first,
// then the others oldest first until the amount is spent.
void autoAllocate(BillDocument& doc, double amount);

// The checks of the allocation before posting (their message on the first
// failing one): every row within its open amount and on its side, something
// allocated, and for 4 and 66 all of `accountTotal`, for 98 and 99 the
// bill's total.
bool checkSettlementRows(client::TdmClient& dm, const BillDocument& doc, double accountTotal);

// Stores the allocation of the posted bill dcode: the earlier settlement
// cleared, then every row with an amount in one server transaction
// ("Suc_Save_Mflow_Gather;1"). False after its message.
bool saveSettlement(client::TdmClient& dm, const BillDocument& doc, int dcode, bool posted);

} // namespace ledra::bills
