#pragma once

#include "db/procedures/posting/GoodsFamilies.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

namespace ledra::db {

// Cost layers (cost modes 1 FIFO, 2 LIFO, 3 specific identification), free
// of any database: a layer is one sckgoods row of (goods, store, partner of
// a virtual position, batch, expiry date, unit cost). Incoming rows add to
// the layer of their key or open one; outgoing rows name their layer
// (mode 3) or take the oldest (1) or newest (2) first; a layer that empties
// takes its whole remaining total, else q x unit cost rounded once.

namespace layercode {
constexpr int kLayerShort = -6012; // batch or layer not in stock, or short
constexpr int kBatchMissing = costcode::kBatchMissing;
constexpr int kReceiptConsumed = -8079; // a delete or change: the receipt's layer no longer holds it
constexpr int kReversalLayerShort = -8095;
} // namespace layercode

struct Layer {
    qint64 id = 0; // sckgoods.ID; negative: opened by the bill being costed
    QString scid, ccid, dcid, batch, expiry;
    Decimal price{0, Decimal::kQuantityScale};
    StockValue value;
};

struct LayerBook {
    int mode = 3;
    bool batchesByExpiry = true;
    QList<Layer> layers;              // oldest first (by id), new layers after
    QHash<QString, StockValue> pools; // each goods over the real warehouses
    qint64 nextNewId = -1;

    int indexOf(qint64 id) const;
};

// Costs the goods rows of one bill against the layers and applies the moves.
// Codes: 0, -6012, -8071, -6004 (an incoming row without a cost), -6101 (a
// value move on a spent layer).
CostedBill costLayerBill(const GoodsFamily& family, const QList<CostRow>& rows, LayerBook& book);

// Applies the stored moves of a bill negated on their own layers (a red
// reversal, or the undoing of a bill that is deleted or changed); a layer
// that no longer holds what goes out answers shortCode.
CostedBill mirrorLayerMoves(const QList<StockMove>& original, int rowCount, LayerBook& book, int shortCode);

} // namespace ledra::db
