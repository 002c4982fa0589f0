// The clerk's bills of the goods tracked by batch (hz_pz 1) and by serial
// number (hz_pz 2): every row of a batch goods names its batch, every unit
// of a serial goods its serial (a second row of the packet). Each bill is
// drawn only where the replay's stock holds it (its batch, its serials).
#include "YearScenario.h"

#include <algorithm>
#include <array>
#include <functional>

namespace ledra::year {

using test::BillLine;
using test::SecondLine;

namespace {
SecondLine serialLine(const QString& goods, const QString& store, const QString& serial)
{
    SecondLine l{goods, 1, QString(), QString(), serial};
    l.store = store;
    return l;
}

// Rows of a goods tracked by batch or by serial.
bool ofTrackedGoods(const QList<BillLine>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const BillLine& l) {
        const int i = l.goods.right(5).toInt() - 1;
        return !l.goods.isEmpty() && (Clerk::isBatchGoods(i) || Clerk::isSerialGoods(i));
    });
}
} // namespace

bool Clerk::isSerialGoods(int i)
{
    return i % 20 == 14;
}

bool Clerk::keepsTrackedGoods() const
{
    for (int i = m_firstGoods; i < m_firstGoods + m_goodsCount; ++i)
        if (isBatchGoods(i) || keepsSerials(i, m_replay))
            return true;
    return false;
}

// The kinds in turn, so that every kind comes round however the rest of
// the mix draws: the serial goods' purchases and sales, which the others
// take from, twice a round.
void Clerk::trackedGoods(const QString& date)
{
    if (m_replay.layers())
        return trackedGoodsOnLayers(date);
    const std::array<std::function<void()>, 27> kinds{
        [&] { serialBill(34, date); },
        [&] { batchTransfer(date); },
        [&] { serialBill(11, date); },
        [&] { batchReturn(6, date); },
        [&] { serialBill(std::uniform_int_distribution<int>(0, 1)(m_random) == 0 ? 23 : 25, date); },
        [&] { batchReturn(45, date); },
        [&] { serialBill(24, date); },
        [&] { batchAssembly(date); },
        [&] { serialBill(6, date); },
        [&] { batchStockCount(date); },
        [&] { serialBill(34, date); },
        [&] { batchShipment(date); },
        [&] { serialBill(45, date); },
        [&] { batchFromPosition(date, true); },
        [&] { serialBill(11, date); },
        [&] { batchFromPosition(date, false); },
        [&] { serialBill(17, date); },
        [&] { serialBill(29, date); },
        [&] { edit(date, true); },
        [&] { batchShipment(date); },
        [&] { serialBill(std::uniform_int_distribution<int>(0, 1)(m_random) == 0 ? 9 : 14, date); },
        [&] { serialBill(34, date); },
        [&] { edit(date, true); },
        [&] { batchAssembly(date, true); },
        [&] { serialBill(std::uniform_int_distribution<int>(0, 1)(m_random) == 0 ? 23 : 25, date); },
        [&] { serialBill(29, date); },
        [&] { edit(date, false, false, true); },
    };
    kinds[std::size_t(m_trackedTurn++) % kinds.size()]();
}

std::size_t Clerk::latestTrackedBill() const
{
    for (std::size_t i = m_posted.size(); i-- > 0;) {
        const PostedBill& p = m_posted[i];
        // Under cost layers the serial goods' bills, or the batch bills when asked (batchChangeOnLayers).
        const bool batches = std::any_of(p.lines.begin(), p.lines.end(), [](const BillLine& l) { return !l.batch.isEmpty(); });
        if (m_replay.layers() && m_changeOfBatchBill) {
            if ((p.billstyle == 34 || p.billstyle == 11) && batches && p.second.isEmpty())
                return i;
            continue;
        }
        if ((p.billstyle == 34 || p.billstyle == 11) && (!p.second.isEmpty() || (!m_replay.layers() && batches)))
            return i;
    }
    return m_posted.size();
}

// One of the clerk's goods of a kind, -1 when it has none.
int Clerk::anyOf(bool (*kind)(int))
{
    std::vector<int> of;
    for (int i = m_firstGoods; i < m_firstGoods + m_goodsCount; ++i)
        if (kind(i))
            of.push_back(i);
    if (of.empty())
        return -1;
    return of[std::uniform_int_distribution<std::size_t>(0, of.size() - 1)(m_random)];
}

Clerk::HeldBatch Clerk::anyHeldBatch()
{
    std::vector<HeldBatch> held;
    for (const auto& [key, f] : m_replay.batches())
        if (f.qty > 0)
            held.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), f.qty});
    if (held.empty())
        return {};
    return held[std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(m_random)];
}

// Part of a batch from its store into another, at the pool's average.
void Clerk::batchTransfer(const QString& date)
{
    const HeldBatch h = anyHeldBatch();
    if (h.goods.isEmpty())
        return;
    QString to = h.store;
    while (to == h.store)
        to = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, h.qty)(m_random);
    BillLine l{h.goods, double(qty), 0, 0, h.store, to};
    l.batch = h.batch;
    if (const int dcode = postBill(17, date, QString(), {l}, to); dcode > 0)
        record({dcode, {{ReplayMove::Kind::Transfer, h.goods, h.store, to, qty, 0, h.batch}}}, 17, date, {l});
}

// The serials of a serial goods in one store (a real store's, not a
// position's), of a goods with at least minStock in its pool.
Clerk::HeldBatch Clerk::anyHeldSerials(std::int64_t minStock)
{
    std::map<std::pair<QString, QString>, QStringList> inStore;
    for (const auto& [key, at] : m_replay.serials())
        if (at.startsWith(QStringLiteral("00001")) && m_replay.pool(key.first).qty >= minStock)
            inStore[{key.first, at}].append(key.second);
    if (inStore.empty())
        return {};
    auto it = inStore.begin();
    std::advance(it, std::uniform_int_distribution<std::size_t>(0, inStore.size() - 1)(m_random));
    return {it->first.first, it->first.second, QString(), it->second.size(), it->second};
}

// A purchase return 6 of part of a batch at no more than the pool's
// average (the pool keeps stock and value), or a sales return 45 into one
// of the goods' batches at its average cost.
void Clerk::batchReturn(int billstyle, const QString& date)
{
    const bool purchase = billstyle == 6;
    HeldBatch h = anyHeldBatch();
    if (h.goods.isEmpty())
        return;
    const std::int64_t unitCost = m_replay.averageUnitCost(h.goods);
    const std::int64_t most = purchase ? std::min(h.qty, m_replay.pool(h.goods).qty - 1) : 3;
    if (most < 1 || unitCost <= 0 || (purchase && unitCost / 100 * 100 <= 0))
        return;
    if (!purchase) // back into any store
        h.store = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(most, 5))(m_random);
    const QString partner = purchase ? supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random))
                                     : customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
    TaxedLine t = taxedLine(h.goods, qty, purchase ? unitCost / 100 * 100 : salePrice(h.goods), h.store);
    t.line.batch = h.batch;
    if (!purchase)
        t.line.cbPrice = yuan(unitCost);
    const int dcode = postBill(billstyle, date, partner, {t.line});
    if (dcode <= 0)
        return;
    const std::int64_t taxIncluded = t.amount + t.tax;
    if (purchase)
        record({dcode, {{ReplayMove::Kind::OutAt, h.goods, h.store, {}, qty, t.amount, h.batch}}, partner, 0, -taxIncluded}, 6, date,
               {t.line});
    else
        record({dcode, {{ReplayMove::Kind::In, h.goods, h.store, {}, qty, qty * unitCost, h.batch}}, partner, -taxIncluded, 0}, 45, date,
               {t.line});
}

// An assembly 16: part of a batch (or some serials of a serial goods) and
// a goods without batches out, a batch goods in under the month's assembly
// batch at their cost.
void Clerk::batchAssembly(const QString& date, bool serialPart)
{
    const HeldBatch h = serialPart ? anyHeldSerials() : anyHeldBatch();
    const auto [g, s] = stockedRow();
    const int product = anyOf(&Clerk::isBatchGoods);
    if (h.goods.isEmpty() || g.isEmpty() || product < 0 || goods(product) == h.goods)
        return;
    QList<BillLine> lines;
    std::int64_t amounts = 0;
    ReplayBill bill;
    for (const auto& [goods, store, batch, most] :
         {std::tuple{h.goods, h.store, h.batch, h.qty}, {g, s, QString(), m_replay.store(g, s).qty}}) {
        const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(most, 4))(m_random);
        const std::int64_t price = m_basePrice[size_t(goods.right(5).toInt() - 1)];
        BillLine l{goods, double(qty), yuan(price), yuan(qty * price), store, {}, 0, 1};
        l.batch = batch;
        lines.append(l);
        amounts += qty * price;
        bill.moves.push_back({ReplayMove::Kind::Out, goods, store, {}, qty, 0, batch});
        if (goods == h.goods)
            bill.moves.back().serials = h.serials.mid(0, int(qty));
    }
    QList<SecondLine> second;
    for (const QString& serial : bill.moves.front().serials)
        second.append(serialLine(h.goods, h.store, serial));
    const QString into = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<int>(1, 3)(m_random);
    BillLine made{goods(product), double(qty), yuan(amounts) / double(qty), yuan(amounts), into, {}, 0, 2};
    made.batch = QStringLiteral("%1/A").arg(date.left(7));
    lines.append(made);
    bill.moves.push_back({ReplayMove::Kind::AssemblyIn, made.goods, into, {}, qty, 0, made.batch});
    if ((bill.key = postBill(16, date, QString(), lines, {}, second)) > 0) {
        record(bill, 16, date, lines);
        recordSerials(int(bill.key), second);
    }
}

// A count of a batch: a loss 9 out at the average, or a gain 14 in at it.
void Clerk::batchStockCount(const QString& date)
{
    const HeldBatch h = anyHeldBatch();
    const std::int64_t unitCost = h.goods.isEmpty() ? 0 : m_replay.averageUnitCost(h.goods);
    if (unitCost <= 0)
        return;
    const bool loss = std::uniform_int_distribution<int>(0, 1)(m_random) == 0;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, loss ? std::min<std::int64_t>(h.qty, 3) : 3)(m_random);
    BillLine l = loss ? BillLine{h.goods, double(qty), 0, 0, h.store}
                      : BillLine{h.goods, double(qty), yuan(unitCost), yuan(qty * unitCost), h.store};
    l.batch = h.batch;
    if (!loss)
        l.cbPrice = yuan(unitCost);
    const ReplayMove m = loss ? ReplayMove{ReplayMove::Kind::Out, h.goods, h.store, {}, qty, 0, h.batch}
                              : ReplayMove{ReplayMove::Kind::In, h.goods, h.store, {}, qty, qty * unitCost, h.batch};
    if (const int dcode = postBill(loss ? 9 : 14, date, QString(), {l}); dcode > 0)
        record({dcode, {m}}, loss ? 9 : 14, date, {l});
}

// A shipment 23 or consignment out 25 of part of a batch: the customer's
// position keeps the batch.
void Clerk::batchShipment(const QString& date)
{
    const HeldBatch h = anyHeldBatch();
    if (h.goods.isEmpty())
        return;
    const bool consigned = std::uniform_int_distribution<int>(0, 1)(m_random) == 1;
    const QString partner = customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(h.qty, 6))(m_random);
    TaxedLine t = taxedLine(h.goods, qty, salePrice(h.goods), h.store);
    t.line.batch = h.batch;
    const QString virtualStore = consigned ? kConsignedOutStore : kShippedStore;
    const int billstyle = consigned ? 25 : 23;
    const int dcode = postBill(billstyle, date, partner, {t.line});
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, {{ReplayMove::Kind::Ship, h.goods, h.store, virtualStore, qty, 0, h.batch}}, partner};
    (consigned ? bill.consigned : bill.shipped) = t.amount + t.tax;
    record(bill, billstyle, date, {t.line});
}

// Part of a customer's batch position sold there (24 / 26) or returned
// into a store under its batch (29 / 30), at the batch position's average.
void Clerk::batchFromPosition(const QString& date, bool sold)
{
    std::vector<std::pair<YearReplay::PositionKey, std::int64_t>> held;
    for (const auto& [key, f] : m_replay.batchPositions())
        if (f.qty > 0)
            held.push_back({key, f.qty});
    if (held.empty())
        return;
    const auto& [key, most] = held[std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(m_random)];
    const QString goods = std::get<0>(key), virtualStore = std::get<1>(key);
    const QString partner = std::get<2>(key).section(u'/', 0, 0), batch = std::get<2>(key).section(u'/', 1);
    const bool consigned = virtualStore == kConsignedOutStore;
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, most)(m_random);
    const QString into = sold ? store(0) : store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
    TaxedLine t = taxedLine(goods, qty, salePrice(goods), into);
    t.line.batch = batch;
    const int billstyle = sold ? (consigned ? 26 : 24) : (consigned ? 30 : 29);
    const int dcode = postBill(billstyle, date, partner, {t.line});
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode,
                    {{sold ? ReplayMove::Kind::Settle : ReplayMove::Kind::ShipBack, goods, into, virtualStore, qty, 0, batch}},
                    partner,
                    sold ? t.amount + t.tax : 0};
    (consigned ? bill.consigned : bill.shipped) = -(t.amount + t.tax);
    record(bill, billstyle, date, {t.line});
}

// Serial goods, one row a bill: bought (and found by a count 14) under new
// serials; sold, returned to the supplier, transferred, shipped or lost in
// a count 9 from the serials in a store,
// brought back by customers under the serials they bought, and sold (24)
// or taken back (29) from a customer's position under the serials shipped.
void Clerk::serialBill(int billstyle, const QString& date)
{
    if (billstyle == 24 || billstyle == 29) {
        std::vector<std::pair<std::tuple<QString, QString, QString>, QStringList>> held;
        for (const auto& [key, serials] : m_shippedSerials)
            if (!serials.isEmpty())
                held.push_back({key, serials});
        if (held.empty())
            return;
        const auto& [key, listed] = held[std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(m_random)];
        const auto& [g, virtualStore, partner] = key;
        // The replay decides: only the serials it holds in that position.
        QStringList serials;
        for (const QString& serial : listed)
            if (const auto at = m_replay.serials().find({g, serial}); at != m_replay.serials().end() && at->second == virtualStore)
                serials.append(serial);
        if (serials.isEmpty())
            return;
        const bool consigned = virtualStore == kConsignedOutStore;
        const bool sold = billstyle == 24;
        const QString into = sold ? store(0) : store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
        const int qty = std::uniform_int_distribution<int>(1, int(std::min<qsizetype>(serials.size(), 3)))(m_random);
        return serialBillOf(sold ? (consigned ? 26 : 24) : (consigned ? 30 : 29), date, g, into, virtualStore, serials.mid(0, qty),
                            partner);
    }
    const int gi = anyOf(&Clerk::isSerialGoods);
    if (gi < 0)
        return;
    QString g = goods(gi);
    QString from = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random)), to;
    QStringList serials;
    if (billstyle == 34 || billstyle == 14) {
        // A count's gain comes in at the average: of a goods with stock.
        if (billstyle == 14 && (g = anyHeldSerials().goods).isEmpty())
            return;
        const int qty = std::uniform_int_distribution<int>(1, billstyle == 34 ? 4 : 2)(m_random);
        for (int k = 1; k <= qty; ++k)
            serials.append(QStringLiteral("S%1-%2-%3").arg(m_firstGoods).arg(m_billNumber + 1).arg(k));
    } else if (billstyle == 45) {
        if (m_soldSerials.empty())
            return;
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, m_soldSerials.size() - 1)(m_random);
        const SoldSerial sold = m_soldSerials[at];
        // A sale deleted, changed or reversed since has the serial back in
        // stock; else it comes back at the cost it went out at.
        if (m_replay.serials().count({sold.goods, sold.serial}) == 0 && sold.unitCost > 0)
            return serialBillOf(billstyle, date, sold.goods, from, {}, {sold.serial}, {}, sold.unitCost);
        m_soldSerials.erase(m_soldSerials.begin() + std::ptrdiff_t(at));
        return;
    } else {
        // A return to the supplier leaves stock in the pool.
        const HeldBatch held = anyHeldSerials(billstyle == 6 ? 2 : 1);
        if (held.goods.isEmpty())
            return;
        g = held.goods;
        from = held.store;
        const int most = billstyle == 6 ? int(std::min<std::int64_t>(held.qty, m_replay.pool(g).qty - 1)) : int(held.qty);
        if (most < 1)
            return;
        serials = held.serials.mid(0, std::uniform_int_distribution<int>(1, std::min(most, 3))(m_random));
        if (billstyle == 17)
            while (to.isEmpty() || to == from)
                to = store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random));
        if (billstyle == 23 || billstyle == 25)
            to = billstyle == 25 ? kConsignedOutStore : kShippedStore;
    }
    serialBillOf(billstyle, date, g, from, to, serials);
}

// The bill of serial goods: `from` is the row's store, `to` a transfer's
// store or the virtual store of a customer's position.
void Clerk::serialBillOf(int billstyle, const QString& date, const QString& g, const QString& from, const QString& to,
                         const QStringList& serials, QString partner, std::int64_t unitCostBack)
{
    const std::int64_t qty = serials.size();
    const std::int64_t unitCost = unitCostBack > 0 ? unitCostBack : m_replay.averageUnitCost(g);
    const bool toSupplier = billstyle == 34 || billstyle == 6;
    if (partner.isEmpty() && billstyle != 17 && billstyle != 9 && billstyle != 14)
        partner = toSupplier ? supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random))
                             : customer(std::uniform_int_distribution<int>(0, YearScenario::kCustomers - 1)(m_random));
    const std::int64_t price = billstyle == 34
        ? m_basePrice[size_t(g.right(5).toInt() - 1)] * std::uniform_int_distribution<int>(90, 110)(m_random) / 10000 * 100
        : billstyle == 6 ? unitCost / 100 * 100
                         : salePrice(g);
    if ((billstyle == 6 && price <= 0) || (billstyle == 14 && unitCost <= 0))
        return;
    TaxedLine t = taxedLine(g, qty, price, from);
    if (billstyle == 17 || billstyle == 9) // without an amount
        t = {BillLine{g, double(qty), 0, 0, from, to}, 0, 0};
    if (billstyle == 14) { // a count's gain at the average
        t = {BillLine{g, double(qty), yuan(unitCost), yuan(qty * unitCost), from}, 0, 0};
        t.line.cbPrice = yuan(unitCost);
    }
    if (billstyle == 45)
        t.line.cbPrice = yuan(unitCost);
    QList<SecondLine> second;
    for (const QString& serial : serials)
        second.append(serialLine(g, from, serial));
    const int dcode = postBill(billstyle, date, partner, {t.line}, billstyle == 17 ? to : QString(), second);
    if (dcode <= 0)
        return;
    const std::int64_t taxIncluded = t.amount + t.tax;
    ReplayBill bill{dcode, {}, partner};
    ReplayMove m{ReplayMove::Kind::In, g, from, to, qty, t.amount};
    m.serials = serials;
    switch (billstyle) {
    case 34:
        bill.payable = taxIncluded;
        break;
    case 6:
        m.kind = ReplayMove::Kind::OutAt;
        bill.payable = -taxIncluded;
        break;
    case 11:
        m.kind = ReplayMove::Kind::Out;
        bill.receivable = taxIncluded;
        break;
    case 45:
        m.amount = qty * unitCost;
        bill.receivable = -taxIncluded;
        break;
    case 17:
        m.kind = ReplayMove::Kind::Transfer;
        break;
    case 9:
        m.kind = ReplayMove::Kind::Out;
        break;
    case 14:
        m.amount = qty * unitCost;
        break;
    case 23:
    case 25:
        m.kind = ReplayMove::Kind::Ship;
        (billstyle == 25 ? bill.consigned : bill.shipped) = taxIncluded;
        break;
    default: // 24, 26 sold from the position, 29, 30 back from it
        m.kind = billstyle == 24 || billstyle == 26 ? ReplayMove::Kind::Settle : ReplayMove::Kind::ShipBack;
        bill.receivable = m.kind == ReplayMove::Kind::Settle ? taxIncluded : 0;
        (billstyle == 26 || billstyle == 30 ? bill.consigned : bill.shipped) = -taxIncluded;
    }
    bill.moves.push_back(m);
    record(bill, billstyle, date, {t.line});
    if (!recordSerials(dcode, second))
        return;
    QStringList& shipped = m_shippedSerials[{g, to, partner}];
    if (m.kind == ReplayMove::Kind::Ship)
        shipped.append(serials);
    if (m.kind == ReplayMove::Kind::Settle || m.kind == ReplayMove::Kind::ShipBack)
        for (const QString& serial : serials)
            shipped.removeAll(serial);
    if (billstyle == 11)
        for (const QString& serial : serials)
            m_soldSerials.push_back({g, serial, unitCost});
    if (billstyle == 45)
        std::erase_if(m_soldSerials, [&](const SoldSerial& sold) { return sold.goods == g && sold.serial == serials.first(); });
}

// A reversed bill of batch or serial goods with a customer's position: a
// shipment's serials leave the position, a settlement's or return's come
// into it again (the replay moved them; the clerk's list follows).
void Clerk::trackedReversed(const PostedBill& p)
{
    if (p.billstyle < 23 || p.billstyle > 30 || p.billstyle == 27 || p.billstyle == 28)
        return;
    if (!ofTrackedGoods(p.lines))
        return;
    ++m_counts.trackedReversedByType[p.billstyle];
    const bool shipment = p.billstyle == 23 || p.billstyle == 25;
    const bool consigned = p.billstyle == 25 || p.billstyle == 26 || p.billstyle == 30;
    for (const SecondLine& l : p.second) {
        QStringList& shipped = m_shippedSerials[{l.goods, consigned ? kConsignedOutStore : kShippedStore, p.partner}];
        if (shipment)
            shipped.removeAll(l.serial);
        else
            shipped.append(l.serial);
    }
}

std::size_t Clerk::latestTrackedPositionBill() const
{
    // Shipments first (their positions are soon settled or taken back in
    // part, which leaves them short), then their settlements and returns.
    for (const bool shipments : {true, false}) {
        int tries = 0;
        for (std::size_t i = m_posted.size(); i-- > 0 && tries < 8;) {
            const PostedBill& p = m_posted[i];
            const bool shipment = p.billstyle == 23 || p.billstyle == 25;
            const bool fromPosition = p.billstyle == 24 || p.billstyle == 26 || p.billstyle == 29 || p.billstyle == 30;
            if (!(shipments ? shipment : fromPosition) || !ofTrackedGoods(p.lines) || m_settled.contains(p.dcode))
                continue;
            ++tries;
            if (YearReplay trial = m_replay; trial.reverse(p.dcode, -1))
                return i;
        }
    }
    return m_posted.size();
}

QVariant Clerk::withSecondRows(const QVariant& owner, int billstyle, const QString& partner, const QList<SecondLine>& second)
{
    if (second.isEmpty())
        return owner;
    QVariantList packet = owner.toList(), seconds;
    for (const SecondLine& l : second)
        seconds.append(test::secondRowPacket(billstyle, partner, l));
    packet[2] = seconds;
    return packet;
}

void Clerk::keepSerials(const QList<SecondLine>& posted, ReplayMove& move, QList<SecondLine>& kept)
{
    for (const SecondLine& l : posted)
        if (l.goods == move.goods && move.serials.size() < move.qty) {
            move.serials.append(l.serial);
            kept.append(l);
        }
}

// The serial lines go with the recorded bill, for its change later.
bool Clerk::recordSerials(int dcode, const QList<SecondLine>& second)
{
    if (m_posted.empty() || m_posted.back().dcode != dcode)
        return false;
    m_posted.back().second = second;
    ++m_counts.serialByType[m_posted.back().billstyle];
    return true;
}

} // namespace ledra::year
