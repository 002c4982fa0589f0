#pragma once

#include "db/procedures/posting/StockCosting.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ledra::db {

// How each goods bill type moves stock under the moving average.
struct GoodsFamily {
    enum class Moves { In, Out, Transfer, Assembly, Value };
    enum class InCost { None, Agitotal, RowCostOrAverage, ReturnCost };
    enum class OutCost { None, Average, Agitotal };
    int billstyle;
    char famB;          // 'B' buying, 'S' selling, 'O' other
    Moves moves;
    InCost in;
    OutCost out;
    bool purchasePrice; // sets the last purchase price
    bool salePrice;     // sets the last sale price
};

// The family of a bill type, or none for a type the stock posting does not take.
const GoodsFamily* goodsFamily(int billstyle);

// One goods row as costing sees it: quantities and amounts unsigned.
struct CostRow {
    QString scid, ccid, ccid2, batch;
    Decimal qty{0, Decimal::kQuantityScale};
    Decimal amount{0, Decimal::kMoneyScale};     // |total|: the assembly spread
    Decimal agiTotal{0, Decimal::kMoneyScale};   // |agitotal|
    Decimal rowCost{0, Decimal::kMoneyScale};    // |cbtotal| as sent
    Decimal rowUnit{0, Decimal::kQuantityScale}; // cbprice as sent
    Decimal valueChange{0, Decimal::kMoneyScale}; // signed total of a value adjustment
    std::optional<Decimal> sourceUnit;           // unit cost of the returned row
    int usedType = 1;
};

// A signed stock move of one side of a row.
struct StockMove {
    int row = 0;
    int side = 0; // 0 out, 1 in
    QString scid, ccid, batch;
    Decimal qty{0, Decimal::kQuantityScale};
    Decimal cost{0, Decimal::kMoneyScale};
};

struct WarehouseKey {
    QString scid, ccid, batch;
    bool operator==(const WarehouseKey&) const = default;
};
inline size_t qHash(const WarehouseKey& k, size_t seed = 0) { return qHashMulti(seed, k.scid, k.ccid, k.batch); }

// The maintained stock a posting reads and changes: the goods' pools and
// the warehouse rows (absent entries are empty).
struct StockBook {
    QHash<QString, CostPool> pools;
    QHash<WarehouseKey, StockValue> warehouses;
    bool negativeStock = false; // option 14
};

struct CostedBill {
    int code = costcode::kOk;
    QString scid, ccid; // the goods (and warehouse) of a refusal
    QList<StockMove> moves;
    // Per row: the signed cost the row carries (out side, or in side for
    // incoming rows) and its unit cost.
    QList<Decimal> rowCost;
    QList<Decimal> rowUnit;
};

// Costs the goods rows of one bill against the book and applies the moves
// to it (out moves first, then in moves). On a refusal the book may be
// half changed: the caller throws it away with the transaction.
CostedBill costBill(const GoodsFamily& family, const QList<CostRow>& rows, StockBook& book);

// Applies the moves of a reversal (the original moves negated, at their
// own cost); the moves of a transfer leave the pool as it is. Codes -8090
// (stock short) and -6100.
CostedBill mirrorMoves(const GoodsFamily& family, const QList<StockMove>& original, int rowCount, StockBook& book);

inline constexpr int kReversalStockShort = -8090;

} // namespace ledra::db
