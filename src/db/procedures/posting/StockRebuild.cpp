#include "db/procedures/posting/StockRebuild.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

namespace ledra::db {
namespace {

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;
Decimal qty(const QVariant& v) { return Decimal(v.toLongLong(), Q); }
Decimal money(const QVariant& v) { return Decimal(v.toLongLong(), M); }

struct ReplayRow {
    qint64 id = 0;
    int position = 0; // among all rows of the bill: a move's LineNo is 2 x position + side
    CostRow cost;
    qint64 sourceRow = 0;
    Decimal storedCost{0, M};
};

struct ReplayBill {
    qint64 dcode = 0;
    int billstyle = 0;
    bool red = false;
    qint64 original = 0;
    QList<ReplayRow> rows; // goods rows
    int rowCount = 0;      // all rows
};

struct MoveKey {
    qint64 dcode;
    int line;
    bool operator<(const MoveKey& o) const { return dcode != o.dcode ? dcode < o.dcode : line < o.line; }
};

class Checker {
public:
    explicit Checker(Connection& c) : m_c(c)
    {
        m_rows = DataPacket({FieldInfo{QStringLiteral("TableName"), FieldType::String, 30},
                             FieldInfo{QStringLiteral("KeyText"), FieldType::String, 200},
                             FieldInfo{QStringLiteral("Stored"), FieldType::String, 60},
                             FieldInfo{QStringLiteral("Computed"), FieldType::String, 60}});
    }

    DataPacket run(bool repair)
    {
        m_book.negativeStock = PostingStore(m_c).settings().negativeStock;
        loadOpenings();
        replay();
        compareMoves(repair);
        compareRows(repair);
        compareWarehouses(repair);
        comparePools(repair);
        return m_rows;
    }

private:
    void differ(const char* table, const QString& key, const QString& stored, const QString& computed)
    {
        m_rows.appendRow({QString::fromLatin1(table), key, stored, computed});
    }

    // The snapshot of OpenPeriod - 1 holds the openings (none before the books were opened).
    void loadOpenings()
    {
        const int open = std::max(1, leadingInteger(readSysValue(m_c, QStringLiteral("OpenPeriod"), SysValueSide::Trade)));
        const int period = open - 1;
        BoundQuery w(m_c, QStringLiteral("SELECT q.scid, q.ccid, s.KC_SP_BH, q.Qty, q.cbTotal FROM kc_qm q "
                                       "JOIN sckgoods s ON s.ID = q.Orderid WHERE q.Period = :p"));
        w.bind(QStringLiteral("p"), period).exec();
        while (w.next())
            m_book.warehouses[{w.value(0).toString(), w.value(1).toString(), w.value(2).toString()}].add(qty(w.value(3)), money(w.value(4)));
        BoundQuery p(m_c, QStringLiteral("SELECT scid, Qty, cbTotal FROM kc_cb_qm WHERE Period = :p"));
        p.bind(QStringLiteral("p"), period).exec();
        while (p.next())
            m_book.pools[p.value(0).toString()].move(qty(p.value(1)), money(p.value(2)));
    }

    void replay()
    {
        BoundQuery q(m_c, QStringLiteral(
            "SELECT h.dcode, h.billstyle, h.Red_Z, h.Sourcedcode, d.dj_jlid, d.scid, d.ccid, d.ccid2, d.SP_PH, d.qty, d.total, "
            "d.agitotal, d.cbtotal, d.cbprice, d.usedtype, d.Sourcedj_jlid, g.hz_pz "
            "FROM sd_lead h JOIN dly d ON d.dcode = h.dcode LEFT JOIN gtion g ON g.dataid = d.scid "
            "WHERE h.Draft = 2 AND h.PostSeq > 0 ORDER BY h.PostSeq, d.dj_jlid"));
        q.exec();
        ReplayBill bill;
        while (q.next()) {
            const qint64 dcode = q.value(0).toLongLong();
            if (dcode != bill.dcode) {
                replayBill(bill);
                bill = ReplayBill{};
                bill.dcode = dcode;
                bill.billstyle = q.value(1).toInt();
                bill.red = q.value(2).toString() == u"T";
                bill.original = q.value(3).toLongLong();
            }
            const int position = bill.rowCount++;
            if (q.value(5).toString().isEmpty())
                continue;
            ReplayRow r;
            r.position = position;
            r.id = q.value(4).toLongLong();
            r.cost.scid = q.value(5).toString();
            r.cost.ccid = q.value(6).toString();
            r.cost.ccid2 = q.value(7).toString();
            r.cost.batch = q.value(16).toInt() == 1 ? q.value(8).toString() : QString();
            r.cost.qty = qty(q.value(9)).abs();
            r.cost.amount = money(q.value(10)).abs();
            r.cost.valueChange = money(q.value(10));
            r.cost.agiTotal = money(q.value(11)).abs();
            r.storedCost = money(q.value(12));
            // What the client gave (or the posting settled) for incoming
            // rows without a source and for issues from an empty pool.
            r.cost.rowCost = r.storedCost.abs();
            r.cost.rowUnit = qty(q.value(13));
            r.cost.usedType = q.value(14).toInt();
            r.sourceRow = q.value(15).toLongLong();
            bill.rows.append(r);
        }
        replayBill(bill);
    }

    void replayBill(ReplayBill& bill)
    {
        if (bill.dcode == 0 || bill.rows.isEmpty())
            return;
        const GoodsFamily* family = goodsFamily(bill.billstyle);
        if (!family) {
            differ("sd_lead", QString::number(bill.dcode), QStringLiteral("billstyle %1").arg(bill.billstyle), QStringLiteral("not replayable"));
            return;
        }
        CostedBill costed;
        if (bill.red) {
            costed = mirrorMoves(*family, m_billMoves.value(bill.original), int(bill.rows.size()), m_book);
            // A reversal's rows repeat the original's rows in order.
            const QList<qint64> originalRows = m_billRows.value(bill.original);
            for (int i = 0; i < bill.rows.size() && i < originalRows.size(); ++i)
                costed.rowCost[i] = -m_rowCost.value(originalRows[i]);
        } else {
            QList<CostRow> rows;
            for (ReplayRow& r : bill.rows) {
                if (family->in == GoodsFamily::InCost::ReturnCost && r.sourceRow > 0 && m_rowUnit.contains(r.sourceRow))
                    r.cost.sourceUnit = m_rowUnit.value(r.sourceRow);
                rows.append(r.cost);
            }
            costed = costBill(*family, rows, m_book);
        }
        if (costed.code != costcode::kOk) {
            differ("sd_lead", QString::number(bill.dcode), QStringLiteral("posted"), QStringLiteral("replay refused %1").arg(costed.code));
            return;
        }
        QList<qint64> rowIds;
        for (int i = 0; i < bill.rows.size(); ++i) {
            rowIds.append(bill.rows[i].id);
            m_rowCost.insert(bill.rows[i].id, costed.rowCost[i]);
            m_rowUnit.insert(bill.rows[i].id, costed.rowUnit[i]);
            m_storedRowCost.insert(bill.rows[i].id, bill.rows[i].storedCost);
        }
        for (const StockMove& m : costed.moves) {
            const int position = m.row < bill.rows.size() ? bill.rows[m.row].position : m.row;
            m_moves.insert({bill.dcode, 2 * position + m.side}, m);
        }
        m_billRows.insert(bill.dcode, rowIds);
        m_billMoves.insert(bill.dcode, costed.moves);
    }

    void compareMoves(bool repair)
    {
        QMap<MoveKey, std::pair<Decimal, Decimal>> stored;
        BoundQuery q(m_c, QStringLiteral("SELECT dcode, LineNo, Qty, cbTotal FROM kc_mx"));
        q.exec();
        while (q.next())
            stored.insert({q.value(0).toLongLong(), q.value(1).toInt()}, {qty(q.value(2)), money(q.value(3))});
        for (auto it = m_moves.constBegin(); it != m_moves.constEnd(); ++it) {
            const QString key = QStringLiteral("dcode %1 line %2").arg(it.key().dcode).arg(it.key().line);
            auto s = stored.find(it.key());
            if (s == stored.end()) {
                differ("kc_mx", key, QStringLiteral("none"), it->cost.toString());
                continue;
            }
            if (s->first != it->qty || s->second != it->cost) {
                differ("kc_mx", key, s->first.toString() + u'/' + s->second.toString(), it->qty.toString() + u'/' + it->cost.toString());
                if (repair)
                    BoundQuery(m_c, QStringLiteral("UPDATE kc_mx SET Qty = :q, cbTotal = :t WHERE dcode = :d AND LineNo = :l"))
                        .bind(QStringLiteral("q"), qint64(it->qty.unitsAt(Q))).bind(QStringLiteral("t"), qint64(it->cost.unitsAt(M)))
                        .bind(QStringLiteral("d"), it.key().dcode).bind(QStringLiteral("l"), it.key().line).exec();
            }
            stored.erase(s);
        }
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            differ("kc_mx", QStringLiteral("dcode %1 line %2").arg(it.key().dcode).arg(it.key().line), it->second.toString(), QStringLiteral("none"));
    }

    void compareRows(bool repair)
    {
        for (auto it = m_rowCost.constBegin(); it != m_rowCost.constEnd(); ++it) {
            const Decimal stored = m_storedRowCost.value(it.key());
            if (stored == *it)
                continue;
            differ("dly", QStringLiteral("dj_jlid %1").arg(it.key()), stored.toString(), it->toString());
            if (repair)
                BoundQuery(m_c, QStringLiteral("UPDATE dly SET cbtotal = :t, cbprice = :p WHERE dj_jlid = :id"))
                    .bind(QStringLiteral("t"), qint64(it->unitsAt(M))).bind(QStringLiteral("p"), qint64(m_rowUnit.value(it.key()).unitsAt(Q)))
                    .bind(QStringLiteral("id"), it.key()).exec();
        }
    }

    void compareWarehouses(bool repair)
    {
        QHash<WarehouseKey, StockValue> stored;
        BoundQuery q(m_c, QStringLiteral("SELECT scid, ccid, KC_SP_BH, qty, total FROM sckgoods WHERE dcid = ''"));
        q.exec();
        while (q.next())
            stored[{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}].add(qty(q.value(3)), money(q.value(4)));
        QSet<WarehouseKey> keys;
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            keys.insert(it.key());
        for (auto it = m_book.warehouses.constBegin(); it != m_book.warehouses.constEnd(); ++it)
            keys.insert(it.key());
        for (const WarehouseKey& k : keys) {
            const StockValue s = stored.value(k);
            const StockValue v = m_book.warehouses.value(k);
            if (s.qty == v.qty && s.total == v.total)
                continue;
            differ("sckgoods", k.scid + u'/' + k.ccid + (k.batch.isEmpty() ? QString() : u'/' + k.batch),
                   s.qty.toString() + u'/' + s.total.toString(), v.qty.toString() + u'/' + v.total.toString());
            if (repair)
                BoundQuery(m_c, QStringLiteral("UPDATE sckgoods SET qty = :q, total = :t, price = :p WHERE scid = :s AND ccid = :c "
                                             "AND dcid = '' AND KC_SP_BH = :b"))
                    .bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q))).bind(QStringLiteral("t"), qint64(v.total.unitsAt(M)))
                    .bind(QStringLiteral("p"), qint64(v.price().unitsAt(Q))).bind(QStringLiteral("s"), k.scid)
                    .bind(QStringLiteral("c"), k.ccid).bind(QStringLiteral("b"), k.batch).exec();
        }
    }

    void comparePools(bool repair)
    {
        QHash<QString, StockValue> stored;
        BoundQuery q(m_c, QStringLiteral("SELECT scid, qty, total FROM sckgoods_cb"));
        q.exec();
        while (q.next())
            stored[q.value(0).toString()].add(qty(q.value(1)), money(q.value(2)));
        QSet<QString> keys;
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            keys.insert(it.key());
        for (auto it = m_book.pools.constBegin(); it != m_book.pools.constEnd(); ++it)
            keys.insert(it.key());
        for (const QString& k : keys) {
            const StockValue s = stored.value(k);
            const CostPool v = m_book.pools.value(k);
            if (s.qty == v.value.qty && s.total == v.value.total)
                continue;
            differ("sckgoods_cb", k, s.qty.toString() + u'/' + s.total.toString(), v.value.qty.toString() + u'/' + v.value.total.toString());
            if (repair)
                BoundQuery(m_c, QStringLiteral("UPDATE sckgoods_cb SET qty = :q, total = :t, last_avg = :a WHERE scid = :s"))
                    .bind(QStringLiteral("q"), qint64(v.value.qty.unitsAt(Q))).bind(QStringLiteral("t"), qint64(v.value.total.unitsAt(M)))
                    .bind(QStringLiteral("a"), qint64(v.lastAvg.unitsAt(Q))).bind(QStringLiteral("s"), k).exec();
        }
    }

    Connection& m_c;
    DataPacket m_rows;
    StockBook m_book;
    QMap<MoveKey, StockMove> m_moves;
    QHash<qint64, Decimal> m_rowCost, m_rowUnit, m_storedRowCost;
    QHash<qint64, QList<qint64>> m_billRows;
    QHash<qint64, QList<StockMove>> m_billMoves;
};

} // namespace

DataPacket checkStock(Connection& c, bool repair)
{
    return Checker(c).run(repair);
}

} // namespace ledra::db
