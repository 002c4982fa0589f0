/*
 * Carries a trade period's cost forward, closes the period, and takes both steps back.
 * carryForwardCost sets EndState to "in", after clearing leftover stock values and booking the
 * cost voucher when costMode is 0; closeTradePeriod requires that state, stores closing balances
 * and period moves, then advances JxcPeriod and sets EndState to "out". reopenTradePeriod returns
 * to the state before the close and can continue into undoCarryForward, which deletes the voucher
 * and the adjustment bills. Closing balances are the current ones less the moves of later periods,
 * except the employees' sides, which build forward from an earlier snapshot. Refusals return
 * negative codes, while failed bookings throw DbError.
 */
#include "db/procedures/posting/PeriodClose.h"

#include "db/engine/Connection.h"
#include "db/engine/CrashPoint.h"
#include "db/engine/DbError.h"
#include "db/ledger/Calendar.h"
#include "db/ledger/MultiRowInsert.h"
#include "db/ledger/VoucherWriter.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PartnerLedger.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/RowGroups.h"
#include "db/procedures/posting/VoucherQueue.h"
#include "db/procedures/system/SysValues.h"

#include <QtCore/QHash>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace ledra::db {
namespace {

constexpr int M = Decimal::kMoneyScale;
// Refusals are returned before anything is written, so a caller that gets one of these codes finds
// the books unchanged.
constexpr int kNotOpened = -8170;
constexpr int kCarriedAlready = -9208;
constexpr int kNotCarried = -9209;
// What carryVouchersRefusal answers for a voucher that is audited or posted, void, or signed;
// undoCarryForward and reopenTradePeriod hand these codes on unchanged.
constexpr int kCarryAudited = -9202, kCarryVoid = -9206, kCarrySigned = -9207;

void report(const Progress& progress, qint64 done, qint64 total)
{
    // An empty callback is allowed and means that nobody wants the progress.
    if (progress)
        progress(done, total);
}

void setTradeValue(Connection& c, const char* name, const QString& value)
{
    writeSysValue(c, QString::fromLatin1(name), value, SysValueSide::Trade);
}

bool linkedToLedger(Connection& c)
{
    // The stored value works the other way round from a usual flag: 0 means linked, and another
    // number means that no cost voucher is written.
    return leadingInteger(readSysValue(c, QStringLiteral("JXCAndCW"), SysValueSide::Finance)) == 0;
}

// The last day of a trade period: the date of its carry-forward.
QString periodEnd(Connection& c, int period)
{
    // The date comes from the calendar and not from the month number, so a period may end on a day
    // other than the month's last. A period missing from the calendar throws, because neither the
    // adjustment bill nor the voucher could be dated.
    const ledger::Calendar calendar = ledger::Calendar::load(c);
    const ledger::PeriodRange* range = calendar.period(period);
    if (!range)
        throw DbError(QStringLiteral("会计期间 %1 不在本年度的期间表中。").arg(period));
    return ledger::dateText(range->end);
}

// The trade period flag of a month: none while the calendar is not set up.
std::optional<int> tradeClosedFlag(Connection& c, int period)
{
    // A missing month and an open month are different answers, and the callers settle the first
    // with value_or: closeTradePeriod's guard against a second close takes it as open, while its
    // catch-up loop and reopenTradePeriod take it as closed.
    BoundQuery q(c, QStringLiteral("SELECT if_jxc FROM B_Month_jc WHERE period = :p"));
    q.bind(QStringLiteral("p"), period).exec();
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// The first trade period of the books ("OpenPeriod"): the periods before it hold no bills.
int firstOpenPeriod(Connection& c)
{
    // A stored value below 1 counts as 1, so the catch-up loop in closeTradePeriod starts no
    // earlier than the first month.
    return std::max(1, leadingInteger(readSysValue(c, QStringLiteral("OpenPeriod"), SysValueSide::Finance)));
}

void setTradeClosedFlag(Connection& c, int period, bool closed)
{
    // Where the calendar has no row for the month the update changes nothing and reports nothing;
    // the move to another period then rests on JxcPeriod alone.
    BoundQuery(c, QStringLiteral("UPDATE B_Month_jc SET if_jxc = :f WHERE period = :p"))
        .bind(QStringLiteral("f"), closed ? 1 : 0)
        .bind(QStringLiteral("p"), period)
        .exec();
}

// ---- the carry-forward ---------------------------------------------------------

// Clears every residue that negative stock left on goods without stock:
// one adjustment bill with a row per warehouse row that holds a value.
void clearResidues(Connection& c, const CallerInfo& caller, int period, const QString& date)
{
    // The test is on the goods' pool (sckgoods_cb) and the correction on its warehouse rows: with
    // a pool of quantity 0 and value 0.03, warehouse rows worth 5.03 and -5.00 are both cleared.
    // Rows with a dcid and the 99999 warehouses are left out.
    BoundQuery q(c,
                 QStringLiteral("SELECT w.scid, w.ccid, w.KC_SP_BH, w.total FROM sckgoods w JOIN sckgoods_cb p ON p.scid = w.scid "
                                "WHERE p.qty = 0 AND p.total <> 0 AND w.dcid = '' AND w.total <> 0 AND w.ccid NOT LIKE '99999%' "
                                "ORDER BY w.scid, w.ccid, w.KC_SP_BH"));
    q.exec();
    QList<BillRow> rows;
    while (q.next()) {
        // The row has a value and no quantity: a warehouse row holding 0.03 gets -0.03, which
        // brings it to zero.
        BillRow r;
        r.billstyle = 57;
        r.scid = q.value(0).toString();
        r.ccid = q.value(1).toString();
        r.spPh = q.value(2).toString();
        r.total = -Decimal(q.value(3).toLongLong(), M);
        r.cjTotal = r.total;
        r.usedType = 1;
        rows.append(r);
    }
    // Without residues no bill is made, so undoCarryForward must cope with finding none.
    if (rows.isEmpty())
        return;
    BillHead h;
    h.billstyle = 57;
    h.date = date;
    // This summary is what undoCarryForward looks the bill up by, together with type 57 and the
    // period. A bill stored with another text would survive the undo.
    h.zy = kResidueSummary;
    // The period is padded to two digits: a date in 2024 and period 3 give QMTZ-2024-03.
    h.number = QStringLiteral("QMTZ-%1-%2").arg(date.left(4)).arg(period, 2, 10, QLatin1Char('0'));
    h.ccid = rows.first().ccid;
    h.zdr = caller.operatorId;
    h.accte = caller.operatorId;
    h.redZ = QStringLiteral("F");
    // postSystemBill succeeds with a positive result, unlike removeSystemBill, whose success is 0.
    // A failure throws, so the carry-forward stops before its voucher and before EndState changes.
    const BillOutcome posted = postSystemBill(c, caller, h, rows);
    if (posted.result <= 0)
        throw DbError(QStringLiteral("期末库存金额调整单不能过账（%1），商品 %2。").arg(posted.result).arg(posted.scid));
}

// The period's cost of issues as the voucher books it: summed by costing
// class, bill type and business purpose, it moves from the class's stock
// account (Pacid; the consigned-out goods for their settlement 26) to the
// purpose's account (OType), else the class's cost account (Oacid; the
// consigned-out goods for consignment shipments 25; their returns 30 the
// other way round, from the consigned-out goods to the stock). One line per
// account and side, however many goods were sold: debits first, then
// credits, each in account order.
QList<QueueLine> costLines(Connection& c, int period)
{
    // Type 57 is in the list, so the residue adjustments of clearResidues enter the voucher too;
    // they have to be posted before this query runs. The LEFT JOINs keep goods without a costing
    // class, whose accounts then come out as empty strings.
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT d.billstyle, COALESCE(p.Pacid, ''), COALESCE(p.Oacid, ''), h.IF_DJSH, SUM(d.cbtotal) "
                     "FROM dly d JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN gtion g ON g.dataid = d.scid "
                     "LEFT JOIN xb_sp_pro p ON p.dataid = g.GoodsProp "
                     "WHERE h.Draft = 2 AND h.Period = :p AND d.scid <> '' AND h.billstyle IN (9, 11, 12, 13, 16, 25, 26, 30, 45, 57, 141) "
                     "GROUP BY d.billstyle, p.Pacid, p.Oacid, h.IF_DJSH"));
    q.bind(QStringLiteral("p"), period).exec();
    struct Sum {
        int billstyle;
        QString stock, cost, purpose;
        Decimal amount;
    };
    QList<Sum> sums; // read whole before the account look-ups run
    // The sign is turned while reading: a sum of issues stored as -100.00 becomes an amount of
    // 100.00, and a sum of +30.00 becomes -30.00, which later reduces its accounts instead of
    // changing sides.
    while (q.next())
        sums.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                     -Decimal(q.value(4).toLongLong(), M)});
    QueueAccounts accounts(c);
    // Caches the account of each bill type and purpose, because the same pair returns for each
    // costing class. An empty answer is cached as well, hence the test with contains and not on
    // the value.
    QHash<std::pair<int, QString>, QString> purposes;
    std::map<QString, Decimal> debits, credits;
    for (const Sum& s : sums) {
        if (s.amount.isZero())
            continue;
        const std::pair<int, QString> purposeKey{s.billstyle, s.purpose};
        if (!purposes.contains(purposeKey))
            purposes.insert(purposeKey, purposeAccount(c, s.billstyle, s.purpose));
        const QString purpose = purposes.value(purposeKey);
        // A return 30 brings the cost back: its rows' cost is stored as an
        // issue's (out of the customer's position), so it books the other way.
        const QString debit = s.billstyle == 30 ? s.stock
            : s.billstyle == 25                 ? accounts.key(keyacct::kConsignedOut)
            : !purpose.isEmpty()                ? purpose
                                                : s.cost;
        // Types 26 and 30 both take goods out of the consigned-out account, so it is credited for
        // them; the rest credit the stock account of the class.
        const QString credit = (s.billstyle == 26 || s.billstyle == 30) ? accounts.key(keyacct::kConsignedOut) : s.stock;
        // Each sum is added once to a debit and once to a credit account, which keeps the voucher
        // balanced whatever accounts are chosen. A new account starts from a zero at money scale.
        debits.try_emplace(debit, Decimal(0, M)).first->second += s.amount;
        credits.try_emplace(credit, Decimal(0, M)).first->second += s.amount;
    }
    QList<QueueLine> lines;
    const Decimal zero(0, M);
    // An account whose sums cancel, say 30.00 and -30.00, gives no line. A negative total stays on
    // its side as a negative amount. The map's key order gives the order of accounts.
    for (const auto& [acid, amount] : debits)
        if (!amount.isZero())
            lines.append({acid, {}, {}, {}, amount, zero});
    for (const auto& [acid, amount] : credits)
        if (!amount.isZero())
            lines.append({acid, {}, {}, {}, zero, amount});
    return lines;
}

QList<qint64> carryVouchers(Connection& c, int period)
{
    // SrcKind 'K' is the mark that carryForwardCost passes to writeSystemVoucher; both places have
    // to keep the same letter, or the undo would leave the voucher standing.
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT dcode FROM Pz_sd_lead WHERE SrcKind = 'K' AND MS_zt = 1 AND Period = :p AND Draft = 2 ORDER BY dcode"));
    q.bind(QStringLiteral("p"), period).exec();
    QList<qint64> out;
    while (q.next())
        out.append(q.value(0).toLongLong());
    return out;
}

// 0 when the carry vouchers of the period may go, else the refusal.
int carryVouchersRefusal(Connection& c, const CallerInfo& caller, int period)
{
    ledger::VoucherWriter writer(c, caller);
    // All vouchers are tested before the caller removes the first, so a refusal on the second does
    // not leave the first already deleted. A voucher without a state is passed over.
    for (const qint64 dcode : carryVouchers(c, period)) {
        const std::optional<ledger::VoucherState> v = writer.state(dcode, true);
        if (!v)
            continue;
        // The order decides the answer when several states hold: a voucher both audited and signed
        // is reported as audited.
        if (v->isAudited() || v->isPosted())
            return kCarryAudited;
        if (v->isVoid())
            return kCarryVoid;
        if (!v->skrid.isEmpty())
            return kCarrySigned;
    }
    return 0;
}

// ---- snapshots ----------------------------------------------------------------

void dropSnapshots(Connection& c, int period)
{
    // These are the tables that closeTradePeriod fills, and a further snapshot table belongs in
    // this list too. Closing relies on the deletion: the partner moves are added to rows already
    // there and would otherwise count twice.
    for (const char* table : {"kc_qm", "kc_cb_qm", "kc_qm_bd", "wl_qm", "wl_qm_ys", "wl_qm_zy", "sw_qm"})
        BoundQuery(c, QStringLiteral("DELETE FROM %1 WHERE Period = :p").arg(QLatin1StringView(table)))
            .bind(QStringLiteral("p"), period)
            .exec();
}

} // namespace

QString closingStockRows()
{
    // With 10 pieces now and moves of +3 and -1 in later periods, the row closed at 10 - 2 = 8. A
    // row stays if either quantity or value is not zero, so a value without quantity is kept. The
    // caller must bind :p2, the period asked for.
    return QStringLiteral(
        "SELECT s.ID AS Orderid, s.scid, s.ccid, s.dcid, s.qty - COALESCE(l.q, 0) AS Qty, s.total - COALESCE(l.t, 0) AS cbTotal "
        "FROM sckgoods s LEFT JOIN (SELECT Orderid, SUM(Qty) AS q, SUM(cbTotal) AS t FROM kc_mx WHERE Period > :p2 "
        "GROUP BY Orderid) l ON l.Orderid = s.ID "
        "WHERE s.qty - COALESCE(l.q, 0) <> 0 OR s.total - COALESCE(l.t, 0) <> 0");
}

void snapshotStock(Connection& c, int period)
{
    // These rows have to be stored first, since the pools below are summed from kc_qm and not from
    // the live stock.
    BoundQuery(c,
               QStringLiteral("INSERT INTO kc_qm (Period, scid, ccid, Orderid, dcid, Qty, cbTotal) "
                              "SELECT :p, x.scid, x.ccid, x.Orderid, x.dcid, x.Qty, x.cbTotal FROM (%1) x")
                   .arg(closingStockRows()))
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("p2"), period)
        .exec();
    // A pool is the sum of its real warehouses' rows.
    BoundQuery(c,
               QStringLiteral("INSERT INTO kc_cb_qm (Period, scid, Qty, cbTotal) SELECT :p, scid, SUM(Qty), SUM(cbTotal) FROM kc_qm "
                              "WHERE Period = :p2 AND ccid NOT LIKE '99999%' GROUP BY scid"))
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("p2"), period)
        .exec();
}

QString closingPhysicalRows()
{
    // Counts back like closingStockRows, but by quantity alone, as the physical stock has no value
    // here. The caller binds :p2 as well.
    return QStringLiteral("SELECT k.swkcid, k.scid, k.ccid, k.Qty - COALESCE(l.q, 0) AS Qty FROM sw_kc k LEFT JOIN "
                          "(SELECT swkcid, SUM(Qty) AS q FROM sw_mx WHERE Period > :p2 GROUP BY swkcid) l ON l.swkcid = k.swkcid "
                          "WHERE k.Qty - COALESCE(l.q, 0) <> 0");
}

void snapshotPhysicalStock(Connection& c, int period)
{
    BoundQuery(c,
               QStringLiteral("INSERT INTO sw_qm (Period, scid, ccid, swkcid, Qty) SELECT :p, x.scid, x.ccid, x.swkcid, x.Qty FROM (%1) x")
                   .arg(closingPhysicalRows()))
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("p2"), period)
        .exec();
}

// Every side of every partner at the end of the period (receivable,
// payable, shipped, consigned out and in: the as-of readers of each take
// the snapshot instead of the openings): the maintained side less the moves
// of later periods.
PartnerSides closingPartnerSides(Connection& c, int period)
{
    PartnerSides sides;
    // The column name is put into the statement because a column cannot be bound; it comes from
    // the constant table kPartnerSides. Amounts are handled as the stored integers, so no rounding
    // takes place.
    for (const PartnerSideColumns& s : kPartnerSides) {
        const QString side(QChar::fromLatin1(s.side));
        // A partner with 900 on the side now and 200 of moves in later periods closed at 700.
        // Partners without later moves get their current side through the COALESCE.
        BoundQuery q(c,
                     QStringLiteral("SELECT p.dataid, p.%1 - COALESCE(l.a, 0) FROM ction p LEFT JOIN "
                                    "(SELECT dcid, SUM(Amount) AS a FROM wl_mx WHERE Side = :s AND Period > :p GROUP BY dcid) l "
                                    "ON l.dcid = p.dataid WHERE p.%1 - COALESCE(l.a, 0) <> 0")
                         .arg(QLatin1StringView(s.current)));
        q.bind(QStringLiteral("s"), side).bind(QStringLiteral("p"), period).exec();
        while (q.next())
            sides[{q.value(0).toString(), side}] += q.value(1).toLongLong();
    }
    return sides;
}

void snapshotPartners(Connection& c, int period)
{
    // One statement is bound again for each row, so all five parameters have to be set on each
    // pass.
    BoundQuery insert(c, QStringLiteral("INSERT INTO wl_qm (Period, dcid, Side, Amount) VALUES (:p, :d, :s, :a)"));
    for (const auto& [key, amount] : closingPartnerSides(c, period))
        if (amount != 0)
            insert.bind(QStringLiteral("p"), period)
                .bind(QStringLiteral("d"), key.first)
                .bind(QStringLiteral("s"), key.second)
                .bind(QStringLiteral("a"), amount)
                .exec();
}

EmployeeSides closingEmployeeSides(Connection& c, int period, bool fromScratch)
{
    EmployeeSides sides;
    // -1 stands for no earlier snapshot: the moves are then taken from Period > -1, which includes
    // a period 0.
    qint64 base = -1;
    if (!fromScratch) {
        // MAX over no rows still returns one row holding NULL, so the null test, not next(), tells
        // that there is no snapshot.
        BoundQuery last(c, QStringLiteral("SELECT MAX(Period) FROM wl_qm_zy WHERE Period < :p"));
        last.bind(QStringLiteral("p"), period).exec();
        if (last.next() && !last.value(0).isNull())
            base = last.integer(0);
    }
    if (base >= 0) {
        // The totals under "*" are left out and computed anew below; read along with the partners'
        // rows they would be counted twice.
        BoundQuery kept(c, QStringLiteral("SELECT zcid, dcid, Side, Amount FROM wl_qm_zy WHERE Period = :p AND dcid <> '*'"));
        kept.bind(QStringLiteral("p"), base).exec();
        while (kept.next())
            sides[{kept.text(0), kept.text(1), kept.text(2)}] += kept.integer(3);
    }
    // The periods' rows since (the side index finds them by period).
    BoundQuery moves(c,
                     QStringLiteral("SELECT zcid, dcid, Side, CAST(SUM(Amount) AS BIGINT) FROM wl_mx WHERE Side IN ('R', 'P') "
                                    "AND Period > :b AND Period <= :p AND Kind <> 'O' AND zcid <> '' GROUP BY zcid, dcid, Side"));
    // Base and moves must join without gap or overlap: closing period 4 on a snapshot of period 3
    // takes moves with Period > 3 and <= 4. If the last snapshot is of period 2, periods 3 and 4
    // are both read.
    moves.bind(QStringLiteral("b"), base).bind(QStringLiteral("p"), period).exec();
    while (moves.next())
        sides[{moves.text(0), moves.text(1), moves.text(2)}] += moves.integer(3);
    // Each employee's side over all partners, under the partner "*".
    EmployeeSides totals;
    // Collected in a map of its own, because inserting into sides while looping over it could make
    // the loop visit the new totals.
    for (const auto& [key, amount] : sides)
        totals[{std::get<0>(key), kAllPartners, std::get<2>(key)}] += amount;
    sides.merge(totals);
    // Zero rows go last, after the totals are formed. An employee with 100 at one partner and -100
    // at another keeps both rows and loses only the total; the next close reads a missing row as
    // zero.
    for (auto it = sides.begin(); it != sides.end();)
        it = it->second == 0 ? sides.erase(it) : std::next(it);
    return sides;
}

void snapshotEmployees(Connection& c, int period, bool fromScratch)
{
    BoundQuery insert(c, QStringLiteral("INSERT INTO wl_qm_zy (Period, zcid, dcid, Side, Amount) VALUES (:p, :e, :d, :s, :a)"));
    for (const auto& [key, amount] : closingEmployeeSides(c, period, fromScratch))
        insert.bind(QStringLiteral("p"), period)
            .bind(QStringLiteral("e"), std::get<0>(key))
            .bind(QStringLiteral("d"), std::get<1>(key))
            .bind(QStringLiteral("s"), std::get<2>(key))
            .bind(QStringLiteral("a"), amount)
            .exec();
}

namespace {

// A partner ledger row's share of what a period raised and lowered.
QString partnerRaiseTerm(const QString& alias)
{
    // Amounts go in with their sign, so a row of -50 in one of these types reduces what was
    // raised. Types in neither this list nor that of partnerLowerTerm count for nothing.
    return QStringLiteral("CASE WHEN %1.billstyle IN (11, 26, 45, 6, 34, 161) THEN %1.Amount ELSE 0 END").arg(alias);
}
QString partnerLowerTerm(const QString& alias)
{
    // The sign is turned so that lowering counts upwards: a receipt row of -500 adds 500.
    return QStringLiteral("CASE WHEN %1.billstyle IN (4, 66) THEN -%1.Amount ELSE 0 END").arg(alias);
}

} // namespace

QString partnerRaiseLowerSums(const QString& alias)
{
    // The casts bring the sums back to 64-bit integers, since PostgreSQL returns the sum of a
    // BIGINT column as NUMERIC.
    return QStringLiteral("CAST(COALESCE(SUM(%1), 0) AS BIGINT), CAST(COALESCE(SUM(%2), 0) AS BIGINT)")
        .arg(partnerRaiseTerm(alias), partnerLowerTerm(alias));
}

PartnerPeriodMoves partnerPeriodMoves(Connection& c, int period, qint64 dcode)
{
    // Every bill's rows lie in its date's period; the side index finds the
    // period's rows, the bill index one bill's.
    const QString rows = QStringLiteral("FROM wl_mx m WHERE m.Side IN ('R', 'P') AND m.Period = :p AND m.Kind <> 'O'%1")
                             .arg(dcode > 0 ? QStringLiteral(" AND m.dcode = :d") : QString());
    // SQLite groups by sorting every row (most of a close's partner side):
    // there the rows' shares are summed here.
    const bool sumHere = c.kind() == EngineKind::Sqlite;
    // Both forms return partner, raised and lowered in the same order. SQLite gives one result row
    // per ledger row and the other engine one per partner, and the loop below adds up either.
    BoundQuery q(c,
                 sumHere ? QStringLiteral("SELECT m.dcid, %1, %2 %3")
                               .arg(partnerRaiseTerm(QStringLiteral("m")), partnerLowerTerm(QStringLiteral("m")), rows)
                         : QStringLiteral("SELECT m.dcid, %1 %2 GROUP BY m.dcid").arg(partnerRaiseLowerSums(QStringLiteral("m")), rows));
    q.bind(QStringLiteral("p"), period);
    if (dcode > 0)
        q.bind(QStringLiteral("d"), dcode);
    q.exec();
    QHash<QString, std::pair<qint64, qint64>> sums;
    while (q.next()) {
        std::pair<qint64, qint64>& sum = sums[q.text(0)];
        // The sums are plain 64-bit integers, and signed overflow would be undefined in C++; the
        // checked addition turns it into an error before a wrong total can be stored.
        if (__builtin_add_overflow(sum.first, q.integer(1), &sum.first) || __builtin_add_overflow(sum.second, q.integer(2), &sum.second))
            throw DbError(QStringLiteral("往来明细的合计超出了范围。"));
    }
    PartnerPeriodMoves out;
    // A partner whose rows neither raised nor lowered anything gets no entry.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        if (it->first != 0 || it->second != 0)
            out[it.key()] = *it;
    return out;
}

void addPartnerPeriodMoves(Connection& c, int period, qint64 dcode)
{
    // Adds to what is kept: an Added of 1000 and a bill raising 200 give 1200. A dcode above 0
    // adds that one bill, otherwise the whole period is added, which is right only after
    // dropSnapshots has emptied it. Repeating either call counts the amounts twice.
    BoundQuery upsert(c,
                      QStringLiteral("INSERT INTO wl_qm_ys (Period, dcid, Added, Lowered) VALUES (:p, :d, :a, :l) "
                                     "ON CONFLICT (Period, dcid) DO UPDATE SET Added = wl_qm_ys.Added + excluded.Added, "
                                     "Lowered = wl_qm_ys.Lowered + excluded.Lowered"));
    for (const auto& [dcid, moves] : partnerPeriodMoves(c, period, dcode))
        upsert.bind(QStringLiteral("p"), period)
            .bind(QStringLiteral("d"), dcid)
            .bind(QStringLiteral("a"), moves.first)
            .bind(QStringLiteral("l"), moves.second)
            .exec();
}

QString stockMoveSide(const QString& alias)
{
    // A move with quantity 0, which changes the value alone, falls on side 0 together with the
    // issues. The SQLite path repeats this test in C++, and the two must agree or later additions
    // would land on another row.
    return QStringLiteral("CASE WHEN %1.Qty > 0 THEN 1 ELSE 0 END").arg(alias);
}

bool stockPeriodMovesKept(Connection& c, int period)
{
    // Looks for the marker row that keepStockPeriodMoves writes, not for moves. A period without
    // moves can thus be told from one that was not summed, and the marker's zeros add nothing to a
    // sum.
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM kc_qm_bd WHERE Period = :p AND scid = '' AND ccid = '' AND billstyle = 0 AND Side = 0"));
    return q.bind(QStringLiteral("p"), period).exec().next();
}

namespace {

// The key of a kept row of the period's moves (kc_qm_bd), with the move's
// stock row: the hash takes the numbers only (a stock row is of one goods
// and store), the equality every part.
struct PeriodMoveKey {
    qint64 stockRow = 0;
    qint64 billstyle = 0;
    int side = 0; // 1 received (Qty > 0)
    QString scid, ccid;
    bool operator==(const PeriodMoveKey&) const = default;
};
size_t qHash(const PeriodMoveKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.stockRow, k.billstyle, k.side);
}

// SQLite groups by sorting every move (some 6,000 instructions a move, most
// of a close): the period's moves, found as the statement for PostgreSQL
// finds them, are summed in a hash here, by stock row first, and the sums
// of a goods, store, type and direction written in that order.
void keepStockPeriodMovesSummedHere(Connection& c, int period)
{
    // SQLite does not reorder the tables of a CROSS JOIN, so it goes through the period's bills
    // first and looks up the moves of each, instead of starting from the whole of kc_mx.
    BoundQuery moves(c,
                     QStringLiteral("SELECT m.Orderid, m.billstyle, m.Qty, m.cbTotal, m.scid, m.ccid FROM sd_lead h CROSS JOIN kc_mx m "
                                    "WHERE h.Period = :p AND m.dcode = h.dcode AND m.Period = :p2"));
    moves.bind(QStringLiteral("p"), period).bind(QStringLiteral("p2"), period).exec();
    using Sum = std::pair<qint64, qint64>;
    // Used for both levels of summing, so an overflow is caught within one stock row as well as
    // when rows are joined.
    auto add = [](Sum& sum, qint64 qty, qint64 cost) {
        if (__builtin_add_overflow(sum.first, qty, &sum.first) || __builtin_add_overflow(sum.second, cost, &sum.second))
            throw DbError(QStringLiteral("库存明细的合计超出了范围。"));
    };
    QHash<PeriodMoveKey, Sum> byStockRow;
    while (moves.next()) {
        const qint64 qty = moves.integer(2);
        add(byStockRow[{moves.integer(0), moves.integer(1), qty > 0 ? 1 : 0, moves.text(4), moves.text(5)}], qty, moves.integer(3));
    }
    // The stock rows of one goods and store (its batches, layers) summed together, in the table's order.
    std::map<std::tuple<QString, QString, qint64, int>, Sum> rows;
    // Two batches of the same goods and store with issues of -3 and -2 in one bill type become a
    // single row of -5. The tuple's order is the order in which the rows are written.
    for (auto it = byStockRow.cbegin(); it != byStockRow.cend(); ++it)
        add(rows[{it.key().scid, it.key().ccid, it.key().billstyle, it.key().side}], it->first, it->second);
    // Static, so the insert is described once and shared by later calls; nothing in it depends on
    // the period.
    static const ledger::MultiRowInsert
        insert(QStringLiteral("kc_qm_bd"), QStringLiteral("Period, scid, ccid, billstyle, Side, Qty, cbTotal").split(QStringLiteral(", ")),
               QString());
    // insertRows asks for rows by number, which a map cannot give, so this holds pointers into it.
    // They stay valid because the map no longer changes.
    std::vector<const std::pair<const std::tuple<QString, QString, qint64, int>, Sum>*> ordered;
    ordered.reserve(rows.size());
    for (const auto& r : rows)
        ordered.push_back(&r);
    // The values have to follow the column list of the insert above, with the period first.
    insertRows(c, insert, qsizetype(ordered.size()), [&](RowBinder& b, qsizetype i) {
        const auto& [key, sum] = *ordered[size_t(i)];
        const auto& [scid, ccid, billstyle, side] = key;
        b << qint64(period) << scid << ccid << billstyle << qint64(side) << sum.first << sum.second;
    });
}

} // namespace

void keepStockPeriodMoves(Connection& c, int period)
{
    // Marks the period as summed even if it has no moves. The insert takes no conflict clause, and
    // addStockPeriodMoves needs these key columns to be unique, so a period already kept must be
    // dropped first or skipped, as closeTradePeriod does.
    BoundQuery(c,
               QStringLiteral("INSERT INTO kc_qm_bd (Period, scid, ccid, billstyle, Side, Qty, cbTotal) VALUES (:p, '', '', 0, 0, 0, 0)"))
        .bind(QStringLiteral("p"), period)
        .exec();
    // Every bill's moves lie in its period: the period index of the bills
    // finds them, so the close reads the period, not the history.
    if (c.kind() == EngineKind::Sqlite) {
        keepStockPeriodMovesSummedHere(c, period);
        return;
    }
    // The same expression stands in the select list and in the GROUP BY, so receipts and issues of
    // one bill type are not netted against each other.
    const QString side = stockMoveSide(QStringLiteral("m"));
    BoundQuery(c,
               QStringLiteral("INSERT INTO kc_qm_bd (Period, scid, ccid, billstyle, Side, Qty, cbTotal) "
                              "SELECT :p, m.scid, m.ccid, m.billstyle, %1, SUM(m.Qty), SUM(m.cbTotal) FROM sd_lead h CROSS JOIN kc_mx m "
                              "WHERE h.Period = :p2 AND m.dcode = h.dcode AND m.Period = :p3 GROUP BY m.scid, m.ccid, m.billstyle, %1")
                   .arg(side))
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("p2"), period)
        .bind(QStringLiteral("p3"), period)
        .exec();
}

void addStockPeriodMoves(Connection& c, int period, qint64 dcode)
{
    // A period not summed yet needs no addition, because keepStockPeriodMoves will read the bill's
    // moves from kc_mx along with the others.
    if (!stockPeriodMovesKept(c, period))
        return;
    const QString side = stockMoveSide(QStringLiteral("m"));
    // The moves are chosen by bill alone, so period has to be the bill's own. A repeated call for
    // the same bill would add its quantities and cost again.
    BoundQuery(c,
               QStringLiteral("INSERT INTO kc_qm_bd (Period, scid, ccid, billstyle, Side, Qty, cbTotal) "
                              "SELECT :p, m.scid, m.ccid, m.billstyle, %1, SUM(m.Qty), SUM(m.cbTotal) FROM kc_mx m WHERE m.dcode = :d "
                              "GROUP BY m.scid, m.ccid, m.billstyle, %1 "
                              "ON CONFLICT (Period, scid, ccid, billstyle, Side) DO UPDATE SET Qty = kc_qm_bd.Qty + excluded.Qty, "
                              "cbTotal = kc_qm_bd.cbTotal + excluded.cbTotal")
                   .arg(side))
        .bind(QStringLiteral("p"), period)
        .bind(QStringLiteral("d"), dcode)
        .exec();
}

int carryForwardCost(Connection& c, const CallerInfo& caller, const Progress& progress)
{
    const PostingSettings s = PostingStore(c).settings();
    if (!s.booksOpened)
        return kNotOpened;
    if (s.endStateIn)
        return kCarriedAlready;
    // closeTradePeriod does not go past 12, and the cap keeps a higher stored number on the last
    // month of the calendar.
    const int period = std::min(12, s.jxcPeriod);
    constexpr int kSteps = 3;
    // In other cost modes there is nothing to clear or book, and the carry-forward only sets the
    // state that closeTradePeriod asks for.
    if (s.costMode == 0) {
        const QString date = periodEnd(c, period);
        // Has to run before costLines, which picks up the adjustment bill posted here; in the
        // other order its cost would be missing from the voucher.
        clearResidues(c, caller, period, date);
        report(progress, 1, kSteps);
        crashPoint("close:after-residues");
        if (linkedToLedger(c)) {
            // No lines, for instance in a month without issues, means no voucher, and the
            // carry-forward still succeeds.
            const QList<QueueLine> lines = costLines(c, period);
            if (!lines.isEmpty()) {
                const ledger::WriteResult written = writeSystemVoucher(c, caller, nextVoucherId(c), date,
                                                                       QStringLiteral("结转本期销售成本"), 1, 0, QStringLiteral("K"), lines,
                                                                       -1);
                if (!written.ok())
                    throw DbError(written.message.isEmpty() ? QStringLiteral("结转成本的凭证不能保存（%1）。").arg(written.code)
                                                            : QStringLiteral("结转成本的凭证不能保存：%1").arg(written.message));
            }
        }
        report(progress, 2, kSteps);
        crashPoint("close:after-voucher");
    }
    // Written last, so the state does not say "in" when a bill or voucher has failed and thrown.
    setTradeValue(c, "EndState", QStringLiteral("in"));
    report(progress, kSteps, kSteps);
    return 0;
}

int undoCarryForward(Connection& c, const CallerInfo& caller)
{
    const PostingSettings s = PostingStore(c).settings();
    if (!s.endStateIn)
        return kNotCarried;
    const int period = std::min(12, s.jxcPeriod);
    // Asked before the first deletion; from here on a failure throws instead of returning a code.
    if (const int refusal = carryVouchersRefusal(c, caller, period); refusal != 0)
        return refusal;
    ledger::VoucherWriter writer(c, caller);
    for (const qint64 dcode : carryVouchers(c, period)) {
        const ledger::WriteResult removed = writer.removeSystemVoucher(dcode);
        if (!removed.ok())
            throw DbError(QStringLiteral("结转成本的凭证不能删除：%1").arg(removed.message));
    }
    // Newest first by PostSeq, so the bills are taken back in the reverse order of their posting.
    // Bills of type 57 with another summary are not touched.
    BoundQuery bills(c,
                     QStringLiteral("SELECT dcode FROM sd_lead WHERE billstyle = 57 AND Draft = 2 AND Period = :p AND ZY = :zy "
                                    "ORDER BY PostSeq DESC"));
    bills.bind(QStringLiteral("p"), period).bind(QStringLiteral("zy"), kResidueSummary).exec();
    QList<qint64> adjustments;
    while (bills.next())
        adjustments.append(bills.value(0).toLongLong());
    for (const qint64 dcode : adjustments) {
        const BillOutcome removed = removeSystemBill(c, caller, dcode);
        if (removed.result != 0)
            throw DbError(QStringLiteral("期末库存金额调整单不能删除（%1），商品 %2。").arg(removed.result).arg(removed.scid));
    }
    // With the state back at "out" the period can be carried forward again, and closeTradePeriod
    // refuses it until that is done.
    setTradeValue(c, "EndState", QStringLiteral("out"));
    return 0;
}

int closeTradePeriod(Connection& c, const Progress& progress)
{
    // The refusals are tested in this order: -3 for period 12, which is not closed here, -2 for a
    // month already flagged as closed, -1 when the carry-forward has not been made.
    const PostingSettings s = PostingStore(c).settings();
    const int period = s.jxcPeriod;
    if (period >= 12)
        return -3;
    if (tradeClosedFlag(c, period).value_or(0) == 1)
        return -2;
    if (!s.endStateIn)
        return -1;
    constexpr int kSteps = 3;
    // Leftovers of an earlier close would collide with the plain inserts or be added to, so the
    // period starts empty.
    dropSnapshots(c, period);
    snapshotStock(c, period);
    // This period is summed without a check, as its marker has just been dropped. The loop after
    // it visits only earlier periods and passes over those that have the marker.
    keepStockPeriodMoves(c, period);
    // A set closed by an older program catches up: its closed periods' moves too.
    for (int p = firstOpenPeriod(c); p < period; ++p)
        if (tradeClosedFlag(c, p).value_or(1) == 1 && !stockPeriodMovesKept(c, p))
            keepStockPeriodMoves(c, p);
    report(progress, 1, kSteps);
    crashPoint("close:after-stock-snapshot");
    snapshotPartners(c, period);
    snapshotEmployees(c, period);
    addPartnerPeriodMoves(c, period);
    snapshotPhysicalStock(c, period);
    report(progress, 2, kSteps);
    setTradeClosedFlag(c, period, true);
    // Closing period 3 stores 4 with the state "out", so period 4 needs a carry-forward of its own
    // before it can be closed.
    setTradeValue(c, "JxcPeriod", QString::number(period + 1));
    setTradeValue(c, "EndState", QStringLiteral("out"));
    crashPoint("close:before-commit");
    report(progress, kSteps, kSteps);
    return 0;
}

int reopenTradePeriod(Connection& c, const CallerInfo& caller, bool undo)
{
    // With JxcPeriod 4 the period to reopen is 3. -9205 answers books not opened or a step before
    // the first open period.
    const PostingSettings s = PostingStore(c).settings();
    const int current = s.jxcPeriod;
    const int open = firstOpenPeriod(c);
    const int back = current - 1;
    if (!s.booksOpened || back < open)
        return -9205;
    // A posted bill in the current period or later blocks the step back, except type 125: its
    // stock and partner moves would lie after a period that is open again.
    BoundQuery later(c, QStringLiteral("SELECT 1 FROM sd_lead WHERE Draft = 2 AND Period >= :p AND billstyle <> 125"));
    if (later.bind(QStringLiteral("p"), current).exec().next())
        return -9201;
    // Asked even when undo is false, so a period whose cost voucher is audited, void or signed is
    // not reopened at all.
    if (const int refusal = carryVouchersRefusal(c, caller, back); refusal != 0)
        return refusal;
    const ledger::BookState books = ledger::BookState::load(c);
    // Reopening 3 is refused once the finance books stand at 4. For month 12 checkOut12 is tested
    // as well, not the period number alone.
    if (books.period > back || (back == 12 && books.checkOut12))
        return -9203;
    // A current period already carried forward has to be undone first, since EndState belongs to
    // one period at a time and is overwritten below.
    if (tradeClosedFlag(c, back).value_or(1) != 1 || s.endStateIn)
        return -9204;
    // The stored balances hold only while the period stays closed; bills posted after the
    // reopening would make them wrong.
    dropSnapshots(c, back);
    setTradeClosedFlag(c, back, false);
    setTradeValue(c, "JxcPeriod", QString::number(back));
    // "in" is the state the period had just before its close: still carried forward, and ready to
    // be closed again.
    setTradeValue(c, "EndState", QStringLiteral("in"));
    // undoCarryForward reads the settings anew, so JxcPeriod and EndState must be written before
    // it. Called earlier it would see the later period with "out" and answer -9209.
    return undo ? undoCarryForward(c, caller) : 0;
}

DataPacket carryForwardRows(Connection& c, int billstyle, int period)
{
    constexpr int Q = Decimal::kQuantityScale;
    // Goods and bill type names are joined with LEFT JOIN, so a row whose name is missing is still
    // listed. Cost amounts appear with their stored sign, not turned as in costLines.
    BoundQuery q(c,
                 QStringLiteral(
                     "SELECT h.dcode, b.Name, h.Date, h.Number, g.Name, g.unit_mc1, d.qty, d.cbprice, d.cbtotal, d.red_Z, d.RED_ndx "
                     "FROM dly d JOIN sd_lead h ON h.dcode = d.dcode LEFT JOIN Xb_billstyle b ON b.billstyle = h.billstyle "
                     "LEFT JOIN gtion g ON g.dataid = d.scid "
                     "WHERE h.Draft = 2 AND h.billstyle = :b AND h.Period = :p AND d.scid <> '' ORDER BY h.Date, h.dcode, d.dj_jlid"));
    q.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("p"), period).exec();
    auto str = [](const char* name, int size) { return FieldInfo{QString::fromLatin1(name), FieldType::String, size}; };
    auto dec = [](const char* name, int scale) { return FieldInfo{QString::fromLatin1(name), FieldType::Decimal, 0, 18, scale}; };
    // The fields name the columns by position and must keep the order of the select list. Price
    // has the quantity scale, and only the total has the money scale.
    return q.fetchPacket({FieldInfo{QStringLiteral("dCODE"), FieldType::LargeInt}, str("billstyleNAME", 30), str("DATE", 10),
                          str("NUMBER", 60), str("wh_mc", 66), str("UNIT", 8), dec("QTY", Q), dec("PRICE", Q), dec("TOTAL", M),
                          str("RED_Z", 1), str("RED_ndx", 1)});
}

} // namespace ledra::db
