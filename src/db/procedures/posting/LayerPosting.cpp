#include "db/procedures/posting/LayerPosting.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/posting/RowGroups.h"
#include "db/procedures/posting/StoredUnits.h"

#include <QtCore/QSet>

#include <algorithm>

namespace ledra::db {
namespace {

using namespace stored;

// The goods last: a read of a goods' pool with its layers takes the goods
// once for both.
const QString kLayerColumns = QStringLiteral("ID, ccid, dcid, KC_SP_BH, KC_SC_RQ, price, qty, total, scid");

// Read without a QVariant per cell: a bill reads some ten layers a goods.
// The layer's columns (kLayerColumns) start at column `at`; scid is the
// layer's goods, read by the caller.
Layer readLayer(const SqlQuery& q, int at, const QString& scid)
{
    Layer l;
    l.id = q.integer(at);
    l.scid = scid;
    l.ccid = q.text(at + 1);
    l.dcid = q.text(at + 2);
    l.batch = q.text(at + 3);
    l.expiry = q.text(at + 4);
    l.price = Decimal(q.integer(at + 5), Q);
    l.value.qty = Decimal(q.integer(at + 6), Q);
    l.value.total = Decimal(q.integer(at + 7), M);
    return l;
}

Layer readLayer(const SqlQuery& q)
{
    return readLayer(q, 0, q.text(8));
}

} // namespace

QList<qint64> LayerPosting::inLayersOfRow(qint64 rowId, const QString& store)
{
    // By the row's bill: the moves' index by bill serves the rows too.
    BoundQuery q(m_c,
                 QStringLiteral(
                     "SELECT Orderid, ccid FROM kc_mx WHERE dcode = (SELECT dcode FROM dly WHERE dj_jlid = :r) AND dj_jlid = :r2 "
                     "AND Qty > 0 ORDER BY mx_id"));
    q.bind(QStringLiteral("r"), rowId).bind(QStringLiteral("r2"), rowId).exec();
    QList<qint64> out;
    while (q.next())
        if (store.isEmpty() || q.value(1).toString() == store)
            out.append(q.value(0).toLongLong());
    return out;
}

int LayerPosting::prepare(const GoodsFamily& f, const QList<BillRow>& rows, const QList<int>& goodsIndex, const QList<BillSerial>& lines,
                          QList<CostRow>& costRows)
{
    using Moves = GoodsFamily::Moves;
    QList<bool> lineUsed(lines.size(), false);
    for (int k = 0; k < costRows.size(); ++k) {
        CostRow& c = costRows[k];
        const BillRow& r = rows[goodsIndex[k]];
        c.batch = c.batchRequired ? r.spPh : QString(); // batchRequired: costRowsOf
        c.expiry = c.batchRequired ? r.scRq : QString();
        c.partner = r.dcid;
        // The batch lines of the row: same goods, store and grid, until they
        // make up its quantity.
        Decimal got(0, Q);
        for (int j = 0; j < lines.size() && got < c.qty; ++j) {
            const BillSerial& l = lines[j];
            if (lineUsed[j] || !l.xlhNo.isEmpty() || l.scid != r.scid || (!l.ccid.isEmpty() && l.ccid != r.ccid) || l.usedType != r.usedType
                || l.qty.isZero())
                continue;
            lineUsed[j] = true;
            c.lines.append({c.batchRequired ? l.spPh : QString(), c.batchRequired ? l.scRq : QString(), l.qty.abs()});
            got += l.qty.abs();
        }
        if (!c.lines.isEmpty() && got != c.qty) {
            return layercode::kLayerShort;
        }
        const qint64 target = r.originalRow > 0 ? r.originalRow : r.sourceRow;
        if (f.moves == Moves::Fee && target > 0)
            c.namedLayers = inLayersOfRow(target);
        else if ((f.moves == Moves::Settle || f.moves == Moves::PositionValue) && r.sourceRow > 0)
            c.namedLayers = inLayersOfRow(r.sourceRow, QString::fromLatin1(f.virtualStore));
        else if (f.moves == Moves::Out && r.sourceRow > 0)
            c.namedLayers = inLayersOfRow(r.sourceRow, r.ccid);
        if (f.moves == Moves::Fee)
            c.valueChange = r.total.abs();
    }
    return 0;
}

LayerBook LayerPosting::load(QStringList goods, const QStringList& stores, const QList<qint64>& layerIds, KeptStock* kept)
{
    goods = distinctSorted(goods);
    const QStringList wantedStores = distinctSorted(stores);
    LayerBook book;
    book.mode = m_mode;
    QStringList unknown = goods; // the goods read here
    if (kept) {
        unknown.clear();
        for (const QString& scid : std::as_const(goods)) {
            const auto pool = kept->layerPools.constFind(scid);
            const bool whole = pool != kept->layerPools.constEnd()
                && std::all_of(wantedStores.begin(), wantedStores.end(), [&](const QString& ccid) {
                                   return kept->layersInStore.contains({scid, ccid});
                               });
            if (!whole) {
                unknown.append(scid);
                continue;
            }
            m_store.notePool(scid, pool->first);
            book.pools.insert(scid, pool->second);
            for (const QString& ccid : wantedStores)
                book.layers += kept->layersInStore.value({scid, ccid});
        }
    }
    const LayerBook known = book;
    if (!unknown.isEmpty() && !loadPoolsWithLayers(unknown, wantedStores, book)) {
        book = known;
        // The goods' pool rows first, in the one lock order of every posting.
        const StockBook pools = m_store.lockAndLoad(unknown, {});
        for (auto it = pools.pools.constBegin(); it != pools.pools.constEnd(); ++it)
            book.pools.insert(it.key(), it->value);
        // The layers with stock of the goods in the stores the bill moves (a
        // goods keeps layers in every store; the costing looks at its rows' own).
        static const KeyListQuery layersOfGoods(QStringLiteral("SELECT %1 FROM sckgoods WHERE scid IN (%2) AND ccid IN (%3) AND qty <> 0")
                                                    .arg(kLayerColumns, QStringLiteral("%1"), QStringLiteral("%2")),
                                                2);
        layersOfGoods.run(
            m_c, {unknown, wantedStores}, [](BoundQuery&) {}, [&](const SqlQuery& q) { book.layers.append(readLayer(q)); });
    }
    if (kept && !unknown.isEmpty()) {
        // What was read of the other goods is kept as read: every layer with stock of the goods in the stores.
        const QSet<QString> read(unknown.begin(), unknown.end());
        for (const QString& scid : std::as_const(unknown)) {
            kept->layerPools.insert(scid, {m_store.poolId(scid), book.pools.value(scid)});
            for (const QString& ccid : wantedStores)
                kept->layersInStore.insert({scid, ccid}, {});
        }
        for (const Layer& l : std::as_const(book.layers))
            if (read.contains(l.scid))
                kept->layersInStore[{l.scid, l.ccid}].append(l);
    }
    // The named layers that are empty now (a fee or settlement names them).
    QSet<qint64> loaded;
    for (const Layer& l : book.layers)
        loaded.insert(l.id);
    QStringList named;
    for (const qint64 id : layerIds)
        if (id > 0 && !loaded.contains(id))
            named.append(QString::number(id));
    static const KeyListQuery
        layersById(QStringLiteral("SELECT %1 FROM sckgoods WHERE ID IN (%2)").arg(kLayerColumns, QStringLiteral("%1")), 1);
    layersById.run(
        m_c, {distinctSorted(named)}, [](BoundQuery&) {},
        [&](const SqlQuery& q) {
            if (!loaded.contains(q.integer(0))) {
                loaded.insert(q.integer(0));
                book.layers.append(readLayer(q));
            }
        });
    std::sort(book.layers.begin(), book.layers.end(), [](const Layer& a, const Layer& b) { return a.id < b.id; });
    return book;
}

bool LayerPosting::loadPoolsWithLayers(const QStringList& goods, const QStringList& stores, LayerBook& book)
{
    // Only where the transaction holds the whole file (SQLite): with row
    // locks the pools are locked in their one order before anything else.
    if (!m_c.rowLockClause().isEmpty() || stores.isEmpty())
        return false;
    // Each goods' pool with its layers with stock in the stores, one run for
    // every (goods, store) pair of the bill (the pool repeated for a second
    // store); load() gives both lists sorted and distinct.
    const qsizetype pairs = goods.size() * stores.size();
    auto take = [&](const QString& scid, const SqlQuery& q, int at) {
        if (!book.pools.contains(scid)) {
            m_store.notePool(scid, q.integer(at));
            book.pools.insert(scid, StockValue{Decimal(q.integer(at + 1), Q), Decimal(q.integer(at + 2), M)});
        }
        if (q.integer(at + 3) > 0)
            book.layers.append(readLayer(q, at + 3, scid));
    };
    if (NumberedKeysQuery::fits(m_c, pairs)) {
        static const NumberedKeysQuery few(
            QStringLiteral("WITH v(n, s, c) AS (VALUES %1) SELECT v.n, p.ID, p.qty, p.total, l.ID, l.ccid, l.dcid, l.KC_SP_BH, "
                           "l.KC_SC_RQ, l.price, l.qty, l.total FROM v CROSS JOIN sckgoods_cb p LEFT JOIN sckgoods l ON l.scid = p.scid "
                           "AND l.ccid = v.c AND l.qty <> 0 WHERE p.scid = v.s"),
            2);
        // Pair k is goods k / stores, store k % stores.
        const qsizetype n = stores.size();
        few.run(
            m_c, pairs, [&](qsizetype k, int part) -> const QString& { return part == 0 ? goods[k / n] : stores[k % n]; },
            [&](qsizetype k, const SqlQuery& q) { take(goods[k / n], q, 1); });
    } else {
        static const KeyListQuery poolsWithLayers(
            QStringLiteral("SELECT p.scid, p.ID, p.qty, p.total, l.ID, l.ccid, l.dcid, l.KC_SP_BH, l.KC_SC_RQ, l.price, l.qty, l.total "
                           "FROM sckgoods_cb p LEFT JOIN sckgoods l ON l.scid = p.scid AND l.ccid IN (%2) AND l.qty <> 0 "
                           "WHERE p.scid IN (%1)"),
            2);
        poolsWithLayers.run(
            m_c, {goods, stores}, [](BoundQuery&) {}, [&](const SqlQuery& q) { take(q.text(0), q, 1); });
    }
    // A goods posted for the first time has no pool yet: the locking read creates it.
    return std::all_of(goods.begin(), goods.end(), [&](const QString& scid) { return book.pools.contains(scid); });
}

void LayerPosting::save(const LayerBook& before, const LayerBook& after, QList<StockMove>& moves, KeptStock* kept,
                        const QStringList& stores)
{
    QList<const Layer*> created;
    KeyedUpdate changed(m_c, QStringLiteral("sckgoods"), QStringLiteral("ID"), 3, QStringLiteral("qty = v.c1, total = v.c2, price = v.c3"));
    for (const Layer& l : after.layers) {
        if (l.id < 0) {
            created.append(&l);
            continue;
        }
        const int k = before.indexOf(l.id);
        if (k >= 0 && before.layers[k].value.qty == l.value.qty && before.layers[k].value.total == l.value.total)
            continue;
        changed.add(l.id, {l.value.qty.unitsAt(Q), l.value.total.unitsAt(M), l.price.unitsAt(Q)});
    }
    changed.flush();
    static const KeyedInsert insert(QStringLiteral("sckgoods"),
                                    QStringLiteral("scid, ccid, dcid, qty, price, total, KC_SP_BH, KC_SC_RQ").split(QStringLiteral(", ")),
                                    QStringLiteral("ID"));
    const QList<qint64> ids = insert.run(m_c, created.size(), [&](RowBinder& b, qsizetype i) {
        const Layer& l = *created[i];
        b << l.scid << l.ccid << l.dcid << l.value.qty.unitsAt(Q) << l.price.unitsAt(Q) << l.value.total.unitsAt(M) << l.batch << l.expiry;
    });
    QHash<qint64, qint64> realId;
    for (qsizetype i = 0; i < created.size(); ++i) {
        if (ids[i] <= 0)
            throw DbError(QStringLiteral("商品 %1 在仓库 %2 的库存批次不能建立。").arg(created[i]->scid, created[i]->ccid));
        realId.insert(created[i]->id, ids[i]);
    }
    for (StockMove& m : moves)
        if (m.layer < 0)
            m.layer = realId.value(m.layer);
    // The pools by the ids their lock gave; last_avg only moves while stock is left.
    KeyedUpdate pools(m_c, QStringLiteral("sckgoods_cb"), QStringLiteral("ID"), 3,
                      QStringLiteral("qty = v.c1, total = v.c2, last_avg = CASE WHEN v.c1 > 0 THEN v.c3 ELSE sckgoods_cb.last_avg END"));
    for (auto it = after.pools.constBegin(); it != after.pools.constEnd(); ++it) {
        const StockValue was = before.pools.value(it.key());
        if (was.qty == it->qty && was.total == it->total)
            continue;
        pools.add(m_store.poolId(it.key()), {it->qty.unitsAt(Q), it->total.unitsAt(M), it->price().unitsAt(Q)});
    }
    pools.flush();
    if (!kept)
        return;
    // The kept pools and layers hold what is stored now, at the stored scales:
    // the layers of the bill's goods in its stores that still hold stock.
    auto stored = [](const StockValue& v) { return StockValue{Decimal(v.qty.unitsAt(Q), Q), Decimal(v.total.unitsAt(M), M)}; };
    const QStringList wantedStores = distinctSorted(stores);
    for (auto it = after.pools.constBegin(); it != after.pools.constEnd(); ++it) {
        kept->layerPools.insert(it.key(), {m_store.poolId(it.key()), stored(*it)});
        for (const QString& ccid : wantedStores)
            kept->layersInStore.insert({it.key(), ccid}, {});
    }
    for (const Layer& l : after.layers) {
        const auto list = kept->layersInStore.find({l.scid, l.ccid});
        if (list == kept->layersInStore.end())
            continue;
        if (!after.pools.contains(l.scid) || !std::binary_search(wantedStores.begin(), wantedStores.end(), l.ccid)) {
            kept->layersInStore.erase(list); // a layer outside the bill's goods and stores: read again
            continue;
        }
        if (l.value.qty.isZero())
            continue;
        Layer s = l;
        if (s.id < 0)
            s.id = realId.value(l.id);
        s.price = Decimal(l.price.unitsAt(Q), Q);
        s.value = stored(l.value);
        list->append(s);
    }
    for (const QString& scid : after.pools.keys())
        for (const QString& ccid : wantedStores)
            if (const auto list = kept->layersInStore.find({scid, ccid}); list != kept->layersInStore.end())
                std::sort(list->begin(), list->end(), [](const Layer& a, const Layer& b) { return a.id < b.id; });
}

CostedBill LayerPosting::cost(const GoodsFamily& f, const QList<CostRow>& rows)
{
    QStringList goods, stores;
    QList<qint64> named;
    for (const CostRow& r : rows) {
        goods.append(r.scid);
        stores.append(r.ccid);
        if (!r.ccid2.isEmpty())
            stores.append(r.ccid2);
        named += r.namedLayers;
    }
    if (f.virtualStore)
        stores.append(QString::fromLatin1(f.virtualStore));
    // A layer the rows name may lie outside the goods and stores the kept stock holds.
    KeptStock* kept = named.isEmpty() ? m_store.keptLayers() : nullptr;
    if (!kept)
        m_store.forgetKeptStock();
    LayerBook book = load(goods, stores, named, kept);
    const LayerBook before = book;
    CostedBill costed = costLayerBill(f, rows, book);
    if (costed.code == costcode::kOk)
        save(before, book, costed.moves, kept, stores);
    return costed;
}

CostedBill LayerPosting::mirror(const QList<StockMove>& moves, int rowCount, int shortCode)
{
    QStringList goods;
    QList<qint64> ids;
    for (const StockMove& m : moves) {
        goods.append(m.scid);
        ids.append(m.layer);
    }
    m_store.forgetKeptStock();
    LayerBook book = load(goods, {}, ids); // the moves' own layers only
    const LayerBook before = book;
    CostedBill back = mirrorLayerMoves(moves, rowCount, book, shortCode);
    if (back.code == costcode::kOk)
        save(before, book, back.moves);
    return back;
}

void addSnapshotDeltas(Connection& c, qint64 dcode, int period, int jxcPeriod)
{
    for (int p = period; p < jxcPeriod; ++p) {
        BoundQuery layers(
            c,
            QStringLiteral(
                "INSERT INTO kc_qm (Period, scid, ccid, Orderid, dcid, Qty, cbTotal) "
                "SELECT :p, scid, ccid, Orderid, MAX(dcid), SUM(Qty), SUM(cbTotal) FROM kc_mx WHERE dcode = :d GROUP BY scid, ccid, Orderid "
                "ON CONFLICT (Period, scid, ccid, Orderid) DO UPDATE SET Qty = kc_qm.Qty + excluded.Qty, cbTotal = kc_qm.cbTotal + excluded.cbTotal"));
        layers.bind(QStringLiteral("p"), p).bind(QStringLiteral("d"), dcode).exec();
        BoundQuery pools(
            c,
            QStringLiteral(
                "INSERT INTO kc_cb_qm (Period, scid, Qty, cbTotal) "
                "SELECT :p, scid, SUM(Qty), SUM(cbTotal) FROM kc_mx WHERE dcode = :d "
                "AND ccid NOT IN ('9999900001', '9999900002', '9999900003') GROUP BY scid "
                "ON CONFLICT (Period, scid) DO UPDATE SET Qty = kc_cb_qm.Qty + excluded.Qty, cbTotal = kc_cb_qm.cbTotal + excluded.cbTotal"));
        pools.bind(QStringLiteral("p"), p).bind(QStringLiteral("d"), dcode).exec();
        BoundQuery partners(
            c,
            QStringLiteral(
                "INSERT INTO wl_qm (Period, dcid, Side, Amount) SELECT :p, dcid, Side, SUM(Amount) FROM wl_mx WHERE dcode = :d GROUP BY dcid, Side "
                "ON CONFLICT (Period, dcid, Side) DO UPDATE SET Amount = wl_qm.Amount + excluded.Amount"));
        partners.bind(QStringLiteral("p"), p).bind(QStringLiteral("d"), dcode).exec();
        BoundQuery employees(
            c,
            QStringLiteral("INSERT INTO wl_qm_zy (Period, zcid, dcid, Side, Amount) SELECT :p, zcid, dcid, Side, SUM(Amount) FROM wl_mx "
                           "WHERE dcode = :d AND Side IN ('R', 'P') AND Kind <> 'O' AND zcid <> '' GROUP BY zcid, dcid, Side "
                           "ON CONFLICT (Period, zcid, dcid, Side) DO UPDATE SET Amount = wl_qm_zy.Amount + excluded.Amount"));
        employees.bind(QStringLiteral("p"), p).bind(QStringLiteral("d"), dcode).exec();
        BoundQuery employeeTotals(
            c,
            QStringLiteral("INSERT INTO wl_qm_zy (Period, zcid, dcid, Side, Amount) SELECT :p, zcid, '*', Side, SUM(Amount) FROM wl_mx "
                           "WHERE dcode = :d AND Side IN ('R', 'P') AND Kind <> 'O' AND zcid <> '' GROUP BY zcid, Side "
                           "ON CONFLICT (Period, zcid, dcid, Side) DO UPDATE SET Amount = wl_qm_zy.Amount + excluded.Amount"));
        employeeTotals.bind(QStringLiteral("p"), p).bind(QStringLiteral("d"), dcode).exec();
        BoundQuery physical(
            c,
            QStringLiteral(
                "INSERT INTO sw_qm (Period, scid, ccid, swkcid, Qty) SELECT :p, scid, ccid, swkcid, SUM(Qty) FROM sw_mx WHERE dcode = :d "
                "GROUP BY scid, ccid, swkcid "
                "ON CONFLICT (Period, scid, ccid, swkcid) DO UPDATE SET Qty = sw_qm.Qty + excluded.Qty"));
        physical.bind(QStringLiteral("p"), p).bind(QStringLiteral("d"), dcode).exec();
    }
    // What the bill raised or lowered and its own moves belong to its own period alone.
    if (period < jxcPeriod) {
        addPartnerPeriodMoves(c, period, dcode);
        addStockPeriodMoves(c, period, dcode);
    }
}

} // namespace ledra::db
