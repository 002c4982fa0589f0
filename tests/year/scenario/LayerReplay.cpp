#include "LayerReplay.h"

#include "YearReplay.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace ledra::year {

namespace {
constexpr std::int64_t kUnitScale = 10000; // unit costs carry four places more than money
} // namespace

std::int64_t LayerReplay::unitCostOf(std::int64_t value, std::int64_t qty)
{
    return qty > 0 ? mulDivRounded(value, kUnitScale, qty) : 0;
}

void LayerReplay::add(std::size_t k, std::int64_t qty, std::int64_t cost)
{
    if (m_trying && k < m_layersBefore)
        m_before.try_emplace(k, m_layers[k]);
    ReplayLayer& l = m_layers[k];
    l.qty += qty;
    l.value += cost;
    if (l.qty > 0)
        l.unitCost = unitCostOf(l.value, l.qty);
}

std::size_t LayerReplay::open(const ReplayLayer& l)
{
    m_layers.push_back(l);
    m_ofGoods[l.goods].push_back(m_layers.size() - 1);
    return m_layers.size() - 1;
}

void LayerReplay::begin()
{
    m_trying = true;
    m_layersBefore = m_layers.size();
    m_before.clear();
}

void LayerReplay::rollBack()
{
    for (auto& [k, l] : m_before)
        m_layers[k] = std::move(l);
    for (std::size_t k = m_layersBefore; k < m_layers.size(); ++k)
        m_ofGoods[m_layers[k].goods].pop_back();
    m_layers.resize(m_layersBefore);
    commit();
}

void LayerReplay::commit()
{
    m_trying = false;
    m_before.clear();
}

std::vector<std::size_t> LayerReplay::liveInOrder(const QString& goods, const QString& store, const QString& partner,
                                                  const QString& batch) const
{
    std::vector<std::size_t> live;
    if (const auto ofGoods = m_ofGoods.find(goods); ofGoods != m_ofGoods.end())
        for (const std::size_t k : ofGoods->second) {
            const ReplayLayer& l = m_layers[k];
            if (l.store == store && l.partner == partner && l.qty > 0 && (batch.isEmpty() || l.batch == batch))
                live.push_back(k);
        }
    if (m_order == LayerOrder::NewestFirst)
        std::reverse(live.begin(), live.end());
    return live;
}

bool LayerReplay::take(const QString& goods, const QString& store, const QString& partner, const QString& batch, std::int64_t qty,
                       std::size_t move, std::vector<LayerPiece>& pieces, const std::vector<std::size_t>& named, std::int64_t unitCost)
{
    auto holds = [&](const ReplayLayer& l) {
        return l.goods == goods && l.store == store && l.partner == partner && l.qty > 0 && (batch.isEmpty() || l.batch == batch);
    };
    // The order of the layers it takes: named, of the unit cost, the rest
    // in the taking order.
    std::vector<std::size_t> order;
    for (const std::size_t k : named)
        if (holds(m_layers[k]) && std::find(order.begin(), order.end(), k) == order.end())
            order.push_back(k);
    const std::vector<std::size_t> live = liveInOrder(goods, store, partner, batch);
    for (const bool ofUnitCost : {true, false})
        for (const std::size_t k : live)
            if ((unitCost > 0 && m_layers[k].unitCost == unitCost) == ofUnitCost && std::find(named.begin(), named.end(), k) == named.end())
                order.push_back(k);
    std::int64_t left = qty;
    for (const std::size_t k : order) {
        if (left == 0)
            break;
        const ReplayLayer& l = m_layers[k];
        const std::int64_t q = std::min(left, l.qty);
        const std::int64_t cost = q == l.qty ? l.value : mulDivRounded(q, l.unitCost, kUnitScale);
        add(k, -q, -cost);
        pieces.push_back({move, k, -q, -cost});
        left -= q;
    }
    return left == 0;
}

LayerPiece LayerReplay::put(const QString& goods, const QString& store, const QString& partner, const QString& batch, std::int64_t unitCost,
                            std::int64_t qty, std::int64_t cost, std::size_t move)
{
    const std::vector<std::size_t>& ofGoods = m_ofGoods[goods];
    const auto live = std::find_if(ofGoods.begin(), ofGoods.end(), [&](std::size_t k) {
        const ReplayLayer& l = m_layers[k];
        return l.store == store && l.partner == partner && l.batch == batch && l.unitCost == unitCost && l.qty > 0;
    });
    const std::size_t k = live != ofGoods.end() ? *live : open({goods, store, partner, batch, unitCost});
    add(k, qty, cost);
    return {move, k, qty, cost};
}

std::vector<std::size_t> LayerReplay::layersBroughtIn(qint64 bill, std::size_t move) const
{
    std::vector<std::size_t> named;
    if (const auto source = m_pieces.find(bill); bill != 0 && source != m_pieces.end())
        for (const LayerPiece& p : source->second)
            if (p.move == move && p.qty > 0)
                named.push_back(p.layer);
    return named;
}

bool LayerReplay::revalue(const QString& goods, const QString& store, const QString& partner, std::int64_t change, std::size_t move,
                          std::vector<LayerPiece>& pieces, const std::vector<std::size_t>& named, bool oldestIfNone)
{
    auto live = [&](std::size_t k) {
        const ReplayLayer& l = m_layers[k];
        return l.goods == goods && l.store == store && l.partner == partner && l.qty > 0;
    };
    // A fee's share goes on the first layer its row brought in, spent or
    // not; a price adjustment on the first live one of its row, else the
    // first live layer of its position in the taking order.
    std::optional<std::size_t> at;
    if (!oldestIfNone && !named.empty())
        at = named.front();
    for (const std::size_t k : named)
        if (oldestIfNone && !at && live(k))
            at = k;
    if (oldestIfNone && !at)
        if (const std::vector<std::size_t> first = liveInOrder(goods, store, partner); !first.empty())
            at = first.front();
    if (!at || !live(*at) || m_layers[*at].value + change < 0)
        return false;
    add(*at, 0, change);
    pieces.push_back({move, *at, 0, change});
    return true;
}

bool LayerReplay::mirror(const std::vector<LayerPiece>& pieces, std::vector<LayerPiece>& undone)
{
    // What went out comes back first, so that a layer the bill both filled
    // and emptied is judged by where it ends.
    std::vector<LayerPiece> ordered;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(ordered), [](const LayerPiece& p) { return p.qty < 0; });
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(ordered), [](const LayerPiece& p) { return p.qty >= 0; });
    for (const LayerPiece& p : ordered) {
        add(p.layer, -p.qty, -p.cost);
        const ReplayLayer& l = m_layers[p.layer];
        if (l.qty < 0 || (l.qty == 0 && l.value != 0) || l.value < 0)
            return false;
        undone.push_back({p.move, p.layer, -p.qty, -p.cost});
    }
    return true;
}

void LayerReplay::closeYear()
{
    // Layers of one key and unit cost open as one, where the first stood.
    std::vector<ReplayLayer> opened;
    std::map<std::tuple<QString, QString, QString, QString, std::int64_t>, std::size_t> indexOf;
    for (const ReplayLayer& l : m_layers) {
        if (l.qty == 0 && l.value == 0)
            continue;
        const auto [at, fresh] = indexOf.try_emplace({l.goods, l.store, l.partner, l.batch, l.unitCost}, opened.size());
        if (fresh)
            opened.push_back(l);
        else {
            opened[at->second].qty += l.qty;
            opened[at->second].value += l.value;
        }
    }
    m_layers = std::move(opened);
    m_ofGoods.clear();
    for (std::size_t k = 0; k < m_layers.size(); ++k)
        m_ofGoods[m_layers[k].goods].push_back(k);
    m_pieces.clear();
}

// ---- the year's replay on cost layers ----------------------------------

void YearReplay::useLayers(LayerOrder order)
{
    m_layers.emplace(order);
}

void YearReplay::bookPiece(const LayerPiece& p)
{
    const ReplayLayer& l = m_layers->layers()[p.layer];
    if (!l.partner.isEmpty())
        movePosition({l.goods, l.store, l.partner}, p.qty, p.cost, l.batch);
    else
        move(l.goods, l.store, p.qty, p.cost, true, l.batch);
}

// The bill's moves on the layers: every move out first (what comes in may
// take its cost from them), then every move in; a reversal undoes its
// original's pieces on their own layers. Nothing changes when it fails.
bool YearReplay::applyLayered(ReplayBill& bill)
{
    LayerReplay& book = *m_layers;
    book.begin();
    std::vector<LayerPiece> pieces;
    bool ok = true;
    if (bill.reverses != 0) {
        const auto original = find(bill.reverses);
        const auto done = book.pieces().find(bill.reverses);
        if (original == m_bills.end() || done == book.pieces().end()) {
            book.commit();
            return false;
        }
        ok = book.mirror(done->second, pieces) && moveSerialsOf(original->moves, true);
        bill.costs.clear();
        for (const std::int64_t cost : original->costs)
            bill.costs.push_back(-cost);
    } else {
        using K = ReplayMove::Kind;
        bill.costs.assign(bill.moves.size(), 0);
        std::vector<std::vector<LayerPiece>> taken(bill.moves.size());
        std::int64_t issued = 0;
        ok = moveSerialsOf(bill.moves, false); // a serial goods' layers keep no serials: the serials go beside them
        for (std::size_t i = 0; i < bill.moves.size() && ok; ++i) {
            const ReplayMove& m = bill.moves[i];
            if (m.kind == K::In || m.kind == K::AssemblyIn || m.kind == K::IntoPosition)
                continue;
            const bool fromPosition = m.kind == K::ShipBack || m.kind == K::Settle;
            // The layers the source row brought in, as the bill names them.
            const std::vector<std::size_t> named = book.layersBroughtIn(m.sourceBill, m.sourceMove);
            ok = book.take(m.goods, fromPosition ? m.to : m.store, fromPosition ? bill.partner : QString(), m.batch, m.qty, i, taken[i],
                           named, m.unitCost);
            for (const LayerPiece& p : taken[i])
                bill.costs[i] -= p.cost;
            if (m.kind == K::Out || m.kind == K::OutAt)
                issued += bill.costs[i];
            pieces.insert(pieces.end(), taken[i].begin(), taken[i].end());
        }
        for (std::size_t i = 0; i < bill.moves.size() && ok; ++i) {
            const ReplayMove& m = bill.moves[i];
            // What a move took goes on into its store layer by layer, at the
            // unit cost the source layer has after the bill's moves out.
            auto carry = [&](const QString& store, const QString& partner) {
                for (const LayerPiece& p : taken[i]) {
                    const ReplayLayer source = book.layers()[p.layer];
                    pieces.push_back(book.put(m.goods, store, partner, source.batch, source.unitCost, -p.qty, -p.cost, i));
                }
            };
            switch (m.kind) {
            case K::In:
                bill.costs[i] = m.amount;
                if (m.qty == 0) { // a fee's share: on the first layer its row brought in
                    ok = book.revalue(m.goods, m.store, {}, m.amount, i, pieces, book.layersBroughtIn(m.sourceBill, m.sourceMove), false);
                    break;
                }
                if (m.sourceBill != 0) { // a return of an issue row: at the unit cost the row went out at
                    const auto source = find(m.sourceBill);
                    ok = source != m_bills.end() && m.sourceMove < source->costs.size();
                    if (!ok)
                        break;
                    bill.costs[i] = mulDivRounded(m.qty,
                                                  LayerReplay::unitCostOf(source->costs[m.sourceMove], source->moves[m.sourceMove].qty),
                                                  10000);
                }
                pieces.push_back(
                    book.put(m.goods, m.store, {}, m.batch, LayerReplay::unitCostOf(bill.costs[i], m.qty), m.qty, bill.costs[i], i));
                break;
            case K::AssemblyIn:
                bill.costs[i] = issued;
                pieces.push_back(book.put(m.goods, m.store, {}, m.batch, LayerReplay::unitCostOf(issued, m.qty), m.qty, issued, i));
                break;
            case K::Transfer:
                if (m.amount > 0) // a transfer at price
                    carryAtPrice(book, m, i, taken[i], pieces);
                else
                    carry(m.to, {});
                break;
            case K::Ship:
                carry(m.to, bill.partner);
                break;
            case K::ShipBack:
                carry(m.store, {});
                break;
            case K::IntoPosition:
                bill.costs[i] = m.amount;
                if (m.qty > 0) // consigned in: the supplier's position at the row amount
                    pieces.push_back(
                        book.put(m.goods, m.to, bill.partner, {}, LayerReplay::unitCostOf(m.amount, m.qty), m.qty, m.amount, i));
                else // a price adjustment: the layer of its row, else the position's oldest with stock
                    ok = book.revalue(m.goods, m.to, bill.partner, m.amount, i, pieces, book.layersBroughtIn(m.sourceBill, m.sourceMove),
                                      true);
                break;
            case K::Out:
            case K::OutAt:
            case K::Settle:
                break;
            }
        }
    }
    if (!ok) {
        book.rollBack();
        return false;
    }
    book.commit();
    for (const LayerPiece& p : pieces)
        bookPiece(p);
    m_layers->pieces()[bill.key] = std::move(pieces);
    return true;
}

// A delete or a change takes the bill's pieces back off their own layers
// (a change then costs its new moves as a new bill); nothing else is costed
// again.
bool YearReplay::undoLayered(qint64 key)
{
    const auto done = m_layers->pieces().find(key);
    if (done == m_layers->pieces().end())
        return false;
    std::vector<LayerPiece> undone;
    const auto bill = find(key);
    if (!m_layers->mirror(done->second, undone) || bill == m_bills.end() || !moveSerialsOf(bill->moves, true))
        return false;
    for (const LayerPiece& p : undone)
        bookPiece(p);
    m_layers->pieces().erase(key);
    return true;
}

} // namespace ledra::year
