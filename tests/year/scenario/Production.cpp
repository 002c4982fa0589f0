// Production under the moving average: products received from production
// (162) at their given cost, goods issued to production (166) and to
// outsourced processing (168) at the pool's average, and returns of those
// issues (167 / 169) at the unit cost the issue row went out at (so that
// a re-cost of the issue moves the return's cost with it).
#include "YearScenario.h"

#include <QtCore/QScopeGuard>

#include <map>

namespace ledra::year {

using test::BillLine;

// One of the production bills: kind 0 a receipt of products, 1 an issue, 2 a
// return of one, 3 an assembly into serial goods (a return without them).
void Clerk::production(const QString& date, int kind)
{
    std::swap(m_random, m_productionRandom);
    const auto back = qScopeGuard([this] { std::swap(m_random, m_productionRandom); });
    // Half a tracking clerk's receipts, issues and returns are of its batch or serial goods.
    if (kind < 3 && keepsTrackedGoods() && std::uniform_int_distribution<int>(0, 1)(m_random) == 0)
        return trackedProduction(date);
    // Of two types drawn one in two, the one the year has not posted yet
    // first: so a small year has each whatever its seed (the draw is made
    // all the same, the stream keeps its draws).
    const auto eitherOf = [this](int a, int b) {
        const bool drawnA = std::uniform_int_distribution<int>(0, 1)(m_random) == 0;
        const auto posted = [this](int t) { return m_counts.byType.count(t) && m_counts.byType.at(t) > 0; };
        return !posted(a) ? a : !posted(b) ? b : drawnA ? a : b;
    };
    if (kind < 1)
        receiptAtGivenCost(162, date, {}); // products from production
    else if (kind < 2)
        productionIssue(date, eitherOf(166, 168));
    else if (kind < 3 || !keepsTrackedGoods())
        issueReturn(date, eitherOf(167, 169));
    else
        serialAssembly(date);
}

// Goods issued to production (166, no partner) or to a supplier for
// outsourced processing (168): 1 to 3 rows out of stores that hold them,
// at the pool's average.
void Clerk::productionIssue(const QString& date, int billstyle)
{
    const QString partner = billstyle == 168 ? supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random))
                                             : QString();
    ReplayBill bill{0, {}, partner};
    QList<BillLine> lines;
    QSet<QString> used;
    const int rows = std::uniform_int_distribution<int>(1, 3)(m_random);
    for (int r = 0; r < rows; ++r) {
        const auto [g, s] = stockedRow();
        if (g.isEmpty() || used.contains(g))
            continue;
        used.insert(g);
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1,
                                                                             std::min<std::int64_t>(m_replay.store(g, s).qty, 8))(m_random);
        lines.append({g, double(qty), 0, 0, s});
        bill.moves.push_back({ReplayMove::Kind::Out, g, s, {}, qty});
    }
    if (lines.isEmpty())
        return;
    bill.key = postBill(billstyle, date, partner, lines);
    if (bill.key > 0)
        record(bill, billstyle, date, lines);
}

// A return of part of an issue row of the year (167 of a 166, 169 of a
// 168) into the store it left, naming the row (`Sourcedj_jlid`): no more
// than is left of the row, in at the row's unit cost.
void Clerk::issueReturn(const QString& date, int billstyle, int tracked)
{
    // The clerks of the sessions at once have no row lookup: they return nothing.
    if (!m_rowOf)
        return;
    const int issueType = billstyle == 167 ? 166 : 168;
    std::vector<std::pair<qint64, std::size_t>> rows;
    std::map<qint64, int> typeOf; // of the issues of a tracked goods' rows, either type: the return's follows its issue
    for (const PostedBill& p : m_posted) {
        if ((tracked ? p.billstyle != 166 && p.billstyle != 168 : p.billstyle != issueType) || p.date.left(4) != date.left(4))
            continue;
        typeOf[p.dcode] = p.billstyle + 1;
        const ReplayBill* issue = m_replay.bill(p.dcode);
        if (!issue || issue->reversed)
            continue;
        for (std::size_t i = 0; i < issue->moves.size(); ++i)
            if (issue->moves[i].qty > m_returned[{p.dcode, i}]
                && (tracked == 0 || (tracked == 1 ? !issue->moves[i].batch.isEmpty() : !issue->moves[i].serials.isEmpty())))
                rows.push_back({p.dcode, i});
    }
    if (rows.empty())
        return;
    const auto [source, move] = rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(m_random)];
    billstyle = typeOf[source];
    const ReplayBill& issue = *m_replay.bill(source);
    const ReplayMove from = issue.moves[move];
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1,
                                                                         std::min<std::int64_t>(from.qty - m_returned[{source, move}], 4))(
        m_random);
    const qint64 row = m_rowOf ? m_rowOf(source, from.goods) : 0;
    if (row <= 0) {
        fault(QStringLiteral("the row of %1 in issue %2 is not found").arg(from.goods).arg(source));
        return;
    }
    BillLine l{from.goods, double(qty), 0, 0, from.store};
    l.sourceRow = row;
    ReplayBill bill{0, {}, issue.partner};
    ReplayMove in{ReplayMove::Kind::In, from.goods, from.store, {}, qty, 0};
    in.sourceBill = source;
    in.sourceMove = move;
    // A batch goods' row comes back into its batch, a serial goods' under
    // serials it issued that are still out of stock.
    l.batch = in.batch = from.batch;
    QList<test::SecondLine> second;
    for (const QString& serial : from.serials)
        if (in.serials.size() < qty && !m_replay.serials().count({from.goods, serial})) {
            in.serials.append(serial);
            second.append({from.goods, 1, QString(), QString(), serial});
            second.back().store = from.store;
        }
    if (!from.serials.isEmpty() && in.serials.size() < qty)
        return;
    bill.moves.push_back(in);
    bill.key = postBill(billstyle, date, issue.partner, {l}, {}, second);
    if (bill.key <= 0)
        return;
    m_returned[{source, move}] += qty;
    record(bill, billstyle, date, {l});
    if (!second.isEmpty())
        recordSerials(int(bill.key), second);
}

// An assembly (16) of one or two goods without batches or serials into a
// serial goods: the product's units come in under new serials, a serial
// line each on the in side of the packet, at the parts' cost.
void Clerk::serialAssembly(const QString& date)
{
    const int product = anyOf(&Clerk::isSerialGoods);
    if (product < 0 || !keepsSerials(product, m_replay))
        return;
    QList<BillLine> lines;
    ReplayBill bill;
    std::int64_t amounts = 0;
    for (int r = 0; r < 2; ++r) {
        const auto [g, s] = stockedRow();
        if (g.isEmpty() || std::any_of(lines.begin(), lines.end(), [&](const BillLine& l) { return l.goods == g; }))
            continue;
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1,
                                                                             std::min<std::int64_t>(m_replay.store(g, s).qty, 4))(m_random);
        const std::int64_t price = m_basePrice[size_t(g.right(5).toInt() - 1)];
        lines.append({g, double(qty), double(price) / 10000.0, double(qty * price) / 10000.0, s, {}, 0, 1});
        amounts += qty * price;
        bill.moves.push_back({ReplayMove::Kind::Out, g, s, {}, qty});
    }
    if (lines.isEmpty())
        return;
    const QString into = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const int qty = std::uniform_int_distribution<int>(1, 2)(m_random);
    lines.append({goods(product), double(qty), double(amounts) / 10000.0 / double(qty), double(amounts) / 10000.0, into, {}, 0, 2});
    ReplayMove made{ReplayMove::Kind::AssemblyIn, goods(product), into, {}, qty};
    QList<test::SecondLine> second;
    for (int k = 0; k < qty; ++k) {
        made.serials.append(QStringLiteral("A%1-%2-%3").arg(m_firstGoods).arg(m_billNumber + 1).arg(k));
        test::SecondLine l{made.goods, 1, QString(), QString(), made.serials.back()};
        l.store = into;
        l.usedType = 2; // the product's side
        second.append(l);
    }
    bill.moves.push_back(made);
    if ((bill.key = postBill(16, date, QString(), lines, {}, second)) > 0) {
        record(bill, 16, date, lines);
        recordSerials(int(bill.key), second);
        ++m_counts.serialProducts;
    }
}

} // namespace ledra::year
