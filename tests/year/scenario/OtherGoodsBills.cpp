// The goods bills outside trade: gifts received (126) and given (139),
// other receipts (140) and issues (141), and the stock price adjustment
// (57), a value move on a store's stock without a quantity. Under the
// moving average a receipt comes in at the cost the clerk gives it, an
// issue goes out at the pool's average, an adjustment moves the store's
// and the pool's value by its signed amount; none of them moves a
// partner. The issues' cost and the adjustment reach the books at the
// month's cost carry-forward, the receipts and the gifts given by their
// own voucher lines. Under cost layers every one of them books its own
// lines, the issues at the cost of the layers they took.
#include "OtherGoodsBills.h"

#include "PartnerGoods.h"
#include "YearScenario.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

namespace ledra::year {

using test::BillLine;

// Kind 0 or 1 a gift received and given on (126, 139), 2 or 3 another
// receipt and issue (140, 141), 4 a stock price adjustment (57), 5 an
// estimate receipt (161) deleted or turned into a purchase. A receipt and
// its issue move the same units of the same store, so the stock's
// quantities stay as the rest of the mix left them, and the bills stay out
// of the clerk's list of bills to edit: the mix's own draws and edits fall
// as they did without them. Under cost layers the receipt opens or joins a
// layer at its cost and the issue takes the store's layers in the method's
// order (under specific identification it names one, as every row out of a
// store does), so the layers the mix meets afterwards are not the same;
// 57 and 161 are bill types of the moving average alone (the books set
// them aside under layers and the server refuses them, -8181).
void Clerk::otherGoods(const QString& date, int kind)
{
    if (m_replay.layers() && kind >= 4)
        return;
    std::swap(m_random, m_otherGoodsRandom);
    const std::size_t posted = m_posted.size();
    const auto back = qScopeGuard([this, posted] {
        std::swap(m_random, m_otherGoodsRandom);
        m_posted.resize(posted);
    });
    turnHeldEstimate(date);
    if (kind < 4) {
        const bool gift = kind < 2;
        const auto [g, s, qty, unitCost] = otherIn(gift ? 126 : 140, date);
        if (qty <= 0)
            return;
        // Under first or last in, first out one issue in two names the
        // layer its receipt came into by its unit cost (that layer goes
        // first, whatever the method's order).
        const bool namesItsLayer = m_replay.layers() && !m_namesEveryLayer && std::uniform_int_distribution<int>(0, 1)(m_random) == 0;
        otherOut(gift ? 139 : 141, date, g, s, qty, namesItsLayer ? unitCost : 0);
        return;
    }
    if (kind < 5)
        return stockPriceAdjustment(date);
    estimateReceipt(date);
}

// A receipt 126 or 140: 1 to 5 units of a goods into a store at a cost
// price the clerk gives (about half its base price, whole cents), which
// the row's cost total carries; what came in and its unit cost (no units:
// nothing).
std::tuple<QString, QString, std::int64_t, std::int64_t> Clerk::otherIn(int billstyle, const QString& date)
{
    const int gi = anyGoods();
    if (isBatchGoods(gi) || isSerialGoods(gi))
        return {};
    const QString g = goods(gi);
    const QString s = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<int>(1, 5)(m_random);
    const std::int64_t unitCost = std::max<std::int64_t>(100,
                                                         m_basePrice[size_t(gi)] * std::uniform_int_distribution<int>(40, 60)(m_random)
                                                             / 10000 * 100);
    BillLine l{g, double(qty), yuan(unitCost), yuan(qty * unitCost), s};
    l.cbPrice = yuan(unitCost);
    const int dcode = postBill(billstyle, date, QString(), {l});
    if (dcode <= 0)
        return {};
    record({dcode, {{ReplayMove::Kind::In, g, s, {}, qty, qty * unitCost}}}, billstyle, date, {l});
    return {g, s, qty, unitCost};
}

// An issue 139 or 141 of qty units of a goods out of its store at the
// pool's average, under cost layers from the store's layers; a unit cost
// (units of 0.0001, 0 none) names the layers of that cost first.
void Clerk::otherOut(int billstyle, const QString& date, const QString& g, const QString& s, std::int64_t qty, std::int64_t unitCost)
{
    QList<BillLine> lines{{g, double(qty), 0, 0, s}};
    ReplayMove out{ReplayMove::Kind::Out, g, s, {}, qty};
    if (unitCost > 0) {
        lines.first().cbPrice = yuan(unitCost);
        out.unitCost = unitCost * 10000; // scale 8
        ++m_counts.otherIssuesOfUnitCost;
    }
    if (const int dcode = postBill(billstyle, date, QString(), lines); dcode > 0)
        record({dcode, {out}}, billstyle, date, lines);
}

// A stock price adjustment 57 of a stocked store row: its value up or
// down by at most half of it (and of its pool's), in whole cents, the
// quantity untouched; the row goes without a quantity, as stored.
void Clerk::stockPriceAdjustment(const QString& date)
{
    const auto [g, s] = stockedRow();
    if (g.isEmpty())
        return;
    const int gi = g.right(5).toInt() - 1;
    if (isBatchGoods(gi) || isSerialGoods(gi))
        return;
    const std::int64_t halfInCents = std::min(m_replay.store(g, s).value, m_replay.pool(g).value) / 200;
    if (halfInCents < 1)
        return;
    std::int64_t amount = std::uniform_int_distribution<std::int64_t>(-halfInCents, halfInCents)(m_random) * 100;
    if (amount == 0)
        amount = 100;
    const BillLine line{g, 0, 0, yuan(std::abs(amount)), s};
    QVariantList row = test::rowPacket(57, date, QString(), line).toList();
    if (amount < 0)
        row = partnergoods::withAmountsCut(row);
    if (const int dcode = postRows(57, date, QString(), {QVariant(row)}, s); dcode > 0)
        record({dcode, {{ReplayMove::Kind::In, g, s, {}, 0, amount}}}, 57, date, {line});
}

// An estimate receipt 161 of 1 or 2 goods from a supplier at their base
// price (no tax): the stock in against the estimated payable, no partner
// side. In turn it is deleted at once, turned into a purchase 34 of its
// rows at once ("Suc_HCJh": the purchase posted, the estimate reversed at
// its own cost) and the units issued again (141), or kept open for a later
// month: its units are issued at once, and the clerk turns it in a later
// month of the year, after the month end took its entry into a voucher
// (`turnHeldEstimate`). Either way the stock's quantities stay as the mix
// left them. The estimate books its amount on the estimated payable until
// its turn or delete takes it back, which the month check ties.
void Clerk::estimateReceipt(const QString& date)
{
    const QString partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
    QList<BillLine> lines;
    std::vector<ReplayMove> moves;
    std::int64_t amount = 0;
    forSomeGoods(2, [&](int gi) {
        const std::int64_t qty = std::uniform_int_distribution<int>(1, 5)(m_random);
        const std::int64_t price = m_basePrice[size_t(gi)];
        lines.append(BillLine{goods(gi), double(qty), yuan(price), yuan(qty * price), store(0)});
        moves.push_back({ReplayMove::Kind::In, goods(gi), store(0), {}, qty, qty * price});
        amount += qty * price;
    });
    if (lines.isEmpty())
        return;
    const int estimate = postBill(161, date, partner, lines);
    if (estimate <= 0)
        return;
    ReplayBill bill{estimate, moves, partner};
    bill.booked[othergoods::kEstimatedPayable] = -amount;
    record(bill, 161, date, lines);
    const int way = m_estimateTurn++ % 3;
    if (way == 0) {
        ++m_counts.calls;
        const int r = m_c->call(u"ModifyBill",
                                {test::pmDelete, false, test::ownerData(QVariant(), {}, QVariantList{estimate, 161, test::kManager, date}),
                                 QVariant()})
                          .result.toInt();
        if (r != estimate || !m_replay.remove(estimate))
            return fault(QStringLiteral("the delete of estimate %1 on %2 answered %3").arg(estimate).arg(date).arg(r));
        ++m_counts.estimatesDeleted;
        return;
    }
    // Held for a later month of the year (one at a time, none from November
    // on: the year close would take it with the year's bills), else turned now.
    if (way == 2 && !m_heldEstimate && date.mid(5, 2).toInt() <= 10)
        m_heldEstimate = HeldEstimate{estimate, date, partner, lines, moves, amount};
    else if (turnEstimate({estimate, date, partner, lines, moves, amount}, date))
        ++m_counts.estimatesTurned;
    else
        return;
    for (const ReplayMove& m : moves)
        otherOut(141, date, m.goods, m.store, m.qty);
}

// The estimate held open turned into a purchase once the date is in a
// later month of its year: the purchase and the estimate's reversal are
// dated in the open month, the reversal taking back the voucher lines the
// closed month booked (the stock out at the estimate's own cost, the
// estimated payable back) with lines of its own, the supplier owing the
// payable from then on.
void Clerk::turnHeldEstimate(const QString& date)
{
    if (!m_heldEstimate || m_heldEstimate->date.left(7) >= date.left(7))
        return;
    const HeldEstimate held = *std::exchange(m_heldEstimate, std::nullopt);
    if (held.date.left(4) != date.left(4))
        return; // not across a year close (none is held that late)
    if (turnEstimate(held, date))
        ++m_counts.estimatesTurnedLater;
}

bool Clerk::turnEstimate(const HeldEstimate& e, const QString& date)
{
    ++m_counts.calls;
    const QString number = QStringLiteral("Y%1-%2").arg(m_firstGoods).arg(++m_billNumber);
    const CallResult turned = test::execProc(*m_c, QStringLiteral("Suc_HCJh;1"),
                                             test::pairs({{QStringLiteral("@date"), date},
                                                          {QStringLiteral("@number"), number},
                                                          {QStringLiteral("@ndcode"), e.dcode},
                                                          {QStringLiteral("@Oper_ID"), test::kManager},
                                                          {QStringLiteral("@szscido"), QString()},
                                                          {QStringLiteral("@szdcido"), QString()},
                                                          {QStringLiteral("@szacido"), QString()},
                                                          {QStringLiteral("@szccido"), QString()},
                                                          {QStringLiteral("@nNewdcode"), 0}}));
    const int purchase = test::packetValue(turned.args.value(2), QStringLiteral("@nNewdcode")).toInt();
    if (turned.result.toInt() != 0 || purchase <= 0) {
        fault(
            QStringLiteral("the turn of estimate %1 (of %2) on %3 answered %4").arg(e.dcode).arg(e.date, date).arg(turned.result.toInt()));
        return false;
    }
    m_lastNumber = number;
    record({purchase, e.moves, e.partner, 0, e.amount}, 34, date, e.lines);
    // The reversal's own code is not answered: the replay keys it apart from every bill's.
    if (!m_replay.reverse(e.dcode, -qint64(e.dcode), QDate::fromString(date, Qt::ISODate).month())) {
        fault(QStringLiteral("estimate %1: the replay cannot take it back").arg(e.dcode));
        return false;
    }
    return true;
}

namespace othergoods {

const QString kEstimatedPayable = QStringLiteral("0000200031");

void setUpAccounts(test::AccountSetDb& db)
{
    db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                           "VALUES (:p1, '00002', 2, 0, '2203', :p2, :p2, 'l')"),
            {kEstimatedPayable, QStringLiteral("暂估应付款")});
    db.exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 29"), {kEstimatedPayable});
}

void tieAccounts(const YearReplay& replay, QStringList& out)
{
    partnergoods::tieAccounts(replay, {kEstimatedPayable}, out);
}

} // namespace othergoods

} // namespace ledra::year
