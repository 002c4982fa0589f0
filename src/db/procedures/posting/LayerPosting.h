#pragma once

#include "db/procedures/posting/BillPacket.h"
#include "db/procedures/posting/LayerCosting.h"
#include "db/procedures/posting/PostingStore.h"

namespace ledra::db {

class Connection;

// The steps of a posting under cost layers (modes 1-3) that touch the
// database: the layer fields of the cost rows, the locked layers, what the
// costing changed written back (new layers get their ids in the moves).
class LayerPosting {
public:
    LayerPosting(Connection& c, PostingStore& store, int mode)
        : m_c(c)
        , m_store(store)
        , m_mode(mode)
    {
    }

    // Fills expiry, partner, batch lines (the packet's second rows without
    // a serial), the batch duty and the layers a row names (a fee's target
    // row, a settlement's delivery row, a purchase return's source row).
    // 0, or -6012 when the batch lines do not add up to the row.
    int prepare(const GoodsFamily& f, const QList<BillRow>& rows, const QList<int>& goodsIndex, const QList<BillSerial>& lines,
                QList<CostRow>& costRows);

    // Locks the goods, loads their layers, costs the rows and writes the
    // layers and pools; on a refusal nothing is written.
    CostedBill cost(const GoodsFamily& f, const QList<CostRow>& rows);

    // The stored moves negated on their own layers (red reversal, delete,
    // change), written back; shortCode when a layer no longer holds them.
    CostedBill mirror(const QList<StockMove>& moves, int rowCount, int shortCode);

private:
    // The pools of the goods (locked), their layers with stock in the
    // stores given and the layers of the ids given (whatever they hold).
    // kept: the session's kept pools and layers, taken where they hold the
    // goods in every store given, and given what was read.
    LayerBook load(QStringList goods, const QStringList& stores, const QList<qint64>& layerIds, KeptStock* kept = nullptr);
    // On SQLite: the pools and the layers with stock in the stores in one
    // read; false when a goods has no pool yet (nothing of the book kept).
    bool loadPoolsWithLayers(const QStringList& goods, const QStringList& stores, LayerBook& book);
    // kept: given what the goods' pools and layers in the stores hold now.
    void save(const LayerBook& before, const LayerBook& after, QList<StockMove>& moves, KeptStock* kept = nullptr,
              const QStringList& stores = {});
    QList<qint64> inLayersOfRow(qint64 rowId, const QString& store = {});

    Connection& m_c;
    PostingStore& m_store;
    int m_mode;
};

// A bill dated in a closed trade period (modes 1-3): its stock moves and
// partner moves are added to every snapshot from its period to the last
// closed one, so the as-of rule (snapshot + later moves) stays right.
void addSnapshotDeltas(Connection& c, qint64 dcode, int period, int jxcPeriod);

} // namespace ledra::db
