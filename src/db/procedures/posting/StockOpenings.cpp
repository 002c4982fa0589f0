/*
 * Turns the entered openings into maintained stock and switches the books between their opening
 * and running states. openTheBooks is the entry: opening the book stock runs the checks and the
 * ledger step first, then openStock, which clears the old stock, merges the openings through
 * openingStockRows and writes stock rows, cost pools and a snapshot of the period before the
 * first. The entered tables are only read, so after the books are taken back the same openings can
 * be posted again. Physical stock has its own pair of modes and its own flag, factstocks.
 */
#include "db/procedures/posting/StockOpenings.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Openings.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/OpeningChecks.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/posting/PhysicalStockOpening.h"
#include "db/procedures/posting/StockCosting.h"
#include "db/procedures/posting/TradeOpenings.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>
#include <QtCore/QList>

#include <map>

namespace ledra::db {
namespace {

constexpr int Q = Decimal::kQuantityScale;
constexpr int M = Decimal::kMoneyScale;

// The stores that are positions of partners, outside the cost pool.
bool isVirtualStore(const QString& ccid)
{
    // A prefix test, so it covers 9999900001 to 9999900003, the stores the stock balance leaves
    // out, and any other code that begins the same way.
    return ccid.startsWith(QStringLiteral("99999000"));
}

bool hasBills(Connection& c, const char* condition)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE %1").arg(QLatin1StringView(condition)));
    return q.exec().next();
}

} // namespace

void resetStock(Connection& c)
{
    // Snapshots and moves go together with the stock rows; a kc_qm or kc_mx row left behind would
    // still be added into balances as of a date.
    for (const char* table : {"sckgoods", "sckgoods_cb", "kc_mx", "kc_qm", "kc_cb_qm", "kc_qm_bd", "xb_xlhno"})
        c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
}

namespace {

struct Opening {
    QString scid, ccid, dcid, batch, expiry;
    Decimal qty, total;
};

// The batch lines entered for a store's opening of a batch goods.
QHash<QString, QList<std::pair<QString, Decimal>>> batchLines(Connection& c)
{
    QHash<QString, QList<std::pair<QString, Decimal>>> out; // scid|ccid -> (batch, qty)
    // The order by ID fixes which line comes last, and splitOverBatches gives that line the
    // rounding remainder.
    BoundQuery q(c, QStringLiteral("SELECT scid, ccid, KC_SP_BH, Qty FROM qsckgoods_ph WHERE Qty <> 0 ORDER BY scid, ccid, ID"));
    q.exec();
    while (q.next())
        out[q.value(0).toString() + u'|' + q.value(1).toString()].append({q.value(2).toString(), Decimal(q.value(3).toLongLong(), Q)});
    return out;
}

// A store's opening without a batch split over its batch lines: each line
// takes its share of the amount (q x T / the larger of the store's and the
// lines' quantity, rounded once), the last line the rest when the lines
// cover the store's quantity; what they do not cover stays without a batch.
QList<Opening> splitOverBatches(const Opening& o, const QList<std::pair<QString, Decimal>>& lines)
{
    Decimal covered(0, Q);
    for (const auto& l : lines)
        covered += l.second;
    // The larger quantity as divisor keeps the shares within the store's amount. With 10 worth 100
    // and one line of 4, the line gets 40 and the remaining 6 keep 60. With lines of 8 and 12 the
    // base is 20, so they get 40 and 60.
    const Decimal base = covered > o.qty ? covered : o.qty;
    QList<Opening> out;
    Decimal given(0, M);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        Opening part = o;
        part.batch = lines[i].first;
        part.qty = lines[i].second;
        // Three lines of 1 over 3 worth 10 get 3.3333, 3.3333 and 3.3334, so the parts add up to
        // the opening. When the lines fall short, the last one is priced like the others and the
        // remainder goes to the row without a batch.
        const bool last = i + 1 == lines.size() && covered >= o.qty;
        part.total = last ? o.total - given : Decimal::mulDiv(o.total, lines[i].second, base, M);
        given += part.total;
        out.append(part);
    }
    if (o.qty > covered) {
        Opening rest = o;
        rest.qty = o.qty - covered;
        rest.total = o.total - given;
        out.append(rest);
    }
    return out;
}

} // namespace

QList<OpeningStockRow> openingStockRows(Connection& c, std::map<QString, CostPool>* pools)
{
    // Under cost layers each opening row is a layer; the moving average
    // keeps one row per goods, store and batch. Both keep the partners'
    // positions in the virtual stores (the goods with customers and
    // consignors), outside the pools.
    const int costMode = leadingInteger(readSysValue(c, QStringLiteral("usesamecostmode"), SysValueSide::Trade));
    const bool layers = costMode >= 1 && costMode <= 3;
    const QHash<QString, QList<std::pair<QString, Decimal>>> lines = batchLines(c);
    QList<Opening> rows;
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT o.scid, o.ccid, o.dcid, o.KC_SP_BH, o.KC_SC_RQ, o.Qty, o.Total, COALESCE(g.hz_pz, 0) FROM qsckgoods o "
                     "LEFT JOIN gtion g ON g.dataid = o.scid ORDER BY o.ID"));
    q.exec();
    while (q.next()) {
        const QString ccid = q.value(1).toString();
        const bool position = isVirtualStore(ccid);
        // A row of a real store that names a partner is not stock of that store and is left out;
        // only positions carry a dcid from here on.
        if (!position && !q.value(2).toString().isEmpty())
            continue;
        const bool batches = q.value(7).toInt() == 1; // kept apart only for batch goods
        // Without layers the expiry date is dropped, so openings that differ only in it merge into
        // one stock row.
        Opening o{q.value(0).toString(),
                  ccid,
                  position ? q.value(2).toString() : QString(),
                  batches ? q.value(3).toString() : QString(),
                  layers ? q.value(4).toString() : QString(),
                  Decimal(q.value(5).toLongLong(), Q),
                  Decimal(q.value(6).toLongLong(), M)};
        const auto split = lines.constFind(o.scid + u'|' + o.ccid);
        // Lines are keyed by goods and store alone, so an opening that already names its batch
        // must not be split again.
        if (batches && o.batch.isEmpty() && !position && split != lines.cend())
            rows.append(splitOverBatches(o, *split));
        else
            rows.append(o);
    }
    // One stock row per key, in the order of the openings.
    using Key = std::tuple<QString, QString, QString, QString, QString, qint64>;
    QList<OpeningStockRow> out;
    std::map<Key, qsizetype> indexOf;
    for (const Opening& o : rows) {
        // Under layers the unit cost belongs to the key: 2 worth 10 and 3 worth 15 both cost 5 and
        // merge into 5 worth 25, while 2 worth 12 stays a layer of its own. A zero quantity has no
        // unit cost and uses 0, which also avoids dividing by zero.
        const qint64 unit = layers && !o.qty.isZero() ? Decimal::mulDiv(o.total, Decimal::fromInt(1), o.qty, Q).unitsAt(Q) : 0;
        const Key key{o.scid, o.ccid, o.dcid, o.batch, o.expiry, unit};
        // out.size() is the index the new row will have once appended; for a known key emplace
        // changes nothing and returns the earlier index.
        auto [it, fresh] = indexOf.emplace(key, out.size());
        if (fresh)
            out.append({o.scid, o.ccid, o.dcid, o.batch, o.expiry, unit, Decimal(0, Q), Decimal(0, M)});
        out[it->second].qty += o.qty;
        out[it->second].total += o.total;
        // Pools are fed from the single openings, not the merged rows, so lastAvg follows them in
        // the order they were entered. A null pools skips this and only the rows are built.
        if (pools && o.dcid.isEmpty())
            (*pools)[o.scid].move(o.qty, o.total);
    }
    return out;
}

void openStock(Connection& c, int openPeriod)
{
    resetStock(c);
    std::map<QString, CostPool> pools; // one per goods over the real stores
    const QList<OpeningStockRow> stockRows = openingStockRows(c, &pools);
    // The openings count as the closing stock of the period before the first: opening in period 1
    // writes snapshot 0, to which later moves are added.
    const int snapshot = openPeriod - 1;
    BoundQuery ins(c,
                   QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total, KC_SP_BH, KC_SC_RQ) "
                                  "VALUES (:s, :c, :d, :q, :p, :t, :b, :e) RETURNING ID"));
    BoundQuery snap(c,
                    QStringLiteral(
                        "INSERT INTO kc_qm (Period, scid, ccid, Orderid, dcid, Qty, cbTotal) VALUES (:p, :s, :c, :o, :d, :q, :t)"));
    for (const OpeningStockRow& r : stockRows) {
        // StockValue derives the shown price; a row with zero or negative quantity is stored with
        // price 0 but keeps its total.
        StockValue v;
        v.add(r.qty, r.total);
        ins.bind(QStringLiteral("s"), r.scid)
            .bind(QStringLiteral("c"), r.ccid)
            .bind(QStringLiteral("d"), r.dcid)
            .bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q)))
            .bind(QStringLiteral("p"), qint64(v.price().unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(v.total.unitsAt(M)))
            .bind(QStringLiteral("b"), r.batch)
            .bind(QStringLiteral("e"), r.expiry)
            .exec();
        // The generated ID is read here because the snapshot row refers to its stock row by it, as
        // Orderid.
        ins.next();
        const qint64 id = ins.value(0).toLongLong();
        snap.bind(QStringLiteral("p"), snapshot)
            .bind(QStringLiteral("s"), r.scid)
            .bind(QStringLiteral("c"), r.ccid)
            .bind(QStringLiteral("o"), id)
            .bind(QStringLiteral("d"), r.dcid)
            .bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(v.total.unitsAt(M)))
            .exec();
    }
    // The pool row carries last_avg, the snapshot only quantity and cost.
    for (const auto& [scid, pool] : pools) {
        BoundQuery(c, QStringLiteral("INSERT INTO sckgoods_cb (scid, qty, total, last_avg) VALUES (:s, :q, :t, :a)"))
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("q"), qint64(pool.value.qty.unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(pool.value.total.unitsAt(M)))
            .bind(QStringLiteral("a"), qint64(pool.lastAvg.unitsAt(Q)))
            .exec();
        BoundQuery(c, QStringLiteral("INSERT INTO kc_cb_qm (Period, scid, Qty, cbTotal) VALUES (:p, :s, :q, :t)"))
            .bind(QStringLiteral("p"), snapshot)
            .bind(QStringLiteral("s"), scid)
            .bind(QStringLiteral("q"), qint64(pool.value.qty.unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(pool.value.total.unitsAt(M)))
            .exec();
    }
    c.execute(QStringLiteral("INSERT INTO xb_xlhno (scid, xlh_no, ccid) SELECT scid, xlh_no, ccid FROM qxb_xlhno ORDER BY ID"));
}

// Returns 0 when done, 2 when the books are open already, 3 when bills or the ledger forbid going
// back, -8170 when physical stock is started before the books are open, or the refusal code of a
// check.
int openTheBooks(Connection& c, int mode)
{
    auto value = [&](const char* name) { return readSysValue(c, QString::fromLatin1(name), SysValueSide::Trade).trimmed(); };
    auto set = [&](const char* name, const QString& v) { writeSysValue(c, QString::fromLatin1(name), v, SysValueSide::Trade); };
    switch (mode) {
    case 1: {
        if (value("iniover") == u"1")
            return 2;
        // Both steps that can refuse come before openStock, so a refusal leaves the existing stock
        // rows as they were.
        if (const int refusal = openingRefusal(c); refusal != 0)
            return refusal;
        if (const int ledgerStep = ledger::ledgerOpeningStep(c, 1); ledgerStep != 0)
            return ledgerStep;
        // A missing or smaller OpenPeriod counts as 1, which keeps the snapshot period at 0 or
        // above.
        const int open = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
        openStock(c, open);
        openPartnerSides(c);
        set("iniover", QStringLiteral("1"));
        set("period", QString::number(open));
        set("JxcPeriod", QString::number(open));
        set("EndState", QStringLiteral("out"));
        // Periods before the opening one are marked closed for stock; the opening period and later
        // ones are open.
        SqlQuery(c, QStringLiteral("UPDATE B_Month_jc SET if_jxc = CASE WHEN period < :p THEN 1 ELSE 0 END"))
            .bind(QStringLiteral("p"), open)
            .exec();
        // Bill styles 57 and 161 are available only under the moving average, mode 0; any other
        // mode marks them deleted.
        const bool movingAverage = leadingInteger(value("usesamecostmode")) == 0;
        SqlQuery(c, QStringLiteral("UPDATE Xb_billstyle SET Deled = :d WHERE billstyle IN (57, 161)"))
            .bind(QStringLiteral("d"), movingAverage ? 0 : 1)
            .exec();
        return 0;
    }
    case 0:
        // The bill test comes first, so the ledger step is not run at all while a bill exists.
        if (hasBills(c, "1 = 1") || ledger::ledgerOpeningStep(c, 0) != 0)
            return 3;
        resetStock(c);
        resetPartnerSides(c);
        set("iniover", QStringLiteral("0"));
        return 0;
    case -1:
        if (value("iniover") != u"1")
            return -8170;
        // With physical stock already started, the call opens nothing again and still returns 0.
        if (value("factstocks") != u"1") {
            if (const int code = openPhysicalStock(c); code != 0)
                return code;
            const int open = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
            const int current = leadingInteger(value("JxcPeriod"));
            // When physical stock starts later than the books, the periods already passed get
            // snapshots too: opened in 1 and now in 4, periods 1, 2 and 3 are written.
            for (int period = open; period < current; ++period)
                snapshotPhysicalStock(c, period);
        }
        set("factstocks", QStringLiteral("1"));
        return 0;
    case -2:
        // Only the warehouse bills block this; other bills leave physical stock untouched.
        if (hasBills(c, "billstyle IN (46, 47, 48, 49)"))
            return 3;
        closePhysicalStock(c);
        set("factstocks", QStringLiteral("0"));
        return 0;
    default:
        throw DbError(QStringLiteral("过程 xt_kzbegin 不认识参数 @lMode 的值 %1。").arg(mode));
    }
}

} // namespace ledra::db
