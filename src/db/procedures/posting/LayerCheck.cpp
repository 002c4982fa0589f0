#include "db/procedures/posting/LayerCheck.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/system/SysValues.h"

#include <algorithm>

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
