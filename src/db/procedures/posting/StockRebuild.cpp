/*
 * Replays the posted bills into a fresh stock book and compares the results with the stored
 * tables, listing each mismatch as text and, on request, overwriting the stored figures. A single
 * checker lives for one call: the opening stock fills the book, the replay moves it on while
 * collecting moves and row costs, and four comparisons then read what the replay left behind. That
 * path serves the moving average; under cost layers the work goes to the layer functions instead.
 * Every comparison shares the same difference packet, so its rows appear in the order the checks
 * run.
 */
#include "db/procedures/posting/StockRebuild.h"

#include "db/engine/Connection.h"
#include "db/procedures/posting/BillReplay.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/GoodsFamilies.h"
#include "db/procedures/posting/LayerCheck.h"
#include "db/procedures/posting/PostedBills.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/StoredUnits.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>
#include <QtCore/QMap>

#include <algorithm>
#include <tuple>
#include <vector>

namespace ledra::db {
namespace {

using namespace stored;

// Holds the state of one check. The book and the replay start out empty and are filled by run(),
// so an instance serves a single run; a second one would replay onto the balances of the first.
class Checker {
public:
    Checker(Connection& c, PostedBills& posted, DataPacket& rows)
        : m_c(c)
        , m_posted(posted)
        , m_rows(rows)
    {
    }

    // Must load the opening stock before the replay, and replay before comparing: the comparisons
    // take the final state of m_book and m_replay as the computed side. With repair they also
    // write, one statement per differing value.
    void run(bool repair)
    {
        const PostingSettings s = PostingStore(m_c).settings();
        // The physical stock is checked under both kinds of costing, so this comes before the
        // branch on the cost mode.
        checkPhysicalStock(m_c, repair, m_rows);
        // Any cost mode but 0 works with layers. The layers are checked first, then the bills are
        // replayed for that mode, and the moving-average book of this class stays unused.
        if (s.costMode != 0) {
            checkLayers(m_c, repair, m_rows);
            replayLayers(m_c, s.costMode, m_posted, m_rows);
            return;
        }
        // Set before anything is loaded or replayed, so that the whole replay runs under the
        // configured rule for negative stock.
        m_book.negativeStock = s.negativeStock;
        loadOpeningStock(m_c, m_book, {});
        // The callback turns a bill the replay reports into a difference row. Code 0 stands for a
        // bill that cannot be replayed, shown with its billstyle; any other code is the refusal
        // itself, as in "replay refused 3". It returns true in both cases.
        m_replay.run(m_posted, [&](const ReplayBill& bill, int code, const QString&, const QString&) {
            differ("sd_lead", QString::number(bill.dcode),
                   code == 0 ? QStringLiteral("billstyle %1").arg(bill.billstyle) : QStringLiteral("posted"),
                   code == 0 ? QStringLiteral("not replayable") : QStringLiteral("replay refused %1").arg(code));
            return true;
        });
        compareMoves(repair);
        compareRows(repair);
        compareWarehouses(repair);
        comparePools(repair);
    }

private:
    // Adds a row in the column order of balanceDifferences(). The values come in as text because
    // some hold a pair, such as "5/12.5" for quantity and total, and others a word such as "none".
    void differ(const char* table, const QString& key, const QString& stored, const QString& computed)
    {
        m_rows.appendRow({QString::fromLatin1(table), key, stored, computed});
    }

    // The stored moves and the replayed ones, both in (dcode, LineNo) order,
    // compared in one walk.
    void compareMoves(bool repair)
    {
        struct Stored {
            MoveKey key;
            qint64 qty, cost;
            bool matched;
        };
        // Two vectors: the first takes the rows as read with their mx_id, the second keeps one row
        // per key, in key order, for the walk below.
        std::vector<Stored> stored;
        std::vector<std::pair<qint64, Stored>> read; // with mx_id
        BoundQuery q(m_c, QStringLiteral("SELECT dcode, LineNo, Qty, cbTotal, mx_id FROM kc_mx"));
        q.exec();
        read.reserve(std::size_t(m_replay.moves.size()));
        while (q.next())
            read.push_back({q.integer(4), {{q.integer(0), int(q.integer(1))}, q.integer(2), q.integer(3), false}});
        // Sorts by key and, within a key, by mx_id, so that of two rows with the same dcode and
        // LineNo the one with the higher mx_id comes last. The removal of duplicates below depends
        // on that order.
        std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
            return a.second.key < b.second.key || (!(b.second.key < a.second.key) && a.first < b.first);
        });
        stored.reserve(read.size());
        for (const auto& [id, m] : read) {
            // The input is sorted, so "not smaller" can only mean an equal key. With mx_id 3 and 9
            // on one key, 3 is pushed first, then popped when 9 arrives.
            if (!stored.empty() && !(stored.back().key < m.key))
                stored.pop_back(); // a key twice: the last stands, as for the replay
            stored.push_back(m);
        }
        auto s = stored.begin();
        auto keyText = [](const MoveKey& k) { return QStringLiteral("dcode %1 line %2").arg(k.dcode).arg(k.line); };
        // The replayed moves lead the walk and s only ever moves forward, so each side is passed
        // once. Stored moves skipped on the way keep matched = false and are reported after the
        // loop.
        for (auto it = m_replay.moves.constBegin(); it != m_replay.moves.constEnd(); ++it) {
            while (s != stored.end() && s->key < it.key())
                ++s;
            // No stored row has this key: s stands at the end or already at a later key. The row
            // is not consumed, as a later replayed move may still match it.
            if (s == stored.end() || it.key() < s->key) {
                differ("kc_mx", keyText(it.key()), QStringLiteral("none"), it->cost.toString());
                continue;
            }
            s->matched = true;
            // The columns hold scaled integers, so they become decimals before the comparison: a
            // cbTotal of 125000 at four decimals is 12.5.
            const Decimal sq(s->qty, Q), sc(s->cost, M);
            if (sq != it->qty || sc != it->cost) {
                differ("kc_mx", keyText(it.key()), sq.toString() + u'/' + sc.toString(), it->qty.toString() + u'/' + it->cost.toString());
                if (repair)
                    BoundQuery(m_c, QStringLiteral("UPDATE kc_mx SET Qty = :q, cbTotal = :t WHERE dcode = :d AND LineNo = :l"))
                        .bind(QStringLiteral("q"), qint64(it->qty.unitsAt(Q)))
                        .bind(QStringLiteral("t"), qint64(it->cost.unitsAt(M)))
                        .bind(QStringLiteral("d"), it.key().dcode)
                        .bind(QStringLiteral("l"), it.key().line)
                        .exec();
            }
        }
        // What is left unmatched are stored moves the replay did not produce. They are listed with
        // their cost and stay in the table, also with repair.
        for (const Stored& m : stored)
            if (!m.matched)
                differ("kc_mx", keyText(m.key), Decimal(m.cost, M).toString(), QStringLiteral("none"));
    }

    void compareRows(bool repair)
    {
        // Walks only the rows the replay gave a cost; a posted row without one is not compared.
        for (auto it = m_replay.rowCost.constBegin(); it != m_replay.rowCost.constEnd(); ++it) {
            const Decimal stored = m_replay.storedRowCost.value(it.key());
            if (stored == *it)
                continue;
            differ("dly", QStringLiteral("dj_jlid %1").arg(it.key()), stored.toString(), it->toString());
            if (!repair)
                continue;
            // The loaded bills must follow the table, because later checks read the cost from
            // `posted` and not from dly. A row that is not among the loaded bills is updated in
            // the table alone.
            if (PostedBillRow* row = m_posted.findRow(it.key()))
                row->cbTotal = Decimal(it->unitsAt(M), M); // as the row now stores it
            // Total and unit price are written together but at different scales: cbtotal in money
            // units of four decimals, cbprice in units of eight.
            BoundQuery(m_c, QStringLiteral("UPDATE dly SET cbtotal = :t, cbprice = :p WHERE dj_jlid = :id"))
                .bind(QStringLiteral("t"), qint64(it->unitsAt(M)))
                .bind(QStringLiteral("p"), qint64(m_replay.rowUnit.value(it.key()).unitsAt(Q)))
                .bind(QStringLiteral("id"), it.key())
                .exec();
        }
    }

    // Every warehouse row and partner's position against the replayed book:
    // both sides sorted by key and walked together.
    void compareWarehouses(bool repair)
    {
        using Row = std::pair<PositionKey, StockValue>;
        // One ordering for both sides: goods, store, partner, batch. The walk below is right only
        // while both vectors are sorted by exactly this.
        auto tied = [](const PositionKey& k) { return std::tie(k.scid, k.ccid, k.dcid, k.batch); };
        auto byKey = [&](const Row& a, const Row& b) { return tied(a.first) < tied(b.first); };
        std::vector<Row> stored;
        BoundQuery q(m_c, QStringLiteral("SELECT scid, ccid, KC_SP_BH, qty, total, dcid FROM sckgoods"));
        q.exec();
        stored.reserve(std::size_t(m_book.positions.size() + m_book.warehouses.size()));
        // The columns are not selected in key order: dcid is the last one read, but goes third
        // into the key, before the batch.
        while (q.next())
            stored.emplace_back(PositionKey{q.text(0), q.text(1), q.text(5), q.text(2)},
                                StockValue{Decimal(q.integer(3), Q), Decimal(q.integer(4), M)});
        std::sort(stored.begin(), stored.end(), byKey);
        // Rows of one key (several expiry dates) count together.
        std::vector<Row> storedRows;
        // Equal keys are neighbours after the sort, so looking at the last collected row is enough
        // to merge them. Two rows of 3 and 2 pieces become one of 5.
        for (Row& r : stored) {
            if (!storedRows.empty() && storedRows.back().first == r.first)
                storedRows.back().second.add(r.second.qty, r.second.total);
            else
                storedRows.push_back(std::move(r));
        }
        std::vector<Row> computed;
        computed.reserve(std::size_t(m_book.positions.size() + m_book.warehouses.size()));
        for (auto it = m_book.positions.constBegin(); it != m_book.positions.constEnd(); ++it)
            computed.emplace_back(it.key(), *it);
        // A warehouse key has no partner, so it gets an empty dcid and falls together with a
        // position whose partner is empty.
        for (auto it = m_book.warehouses.constBegin(); it != m_book.warehouses.constEnd(); ++it)
            computed.emplace_back(PositionKey{it.key().scid, it.key().ccid, QString(), it.key().batch}, *it);
        // A key twice: the warehouse row (added last) stands.
        std::stable_sort(computed.begin(), computed.end(), byKey);
        // std::unique keeps the first of equal neighbours; run over reverse iterators it keeps the
        // last. For A1, A2, B it sees B, A2, A1 and keeps B and A2 at the back of the vector, so
        // kept.base() points at A2 and the erase drops everything before it. The stable sort is
        // what keeps A2, the warehouse row, behind A1.
        const auto kept = std::unique(computed.rbegin(), computed.rend(), [](const Row& a, const Row& b) { return a.first == b.first; });
        computed.erase(computed.begin(), kept.base());
        const StockValue none;
        auto s = storedRows.cbegin();
        auto v = computed.cbegin();
        while (s != storedRows.cend() || v != computed.cend()) {
            // True when the stored key is not greater than the computed one; the next line asks
            // the same the other way round. Equal keys set both, so at least one side advances in
            // every round. With stored A, C and computed B, C the rounds are A against nothing,
            // nothing against B, then C against C.
            const bool takeStored = v == computed.cend() || (s != storedRows.cend() && !byKey(*v, *s));
            const bool takeComputed = s == storedRows.cend() || (v != computed.cend() && !byKey(*s, *v));
            const PositionKey& k = takeStored ? s->first : v->first;
            compareWarehouse(k, takeStored ? s->second : none, takeComputed ? v->second : none, repair);
            if (takeStored)
                ++s;
            if (takeComputed)
                ++v;
        }
    }

    void compareWarehouse(const PositionKey& k, const StockValue& s, const StockValue& v, bool repair)
    {
        // Quantity and total decide; the price is neither read nor compared, but is derived again
        // from the computed value when a repair writes the row.
        if (s.qty == v.qty && s.total == v.total)
            return;
        // Partner and batch are added to the key text only when they are set, so a plain warehouse
        // row reads goods/store.
        differ("sckgoods",
               k.scid + u'/' + k.ccid + (k.dcid.isEmpty() ? QString() : u'/' + k.dcid) + (k.batch.isEmpty() ? QString() : u'/' + k.batch),
               s.qty.toString() + u'/' + s.total.toString(), v.qty.toString() + u'/' + v.total.toString());
        if (repair)
            BoundQuery(m_c,
                       QStringLiteral("UPDATE sckgoods SET qty = :q, total = :t, price = :p WHERE scid = :s AND ccid = :c "
                                      "AND dcid = :d AND KC_SP_BH = :b"))
                .bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q)))
                .bind(QStringLiteral("t"), qint64(v.total.unitsAt(M)))
                .bind(QStringLiteral("p"), qint64(v.price().unitsAt(Q)))
                .bind(QStringLiteral("s"), k.scid)
                .bind(QStringLiteral("c"), k.ccid)
                .bind(QStringLiteral("d"), k.dcid)
                .bind(QStringLiteral("b"), k.batch)
                .exec();
    }

    void comparePools(bool repair)
    {
        // Adds up rows of the same goods, in case the table holds more than one.
        QHash<QString, StockValue> stored;
        BoundQuery q(m_c, QStringLiteral("SELECT scid, qty, total FROM sckgoods_cb"));
        q.exec();
        while (q.next())
            stored[q.value(0).toString()].add(qty(q.value(1)), money(q.value(2)));
        // The union of both sides, so that a pool known to only one of them is compared too,
        // against a zero value. QSet has no fixed order, so the differences of the pools come in
        // no particular order.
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
            differ("sckgoods_cb", k, s.qty.toString() + u'/' + s.total.toString(),
                   v.value.qty.toString() + u'/' + v.value.total.toString());
            // last_avg is written along with the pool but is not among the compared values: a pool
            // that differs in last_avg alone is not listed.
            if (repair)
                BoundQuery(m_c, QStringLiteral("UPDATE sckgoods_cb SET qty = :q, total = :t, last_avg = :a WHERE scid = :s"))
                    .bind(QStringLiteral("q"), qint64(v.value.qty.unitsAt(Q)))
                    .bind(QStringLiteral("t"), qint64(v.value.total.unitsAt(M)))
                    .bind(QStringLiteral("a"), qint64(v.lastAvg.unitsAt(Q)))
                    .bind(QStringLiteral("s"), k)
                    .exec();
        }
    }

    Connection& m_c;
    PostedBills& m_posted;
    DataPacket& m_rows;
    // Must stay declared before m_replay, whose initialiser takes a reference to it; members are
    // constructed in the order of their declaration.
    StockBook m_book;
    BillReplay m_replay{m_c, m_book};
};

} // namespace

// An empty packet whose columns fit the rows differ() appends; changing the columns or their order
// means changing both.
DataPacket balanceDifferences()
{
    return DataPacket(
        {FieldInfo{QStringLiteral("TableName"), FieldType::String, 30}, FieldInfo{QStringLiteral("KeyText"), FieldType::String, 200},
         FieldInfo{QStringLiteral("Stored"), FieldType::String, 60}, FieldInfo{QStringLiteral("Computed"), FieldType::String, 60}});
}

// Builds a new checker for each call, so no balances carry over from an earlier check.
void checkStock(Connection& c, bool repair, PostedBills& posted, DataPacket& differences)
{
    Checker(c, posted, differences).run(repair);
}

} // namespace ledra::db
