/*
 * Turns the rows of one goods bill into signed stock moves and costs under the moving average,
 * changing the given StockBook as it goes. The bill type selects a table entry, and that entry's
 * move kind decides which passes of Coster touch the pool, the warehouse row and the partner's
 * position. Later passes read costs that earlier ones stored per row, so the pass order matters. A
 * reversal takes a separate path that negates recorded moves without costing them again. Both
 * paths stop at the first refusal and report it in the result's code, with the changes made so far
 * still in the book.
 */
#include "db/procedures/posting/GoodsFamilies.h"

namespace ledra::db {
namespace {

using M = GoodsFamily::Moves;
using I = GoodsFamily::InCost;
using O = GoodsFamily::OutCost;

// Looked up by billstyle, so the order of the entries carries no meaning. An entry whose moves
// touch a partner's position needs its virtual store code, because positionOf builds the key from
// it.
const GoodsFamily kFamilies[] = {
    {34, 'B', M::In, I::Agitotal, O::None, true, false},                               // purchase
    {161, 'B', M::In, I::Agitotal, O::None, true, false},                              // estimate receipt (goods in before the invoice)
    {6, 'B', M::Out, I::None, O::Agitotal, false, false},                              // purchase return
    {11, 'S', M::Out, I::None, O::Average, false, true},                               // sale
    {12, 'S', M::Out, I::None, O::Average, false, true},                               // retail
    {13, 'S', M::In, I::ReturnCost, O::None, false, false},                            // retail return
    {45, 'S', M::In, I::ReturnCost, O::None, false, false},                            // sales return
    {9, 'O', M::Out, I::None, O::Average, false, false},                               // loss
    {139, 'O', M::Out, I::None, O::Average, false, false},                             // gift out
    {141, 'O', M::Out, I::None, O::Average, false, false},                             // other out
    {14, 'O', M::In, I::RowCostOrAverage, O::None, false, false},                      // gain
    {126, 'O', M::In, I::RowCostOrAverage, O::None, false, false},                     // gift in
    {140, 'O', M::In, I::RowCostOrAverage, O::None, false, false},                     // other in
    {17, 'O', M::Transfer, I::None, O::Average, false, false},                         // transfer
    {21, 'O', M::Transfer, I::None, O::Average, false, false},                         // transfer at price
    {16, 'O', M::Assembly, I::None, O::Average, false, false},                         // assembly / split
    {57, 'O', M::Value, I::None, O::None, false, false},                               // stock value adjustment
    {162, 'O', M::In, I::RowCostOrAverage, O::None, false, false},                     // production receipt
    {163, 'O', M::In, I::RowCostOrAverage, O::None, false, false},                     // outsourced receipt
    {166, 'O', M::Out, I::None, O::Average, false, false},                             // production issue
    {168, 'O', M::Out, I::None, O::Average, false, false},                             // outsourced issue
    {167, 'O', M::In, I::ReturnCost, O::None, false, false},                           // production issue return
    {169, 'O', M::In, I::ReturnCost, O::None, false, false},                           // outsourced issue return
    {23, 'O', M::Ship, I::None, O::Average, false, false, false, "9999900001"},        // shipment
    {29, 'O', M::ShipBack, I::None, O::Average, false, false, false, "9999900001"},    // shipment return
    {24, 'S', M::Settle, I::None, O::Average, false, false, false, "9999900001"},      // shipment settlement
    {25, 'O', M::Ship, I::None, O::Average, false, false, false, "9999900002"},        // consignment out
    {30, 'O', M::ShipBack, I::None, O::Average, false, false, false, "9999900002"},    // consignment out return
    {26, 'S', M::Settle, I::None, O::Average, false, false, false, "9999900002"},      // consignment out settlement
    {27, 'O', M::ConsignIn, I::Agitotal, O::None, false, false, false, "9999900003"},  // consignment in
    {31, 'O', M::ConsignBack, I::None, O::Average, false, false, false, "9999900003"}, // consignment in return
    {28, 'B', M::Settle, I::None, O::Average, false, false, false, "9999900003"},      // consignment in settlement
    {50, 'O', M::PositionValue, I::None, O::None, false, false, false, "9999900002"},  // consigned-out price adjustment
    {51, 'O', M::PositionValue, I::None, O::None, false, false, false, "9999900003"},  // consigned-in price adjustment
    {52, 'O', M::PositionValue, I::None, O::None, false, false, false, "9999900001"},  // shipped price adjustment
    {160, 'B', M::Fee, I::None, O::None, false, false},                                // purchase fee allocation
    {165, 'B', M::Fee, I::None, O::None, false, false},                                // outsourcing fee allocation
    {46, 'O', M::In, I::None, O::None, false, false, true},                            // warehouse in
    {47, 'O', M::Out, I::None, O::None, false, false, true},                           // warehouse out
    {48, 'O', M::Transfer, I::None, O::None, false, false, true},                      // warehouse transfer
    {49, 'O', M::Assembly, I::None, O::None, false, false, true},                      // warehouse assembly
};

// Unit costs are kept at the quantity scale, so they too are compared with kZeroQty; totals use
// kZeroMoney.
const Decimal kZeroQty(0, Decimal::kQuantityScale);
const Decimal kZeroMoney(0, Decimal::kMoneyScale);

// The cost of q coming in at the pool's present average: the cost an
// issue of q would take, or the last average of an empty pool.
std::optional<Decimal> averageCost(const CostPool& pool, const Decimal& q)
{
    // Multiplying before dividing rounds once: 4 out of a pool of 10 worth 25.00 cost 4 * 25.00 /
    // 10 = 10.00.
    if (pool.value.qty > kZeroQty)
        return Decimal::mulDiv(q, pool.value.total, pool.value.qty, Decimal::kMoneyScale);
    // With no stock, or negative stock, total / qty is no usable average, so the remembered one
    // stands in.
    if (pool.lastAvg > kZeroQty)
        return costAt(q, pool.lastAvg);
    // No basis for a cost at all; in() turns this into a kNoCost refusal instead of booking the
    // goods at zero.
    return std::nullopt;
}

// Works through one bill and then is spent: the result, the out total and the costs taken from
// positions build up in members and are not reset.
class Coster {
public:
    Coster(const GoodsFamily& f, const QList<CostRow>& rows, StockBook& book)
        : m_f(f)
        , m_rows(rows)
        , m_book(book)
    {
        // One slot per row from the start, so the passes can write by row index in any order; a
        // row that gets no cost keeps zero.
        m_result.rowCost = QList<Decimal>(rows.size(), kZeroMoney);
        m_result.rowUnit = QList<Decimal>(rows.size(), kZeroQty);
    }

    // Each pass tests ok() before the next row, so the first refusal is the one returned and
    // nothing after it is applied.
    CostedBill run()
    {
        // Out moves first: in-rows of a transfer or an assembly take their cost from them.
        for (int i = 0; i < m_rows.size() && ok(); ++i) {
            if (isOut(m_rows[i]))
                out(i);
            // Shipment returns and settlements take from the position here, before in() needs that
            // cost. A consignment-in return has already left the store through out() and now
            // leaves the supplier's position too.
            if (ok() && positionSide(m_f) < 0)
                positionOut(i);
        }
        // Needs the finished m_outTotal, so it sits between the last part going out and the first
        // product coming in.
        if (ok() && m_f.moves == M::Assembly)
            spreadAssembly();
        for (int i = 0; i < m_rows.size() && ok(); ++i) {
            if (isIn(m_rows[i]))
                in(i);
            // Must follow both out() and in(): a shipment enters the position at the cost out()
            // left in rowCost.
            if (ok() && positionSide(m_f) > 0)
                positionIn(i);
        }
        for (int i = 0; i < m_rows.size() && ok(); ++i) {
            if (m_f.moves == M::Value || m_f.moves == M::Fee)
                value(i);
            else if (m_f.moves == M::PositionValue)
                positionValue(i);
        }
        // Pools are tested once at the end, so a total that dips below zero between two rows and
        // recovers is accepted.
        if (ok())
            checkPools();
        return m_result;
    }

private:
    bool ok() const { return m_result.code == costcode::kOk; }
    // An assembly has no side as a family; each row decides, with usedType 1 marking the parts
    // that go out and other values what comes in.
    bool isOut(const CostRow& r) const { return realSide(m_f) < 0 || (m_f.moves == M::Assembly && r.usedType == 1); }
    bool isIn(const CostRow& r) const
    {
        // A transfer has real side -1 but also comes in, so the same row passes through both out()
        // and in().
        return realSide(m_f) > 0 || m_f.moves == M::Transfer || (m_f.moves == M::Assembly && r.usedType != 1);
    }
    // The key takes the family's virtual store, not the row's own ccid, which names the real
    // warehouse.
    PositionKey positionOf(const CostRow& r) const { return {r.scid, QString::fromLatin1(m_f.virtualStore), r.partner, r.batch}; }
    void refuse(int code, const CostRow& r, bool withWarehouse) { refuse(code, r, withWarehouse ? r.ccid : QString()); }
    void refuse(int code, const CostRow& r, const QString& ccid)
    {
        m_result.code = code;
        m_result.scid = r.scid;
        m_result.ccid = ccid;
    }

    // A batch goods row moves a real store only with its batch: the
    // warehouse rows are kept per batch (cost layers refuse the same).
    bool batchMissing(const CostRow& r)
    {
        // On true the refusal is already recorded, so the caller just returns.
        if (!r.batchRequired || !r.batch.isEmpty())
            return false;
        refuse(costcode::kBatchMissing, r, true);
        return true;
    }

    // Takes one row out of its real warehouse, and out of the goods' pool unless it is a transfer.
    // Pool changes are immediate, so a second row of the same goods is costed on what the first
    // one left.
    void out(int i)
    {
        const CostRow& r = m_rows[i];
        if (batchMissing(r))
            return;
        // Both lookups create an empty entry when there is none. They are in different hashes, so
        // the second insertion cannot invalidate the first reference.
        CostPool& pool = m_book.pools[r.scid];
        StockValue& wh = m_book.warehouses[{r.scid, r.ccid, r.batch}];
        // For 5 wanted with 3 in the warehouse, a pool of 20 gives a refusal naming the warehouse,
        // while a pool of 4 gives one naming just the goods.
        if (!m_book.negativeStock && wh.qty < r.qty) {
            // Either the goods as a whole or this warehouse is short.
            refuse(costcode::kStockShort, r, pool.value.qty >= r.qty);
            return;
        }
        Decimal cost;
        Decimal unit;
        // A purchase return leaves at the row's own amount, not at the average, and so bypasses
        // issueCost; the pool's quantity is therefore checked here.
        if (m_f.out == O::Agitotal) {
            if (!m_book.negativeStock && pool.value.qty < r.qty)
                return refuse(costcode::kStockShort, r, false);
            cost = r.agiTotal;
        } else {
            const IssueCost c = issueCost(pool, r.qty, r.rowUnit, m_book.negativeStock);
            if (c.code != costcode::kOk)
                return refuse(c.code, r, false);
            cost = c.cost;
            unit = c.unit;
        }
        // A transfer stays within the goods' pool, so its quantity, total and average must not
        // change; just the warehouse rows do.
        if (m_f.moves != M::Transfer)
            pool.move(-r.qty, -cost);
        wh.add(-r.qty, -cost);
        m_result.moves.append({i, 0, r.scid, r.ccid, r.batch, -r.qty, -cost});
        // Stored negative, as an outgoing cost. The in side of a transfer and positionIn() negate
        // it again, so the sign is relied on later.
        m_result.rowCost[i] = -cost;
        m_result.rowUnit[i] = unit > kZeroQty ? unit : unitOf(cost, r.qty);
        // Summed positive over the out rows; spreadAssembly() shares out this total.
        m_outTotal += cost;
    }

    void spreadAssembly()
    {
        // Hands over the same isIn test that run() uses, so the rows given a share are the ones
        // in() will visit.
        m_assemblyShare = assemblyShares(
            m_rows, [this](const CostRow& r) { return isIn(r); }, m_outTotal);
    }

    // Brings one row into a real warehouse. Where the cost comes from depends on the move kind
    // first and on the family's InCost last.
    void in(int i)
    {
        const CostRow& r = m_rows[i];
        // A transfer's in side is its out side's row; a shipment's return
        // brings back what the partner's position held.
        if (m_f.moves != M::Transfer && m_f.moves != M::ShipBack && batchMissing(r))
            return;
        // A transfer arrives in ccid2; other incoming rows arrive in ccid.
        CostPool& pool = m_book.pools[r.scid];
        const QString store = m_f.moves == M::Transfer ? r.ccid2 : r.ccid;
        Decimal cost;
        if (m_f.moves == M::Transfer) {
            // out() stored the cost negative, so -12.00 there comes in as 12.00 and the transfer
            // neither gains nor loses value.
            cost = -m_result.rowCost[i];
        } else if (m_f.moves == M::ShipBack) {
            cost = m_taken.value(i); // at the cost the position gave
        } else if (m_f.moves == M::Assembly) {
            cost = m_assemblyShare.value(i, kZeroMoney);
        } else if (m_f.in == I::Agitotal) {
            cost = r.agiTotal;
        } else {
            // Tried in order: the returned row's unit cost or the row's own cost, as the family
            // says, then the row's unit cost, then the average. A zero counts as not given and
            // falls through to the next source.
            std::optional<Decimal> c;
            if (m_f.in == I::ReturnCost && r.sourceUnit)
                c = costAt(r.qty, *r.sourceUnit);
            else if (m_f.in == I::RowCostOrAverage && r.rowCost > kZeroMoney)
                c = r.rowCost;
            else if (r.rowUnit > kZeroQty)
                c = costAt(r.qty, r.rowUnit);
            else
                c = averageCost(pool, r.qty);
            if (!c)
                return refuse(costcode::kNoCost, r, false);
            cost = *c;
        }
        if (m_f.moves != M::Transfer)
            pool.move(r.qty, cost);
        m_book.warehouses[{r.scid, store, r.batch}].add(r.qty, cost);
        m_result.moves.append({i, 1, r.scid, store, r.batch, r.qty, cost});
        // Transfers and shipment returns already carry the signed cost and unit of their out side,
        // which must not be overwritten.
        if (m_f.moves != M::Transfer && m_f.moves != M::ShipBack) {
            m_result.rowCost[i] = cost;
            m_result.rowUnit[i] = unitOf(cost, r.qty);
        }
    }

    // The partner's position gives the row's quantity at its average cost
    // (all of it its whole total). The cost counts for the row, except the
    // second move of a consignment-in return, which the store's side costs.
    void positionOut(int i)
    {
        const CostRow& r = m_rows[i];
        StockValue& pos = m_book.positions[positionOf(r)];
        // Tested whatever negativeStock says: that option covers real warehouses, while a position
        // may not be overdrawn.
        if (pos.qty < r.qty)
            return refuse(costcode::kPositionShort, r, QString::fromLatin1(m_f.virtualStore));
        // Taking the whole total with the last quantity leaves no rounding residue. From 3 worth
        // 10.00, taking 1 costs 3.33, and taking the remaining 2 costs 6.67. It also avoids
        // dividing by zero when both quantities are zero.
        const Decimal cost = r.qty == pos.qty ? pos.total : Decimal::mulDiv(r.qty, pos.total, pos.qty, Decimal::kMoneyScale);
        pos.add(-r.qty, -cost);
        // out() has already recorded side 0 for this row, so the position's move takes side 1 to
        // keep the two apart.
        const bool secondMove = m_f.moves == M::ConsignBack;
        StockMove m{i, secondMove ? 1 : 0, r.scid, QString::fromLatin1(m_f.virtualStore), r.batch, -r.qty, -cost};
        m.dcid = r.partner;
        m_result.moves.append(m);
        // in() reads this for a shipment return, so the store receives exactly the value the
        // position lost.
        m_taken.insert(i, cost);
        if (!secondMove) {
            m_result.rowCost[i] = -cost;
            m_result.rowUnit[i] = unitOf(cost, r.qty);
        }
    }

    // The row's quantity comes into the partner's position at what the
    // store gave (a shipment) or at the row's amount (consignment in).
    void positionIn(int i)
    {
        const CostRow& r = m_rows[i];
        const bool consignedIn = m_f.moves == M::ConsignIn;
        const Decimal cost = consignedIn ? r.agiTotal : -m_result.rowCost[i];
        m_book.positions[positionOf(r)].add(r.qty, cost);
        // The position takes the side the store's move did not use: 0 for consignment in, where
        // in() recorded 1, and 1 for a shipment, where out() recorded 0.
        StockMove m{i, consignedIn ? 0 : 1, r.scid, QString::fromLatin1(m_f.virtualStore), r.batch, r.qty, cost};
        m.dcid = r.partner;
        m_result.moves.append(m);
    }

    // A price adjustment of a partner's position: a value move on it; it
    // must hold stock and keep a value of at least zero.
    void positionValue(int i)
    {
        const CostRow& r = m_rows[i];
        StockValue& pos = m_book.positions[positionOf(r)];
        if (pos.qty <= kZeroQty)
            return refuse(costcode::kValueWithoutStock, r, QString::fromLatin1(m_f.virtualStore));
        // A change down to exactly zero is allowed: a position worth 50.00 accepts -50.00 and
        // refuses -50.01.
        if ((pos.total + r.valueChange).isNegative())
            return refuse(costcode::kNegativePool, r, QString::fromLatin1(m_f.virtualStore));
        pos.add(kZeroQty, r.valueChange);
        StockMove m{i, 1, r.scid, QString::fromLatin1(m_f.virtualStore), r.batch, kZeroQty, r.valueChange};
        m.dcid = r.partner;
        m_result.moves.append(m);
        m_result.rowCost[i] = r.valueChange;
    }

    // Changes the value of stock at an unchanged quantity, for value adjustments and fee shares.
    // The pool and the warehouse row get the same amount, so the average moves with them.
    void value(int i)
    {
        const CostRow& r = m_rows[i];
        CostPool& pool = m_book.pools[r.scid];
        // Without stock a value move only clears what negative stock left
        // on a warehouse row (the carry-forward's residue adjustment).
        const StockValue& wh = m_book.warehouses[{r.scid, r.ccid, r.batch}];
        // The change must cancel the leftover exactly: with no quantity in pool or warehouse row
        // and a total of 4.00 on the row, -4.00 passes and -3.00 does not.
        const bool clearsResidue = pool.value.qty == kZeroQty && wh.qty == kZeroQty && !wh.total.isZero() && r.valueChange == -wh.total;
        if (pool.value.qty <= kZeroQty && !clearsResidue && !m_book.shapeOnly)
            return refuse(costcode::kValueWithoutStock, r, false);
        // A fee share goes onto the stock its target row brought in.
        if (m_f.moves == M::Fee && wh.qty <= kZeroQty && !m_book.shapeOnly)
            return refuse(costcode::kValueWithoutStock, r, true);
        pool.move(kZeroQty, r.valueChange);
        m_book.warehouses[{r.scid, r.ccid, r.batch}].add(kZeroQty, r.valueChange);
        m_result.moves.append({i, 1, r.scid, r.ccid, r.batch, kZeroQty, r.valueChange});
        m_result.rowCost[i] = r.valueChange;
    }

    // A pool that holds stock must not be worth less than zero. A purchase return can cause this:
    // from 10 worth 20.00, returning 9 for 25.00 would leave 1 worth -5.00. Pools at or below zero
    // quantity are not tested, since negative stock carries a negative total.
    void checkPools()
    {
        for (const CostRow& r : m_rows) {
            const CostPool& pool = m_book.pools[r.scid];
            if (pool.value.qty > kZeroQty && pool.value.total < kZeroMoney)
                return refuse(costcode::kNegativePool, r, false);
        }
    }

    // The family, rows and book are held by reference and must outlive the object; costBill() uses
    // it within a single expression.
    const GoodsFamily& m_f;
    const QList<CostRow>& m_rows;
    StockBook& m_book;
    CostedBill m_result;
    Decimal m_outTotal{0, Decimal::kMoneyScale};
    QHash<int, Decimal> m_assemblyShare;
    QHash<int, Decimal> m_taken; // what each row's position gave
};

} // namespace

// Assemblies give 0 because their rows differ in side, and a transfer gives just its out side;
// isOut() and isIn() add what is missing.
int realSide(const GoodsFamily& f)
{
    switch (f.moves) {
    case M::Out:
    case M::Transfer:
    case M::Ship:
    case M::ConsignBack:
        return -1;
    case M::In:
    case M::ShipBack:
    case M::ConsignIn:
        return 1;
    default:
        return 0;
    }
}

// Compared with realSide(), a shipment and its return have opposite signs, as goods pass between
// store and position, while both consignment-in kinds have equal signs, as the two rise or fall
// together.
int positionSide(const GoodsFamily& f)
{
    switch (f.moves) {
    case M::ShipBack:
    case M::Settle:
    case M::ConsignBack:
        return -1;
    case M::Ship:
    case M::ConsignIn:
        return 1;
    default:
        return 0;
    }
}

// The first pass finds the weights and the last in-row, the second hands out the shares, keyed by
// row index. Without in-rows the result is empty.
QHash<int, Decimal> assemblyShares(const QList<CostRow>& rows, const std::function<bool(const CostRow&)>& isIn, const Decimal& outTotal)
{
    Decimal weights(0, Decimal::kMoneyScale);
    Decimal qtys(0, Decimal::kQuantityScale);
    int last = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (!isIn(rows[i]))
            continue;
        // Amounts are the preferred weights; quantities serve when the amounts add up to zero.
        weights += rows[i].amount;
        qtys += rows[i].qty;
        last = i;
    }
    QHash<int, Decimal> shares;
    Decimal given(0, Decimal::kMoneyScale);
    for (int i = 0; i < rows.size(); ++i) {
        if (!isIn(rows[i]))
            continue;
        Decimal share;
        // The remainder makes the shares add up to outTotal: 10.00 over three equal rows gives
        // 3.33, 3.33 and 3.34. Testing for the last row first also gives a lone in-row everything,
        // even with zero weights.
        if (i == last)
            share = (outTotal - given).rescaled(Decimal::kMoneyScale);
        else if (!weights.isZero())
            share = Decimal::mulDiv(outTotal, rows[i].amount, weights, Decimal::kMoneyScale);
        else if (!qtys.isZero())
            share = Decimal::mulDiv(outTotal, rows[i].qty, qtys, Decimal::kMoneyScale);
        else
            share = kZeroMoney;
        given += share;
        shares.insert(i, share);
    }
    return shares;
}

// Returns a pointer into the static table, so it stays valid and the caller does not own it; null
// means the type is not listed.
const GoodsFamily* goodsFamily(int billstyle)
{
    for (const GoodsFamily& f : kFamilies)
        if (f.billstyle == billstyle)
            return &f;
    return nullptr;
}

// A new Coster for each call, so no state but the book carries over from one bill to the next.
CostedBill costBill(const GoodsFamily& family, const QList<CostRow>& rows, StockBook& book)
{
    return Coster(family, rows, book).run();
}

// Undoes a bill move by move in the recorded order, at the recorded costs and not today's average.
// The row costs and units stay zero.
CostedBill mirrorMoves(const GoodsFamily& family, const QList<StockMove>& original, int rowCount, StockBook& book)
{
    CostedBill r;
    r.rowCost = QList<Decimal>(rowCount, kZeroMoney);
    r.rowUnit = QList<Decimal>(rowCount, kZeroQty);
    for (const StockMove& m : original) {
        StockMove back = m;
        back.qty = -m.qty;
        back.cost = -m.cost;
        // Coster sets dcid on position moves alone, so it tells which part of the book to change;
        // a position move leaves pool and warehouse untouched.
        if (!m.dcid.isEmpty()) {
            // A partner's position never goes below zero.
            StockValue& pos = book.positions[{m.scid, m.ccid, m.dcid, m.batch}];
            if (back.qty.isNegative() && pos.qty < -back.qty) {
                r.code = kReversalStockShort;
                r.scid = m.scid;
                r.ccid = m.ccid;
                return r;
            }
            pos.add(back.qty, back.cost);
            r.moves.append(back);
            continue;
        }
        StockValue& wh = book.warehouses[{m.scid, m.ccid, m.batch}];
        CostPool& pool = book.pools[m.scid];
        // Matters when undoing a receipt: for 5 received with 3 still in the warehouse, back.qty
        // is -5 and 3 < 5 refuses. Putting goods back is never short.
        if (!book.negativeStock && back.qty.isNegative() && wh.qty < -back.qty) {
            r.code = kReversalStockShort;
            r.scid = m.scid;
            r.ccid = m.ccid;
            return r;
        }
        wh.add(back.qty, back.cost);
        if (family.moves != GoodsFamily::Moves::Transfer)
            pool.move(back.qty, back.cost);
        r.moves.append(back);
    }
    // Runs after all moves are applied, as in checkPools(): taking a receipt back at its old cost
    // can remove more value than the remaining stock holds.
    for (const StockMove& m : r.moves) {
        const CostPool& pool = book.pools[m.scid];
        if (pool.value.qty > kZeroQty && pool.value.total < kZeroMoney) {
            r.code = costcode::kNegativePool;
            r.scid = m.scid;
            return r;
        }
    }
    return r;
}

} // namespace ledra::db
