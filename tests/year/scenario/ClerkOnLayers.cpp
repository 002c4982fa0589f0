// The clerk's bills that only a company costed by layers makes: a purchase
// return naming the purchase row it returns (that row's layer goes first),
// and issues naming a layer by its unit cost (that layer goes first).
#include "YearScenario.h"

#include <algorithm>

namespace ledra::year {

namespace {
constexpr double kUnitCostScale = 1e8;
} // namespace

void Clerk::purchaseReturnOfRow(const QString& date)
{
    // A purchase of the year still as it was posted, of goods without batches.
    std::vector<std::size_t> purchases;
    for (std::size_t k = 0; k < m_posted.size(); ++k) {
        const PostedBill& p = m_posted[k];
        if (p.billstyle == 34 && p.date.left(4) == date.left(4)
            && std::none_of(p.lines.begin(), p.lines.end(), [](const test::BillLine& l) { return !l.batch.isEmpty(); }))
            purchases.push_back(k);
    }
    if (purchases.empty())
        return;
    const PostedBill p = m_posted[purchases[std::uniform_int_distribution<std::size_t>(0, purchases.size() - 1)(m_random)]];
    const ReplayBill* bill = m_replay.bill(p.dcode);
    if (!bill || bill->reversed || bill->moves.empty())
        return;
    const std::size_t i = std::uniform_int_distribution<std::size_t>(0, bill->moves.size() - 1)(m_random);
    const ReplayMove in = bill->moves[i];
    // No more than is left of the row, nor than the store holds.
    const std::int64_t most = std::min(in.qty - m_returned[{p.dcode, i}], m_replay.store(in.goods, in.store).qty);
    if (most < 1)
        return;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(most, 5))(m_random);
    const qint64 row = m_rowOf ? m_rowOf(p.dcode, in.goods) : 0;
    if (row <= 0) {
        fault(QStringLiteral("the row of %1 in bill %2 is not found").arg(in.goods).arg(p.dcode));
        return;
    }
    TaxedLine t = taxedLine(in.goods, qty, in.amount / in.qty, in.store); // at the purchase's price
    t.line.sourceRow = row;
    const int dcode = postBill(6, date, p.partner, {t.line});
    if (dcode <= 0)
        return;
    ReplayMove out{ReplayMove::Kind::OutAt, in.goods, in.store, {}, qty, t.amount};
    out.sourceBill = p.dcode;
    out.sourceMove = i;
    record({dcode, {out}, p.partner, 0, -(t.amount + t.tax)}, 6, date, {t.line});
    m_returned[{p.dcode, i}] += qty;
    ++m_counts.returnsOfRows;
    // A purchase a later bill took from is neither changed nor deleted (-8151).
    m_settled.insert(p.dcode);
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
        // A layer of the store other than the oldest, so that the order shows.
        std::vector<std::int64_t> unitCosts;
        for (const ReplayLayer& l : layers->layers())
            if (l.goods == m.goods && l.store == m.store && l.partner.isEmpty() && l.qty > 0)
                unitCosts.push_back(l.unitCost);
        if (unitCosts.size() < 2)
            continue;
        m.unitCost = unitCosts[std::uniform_int_distribution<std::size_t>(1, unitCosts.size() - 1)(m_random)];
        rows.lines[r].cbPrice = double(m.unitCost) / kUnitCostScale;
        ++m_counts.rowsOfUnitCost;
    }
}

} // namespace ledra::year
