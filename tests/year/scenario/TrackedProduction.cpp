// Production of the goods tracked by batch and by serial, in both
// companies: products of a batch goods received from production (162) under
// the month's production batch "yyyy-mm/P", of a serial goods under new
// serials, at their given cost; a batch goods issued (166 / 168) from a
// batch with stock in its store, a serial goods from its serials in a store.
// Their returns (167 / 169) are `Clerk::issueReturn`'s, into the row's batch
// or under the serials it issued.
#include "YearScenario.h"

namespace ledra::year {

using test::BillLine;
using test::SecondLine;

// A serial line of the row's goods and store a serial.
QList<SecondLine> Clerk::serialLines(const QString& goods, const QString& store, const QStringList& serials)
{
    QList<SecondLine> lines;
    for (const QString& serial : serials) {
        lines.append({goods, 1, QString(), QString(), serial});
        lines.back().store = store;
    }
    return lines;
}

void Clerk::trackedProduction(const QString& date)
{
    // In turn: a batch goods' receipt, issue and return, then a serial goods'.
    const int turn = m_trackedProductionTurn++ % 6, kind = turn % 3;
    const bool serial = turn >= 3;
    if (kind == 2)
        return issueReturn(date, 167, serial ? 2 : 1); // 167 or 169 as its issue
    if (kind == 0)
        return trackedReceipt(162, date, {}, serial);
    // An issue from a batch with stock in its store, or from a serial goods' serials in a store.
    const int billstyle = std::uniform_int_distribution<int>(0, 1)(m_random) == 0 ? 166 : 168;
    const HeldBatch h = serial ? anyHeldSerials() : anyHeldBatch();
    if (h.goods.isEmpty())
        return;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(h.qty, serial ? 3 : 6))(m_random);
    BillLine l{h.goods, double(qty), 0, 0, h.store};
    ReplayMove out{ReplayMove::Kind::Out, h.goods, h.store, {}, qty};
    l.batch = out.batch = h.batch;
    out.serials = h.serials.mid(0, int(qty));
    ReplayBill bill{0, {out}};
    if (billstyle == 168)
        bill.partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
    const QList<SecondLine> second = serialLines(l.goods, l.store, out.serials);
    bill.key = postBill(billstyle, date, bill.partner, {l}, {}, second);
    if (bill.key <= 0)
        return;
    record(bill, billstyle, date, {l});
    if (!second.isEmpty())
        recordSerials(int(bill.key), second);
}

// A receipt at its given cost (162 from production, 163 from outsourced
// processing) of one batch goods under the month's batch "yyyy-mm/P" or
// "yyyy-mm/O", or of one serial goods under new serials.
void Clerk::trackedReceipt(int billstyle, const QString& date, const QString& partner, bool serial)
{
    const int gi = anyOf(serial ? &Clerk::isSerialGoods : &Clerk::isBatchGoods);
    if (gi < 0)
        return;
    const std::int64_t qty = std::uniform_int_distribution<int>(1, serial ? 3 : 12)(m_random);
    const std::int64_t unitCost = m_basePrice[size_t(gi)] * std::uniform_int_distribution<int>(80, 100)(m_random) / 10000 * 100;
    BillLine l{goods(gi), double(qty), double(unitCost) / 10000.0, double(qty * unitCost) / 10000.0,
               store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random))};
    l.cbPrice = l.price;
    ReplayMove in{ReplayMove::Kind::In, l.goods, l.store, {}, qty, qty * unitCost};
    if (serial)
        for (int k = 1; k <= qty; ++k)
            in.serials.append(
                QStringLiteral("%1%2-%3-%4").arg(billstyle == 162 ? u'P' : u'O').arg(m_firstGoods).arg(m_billNumber + 1).arg(k));
    else
        l.batch = in.batch = QStringLiteral("%1/%2").arg(date.left(7)).arg(billstyle == 162 ? u'P' : u'O');
    ReplayBill bill{0, {in}, partner};
    const QList<SecondLine> second = serialLines(l.goods, l.store, in.serials);
    bill.key = postBill(billstyle, date, partner, {l}, {}, second);
    if (bill.key <= 0)
        return;
    record(bill, billstyle, date, {l});
    if (!second.isEmpty())
        recordSerials(int(bill.key), second);
}

} // namespace ledra::year
