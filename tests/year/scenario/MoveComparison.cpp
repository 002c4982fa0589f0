/*
 * Tallies stock movements twice, from the replay's bills and from the server's tables, and reports
 * where the two differ. Each comparison builds one map per side under the same key, then walks the
 * replay's map for missing or unequal entries and the server's for keys the replay lacks.
 * Differences become text lines appended to the caller's list, so a run that appends nothing found
 * agreement. The sign, partner and filter rules must stay the same on both sides, or equal
 * movements land under different keys.
 */
#include "MoveComparison.h"

#include "LedgerJournal.h"
#include "ServerSession.h"

#include "db/engine/SqlQuery.h"

#include <map>
#include <tuple>

namespace ledra::year {

namespace {

constexpr std::int64_t kQuantityUnit = 100000000; // stored quantities carry eight places

// (bill, goods, store, partner on a virtual store)
using MoveKey = std::tuple<qint64, QString, QString, QString>;

// Decides whether the partner belongs in the key; both sides of the move comparison ask it, so
// their keys split alike.
bool virtualStore(const QString& store)
{
    return store.startsWith(QStringLiteral("99999"));
}

// What the replay's bills moved, from their moves at the costs it gave them.
std::map<MoveKey, StockFigure> replayMoves(const YearReplay& replay, bool layered)
{
    std::map<MoveKey, StockFigure> out;
    for (const ReplayBill& b : replay.bills()) {
        // A reversal is walked through the original's moves but with its own costs; if the
        // original isn't found, the bill's own moves count with a plus sign.
        const ReplayBill* original = b.reverses != 0 ? replay.bill(b.reverses) : nullptr;
        const std::vector<ReplayMove>& moves = original ? original->moves : b.moves;
        const std::int64_t d = original ? -1 : 1;
        const QString& partner = original ? original->partner : b.partner;
        auto add = [&](const QString& goods, const QString& store, std::int64_t qty, std::int64_t cost) {
            // Rows of one bill with the same goods and store add up here, starting from a zero
            // figure.
            StockFigure& f = out[{b.key, goods, store, virtualStore(store) ? partner : QString()}];
            f.qty += qty;
            f.value += cost;
        };
        for (std::size_t i = 0; i < moves.size() && i < b.costs.size(); ++i) {
            const ReplayMove& m = moves[i];
            // Only the quantity is turned by d. The cost is used as stored, so a reversal's costs
            // must already carry their sign: reversing a receipt of 5 gives q = -5 with c
            // unchanged.
            const std::int64_t q = d * m.qty, c = b.costs[i];
            using K = ReplayMove::Kind;
            switch (m.kind) {
            case K::In:
            case K::AssemblyIn:
            case K::IntoPosition:
                add(m.goods, m.kind == K::IntoPosition ? m.to : m.store, q, c);
                break;
            case K::Out:
            case K::OutAt:
                add(m.goods, m.store, -q, -c);
                break;
            case K::Transfer:
                add(m.goods, m.store, -q, -c);
                // Under layers the value entering can differ from the value leaving: at cost 900
                // and amount 1000 the source loses 900 and the target gains 1000. The amount comes
                // from the original's move, so here d has to turn it for a reversal.
                add(m.goods, m.to, q, layered && m.amount > 0 ? d * m.amount : c);
                break;
            case K::Ship:
                add(m.goods, m.store, -q, -c);
                add(m.goods, m.to, q, c);
                break;
            // The move keeps the direction of the shipment, so the goods leave `to` and return to
            // `store`.
            case K::ShipBack:
                add(m.goods, m.to, -q, -c);
                add(m.goods, m.store, q, c);
                break;
            // Takes the goods out of `to` with no store receiving them.
            case K::Settle:
                add(m.goods, m.to, -q, -c);
                break;
            }
        }
    }
    // Entries netting to zero in both quantity and value go, as on the server's side; otherwise a
    // key present on one side alone would be reported. A pure value change stays.
    std::erase_if(out, [](const auto& e) { return e.second == StockFigure{}; });
    return out;
}

QString text(const MoveKey& k)
{
    return QStringLiteral("bill %1 %2@%3%4")
        .arg(std::get<0>(k))
        .arg(std::get<1>(k), std::get<2>(k), std::get<3>(k).isEmpty() ? QString() : u'/' + std::get<3>(k));
}
QString text(const StockFigure& f)
{
    return QStringLiteral("(%1, %2)").arg(f.qty).arg(moneyUnitsText(f.value));
}

// The cost each goods row of a sale, purchase or their returns carries
// (signed as the stock moves): (bill, goods, store) -> cost.
std::map<MoveKey, std::int64_t> replayRowCosts(const YearReplay& replay)
{
    std::map<MoveKey, std::int64_t> out;
    for (const ReplayBill& b : replay.bills()) {
        const ReplayBill* original = b.reverses != 0 ? replay.bill(b.reverses) : nullptr;
        // A reversal is selected by its original's type; the types listed must match those in the
        // query of compareRowCosts.
        const int billstyle = original ? original->billstyle : b.billstyle;
        if (billstyle != 11 && billstyle != 45 && billstyle != 34 && billstyle != 6)
            continue;
        const std::vector<ReplayMove>& moves = original ? original->moves : b.moves;
        for (std::size_t i = 0; i < moves.size() && i < b.costs.size(); ++i) {
            const bool goesOut = moves[i].kind == ReplayMove::Kind::Out || moves[i].kind == ReplayMove::Kind::OutAt;
            out[{b.key, moves[i].goods, moves[i].store, QString()}] += goesOut ? -b.costs[i] : b.costs[i];
        }
    }
    // Zero sums are kept, unlike in replayMoves, so a row costed at nothing must still exist on
    // the server.
    return out;
}

} // namespace

void compareRowCosts(test::AccountSetDb& db, const YearReplay& replay, int year, QStringList& out)
{
    std::map<MoveKey, std::int64_t> server;
    db::SqlQuery q(db.c(),
                   QStringLiteral("SELECT d.dcode, d.scid, d.ccid, SUM(d.cbtotal) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                  "WHERE h.Date >= :p1 AND d.scid <> '' AND h.billstyle IN (11, 45, 34, 6) "
                                  "GROUP BY d.dcode, d.scid, d.ccid"));
    q.bind(QStringLiteral("p1"), QStringLiteral("%1-01-01").arg(year));
    q.exec();
    while (q.next())
        server[{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), QString()}] = q.value(3).toLongLong();
    int shown = 0;
    const std::map<MoveKey, std::int64_t> expected = replayRowCosts(replay);
    for (const auto& [key, cost] : expected) {
        const auto it = server.find(key);
        // The count rises only on a difference, and both loops share it, so one call adds at most
        // 30 lines.
        if ((it == server.end() || it->second != cost) && shown++ < 30)
            out.append(QStringLiteral("row cost of %1: the replay %2, the server %3")
                           .arg(text(key), moneyUnitsText(cost), it == server.end() ? QStringLiteral("none") : moneyUnitsText(it->second)));
    }
    for (const auto& [key, cost] : server)
        if (!expected.count(key) && shown++ < 30)
            out.append(QStringLiteral("row cost of %1: the replay none, the server %2").arg(text(key), moneyUnitsText(cost)));
}

void compareMoves(test::AccountSetDb& db, const YearReplay& replay, int year, bool layered, QStringList& out)
{
    std::map<MoveKey, StockFigure> expected;
    // A reversal whose code the server does not answer (an estimate's, as
    // it turns into a purchase) is keyed apart in the replay: its red bill.
    for (const auto& [replayKey, f] : replayMoves(replay, layered)) {
        MoveKey key = replayKey;
        // The replay keys such a reversal by minus the estimate's code: for -812 this looks up the
        // red bill whose source is 812.
        if (std::get<0>(key) < 0)
            std::get<0>(key) = db.scalar(QStringLiteral("SELECT dcode FROM sd_lead WHERE Sourcedcode = :p1 AND Red_Z = 'T'"),
                                         {-std::get<0>(key)})
                                   .toLongLong();
        expected[key] = f;
    }
    std::map<MoveKey, StockFigure> server;
    db::SqlQuery q(db.c(),
                   QStringLiteral("SELECT dcode, scid, ccid, dcid, SUM(Qty), SUM(cbTotal) FROM kc_mx WHERE Date >= :p1 "
                                  "GROUP BY dcode, scid, ccid, dcid"));
    q.bind(QStringLiteral("p1"), QStringLiteral("%1-01-01").arg(year));
    q.exec();
    while (q.next()) {
        const QString store = q.value(2).toString();
        // The query groups by partner everywhere, but an ordinary store's key leaves it blank, so
        // groups of 2 and 3 units for two partners add up to 5.
        StockFigure& f =
            server[{q.value(0).toLongLong(), q.value(1).toString(), store, virtualStore(store) ? q.value(3).toString() : QString()}];
        // Brings the server's scale to the replay's whole units: 300000000 becomes 3.
        f.qty += q.value(4).toLongLong() / kQuantityUnit;
        f.value += q.value(5).toLongLong();
    }
    std::erase_if(server, [](const auto& e) { return e.second == StockFigure{}; });
    int shown = 0;
    for (const auto& [key, f] : expected) {
        const auto it = server.find(key);
        // A key the server lacks reads as a zero figure, which always differs because zero entries
        // were dropped from the replay's side.
        const StockFigure got = it == server.end() ? StockFigure{} : it->second;
        if (!(got == f) && shown++ < 30)
            out.append(QStringLiteral("moves of %1: the replay %2, the server %3").arg(text(key), text(f), text(got)));
    }
    for (const auto& [key, f] : server)
        if (!expected.count(key) && shown++ < 30)
            out.append(QStringLiteral("moves of %1: the replay none, the server %2").arg(text(key), text(f)));
}

} // namespace ledra::year
