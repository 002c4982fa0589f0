#pragma once

#include "common/numeric/Decimal.h"

namespace ledra::db {

// The moving-weighted-average rules of one goods, free of any database:
// the posting applies them to the maintained rows it has locked, the
// rebuild to a replay of every posted bill, so both compute the same costs.
// Quantities and unit costs at scale 8, amounts at scale 4.

// Result codes of a costing step (the bill's answer when it fails).
namespace costcode {
constexpr int kOk = 0;
constexpr int kStockShort = -2251;   // negative stock not allowed
constexpr int kNoCost = -6004;       // an issue from an empty pool with no unit cost to take
constexpr int kNegativePool = -6100; // stock left with a negative value
constexpr int kValueWithoutStock = -6101;
constexpr int kPositionShort = -6027; // a partner's shipped or consigned position holds less
constexpr int kBatchMissing = -8071;  // a batch goods row without a batch, in every cost mode
} // namespace costcode

// A quantity with its cost: the goods' pool over the real warehouses, or
// one warehouse row.
struct StockValue {
    Decimal qty{0, Decimal::kQuantityScale};
    Decimal total{0, Decimal::kMoneyScale};

    // The unit cost a row of stock shows: total / qty while there is stock.
    Decimal price() const;
    void add(const Decimal& q, const Decimal& amount);
};

struct CostPool {
    StockValue value;
    Decimal lastAvg{0, Decimal::kQuantityScale}; // unit cost after the last move that left stock

    // Applies a move and keeps lastAvg.
    void move(const Decimal& q, const Decimal& amount);
};

struct IssueCost {
    int code = costcode::kOk;
    Decimal cost{0, Decimal::kMoneyScale};    // positive: what leaves the pool
    Decimal unit{0, Decimal::kQuantityScale}; // the unit cost that priced it when the pool had none
};

// The cost of issuing q > 0 from the pool: all of it takes the whole total;
// part of it q * T / Q rounded once; more than there is: refused without
// negative stock, else q * T / Q while Q > 0, and from an empty or negative
// pool q times the row's unit cost, else the last average, else refused.
IssueCost issueCost(const CostPool& pool, const Decimal& q, const Decimal& rowUnit, bool negativeStock);

// round4(q * unit): the cost of q at a unit cost.
Decimal costAt(const Decimal& q, const Decimal& unit);
// round8(|amount| / |q|): a row's unit cost (0 for no quantity).
Decimal unitOf(const Decimal& amount, const Decimal& q);

} // namespace ledra::db
