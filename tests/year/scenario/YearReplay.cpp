/*
 * Replays a year's bills on figures kept in memory, so that stock, costs and partner balances can
 * be compared with what the books show. A posted bill goes through apply, which costs its moves in
 * turn on the stock as it stands and reports whether the stock holds; only then are its partner
 * sides booked and the bill added. A change or delete edits the list and costs the bills again
 * from that place, starting at a kept checkpoint or the year's openings, and goes back if some
 * bill no longer holds. With m_layers set, costing goes to the layered methods, which work on a
 * trial copy instead. closeYear turns the running figures into the next year's openings, so it has
 * to come after the year's last bill.
 */
#include "YearReplay.h"

#include "PartnerGoods.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

namespace ledra::year {

namespace {
// The goods out for processing 168 and back 169 / 163 move their cost, as
// the replay gave it, onto and off the costing class's outsourcing account.
std::int64_t outsourcedCost(const ReplayBill& b)
{
    // A reversal keeps its original's billstyle and has negated costs, so the same sum turns its
    // sign without a case of its own.
    if (!outsourcedProcessing(b.billstyle))
        return 0;
    std::int64_t cost = 0;
    for (const std::int64_t c : b.costs)
        cost += c;
    return b.billstyle == 168 ? cost : -cost;
}

// What a bill booked on an account the month check ties to it.
std::int64_t bookedBy(const ReplayBill& b, const QString& account)
{
    // The outsourcing part is summed from the costs at the time of asking, not stored in `booked`,
    // because a replay can cost the bill anew.
    const auto it = b.booked.find(account);
    return (it == b.booked.end() ? 0 : it->second) + (account == partnergoods::kOutsourcing ? outsourcedCost(b) : 0);
}
} // namespace

// a × b / c rounded half away from zero: 5 × 1 / 2 gives 3 and -5 × 1 / 2 gives -3. The product is
// formed in 128 bits, so it cannot overflow, but the quotient has to fit 64 bits again.
std::int64_t mulDivRounded(std::int64_t a, std::int64_t b, std::int64_t c)
{
    if (c == 0)
        throw std::logic_error("division by zero in the replay");
    const __int128 n = __int128(a) * b;
    const __int128 d = c;
    __int128 q = n / d;
    const __int128 r = n % d;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const __int128 absD = d < 0 ? -d : d;
    // The direction comes from the operands' signs, not from q, which may be 0: for -1 / 2 the
    // quotient is 0 and the result must still be -1.
    if (twice >= absD)
        q += ((n < 0) != (d < 0)) ? -1 : 1;
    return std::int64_t(q);
}

namespace {
// The figures kept before a move put back, the latest change first.
template <class Map, class Kept> void putBack(Map& map, const Kept& kept)
{
    // Going backwards lets the earliest figure kept for a key win when a bill moved it more than
    // once. An empty one means the key was not there before, so it is erased again instead of left
    // at zero.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        it->second ? void(map[it->first] = *it->second) : void(map.erase(it->first));
}
} // namespace

std::int64_t percentOf(std::int64_t a, int percent)
{
    return mulDivRounded(a, percent, 100);
}

// Adds signed units and value to the store, to the batch if one is named and, with `pool`, to the
// goods' total over the stores. A transfer passes false, since it leaves that total as it was.
void YearReplay::move(const QString& goods, const QString& store, std::int64_t qty, std::int64_t value, bool pool, const QString& batch)
{
    if (!batch.isEmpty()) {
        keepBefore(m_batches, {goods, store, batch}, &Undo::batches);
        StockFigure& b = m_batches[{goods, store, batch}];
        b.qty += qty;
        b.value += value;
    }
    keepBefore(m_stores, {goods, store}, &Undo::stores);
    StockFigure& s = m_stores[{goods, store}];
    s.qty += qty;
    s.value += value;
    if (pool) {
        keepBefore(m_pools, goods, &Undo::pools);
        StockFigure& p = m_pools[goods];
        p.qty += qty;
        p.value += value;
    }
}

// The store is checked for its units only; value is checked on the pool, where the average is
// taken. Units at a negative value, or value left without units, fail: a pool of 0 units worth 1
// does not hold.
bool YearReplay::holds(const QString& goods, const QString& store) const
{
    const StockFigure s = this->store(goods, store), p = pool(goods);
    return s.qty >= 0 && p.qty >= 0 && !(p.qty > 0 && p.value < 0) && !(p.qty == 0 && p.value != 0);
}

void YearReplay::movePosition(const PositionKey& key, std::int64_t qty, std::int64_t value, const QString& batch)
{
    keepBefore(m_positions, key, &Undo::positions);
    StockFigure& f = m_positions[key];
    f.qty += qty;
    f.value += value;
    if (!batch.isEmpty()) {
        keepBefore(m_batchPositions, batchPositionKey(key, batch), &Undo::batchPositions);
        StockFigure& b = m_batchPositions[batchPositionKey(key, batch)];
        b.qty += qty;
        b.value += value;
    }
}

// A position not yet moved counts as empty and holds. Otherwise the rules for the pool's units and
// value apply to it, and to its batch if one is named.
bool YearReplay::positionHolds(const PositionKey& key, const QString& batch) const
{
    const auto it = m_positions.find(key);
    if (it == m_positions.end())
        return true;
    const StockFigure& f = it->second;
    return f.qty >= 0 && !(f.qty > 0 && f.value < 0) && !(f.qty == 0 && f.value != 0)
        && (batch.isEmpty() || positionHolds(batchPositionKey(key, batch), m_batchPositions));
}

// Costs the bill's moves on the stock as it stands and books them; a
// reversal takes its original's moves back at the cost they had.
bool YearReplay::apply(ReplayBill& bill)
{
    if (m_layers)
        return applyLayered(bill);
    bool ok = true;
    bill.costs.clear();
    // A reversal carries no moves of its own: it walks its original's, whose costs must be worked
    // out already, so the original has to stand earlier in the list. Costs match moves by index.
    if (bill.reverses != 0) {
        const ReplayBill* original = this->bill(bill.reverses);
        if (!original)
            return false;
        for (std::size_t i = 0; i < original->moves.size(); ++i) {
            const ReplayMove& m = original->moves[i];
            const std::int64_t cost = original->costs[i];
            const auto [serialsFrom, serialsTo] = serialWay(m, true);
            // moveSerials stands before `&& ok` so that it still runs after an earlier failure; a
            // failed move does not stop the loop, and the caller puts the stock back.
            ok = moveSerials(m.goods, m.serials, serialsFrom, serialsTo) && ok;
            switch (m.kind) {
            case ReplayMove::Kind::In:
            case ReplayMove::Kind::AssemblyIn:
                move(m.goods, m.store, -m.qty, -cost, true, m.batch);
                break;
            case ReplayMove::Kind::Out:
            case ReplayMove::Kind::OutAt:
                move(m.goods, m.store, m.qty, cost, true, m.batch);
                break;
            case ReplayMove::Kind::Transfer:
                // Taken out of the receiving store first and checked there too, since the check
                // after the switch looks only at m.store for a transfer. It fails if the units
                // have moved on meanwhile.
                move(m.goods, m.to, -m.qty, -cost, false, m.batch);
                move(m.goods, m.store, m.qty, cost, false, m.batch);
                ok = ok && holds(m.goods, m.to) && batchHolds(m.goods, m.to, m.batch);
                break;
            case ReplayMove::Kind::Ship:
                move(m.goods, m.store, m.qty, cost, true, m.batch);
                movePosition({m.goods, m.to, original->partner}, -m.qty, -cost, m.batch);
                break;
            case ReplayMove::Kind::ShipBack:
                move(m.goods, m.store, -m.qty, -cost, true, m.batch);
                movePosition({m.goods, m.to, original->partner}, m.qty, cost, m.batch);
                break;
            case ReplayMove::Kind::Settle:
                movePosition({m.goods, m.to, original->partner}, m.qty, cost, m.batch);
                break;
            case ReplayMove::Kind::IntoPosition:
                movePosition({m.goods, m.to, original->partner}, -m.qty, -cost);
                break;
            }
            ok = ok && holds(m.goods, m.store)
                && (m.to.isEmpty() || m.kind == ReplayMove::Kind::Transfer || positionHolds({m.goods, m.to, original->partner}, m.batch))
                && batchHolds(m.goods, m.store, m.batch);
            // Negated, so that sums over the bills' costs cancel a bill against its reversal.
            bill.costs.push_back(-cost);
        }
        return ok;
    }
    std::int64_t issued = 0; // the cost of the bill's moves out so far
    for (const ReplayMove& m : bill.moves) {
        std::int64_t cost = 0;
        const StockFigure p = pool(m.goods);
        // Taking the whole pool takes its whole value, so rounding leaves nothing behind. With 3
        // units worth 100, single units go out at 33, then 34 (67 / 2 rounded up), then the
        // remaining 33.
        const std::int64_t average = m.qty == p.qty ? p.value : (p.qty > 0 ? mulDivRounded(m.qty, p.value, p.qty) : 0);
        const auto [serialsFrom, serialsTo] = serialWay(m, false);
        ok = moveSerials(m.goods, m.serials, serialsFrom, serialsTo) && ok;
        switch (m.kind) {
        case ReplayMove::Kind::In:
            // A value move (a fee's share) needs stock in its store (of its batch, if it names one).
            if (!m.batch.isEmpty())
                keepBefore(m_batches, {m.goods, m.store, m.batch}, &Undo::batches);
            // Looking up the batch with [] may insert an empty one, which is why its figure is
            // kept just before: putBack can then erase it.
            ok = ok
                && (m.qty > 0
                    || (store(m.goods, m.store).qty > 0 && (m.batch.isEmpty() || m_batches[{m.goods, m.store, m.batch}].qty > 0)));
            cost = m.amount;
            // A return of an issue row (sourceBill's move sourceMove) comes in at the unit cost that row went out at now.
            if (m.sourceBill != 0) {
                // The source's cost is read as last worked out, so a return follows when an
                // earlier change alters what the issue cost. The source must be found and its move
                // already costed, or the bill fails.
                const ReplayBill* source = this->bill(m.sourceBill);
                ok = ok && source && m.sourceMove < source->costs.size();
                if (ok)
                    cost = mulDivRounded(m.qty, LayerReplay::unitCostOf(source->costs[m.sourceMove], source->moves[m.sourceMove].qty),
                                         10000);
            }
            move(m.goods, m.store, m.qty, cost, true, m.batch);
            break;
        case ReplayMove::Kind::AssemblyIn:
            // The product takes what the bill's Out moves before it cost, so the parts have to
            // come first in the moves: parts at 300 and 200 bring it in at 500.
            cost = issued;
            move(m.goods, m.store, m.qty, cost, true, m.batch);
            break;
        case ReplayMove::Kind::OutAt:
            // Goes out at the amount the move names, not at the average, and does not count
            // towards `issued`.
            ok = ok && m.qty <= p.qty;
            cost = m.amount;
            move(m.goods, m.store, -m.qty, -cost, true, m.batch);
            break;
        case ReplayMove::Kind::Out:
            ok = ok && m.qty <= p.qty;
            cost = average;
            issued += cost;
            move(m.goods, m.store, -m.qty, -cost, true, m.batch);
            break;
        case ReplayMove::Kind::Transfer:
            // The value moves between the stores at the pool's average while the pool itself stays
            // unchanged.
            cost = average;
            move(m.goods, m.store, -m.qty, -cost, false, m.batch);
            move(m.goods, m.to, m.qty, cost, false, m.batch);
            break;
        case ReplayMove::Kind::Ship:
            // Leaves the pool at its average and enters the partner's position at the same cost,
            // so no value is gained or lost on the way.
            ok = ok && m.qty <= p.qty;
            cost = average;
            move(m.goods, m.store, -m.qty, -cost, true, m.batch);
            movePosition({m.goods, m.to, bill.partner}, m.qty, cost, m.batch);
            break;
        case ReplayMove::Kind::ShipBack:
        case ReplayMove::Kind::Settle: {
            // The position's average (a batch goods': its batch's): all of it takes its whole value.
            const StockFigure at = positionOf({m.goods, m.to, bill.partner}, m.batch);
            ok = ok && m.qty <= at.qty;
            cost = m.qty == at.qty ? at.value : (at.qty > 0 ? mulDivRounded(m.qty, at.value, at.qty) : 0);
            movePosition({m.goods, m.to, bill.partner}, -m.qty, -cost, m.batch);
            // Goods shipped back re-enter the stock at the position's cost, not at the pool's
            // present average; settled ones leave the position without touching the stock.
            if (m.kind == ReplayMove::Kind::ShipBack)
                move(m.goods, m.store, m.qty, cost, true, m.batch);
            break;
        }
        case ReplayMove::Kind::IntoPosition:
            cost = m.amount;
            movePosition({m.goods, m.to, bill.partner}, m.qty, cost);
            break;
        }
        // Checked after each move, not at the bill's end, so a later move in cannot cover an
        // earlier one that went short.
        ok = ok && holds(m.goods, m.store) && batchHolds(m.goods, m.store, m.batch)
            && (m.to.isEmpty() || m.kind == ReplayMove::Kind::Transfer || positionHolds({m.goods, m.to, bill.partner}, m.batch));
        bill.costs.push_back(cost);
    }
    return ok;
}

bool YearReplay::post(ReplayBill bill)
{
    // Refused before anything is recorded or moved.
    if (bill.reverses != 0 && !this->bill(bill.reverses))
        return false;
    // The figures the bill moves are kept as it moves them, to be put back
    // when it does not hold.
    m_undo.emplace();
    const bool ok = apply(bill);
    // Taken over and emptied whether or not the bill holds, so no record outlives its bill.
    Undo undo = std::move(*m_undo);
    m_undo.reset();
    if (!ok) {
        putBack(m_pools, undo.pools);
        putBack(m_stores, undo.stores);
        putBack(m_batches, undo.batches);
        putBack(m_positions, undo.positions);
        putBack(m_batchPositions, undo.batchPositions);
        putBack(m_serials, undo.serials);
        return false;
    }
    // Booked only once the stock holds, so the partner sides need no undoing.
    bookSides(bill, 1);
    m_bills.push_back(std::move(bill));
    keepCheckpoint(m_bills.size());
    return true;
}

// Adds a bill's amounts to its partner's sides, or takes them off with sign -1 when the bill is
// deleted. The maps at price and of goods consigned in get an entry only for bills that have such
// amounts.
void YearReplay::bookSides(const ReplayBill& bill, int sign)
{
    auto& sides = m_partners[bill.partner];
    sides.first += sign * bill.receivable;
    sides.second += sign * bill.payable;
    if (bill.shipped != 0 || bill.consigned != 0) {
        auto& atPrice = m_atPrice[bill.partner];
        atPrice.first += sign * bill.shipped;
        atPrice.second += sign * bill.consigned;
    }
    if (bill.consignedIn != 0)
        m_consignedIn[bill.partner] += sign * bill.consignedIn;
}

ReplayBills::iterator YearReplay::find(qint64 key)
{
    return m_bills.mutableAt(m_bills.indexOf(key));
}

const ReplayBill* YearReplay::bill(qint64 key) const
{
    // indexOf gives the list's size for a key it does not hold.
    const std::size_t at = m_bills.indexOf(key);
    return at == m_bills.size() ? nullptr : &m_bills.at(at);
}

// Keeps the stock as it stands before the bill at index `before`, at multiples of
// kCheckpointBills. Partner sides are not part of it, as they are corrected by difference, not
// replayed.
void YearReplay::keepCheckpoint(std::size_t before)
{
    if (m_layers || before % kCheckpointBills != 0)
        return;
    m_checkpoints.emplace_back(before,
                               std::make_shared<const Stock>(
                                   Stock{m_pools, m_stores, m_batches, m_positions, m_batchPositions, m_serials}));
    // Three: the latest lies at least 2 × kCheckpointBills before the last bill's successor.
    if (m_checkpoints.size() > 3)
        m_checkpoints.erase(m_checkpoints.begin());
}

// Puts the stock back to a point at or before `from` and costs the bills again from there to the
// end. It returns whether all of them held, and leaves partner sides to the caller.
bool YearReplay::replayFrom(std::size_t from)
{
    // A checkpoint at `from` itself still serves, since it was taken before that bill; later ones
    // contain the edited bill's moves. With checkpoints at N, 2N and 3N and an edit at 2N + 5, 3N
    // is dropped and the replay starts at 2N.
    while (!m_checkpoints.empty() && m_checkpoints.back().first > from)
        m_checkpoints.pop_back();
    std::size_t first = 0;
    if (m_checkpoints.empty()) {
        m_pools = m_openingPools;
        m_stores = m_openingStores;
        m_positions = m_openingPositions;
        m_batches = m_openingBatches;
        m_batchPositions = m_openingBatchPositions;
        m_serials = m_openingSerials;
    } else {
        const Stock& kept = *m_checkpoints.back().second;
        first = m_checkpoints.back().first;
        m_pools = kept.pools;
        m_stores = kept.stores;
        m_positions = kept.positions;
        m_batches = kept.batches;
        m_batchPositions = kept.batchPositions;
        m_serials = kept.serials;
    }
    bool ok = true;
    for (std::size_t i = first; i < m_bills.size(); ++i) {
        // The stock before the bill kept anew where it was kept before the edit.
        if (i > first)
            keepCheckpoint(i);
        ReplayBill& b = m_bills.own(i);
        // The rest are costed even after a failure; the caller then undoes its edit and replays
        // once more.
        ok = apply(b) && ok;
    }
    return ok;
}

// Carries the closing figures over as openings. Sums that read the bills come before the bills are
// cleared, and afterwards the closed year's bills can no longer be found by key to change, delete
// or reverse.
void YearReplay::closeYear()
{
    m_openingPools = m_pools;
    m_openingStores = m_stores;
    m_openingPositions = m_positions;
    m_openingBatches = m_batches;
    // What the off-books bills moved stays with the next year's openings.
    std::map<QString, std::int64_t> offBooks{{QString(), offBooksValue({})}};
    for (const ReplayBill& b : m_bills)
        for (const ReplayMove& m : b.moves)
            if (!m.to.isEmpty() && !offBooks.count(m.to)) // once a store: each sum reads every bill
                offBooks.emplace(m.to, offBooksValue(m.to));
    // emplace leaves the sums just made alone and adds only stores that no move named this year,
    // which would otherwise lose their opening.
    for (const auto& [store, value] : m_openingOffBooks)
        offBooks.emplace(store, value);
    m_openingOffBooks = std::move(offBooks);
    for (const ReplayBill& b : m_bills) {
        for (const auto& [account, amount] : b.booked)
            m_openingBooked[account] += amount;
        // The outsourcing cost is not in `booked`, so it is added apart, as bookedBy does while
        // the bill is still listed.
        m_openingBooked[partnergoods::kOutsourcing] += outsourcedCost(b);
    }
    m_openingBatchPositions = m_batchPositions;
    m_openingSerials = m_serials;
    m_bills.clear();
    m_checkpoints.clear();
    m_periodMoves.clear();
    m_yearOpenings = m_accounts;
    // Adds up over the key's third part, so each pair of the first two carries one opening; this
    // has to be done before the moves are cleared.
    for (const auto& [key, amount] : m_partnerPeriodMoves)
        m_partnerYearOpenings[{std::get<0>(key), std::get<1>(key)}] += amount;
    m_partnerPeriodMoves.clear();
    if (m_layers)
        m_layers->closeYear();
}

// Replaces a bill's moves and amounts in place and costs it and its successors again. Returns
// false, with everything as it was, for an unknown key, a reversal, serials that cannot go back or
// a later bill that no longer holds.
bool YearReplay::change(qint64 key, std::vector<ReplayMove> moves, std::int64_t receivable, std::int64_t payable)
{
    if (m_layers)
        return changeLayered(key, std::move(moves), receivable, payable);
    const std::size_t at = m_bills.indexOf(key);
    if (at == m_bills.size() || m_bills.at(at).reverses != 0 || !serialsGoBack(m_bills.at(at)))
        return false;
    const ReplayBill before = m_bills.at(at);
    // Books only the difference on the partner: a receivable going from 500 to 700 adds 200.
    // Called with the old values, the same step undoes itself.
    const auto edit = [&](std::vector<ReplayMove> to, std::int64_t r, std::int64_t p) {
        ReplayBill& b = m_bills.own(at);
        auto& sides = m_partners[b.partner];
        sides.first += r - b.receivable;
        sides.second += p - b.payable;
        b.moves = std::move(to);
        b.receivable = r;
        b.payable = p;
    };
    // A bill without stock moves before and after (a receipt, a bill of
    // account rows) leaves the stock as it is: nothing to cost again.
    const bool noStock = before.moves.empty() && moves.empty();
    edit(std::move(moves), receivable, payable);
    if (noStock || replayFrom(at))
        return true;
    // Some bill does not hold: the bill as it was, costed again as it stood.
    edit(before.moves, before.receivable, before.payable);
    // The result is not needed, as these bills held before the edit. Checkpoints made during the
    // failed replay lie after `at` and are dropped here.
    replayFrom(at);
    return false;
}

bool YearReplay::changeLayered(qint64 key, std::vector<ReplayMove> moves, std::int64_t receivable, std::int64_t payable)
{
    // All steps work on a copy, so a failure at any of them just drops it. The new moves go onto
    // the layers as they stand now, without a replay from the bill's place.
    YearReplay trial = *this;
    const auto it = trial.find(key);
    if (it == trial.m_bills.end() || it->reverses != 0 || !serialsGoBack(*it))
        return false;
    // The bill's old moves come off their own layers first.
    if (!trial.undoLayered(key))
        return false;
    auto& sides = trial.m_partners[it->partner];
    sides.first += receivable - it->receivable;
    sides.second += payable - it->payable;
    const bool noStock = it->moves.empty() && moves.empty();
    it->moves = std::move(moves);
    it->receivable = receivable;
    it->payable = payable;
    if (!noStock && !trial.applyLayered(*it))
        return false;
    *this = std::move(trial);
    return true;
}

void YearReplay::setRows(qint64 key, std::vector<BookRow> rows)
{
    if (const auto it = find(key); it != m_bills.end())
        it->rows = std::move(rows);
}

// Sets the account's amount in place of an earlier one, not on top of it; a key not held is passed
// over.
void YearReplay::setBooked(qint64 key, const QString& account, std::int64_t amount)
{
    if (const auto it = find(key); it != m_bills.end())
        it->booked[account] = amount;
}

bool YearReplay::remove(qint64 key)
{
    const std::size_t at = m_bills.indexOf(key);
    if (at == m_bills.size())
        return false;
    if (m_layers) {
        YearReplay trial = *this;
        if (!trial.undoLayered(key))
            return false;
        // The amounts are read from the bill, so they come off before it leaves the list.
        trial.bookSides(trial.m_bills.at(at), -1);
        trial.m_bills.take(at);
        *this = std::move(trial);
        return true;
    }
    bookSides(m_bills.at(at), -1);
    std::shared_ptr<ReplayBill> gone = m_bills.take(at);
    // After the take, `at` is the index of the bill that followed. If the deleted bill has a
    // reversal still listed, apply does not find its original and fails, so the delete is refused.
    if (replayFrom(at))
        return true;
    // Some bill does not hold without it: back in its place, costed again as it stood.
    bookSides(*gone, 1);
    m_bills.put(at, std::move(gone));
    replayFrom(at);
    return false;
}

// Posts a bill under the key `red` with the original's amounts negated and no moves, which apply
// reads from the original. A period of 0 means the original's. It fails if the stock to be taken
// back is gone.
bool YearReplay::reverse(qint64 key, qint64 red, int period)
{
    const ReplayBill* original = bill(key);
    if (!original)
        return false;
    ReplayBill reversal;
    reversal.key = red;
    reversal.billstyle = original->billstyle;
    reversal.period = period != 0 ? period : original->period;
    reversal.rows = original->rows;
    reversal.reverses = key;
    reversal.partner = original->partner;
    reversal.receivable = -original->receivable;
    reversal.payable = -original->payable;
    reversal.shipped = -original->shipped;
    reversal.consigned = -original->consigned;
    reversal.consignedIn = -original->consignedIn;
    for (const auto& [account, amount] : original->booked)
        reversal.booked[account] = -amount;
    reversal.offBooks = original->offBooks;
    reversal.side = original->side;
    if (!post(std::move(reversal)))
        return false;
    // Marked only after the reversal has posted, so a refused one leaves the original open to
    // settleable.
    find(key)->reversed = true;
    return true;
}

// Unlike setRows and setBooked, an unknown key throws here.
void YearReplay::settle(qint64 key, std::int64_t amount)
{
    const auto it = find(key);
    if (it == m_bills.end())
        throw std::logic_error("the scenario settled a bill the replay does not hold");
    it->settled += amount;
}

// The bills a payment can still be set against: on the given side, with a positive open amount,
// neither reversed nor a reversal.
std::vector<std::pair<qint64, std::int64_t>> YearReplay::settleable(const QString& partner, char side) const
{
    std::vector<std::pair<qint64, std::int64_t>> out;
    for (const ReplayBill& b : m_bills)
        if (b.partner == partner && b.side == side && b.reverses == 0 && !b.reversed && b.open() > 0)
            out.push_back({b.key, b.open()});
    return out;
}

// Wider than settleable: reversed bills, reversals and negative open amounts are included, on
// either side.
std::map<qint64, std::int64_t> YearReplay::openItems(const QString& partner) const
{
    std::map<qint64, std::int64_t> out;
    for (const ReplayBill& b : m_bills)
        if (b.partner == partner && b.side != 0 && b.open() != 0)
            out[b.key] = b.open();
    return out;
}

namespace {
// Adds one map of figures (or of pairs of sides) into another, key by key.
template <class Map> void addInto(Map& into, const Map& from)
{
    for (const auto& [key, f] : from) {
        auto& sum = into[key];
        // Chosen at compile time: figures have units and value, the other maps hold pairs.
        if constexpr (requires { f.qty; }) {
            sum.qty += f.qty;
            sum.value += f.value;
        } else {
            sum.first += f.first;
            sum.second += f.second;
        }
    }
}
} // namespace

// Adds the other replay's figures key by key, so a key both hold ends with the sum.
void YearReplay::merge(const YearReplay& other)
{
    addInto(m_pools, other.m_pools);
    addInto(m_stores, other.m_stores);
    addInto(m_partners, other.m_partners);
    addInto(m_positions, other.m_positions);
    addInto(m_batches, other.m_batches);
    addInto(m_batchPositions, other.m_batchPositions);
    // insert does not overwrite: a serial both hold stays where this replay has it.
    m_serials.insert(other.m_serials.begin(), other.m_serials.end());
    addInto(m_atPrice, other.m_atPrice);
    for (const auto& [partner, atPrice] : other.m_consignedIn)
        m_consignedIn[partner] += atPrice;
    for (const auto& [store, value] : other.m_openingOffBooks)
        m_openingOffBooks[store] += value;
    for (const auto& [account, amount] : other.m_openingBooked)
        m_openingBooked[account] += amount;
    for (const auto& [account, balance] : other.m_accounts)
        m_accounts[account] += balance;
    for (const auto& [key, amount] : other.m_periodMoves)
        m_periodMoves[key] += amount;
    for (const auto& [account, amount] : other.m_yearOpenings)
        m_yearOpenings[account] += amount;
    for (const auto& [key, amount] : other.m_partnerPeriodMoves)
        m_partnerPeriodMoves[key] += amount;
    for (const auto& [key, amount] : other.m_partnerYearOpenings)
        m_partnerYearOpenings[key] += amount;
    for (const auto& [account, amount] : other.m_rounding)
        m_rounding[account] += amount;
    for (const auto& [account, bound] : other.m_roundingBound)
        m_roundingBound[account] += bound;
    m_bills.append(other.m_bills);
    m_checkpoints.clear(); // the stock now holds the other's bills too
    warehouse().merge(other.warehouse());
    m_keptIssues.insert(other.m_keptIssues.begin(), other.m_keptIssues.end());
}

std::int64_t YearReplay::tiedBalance(const QString& account) const
{
    const auto balance = m_accounts.find(account);
    const auto rounding = m_rounding.find(account);
    return (balance == m_accounts.end() ? 0 : balance->second) - (rounding == m_rounding.end() ? 0 : rounding->second);
}

// The balance less its known rounding may differ from the bills by the account's bound, or by
// nothing if it has none. Balance 1005, rounding 3 and bills 1000 leave 2, which ties with a bound
// of 2 but not of 1.
bool YearReplay::ties(const QString& account, std::int64_t bills) const
{
    const auto bound = m_roundingBound.find(account);
    const std::int64_t off = tiedBalance(account) - bills;
    return std::abs(off) <= (bound == m_roundingBound.end() ? 0 : bound->second);
}

// Rounds each amount to whole hundreds, halves away from zero, and keeps debit equal to credit by
// putting the difference on one line. Lines that do not balance to begin with come back unchanged.
std::vector<FenLine> inFen(std::vector<FenLine> lines)
{
    std::int64_t debit = 0, credit = 0;
    int debits = 0, credits = 0;
    for (const FenLine& l : lines) {
        debit += l.debit;
        credit += l.credit;
        debits += l.debit != 0;
        credits += l.credit != 0;
    }
    if (debit != credit)
        return lines;
    const auto fen = [](std::int64_t v) {
        const std::int64_t whole = v / 100, rest = v % 100;
        return 100 * (whole + (rest >= 50 ? 1 : rest <= -50 ? -1 : 0));
    };
    // The side with more amounts, debit on a tie, takes the difference on its last non-zero line.
    // Debits 150 and 150 against credit 300 round to 200, 200 and 300; the 100 too much comes off
    // the last debit, leaving 200 and 100.
    const bool onDebit = debits >= credits;
    FenLine* last = nullptr;
    std::int64_t off = 0;
    for (FenLine& l : lines) {
        if ((onDebit ? l.debit : l.credit) != 0)
            last = &l;
        l.debit = fen(l.debit);
        l.credit = fen(l.credit);
        off += l.debit - l.credit;
    }
    if (last && off != 0)
        (onDebit ? last->debit : last->credit) += onDebit ? -off : off;
    // Dropped only after the difference is placed, as `last` points into the lines and its line
    // may have been rounded to zero before.
    std::erase_if(lines, [](const FenLine& l) { return l.debit == 0 && l.credit == 0; });
    return lines;
}

// A key not held reads as zero and is not inserted, as in the two lookups below.
StockFigure YearReplay::pool(const QString& goods) const
{
    const auto it = m_pools.find(goods);
    return it == m_pools.end() ? StockFigure{} : it->second;
}

StockFigure YearReplay::store(const QString& goods, const QString& store) const
{
    const auto it = m_stores.find({goods, store});
    return it == m_stores.end() ? StockFigure{} : it->second;
}

StockFigure YearReplay::position(const QString& goods, const QString& virtualStore, const QString& partner) const
{
    const auto it = m_positions.find({goods, virtualStore, partner});
    return it == m_positions.end() ? StockFigure{} : it->second;
}

std::int64_t YearReplay::positionValue(const QString& virtualStore) const
{
    std::int64_t sum = 0;
    for (const auto& [key, f] : m_positions)
        if (std::get<1>(key) == virtualStore)
            sum += f.value;
    return sum;
}

// What the off-books bills, with the opening carried over, put into the pool ('' as the store) or
// into the positions of one virtual store. A move in at 400 adds 400, and its reversal, at cost
// -400 on the same move, brings the sum back to 0.
std::int64_t YearReplay::offBooksValue(const QString& virtualStore) const
{
    const auto opening = m_openingOffBooks.find(virtualStore);
    std::int64_t sum = opening == m_openingOffBooks.end() ? 0 : opening->second;
    for (const ReplayBill& b : m_bills) {
        if (!b.offBooks)
            continue;
        // A reversal's moves are its original's, at the negated costs.
        const ReplayBill* original = b.reverses != 0 ? bill(b.reverses) : &b;
        if (!original)
            continue;
        for (std::size_t i = 0; i < original->moves.size() && i < b.costs.size(); ++i) {
            const ReplayMove& m = original->moves[i];
            const bool pool = virtualStore.isEmpty();
            if (pool && m.kind == ReplayMove::Kind::In)
                sum += b.costs[i];
            else if (pool && (m.kind == ReplayMove::Kind::Out || m.kind == ReplayMove::Kind::OutAt))
                sum -= b.costs[i];
            else if (!pool && m.to == virtualStore && m.kind == ReplayMove::Kind::IntoPosition)
                sum += b.costs[i];
            else if (!pool && m.to == virtualStore && m.kind == ReplayMove::Kind::Settle)
                sum -= b.costs[i];
        }
    }
    return sum;
}

std::int64_t YearReplay::booked(const QString& account) const
{
    const auto opening = m_openingBooked.find(account);
    std::int64_t sum = opening == m_openingBooked.end() ? 0 : opening->second;
    for (const ReplayBill& b : m_bills)
        sum += bookedBy(b, account);
    return sum;
}

// Rounded to a whole amount, 1000 over 3 units giving 333, so it is not exact enough to multiply
// back; apply works from the pool's value instead.
std::int64_t YearReplay::averageUnitCost(const QString& goods) const
{
    const StockFigure p = pool(goods);
    return p.qty > 0 ? mulDivRounded(p.value, 1, p.qty) : 0;
}

// Sums the pools only: goods shipped into a partner's position have left them and are counted by
// positionValue.
std::int64_t YearReplay::stockValue() const
{
    std::int64_t sum = 0;
    for (const auto& [goods, p] : m_pools)
        sum += p.value;
    return sum;
}

} // namespace ledra::year
