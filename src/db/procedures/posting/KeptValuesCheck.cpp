#include "db/procedures/posting/KeptValuesCheck.h"

#include "db/engine/Connection.h"
#include "db/ledger/Rebuild.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace ledra::db {
namespace {

using namespace stored;

// The rows of posted bills that count: live (neither a reversal nor
// reversed) rows of posted headers. "d" is the row, "h" its header.
constexpr const char* kLiveRow = "h.Draft = 2 AND d.red_Z = 'F' AND d.RED_ndx = 'F'";

class Differences {
public:
    explicit Differences(DataPacket& rows) : m_rows(rows) {}
    void add(const char* table, const QString& key, const QString& stored, const QString& computed)
    {
        m_rows.appendRow({QString::fromLatin1(table), key, stored, computed});
    }

private:
    DataPacket& m_rows;
};

QString quantityText(qint64 units) { return Decimal(units, Q).normalized().toString(); }
QString priceText(qint64 units) { return Decimal(units, Q).normalized().toString(); }

// The quantity live rows took from each source row (Sourcedj_jlid > 0) or
// order row (< 0, by -Sourcedj_jlid), as the posting counts it
// (PostingStore::takenQuantity): by row id.
QString takenBySource(const char* sign)
{
    const bool orders = *sign == '-';
    return QStringLiteral("SELECT %1d.Sourcedj_jlid AS src, CAST(SUM(ABS(d.qty)) AS BIGINT) AS taken FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                          "WHERE d.Sourcedj_jlid %2 0 AND %3%4 GROUP BY d.Sourcedj_jlid")
        .arg(QLatin1StringView(orders ? "-" : ""), QLatin1StringView(orders ? "<" : ">"), QLatin1StringView(kLiveRow),
             orders ? QString() : QStringLiteral(" AND d.billstyle IN (%1)").arg(kSourceTakingTypes));
}

// dly.ToQty = sign(qty) * what live rows took from the row.
void checkTakenQuantities(Connection& c, bool repair, Differences& out)
{
    BoundQuery q(c, QStringLiteral("SELECT r.dj_jlid, r.ToQty, CASE WHEN r.qty < 0 THEN -COALESCE(t.taken, 0) ELSE COALESCE(t.taken, 0) END "
                                   "FROM dly r LEFT JOIN (%1) t ON t.src = r.dj_jlid "
                                   "WHERE r.ToQty <> CASE WHEN r.qty < 0 THEN -COALESCE(t.taken, 0) ELSE COALESCE(t.taken, 0) END ORDER BY r.dj_jlid")
                        .arg(takenBySource("+")));
    q.exec();
    QList<qint64> wrong;
    while (q.next()) {
        wrong.append(q.integer(0));
        out.add("dly", QStringLiteral("dj_jlid %1 ToQty").arg(q.integer(0)), quantityText(q.integer(1)), quantityText(q.integer(2)));
    }
    if (repair && !wrong.isEmpty())
        PostingStore(c).refreshTakenQuantities(wrong);
}

// cddraftorder.toqty = sign(qty) * what live rows executed of it;
// ORDEROVER 1 when every row is executed in full (an order none of whose
// rows was executed stays open, as it was saved).
void checkOrders(Connection& c, bool repair, Differences& out)
{
    BoundQuery q(c, QStringLiteral("SELECT o.dj_jlid, o.dcode, o.qty, o.toqty, CASE WHEN o.qty < 0 THEN -COALESCE(t.taken, 0) ELSE COALESCE(t.taken, 0) END "
                                   "FROM cddraftorder o LEFT JOIN (%1) t ON t.src = o.dj_jlid ORDER BY o.dcode, o.dj_jlid")
                        .arg(takenBySource("-")));
    q.exec();
    struct Order {
        bool executed = false; // a row with an executed quantity
        bool open = false;     // a row not executed in full
    };
    QHash<qint64, Order> orders;
    QList<qint64> wrongRows;
    while (q.next()) {
        const qint64 row = q.integer(0), quantity = q.integer(2), stored = q.integer(3), computed = q.integer(4);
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
        out.add("sd_leadorder", QStringLiteral("dcode %1 ORDEROVER").arg(heads.integer(0)), QString::number(stored), QString::number(computed));
    }
    if (!repair)
        return;
    PostingStore store(c);
    store.refreshOrderRows(wrongRows); // the completion of their orders too
    for (const qint64 order : wrongOrders)
        store.refreshOrderState(order);
}

// The latest live row of the price-setting bill types per key, by posting
// order (PostSeq, then row), as setLastPrices and refreshLastPrices keep it.
QString latestRows(const char* styles, const char* partition)
{
    return QStringLiteral("SELECT d.scid, d.dcid, d.price, d.agiprice, d.agi, ROW_NUMBER() OVER (PARTITION BY %1 ORDER BY h.PostSeq DESC, d.dj_jlid DESC) "
                          "AS n FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE d.billstyle IN (%2) AND d.scid <> '' AND %3")
        .arg(QLatin1StringView(partition), QLatin1StringView(styles), QLatin1StringView(kLiveRow));
}

// Price per goods and partner and gtion per goods against their latest live
// rows. A pair or goods without a live row keeps what it holds (the price
// track may be set by hand).
void checkLastPrices(Connection& c, bool repair, Differences& out)
{
    std::set<std::tuple<QString, QString, bool>> wrong; // scid, dcid, purchase
    auto pairText = [](const QString& scid, const QString& dcid) { return scid + u'/' + dcid; };
    {
        BoundQuery q(c, QStringLiteral("SELECT x.scid, x.dcid, x.price, p.cbprice, p.scid FROM (%1) x LEFT JOIN Price p ON p.scid = x.scid AND "
                                       "p.dcid = x.dcid WHERE x.n = 1 AND (p.scid IS NULL OR p.cbprice <> x.price) ORDER BY x.scid, x.dcid")
                            .arg(latestRows("34, 161", "d.scid, d.dcid")));
        q.exec();
        while (q.next()) {
            out.add("Price", pairText(q.text(0), q.text(1)) + QStringLiteral(" cbprice"), q.value(4).isNull() ? QStringLiteral("none") : priceText(q.integer(3)),
                    priceText(q.integer(2)));
            wrong.insert({q.text(0), q.text(1), true});
        }
    }
    {
        BoundQuery q(c, QStringLiteral("SELECT x.scid, x.dcid, x.price, x.agi, p.xsprice, p.agi, p.scid FROM (%1) x LEFT JOIN Price p ON p.scid = x.scid "
                                       "AND p.dcid = x.dcid WHERE x.n = 1 AND (p.scid IS NULL OR p.xsprice <> x.price OR p.agi <> x.agi) "
                                       "ORDER BY x.scid, x.dcid")
                            .arg(latestRows("11, 12", "d.scid, d.dcid")));
        q.exec();
        while (q.next()) {
            const bool none = q.value(6).isNull();
            out.add("Price", pairText(q.text(0), q.text(1)) + QStringLiteral(" xsprice/agi"),
                    none ? QStringLiteral("none") : priceText(q.integer(4)) + u'/' + priceText(q.integer(5)),
                    priceText(q.integer(2)) + u'/' + priceText(q.integer(3)));
            wrong.insert({q.text(0), q.text(1), false});
        }
    }
    {
        BoundQuery q(c, QStringLiteral("SELECT x.scid, x.dcid, x.price, x.agiprice, g.zjPrice, g.agizj_price FROM (%1) x JOIN gtion g ON g.dataid = x.scid "
                                       "WHERE x.n = 1 AND (g.zjPrice <> x.price OR g.agizj_price <> x.agiprice) ORDER BY x.scid")
                            .arg(latestRows("34, 161", "d.scid")));
        q.exec();
        while (q.next()) {
            out.add("gtion", q.text(0) + QStringLiteral(" zjPrice/agizj_price"), priceText(q.integer(4)) + u'/' + priceText(q.integer(5)),
                    priceText(q.integer(2)) + u'/' + priceText(q.integer(3)));
            wrong.insert({q.text(0), q.text(1), true}); // its latest row's pair: the refresh writes the goods' prices too
        }
    }
    if (!repair)
        return;
    PostingStore store(c);
    for (const auto& [scid, dcid, purchase] : wrong)
        store.refreshLastPrices(scid, dcid, purchase);
}

// wl_qm of every closed trade period (and of any period it holds rows of)
// against what the close of that period writes; a side of 0 needs no row.
void checkPartnerSnapshots(Connection& c, bool repair, Differences& out)
{
    const PostingSettings s = PostingStore(c).settings();
    const int open = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
    std::set<int> periods;
    if (s.booksOpened)
        for (int p = open; p < s.jxcPeriod; ++p)
            periods.insert(p);
    BoundQuery held(c, QStringLiteral("SELECT DISTINCT Period FROM wl_qm"));
    held.exec();
    while (held.next())
        periods.insert(int(held.integer(0)));
    for (const int p : periods) {
        const bool closed = s.booksOpened && p >= open && p < s.jxcPeriod;
        PartnerSides computed = closed ? closingPartnerSides(c, p) : PartnerSides{};
        PartnerSides stored;
        BoundQuery q(c, QStringLiteral("SELECT dcid, Side, Amount FROM wl_qm WHERE Period = :p"));
        q.bind(QStringLiteral("p"), p).exec();
        while (q.next())
            stored[{q.text(0), q.text(1)}] += q.integer(2);
        bool differs = false;
        auto compare = [&](const std::pair<QString, QString>& key, qint64 st, qint64 co) {
            if (st == co)
                return;
            differs = true;
            out.add("wl_qm", QStringLiteral("period %1 %2 %3").arg(p).arg(key.first, key.second), Decimal(st, M).toString(), Decimal(co, M).toString());
        };
        for (const auto& [key, amount] : stored) {
            const auto it = computed.find(key);
            compare(key, amount, it == computed.end() ? 0 : it->second);
        }
        for (const auto& [key, amount] : computed)
            if (!stored.contains(key))
                compare(key, 0, amount);
        if (repair && differs) {
            BoundQuery(c, QStringLiteral("DELETE FROM wl_qm WHERE Period = :p")).bind(QStringLiteral("p"), p).exec();
            if (closed)
                snapshotPartners(c, p);
        }
    }
}

// Reported only (nothing tells what the bill should be): a posted header
// without rows, rows without a posted header.
void checkBillStates(Connection& c, Differences& out)
{
    BoundQuery empty(c, QStringLiteral("SELECT h.dcode FROM sd_lead h WHERE h.Draft = 2 AND NOT EXISTS (SELECT 1 FROM dly d WHERE d.dcode = h.dcode) "
                                       "ORDER BY h.dcode"));
    empty.exec();
    while (empty.next())
        out.add("sd_lead", QStringLiteral("dcode %1").arg(empty.integer(0)), QStringLiteral("posted without rows"), QStringLiteral("rows"));
    BoundQuery orphans(c, QStringLiteral("SELECT DISTINCT d.dcode FROM dly d WHERE NOT EXISTS (SELECT 1 FROM sd_lead h WHERE h.dcode = d.dcode "
                                         "AND h.Draft = 2) ORDER BY d.dcode"));
    orphans.exec();
    while (orphans.next())
        out.add("dly", QStringLiteral("dcode %1").arg(orphans.integer(0)), QStringLiteral("rows without a posted header"), QStringLiteral("none"));
}

} // namespace

void checkPostingOrder(Connection& c, bool repair, DataPacket& differences)
{
    Differences out(differences);
    BoundQuery q(c, QStringLiteral("SELECT h.dcode, h.PostSeq FROM sd_lead h WHERE h.Draft = 2 AND h.PostSeq IN (SELECT PostSeq FROM sd_lead "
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
                .bind(QStringLiteral("s"), seq).bind(QStringLiteral("d"), dcode).exec();
    }
}

void checkKeptValues(Connection& c, bool repair, DataPacket& differences)
{
    Differences out(differences);
    checkTakenQuantities(c, repair, out);
    checkOrders(c, repair, out);
    checkLastPrices(c, repair, out);
    checkPartnerSnapshots(c, repair, out);
    checkBillStates(c, out);
    for (const QString& fault : ledger::voucherInvariantFaults(c))
        out.add("Pz_sd_lead", fault, QStringLiteral("broken"), QStringLiteral("kept"));
}

} // namespace ledra::db
