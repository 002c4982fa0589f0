#include "db/procedures/posting/BillReplay.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostedBills.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/StockCosting.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/posting/VoucherQueue.h"
#include "db/procedures/system/SysValues.h"

#include <algorithm>

namespace ledra::db {
namespace {

using namespace stored;

bool isTransfer(int billstyle)
{
    const GoodsFamily* f = goodsFamily(billstyle);
    return f && f->moves == GoodsFamily::Moves::Transfer;
}

} // namespace

StockValue& stockRowOf(StockBook& book, const QString& scid, const QString& ccid, const QString& dcid, const QString& batch)
{
    if (dcid.isEmpty())
        return book.warehouses[{scid, ccid, batch}];
    return book.positions[{scid, ccid, dcid, batch}];
}

void loadOpeningStock(Connection& c, StockBook& book, const QSet<QString>& goods)
{
    const int open = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Trade)));
    const int period = open - 1;
    auto wanted = [&](const QString& scid) { return goods.isEmpty() || goods.contains(scid); };
    BoundQuery w(c,
                 QStringLiteral("SELECT q.scid, q.ccid, s.KC_SP_BH, q.Qty, q.cbTotal, s.dcid FROM kc_qm q "
                                "JOIN sckgoods s ON s.ID = q.Orderid WHERE q.Period = :p"));
    w.bind(QStringLiteral("p"), period).exec();
    while (w.next())
        if (wanted(w.value(0).toString()))
            stockRowOf(book, w.value(0).toString(), w.value(1).toString(), w.value(5).toString(), w.value(2).toString())
                .add(qty(w.value(3)), money(w.value(4)));
    BoundQuery p(c, QStringLiteral("SELECT scid, Qty, cbTotal FROM kc_cb_qm WHERE Period = :p"));
    p.bind(QStringLiteral("p"), period).exec();
    while (p.next())
        if (wanted(p.value(0).toString()))
            book.pools[p.value(0).toString()].move(qty(p.value(1)), money(p.value(2)));
}

// ---- replay ------------------------------------------------------------------

void BillReplay::run(qint64 fromSeq, const Refused& refused)
{
    // The originals of reversals that lie before fromSeq, read before the
    // one pass over the bills (no statement runs while it reads). "+h.Draft"
    // as below: the reversals from fromSeq on by the posting order's index.
    BoundQuery originals(m_c,
                         QStringLiteral("SELECT DISTINCT o.dcode FROM sd_lead h JOIN sd_lead o ON o.dcode = h.Sourcedcode "
                                        "WHERE +h.Draft = 2 AND h.Red_Z = 'T' AND h.PostSeq >= :from AND o.PostSeq < :before"));
    originals.bind(QStringLiteral("from"), fromSeq).bind(QStringLiteral("before"), fromSeq).exec();
    QList<qint64> early;
    while (originals.next())
        early.append(originals.value(0).toLongLong());
    for (const qint64 dcode : early)
        loadOriginal(dcode);

    // "+h.Draft": the bills come by the posting order's index, already in
    // order; by the index of the state SQLite would read every posted bill
    // and sort them all, however late fromSeq lies. h.dcode in the order
    // lets the loops give it (a bill's rows come by its index in id order),
    // so nothing is sorted at all.
    BoundQuery q(m_c,
                 QStringLiteral(
                     "SELECT h.dcode, h.billstyle, h.Red_Z, h.Sourcedcode, d.dj_jlid, d.scid, d.ccid, d.ccid2, d.SP_PH, d.qty, d.total, "
                     "d.agitotal, d.cbtotal, d.cbprice, d.usedtype, d.Sourcedj_jlid, g.hz_pz, h.PostSeq, d.dcid "
                     "FROM sd_lead h JOIN dly d ON d.dcode = h.dcode LEFT JOIN gtion g ON g.dataid = d.scid "
                     "WHERE +h.Draft = 2 AND h.PostSeq > 0 AND h.PostSeq >= :from ORDER BY h.PostSeq, h.dcode, d.dj_jlid"));
    q.bind(QStringLiteral("from"), fromSeq).exec();
    ReplayBill bill;
    bool goOn = true;
    while (goOn && q.next()) {
        const qint64 dcode = q.value(0).toLongLong();
        if (dcode != bill.dcode) {
            goOn = replayBill(bill, refused);
            bill = ReplayBill{};
            bill.dcode = dcode;
            bill.billstyle = q.value(1).toInt();
            bill.red = q.value(2).toString() == u"T";
            bill.original = q.value(3).toLongLong();
            bill.postSeq = q.value(17).toLongLong();
        }
        const int position = bill.rowCount++;
        const QString scid = q.value(5).toString();
        if (scid.isEmpty() || !wanted(scid))
            continue;
        ReplayRow r;
        r.position = position;
        r.id = q.value(4).toLongLong();
        r.cost.scid = scid;
        r.cost.ccid = q.value(6).toString();
        r.cost.ccid2 = q.value(7).toString();
        r.cost.batch = q.value(16).toInt() == 1 ? q.value(8).toString() : QString();
        r.cost.qty = qty(q.value(9)).abs();
        r.cost.amount = money(q.value(10)).abs();
        r.cost.valueChange = money(q.value(10));
        r.cost.agiTotal = money(q.value(11)).abs();
        r.storedCost = money(q.value(12));
        // What the client gave (or the posting settled) for incoming rows
        // without a source and for issues from an empty pool.
        r.cost.rowCost = r.storedCost.abs();
        r.cost.rowUnit = qty(q.value(13));
        r.cost.usedType = q.value(14).toInt();
        r.sourceRow = q.value(15).toLongLong();
        r.cost.partner = q.value(18).toString();
        bill.rows.append(r);
    }
    if (goOn)
        replayBill(bill, refused);
}

void BillReplay::run(const PostedBills& posted, const Refused& refused)
{
    // Room for every row and bill at once, not grown as they come.
    for (QHash<qint64, Decimal>* byRow : {&rowCost, &rowUnit, &storedRowCost})
        byRow->reserve(qsizetype(posted.rows.size()));
    billOfRow.reserve(qsizetype(posted.rows.size()));
    m_billRows.reserve(qsizetype(posted.heads.size()));
    m_billMoves.reserve(qsizetype(posted.heads.size()));
    for (const PostedBillHead& h : posted.heads) {
        if (h.postSeq <= 0)
            continue;
        ReplayBill bill;
        bill.dcode = h.dcode;
        bill.billstyle = h.billstyle;
        bill.red = h.red;
        bill.original = h.original;
        bill.postSeq = h.postSeq;
        bill.rowCount = int(h.rowCount);
        for (qsizetype i = 0; i < h.rowCount; ++i) {
            const PostedBillRow& p = posted.rows[std::size_t(h.firstRow + i)];
            if (p.scid.isEmpty() || !wanted(p.scid))
                continue;
            ReplayRow& r = bill.rows.emplace_back();
            r.position = int(i);
            r.id = p.id;
            r.cost = replayCostRow(p);
            r.storedCost = p.cbTotal;
            r.sourceRow = p.sourceRow;
        }
        if (!replayBill(bill, refused))
            return;
    }
}

CostRow replayCostRow(const PostedBillRow& p)
{
    CostRow c;
    c.scid = p.scid;
    c.ccid = p.ccid;
    c.ccid2 = p.ccid2;
    c.batch = p.batchGoods ? p.batch : QString();
    c.qty = p.qty.abs();
    c.amount = p.total.abs();
    c.valueChange = p.total;
    c.agiTotal = p.agiTotal.abs();
    c.rowCost = p.cbTotal.abs();
    c.rowUnit = p.cbPrice;
    c.usedType = p.usedType;
    c.partner = p.dcid;
    return c;
}

void BillReplay::loadOriginal(qint64 dcode)
{
    if (m_billMoves.contains(dcode))
        return;
    QList<qint64> ids;
    QHash<qint64, int> indexOf;
    BoundQuery rows(m_c, QStringLiteral("SELECT dj_jlid, scid, cbtotal FROM dly WHERE dcode = :d ORDER BY dj_jlid"));
    rows.bind(QStringLiteral("d"), dcode).exec();
    while (rows.next()) {
        const QString scid = rows.value(1).toString();
        if (scid.isEmpty() || !wanted(scid))
            continue;
        const qint64 id = rows.value(0).toLongLong();
        indexOf.insert(id, int(ids.size()));
        ids.append(id);
        if (!rowCost.contains(id))
            rowCost.insert(id, money(rows.value(2)));
    }
    QList<StockMove> moves;
    BoundQuery m(m_c,
                 QStringLiteral("SELECT dj_jlid, LineNo, scid, ccid, KC_SP_BH, Qty, cbTotal, dcid FROM kc_mx WHERE dcode = :d "
                                "ORDER BY LineNo, mx_id"));
    m.bind(QStringLiteral("d"), dcode).exec();
    while (m.next()) {
        if (!wanted(m.value(2).toString()))
            continue;
        StockMove s;
        s.row = indexOf.value(m.value(0).toLongLong());
        s.side = m.value(1).toInt() % 2;
        s.scid = m.value(2).toString();
        s.ccid = m.value(3).toString();
        s.batch = m.value(4).toString();
        s.qty = qty(m.value(5));
        s.cost = money(m.value(6));
        s.dcid = m.value(7).toString();
        moves.append(s);
    }
    m_billRows.insert(dcode, ids);
    m_billMoves.insert(dcode, moves);
}

bool BillReplay::replayBill(ReplayBill& bill, const Refused& refused)
{
    if (bill.dcode == 0 || bill.rows.isEmpty())
        return true;
    const GoodsFamily* family = goodsFamily(bill.billstyle);
    if (family && family->physical)
        return true; // warehouse bills move physical stock only
    if (!family)
        return refused(bill, 0, {}, {});
    CostedBill costed;
    if (bill.red) {
        loadOriginal(bill.original);
        costed = mirrorMoves(*family, m_billMoves.value(bill.original), int(bill.rows.size()), m_book);
        // A reversal's rows repeat the original's rows in order, at the
        // original's cost; the unit cost follows from it as on any row.
        const QList<qint64> originalRows = m_billRows.value(bill.original);
        for (int i = 0; i < bill.rows.size() && i < originalRows.size(); ++i) {
            costed.rowCost[i] = -rowCost.value(originalRows[i]);
            costed.rowUnit[i] = unitOf(costed.rowCost[i], bill.rows[i].cost.qty);
        }
    } else {
        QList<CostRow> rows;
        rows.reserve(bill.rows.size());
        for (ReplayRow& r : bill.rows) {
            if (family->in == GoodsFamily::InCost::ReturnCost && r.sourceRow > 0 && rowUnit.contains(r.sourceRow))
                r.cost.sourceUnit = rowUnit.value(r.sourceRow);
            rows.append(r.cost);
        }
        costed = costBill(*family, rows, m_book);
    }
    if (costed.code != costcode::kOk)
        return refused(bill, costed.code, costed.scid, costed.ccid);
    QList<qint64> rowIds;
    for (int i = 0; i < bill.rows.size(); ++i) {
        const qint64 id = bill.rows[i].id;
        rowIds.append(id);
        rowCost.insert(id, costed.rowCost[i]);
        rowUnit.insert(id, costed.rowUnit[i]);
        storedRowCost.insert(id, bill.rows[i].storedCost);
        billOfRow.insert(id, bill.dcode);
    }
    for (const StockMove& m : costed.moves) {
        const int position = m.row < bill.rows.size() ? bill.rows[m.row].position : m.row;
        moves.insert({bill.dcode, 2 * position + m.side}, m);
    }
    m_billRows.insert(bill.dcode, rowIds);
    m_billMoves.insert(bill.dcode, costed.moves);
    return true;
}

// ---- re-cost forward -----------------------------------------------------------

namespace {

// The goods whose costs can follow from the given ones after fromSeq: an
// assembly or split passes the cost of its parts to what it makes, so all
// goods of such a bill belong together.
QSet<QString> costClosure(Connection& c, const QStringList& goods, qint64 fromSeq)
{
    QSet<QString> closure(goods.begin(), goods.end());
    QHash<qint64, QSet<QString>> assemblies;
    // From the assemblies' headers (found by their type's index), not by
    // reading every later row.
    BoundQuery q(c,
                 QStringLiteral("SELECT d.dcode, d.scid FROM sd_lead h JOIN dly d ON d.dcode = h.dcode "
                                "WHERE h.billstyle = 16 AND h.Draft = 2 AND h.PostSeq >= :from AND d.scid <> ''"));
    q.bind(QStringLiteral("from"), fromSeq).exec();
    while (q.next())
        assemblies[q.value(0).toLongLong()].insert(q.value(1).toString());
    for (bool grew = true; grew;) {
        grew = false;
        for (const QSet<QString>& parts : std::as_const(assemblies)) {
            if (!parts.intersects(closure) || closure.contains(parts))
                continue;
            closure.unite(parts);
            grew = true;
        }
    }
    return closure;
}

// The book of the goods just before fromSeq: openings plus the stored moves
// posted earlier, in the order the posting applied them (a bill's out
// moves before its in moves; a reversal in its original's order).
void loadStockBefore(Connection& c, StockBook& book, const QSet<QString>& goods, qint64 fromSeq)
{
    loadOpeningStock(c, book, goods);
    QStringList sorted(goods.begin(), goods.end());
    std::sort(sorted.begin(), sorted.end());
    for (const QString& scid : sorted) {
        BoundQuery q(c,
                     QStringLiteral("SELECT ccid, KC_SP_BH, Qty, cbTotal, billstyle, dcid FROM kc_mx WHERE scid = :s AND PostSeq < :from "
                                    "ORDER BY PostSeq, CASE WHEN Red_Z = 'T' THEN 0 ELSE LineNo % 2 END, LineNo, mx_id"));
        q.bind(QStringLiteral("s"), scid).bind(QStringLiteral("from"), fromSeq).exec();
        while (q.next()) {
            const Decimal mq = qty(q.value(2));
            const Decimal mc = money(q.value(3));
            const QString ccid = q.value(0).toString();
            stockRowOf(book, scid, ccid, q.value(5).toString(), q.value(1).toString()).add(mq, mc);
            if (!isTransfer(q.value(4).toInt()) && !isVirtualStore(ccid))
                book.pools[scid].move(mq, mc);
        }
    }
}

} // namespace

RecostOutcome recostForward(Connection& c, const QStringList& goods, qint64 fromSeq, bool negativeStock)
{
    const QSet<QString> closure = costClosure(c, goods, fromSeq);
    PostingStore store(c);
    store.lockAndLoad(QStringList(closure.begin(), closure.end()), {}); // the pool rows, in the one lock order

    StockBook book;
    loadStockBefore(c, book, closure, fromSeq);
    book.negativeStock = negativeStock;
    BillReplay replay(c, book);
    replay.restrictTo(closure);
    RecostOutcome outcome;
    replay.run(fromSeq, [&](const ReplayBill& bill, int code, const QString& scid, const QString& ccid) {
        if (code == 0)
            throw DbError(QStringLiteral("单据 %1 (类型 %2) 不能重算成本。").arg(bill.dcode).arg(bill.billstyle));
        outcome.code = code == costcode::kStockShort ? kRecostShort : code;
        outcome.scid = scid;
        outcome.ccid = ccid;
        return false;
    });
    if (outcome.code != 0)
        return outcome;

    // Costs that changed: the moves, the rows, and the bills they belong to,
    // written in groups (a change early in a long history rewrites most
    // later moves and rows).
    QSet<qint64> changedBills;
    KeyedUpdate moveCosts(c, QStringLiteral("kc_mx"), QStringLiteral("mx_id"), 1, QStringLiteral("cbTotal = v.c1"));
    for (const QString& scid : closure) {
        BoundQuery q(c, QStringLiteral("SELECT mx_id, dcode, LineNo, cbTotal FROM kc_mx WHERE scid = :s AND PostSeq >= :from"));
        q.bind(QStringLiteral("s"), scid).bind(QStringLiteral("from"), fromSeq).exec();
        QList<std::pair<qint64, Decimal>> changed; // collected first: no statement runs while the read goes on
        while (q.next()) {
            const MoveKey key{q.value(1).toLongLong(), q.value(2).toInt()};
            const auto it = replay.moves.constFind(key);
            if (it != replay.moves.constEnd() && it->cost != money(q.value(3))) {
                changed.append({q.value(0).toLongLong(), it->cost});
                changedBills.insert(key.dcode);
            }
        }
        for (const auto& [id, cost] : changed)
            moveCosts.add(id, {u4(cost)});
    }
    moveCosts.flush();
    // Rows and bills are written in key order: the pages of the table are
    // then changed one after the other instead of at random.
    QList<qint64> changedRows;
    for (auto it = replay.rowCost.constBegin(); it != replay.rowCost.constEnd(); ++it) {
        const auto stored = replay.storedRowCost.constFind(it.key());
        if (stored == replay.storedRowCost.constEnd() || *stored == *it)
            continue;
        changedRows.append(it.key());
        changedBills.insert(replay.billOfRow.value(it.key()));
    }
    std::sort(changedRows.begin(), changedRows.end());
    KeyedUpdate rowCosts(c, QStringLiteral("dly"), QStringLiteral("dj_jlid"), 2, QStringLiteral("cbtotal = v.c1, cbprice = v.c2"));
    for (const qint64 id : changedRows)
        rowCosts.add(id, {u4(replay.rowCost.value(id)), u8(replay.rowUnit.value(id))});
    rowCosts.flush();
    QList<qint64> bills(changedBills.begin(), changedBills.end());
    std::sort(bills.begin(), bills.end());
    KeyedUpdate recosted(c, QStringLiteral("sd_lead"), QStringLiteral("dcode"), 0, QStringLiteral("Recosted = 1, GXZT = GXZT + 1"));
    for (const qint64 dcode : bills)
        recosted.add(dcode);
    recosted.flush();
    // Their prepared-voucher entries follow where they hold the cost.
    // "+Draft": by the posting order's index, not every posted bill.
    BoundQuery queued(c, QStringLiteral("SELECT dcode, billstyle FROM sd_lead WHERE +Draft = 2 AND PostSeq >= :from AND VchState <> 2"));
    queued.bind(QStringLiteral("from"), fromSeq).exec();
    QList<qint64> requeue;
    while (queued.next())
        if (changedBills.contains(queued.value(0).toLongLong()) && queuesCostUnderAverage(queued.value(1).toInt()))
            requeue.append(queued.value(0).toLongLong());
    for (const qint64 dcode : requeue)
        queueBill(c, dcode);

    // The maintained stock of the goods becomes the replayed book.
    for (const QString& scid : closure) {
        BoundQuery(c, QStringLiteral("UPDATE sckgoods SET qty = 0, total = 0, price = 0 WHERE scid = :s"))
            .bind(QStringLiteral("s"), scid)
            .exec();
        const CostPool pool = book.pools.value(scid);
        BoundQuery(c, QStringLiteral("UPDATE sckgoods_cb SET qty = :q, total = :t, last_avg = :a WHERE scid = :s"))
            .bind(QStringLiteral("q"), u8(pool.value.qty))
            .bind(QStringLiteral("t"), u4(pool.value.total))
            .bind(QStringLiteral("a"), u8(pool.lastAvg))
            .bind(QStringLiteral("s"), scid)
            .exec();
    }
    for (auto it = book.warehouses.constBegin(); it != book.warehouses.constEnd(); ++it)
        BoundQuery(c,
                   QStringLiteral("UPDATE sckgoods SET qty = :q, total = :t, price = :p WHERE scid = :s AND ccid = :c AND dcid = '' "
                                  "AND KC_SP_BH = :b AND KC_SC_RQ = ''"))
            .bind(QStringLiteral("q"), u8(it->qty))
            .bind(QStringLiteral("t"), u4(it->total))
            .bind(QStringLiteral("p"), u8(it->price()))
            .bind(QStringLiteral("s"), it.key().scid)
            .bind(QStringLiteral("c"), it.key().ccid)
            .bind(QStringLiteral("b"), it.key().batch)
            .exec();
    for (auto it = book.positions.constBegin(); it != book.positions.constEnd(); ++it)
        BoundQuery(c,
                   QStringLiteral("UPDATE sckgoods SET qty = :q, total = :t, price = :p WHERE scid = :s AND ccid = :c AND dcid = :d "
                                  "AND KC_SP_BH = :b AND KC_SC_RQ = ''"))
            .bind(QStringLiteral("q"), u8(it->qty))
            .bind(QStringLiteral("t"), u4(it->total))
            .bind(QStringLiteral("p"), u8(it->price()))
            .bind(QStringLiteral("s"), it.key().scid)
            .bind(QStringLiteral("c"), it.key().ccid)
            .bind(QStringLiteral("d"), it.key().dcid)
            .bind(QStringLiteral("b"), it.key().batch)
            .exec();
    return outcome;
}

} // namespace ledra::db
