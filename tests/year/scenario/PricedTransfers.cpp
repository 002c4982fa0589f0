// Transfers at price (21): part of a store's stock into another store at a
// price the clerk gives, about the goods' average cost, a fifth below to a
// quarter above it. Under the moving average the goods arrive at the cost
// they left at and the bill books nothing; under cost layers the row's total
// comes in (PricedTransfersReplay.cpp) and its difference to the cost that
// left is booked on the stock against the cost account. The transfers draw
// from a stream of their own beside the mix and stay out of the mix's list
// of bills to edit; the latest is changed, deleted or reversed in turn
// through the mix's edit (`edit`, ofPricedTransfer).
#include "YearScenario.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>
#include <map>

namespace ledra::year {

using test::BillLine;
using test::SecondLine;

// Kind 0 or 1 a transfer of goods without batches or serials, 2 one of a
// batch goods by batch or of a serial goods with its serials in turn (of
// plain goods when the clerk keeps neither), 3 an edit of the latest.
void Clerk::pricedTransfer(const QString& date, int kind)
{
    std::swap(m_random, m_pricedRandom);
    const std::size_t posted = m_posted.size();
    const auto back = qScopeGuard([this, posted] {
        std::swap(m_random, m_pricedRandom);
        // What was posted goes to the transfers' own list.
        for (std::size_t i = posted; i < m_posted.size(); ++i)
            m_pricedTransfers.push_back(m_posted[i]);
        m_posted.resize(posted);
    });
    if (kind == 3)
        return pricedTransferEdit(date);
    if (kind == 2 && keepsTrackedGoods())
        return transferAtPrice(date, 1 + m_pricedTrackedTurn++ % 2);
    transferAtPrice(date, 0);
}

std::int64_t Clerk::transferPrice(const QString& goods)
{
    const std::int64_t average = m_replay.averageUnitCost(goods);
    const std::int64_t unit = average > 0 ? average : m_basePrice[size_t(goods.right(5).toInt() - 1)];
    return std::max<std::int64_t>(100, unit * std::uniform_int_distribution<int>(80, 125)(m_random) / 10000 * 100);
}

void Clerk::transferAtPrice(const QString& date, int tracked)
{
    QString g, from;
    std::int64_t qty = 0;
    BillLine line;
    QList<SecondLine> second;
    QStringList serials;
    if (tracked == 0) {
        std::tie(g, from) = stockedRow();
        const int gi = g.right(5).toInt() - 1;
        if (g.isEmpty() || isBatchGoods(gi) || isSerialGoods(gi))
            return;
        qty = std::uniform_int_distribution<std::int64_t>(1, m_replay.store(g, from).qty)(m_random);
    } else {
        const HeldBatch h = tracked == 1 ? anyHeldBatch() : anyHeldSerials();
        if (h.goods.isEmpty())
            return;
        g = h.goods;
        from = h.store;
        line.batch = h.batch;
        if (tracked == 2) {
            serials = h.serials.mid(0, std::uniform_int_distribution<int>(1, std::min<int>(int(h.qty), 3))(m_random));
            for (const QString& serial : serials) {
                SecondLine s{g, 1, QString(), QString(), serial};
                s.store = from;
                second.append(s);
            }
        }
        qty = tracked == 2 ? serials.size() : std::uniform_int_distribution<std::int64_t>(1, h.qty)(m_random);
    }
    QString to = from;
    while (to == from)
        to = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t price = transferPrice(g);
    line.goods = g;
    line.qty = double(qty);
    line.price = yuan(price);
    line.total = yuan(qty * price);
    line.store = from;
    line.store2 = to;
    const int dcode = postBill(21, date, QString(), {line}, to, second);
    if (dcode <= 0)
        return;
    ReplayMove m{ReplayMove::Kind::Transfer, g, from, to, qty, qty * price, line.batch};
    m.serials = serials;
    record({dcode, {m}}, 21, date, {line});
    if (!second.isEmpty())
        recordSerials(dcode, second);
    const ReplayBill* b = m_replay.bill(dcode);
    if (!b || !m_replay.layers())
        return checkDifferenceLines(dcode, 21, date);
    // Under layers what came in against the cost that left.
    const std::int64_t difference = qty * price - b->costs.front();
    ++(difference >= 0 ? m_counts.pricedAbove : m_counts.pricedBelow);
    checkDifferenceLines(dcode, 21, date);
}

void Clerk::checkDifferenceLines(qint64 dcode, int billstyle, const QString& date)
{
    std::map<QString, std::int64_t> expected;
    const ReplayBill* b = m_replay.bill(dcode);
    if (b && m_replay.layers()) {
        std::int64_t difference = 0;
        for (std::size_t i = 0; i < b->moves.size(); ++i)
            difference += b->moves[i].amount - b->costs[i];
        if (difference != 0) {
            expected[QStringLiteral("1405")] = difference; // the stock, debit less credit
            expected[QStringLiteral("6401")] = -difference;
        }
    }
    ++m_counts.calls;
    const DataPacket lines = test::openProc(*m_c, QStringLiteral("Suc_HQ_km_mx;1"), test::pairs({{QStringLiteral("@dcode"), dcode}}));
    std::map<QString, std::int64_t> queued;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const std::int64_t net = lines.value(r, lines.fieldIndex(u"JF_Ttotal")).value<Decimal>().unitsAt(Decimal::kMoneyScale)
            - lines.value(r, lines.fieldIndex(u"DF_Ttotal")).value<Decimal>().unitsAt(Decimal::kMoneyScale);
        if (net != 0)
            queued[lines.value(r, lines.fieldIndex(u"aacode")).toString()] += net;
    }
    std::erase_if(queued, [](const auto& e) { return e.second == 0; });
    if (queued == expected)
        return;
    QStringList seen, wanted;
    for (const auto& [code, net] : queued)
        seen.append(QStringLiteral("%1 %2").arg(code).arg(yuan(net), 0, 'f', 4));
    for (const auto& [code, net] : expected)
        wanted.append(QStringLiteral("%1 %2").arg(code).arg(yuan(net), 0, 'f', 4));
    fault(QStringLiteral("bill %1 (%2) of %3 queues %4, the replay %5")
              .arg(dcode)
              .arg(billstyle)
              .arg(date, seen.join(u", "), wanted.join(u", ")));
}

// The latest transfer at price, changed (its price up by a twentieth), deleted or reversed.
void Clerk::pricedTransferEdit(const QString& date)
{
    if (m_pricedTransfers.empty())
        return;
    m_posted.push_back(m_pricedTransfers.back());
    m_pricedTransfers.pop_back();
    const std::size_t before = m_posted.size() - 1;
    const qint64 dcode = m_posted.back().dcode;
    const int changes = m_counts.changes, deletes = m_counts.deletes, trackedChanges = m_counts.trackedChanges;
    edit(date, false, false, false, true);
    m_posted.resize(before); // edited or not, it is edited no more
    m_counts.pricedChanges += m_counts.changes - changes;
    m_counts.pricedTrackedChanges += m_counts.trackedChanges - trackedChanges;
    m_counts.pricedDeletes += m_counts.deletes - deletes;
    if (m_counts.changes > changes) // queued again with its new rows
        checkDifferenceLines(dcode, 21, date);
}

void Clerk::pricedRowAgain(const PostedBill& p, const BillLine& posted, QList<BillLine>& lines, std::vector<ReplayMove>& moves,
                           QList<SecondLine>& second) const
{
    const int gi = posted.goods.right(5).toInt() - 1;
    std::int64_t qty = std::llround(posted.qty);
    if (!isBatchGoods(gi) && !isSerialGoods(gi) && qty > 1)
        --qty;
    const std::int64_t price = std::max<std::int64_t>(100, std::llround(posted.price * double(kYuan)) * 105 / 10000 * 100);
    BillLine l = posted;
    l.qty = double(qty);
    l.price = yuan(price);
    l.total = yuan(qty * price);
    ReplayMove m{ReplayMove::Kind::Transfer, l.goods, l.store, l.store2, qty, qty * price, l.batch};
    m.unitCost = std::llround(posted.cbPrice * 1e8); // under specific identification the layer it named
    keepSerials(p.second, m, second);
    lines.append(l);
    moves.push_back(m);
}

} // namespace ledra::year
