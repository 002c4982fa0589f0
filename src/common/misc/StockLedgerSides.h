#pragma once

#include <algorithm>
#include <array>

// Which side of the stock ledger a stock move of a bill stands on, as the
// window's rows show it (the server's year-to-date sums take the same bill
// types, an assembly or transfer by its direction alone): the price
// adjustments (57) and the bills that bring goods in (purchases and
// their returns, the stock gains, the other receipts) are income, an
// assembly (16) or a transfer (21) is income where it adds stock (a
// reversal where it takes it; no quantity is neither), every other move
// is outgo. `quantitySign` is the move's sign: 1 in, -1 out, 0 none.
namespace ledra {

inline constexpr int kPriceAdjustmentBill = 57;

inline bool isStockIncome(int billstyle, int quantitySign, bool reversal)
{
    static constexpr std::array<int, 8> kIncoming = {kPriceAdjustmentBill, 6, 14, 27, 31, 34, 140, 161};
    if (std::find(kIncoming.begin(), kIncoming.end(), billstyle) != kIncoming.end())
        return true;
    if (billstyle == 16 || billstyle == 21)
        return reversal ? quantitySign < 0 : quantitySign > 0;
    return false;
}

} // namespace ledra
