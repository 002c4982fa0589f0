/*
 * Costs the goods rows of one bill against an in-memory LayerBook and records a stock move for
 * each layer touched. Stock is taken in a first pass over the rows and put in a second, because
 * transfers, shipments and assemblies value what comes in by what went out. Both passes change the
 * same book, so later rows see the layers as earlier rows left them. The first refusal ends the
 * costing and leaves the book partly changed, so a caller may store it only when the code is kOk.
 * A second entry point undoes a bill by applying its stored moves negated.
 */
#include "db/procedures/posting/LayerCosting.h"

namespace ledra::db {
namespace {

using M = GoodsFamily::Moves;

const Decimal kZeroQty(0, Decimal::kQuantityScale);
const Decimal kZeroMoney(0, Decimal::kMoneyScale);

// What one part of a row took from one layer.
struct Portion {
    // An index into the book's layers, not a layer id; it stays valid through the bill because
    // layers are only appended here, not removed or reordered.
    int layer;
    Decimal qty, cost; // positive
};

// Works on one bill and is run once: the result, portions and out total accumulate in the object.
// Family, rows and book are held by reference and must outlive it.
class LayerCoster {
public:
    LayerCoster(const GoodsFamily& f, const QList<CostRow>& rows, LayerBook& book)
        : m_f(f)
        , m_rows(rows)
        , m_book(book)
    {
        // Sized for all rows up front, since the passes write by row index; a row that moves
        // nothing keeps zero.
        m_result.rowCost = QList<Decimal>(rows.size(), kZeroMoney);
        m_result.rowUnit = QList<Decimal>(rows.size(), kZeroQty);
        m_virtual = f.virtualStore ? QString::fromLatin1(f.virtualStore) : QString();
    }

    CostedBill run()
    {
        // Out moves first: what comes in takes its cost from them.
        for (int i = 0; i < m_rows.size() && ok(); ++i)
            outRow(i);
        // The shares need the complete total of the consumed rows, so they are worked out between
        // the two passes.
        if (ok() && m_f.moves == M::Assembly)
            m_assemblyShare = assemblyShares(
                m_rows, [](const CostRow& r) { return r.usedType != 1; }, m_outTotal);
        for (int i = 0; i < m_rows.size() && ok(); ++i)
            inRow(i);
        return m_result;
    }

private:
    bool ok() const { return m_result.code == costcode::kOk; }
    void refuse(int code, const CostRow& r, const QString& ccid = {})
    {
        // Keeps the first refusal, so the row and store reported are those where the costing
        // stopped.
        if (!ok())
            return;
        m_result.code = code;
        m_result.scid = r.scid;
        m_result.ccid = ccid;
    }

    void outRow(int i)
    {
        const CostRow& r = m_rows[i];
        switch (m_f.moves) {
        case M::Out:
        case M::Transfer:
        case M::Ship:
            takeRow(i, r.ccid, QString(), 0, true);
            break;
        // Rows with usedType 1 are consumed here; the other rows are put in by inRow at their
        // share of the consumed cost.
        case M::Assembly:
            if (r.usedType == 1)
                takeRow(i, r.ccid, QString(), 0, true);
            break;
        // These draw on the partner's position in the virtual store, where a missing batch is no
        // refusal.
        case M::ShipBack:
        case M::Settle:
            takeRow(i, m_virtual, r.partner, 0, false);
            break;
        // The goods leave both the row's store and the partner's position. The second take is a
        // side 1 move and does not count for the row, so the row's cost stays that of the store's
        // layers.
        case M::ConsignBack:
            takeRow(i, r.ccid, QString(), 0, true);
            if (ok())
                takeRow(i, m_virtual, r.partner, 1, false, false);
            break;
        default:
            break;
        }
    }

    void inRow(int i)
    {
        const CostRow& r = m_rows[i];
        switch (m_f.moves) {
        case M::In: {
            const std::optional<Decimal> cost = incomingCost(r);
            if (!cost)
                return refuse(costcode::kNoCost, r);
            putRow(i, r.ccid, QString(), *cost, true);
            break;
        }
        case M::Assembly:
            if (r.usedType != 1)
                putRow(i, r.ccid, QString(), m_assemblyShare.value(i, kZeroMoney), true);
            break;
        // The same total enters the store and the partner's position. The position move has side
        // 0, which keeps putRow from writing the row's cost a second time.
        case M::ConsignIn:
            putRow(i, r.ccid, QString(), r.agiTotal, true);
            if (ok())
                putRow(i, m_virtual, r.partner, r.agiTotal, false, 0);
            break;
        case M::Transfer:
            carry(i, r.ccid2, QString(), r.amount);
            break;
        case M::Ship:
            carry(i, m_virtual, r.partner, {});
            break;
        case M::ShipBack:
            carry(i, r.ccid, QString(), {});
            break;
        case M::Fee:
            fee(i);
            break;
        case M::PositionValue:
            positionValue(i);
            break;
        // A value change that names neither quantity nor layer has nothing to land on under cost
        // layers, so it is refused outright.
        case M::Value:
            refuse(costcode::kValueWithoutStock, r);
            break;
        default:
            break;
        }
    }

    std::optional<Decimal> incomingCost(const CostRow& r) const
    {
        switch (m_f.in) {
        case GoodsFamily::InCost::Agitotal:
            return r.agiTotal;
        case GoodsFamily::InCost::ReturnCost:
            if (r.sourceUnit)
                return costAt(r.qty, *r.sourceUnit);
            break;
        case GoodsFamily::InCost::RowCostOrAverage:
            if (r.rowCost > kZeroMoney)
                return r.rowCost;
            break;
        default:
            break;
        }
        // Reached when the family's own source gave nothing, for example a row cost of zero.
        // Without a unit cost either, the empty answer becomes kNoCost in inRow; a zero agiTotal
        // is accepted as a cost.
        if (r.rowUnit > kZeroQty)
            return costAt(r.qty, r.rowUnit);
        return std::nullopt;
    }

    // The parts of a row: its batch lines, else the row itself.
    QList<CostRow::BatchLine> partsOf(const CostRow& r) const
    {
        if (!r.lines.isEmpty())
            return r.lines;
        return {CostRow::BatchLine{r.batch, r.expiry, r.qty}};
    }

    // Quantity and cost are signed, negative for what leaves. The layer id may still be a negative
    // provisional one, which LayerPosting::save replaces once the layer is stored.
    void addMove(int i, int side, const Layer& l, const Decimal& q, const Decimal& cost)
    {
        StockMove m;
        m.row = i;
        m.side = side;
        m.scid = l.scid;
        m.ccid = l.ccid;
        m.batch = l.batch;
        m.qty = q;
        m.cost = cost;
        m.layer = l.id;
        m.dcid = l.dcid;
        m.expiry = l.expiry;
        m_result.moves.append(m);
    }

    void apply(Layer& l, const Decimal& q, const Decimal& cost)
    {
        l.value.add(q, cost);
        // An emptied layer keeps its last unit cost: there is no quantity left to divide by, and
        // carry still reads that price afterwards.
        if (l.value.qty > kZeroQty)
            l.price = l.value.price();
        // Pools cover the real warehouses, so moves on a partner's position leave them alone.
        if (!isVirtualStore(l.ccid))
            m_book.pools[l.scid].add(q, cost);
    }

    bool matches(const Layer& l, const CostRow& r, const QString& store, const QString& partner, const CostRow::BatchLine& part) const
    {
        if (l.scid != r.scid || l.ccid != store || l.dcid != partner || l.value.qty <= kZeroQty)
            return false;
        // Under mode 3 the batch must agree even when empty, so a part without a batch finds only
        // layers without one. In modes 1 and 2 an empty batch matches any layer, as an empty
        // expiry does in every mode.
        const bool byBatch = m_book.mode == 3 || !part.batch.isEmpty();
        if (byBatch && l.batch != part.batch)
            return false;
        return part.expiry.isEmpty() || l.expiry == part.expiry;
    }

    // The layers an out part takes from, in the order it takes them: the
    // layers the row names, the layer of its unit cost, then oldest (modes
    // 1, 3) or newest (2) first.
    QList<int> candidates(const CostRow& r, const QString& store, const QString& partner, const CostRow::BatchLine& part) const
    {
        QList<int> named, exact, rest;
        for (const qint64 id : r.namedLayers) {
            const int k = m_book.indexOf(id);
            // A named layer that is not in the book or does not match is passed over, not refused;
            // the row then falls back on the other layers.
            if (k >= 0 && matches(m_book.layers[k], r, store, partner, part) && !named.contains(k))
                named.append(k);
        }
        const int n = int(m_book.layers.size());
        for (int j = 0; j < n; ++j) {
            // Relies on the book being sorted oldest first: with three layers, mode 2 visits
            // indexes 2, 1, 0.
            const int k = m_book.mode == 2 ? n - 1 - j : j;
            const Layer& l = m_book.layers[k];
            if (named.contains(k) || !matches(l, r, store, partner, part))
                continue;
            if (r.rowUnit > kZeroQty && l.price == r.rowUnit)
                exact.append(k);
            else
                rest.append(k);
        }
        return named + exact + rest;
    }

    // Takes the row's quantity out of the store (a partner's position when
    // partner is given). side is the move's side in LineNo; costs count
    // for the row unless countForRow is false (the second move of 31).
    void takeRow(int i, const QString& store, const QString& partner, int side, bool realStore, bool countForRow = true)
    {
        const CostRow& r = m_rows[i];
        Decimal total = kZeroMoney;
        QList<Portion> portions;
        for (const CostRow::BatchLine& part : partsOf(r)) {
            if (realStore && r.batchRequired && part.batch.isEmpty())
                return refuse(layercode::kBatchMissing, r, store);
            Decimal left = part.qty;
            // Looked up afresh for each part, so a second batch line sees what the first one left
            // in a shared layer.
            for (const int k : candidates(r, store, partner, part)) {
                if (left <= kZeroQty)
                    break;
                Layer& l = m_book.layers[k];
                const Decimal take = left < l.value.qty ? left : l.value.qty;
                // Example: a row of 8 meets layers of 5 worth 50.00 and 10 worth 120.00. It takes
                // the first whole for 50.00, then 3 at 12 for 36.00, 86.00 in all. Taking the
                // whole remaining total leaves no rounding remainder on an empty layer.
                const Decimal cost = take == l.value.qty ? l.value.total : costAt(take, l.price);
                apply(l, -take, -cost);
                addMove(i, side, l, -take, -cost);
                portions.append({k, take, cost});
                total += cost;
                left = (left - take).rescaled(Decimal::kQuantityScale);
            }
            // The takes made so far are already applied to the book, so the refused book must be
            // dropped.
            if (left > kZeroQty)
                return refuse(layercode::kLayerShort, r, store);
        }
        if (countForRow) {
            // Kept for carry, which puts the same portions in at the other end. The row's cost is
            // stored negative and its unit cost positive: -86.00 and 10.75 for the 8 above.
            m_portions[i] = portions;
            m_result.rowCost[i] = -total;
            m_result.rowUnit[i] = unitOf(total, r.qty);
            m_outTotal += total;
        }
    }

    Layer& layerFor(const CostRow& r, const QString& store, const QString& partner, const QString& batch, const QString& expiry,
                    const Decimal& price)
    {
        // The unit cost is part of the key, so goods arriving at another price open a layer of
        // their own. A spent layer is not refilled.
        for (Layer& l : m_book.layers)
            if (l.scid == r.scid && l.ccid == store && l.dcid == partner && l.batch == batch && l.expiry == expiry && l.price == price
                && l.value.qty > kZeroQty)
                return l;
        Layer l;
        // Provisional ids count down from -1, so they cannot meet a stored id and save can tell
        // new layers from old ones.
        l.id = m_book.nextNewId--;
        l.scid = r.scid;
        l.ccid = store;
        l.dcid = partner;
        l.batch = batch;
        l.expiry = expiry;
        l.price = price;
        // Appending may move the list's elements, so references to layers obtained earlier must
        // not be used after this call.
        m_book.layers.append(l);
        return m_book.layers.last();
    }

    // Puts cost for the row's quantity into the store, split over its
    // batch lines by quantity (the last line takes the rest).
    void putRow(int i, const QString& store, const QString& partner, const Decimal& cost, bool realStore, int side = 1)
    {
        const CostRow& r = m_rows[i];
        const QList<CostRow::BatchLine> parts = partsOf(r);
        Decimal given = kZeroMoney;
        for (int p = 0; p < parts.size(); ++p) {
            const CostRow::BatchLine& part = parts[p];
            if (realStore && r.batchRequired && part.batch.isEmpty())
                return refuse(layercode::kBatchMissing, r, store);
            // At two decimals, 100.00 over three lines of 1 gives 33.33, 33.33 and 33.34; the last
            // line takes the rest so that the shares add up to the cost. The lines must add up to
            // the row's quantity, which LayerPosting::prepare checks.
            const Decimal share = p == parts.size() - 1 ? (cost - given).rescaled(Decimal::kMoneyScale)
                                                        : Decimal::mulDiv(cost, part.qty, r.qty, Decimal::kMoneyScale);
            given += share;
            Layer& l = layerFor(r, store, partner, part.batch, part.expiry, unitOf(share, part.qty));
            apply(l, part.qty, share);
            addMove(i, side, l, part.qty, share);
        }
        if (side == 1 && (m_f.moves == M::In || m_f.moves == M::Assembly || m_f.moves == M::ConsignIn)) {
            m_result.rowCost[i] = cost;
            m_result.rowUnit[i] = unitOf(cost, r.qty);
        }
    }

    // What the row took out goes into the store, layer by layer at its own
    // unit cost and cost; a given total (a transfer at price) is spread
    // over the parts by quantity instead.
    void carry(int i, const QString& store, const QString& partner, std::optional<Decimal> givenTotal)
    {
        const CostRow& r = m_rows[i];
        const QList<Portion> portions = m_portions.value(i);
        // Only billstyle 21 with a positive total moves at a price; otherwise the goods keep the
        // cost they left with. The row's own cost stays what takeRow wrote.
        const bool priced = givenTotal && *givenTotal > kZeroMoney && m_f.billstyle == 21;
        Decimal given = kZeroMoney;
        for (int p = 0; p < portions.size(); ++p) {
            const Portion& part = portions[p];
            // A copy, because layerFor may append to the list and leave a reference dangling.
            const Layer source = m_book.layers[part.layer];
            Decimal cost = part.cost;
            // Example: 90.00 for a row of 8 that took portions of 5 and 3 gives 56.25 and then the
            // remaining 33.75.
            if (priced)
                cost = p == portions.size() - 1 ? (*givenTotal - given).rescaled(Decimal::kMoneyScale)
                                                : Decimal::mulDiv(*givenTotal, part.qty, r.qty, Decimal::kMoneyScale);
            given += cost;
            Layer& l = layerFor(r, store, partner, source.batch, source.expiry, priced ? unitOf(cost, part.qty) : source.price);
            apply(l, part.qty, cost);
            addMove(i, 1, l, part.qty, cost);
        }
    }

    // A fee share: a value move on the layer the target row opened.
    void fee(int i)
    {
        const CostRow& r = m_rows[i];
        // Only the first named layer receives the share, even if the target row filled several.
        const int k = r.namedLayers.isEmpty() ? -1 : m_book.indexOf(r.namedLayers.first());
        if (k < 0)
            return refuse(costcode::kValueWithoutStock, r);
        Layer& l = m_book.layers[k];
        if (l.value.qty <= kZeroQty)
            return refuse(costcode::kValueWithoutStock, r, l.ccid);
        // No quantity moves, yet apply derives the unit cost anew: 20.00 on a layer of 10 worth
        // 100.00 raises it from 10 to 12, and later takes pay that.
        apply(l, kZeroQty, r.valueChange);
        addMove(i, 1, l, kZeroQty, r.valueChange);
        m_result.rowCost[i] = r.valueChange;
    }

    // A price adjustment of a partner's position: a value move on the
    // layer the row names, else the first layer of the position with stock
    // in the method's order (the oldest; the newest under mode 2).
    void positionValue(int i)
    {
        const CostRow& r = m_rows[i];
        // The quantity passed here plays no part in the choice. A unit cost on the row ranks
        // layers of that price ahead of the method's order.
        const QList<int> layers = candidates(r, m_virtual, r.partner, CostRow::BatchLine{r.batch, r.expiry, r.qty});
        if (layers.isEmpty())
            return refuse(costcode::kValueWithoutStock, r, m_virtual);
        Layer& l = m_book.layers[layers.first()];
        // The change may bring the layer's value down to zero but not below, and it is checked
        // before anything is applied.
        if ((l.value.total + r.valueChange).isNegative())
            return refuse(costcode::kNegativePool, r, m_virtual);
        apply(l, kZeroQty, r.valueChange);
        addMove(i, 1, l, kZeroQty, r.valueChange);
        m_result.rowCost[i] = r.valueChange;
    }

    const GoodsFamily& m_f;
    const QList<CostRow>& m_rows;
    LayerBook& m_book;
    CostedBill m_result;
    QString m_virtual;
    // By row index: filled by takeRow in the first pass, read by carry in the second.
    QHash<int, QList<Portion>> m_portions;
    // Positive sum of the costs counted for rows, the amount an assembly spreads over its
    // products.
    Decimal m_outTotal{0, Decimal::kMoneyScale};
    QHash<int, Decimal> m_assemblyShare;
};

} // namespace

int LayerBook::indexOf(qint64 id) const
{
    for (int k = 0; k < layers.size(); ++k)
        if (layers[k].id == id)
            return k;
    return -1;
}

// Changes the book in place, so a caller that needs the earlier state for comparison copies it
// first, as LayerPosting::cost does.
CostedBill costLayerBill(const GoodsFamily& family, const QList<CostRow>& rows, LayerBook& book)
{
    return LayerCoster(family, rows, book).run();
}

CostedBill mirrorLayerMoves(const QList<StockMove>& original, int rowCount, LayerBook& book, int shortCode)
{
    CostedBill r;
    // Row costs stay zero: a mirror yields moves, and the caller has the original rows' costs to
    // negate.
    r.rowCost = QList<Decimal>(rowCount, kZeroMoney);
    r.rowUnit = QList<Decimal>(rowCount, kZeroQty);
    // What comes back first, then what goes out, so a layer the bill both
    // filled and emptied is checked against its final state.
    QList<StockMove> ordered;
    // Example: a bill put 5 into a new layer and took 5 out. Undoing the receipt first would drive
    // the empty layer to -5 and be refused; returning the 5 first ends at zero.
    for (const StockMove& m : original)
        if (m.qty.isNegative())
            ordered.append(m);
    for (const StockMove& m : original)
        if (!m.qty.isNegative())
            ordered.append(m);
    for (const StockMove& m : ordered) {
        StockMove back = m;
        back.qty = -m.qty;
        back.cost = -m.cost;
        const int k = book.indexOf(m.layer);
        // The layers of all the moves must have been loaded into the book, spent ones included;
        // one that is not found counts as short.
        if (k < 0) {
            r.code = shortCode;
            r.scid = m.scid;
            r.ccid = m.ccid;
            return r;
        }
        Layer& l = book.layers[k];
        l.value.add(back.qty, back.cost);
        // Example: a receipt of 10 from which 4 were sold leaves 6, and undoing it would give -4,
        // so it is refused. An empty layer must also have no value left, which catches a value
        // change made since the bill.
        if (l.value.qty.isNegative() || (l.value.qty.isZero() && !l.value.total.isZero()) || l.value.total.isNegative()) {
            r.code = shortCode;
            r.scid = m.scid;
            r.ccid = m.ccid;
            return r;
        }
        if (l.value.qty > kZeroQty)
            l.price = l.value.price();
        if (!isVirtualStore(l.ccid))
            book.pools[l.scid].add(back.qty, back.cost);
        r.moves.append(back);
    }
    // The moves in their original order, for the LineNo of each.
    QList<StockMove> inOrder;
    for (const StockMove& m : original) {
        StockMove back = m;
        back.qty = -m.qty;
        back.cost = -m.cost;
        inOrder.append(back);
    }
    r.moves = inOrder;
    return r;
}

} // namespace ledra::db
