#include "db/procedures/posting/KeptValuesCheck.h"

#include "db/engine/Connection.h"
#include "db/ledger/Rebuild.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/posting/PostedBills.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/StockOpenings.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

namespace ledra::db {
namespace {

using namespace stored;

class Differences {
public:
    explicit Differences(DataPacket& rows)
        : m_rows(rows)
    {
    }
    void add(const char* table, const QString& key, const QString& stored, const QString& computed)
    {
        m_rows.appendRow({QString::fromLatin1(table), key, stored, computed});
    }

private:
    DataPacket& m_rows;
};

QString quantityText(qint64 units)
{
    return Decimal(units, Q).normalized().toString();
}
QString priceText(qint64 units)
{
    return Decimal(units, Q).normalized().toString();
}

qint64 withSignOf(qint64 quantity, qint64 taken)
{
    return quantity < 0 ? -taken : taken;
}

// What the live rows took from the rows they name, as the posting counts it
// (PostingStore::takenQuantity): from posted rows (Sourcedj_jlid > 0) the
// returns only (with option 98 the warehouse-in and -out bills too), from
// order rows (< 0, by -Sourcedj_jlid) every bill.
struct Taken {
    std::map<qint64, qint64> fromRows, fromOrders;
};

Taken takenQuantities(const PostedBills& posted, const PostingSettings& s)
{
    Taken t;
    for (const PostedBillHead& h : posted.heads)
        for (qsizetype i = 0; i < h.rowCount; ++i) {
            const PostedBillRow& r = posted.rows[std::size_t(h.firstRow + i)];
            if (!r.live || r.sourceRow == 0)
                continue;
            if (r.sourceRow < 0)
                t.fromOrders[-r.sourceRow] += std::abs(r.qty.unitsAt(Q));
            else if (takesSourceRows(h.billstyle, s))
                t.fromRows[r.sourceRow] += std::abs(r.qty.unitsAt(Q));
        }
    return t;
}

// dly.ToQty = sign(qty) * what live returns took from the row.
void checkTakenQuantities(Connection& c, bool repair, const PostedBills& posted, const Taken& taken, Differences& out)
{
    QList<qint64> wrong;
    for (const PostedBillRow& r : posted.rows) {
        const auto it = taken.fromRows.find(r.id);
        const qint64 computed = withSignOf(r.qty.unitsAt(Q), it == taken.fromRows.end() ? 0 : it->second);
        if (r.toQty == computed)
            continue;
        wrong.append(r.id);
        out.add("dly", QStringLiteral("dj_jlid %1 ToQty").arg(r.id), quantityText(r.toQty), quantityText(computed));
    }
    if (repair && !wrong.isEmpty())
        PostingStore(c).refreshTakenQuantities(wrong);
}

// cddraftorder.toqty = sign(qty) * what live rows executed of it;
// ORDEROVER 1 when every row is executed in full (an order none of whose
// rows was executed stays open, as it was saved).
void checkOrders(Connection& c, bool repair, const Taken& taken, Differences& out)
{
    BoundQuery q(c, QStringLiteral("SELECT dj_jlid, dcode, qty, toqty FROM cddraftorder ORDER BY dcode, dj_jlid"));
    q.exec();
    struct Order {
        bool executed = false; // a row with an executed quantity
        bool open = false;     // a row not executed in full
    };
    QHash<qint64, Order> orders;
    QList<qint64> wrongRows;
    while (q.next()) {
        const qint64 row = q.integer(0), quantity = q.integer(2), stored = q.integer(3);
        const auto it = taken.fromOrders.find(row);
        const qint64 computed = withSignOf(quantity, it == taken.fromOrders.end() ? 0 : it->second);
        Order& o = orders[q.integer(1)];
        o.executed = o.executed || computed != 0;
        o.open = o.open || std::abs(computed) < std::abs(quantity);
        if (stored == computed)
            continue;
        wrongRows.append(row);
        out.add("cddraftorder", QStringLiteral("dj_jlid %1 toqty").arg(row), quantityText(stored), quantityText(computed));
    }
    BoundQuery heads(c, QStringLiteral("SELECT dcode, ORDEROVER FROM sd_leadorder ORDER BY dcode"));
    heads.exec();
    QList<qint64> wrongOrders;
    while (heads.next()) {
        const Order o = orders.value(heads.integer(0));
        const int stored = int(heads.integer(1));
        const int computed = o.executed && !o.open ? 1 : 0;
        if (stored == computed)
            continue;
        wrongOrders.append(heads.integer(0));
        out.add("sd_leadorder", QStringLiteral("dcode %1 ORDEROVER").arg(heads.integer(0)), QString::number(stored),
                QString::number(computed));
    }
    if (!repair)
        return;
    PostingStore store(c);
    store.refreshOrderRows(wrongRows); // the completion of their orders too
    for (const qint64 order : wrongOrders)
        store.refreshOrderState(order);
}

// Price per goods and partner and gtion per goods against their latest live
// rows of the price-setting bill types (34, 161 purchase; 11, 12 sale), by
// posting order (PostSeq, then row), as setLastPrices and refreshLastPrices
// keep them: the posted bills come in that order, the last row of a key
// wins. A pair or goods without a live row keeps what it holds (the price
// track may be set by hand).
void checkLastPrices(Connection& c, bool repair, const PostedBills& posted, Differences& out)
{
    std::map<std::pair<QString, QString>, const PostedBillRow*> purchases, sales; // by goods and partner
    std::map<QString, const PostedBillRow*> goodsPurchases;                       // by goods
    for (const PostedBillHead& h : posted.heads) {
        const bool purchase = h.billstyle == 34 || h.billstyle == 161, sale = h.billstyle == 11 || h.billstyle == 12;
        if (!purchase && !sale)
            continue;
        for (qsizetype i = 0; i < h.rowCount; ++i) {
            const PostedBillRow& r = posted.rows[std::size_t(h.firstRow + i)];
            if (!r.live || r.scid.isEmpty())
                continue;
            (purchase ? purchases : sales)[{r.scid, r.dcid}] = &r;
            if (purchase)
                goodsPurchases[r.scid] = &r;
        }
    }
    std::set<std::tuple<QString, QString, bool>> wrong; // scid, dcid, purchase
    auto pairText = [](const std::pair<QString, QString>& k) { return k.first + u'/' + k.second; };
    BoundQuery stored(c, QStringLiteral("SELECT scid, dcid, cbprice, xsprice, agi FROM Price"));
    stored.exec();
    std::map<std::pair<QString, QString>, std::tuple<qint64, qint64, qint64>> prices;
    while (stored.next())
        prices[{stored.text(0), stored.text(1)}] = {stored.integer(2), stored.integer(3), stored.integer(4)};
    for (const auto& [key, r] : purchases) {
        const auto it = prices.find(key);
        if (it != prices.end() && std::get<0>(it->second) == r->price)
            continue;
        out.add("Price", pairText(key) + QStringLiteral(" cbprice"),
                it == prices.end() ? QStringLiteral("none") : priceText(std::get<0>(it->second)), priceText(r->price));
        wrong.insert({key.first, key.second, true});
    }
    for (const auto& [key, r] : sales) {
        const auto it = prices.find(key);
        if (it != prices.end() && std::get<1>(it->second) == r->price && std::get<2>(it->second) == r->agi)
            continue;
        out.add("Price", pairText(key) + QStringLiteral(" xsprice/agi"),
                it == prices.end() ? QStringLiteral("none")
                                   : priceText(std::get<1>(it->second)) + u'/' + priceText(std::get<2>(it->second)),
                priceText(r->price) + u'/' + priceText(r->agi));
        wrong.insert({key.first, key.second, false});
    }
    BoundQuery goods(c, QStringLiteral("SELECT dataid, zjPrice, agizj_price FROM gtion WHERE child = 0"));
    goods.exec();
    while (goods.next()) {
        const auto it = goodsPurchases.find(goods.text(0));
        if (it == goodsPurchases.end() || (goods.integer(1) == it->second->price && goods.integer(2) == it->second->agiPrice))
            continue;
        out.add("gtion", goods.text(0) + QStringLiteral(" zjPrice/agizj_price"),
                priceText(goods.integer(1)) + u'/' + priceText(goods.integer(2)),
                priceText(it->second->price) + u'/' + priceText(it->second->agiPrice));
        wrong.insert({goods.text(0), it->second->dcid, true}); // its latest row's pair: the refresh writes the goods' prices too
    }
    if (!repair)
        return;
    PostingStore store(c);
    for (const auto& [scid, dcid, purchase] : wrong)
        store.refreshLastPrices(scid, dcid, purchase);
}

// The trade periods whose snapshots the check compares: every closed one
// (OpenPeriod ... JxcPeriod - 1, but a month the calendar holds open, if_jxc
// 0: the close sets it) and any other a snapshot table holds rows of
// (those rows are wrong) but OpenPeriod - 1, the openings' snapshot
// (checkOpeningSnapshot compares it with the openings).
struct SnapshotPeriods {
    std::set<int> periods;
    std::map<int, bool> closedFlags; // B_Month_jc.if_jxc by period (none before the calendar is set up)
    int first = 1, next = 1;
    bool booksOpened = false;
    bool closed(int p) const
    {
        const auto flag = closedFlags.find(p);
        return booksOpened && p >= first && p < next && (flag == closedFlags.end() || flag->second);
    }
};

int firstOpenPeriod(Connection& c)
{
    return std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
}

SnapshotPeriods snapshotPeriods(Connection& c, std::initializer_list<const char*> tables)
{
    SnapshotPeriods out;
    const PostingSettings s = PostingStore(c).settings();
    out.booksOpened = s.booksOpened;
    out.first = firstOpenPeriod(c);
    out.next = s.jxcPeriod;
    BoundQuery flags(c, QStringLiteral("SELECT period, if_jxc FROM B_Month_jc"));
    flags.exec();
    while (flags.next())
        out.closedFlags[int(flags.integer(0))] = flags.integer(1) == 1;
    for (int p = out.first; p < out.next; ++p)
        if (out.closed(p))
            out.periods.insert(p);
    for (const char* table : tables) {
        BoundQuery held(c, QStringLiteral("SELECT DISTINCT Period FROM %1").arg(QLatin1StringView(table)));
        held.exec();
        while (held.next())
            if (const int p = int(held.integer(0)); p != out.first - 1)
                out.periods.insert(p);
    }
    return out;
}

// Stored and computed values by key, compared: a key missing on one side
// counts as 0 there. Returns whether any differed.
template <typename Key, typename Value, typename KeyText, typename ValueText>
bool compareByKey(const std::map<Key, Value>& stored, const std::map<Key, Value>& computed, const char* table, KeyText keyText,
                  ValueText valueText, Differences& out)
{
    bool differs = false;
    auto compare = [&](const Key& key, const Value& st, const Value& co) {
        if (st == co)
            return;
        differs = true;
        out.add(table, keyText(key), valueText(st), valueText(co));
    };
    for (const auto& [key, value] : stored) {
        const auto it = computed.find(key);
        compare(key, value, it == computed.end() ? Value{} : it->second);
    }
    for (const auto& [key, value] : computed)
        if (!stored.contains(key))
            compare(key, Value{}, value);
    return differs;
}

// wl_qm of every closed trade period against what the close of that period
// writes (closingPartnerSides); a side of 0 needs no row.
void checkPartnerSnapshots(Connection& c, bool repair, Differences& out)
{
    const SnapshotPeriods periods = snapshotPeriods(c, {"wl_qm"});
    for (const int p : periods.periods) {
        const PartnerSides computed = periods.closed(p) ? closingPartnerSides(c, p) : PartnerSides{};
        PartnerSides stored;
        BoundQuery q(c, QStringLiteral("SELECT dcid, Side, Amount FROM wl_qm WHERE Period = :p"));
        q.bind(QStringLiteral("p"), p).exec();
        while (q.next())
            stored[{q.text(0), q.text(1)}] += q.integer(2);
        const bool differs = compareByKey(
            stored, computed, "wl_qm", [&](const auto& k) { return QStringLiteral("period %1 %2 %3").arg(p).arg(k.first, k.second); },
            [](qint64 v) { return Decimal(v, M).toString(); }, out);
        if (repair && differs) {
            BoundQuery(c, QStringLiteral("DELETE FROM wl_qm WHERE Period = :p")).bind(QStringLiteral("p"), p).exec();
            if (periods.closed(p))
                snapshotPartners(c, p);
        }
    }
}

// wl_qm_zy of every closed trade period against every move keyed by an
// employee up to its end; a sum of 0 needs no row. Repaired from scratch.
void checkEmployeeSnapshots(Connection& c, bool repair, Differences& out)
{
    const SnapshotPeriods periods = snapshotPeriods(c, {"wl_qm_zy"});
    for (const int p : periods.periods) {
        const EmployeeSides computed = periods.closed(p) ? closingEmployeeSides(c, p, true) : EmployeeSides{};
        EmployeeSides stored;
        BoundQuery q(c, QStringLiteral("SELECT zcid, dcid, Side, Amount FROM wl_qm_zy WHERE Period = :p"));
        q.bind(QStringLiteral("p"), p).exec();
        while (q.next())
            stored[{q.text(0), q.text(1), q.text(2)}] += q.integer(3);
        const bool differs = compareByKey(
            stored, computed, "wl_qm_zy",
            [&](const auto& k) { return QStringLiteral("period %1 %2 %3 %4").arg(p).arg(std::get<0>(k), std::get<1>(k), std::get<2>(k)); },
            [](qint64 v) { return Decimal(v, M).toString(); }, out);
        if (repair && differs) {
            BoundQuery(c, QStringLiteral("DELETE FROM wl_qm_zy WHERE Period = :p")).bind(QStringLiteral("p"), p).exec();
            if (periods.closed(p))
                snapshotEmployees(c, p, true);
        }
    }
}

// wl_qm_ys of every closed trade period against what its bills raised and
// lowered (partnerPeriodMoves); a partner of neither needs no row.
void checkPartnerPeriodMoves(Connection& c, bool repair, Differences& out)
{
    const SnapshotPeriods periods = snapshotPeriods(c, {"wl_qm_ys"});
    for (const int p : periods.periods) {
        const PartnerPeriodMoves computed = periods.closed(p) ? partnerPeriodMoves(c, p) : PartnerPeriodMoves{};
        PartnerPeriodMoves stored;
        BoundQuery q(c, QStringLiteral("SELECT dcid, Added, Lowered FROM wl_qm_ys WHERE Period = :p"));
        q.bind(QStringLiteral("p"), p).exec();
        while (q.next())
            stored[q.text(0)] = {q.integer(1), q.integer(2)};
        const bool differs = compareByKey(
            stored, computed, "wl_qm_ys", [&](const QString& k) { return QStringLiteral("period %1 %2").arg(p).arg(k); },
            [](const std::pair<qint64, qint64>& v) {
                return QStringLiteral("%1 / %2").arg(Decimal(v.first, M).toString(), Decimal(v.second, M).toString());
            },
            out);
        if (repair && differs) {
            BoundQuery(c, QStringLiteral("DELETE FROM wl_qm_ys WHERE Period = :p")).bind(QStringLiteral("p"), p).exec();
            if (periods.closed(p))
                addPartnerPeriodMoves(c, p);
        }
    }
}

// The rows of a stock snapshot by the maintained row they are of (kc_qm by
// Orderid, sw_qm by swkcid): goods, store, partner, quantity and cost.
struct SnapshotRow {
    QString scid, ccid, dcid;
    qint64 qty = 0, cost = 0;
    bool operator==(const SnapshotRow& o) const { return qty == o.qty && cost == o.cost; }
};
using SnapshotRows = std::map<qint64, SnapshotRow>;

// Where a stock snapshot comes from: selects of (id, scid, ccid, dcid,
// Qty, cost) of the maintained rows and of the stored snapshot of period
// :p, and of (Period, id, Qty, cost) of the moves summed by period and row.
struct SnapshotSource {
    const char* table;
    const char* current;
    const char* stored;
    const char* moves;
};

const SnapshotSource
    kStockSnapshot{"kc_qm", "SELECT ID, scid, ccid, dcid, qty, total FROM sckgoods",
                   "SELECT Orderid, scid, ccid, dcid, Qty, cbTotal FROM kc_qm WHERE Period = :p",
                   "SELECT Period, Orderid, CAST(SUM(Qty) AS BIGINT), CAST(SUM(cbTotal) AS BIGINT) FROM kc_mx GROUP BY Period, Orderid"};
const SnapshotSource kPhysicalSnapshot{"sw_qm", "SELECT swkcid, scid, ccid, '', Qty, 0 FROM sw_kc",
                                       "SELECT swkcid, scid, ccid, '', Qty, 0 FROM sw_qm WHERE Period = :p",
                                       "SELECT Period, swkcid, CAST(SUM(Qty) AS BIGINT), 0 FROM sw_mx GROUP BY Period, swkcid"};

SnapshotRows readSnapshotRows(BoundQuery& q)
{
    SnapshotRows rows;
    q.exec();
    while (q.next()) {
        SnapshotRow& r = rows[q.integer(0)];
        r.scid = q.text(1);
        r.ccid = q.text(2);
        r.dcid = q.text(3);
        r.qty += q.integer(4);
        r.cost += q.integer(5);
    }
    return rows;
}

// Every period's snapshot a table holds or must hold, computed in one pass
// over the moves from the maintained rows back, period by period: a closed
// period's is the rows less the moves of the later periods (what its close
// writes; a posting into a closed period adds its moves to that period's
// snapshot and every later one; the moves outside bills that regroup stock
// into batches are of period 0, in every one), a period not closed none.
// `visit(period, computed)` gets them from the latest period back; rows of
// nothing are left out. The rows come from the maintained rows as the
// stock check has repaired them.
template <typename Visit> void walkStockSnapshots(Connection& c, const SnapshotPeriods& periods, const SnapshotSource& source, Visit visit)
{
    BoundQuery current(c, QString::fromLatin1(source.current));
    SnapshotRows rows = readSnapshotRows(current);
    std::map<int, std::map<qint64, std::pair<qint64, qint64>>> moves; // period -> row -> (qty, cost)
    BoundQuery m(c, QString::fromLatin1(source.moves));
    m.exec();
    while (m.next()) {
        auto& v = moves[int(m.integer(0))][m.integer(1)];
        v.first += m.integer(2);
        v.second += m.integer(3);
    }
    auto undo = [&](const std::map<qint64, std::pair<qint64, qint64>>& of) {
        for (const auto& [id, v] : of)
            if (const auto it = rows.find(id); it != rows.end()) { // a move of no maintained row counts nowhere, as in the close
                it->second.qty -= v.first;
                it->second.cost -= v.second;
            }
    };
    auto later = moves.rbegin();
    for (auto p = periods.periods.rbegin(); p != periods.periods.rend(); ++p) {
        for (; later != moves.rend() && later->first > *p; ++later)
            undo(later->second);
        SnapshotRows computed;
        if (periods.closed(*p))
            for (const auto& [id, r] : rows)
                if (r.qty != 0 || r.cost != 0)
                    computed.emplace(id, r);
        visit(*p, computed);
    }
}

QString snapshotRowKey(int period, qint64 id, const SnapshotRows& stored, const SnapshotRows& computed)
{
    const auto it = computed.contains(id) ? computed.find(id) : stored.find(id);
    return QStringLiteral("period %1 %2/%3 (row %4)").arg(period).arg(it->second.scid, it->second.ccid).arg(id);
}

// Writes a period's snapshot rows again (its rows must be gone).
void writeStockSnapshot(Connection& c, const SnapshotSource& source, int period, const SnapshotRows& rows)
{
    const bool stock = &source == &kStockSnapshot;
    BoundQuery ins(c,
                   stock ? QStringLiteral("INSERT INTO kc_qm (Period, scid, ccid, Orderid, dcid, Qty, cbTotal) "
                                          "VALUES (:p, :s, :c, :o, :d, :q, :t)")
                         : QStringLiteral("INSERT INTO sw_qm (Period, scid, ccid, swkcid, Qty) VALUES (:p, :s, :c, :o, :q)"));
    for (const auto& [id, r] : rows) {
        ins.bind(QStringLiteral("p"), period)
            .bind(QStringLiteral("s"), r.scid)
            .bind(QStringLiteral("c"), r.ccid)
            .bind(QStringLiteral("o"), id)
            .bind(QStringLiteral("q"), r.qty);
        if (stock)
            ins.bind(QStringLiteral("d"), r.dcid).bind(QStringLiteral("t"), r.cost);
        ins.exec();
    }
}

// The goods pools of a stock snapshot (kc_cb_qm): per goods the sum of its
// rows over the real stores.
std::map<QString, std::pair<qint64, qint64>> poolsOf(const SnapshotRows& rows)
{
    std::map<QString, std::pair<qint64, qint64>> pools;
    for (const auto& [id, r] : rows)
        if (!r.ccid.startsWith(u"99999")) {
            auto& pool = pools[r.scid];
            pool.first += r.qty;
            pool.second += r.cost;
        }
    return pools;
}

// sw_qm of every closed trade period against the physical stock less the
// later moves; rows of any other period are wrong. Repaired by writing the
// period's snapshot again.
void checkPhysicalSnapshots(Connection& c, bool repair, Differences& out)
{
    const SnapshotPeriods periods = snapshotPeriods(c, {"sw_qm"});
    walkStockSnapshots(c, periods, kPhysicalSnapshot, [&](int p, const SnapshotRows& computed) {
        BoundQuery held(c, QString::fromLatin1(kPhysicalSnapshot.stored));
        held.bind(QStringLiteral("p"), p);
        const SnapshotRows stored = readSnapshotRows(held);
        const bool differs = compareByKey(
            stored, computed, "sw_qm", [&](qint64 id) { return snapshotRowKey(p, id, stored, computed); },
            [](const SnapshotRow& r) { return quantityText(r.qty); }, out);
        if (repair && differs) {
            BoundQuery(c, QStringLiteral("DELETE FROM sw_qm WHERE Period = :p")).bind(QStringLiteral("p"), p).exec();
            writeStockSnapshot(c, kPhysicalSnapshot, p, computed);
        }
    });
}

// The kc_qm and kc_cb_qm rows of period p against the computed rows and
// their pools (the sums over the real stores); with repair the period's
// snapshot written again.
void compareStockSnapshot(Connection& c, bool repair, int p, const SnapshotRows& computed, Differences& out)
{
    auto valueText = [](const SnapshotRow& r) { return quantityText(r.qty) + u'/' + Decimal(r.cost, M).toString(); };
    auto poolText = [](const std::pair<qint64, qint64>& v) { return quantityText(v.first) + u'/' + Decimal(v.second, M).toString(); };
    BoundQuery held(c, QString::fromLatin1(kStockSnapshot.stored));
    held.bind(QStringLiteral("p"), p);
    const SnapshotRows stored = readSnapshotRows(held);
    std::map<QString, std::pair<qint64, qint64>> storedPools;
    BoundQuery pools(c, QStringLiteral("SELECT scid, Qty, cbTotal FROM kc_cb_qm WHERE Period = :p"));
    pools.bind(QStringLiteral("p"), p).exec();
    while (pools.next()) {
        auto& v = storedPools[pools.text(0)];
        v.first += pools.integer(1);
        v.second += pools.integer(2);
    }
    const std::map<QString, std::pair<qint64, qint64>> computedPools = poolsOf(computed);
    bool differs = compareByKey(
        stored, computed, "kc_qm", [&](qint64 id) { return snapshotRowKey(p, id, stored, computed); }, valueText, out);
    differs = compareByKey(
                  storedPools, computedPools, "kc_cb_qm", [&](const QString& g) { return QStringLiteral("period %1 %2").arg(p).arg(g); },
                  poolText, out)
        || differs;
    if (!repair || !differs)
        return;
    for (const char* table : {"kc_qm", "kc_cb_qm"})
        BoundQuery(c, QStringLiteral("DELETE FROM %1 WHERE Period = :p").arg(QLatin1StringView(table))).bind(QStringLiteral("p"), p).exec();
    writeStockSnapshot(c, kStockSnapshot, p, computed);
    BoundQuery ins(c, QStringLiteral("INSERT INTO kc_cb_qm (Period, scid, Qty, cbTotal) VALUES (:p, :s, :q, :t)"));
    for (const auto& [scid, v] : computedPools)
        ins.bind(QStringLiteral("p"), p)
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("q"), v.first)
            .bind(QStringLiteral("t"), v.second)
            .exec();
}

// kc_qm and kc_cb_qm of every closed trade period against the stock rows
// less the later moves; rows of any other period are wrong (the openings'
// aside).
void checkStockSnapshots(Connection& c, bool repair, Differences& out)
{
    const SnapshotPeriods periods = snapshotPeriods(c, {"kc_qm", "kc_cb_qm"});
    walkStockSnapshots(c, periods, kStockSnapshot,
                       [&](int p, const SnapshotRows& computed) { compareStockSnapshot(c, repair, p, computed, out); });
}

// kc_qm_bd of every kept trade period against the period's moves (kc_mx
// summed by period, goods, store, bill type and direction, in one pass),
// its mark included; rows of a period not closed are wrong, and so are
// rows of a closed period without the mark. A closed period not kept
// (closed by an older program) is no fault: its moves are read from kc_mx;
// the repair keeps it, as it writes a wrong period's rows again.
void checkStockPeriodMoves(Connection& c, bool repair, Differences& out)
{
    struct Kept {
        qint64 qty = 0, cost = 0;
        bool held = false; // a row at all: the mark holds nothing
        bool operator==(const Kept&) const = default;
    };
    using KeptRows = std::map<StockMoveKey, Kept>;
    const StockMoveKey mark{QString(), QString(), 0, 0};
    const SnapshotPeriods periods = snapshotPeriods(c, {"kc_qm_bd"});
    std::map<int, KeptRows> computed, stored;
    BoundQuery held(c, QStringLiteral("SELECT Period, scid, ccid, billstyle, Side, Qty, cbTotal FROM kc_qm_bd"));
    held.exec();
    while (held.next())
        stored[int(held.integer(0))][{held.text(1), held.text(2), int(held.integer(3)), int(held.integer(4))}] = {held.integer(5),
                                                                                                                  held.integer(6), true};
    // The moves of the closed periods compared (the kept ones) or kept by the repair, in one pass.
    QStringList summed;
    for (const int p : periods.periods)
        if (periods.closed(p) && (repair || stored[p].contains(mark)))
            summed.append(QString::number(p));
    if (!summed.isEmpty()) {
        const QString side = stockMoveSide(QStringLiteral("m"));
        BoundQuery moves(c,
                         QStringLiteral("SELECT m.Period, m.scid, m.ccid, m.billstyle, %1, CAST(SUM(m.Qty) AS BIGINT), "
                                        "CAST(SUM(m.cbTotal) AS BIGINT) FROM kc_mx m WHERE m.Period IN (%2) "
                                        "GROUP BY m.Period, m.scid, m.ccid, m.billstyle, %1")
                             .arg(side, summed.join(u", ")));
        moves.exec();
        while (moves.next())
            computed[int(moves.integer(0))][{moves.text(1), moves.text(2), int(moves.integer(3)), int(moves.integer(4))}] =
                {moves.integer(5), moves.integer(6), true};
    }
    auto keyText = [](int p, const StockMoveKey& k) {
        if (std::get<0>(k).isEmpty())
            return QStringLiteral("period %1 (its moves kept)").arg(p);
        return QStringLiteral("period %1 %2/%3 type %4 %5")
            .arg(p)
            .arg(std::get<0>(k), std::get<1>(k))
            .arg(std::get<2>(k))
            .arg(std::get<3>(k) == 1 ? QStringLiteral("in") : QStringLiteral("out"));
    };
    auto valueText = [](const Kept& v) {
        return v.held ? quantityText(v.qty) + u'/' + Decimal(v.cost, M).toString() : QStringLiteral("none");
    };
    for (const int p : periods.periods) {
        const KeptRows& has = stored[p];
        const bool kept = has.contains(mark);
        KeptRows expected;
        if (periods.closed(p) && kept) {
            expected = computed[p];
            expected[mark] = {0, 0, true};
        }
        const bool differs = compareByKey(
            has, expected, "kc_qm_bd", [&](const StockMoveKey& k) { return keyText(p, k); }, valueText, out);
        if (!repair || (!differs && (kept || !periods.closed(p))))
            continue;
        BoundQuery(c, QStringLiteral("DELETE FROM kc_qm_bd WHERE Period = :p")).bind(QStringLiteral("p"), p).exec();
        if (!periods.closed(p))
            continue;
        KeptRows rows = computed[p];
        rows[mark] = {0, 0, true};
        BoundQuery ins(c,
                       QStringLiteral("INSERT INTO kc_qm_bd (Period, scid, ccid, billstyle, Side, Qty, cbTotal) "
                                      "VALUES (:p, :s, :c, :b, :d, :q, :t)"));
        for (const auto& [k, v] : rows)
            ins.bind(QStringLiteral("p"), p)
                .bind(QStringLiteral("s"), std::get<0>(k))
                .bind(QStringLiteral("c"), std::get<1>(k))
                .bind(QStringLiteral("b"), std::get<2>(k))
                .bind(QStringLiteral("d"), std::get<3>(k))
                .bind(QStringLiteral("q"), v.qty)
                .bind(QStringLiteral("t"), v.cost)
                .exec();
    }
}

// Reported only (nothing tells what the bill should be): a posted header
// without rows, rows without a posted header.
void checkBillStates(Connection& c, Differences& out)
{
    BoundQuery empty(c,
                     QStringLiteral(
                         "SELECT h.dcode FROM sd_lead h WHERE h.Draft = 2 AND NOT EXISTS (SELECT 1 FROM dly d WHERE d.dcode = h.dcode) "
                         "ORDER BY h.dcode"));
    empty.exec();
    while (empty.next())
        out.add("sd_lead", QStringLiteral("dcode %1").arg(empty.integer(0)), QStringLiteral("posted without rows"), QStringLiteral("rows"));
    BoundQuery orphans(c,
                       QStringLiteral(
                           "SELECT DISTINCT d.dcode FROM dly d WHERE NOT EXISTS (SELECT 1 FROM sd_lead h WHERE h.dcode = d.dcode "
                           "AND h.Draft = 2) ORDER BY d.dcode"));
    orphans.exec();
    while (orphans.next())
        out.add("dly", QStringLiteral("dcode %1").arg(orphans.integer(0)), QStringLiteral("rows without a posted header"),
                QStringLiteral("none"));
}

// Reported only: no bill is settled for more than its amount on the
// partner's side (|Σ Mflow_Gather.total of the bill| <= |its 'B' amount|).
void checkAllocations(Connection& c, Differences& out)
{
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT g.dcode, g.a, COALESCE(w.a, 0) FROM (SELECT dcode, CAST(SUM(total) AS BIGINT) AS a FROM Mflow_Gather "
                     "WHERE dcode <> 0 GROUP BY dcode) g LEFT JOIN (SELECT dcode, CAST(SUM(Amount) AS BIGINT) AS a FROM wl_mx "
                     "WHERE Kind = 'B' AND Side IN ('R', 'P') GROUP BY dcode) w ON w.dcode = g.dcode "
                     "WHERE ABS(g.a) > ABS(COALESCE(w.a, 0)) ORDER BY g.dcode"));
    q.exec();
    while (q.next())
        out.add("Mflow_Gather", QStringLiteral("dcode %1 settled").arg(q.integer(0)), Decimal(q.integer(1), M).toString(),
                QStringLiteral("at most %1").arg(Decimal(q.integer(2), M).abs().toString()));
}

} // namespace

void checkPostingOrder(Connection& c, bool repair, DataPacket& differences)
{
    Differences out(differences);
    BoundQuery q(c,
                 QStringLiteral("SELECT h.dcode, h.PostSeq FROM sd_lead h WHERE h.Draft = 2 AND h.PostSeq IN (SELECT PostSeq FROM sd_lead "
                                "WHERE Draft = 2 AND PostSeq <> 0 GROUP BY PostSeq HAVING COUNT(*) > 1) ORDER BY h.PostSeq, h.dcode"));
    q.exec();
    QList<qint64> later; // every bill after the first of its PostSeq, in the replay's order
    qint64 last = 0;
    while (q.next()) {
        const qint64 dcode = q.integer(0), seq = q.integer(1);
        if (seq == last) {
            later.append(dcode);
            out.add("sd_lead", QStringLiteral("dcode %1 PostSeq").arg(dcode), QString::number(seq), QStringLiteral("held by another bill"));
        }
        last = seq;
    }
    if (!repair)
        return;
    for (const qint64 dcode : later) {
        const qint64 seq = c.nextSequenceValue(QStringLiteral("PostSeq"));
        for (const char* table : {"sd_lead", "kc_mx", "sw_mx", "wl_mx"})
            BoundQuery(c, QStringLiteral("UPDATE %1 SET PostSeq = :s WHERE dcode = :d").arg(QLatin1StringView(table)))
                .bind(QStringLiteral("s"), seq)
                .bind(QStringLiteral("d"), dcode)
                .exec();
    }
}

void checkOpeningSnapshot(Connection& c, bool repair, DataPacket& differences)
{
    if (!PostingStore(c).settings().booksOpened)
        return;
    Differences out(differences);
    // Each opening row is the maintained row of its key that opening the
    // books made: the first of that key (a layer's key holds its unit cost).
    // A layer's unit cost is the one it was opened at, its stock before the
    // year's moves: a move that leaves part of it recomputes its price.
    std::map<std::tuple<QString, QString, QString, QString, QString, qint64>, qint64> rowOf;
    const bool layers = [&] {
        const int mode = leadingInteger(readSysValue(c, QStringLiteral("usesamecostmode"), SysValueSide::Trade));
        return mode >= 1 && mode <= 3;
    }();
    BoundQuery maintained(c,
                          QStringLiteral("SELECT s.ID, s.scid, s.ccid, s.dcid, s.KC_SP_BH, s.KC_SC_RQ, s.price, "
                                         "s.qty - COALESCE(m.q, 0), s.total - COALESCE(m.t, 0) FROM sckgoods s "
                                         "LEFT JOIN (SELECT Orderid, SUM(Qty) AS q, SUM(cbTotal) AS t FROM kc_mx GROUP BY Orderid) m "
                                         "ON m.Orderid = s.ID ORDER BY s.ID"));
    maintained.exec();
    while (maintained.next()) {
        qint64 unit = 0;
        if (layers) {
            const qint64 openedQty = maintained.integer(7), openedTotal = maintained.integer(8);
            unit = openedQty != 0 ? Decimal::mulDiv(Decimal(openedTotal, M), Decimal::fromInt(1), Decimal(openedQty, Q), Q).unitsAt(Q)
                                  : maintained.integer(6);
        }
        rowOf.emplace(std::tuple(maintained.text(1), maintained.text(2), maintained.text(3), maintained.text(4), maintained.text(5), unit),
                      maintained.integer(0));
    }
    SnapshotRows computed;
    for (const OpeningStockRow& r : openingStockRows(c)) {
        const auto it = rowOf.find({r.scid, r.ccid, r.dcid, r.batch, r.expiry, r.unit});
        if (it == rowOf.end()) {
            out.add("kc_qm", QStringLiteral("period %1 %2/%3").arg(firstOpenPeriod(c) - 1).arg(r.scid, r.ccid),
                    QStringLiteral("no stock row"), QStringLiteral("the opening's"));
            continue;
        }
        SnapshotRow& row = computed[it->second];
        row = {r.scid, r.ccid, r.dcid, row.qty + r.qty.unitsAt(Q), row.cost + r.total.unitsAt(M)};
    }
    for (auto it = computed.begin(); it != computed.end();)
        it = it->second.qty == 0 && it->second.cost == 0 ? computed.erase(it) : std::next(it);
    compareStockSnapshot(c, repair, firstOpenPeriod(c) - 1, computed, out);
}

void checkKeptValues(Connection& c, bool repair, const PostedBills& posted, DataPacket& differences)
{
    Differences out(differences);
    const Taken taken = takenQuantities(posted, PostingStore(c).settings());
    checkTakenQuantities(c, repair, posted, taken, out);
    checkOrders(c, repair, taken, out);
    checkLastPrices(c, repair, posted, out);
    checkStockSnapshots(c, repair, out);
    checkStockPeriodMoves(c, repair, out);
    checkPhysicalSnapshots(c, repair, out);
    checkPartnerSnapshots(c, repair, out);
    checkEmployeeSnapshots(c, repair, out);
    checkPartnerPeriodMoves(c, repair, out);
    checkBillStates(c, out);
    checkAllocations(c, out);
    for (const QString& fault : ledger::voucherInvariantFaults(c))
        out.add("Pz_sd_lead", fault, QStringLiteral("broken"), QStringLiteral("kept"));
}

} // namespace ledra::db
