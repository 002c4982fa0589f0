/*
 * Maps bill type numbers to Chinese names through one constant table. BillKindName searches it by
 * halving, and billKindNames hands out the same rows for listing.
 */
#include "common/routines/BillKindNames.h"

#include <algorithm>
#include <iterator>

namespace ledra {
namespace {

// Keep the rows in strictly ascending billstyle order: the binary search relies on it, and one
// misplaced row can hide others as well as itself.
constexpr BillKindNameEntry kNames[] = {
    {3, u"其他付款单"},
    {4, u"收款单"},
    {6, u"进货退货单"},
    {9, u"报损单"},
    {11, u"销售单"},
    {12, u"零售单"},
    {13, u"零售退货单"},
    {14, u"报溢单"},
    {16, u"组装与拆分单"},
    {17, u"同价调拨单"},
    {21, u"调拨单"},
    {23, u"发货单"},
    {24, u"发货结算单"},
    {25, u"委托发货单"},
    {26, u"委托结算单"},
    {27, u"受托收货单"},
    {28, u"受托结算单"},
    {29, u"发货退货单"},
    {30, u"委托退货单"},
    {31, u"受托退货单"},
    {34, u"进货单"},
    {35, u"现金费用单"},
    {36, u"其他付款单"},
    {45, u"销售退货单"},
    {46, u"仓库入库单"},
    {47, u"仓库出库单"},
    {48, u"仓库调拨单"},
    {49, u"仓库组装单"},
    {50, u"委托调价单"},
    {51, u"受托调价单"},
    {52, u"发货调价单"},
    {57, u"调价单"},
    {66, u"付款单"},
    {77, u"银行存取款"},
    {93, u"其他收款单"},
    {98, u"应收调整单"},
    {99, u"应付调整单"},
    {100, u"代收单"},
    {101, u"代付单"},
    {126, u"获赠单"},
    {139, u"赠送单"},
    {140, u"其他入库单"},
    {141, u"其他出库单"},
    {150, u"进货订单"},
    {151, u"销售订单"},
    {160, u"采购费用分配单"},
    {161, u"估价入库单"},
    {162, u"生产验收单"},
    {163, u"委外加工验收单"},
    {164, u"委外加工付款单"},
    {165, u"委外加工费用分配单"},
    {166, u"生产领料单"},
    {167, u"生产退料单"},
    {168, u"委外加工领料单"},
    {169, u"委外加工退料单"},
    {170, u"在期初生产领料单"},
    {171, u"期初委外领料单"},
};

// Stops the build when a row is added or lost without changing the count; it does not check the
// order.
static_assert(std::size(kNames) == 57);

} // namespace

std::span<const BillKindNameEntry> billKindNames()
{
    return kNames;
}

QString BillKindName(int billstyle)
{
    // Finds the first row whose number is not below billstyle, which need not be equal: 5 lands on
    // the row of 6, and 200 on the end. So the end is tested before the row is read, and then the
    // number itself.
    const auto it = std::lower_bound(std::begin(kNames), std::end(kNames), billstyle,
                                     [](const BillKindNameEntry& e, int n) { return e.billstyle < n; });
    return it != std::end(kNames) && it->billstyle == billstyle ? it->name.toString() : QString();
}

} // namespace ledra
