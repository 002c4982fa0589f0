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

// Whether a new partner lists his open bills in the second grid: the types
// that settle them and the delivery settlement (24, his open shipments).
bool listsOpenBillsOfPartner(int billstyle);

// The partner's open bills ("Suc_HQ_DWWJS", those with an open amount; for
// 24 the shipments "sy_GetSendBalance" lists, with their type in 98) into
// the second grid, 419 blank; the rows written, -1 when the server refused.
int loadOpenBills(BillEntryContext& c);

// 当前应收款 of a delivery settlement (24): the customer's receivable as of
// the log-in date ("Suc_HQ_Curtotal;1", "ction" on the receivable's key
// account, narrowed to the header employee), empty without a customer.
void showCurrentReceivable(client::TdmClient& dm, BillDocument& doc);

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

// Whether the bill allocates its amount to the listed bills: 98 and 99
// always, 4 and 66 with receipt type 1 or 3.
bool allocatesToBills(const BillDocument& doc);

// The question before posting (CheckSettlement): an allocation beyond the
// assignable amount is refused; an adjustment that left part unallocated
// is refused; nothing allocated yet asks whether to allocate automatically
// (是: the amount over the rows that are still open, in list order;
// 取消: false). False stops the save.
bool checkSettlement(BillDocument& doc, double accountTotal);

// What a delivery settlement (24) allocates to the listed shipments: its
// goods' total with tax, as the shipments stand at price with tax, and the
// customer's receivable used to settle (应收结算金额).
double deliveryAmountToAllocate(const BillDocument& doc);

// The question before posting a delivery settlement that lists the
// customer's shipments and settles none yet: "…是否自动分配?" — 是 settles
// the shipments the amount covers (allocateDeliveries), 否 goes on to the
// checks (which refuse an empty allocation), 取消 stops the save (false).
bool offerDeliveryAllocation(client::TdmClient& dm, BillDocument& doc);

// A delivery settlement settles what its goods and the receivable used
// (应收结算金额) come to: the listed bills' 金额2 together must be that amount
// (else "结算金额超过了发货单已选择的结算金额,请修改。"); when they exceed it by
// the last ten-thousandth, server message 6047 asks whether to go on: 确定
// goes on, 取消 stops.
bool checkDeliverySettledAmount(client::TdmClient& dm, const BillDocument& doc);

// CheckSettlementSplit: something is allocated in the second grid and the
// settlement tax rate (结算税率 of 24; empty counts 0) lies within 0 .. 100
// (with the message of the refusal when `showMessages`).
bool checkSettlementSplit(const BillDocument& doc, bool showMessages);

// IsSettlementGathered: the stored bill's settlement of other bills is on
// the server ("Suc_JC_Mflow_Gather;1"; a failed call counts as no).
bool isSettlementGathered(client::TdmClient& dm, int dcode);

// CheckSettlementSaved: for receipts and payments that settle, the
// allocation is present and stored; its message names the command that
// stores it (保存结算 while `saveSettlementShown`, else 保存).
bool checkSettlementSaved(client::TdmClient& dm, const BillDocument& doc, bool saveSettlementShown);

// Clears what the bill dcode settles of other bills ("Suc_Save_Mflow_Gather;1"
// with bill -1); the server's answer, negative when refused.
int clearSettlement(client::TdmClient& dm, int dcode, bool posted = true);

// Stores the allocation of the posted bill dcode: the earlier settlement
// cleared, then every row with an amount in one server transaction
// ("Suc_Save_Mflow_Gather;1"). False after its message.
bool saveSettlement(client::TdmClient& dm, const BillDocument& doc, int dcode, bool posted);

} // namespace ledra::bills
