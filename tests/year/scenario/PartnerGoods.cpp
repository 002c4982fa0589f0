#include "PartnerGoods.h"

#include "LedgerJournal.h"
#include "YearScenario.h"

#include "db/engine/SqlQuery.h"

#include <QtCore/QScopeGuard>

#include <algorithm>

namespace ledra::year {

using test::BillLine;

const QString Clerk::kConsignedInStore = QStringLiteral("9999900003");

namespace {

struct HeldPosition {
    QString goods, store, partner;
    StockFigure figure;
};

// The positions with goods in them, of one virtual store ('' every one);
// a batch or serial goods' positions have bills of their own (TrackedGoods.cpp).
std::vector<HeldPosition> heldPositions(const YearReplay& replay, const QString& virtualStore)
{
    std::vector<HeldPosition> held;
    for (const auto& [key, f] : replay.positions())
        if (const int i = std::get<0>(key).right(5).toInt() - 1; f.qty > 0 && !Clerk::isBatchGoods(i) && !Clerk::isSerialGoods(i)
            && (virtualStore.isEmpty() || std::get<1>(key) == virtualStore))
            held.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), f});
    return held;
}

} // namespace

// One of the goods from partners: consignment in twice as often as each of
// the others, since the settlements and returns need its positions; kind
// 6 a purchase's fee, 7 an outsourced-processing receipt, 8 its fee, 9 an
// edit of the latest fee bill.
void Clerk::partnerGoods(const QString& date, int kind)
{
    // Their bills draw from their own stream (the clerk's helpers draw from m_random).
    std::swap(m_random, m_partnerRandom);
    const auto back = qScopeGuard([this] { std::swap(m_random, m_partnerRandom); });
    if (kind < 2)
        consignmentIn(date);
    else if (kind < 3)
        consignmentInSettlement(date);
    else if (kind < 4)
        consignmentInReturn(date);
    else if (kind < 6)
        positionAdjustment(date);
    else if (kind < 7)
        purchaseFee(date, false);
    else if (kind < 8)
        outsourcedReceipt(date);
    else if (kind < 9)
        purchaseFee(date, true);
    else
        edit(date, false, true); // the latest fee bill changed, deleted or reversed
}

// 1 to most rows of different goods without batches or serials: row(goods index) each.
void Clerk::forSomeGoods(int most, const std::function<void(int)>& row)
{
    QSet<int> used;
    const int rows = std::uniform_int_distribution<int>(1, most)(m_random);
    for (int r = 0; r < rows; ++r) {
        const int gi = anyGoods();
        if (isBatchGoods(gi) || isSerialGoods(gi) || used.contains(gi))
            continue;
        used.insert(gi);
        row(gi);
    }
}

// Goods consigned in by a supplier (27): 1 to 3 rows into the stores and
// their pools at the row amount (before tax) and into the supplier's
// position; the side consigned in at price (T) rises by the tax-included amount.
void Clerk::consignmentIn(const QString& date)
{
    const QString partner = supplier(std::uniform_int_distribution<int>(0, YearScenario::kSuppliers - 1)(m_random));
    ReplayBill bill{0, {}, partner};
    QList<BillLine> lines;
    forSomeGoods(3, [&](int gi) {
        const std::int64_t qty = std::uniform_int_distribution<int>(5, 30)(m_random);
        const std::int64_t price = m_basePrice[size_t(gi)] * std::uniform_int_distribution<int>(90, 110)(m_random) / 10000 * 100;
        const TaxedLine t = taxedLine(goods(gi), qty, price,
                                      store(std::uniform_int_distribution<int>(0, YearScenario::kStores - 1)(m_random)));
        lines.append(t.line);
        bill.moves.push_back({ReplayMove::Kind::In, t.line.goods, t.line.store, {}, qty, t.amount});
        bill.moves.push_back({ReplayMove::Kind::IntoPosition, t.line.goods, t.line.store, kConsignedInStore, qty, t.amount});
        bill.consignedIn += t.amount + t.tax;
    });
    if (lines.isEmpty())
        return;
    bill.key = postBill(27, date, partner, lines);
    if (bill.key <= 0)
        return;
    bill.offBooks = true;
    record(bill, 27, date, lines);
}

// Some of a supplier's consigned-in goods settled as sold (28): out of the
// position at its average; the payable rises and T falls by the
// tax-included amount (part of it paid on the bill in 3 of 10), and the
// amount before tax is booked on the consigned-in goods.
void Clerk::consignmentInSettlement(const QString& date)
{
    const std::vector<HeldPosition> held = heldPositions(m_replay, kConsignedInStore);
    if (held.empty())
        return;
    const HeldPosition& p = held[std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(m_random)];
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, p.figure.qty)(m_random);
    const std::int64_t price = m_basePrice[size_t(p.goods.right(5).toInt() - 1)] * std::uniform_int_distribution<int>(95, 105)(m_random)
        / 10000 * 100;
    const TaxedLine t = taxedLine(p.goods, qty, price, store(0));
    QList<BillLine> lines{t.line};
    const std::int64_t paid = partOnTheBill(lines, t.amount + t.tax, 3);
    // Money paid on a settlement is a row of its own (usedtype 1; 28 has no
    // footer, so a usedtype-2 row would be paid the same way).
    if (paid != 0)
        lines.back().usedType = 1;
    const int dcode = postBill(28, date, p.partner, lines);
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, {{ReplayMove::Kind::Settle, p.goods, store(0), kConsignedInStore, qty}}, p.partner, 0, t.amount + t.tax - paid};
    bill.consignedIn = -(t.amount + t.tax);
    bill.booked[partnergoods::kConsignedInGoods] = t.amount;
    record(bill, 28, date, lines);
}

// Some of a supplier's consigned-in goods returned (31) out of a store
// that holds them: the store's side at the pool's average, the position
// at its own; T falls by the tax-included amount.
void Clerk::consignmentInReturn(const QString& date)
{
    const std::vector<HeldPosition> held = heldPositions(m_replay, kConsignedInStore);
    if (held.empty())
        return;
    const HeldPosition& p = held[std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(m_random)];
    std::vector<QString> stocked;
    for (int s = 0; s < YearScenario::kStores; ++s)
        if (m_replay.store(p.goods, store(s)).qty > 0)
            stocked.push_back(store(s));
    if (stocked.empty())
        return;
    const QString from = stocked[std::uniform_int_distribution<std::size_t>(0, stocked.size() - 1)(m_random)];
    const std::int64_t most = std::min(p.figure.qty, m_replay.store(p.goods, from).qty);
    const std::int64_t qty = std::uniform_int_distribution<std::int64_t>(1, std::min<std::int64_t>(most, 10))(m_random);
    const TaxedLine t = taxedLine(p.goods, qty, m_basePrice[size_t(p.goods.right(5).toInt() - 1)], from);
    const int dcode = postBill(31, date, p.partner, {t.line});
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode,
                    {{ReplayMove::Kind::Out, p.goods, from, {}, qty}, {ReplayMove::Kind::Settle, p.goods, from, kConsignedInStore, qty}},
                    p.partner};
    bill.consignedIn = -(t.amount + t.tax);
    bill.offBooks = true;
    record(bill, 31, date, {t.line});
}

// A price adjustment of a position with goods in it: 50 consigned out, 51
// consigned in, 52 shipped. A value move on the position (up or down by
// at most half its value, in whole cents), its side at price moved by it;
// under cost layers the value of the layer it moves (ClerkOnLayers.cpp).
void Clerk::positionAdjustment(const QString& date)
{
    const std::vector<HeldPosition> held = heldPositions(m_replay, {});
    if (held.empty())
        return;
    const auto typeOf = [](const HeldPosition& h) { return h.store == kConsignedOutStore ? 50 : h.store == kConsignedInStore ? 51 : 52; };
    const auto posted = [this](int t) { return m_counts.byType.count(t) && m_counts.byType.at(t) > 0; };
    // The position drawn, unless its type has posted and another held
    // position's has not: so a small year adjusts each kind of position
    // whatever its seed (the draw is made all the same).
    const HeldPosition* drawn = &held[std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(m_random)];
    if (posted(typeOf(*drawn)))
        if (const auto it = std::find_if(held.begin(), held.end(), [&](const HeldPosition& h) { return !posted(typeOf(h)); });
            it != held.end())
            drawn = &*it;
    const HeldPosition& p = *drawn;
    const AdjustedLayer adjusted = adjustedLayer(p.goods, p.store, p.partner, p.figure.value, date);
    const std::int64_t halfInCents = adjusted.value / 200;
    if (halfInCents < 1)
        return;
    std::int64_t amount = std::uniform_int_distribution<std::int64_t>(-halfInCents, halfInCents)(m_random) * 100;
    if (amount == 0)
        amount = 100;
    const int billstyle = typeOf(p);
    BillLine line{p.goods, 0, 0, yuan(std::abs(amount)), store(0)};
    line.sourceRow = adjusted.row;
    QVariantList row = test::rowPacket(billstyle, date, p.partner, line).toList();
    if (amount < 0)
        row = partnergoods::withAmountsCut(row);
    const int dcode = postRows(billstyle, date, p.partner, {QVariant(row)}, store(0));
    if (dcode <= 0)
        return;
    ReplayBill bill{dcode, {{ReplayMove::Kind::IntoPosition, p.goods, store(0), p.store, 0, amount}}, p.partner};
    bill.moves.front().sourceBill = adjusted.bill;
    bill.moves.front().sourceMove = adjusted.move;
    (billstyle == 50 ? bill.consigned : billstyle == 51 ? bill.consignedIn : bill.shipped) = amount;
    bill.offBooks = true;
    record(bill, billstyle, date, {line});
    if (adjusted.row > 0)
        ++m_counts.adjustmentsOfRows;
}

namespace partnergoods {

const QString kConsignedInGoods = QStringLiteral("0000100031");
const QString kOutsourcing = QStringLiteral("0000100032");

void setUpAccounts(test::AccountSetDb& db)
{
    for (const auto& [acid, code, name] : {std::tuple{kConsignedInGoods, "1321", "受托代销商品"}, {kOutsourcing, "1408", "委托加工物资"}})
        db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                               "VALUES (:p1, '00001', 2, 0, :p2, :p3, :p3, 'd')"),
                {acid, QString::fromLatin1(code), QString::fromUtf8(name)});
    db.exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 5"), {kConsignedInGoods});
    db.exec(QStringLiteral("UPDATE xb_sp_pro SET Wacid = :p1"), {kOutsourcing});
}

QVariantList withAmountsCut(QVariantList row)
{
    for (QVariant& element : row) {
        QVariantList e = element.toList();
        const QString name = e.value(0).toString();
        if (name == u"@Total@" || name == u"@agiTotal@" || name == u"@CJ_Total@" || name == u"@HS_Total@")
            e[1] = -e[1].toDouble();
        element = e;
    }
    return row;
}

void compareSides(test::AccountSetDb& db, const YearReplay& replay, QStringList& out)
{
    std::map<QString, std::int64_t> server;
    db::SqlQuery q(db.c(), QStringLiteral("SELECT dataid, TTTOTAL FROM ction WHERE TTTOTAL <> 0"));
    q.exec();
    while (q.next())
        server[q.value(0).toString()] = q.value(1).toLongLong();
    for (const auto& [partner, atPrice] : replay.consignedInAtPrice()) {
        const auto it = server.find(partner);
        const std::int64_t got = it == server.end() ? 0 : it->second;
        if (got != atPrice)
            out.append(QStringLiteral("consigned in at price of %1: expected %2, got %3")
                           .arg(partner, moneyUnitsText(atPrice), moneyUnitsText(got)));
    }
    for (const auto& [partner, got] : server)
        if (!replay.consignedInAtPrice().count(partner))
            out.append(QStringLiteral("consigned in at price of %1: expected nothing, got %2").arg(partner, moneyUnitsText(got)));
}

void tieAccounts(const YearReplay& replay, QStringList& out)
{
    tieAccounts(replay, {kConsignedInGoods, kOutsourcing}, out);
}

void tieAccounts(const YearReplay& replay, const QStringList& accounts, QStringList& out)
{
    for (const QString& acid : accounts) {
        const std::int64_t books = replay.tiedBalance(acid);
        if (!replay.ties(acid, replay.booked(acid)))
            out.append(QStringLiteral("account %1: the bills booked %2, the books %3")
                           .arg(acid, moneyUnitsText(replay.booked(acid)), moneyUnitsText(books)));
    }
}

} // namespace partnergoods

} // namespace ledra::year
