// A company costed by specific identification: every row a bill takes out
// of a store names the layer it takes. The clerk lists the goods' layers in
// the store as the bill window's batch picker lists them ("SelectBatchPrice":
// quantity, unit cost, batch) and picks one that holds the row's quantity,
// any of them, as a clerk choosing the lot would (else the one that holds
// the most, the rest of the row going from the oldest); the row carries the
// layer's unit cost (cbPrice) and its move in the replay takes that layer
// first. A settlement of goods with a customer names the delivery row it
// settles, as the settlement window lists the delivery's lines
// ("Suc_HQ_djSendDetail"), within what that row's layer in the position holds.
#include "YearScenario.h"

#include <algorithm>
#include <cmath>

namespace ledra::year {

namespace {

// The rows of a bill type that go out of the row's store (an assembly's
// parts only); the rows out of a customer's position name their delivery
// row instead, and a return naming its purchase row names its layers so.
bool goesOutOfItsStore(int billstyle, const test::BillLine& l)
{
    if (l.goods.isEmpty() || l.sourceRow != 0 || l.cbPrice != 0)
        return false;
    switch (billstyle) {
    case 6:
    case 9:
    case 11:
    case 12:
    case 17:
    case 21:
    case 23:
    case 25:
    case 31:
    case 139:
    case 141:
    case 166:
    case 168:
        return true;
    case 16:
        return l.usedType == 1;
    default:
        return false;
    }
}

} // namespace

QList<test::BillLine> Clerk::nameTheirLayers(int billstyle, const QList<test::BillLine>& lines)
{
    m_namedLayers.clear();
    if (!m_namesEveryLayer)
        return lines;
    QList<test::BillLine> named = lines;
    for (test::BillLine& l : named) {
        if (!goesOutOfItsStore(billstyle, l))
            continue;
        ++m_counts.calls;
        const DataPacket listed = test::openProc(*m_c, QStringLiteral("ExecSQL"),
                                                 test::pairs({{QStringLiteral("@szSQL"), QStringLiteral("SelectBatchPrice")},
                                                              {QStringLiteral("goods"), l.goods},
                                                              {QStringLiteral("store"), l.store}}));
        const int qtyField = listed.fieldIndex(u"qty"), priceField = listed.fieldIndex(u"price"),
                  batchField = listed.fieldIndex(u"KC_SP_BH");
        struct Listed {
            std::int64_t qty = 0, unitCost = 0;
        };
        std::vector<Listed> holding, all;
        for (int r = 0; r < listed.rowCount(); ++r) {
            if (listed.value(r, batchField).toString() != l.batch)
                continue;
            const Listed layer{std::llround(listed.value(r, qtyField).toDouble()),
                               std::llround(listed.value(r, priceField).toDouble() * 1e8)};
            all.push_back(layer);
            if (layer.qty >= std::llround(l.qty))
                holding.push_back(layer);
        }
        // The picker lists the store's live layers of the batch as the replay holds them, oldest first.
        const LayerReplay& book = *m_replay.layers();
        std::vector<std::size_t> held = book.liveInOrder(l.goods, l.store, {}, l.batch);
        std::erase_if(held, [&](std::size_t k) { return book.layers()[k].batch != l.batch; });
        if (held.size() != all.size() || !std::equal(held.begin(), held.end(), all.begin(), [&](std::size_t k, const Listed& listed) {
                return book.layers()[k].qty == listed.qty && book.layers()[k].unitCost == listed.unitCost;
            }))
            fault(QStringLiteral("bill %1: the batch picker lists %2 layers of %3 in store %4, the replay holds %5")
                      .arg(billstyle)
                      .arg(all.size())
                      .arg(l.goods, l.store)
                      .arg(held.size()));
        if (all.empty()) {
            fault(QStringLiteral("bill %1: no layer of %2 listed in store %3").arg(billstyle).arg(l.goods, l.store));
            continue;
        }
        const Listed picked = !holding.empty()
            ? holding[std::uniform_int_distribution<std::size_t>(0, holding.size() - 1)(m_random)]
            : *std::max_element(all.begin(), all.end(), [](const Listed& a, const Listed& b) { return a.qty < b.qty; });
        l.cbPrice = double(picked.unitCost) / 1e8;
        m_namedLayers.push_back({l.goods, l.store, l.batch, picked.unitCost});
        ++m_counts.rowsOfUnitCost;
    }
    return named;
}

void Clerk::followNamedLayers(ReplayBill& bill) const
{
    if (bill.key != m_namedLayersOf)
        return;
    // The moves out of the named rows' stores (of a consignment in's return
    // also its position's side: the row's unit cost names the layer there too).
    for (ReplayMove& m : bill.moves)
        if (m.kind != ReplayMove::Kind::In && m.kind != ReplayMove::Kind::AssemblyIn && m.kind != ReplayMove::Kind::IntoPosition
            && m.unitCost == 0 && m.sourceBill == 0)
            for (const NamedLayer& n : m_namedLayers)
                if (n.goods == m.goods && n.store == m.store && n.batch == m.batch)
                    m.unitCost = n.unitCost;
}

} // namespace ledra::year

namespace ledra::year {

void Clerk::keepNamedLayer(int billstyle, const test::BillLine& posted, test::BillLine& sent, ReplayMove& move) const
{
    if (!m_namesEveryLayer || billstyle != 11)
        return;
    sent.cbPrice = posted.cbPrice;
    move.unitCost = std::llround(posted.cbPrice * 1e8);
}

} // namespace ledra::year

namespace ledra::year {

bool Clerk::settleNamingItsRow(const QString& date, const QString& goods, const QString& position, const QString& partner)
{
    const LayerReplay& book = *m_replay.layers();
    const int deliveryType = position == kConsignedOutStore ? 25 : 23;
    // The customer's delivery rows of the goods that brought a layer still
    // holding stock into the position (those of a closed year name none).
    struct Delivery {
        qint64 bill = 0;
        std::size_t move = 0, layer = 0;
    };
    std::vector<Delivery> deliveries;
    for (const PostedBill& p : m_posted) {
        const ReplayBill* bill = p.billstyle == deliveryType && p.partner == partner ? m_replay.bill(p.dcode) : nullptr;
        for (std::size_t i = 0; bill && !bill->reversed && i < bill->moves.size(); ++i)
            if (bill->moves[i].goods == goods && bill->moves[i].to == position)
                for (const std::size_t k : book.layersBroughtIn(p.dcode, i))
                    if (book.layers()[k].qty > 0) {
                        deliveries.push_back({p.dcode, i, k});
                        break;
                    }
    }
    if (deliveries.empty())
        return false;
    const Delivery d = deliveries[std::uniform_int_distribution<std::size_t>(0, deliveries.size() - 1)(m_random)];
    ++m_counts.calls;
    const DataPacket lines = test::openProc(*m_c, QStringLiteral("Suc_HQ_djSendDetail"),
                                            test::pairs({{QStringLiteral("@dcode"), d.bill},
                                                         {QStringLiteral("@cMode"), QStringLiteral("ALL")},
                                                         {QStringLiteral("@zdy1"), 0},
                                                         {QStringLiteral("@zdy9"), 0}}));
    qint64 row = 0;
    for (int r = 0; r < lines.rowCount(); ++r)
        if (lines.value(r, lines.fieldIndex(u"dataid")).toString() == goods)
            row = lines.value(r, lines.fieldIndex(u"dj_jlid")).toLongLong();
    if (row <= 0) {
        fault(QStringLiteral("the delivery %1 lists no line of %2").arg(d.bill).arg(goods));
        return true;
    }
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, book.layers()[d.layer].qty)(m_random);
    TaxedLine t = taxedLine(goods, qty, salePrice(goods), store(0));
    t.line.sourceRow = row;
    const int billstyle = deliveryType + 1;
    const int dcode = postBill(billstyle, date, partner, {t.line});
    if (dcode <= 0)
        return true;
    ReplayMove settled{ReplayMove::Kind::Settle, goods, store(0), position, qty};
    settled.sourceBill = d.bill;
    settled.sourceMove = d.move;
    ReplayBill bill{dcode, {settled}, partner, t.amount + t.tax};
    (deliveryType == 25 ? bill.consigned : bill.shipped) = -(t.amount + t.tax);
    record(bill, billstyle, date, {t.line});
    ++m_counts.settlementsOfRows;
    return true;
}

} // namespace ledra::year
