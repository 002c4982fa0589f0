#include "db/procedures/posting/StockRebuild.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BillReplay.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/LayerCheck.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

namespace ledra::db {
namespace {

using namespace stored;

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
        const PostingSettings s = PostingStore(m_c).settings();
        checkPhysicalStock(m_c, repair, m_rows);
        if (s.costMode != 0) {
            checkLayers(m_c, repair, m_rows);
            return m_rows;
        }
        m_book.negativeStock = s.negativeStock;
        loadOpeningStock(m_c, m_book, {});
        m_replay.run(0, [&](const ReplayBill& bill, int code, const QString&, const QString&) {
            differ("sd_lead", QString::number(bill.dcode), code == 0 ? QStringLiteral("billstyle %1").arg(bill.billstyle) : QStringLiteral("posted"),
                   code == 0 ? QStringLiteral("not replayable") : QStringLiteral("replay refused %1").arg(code));
            return true;
        });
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

    void compareMoves(bool repair)
    {
        QMap<MoveKey, std::pair<Decimal, Decimal>> stored;
        BoundQuery q(m_c, QStringLiteral("SELECT dcode, LineNo, Qty, cbTotal FROM kc_mx"));
        q.exec();
        while (q.next())
            stored.insert({q.value(0).toLongLong(), q.value(1).toInt()}, {qty(q.value(2)), money(q.value(3))});
        for (auto it = m_replay.moves.constBegin(); it != m_replay.moves.constEnd(); ++it) {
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
        for (auto it = m_replay.rowCost.constBegin(); it != m_replay.rowCost.constEnd(); ++it) {
            const Decimal stored = m_replay.storedRowCost.value(it.key());
            if (stored == *it)
                continue;
            differ("dly", QStringLiteral("dj_jlid %1").arg(it.key()), stored.toString(), it->toString());
            if (repair)
                BoundQuery(m_c, QStringLiteral("UPDATE dly SET cbtotal = :t, cbprice = :p WHERE dj_jlid = :id"))
                    .bind(QStringLiteral("t"), qint64(it->unitsAt(M))).bind(QStringLiteral("p"), qint64(m_replay.rowUnit.value(it.key()).unitsAt(Q)))
                    .bind(QStringLiteral("id"), it.key()).exec();
        }
    }

    // Every warehouse row and partner's position against the replayed book.
    void compareWarehouses(bool repair)
    {
        QHash<PositionKey, StockValue> stored;
        BoundQuery q(m_c, QStringLiteral("SELECT scid, ccid, KC_SP_BH, qty, total, dcid FROM sckgoods"));
        q.exec();
        while (q.next())
            stored[{q.value(0).toString(), q.value(1).toString(), q.value(5).toString(), q.value(2).toString()}].add(qty(q.value(3)), money(q.value(4)));
        QHash<PositionKey, StockValue> computed = m_book.positions;
        for (auto it = m_book.warehouses.constBegin(); it != m_book.warehouses.constEnd(); ++it)
            computed.insert({it.key().scid, it.key().ccid, QString(), it.key().batch}, *it);
        QSet<PositionKey> keys;
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
            keys.insert(it.key());
        for (auto it = computed.constBegin(); it != computed.constEnd(); ++it)
            keys.insert(it.key());
        for (const PositionKey& k : keys) {
            const StockValue s = stored.value(k);
            const StockValue v = computed.value(k);
            if (s.qty == v.qty && s.total == v.total)
                continue;
            differ("sckgoods", k.scid + u'/' + k.ccid + (k.dcid.isEmpty() ? QString() : u'/' + k.dcid) + (k.batch.isEmpty() ? QString() : u'/' + k.batch),
                   s.qty.toString() + u'/' + s.total.toString(), v.qty.toString() + u'/' + v.total.toString());
            if (repair)
                BoundQuery(m_c, QStringLiteral("UPDATE sckgoods SET qty = :q, total = :t, price = :p WHERE scid = :s AND ccid = :c "
                                             "AND dcid = :d AND KC_SP_BH = :b"))
                    .bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q))).bind(QStringLiteral("t"), qint64(v.total.unitsAt(M)))
                    .bind(QStringLiteral("p"), qint64(v.price().unitsAt(Q))).bind(QStringLiteral("s"), k.scid)
                    .bind(QStringLiteral("c"), k.ccid).bind(QStringLiteral("d"), k.dcid).bind(QStringLiteral("b"), k.batch).exec();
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
    BillReplay m_replay{m_c, m_book};
};

} // namespace

DataPacket checkStock(Connection& c, bool repair)
{
    return Checker(c).run(repair);
}

} // namespace ledra::db
