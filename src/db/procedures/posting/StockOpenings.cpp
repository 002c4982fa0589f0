#include "db/procedures/posting/StockOpenings.h"

#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Openings.h"
#include "db/procedures/posting/BoundQuery.h"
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
bool isVirtualStore(const QString& ccid) { return ccid.startsWith(QStringLiteral("99999000")); }

bool hasBills(Connection& c, const char* condition)
{
    SqlQuery q(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE %1").arg(QLatin1StringView(condition)));
    return q.exec().next();
}


} // namespace

void resetStock(Connection& c)
{
    for (const char* table : {"sckgoods", "sckgoods_cb", "kc_mx", "kc_qm", "kc_cb_qm", "xb_xlhno"})
        c.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
}

void openStock(Connection& c, int openPeriod)
{
    resetStock(c);
    struct Opening {
        QString scid, ccid, batch, expiry;
        Decimal qty, total;
    };
    QList<Opening> rows;
    BoundQuery q(c, QStringLiteral("SELECT o.scid, o.ccid, o.KC_SP_BH, o.KC_SC_RQ, o.Qty, o.Total, COALESCE(g.hz_pz, 0) FROM qsckgoods o "
                                   "LEFT JOIN gtion g ON g.dataid = o.scid WHERE o.dcid = '' ORDER BY o.scid, o.ccid, o.ID"));
    q.exec();
    while (q.next()) {
        if (isVirtualStore(q.value(1).toString()))
            continue;
        // Batches are kept apart only for batch-tracked goods; the moving
        // average keeps no expiry dates.
        const bool batches = q.value(6).toInt() == 1;
        rows.append({q.value(0).toString(), q.value(1).toString(), batches ? q.value(2).toString() : QString(),
                     QString(), Decimal(q.value(4).toLongLong(), Q), Decimal(q.value(5).toLongLong(), M)});
    }
    // One warehouse row per goods, store and batch; one pool per goods.
    std::map<std::tuple<QString, QString, QString, QString>, StockValue> warehouses;
    std::map<QString, CostPool> pools;
    for (const Opening& o : rows) {
        warehouses[{o.scid, o.ccid, o.batch, o.expiry}].add(o.qty, o.total);
        pools[o.scid].move(o.qty, o.total);
    }
    const int snapshot = openPeriod - 1;
    for (const auto& [key, v] : warehouses) {
        const auto& [scid, ccid, batch, expiry] = key;
        BoundQuery ins(c, QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total, KC_SP_BH, KC_SC_RQ) "
                                         "VALUES (:s, :c, '', :q, :p, :t, :b, :e) RETURNING ID"));
        ins.bind(QStringLiteral("s"), scid).bind(QStringLiteral("c"), ccid).bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q)))
            .bind(QStringLiteral("p"), qint64(v.price().unitsAt(Q))).bind(QStringLiteral("t"), qint64(v.total.unitsAt(M)))
            .bind(QStringLiteral("b"), batch).bind(QStringLiteral("e"), expiry).exec();
        ins.next();
        BoundQuery(c, QStringLiteral("INSERT INTO kc_qm (Period, scid, ccid, Orderid, Qty, cbTotal) VALUES (:p, :s, :c, :o, :q, :t)"))
            .bind(QStringLiteral("p"), snapshot).bind(QStringLiteral("s"), scid).bind(QStringLiteral("c"), ccid)
            .bind(QStringLiteral("o"), ins.value(0).toLongLong()).bind(QStringLiteral("q"), qint64(v.qty.unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(v.total.unitsAt(M))).exec();
    }
    for (const auto& [scid, pool] : pools) {
        BoundQuery(c, QStringLiteral("INSERT INTO sckgoods_cb (scid, qty, total, last_avg) VALUES (:s, :q, :t, :a)"))
            .bind(QStringLiteral("s"), scid).bind(QStringLiteral("q"), qint64(pool.value.qty.unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(pool.value.total.unitsAt(M))).bind(QStringLiteral("a"), qint64(pool.lastAvg.unitsAt(Q))).exec();
        BoundQuery(c, QStringLiteral("INSERT INTO kc_cb_qm (Period, scid, Qty, cbTotal) VALUES (:p, :s, :q, :t)"))
            .bind(QStringLiteral("p"), snapshot).bind(QStringLiteral("s"), scid).bind(QStringLiteral("q"), qint64(pool.value.qty.unitsAt(Q)))
            .bind(QStringLiteral("t"), qint64(pool.value.total.unitsAt(M))).exec();
    }
}

int openTheBooks(Connection& c, int mode)
{
    auto value = [&](const char* name) { return readSysValue(c, QString::fromLatin1(name), SysValueSide::Trade).trimmed(); };
    auto set = [&](const char* name, const QString& v) { writeSysValue(c, QString::fromLatin1(name), v, SysValueSide::Trade); };
    switch (mode) {
    case 1: {
        if (value("iniover") == u"1")
            return 2;
        if (const int ledgerStep = ledger::ledgerOpeningStep(c, 1); ledgerStep != 0)
            return ledgerStep;
        const int open = std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
        openStock(c, open);
        openPartnerSides(c);
        set("iniover", QStringLiteral("1"));
        set("period", QString::number(open));
        set("JxcPeriod", QString::number(open));
        set("EndState", QStringLiteral("out"));
        SqlQuery(c, QStringLiteral("UPDATE B_Month_jc SET if_jxc = CASE WHEN period < :p THEN 1 ELSE 0 END")).bind(QStringLiteral("p"), open).exec();
        const bool movingAverage = leadingInteger(value("usesamecostmode")) == 0;
        SqlQuery(c, QStringLiteral("UPDATE Xb_billstyle SET Deled = :d WHERE billstyle IN (57, 161)"))
            .bind(QStringLiteral("d"), movingAverage ? 0 : 1).exec();
        return 0;
    }
    case 0:
        if (hasBills(c, "1 = 1") || ledger::ledgerOpeningStep(c, 0) != 0)
            return 3;
        resetStock(c);
        resetPartnerSides(c);
        set("iniover", QStringLiteral("0"));
        return 0;
    case -1:
        if (value("iniover") != u"1")
            return -8170;
        if (value("factstocks") != u"1") {
            if (const int code = openPhysicalStock(c); code != 0)
                return code;
        }
        set("factstocks", QStringLiteral("1"));
        return 0;
    case -2:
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
