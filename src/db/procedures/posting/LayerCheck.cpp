#include "db/procedures/posting/LayerCheck.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BillReplay.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/LayerCosting.h"
#include "db/procedures/posting/PostedBills.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QMap>

#include <algorithm>
#include <tuple>

namespace ledra::db {
namespace {

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

QString pair(qint64 q, qint64 t)
{
    return Decimal(q, Q).toString() + u'/' + Decimal(t, M).toString();
}

// Whether a goods row of the bill type carries the cost of its in side
// (LineNo odd) rather than its out side.
bool costOnInSide(int billstyle, int usedType)
{
    const GoodsFamily* f = goodsFamily(billstyle);
    if (!f)
        return false;
    using Moves = GoodsFamily::Moves;
    return f->moves == Moves::In || f->moves == Moves::ConsignIn || f->moves == Moves::Fee || f->moves == Moves::Value
        || f->moves == Moves::PositionValue || (f->moves == Moves::Assembly && usedType != 1);
}

} // namespace

void checkLayers(Connection& c, bool repair, DataPacket& differences)
{
    auto differ = [&](const QString& table, const QString& key, const QString& stored, const QString& computed) {
        differences.appendRow({table, key, stored, computed});
    };
    const int opening = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Trade))) - 1;

    // 1. Every layer: opening snapshot plus its moves; never below zero,
    // no value without stock.
    BoundQuery layers(
        c,
        QStringLiteral(
            "SELECT s.ID, s.scid, s.ccid, s.qty, s.total, COALESCE(o.Qty, 0) + COALESCE(m.q, 0), COALESCE(o.cbTotal, 0) + COALESCE(m.t, 0) "
            "FROM sckgoods s LEFT JOIN kc_qm o ON o.Orderid = s.ID AND o.Period = :p "
            "LEFT JOIN (SELECT Orderid, SUM(Qty) AS q, SUM(cbTotal) AS t FROM kc_mx GROUP BY Orderid) m ON m.Orderid = s.ID ORDER BY s.ID"));
    layers.bind(QStringLiteral("p"), opening).exec();
    QList<std::tuple<qint64, qint64, qint64>> layerRepairs;
    while (layers.next()) {
        const qint64 id = layers.value(0).toLongLong();
        const QString key = QStringLiteral("layer %1 %2/%3").arg(id).arg(layers.value(1).toString(), layers.value(2).toString());
        const qint64 q = layers.value(3).toLongLong(), t = layers.value(4).toLongLong();
        const qint64 cq = layers.value(5).toLongLong(), ct = layers.value(6).toLongLong();
        // What the openings and moves give cannot be written when it is
        // no layer at all (their record is damaged): the repair leaves the
        // layer as it is and the answer names it for a person to look at.
        const bool unsound = cq < 0 || (cq == 0 && ct != 0) || ct < 0;
        if (q != cq || t != ct) {
            differ(QStringLiteral("sckgoods"), key, pair(q, t), pair(cq, ct));
            if (!unsound)
                layerRepairs.append({id, cq, ct});
        }
        if (unsound)
            differ(QStringLiteral("sckgoods"), key, pair(cq, ct),
                   QStringLiteral("a layer below zero or with value and no stock: not repaired"));
    }
    if (repair)
        for (const auto& [id, q, t] : layerRepairs)
            BoundQuery(
                c,
                QStringLiteral(
                    "UPDATE sckgoods SET qty = :q, total = :t, price = CASE WHEN CAST(:q2 AS BIGINT) > 0 THEN price ELSE 0 END WHERE ID = :id"))
                .bind(QStringLiteral("q"), q)
                .bind(QStringLiteral("t"), t)
                .bind(QStringLiteral("q2"), q)
                .bind(QStringLiteral("id"), id)
                .exec();

    // 2. Every pool: its layers in the real warehouses.
    BoundQuery
        pools(c,
              QStringLiteral(
                  "SELECT p.scid, p.qty, p.total, COALESCE(s.q, 0), COALESCE(s.t, 0) FROM sckgoods_cb p LEFT JOIN "
                  "(SELECT scid, SUM(qty) AS q, SUM(total) AS t FROM sckgoods WHERE ccid NOT IN ('9999900001', '9999900002', '9999900003') "
                  "GROUP BY scid) s ON s.scid = p.scid ORDER BY p.scid"));
    pools.exec();
    QList<std::tuple<QString, qint64, qint64>> poolRepairs;
    while (pools.next()) {
        const qint64 q = pools.value(1).toLongLong(), t = pools.value(2).toLongLong();
        const qint64 cq = pools.value(3).toLongLong(), ct = pools.value(4).toLongLong();
        if (q == cq && t == ct)
            continue;
        differ(QStringLiteral("sckgoods_cb"), pools.value(0).toString(), pair(q, t), pair(cq, ct));
        poolRepairs.append({pools.value(0).toString(), cq, ct});
    }
    if (repair)
        for (const auto& [scid, q, t] : poolRepairs)
            BoundQuery(c, QStringLiteral("UPDATE sckgoods_cb SET qty = :q, total = :t WHERE scid = :s"))
                .bind(QStringLiteral("q"), q)
                .bind(QStringLiteral("t"), t)
                .bind(QStringLiteral("s"), scid)
                .exec();

    // 3. Every posted goods row's cost: the moves of its costed side.
    BoundQuery rows(
        c,
        QStringLiteral(
            "SELECT d.dj_jlid, d.billstyle, d.usedtype, d.cbtotal, COALESCE(SUM(CASE WHEN m.LineNo % 2 = 0 THEN m.cbTotal ELSE 0 END), 0), "
            "COALESCE(SUM(CASE WHEN m.LineNo % 2 = 1 THEN m.cbTotal ELSE 0 END), 0) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
            "LEFT JOIN kc_mx m ON m.dcode = d.dcode AND m.dj_jlid = d.dj_jlid WHERE h.Draft = 2 AND d.scid <> '' AND d.billstyle NOT IN (46, 47, 48, 49) "
            "GROUP BY d.dj_jlid, d.billstyle, d.usedtype, d.cbtotal ORDER BY d.dj_jlid"));
    rows.exec();
    while (rows.next()) {
        const qint64 stored = rows.value(3).toLongLong();
        const qint64 computed = costOnInSide(rows.value(1).toInt(), rows.value(2).toInt()) ? rows.value(5).toLongLong()
                                                                                           : rows.value(4).toLongLong();
        if (stored != computed)
            differ(QStringLiteral("dly"), QStringLiteral("dj_jlid %1").arg(rows.value(0).toLongLong()), Decimal(stored, M).toString(),
                   Decimal(computed, M).toString());
    }

    // 4. Serials in book stock: one per unit of serial goods in each store.
    BoundQuery option(c, QStringLiteral("SELECT Stats FROM Xb_syscon WHERE conid = 64"));
    if (option.exec().scalar().toInt() != 1)
        return;
    BoundQuery serials(
        c,
        QStringLiteral(
            "SELECT k.scid, k.ccid, k.q, COALESCE(x.n, 0) FROM (SELECT s.scid, s.ccid, SUM(s.qty) AS q FROM sckgoods s JOIN gtion g "
            "ON g.dataid = s.scid WHERE g.hz_pz = 2 GROUP BY s.scid, s.ccid) k LEFT JOIN (SELECT scid, ccid, COUNT(*) AS n FROM xb_xlhno "
            "GROUP BY scid, ccid) x ON x.scid = k.scid AND x.ccid = k.ccid ORDER BY k.scid, k.ccid"));
    serials.exec();
    while (serials.next()) {
        const qint64 units = serials.value(2).toLongLong();
        const qint64 count = serials.value(3).toLongLong() * 100000000;
        if (units != count)
            differ(QStringLiteral("xb_xlhno"), serials.value(0).toString() + u'/' + serials.value(1).toString(),
                   QString::number(serials.value(3).toLongLong()), Decimal(units, Q).toString());
    }
}

namespace {

// A stored move of a goods row, as the replay needs it.
struct RowMove {
    int side = 0;
    QString batch, expiry;
    Decimal qty{0, Q};
    qint64 layer = 0; // the stored layer (Orderid)
};

using MoveSums = QMap<MoveKey, std::pair<Decimal, Decimal>>; // quantity, cost

// A layer by its key and unit cost.
using LayerKey = std::tuple<QString, QString, QString, QString, QString, qint64>;

class LayerReplay {
public:
    LayerReplay(Connection& c, int mode, const PostedBills& posted, DataPacket& differences)
        : m_c(c)
        , m_posted(posted)
        , m_differences(differences)
    {
        m_book.mode = mode;
    }

    void run()
    {
        loadOpeningLayers();
        loadStoredMoves();
        auto loose = m_looseMoves.constBegin();
        for (const PostedBillHead& h : m_posted.heads) {
            if (h.postSeq <= 0)
                continue;
            for (; loose != m_looseMoves.constEnd() && loose.key() < h.postSeq; ++loose)
                applyLooseMoves(*loose);
            replayBill(h);
        }
        for (; loose != m_looseMoves.constEnd(); ++loose)
            applyLooseMoves(*loose);
        for (const auto& [dcode, text] : std::as_const(m_refusals))
            if (m_refused.contains(dcode))
                differ(QStringLiteral("sd_lead"), QString::number(dcode), QStringLiteral("posted"), text);
        compareMoves();
        compareRows();
        compareLayers();
    }

private:
    void differ(const QString& table, const QString& key, const QString& stored, const QString& computed)
    {
        m_differences.appendRow({table, key, stored, computed});
    }

    // The layers the openings hold (the trade period before "OpenPeriod").
    void loadOpeningLayers()
    {
        const int opening = std::max(1, leadingInteger(readSysValue(m_c, QStringLiteral("OpenPeriod"), SysValueSide::Trade))) - 1;
        BoundQuery q(m_c,
                     QStringLiteral("SELECT s.ID, s.scid, s.ccid, s.dcid, s.KC_SP_BH, s.KC_SC_RQ, o.Qty, o.cbTotal FROM sckgoods s "
                                    "JOIN kc_qm o ON o.Orderid = s.ID AND o.Period = :p WHERE o.Qty <> 0 OR o.cbTotal <> 0 ORDER BY s.ID"));
        q.bind(QStringLiteral("p"), opening).exec();
        while (q.next()) {
            Layer l;
            l.id = q.integer(0);
            l.scid = q.text(1);
            l.ccid = q.text(2);
            l.dcid = q.text(3);
            l.batch = q.text(4);
            l.expiry = q.text(5);
            l.value.add(stored::qty(q.value(6)), stored::money(q.value(7)));
            if (l.value.qty > Decimal(0, Q))
                l.price = l.value.price();
            if (!isVirtualStore(l.ccid))
                m_book.pools[l.scid].add(l.value.qty, l.value.total);
            m_book.layers.append(l);
        }
    }

    void loadStoredMoves()
    {
        BoundQuery q(m_c,
                     QStringLiteral("SELECT dcode, dj_jlid, LineNo, KC_SP_BH, KC_SC_RQ, Qty, cbTotal, Orderid, PostSeq, scid, ccid, dcid "
                                    "FROM kc_mx ORDER BY mx_id"));
        q.exec();
        while (q.next()) {
            const MoveKey key{q.integer(0), int(q.integer(2))};
            const Decimal mq = stored::qty(q.value(5)), mc = stored::money(q.value(6));
            if (key.dcode == 0) {
                // A regrouping of book stock into batches: no bill's move.
                StockMove m;
                m.side = key.line % 2;
                m.scid = q.text(9);
                m.ccid = q.text(10);
                m.dcid = q.text(11);
                m.batch = q.text(3);
                m.expiry = q.text(4);
                m.layer = q.integer(7);
                m.qty = mq;
                m.cost = mc;
                m_looseMoves[q.integer(8)].append(m);
                continue;
            }
            auto& sum = m_stored[key];
            sum.first = (sum.first + mq).rescaled(Q);
            sum.second = (sum.second + mc).rescaled(M);
            m_rowMoves[q.integer(1)].append({key.line % 2, q.text(3), q.text(4), mq, q.integer(7)});
            if (mq > Decimal(0, Q))
                m_storedInLayers[key].append(q.integer(7));
        }
    }

    // The replay's layer of a stored layer id: the one a replayed bill put
    // in where the stored bill put it in, else the id itself (an opening's).
    qint64 replayedLayer(qint64 storedId) const { return m_layerOf.value(storedId, storedId); }

    // The moves of a regrouping (out of one layer, into another) applied as
    // stored, in their order: they name their layers, they choose none.
    void applyLooseMoves(QList<StockMove> moves)
    {
        std::stable_sort(moves.begin(), moves.end(), [](const StockMove& a, const StockMove& b) { return a.side < b.side; });
        for (const StockMove& m : std::as_const(moves)) {
            int k = m_book.indexOf(replayedLayer(m.layer));
            if (k < 0) {
                Layer l;
                l.id = m.layer;
                l.scid = m.scid;
                l.ccid = m.ccid;
                l.dcid = m.dcid;
                l.batch = m.batch;
                l.expiry = m.expiry;
                m_book.layers.append(l);
                k = int(m_book.layers.size()) - 1;
            }
            Layer& l = m_book.layers[k];
            l.value.add(m.qty, m.cost);
            if (l.value.qty > Decimal(0, Q))
                l.price = l.value.price();
            if (!isVirtualStore(l.ccid))
                m_book.pools[l.scid].add(m.qty, m.cost);
        }
    }

    // The layers of a replayed row's incoming moves (in one store, when given).
    QList<qint64> inLayersOf(qint64 rowId, const QString& store = {}) const
    {
        QList<qint64> out;
        for (const StockMove& m : m_replayedRowMoves.value(rowId))
            if (m.qty > Decimal(0, Q) && (store.isEmpty() || m.ccid == store))
                out.append(m.layer);
        return out;
    }

    // A row's batch and expiry, or its batch lines when its moves name
    // several, as its stored moves of one side name them (what the bill
    // chose; a row of batch lines holds no batch itself).
    void takeBatches(const PostedBillRow& p, CostRow& r) const
    {
        const QList<RowMove> moves = m_rowMoves.value(p.id);
        if (moves.isEmpty())
            return;
        const int side = moves.first().side;
        QList<CostRow::BatchLine> lines;
        for (const RowMove& m : moves) {
            if (m.side != side)
                continue;
            auto same = std::find_if(lines.begin(), lines.end(),
                                     [&](const CostRow::BatchLine& l) { return l.batch == m.batch && l.expiry == m.expiry; });
            if (same == lines.end())
                lines.append({m.batch, m.expiry, m.qty.abs()});
            else
                same->qty = (same->qty + m.qty.abs()).rescaled(Q);
        }
        if (lines.size() == 1) {
            r.batch = lines.first().batch;
            r.expiry = lines.first().expiry;
        } else {
            r.lines = lines;
        }
    }

    // The unit cost an outgoing row named (a row takes the layers of the
    // unit cost it names first): it is stored nowhere once the row is
    // costed, so the layer its first stored move out took stands for it,
    // at that layer's unit cost in the replay. A row that named none took
    // the method's first layer first, which the replay takes first too; a
    // row without a move out keeps the unit cost it was stored with (an
    // incoming row's own).
    void namedUnitCost(const PostedBillRow& p, CostRow& r) const
    {
        for (const RowMove& m : m_rowMoves.value(p.id)) {
            if (!m.qty.isNegative())
                continue;
            const int k = m_book.indexOf(replayedLayer(m.layer));
            if (k >= 0 && m_book.layers[k].value.qty > Decimal(0, Q))
                r.rowUnit = m_book.layers[k].price;
            return;
        }
    }

    void replayBill(const PostedBillHead& h)
    {
        const GoodsFamily* family = goodsFamily(h.billstyle);
        if (!family || family->physical)
            return; // no goods moves, or physical stock only
        using Moves = GoodsFamily::Moves;
        QList<CostRow> rows;
        QList<int> positions;
        QList<qint64> ids;
        for (qsizetype i = 0; i < h.rowCount; ++i) {
            const PostedBillRow& p = m_posted.rows[std::size_t(h.firstRow + i)];
            if (p.scid.isEmpty())
                continue;
            CostRow r = replayCostRow(p);
            // The batch as the moves name it; a fee's share raises its layer.
            r.batch.clear();
            if (family->moves == Moves::Fee)
                r.valueChange = p.total.abs();
            takeBatches(p, r);
            namedUnitCost(p, r);
            if (p.sourceRow > 0) {
                if (family->moves == Moves::Fee)
                    r.namedLayers = inLayersOf(p.sourceRow);
                else if (family->moves == Moves::Settle || family->moves == Moves::PositionValue)
                    r.namedLayers = inLayersOf(p.sourceRow, QString::fromLatin1(family->virtualStore));
                else if (family->moves == Moves::Out)
                    r.namedLayers = inLayersOf(p.sourceRow, p.ccid);
            }
            rows.append(r);
            positions.append(int(i));
            ids.append(p.id);
        }
        if (rows.isEmpty())
            return;
        CostedBill costed;
        if (h.red && m_refused.contains(h.original)) {
            // An original the replay refused (the receipt it took from was
            // deleted after the reversal gave the stock back) and its
            // reversal net to nothing on every layer: neither is replayed.
            m_refused.remove(h.original);
            m_skipped.insert(h.original);
            return;
        }
        if (h.red) {
            const auto original = m_billMoves.constFind(h.original);
            if (original == m_billMoves.constEnd()) {
                refuse(h.dcode, QStringLiteral("replay: its original %1 was not replayed").arg(h.original));
                return;
            }
            costed = mirrorLayerMoves(*original, int(rows.size()), m_book, layercode::kReversalLayerShort);
        } else {
            costed = costLayerBill(*family, rows, m_book);
        }
        if (costed.code != costcode::kOk) {
            refuse(h.dcode, QStringLiteral("replay refused %1").arg(costed.code));
            return;
        }
        // The layers the bill opened: the stored ids in the order its
        // stored moves put stock in, the replay's in the order it did.
        QMap<MoveKey, QList<qint64>> replayedIn;
        for (const StockMove& m : std::as_const(costed.moves)) {
            if (m.row < 0 || m.row >= positions.size())
                continue;
            auto& sum = m_replayed[{h.dcode, 2 * positions[m.row] + m.side}];
            sum.first = (sum.first + m.qty).rescaled(Q);
            sum.second = (sum.second + m.cost).rescaled(M);
            m_replayedRowMoves[ids[m.row]].append(m);
            if (m.qty > Decimal(0, Q))
                replayedIn[{h.dcode, 2 * positions[m.row] + m.side}].append(m.layer);
        }
        for (auto it = replayedIn.constBegin(); it != replayedIn.constEnd(); ++it) {
            const QList<qint64> storedIds = m_storedInLayers.value(it.key());
            for (int i = 0; i < storedIds.size() && i < it->size(); ++i)
                if (!m_layerOf.contains(storedIds[i]))
                    m_layerOf.insert(storedIds[i], it->at(i));
        }
        m_billMoves.insert(h.dcode, costed.moves);
        // A reversal's rows carry their original's cost negated; the
        // movement check compares them.
        if (!h.red)
            for (int k = 0; k < ids.size() && k < costed.rowCost.size(); ++k)
                m_rowCost.insert(ids[k], costed.rowCost[k]);
    }

    void compareMoves()
    {
        auto text = [](const std::pair<Decimal, Decimal>& v) { return v.first.toString() + u'/' + v.second.toString(); };
        auto keyText = [](const MoveKey& k) { return QStringLiteral("dcode %1 line %2 replayed").arg(k.dcode).arg(k.line); };
        const std::pair<Decimal, Decimal> none{Decimal(0, Q), Decimal(0, M)};
        for (auto it = m_replayed.constBegin(); it != m_replayed.constEnd(); ++it) {
            const auto stored = m_stored.value(it.key(), none);
            if (stored.first != it->first || stored.second != it->second)
                differ(QStringLiteral("kc_mx"), keyText(it.key()), text(stored), text(*it));
        }
        for (auto it = m_stored.constBegin(); it != m_stored.constEnd(); ++it)
            if (!m_replayed.contains(it.key()) && (!it->first.isZero() || !it->second.isZero()) && replayedBill(it.key().dcode))
                differ(QStringLiteral("kc_mx"), keyText(it.key()), text(*it), text(none));
    }

    void refuse(qint64 dcode, const QString& text)
    {
        m_refused.insert(dcode);
        m_refusals.append({dcode, text});
    }

    // Whether the bill's moves are the replay's to compare (a posted bill of goods moves).
    bool replayedBill(qint64 dcode) const { return m_billMoves.contains(dcode); }

    void compareRows()
    {
        for (auto it = m_rowCost.constBegin(); it != m_rowCost.constEnd(); ++it) {
            const PostedBillRow* row = const_cast<PostedBills&>(m_posted).findRow(it.key());
            if (row && row->cbTotal != *it)
                differ(QStringLiteral("dly"), QStringLiteral("dj_jlid %1 replayed").arg(it.key()), row->cbTotal.toString(), it->toString());
        }
    }

    // The layers with stock, by key and unit cost, against the stored ones.
    void compareLayers()
    {
        QMap<LayerKey, std::pair<Decimal, Decimal>> replayed, stored;
        for (const Layer& l : std::as_const(m_book.layers))
            if (!l.value.qty.isZero() || !l.value.total.isZero()) {
                auto& v = replayed[{l.scid, l.ccid, l.dcid, l.batch, l.expiry, qint64(l.price.unitsAt(Q))}];
                v = {(v.first + l.value.qty).rescaled(Q), (v.second + l.value.total).rescaled(M)};
            }
        BoundQuery q(m_c,
                     QStringLiteral(
                         "SELECT scid, ccid, dcid, KC_SP_BH, KC_SC_RQ, price, qty, total FROM sckgoods WHERE qty <> 0 OR total <> 0"));
        q.exec();
        while (q.next()) {
            auto& v = stored[{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.integer(5)}];
            v = {(v.first + stored::qty(q.value(6))).rescaled(Q), (v.second + stored::money(q.value(7))).rescaled(M)};
        }
        auto keyText = [](const LayerKey& k) {
            return QStringLiteral("layer %1/%2/%3/%4/%5 at %6 replayed")
                .arg(std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k), std::get<4>(k), Decimal(std::get<5>(k), Q).toString());
        };
        for (auto it = replayed.constBegin(); it != replayed.constEnd(); ++it) {
            const auto s = stored.value(it.key(), {Decimal(0, Q), Decimal(0, M)});
            if (s != *it)
                differ(QStringLiteral("sckgoods"), keyText(it.key()), pair(s.first.unitsAt(Q), s.second.unitsAt(M)),
                       pair(it->first.unitsAt(Q), it->second.unitsAt(M)));
        }
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            if (!replayed.contains(it.key()))
                differ(QStringLiteral("sckgoods"), keyText(it.key()), pair(it->first.unitsAt(Q), it->second.unitsAt(M)), pair(0, 0));
    }

    Connection& m_c;
    const PostedBills& m_posted;
    DataPacket& m_differences;
    LayerBook m_book;
    MoveSums m_stored, m_replayed;
    QHash<qint64, QList<RowMove>> m_rowMoves;           // stored, by dj_jlid
    QHash<qint64, QList<StockMove>> m_replayedRowMoves; // by dj_jlid
    QHash<qint64, QList<StockMove>> m_billMoves;        // replayed, by dcode
    QHash<qint64, Decimal> m_rowCost;                   // replayed, by dj_jlid
    QSet<qint64> m_refused, m_skipped;
    QList<std::pair<qint64, QString>> m_refusals;  // in the order found
    QMap<qint64, QList<StockMove>> m_looseMoves;   // by PostSeq
    QMap<MoveKey, QList<qint64>> m_storedInLayers; // the layers a bill's stored moves put stock in
    QHash<qint64, qint64> m_layerOf;               // stored layer id -> the replay's
};

} // namespace

void replayLayers(Connection& c, int mode, const PostedBills& posted, DataPacket& differences)
{
    LayerReplay(c, mode, posted, differences).run();
}

void checkPhysicalStock(Connection& c, bool repair, DataPacket& differences)
{
    BoundQuery
        q(c,
          QStringLiteral(
              "SELECT k.swkcid, k.scid, k.ccid, k.Qty, COALESCE((SELECT SUM(o.Qty) FROM Qsw_kc o WHERE o.scid = k.scid AND o.ccid = k.ccid "
              "AND o.SP_PH = k.SP_PH AND o.SC_RQ = k.SC_RQ), 0) + COALESCE((SELECT SUM(m.Qty) FROM sw_mx m WHERE m.swkcid = k.swkcid), 0) "
              "FROM sw_kc k ORDER BY k.swkcid"));
    q.exec();
    QList<std::pair<qint64, qint64>> repairs;
    while (q.next()) {
        if (q.value(3).toLongLong() == q.value(4).toLongLong())
            continue;
        differences.appendRow({QStringLiteral("sw_kc"), q.value(1).toString() + u'/' + q.value(2).toString(),
                               Decimal(q.value(3).toLongLong(), Q).toString(), Decimal(q.value(4).toLongLong(), Q).toString()});
        repairs.append({q.value(0).toLongLong(), q.value(4).toLongLong()});
    }
    if (repair)
        for (const auto& [id, qty] : repairs)
            BoundQuery(c, QStringLiteral("UPDATE sw_kc SET Qty = :q WHERE swkcid = :id"))
                .bind(QStringLiteral("q"), qty)
                .bind(QStringLiteral("id"), id)
                .exec();
}

} // namespace ledra::db
