/*
 * Prices stock issues by moving average. Receipts and issues reach a pool through CostPool::move,
 * and issueCost then reads the pool's value and lastAvg without changing them, so the caller must
 * apply the cost it returns.
 */
#include "db/procedures/posting/StockCosting.h"

namespace ledra::db {
namespace {
const Decimal kZeroQty(0, Decimal::kQuantityScale);
const Decimal kZeroMoney(0, Decimal::kMoneyScale);
} // namespace

Decimal StockValue::price() const
{
    if (qty <= kZeroQty)
        return kZeroQty;
    return total.divide(qty, Decimal::kQuantityScale);
}

void StockValue::add(const Decimal& q, const Decimal& amount)
{
    qty = (qty + q).rescaled(Decimal::kQuantityScale);
    total = (total + amount).rescaled(Decimal::kMoneyScale);
}

void CostPool::move(const Decimal& q, const Decimal& amount)
{
    value.add(q, amount);
    // An emptied or negative pool keeps the previous average, which issueCost falls back on when
    // the row has no unit cost.
    if (value.qty > kZeroQty)
        lastAvg = value.price();
}

Decimal costAt(const Decimal& q, const Decimal& unit)
{
    return q.multiply(unit, Decimal::kMoneyScale);
}

Decimal unitOf(const Decimal& amount, const Decimal& q)
{
    if (q.isZero())
        return kZeroQty;
    return amount.abs().divide(q.abs(), Decimal::kQuantityScale);
}

IssueCost issueCost(const CostPool& pool, const Decimal& q, const Decimal& rowUnit, bool negativeStock)
{
    IssueCost r;
    const Decimal& Q = pool.value.qty;
    const Decimal& T = pool.value.total;
    // Taking the whole total leaves no rounding remainder on zero quantity.
    if (q == Q) {
        r.cost = T;
    } else if (q < Q) {
        r.cost = Decimal::mulDiv(q, T, Q, Decimal::kMoneyScale);
    } else if (!negativeStock) {
        r.code = costcode::kStockShort;
    } else if (Q > kZeroQty) {
        // Overdrawing keeps the average: 5 from 3 worth 10 costs 16.6667, leaving -2 worth
        // -6.6667.
        r.cost = Decimal::mulDiv(q, T, Q, Decimal::kMoneyScale);
    } else {
        const Decimal unit = rowUnit > kZeroQty ? rowUnit : pool.lastAvg;
        if (unit <= kZeroQty) {
            r.code = costcode::kNoCost;
        } else {
            r.unit = unit;
            r.cost = costAt(q, unit);
        }
    }
    return r;
}

} // namespace ledra::db
