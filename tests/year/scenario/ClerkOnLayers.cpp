// The clerk's bills that only a company costed by layers makes: returns
// naming the row they return (a purchase row's layers go out first, a sale
// row's unit cost comes back), settlements naming their delivery row (its
// layer goes first) and issues naming a layer by its unit cost (that layer
// goes first).
#include "YearScenario.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>

namespace ledra::year {

namespace {
constexpr double kUnitCostScale = 1e8;
} // namespace

Clerk::SourceRow Clerk::anyPostedRow(int billstyle, const QString& partner, const QString& goods, const QString& date)
{
    std::vector<SourceRow> rows;
    for (const PostedBill& p : m_posted) {
        // Of goods without batches or serials (a serial goods' bills send their serials, TrackedGoods.cpp).
        if (p.billstyle != billstyle || p.date.left(4) != date.left(4) || (!partner.isEmpty() && p.partner != partner)
            || std::any_of(p.lines.begin(), p.lines.end(), [](const test::BillLine& l) { return !l.batch.isEmpty(); })
            || !p.second.isEmpty())
            continue;
        const ReplayBill* bill = m_replay.bill(p.dcode);
        if (!bill || bill->reversed)
            continue;
        for (std::size_t i = 0; i < bill->moves.size(); ++i)
            if (goods.isEmpty() || bill->moves[i].goods == goods)
                rows.push_back({p.dcode, i});
    }
    if (rows.empty())
        return {};
    return rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(m_random)];
}

// A return of part of a purchase (6) or sale (45) row: no more than is left
// of the row (nor, for a purchase, than its store holds), at the row's price.
void Clerk::returnOfRow(int billstyle, const QString& date)
{
    const bool purchase = billstyle == 6;
    const SourceRow source = anyPostedRow(purchase ? 34 : 11, {}, {}, date);
    if (source.bill == 0)
        return;
    const ReplayBill& bill = *m_replay.bill(source.bill);
    const ReplayMove from = bill.moves[source.move];
    std::int64_t most = from.qty - m_returned[{source.bill, source.move}];
    if (purchase)
        most = std::min(most, m_replay.store(from.goods, from.store).qty);
    if (most < 1)
        return;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(most, purchase ? 5 : 3))(m_random);
    const qint64 row = m_rowOf ? m_rowOf(source.bill, from.goods) : 0;
    if (row <= 0) {
        fault(QStringLiteral("the row of %1 in bill %2 is not found").arg(from.goods).arg(source.bill));
        return;
    }
    const auto posted = std::find_if(m_posted.begin(), m_posted.end(), [&](const PostedBill& p) { return p.dcode == source.bill; });
    const std::int64_t price = std::llround(posted->lines[qsizetype(source.move)].price * 10000.0);
    TaxedLine t = taxedLine(from.goods, qty, price, from.store);
    t.line.sourceRow = row;
    const int dcode = postBill(billstyle, date, bill.partner, {t.line});
    if (dcode <= 0)
        return;
    const std::int64_t taxIncluded = t.amount + t.tax;
    ReplayBill back{dcode, {}, bill.partner, purchase ? 0 : -taxIncluded, purchase ? -taxIncluded : 0};
    if (purchase) {
        // Out of the layers the purchase row brought in first.
        ReplayMove out{ReplayMove::Kind::OutAt, from.goods, from.store, {}, qty, t.amount};
        out.sourceBill = source.bill;
        out.sourceMove = source.move;
        back.moves.push_back(out);
    } else {
        // In at the unit cost the sale row went out at.
        const std::int64_t unitCost = LayerReplay::unitCostOf(bill.costs[source.move], from.qty);
        back.moves.push_back({ReplayMove::Kind::In, from.goods, from.store, {}, qty, mulDivRounded(qty, unitCost, 10000)});
    }
    record(back, billstyle, date, {t.line});
    m_returned[{source.bill, source.move}] += qty;
    ++m_counts.returnsOfRows;
    // A bill a later bill took from is neither changed nor deleted (-8151).
    m_settled.insert(source.bill);
}

void Clerk::settleNamedDelivery(const QString& date)
{
    const LayerReplay& book = *m_replay.layers();
    const std::vector<ReplayLayer>& layers = book.layers();
    // Delivery rows of the year (shipments 23, consignments out 25) whose
    // first live layer in the position (of those the row brought in, which
    // it names) is not the one the position gives first (the oldest, or the
    // newest under last in, first out) and that one the row did not bring
    // in: naming the row changes what goes first.
    std::vector<std::pair<SourceRow, std::size_t>> rows, ownOrder; // with that first layer
    // Rows of consignments out with a live layer at all (a small year may
    // have none whose position gives another layer first).
    std::vector<std::pair<SourceRow, std::size_t>> anyConsigned;
    for (const PostedBill& p : m_posted) {
        const auto done = book.pieces().find(p.dcode);
        if ((p.billstyle != 23 && p.billstyle != 25) || p.date.left(4) != date.left(4) || done == book.pieces().end())
            continue;
        // A batch or serial goods' shipments are settled by batch or serial (TrackedGoods.cpp).
        if (std::any_of(p.lines.begin(), p.lines.end(), [](const test::BillLine& l) { return !l.batch.isEmpty(); }) || !p.second.isEmpty())
            continue;
        std::map<std::size_t, std::vector<std::size_t>> namedOf; // move -> the layers it brought in
        for (const LayerPiece& piece : done->second)
            if (piece.qty > 0)
                namedOf[piece.move].push_back(piece.layer);
        for (const auto& [move, named] : namedOf) {
            const auto first = std::find_if(named.begin(), named.end(), [&](std::size_t k) { return layers[k].qty > 0; });
            if (first == named.end())
                continue;
            // The layer the position gives first when no row is named.
            const ReplayLayer& l = layers[*first];
            if (l.store == kConsignedOutStore)
                anyConsigned.push_back({{p.dcode, move}, *first});
            const std::vector<std::size_t> live = book.liveInOrder(l.goods, l.store, l.partner);
            if (const std::size_t k = live.front(); k != *first) {
                // The row's own other layers name the same order: kept
                // only when nothing better turns up.
                const bool own = std::find(named.begin(), named.end(), k) != named.end();
                (own ? ownOrder : rows).push_back({{p.dcode, move}, *first});
            }
        }
    }
    if (rows.empty())
        rows = ownOrder;
    // The rows of consignments out are fewer: while they have settled less
    // than half of the named settlements, theirs go first (one whose layer
    // the position gives first anyway when no other is found).
    if (m_counts.consignmentSettlementsOfRows * 2 <= m_counts.settlementsOfRows) {
        std::vector<std::pair<SourceRow, std::size_t>> consigned;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(consigned),
                     [&](const auto& row) { return layers[row.second].store == kConsignedOutStore; });
        if (!consigned.empty())
            rows = std::move(consigned);
        else if (!anyConsigned.empty())
            rows = std::move(anyConsigned);
    }
    if (rows.empty())
        return;
    const auto [delivery, layer] = rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(m_random)];
    const ReplayLayer& named = layers[layer];
    // Within the named layer: taken first, it alone goes.
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, named.qty)(m_random);
    const qint64 row = m_rowOf ? m_rowOf(delivery.bill, named.goods) : 0;
    if (row <= 0) {
        fault(QStringLiteral("the row of %1 in delivery %2 is not found").arg(named.goods).arg(delivery.bill));
        return;
    }
    TaxedLine t = taxedLine(named.goods, qty, salePrice(named.goods), store(0));
    t.line.sourceRow = row;
    const QString partner = named.partner, goods = named.goods, shippedStore = named.store;
    // A shipment's row is settled by a 24, a consignment out's by a 26.
    const bool consigned = shippedStore == kConsignedOutStore;
    const int billstyle = consigned ? 26 : 24;
    const int dcode = postBill(billstyle, date, partner, {t.line});
    if (dcode <= 0)
        return;
    ReplayMove settled{ReplayMove::Kind::Settle, goods, store(0), shippedStore, qty};
    settled.sourceBill = delivery.bill;
    settled.sourceMove = delivery.move;
    ReplayBill bill{dcode, {settled}, partner, t.amount + t.tax};
    (consigned ? bill.consigned : bill.shipped) = -(t.amount + t.tax);
    record(bill, billstyle, date, {t.line});
    ++m_counts.settlementsOfRows;
    m_counts.consignmentSettlementsOfRows += consigned ? 1 : 0;
}

void Clerk::shipAgain(const QString& date)
{
    const SourceRow delivery = anyPostedRow(23, {}, {}, date);
    if (delivery.bill == 0)
        return;
    const ReplayBill& shipped = *m_replay.bill(delivery.bill);
    const ReplayMove& before = shipped.moves[delivery.move];
    // From a store other than the delivery's where one holds the goods: its
    // layers likely stand at another unit cost.
    QString from = before.store;
    for (int k = 0; k < YearScenario::kStores; ++k)
        if (store(k) != before.store && m_replay.store(before.goods, store(k)).qty > 0)
            from = store(k);
    const std::int64_t held = m_replay.store(before.goods, from).qty;
    if (held < 1)
        return;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(held, 10))(m_random);
    const TaxedLine t = taxedLine(before.goods, qty, salePrice(before.goods), from);
    const QString partner = shipped.partner, goods = before.goods;
    const int dcode = postBill(23, date, partner, {t.line});
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, {{ReplayMove::Kind::Ship, goods, from, kShippedStore, qty}}, partner};
    bill.shipped = t.amount + t.tax;
    record(bill, 23, date, {t.line});
}

void Clerk::nameLayersByUnitCost(OutRows& rows)
{
    const LayerReplay* layers = m_replay.layers();
    if (!layers)
        return;
    for (qsizetype r = 0; r < rows.lines.size(); ++r) {
        if (std::uniform_int_distribution<int>(0, 2)(m_random) != 0)
            continue;
        ReplayMove& m = rows.moves[std::size_t(r)];
        // A layer of the store other than the one taken first, so that the order shows.
        std::vector<std::int64_t> unitCosts;
        for (const std::size_t k : layers->liveInOrder(m.goods, m.store, {}))
            unitCosts.push_back(layers->layers()[k].unitCost);
        if (unitCosts.size() < 2)
            continue;
        m.unitCost = unitCosts[std::uniform_int_distribution<std::size_t>(1, unitCosts.size() - 1)(m_random)];
        rows.lines[r].cbPrice = double(m.unitCost) / kUnitCostScale;
        ++m_counts.rowsOfUnitCost;
    }
}

} // namespace ledra::year

namespace ledra::year {

Clerk::AdjustedLayer Clerk::adjustedLayer(const QString& goods, const QString& store, const QString& partner, std::int64_t value,
                                          const QString& date)
{
    const LayerReplay* layers = m_replay.layers();
    if (!layers)
        return {value};
    auto live = [&](std::size_t k) {
        const ReplayLayer& l = layers->layers()[k];
        return l.goods == goods && l.store == store && l.partner == partner && l.qty > 0;
    };
    // The rows of the year that brought a live layer into the position.
    std::vector<AdjustedLayer> named;
    const int sourceType = store == kConsignedOutStore ? 25 : store == kConsignedInStore ? 27 : 23;
    for (const PostedBill& p : m_posted) {
        const ReplayBill* bill = p.billstyle == sourceType && p.partner == partner && p.date.left(4) == date.left(4)
            ? m_replay.bill(p.dcode)
            : nullptr;
        for (std::size_t i = 0; bill && !bill->reversed && i < bill->moves.size(); ++i)
            if (bill->moves[i].goods == goods && bill->moves[i].to == store)
                for (const std::size_t k : layers->layersBroughtIn(p.dcode, i))
                    if (live(k)) {
                        named.push_back({layers->layers()[k].value, p.dcode, 0, i});
                        break;
                    }
    }
    if (!named.empty() && std::uniform_int_distribution<int>(0, 1)(m_random) == 0) {
        AdjustedLayer a = named[std::uniform_int_distribution<std::size_t>(0, named.size() - 1)(m_random)];
        a.row = m_rowOf ? m_rowOf(a.bill, goods) : 0;
        if (a.row > 0)
            return a;
    }
    if (const std::vector<std::size_t> first = layers->liveInOrder(goods, store, partner); !first.empty())
        return {layers->layers()[first.front()].value};
    return {};
}

namespace {
// The move of goods into store of a posted bill, if there is one.
std::optional<std::size_t> moveInOf(const ReplayBill* bill, const QString& goods, const QString& store)
{
    if (bill)
        for (std::size_t i = 0; i < bill->moves.size(); ++i)
            if (bill->moves[i].kind == ReplayMove::Kind::In && bill->moves[i].goods == goods && bill->moves[i].store == store)
                return i;
    return std::nullopt;
}
} // namespace

bool Clerk::feeTargetHolds(qint64 bill, const QString& goods, const QString& store, const QString& batch) const
{
    const LayerReplay* layers = m_replay.layers();
    if (!layers) { // the store's stock row of the batch, if it names one
        const auto held = m_replay.batches().find({goods, store, batch});
        return batch.isEmpty() ? m_replay.store(goods, store).qty > 0 : held != m_replay.batches().end() && held->second.qty > 0;
    }
    const std::optional<std::size_t> move = moveInOf(m_replay.bill(bill), goods, store);
    if (!move)
        return false;
    const std::vector<std::size_t> brought = layers->layersBroughtIn(bill, *move);
    return !brought.empty() && layers->layers()[brought.front()].qty > 0;
}

ReplayMove Clerk::feeShare(qint64 bill, const QString& goods, const QString& store, std::int64_t share, const QString& batch) const
{
    ReplayMove m{ReplayMove::Kind::In, goods, store, {}, 0, share, batch};
    if (const std::optional<std::size_t> move = moveInOf(m_replay.bill(bill), goods, store); move && m_replay.layers()) {
        m.sourceBill = bill;
        m.sourceMove = *move;
    }
    return m;
}

} // namespace ledra::year
