#pragma once

#include <initializer_list>

namespace ledra::bills {

// The named sets of bill types (billstyle numbers) the bill window tests.
// A set holds numbers up to 255 only: custom bill types (from 1000) and any
// other number above 255 are in no set.
enum class BillTypeSet {
    Order,        // 150, 151: orders, their own tables
    Assembly,     // 16, 49: the header warehouses swapped
    NoDraft,      // never stored as drafts
    Transfer,     // 17, 21, 48
    SignedAmount, // numbers keep their sign
    Warehouse,    // 46..49: physical stock bills
    Consignment,  // 23..31, 50..52, 57
    RemainderSource,
    CostPromptExempt,
    Gathering,
    LoadFromOther, // offer 选单
    Voucherless,   // no 调阅凭证
    Settlement,    // 4, 66, 98, 99, 164
    NoRed,         // no 红冲
    Batch,         // batch and serial-number actions
    RowDiff,
    StockOut,
    SecondWarehouse,
    OperatingType,
    SalesLabels, // footer labels 含税金额合计 / 折后金额合计
};

bool inSet(int billstyle, BillTypeSet set);

} // namespace ledra::bills
