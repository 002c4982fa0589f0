// The clerk's bills that only a company costed by layers makes: returns
// naming the row they return (a purchase row's layers go out first, a sale
// row's unit cost comes back), settlements naming their delivery row (its
// layer goes first) and issues naming a layer by its unit cost (that layer
// goes first).
#include "YearScenario.h"

#include <algorithm>

namespace ledra::year {

namespace {
constexpr double kUnitCostScale = 1e8;
} // namespace

Clerk::SourceRow Clerk::anyPostedRow(int billstyle, const QString& partner, const QString& goods, const QString& date)
{
    std::vector<SourceRow> rows;
    for (const PostedBill& p : m_posted) {
        if (p.billstyle != billstyle || p.date.left(4) != date.left(4) || (!partner.isEmpty() && p.partner != partner)
            || std::any_of(p.lines.begin(), p.lines.end(), [](const test::BillLine& l) { return !l.batch.isEmpty(); }))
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

Clerk::SourceRow Clerk::nameDeliveryRow(const QString& goods, const QString& partner, const QString& date, test::BillLine& line)
{
    if (!m_replay.layers() || std::uniform_int_distribution<int>(0, 1)(m_random) == 0)
        return {};
    const SourceRow delivery = anyPostedRow(23, partner, goods, date);
    if (delivery.bill == 0)
        return {};
    line.sourceRow = m_rowOf ? m_rowOf(delivery.bill, goods) : 0;
    if (line.sourceRow <= 0)
        return {};
    ++m_counts.settlementsOfRows;
    return delivery;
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
