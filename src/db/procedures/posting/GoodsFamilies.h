#pragma once

#include "common/misc/ConsignmentStores.h"
#include "db/procedures/posting/StockCosting.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace ledra::db {

// How each goods bill type moves stock under the moving average.
struct GoodsFamily {
    // Ship: out of the store into the partner's virtual position (23, 25);
    // ShipBack the reverse (29, 30); Settle: out of the position (24, 26,
    // 28); ConsignIn: into the store and the supplier's position (27),
    // ConsignBack out of both (31); Fee: a value move on the layer of each
    // target row (160, 165); PositionValue: a value move on the partner's
    // position (price adjustments 50-52). Under the moving average a
    // partner's position is a stock row of its own (PositionKey).
    enum class Moves { In, Out, Transfer, Assembly, Value, Ship, ShipBack, Settle, ConsignIn, ConsignBack, Fee, PositionValue };
    enum class InCost { None, Agitotal, RowCostOrAverage, ReturnCost };
    enum class OutCost { None, Average, Agitotal };
    int billstyle;
    char famB; // 'B' buying, 'S' selling, 'O' other
    Moves moves;
    InCost in;
    OutCost out;
    bool purchasePrice;    // sets the last purchase price
    bool salePrice;        // sets the last sale price
    bool physical = false; // a warehouse bill (46-49): physical stock only
    // The virtual store of Ship, ShipBack, Settle, ConsignIn and ConsignBack.
    const char* virtualStore = nullptr;
};

// The moves a moving-average posting makes on the real store of a row
// (its stock sign: -1 out, +1 in, 0 none) and on the partner's position in
// the family's virtual store.
int realSide(const GoodsFamily& f);
int positionSide(const GoodsFamily& f);

// The virtual stores (common/misc/ConsignmentStores.h): their stock rows carry the partner (sckgoods.dcid) and stay outside
// the goods' pool.
inline bool isVirtualStore(const QString& ccid)
{
    return ccid == kShippedStore || ccid == kConsignedOutStore || ccid == kConsignedInStore;
}
// The SQL condition that a store column names no virtual store: written as
// three comparisons, which SQLite checks in place, where NOT IN (...) probes
// a temporary index for every row read.
inline QString realStoreCondition(QStringView column)
{
    return QStringLiteral("%1 <> '%2' AND %1 <> '%3' AND %1 <> '%4'").arg(column, kShippedStore, kConsignedOutStore, kConsignedInStore);
}

// The family of a bill type, or none for a type the stock posting does not take.
const GoodsFamily* goodsFamily(int billstyle);

// One goods row as costing sees it: quantities and amounts unsigned.
struct CostRow {
    QString scid, ccid, ccid2, batch;
    Decimal qty{0, Decimal::kQuantityScale};
    Decimal amount{0, Decimal::kMoneyScale};      // |total|: the assembly spread
    Decimal agiTotal{0, Decimal::kMoneyScale};    // |agitotal|
    Decimal rowCost{0, Decimal::kMoneyScale};     // |cbtotal| as sent
    Decimal rowUnit{0, Decimal::kQuantityScale};  // cbprice as sent
    Decimal valueChange{0, Decimal::kMoneyScale}; // signed total of a value adjustment
    std::optional<Decimal> sourceUnit;            // unit cost of the returned row
    int usedType = 1;
    // Cost layers (modes 1-3): the expiry date, the partner of a virtual
    // position, the batch lines that split the quantity and the layers a
    // settlement or fee row names. In every mode: whether the goods keeps
    // batches (a row of it then needs one; a replay leaves it false).
    QString expiry, partner;
    struct BatchLine {
        QString batch, expiry;
        Decimal qty{0, Decimal::kQuantityScale};
    };
    QList<BatchLine> lines;
    bool batchRequired = false;
    QList<qint64> namedLayers;
};

// A signed stock move of one side of a row.
struct StockMove {
    int row = 0;
    int side = 0; // 0 out, 1 in
    QString scid, ccid, batch;
    Decimal qty{0, Decimal::kQuantityScale};
    Decimal cost{0, Decimal::kMoneyScale};
    // Cost layers: the layer moved (sckgoods.ID; negative a layer this
    // bill creates), its partner and expiry date.
    qint64 layer = 0;
    QString dcid, expiry;
};

struct WarehouseKey {
    QString scid, ccid, batch;
    bool operator==(const WarehouseKey&) const = default;
};
inline size_t qHash(const WarehouseKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.scid, k.ccid, k.batch);
}

// A partner's position in a virtual store under the moving average: the
// goods shipped or consigned to a customer, or consigned in by a supplier,
// at their own average cost, outside the goods' pool.
struct PositionKey {
    QString scid, ccid, dcid, batch;
    bool operator==(const PositionKey&) const = default;
};
inline size_t qHash(const PositionKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.scid, k.ccid, k.dcid, k.batch);
}

// The maintained stock a posting reads and changes: the goods' pools, the
// warehouse rows and the partners' positions (absent entries are empty).
struct StockBook {
    QHash<QString, CostPool> pools;
    QHash<WarehouseKey, StockValue> warehouses;
    QHash<PositionKey, StockValue> positions;
    bool negativeStock = false; // option 14
    // A change's first pass, which only shapes the new rows' moves on the
    // stock as it is now: the re-cost from the bill's place checks them.
    bool shapeOnly = false;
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

// The cost each in-row of an assembly receives from the total its parts
// gave: spread by the in-rows' amounts (else quantities), the last in-row
// taking the remainder. isIn tells the in-rows.
QHash<int, Decimal> assemblyShares(const QList<CostRow>& rows, const std::function<bool(const CostRow&)>& isIn, const Decimal& outTotal);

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
