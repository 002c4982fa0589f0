#pragma once

#include "modules/bills/BillRecords.h"

namespace ledra::client {
class TdmClient;
}

namespace ledra::bills {

class BillDocument;

// The purchase-fee allocation of the fee bills (160 采购费用分配单, 165
// 委外加工费用分配单): the fee rows are in the main grid, the goods that
// receive them in the second grid. Windowless, over the document's grids.

// Whether the bill type spreads fees over goods.
bool isFeeAllocationBill(int billstyle);

// Spreads the fees to allocate and their tax over the goods rows in
// proportion to each row's amount (byQuantity false) or quantity (in the
// base unit); each share rounded to cents, the last receiving row taking
// what the rounding left, so the shares add up to the fees exactly. Writes
// each receiving row's fee (金额2), tax (税额), amount with the fee (金额3),
// cost with the fee (折后金额) and unit cost with the fee (折后单价; left as
// it was on a row without quantity). Rows whose basis is 0 keep their cells.
void allocateFees(BillDocument& doc, bool byQuantity);

// The source bill type the goods of a fee bill come from (160: purchases
// 34, 165: outsourced-processing receipts 163), and those an
// outsourced-processing payment (164) lists (163; it allocates nothing and
// posts its account rows only), 0 for any other type.
int feeAllocationSourceType(int billstyle);

// 选单 of a fee bill: the goods rows of the posted bill `sourceDcode`
// ("p_jxc_GetFeeAllotGoodsDetail") into the free rows of the second grid,
// each naming its source bill and row, in the unit it was entered in (the
// quantity divided and the prices multiplied by the unit ratio). False
// when the server gave nothing.
bool TakeFeeAllocationGoods(client::TdmClient& dm, BillDocument& doc, int sourceDcode);

// A stored fee bill shown as it was entered ("p_jxc_GetFeeAllotBill"): its
// fee items into the main grid, the goods rows its fees went to into the
// second grid as 选单 took them, each with its share of the fee and tax.
// False for other bills, or when the server gave nothing.
bool ShowStoredFeeBill(client::TdmClient& dm, BillDocument& doc);

// Blanks what an allocation wrote (金额2, 税额, 金额3) on every goods row.
void clearFeeAllocation(BillDocument& doc);

// The records a fee bill is stored with: one row per goods row of the second
// grid (usedtype 7, its fee share and tax, naming the purchase row it came
// from), and one fee item line per fee row of the main grid whose amount is
// above 0 (its fee to allocate: the amount, less its tax where the tax is
// deducted).
void BuildFeeAllocationRows(const BillDocument& doc, const QString& goodsAccount, TBillDetailDatas& rows);
void BuildFeeItemLines(const BillDocument& doc, TBillSerialDatas& lines);

} // namespace ledra::bills
