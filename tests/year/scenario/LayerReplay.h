#pragma once

// The cost layers of a company costed first in, first out, kept apart from
// the server's engines: a layer is the stock of one goods in one store (a
// customer's position when a partner is given, a batch when the goods keeps
// batches) at one unit cost. Money is in units of 0.0001, quantities in
// whole units, unit costs in units of 0.00000001.
//
// What comes in joins the live layer of its goods, store, partner, batch and
// unit cost, or opens a new one at the end; what goes out takes the live
// layers of its goods, store, partner (and batch, when it names one) oldest
// first, a layer it empties giving all its value, else the quantity at the
// layer's unit cost rounded once. A layer's unit cost is its value over its
// quantity (rounded to eight places) after every move that leaves stock in
// it; a spent layer keeps its place at nothing.
#include <QtCore/QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace ledra::year {

struct ReplayLayer {
    QString goods, store, partner, batch;
    std::int64_t unitCost = 0; // scale 8
    std::int64_t qty = 0, value = 0;
    bool operator==(const ReplayLayer&) const = default;
};

// What one move of a bill did to one layer (signed: + into the layer).
struct LayerPiece {
    std::size_t move = 0; // the move's index in its bill
    std::size_t layer = 0;
    std::int64_t qty = 0, cost = 0;
};

// The order in which what goes out takes a key's layers when the row
// names none (the layers of its unit cost still go first): the oldest
// first (first in, first out; specific identification where a row's
// layer falls short) or the newest first (last in, first out).
enum class LayerOrder { OldestFirst, NewestFirst };

class LayerReplay {
public:
    explicit LayerReplay(LayerOrder order = LayerOrder::OldestFirst)
        : m_order(order)
    {
    }
    LayerOrder order() const { return m_order; }
    // The live layers of a key (any batch when none is given) in the order
    // a move out takes them.
    std::vector<std::size_t> liveInOrder(const QString& goods, const QString& store, const QString& partner,
                                         const QString& batch = {}) const;
    // Takes qty out of the live layers of the key (the batch only when one
    // is given): the named layers first, then those of unitCost (when not
    // 0), then the oldest first; the pieces are appended. False when the
    // layers hold less (then the layers are left part-taken: the caller
    // throws the attempt away).
    bool take(const QString& goods, const QString& store, const QString& partner, const QString& batch, std::int64_t qty, std::size_t move,
              std::vector<LayerPiece>& pieces, const std::vector<std::size_t>& named = {}, std::int64_t unitCost = 0);
    // Puts qty at cost into the live layer of the key at unitCost, or opens one.
    LayerPiece put(const QString& goods, const QString& store, const QString& partner, const QString& batch, std::int64_t unitCost,
                   std::int64_t qty, std::int64_t cost, std::size_t move);
    // The layers a move of a posted bill brought stock into, in its order.
    std::vector<std::size_t> layersBroughtIn(qint64 bill, std::size_t move) const;
    // A value move of change: without `oldestIfNone` on the first of
    // `named`, with it on the first live layer of the key among `named`,
    // else the first live layer of the key in the taking order (the oldest
    // or the newest); false when that layer holds no stock or its value
    // would fall below nothing.
    bool revalue(const QString& goods, const QString& store, const QString& partner, std::int64_t change, std::size_t move,
                 std::vector<LayerPiece>& pieces, const std::vector<std::size_t>& named, bool oldestIfNone);
    // The pieces undone on their own layers (what went out comes back
    // first): false when a layer would be left below nothing or with value
    // and no stock. The undoing pieces are appended to `undone`.
    bool mirror(const std::vector<LayerPiece>& pieces, std::vector<LayerPiece>& undone);
    // The year closed: the layers with stock or value open the new year in
    // their order (those of one key and unit cost as one); the bills'
    // pieces go.
    void closeYear();

    const std::vector<ReplayLayer>& layers() const { return m_layers; }
    // Each posted bill's pieces, by the server's bill code.
    std::map<qint64, std::vector<LayerPiece>>& pieces() { return m_pieces; }
    const std::map<qint64, std::vector<LayerPiece>>& pieces() const { return m_pieces; }

    // round8(value / qty) in units of 0.00000001 (0 without stock).
    static std::int64_t unitCostOf(std::int64_t value, std::int64_t qty);

    // An attempt at a bill: rollBack() puts every layer back as it was at
    // begin() (the new ones go), commit() keeps what it did.
    void begin();
    void rollBack();
    void commit();

private:
    void add(std::size_t k, std::int64_t qty, std::int64_t cost);
    std::size_t open(const ReplayLayer& l);

    LayerOrder m_order;
    std::vector<ReplayLayer> m_layers;                     // oldest first
    std::map<QString, std::vector<std::size_t>> m_ofGoods; // each goods' layers, oldest first
    std::map<qint64, std::vector<LayerPiece>> m_pieces;
    bool m_trying = false;
    std::size_t m_layersBefore = 0;
    std::map<std::size_t, ReplayLayer> m_before; // the layers the attempt changed, as they were
};

// A transfer at price under layers (PricedTransfersReplay.cpp): what the
// move took out (`taken`, its pieces out of the source layers) comes into
// `to` at the move's total spread over those pieces by quantity, the last
// taking the rest, each into a layer of its batch at its own unit cost;
// the pieces in are appended.
struct ReplayMove;
void carryAtPrice(LayerReplay& book, const ReplayMove& move, std::size_t index, const std::vector<LayerPiece>& taken,
                  std::vector<LayerPiece>& pieces);

} // namespace ledra::year
