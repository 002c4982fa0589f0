// The detail ledgers of partners, accounts and goods: the bills of a
// partner (or of the partners under a class, or those an employee handled)
// over a date range on one or both of its sides, the vouchers on an
// account, or the stock moves of goods in stores ("Suc_memo"), each read
// inside the range; and what a partner's bills raised and lowered from the
// start of the year up to a date ("Suc_QC_kcdataYsYF": the closed periods'
// kept values and the moves since). The closing balance the windows run
// their balance from is "Suc_HQ_Curtotal" (the maintained sides, their
// period snapshots and the moves since; the ledger's balances).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/AccountBills.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/ResultFields.h"
#include "db/procedures/posting/TreeLevel.h"
#include "db/procedures/receivables/GoodsMoves.h"
#include "db/procedures/receivables/PartnerMoves.h"
#include "db/procedures/receivables/YearSpan.h"
#include "db/procedures/statistics/PostedSales.h"

#include <QtCore/QDate>
#include <QtCore/QMap>

#include <limits>
#include <tuple>

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

constexpr int M = Decimal::kMoneyScale;

using fields::dec;
using fields::num;
using fields::str;

// The sides a ledger mode lists and whether its TOTAL is in the credit
// sense (a payable's). Modes without partner sides answer none.
struct LedgerSides {
    QString sides;
    bool creditSense = false;
};

LedgerSides sidesOf(Connection& c, QChar mode, const QString& account, const QString& subMode)
{
    switch (mode.unicode()) {
    case 'B': {
        // The receivable's account (or one under it) lists R, the payable's P,
        // none both; the balance of R less P is a customer's (sub-mode "1")
        // in the debit sense, anyone else's in the credit sense.
        const PartnerKeyAccounts keys = partnerKeyAccounts(c);
        if (account.isEmpty())
            return {QStringLiteral("RP"), subMode != u"1"};
        if (!keys.receivable.isEmpty() && underAccount(account, keys.receivable))
            return {QStringLiteral("R"), false};
        if (!keys.payable.isEmpty() && underAccount(account, keys.payable))
            return {QStringLiteral("P"), true};
        return {};
    }
    case 'C':
        return {QStringLiteral("F"), false};
    case 'W':
        return {QStringLiteral("W"), false};
    case 'R':
        return {QStringLiteral("T"), false};
    case 'J':
        return {QStringLiteral("R"), false};
    default:
        return {};
    }
}

// "Suc_memo" for the account modes A (an account's ledger) and T (an
// expense account's): the vouchers in the books (saved and posted) dated
// inside the range with a line on the account or one under it, narrowed
// to the partner and employee given (each with those under it), one row
// per voucher in date order: ATOTAL its debits, DTOTAL its credits, TOTAL
// their difference, the move of the balance "atypece_v" answers (debit
// less credit, the same filters), which the window runs upward from.
// With `byItem` (mode E on an account and employee) one row per voucher,
// account and employee, with the account's (Awh_mc) and employee's
// (Ewh_mc) names.
DataPacket accountLines(Connection& c, const QString& account, const QString& partner, const QString& employee, const QString& from,
                        const QString& to, bool byItem = false)
{
    DataPacket out({num("period"), num("dcode"), num("billstyle"), str("Red_Z", 1), str("Red_ndx", 1), str("DATE", 10), str("NUMBER", 60),
                    str("ZY", 250), str("Notes", 250), dec("ATOTAL", M), dec("DTOTAL", M), dec("TOTAL", M), str("Awh_mc", 60),
                    str("Ewh_mc", 60)});
    if (account.isEmpty())
        return out;
    const QString items = byItem ? QStringLiteral(", l.acid, l.zcid") : QString();
    QString sql = QStringLiteral(
        "SELECT l.dcode, MIN(l.Period), MIN(l.Date), MIN(h.pz_no), MIN(h.ZY), MAX(h.RED_Z), MAX(h.RED_ndx), "
        "CAST(SUM(l.JF_TTotal) AS BIGINT), CAST(SUM(l.DF_TTotal) AS BIGINT), "
        "COALESCE(MIN(a.wh_mc), ''), COALESCE(MIN(e.wh_mc), '') FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode "
        "LEFT JOIN ation_pz a ON a.dataid = l.acid LEFT JOIN etion e ON e.dataid = l.zcid "
        "WHERE substr(l.acid, 1, :n) = :a AND l.Date >= :f AND l.Date <= :t AND l.Year = :y AND l.State IN ('P', 'U')");
    const auto narrow = [&](const QString& id, const char* column, const char* name) {
        if (treePrefix(id).isEmpty())
            return;
        sql += QStringLiteral(" AND substr(l.%1, 1, :n%2) = :v%2").arg(QLatin1StringView(column), QLatin1StringView(name));
    };
    narrow(partner, "dcid", "d");
    narrow(employee, "zcid", "z");
    sql += QStringLiteral(" GROUP BY l.dcode%1 ORDER BY MIN(l.Date), l.dcode%1").arg(items);
    BoundQuery q(c, sql);
    q.bind(QStringLiteral("n"), int(account.size()))
        .bind(QStringLiteral("a"), account)
        .bind(QStringLiteral("f"), from.isEmpty() ? QStringLiteral("0000-00-00") : from)
        .bind(QStringLiteral("t"), to.isEmpty() ? QStringLiteral("9999-12-31") : to)
        .bind(QStringLiteral("y"), ledger::Calendar::load(c).year());
    for (const auto& [id, name] : {std::pair(partner, "d"), std::pair(employee, "z")})
        if (!treePrefix(id).isEmpty())
            q.bind(QStringLiteral("n") + QLatin1StringView(name), int(id.trimmed().size()))
                .bind(QStringLiteral("v") + QLatin1StringView(name), id.trimmed());
    q.exec();
    while (q.next()) {
        const Decimal debit(q.integer(7), M), credit(q.integer(8), M);
        out.appendRow({q.integer(1), q.integer(0), 125, q.value(5).toString(), q.value(6).toString(), q.value(2).toString(),
                       QString::number(q.integer(3)), q.value(4).toString(), q.value(4).toString(), QVariant::fromValue(debit),
                       QVariant::fromValue(credit), QVariant::fromValue((debit - credit).rescaled(M)), q.value(9).toString(),
                       q.value(10).toString()});
    }
    return out;
}

// "Suc_memo" for mode G and for mode E on the employee receipts' key
// "9999999999": the money the employee (or those under a class) took from
// the customers under the partner given inside the range, as the
// collection statistics count it (the receipts and the part paid on the
// sales bills, a refund negative), one row per bill and customer in date
// order: TOTAL the amount, Awh_mc the account it went to, vName the bill
// type's name, DName the department's.
DataPacket employeeReceipts(Connection& c, const QString& employee, const QString& partner, const QString& from, const QString& to)
{
    DataPacket out({num("period"), num("dcode"), num("billstyle"), str("Red_Z", 1), str("Red_ndx", 1), str("DATE", 10), str("NUMBER", 60),
                    str("BZ", 250), str("ZY", 250), str("Notes", 250), str("Bwh_mc", 66), str("bNAME", 66), str("Awh_mc", 60),
                    str("vName", 30), str("DName", 66), dec("TOTAL", M)});
    struct Receipt {
        QString date, partner;
        qint64 dcode = 0;
        int billstyle = 0;
        Decimal amount{0, M};
    };
    QList<Receipt> receipts;
    const QString employeeId = treePrefix(employee), partnerId = treePrefix(partner);
    forEachCollection(c, from, to, [&](const Collection& k) {
        if (!isUnder(k.employee, employeeId) || !isUnder(k.partner, partnerId))
            return;
        if (!receipts.isEmpty() && receipts.back().dcode == k.dcode && receipts.back().partner == k.partner) {
            receipts.back().amount = (receipts.back().amount + k.amount).rescaled(M);
            return;
        }
        receipts.append({k.date, k.partner, k.dcode, k.billstyle, k.amount.rescaled(M)});
    });
    SqlQuery head(c,
                  QStringLiteral("SELECT h.Period, h.Red_Z, h.RED_ndx, h.Number, h.ZY, COALESCE(p.wh_mc, ''), COALESCE(t.Name, ''), "
                                 "COALESCE(d.wh_mc, ''), COALESCE((SELECT MIN(a.wh_mc) FROM dly r JOIN ation_pz a ON a.dataid = r.acid "
                                 "WHERE r.dcode = h.dcode AND r.acid <> ''), '') FROM sd_lead h "
                                 "LEFT JOIN ction p ON p.dataid = :p LEFT JOIN Xb_billstyle t ON t.billstyle = h.billstyle "
                                 "LEFT JOIN department d ON d.dataid = h.proctid WHERE h.dcode = :d"));
    for (const Receipt& r : receipts) {
        head.bind(QStringLiteral("p"), r.partner).bind(QStringLiteral("d"), r.dcode).exec();
        if (!head.next())
            continue;
        const QString summary = head.value(4).toString(), partnerName = head.value(5).toString();
        out.appendRow({head.value(0), r.dcode, r.billstyle, head.value(1), head.value(2), r.date, head.value(3), summary, summary, summary,
                       partnerName, partnerName, head.value(8), head.value(6), head.value(7), QVariant::fromValue(r.amount)});
    }
    return out;
}

// "Suc_memo" for mode E on the receivable's key account: each bill the
// employee (or those under a class) handled with what it booked to the
// receivable (ATOTAL, a raise positive) and to the payable (DTOTAL) of the
// partners under the partner given, in date order.
DataPacket employeeSides(Connection& c, const QString& employee, const QString& partner, const QString& from, const QString& to)
{
    PartnerMoveFilter filter;
    filter.partner = partner;
    filter.employee = employee;
    filter.from = from;
    filter.to = to;
    struct Sides {
        PartnerMove move;
        Decimal receivable{0, M}, payable{0, M};
    };
    // Keyed by date, bill and partner: the rows' order.
    QMap<std::tuple<QString, qint64, QString>, Sides> bills;
    for (const QChar side : {u'R', u'P'}) {
        filter.sides = QString(side);
        for (const PartnerMove& m : partnerMoves(c, filter)) {
            Sides& b = bills[{m.date, m.dcode, m.partner}];
            b.move = m;
            // The payable's raise is a credit in the debit sense.
            (side == u'R' ? b.receivable : b.payable) = side == u'R' ? m.net() : (-m.net()).rescaled(M);
        }
    }
    DataPacket out({num("period"), num("dcode"), num("billstyle"), str("Red_Z", 1), str("Red_ndx", 1), str("DATE", 10), str("NUMBER", 60),
                    str("BZ", 250), str("Notes", 250), str("Bwh_mc", 66), dec("ATOTAL", M), dec("DTOTAL", M)});
    for (const Sides& b : bills) {
        const PartnerMove& m = b.move;
        out.appendRow({m.period, m.dcode, m.billstyle, m.redZ, m.redNdx, m.date, m.number, m.summary, m.summary, m.partnerName,
                       QVariant::fromValue(b.receivable), QVariant::fromValue(b.payable)});
    }
    return out;
}

// "Suc_memo" for the partner modes: B a partner's receivable and payable
// (the account narrows to one side), C its shipped goods, W goods it was
// consigned, R goods consigned to us, each at price, J the receivables of
// the partners an employee handled. One row per bill in posting order;
// ATOTAL debits, DTOTAL credits, TOTAL the balance's move (TOTAL2 the
// same). The goods modes P, K, L (book stock) and F (physical stock): the
// moves of the goods in the stores (GoodsMoves), their cost masked without
// the cost right. I and S: the purchase and sales detail lists
// (tradeRows; S on the key "ZENGPIN" the sales' gifts). The count of rows; another mode is refused.
void partnerLedger(ProcedureCall& call)
{
    callerOperator(call, u"@Oper_ID");
    const QString modeText = call.text(u"@cMode").trimmed();
    const QChar mode = modeText.isEmpty() ? QChar() : modeText.at(0).toUpper();
    if (mode == u'P' || mode == u'K' || mode == u'L' || mode == u'F') {
        DataPacket rows = goodsMoves(call.connection(), mode == u'F', call.text(u"@szscid"), call.text(u"@szccid"),
                                     optionalDate(call, u"@szBeginDate"), optionalDate(call, u"@szEndDate"));
        const int count = int(rows.rowCount());
        call.setResult(std::move(rows));
        call.setReturnValue(count);
        return;
    }
    // Mode E: on the employee receipts' key what the employee took, on the
    // receivable's key account his bills' receivables and payables, on any
    // other account his lines on it. Mode G: what the employee took.
    const QString account = call.text(u"@szacid").trimmed();
    const bool receipts = mode == u'G' || (mode == u'E' && account == u"9999999999");
    const bool sidesOfEmployee = mode == u'E' && !account.isEmpty() && account == partnerKeyAccounts(call.connection()).receivable;
    if (receipts || sidesOfEmployee) {
        const QString employee = call.text(u"@szzcid"), partner = call.text(u"@szdcid");
        const QString from = optionalDate(call, u"@szBeginDate"), to = optionalDate(call, u"@szEndDate");
        DataPacket rows = receipts ? employeeReceipts(call.connection(), employee, partner, from, to)
                                   : employeeSides(call.connection(), employee, partner, from, to);
        const int count = int(rows.rowCount());
        call.setResult(std::move(rows));
        call.setReturnValue(count);
        return;
    }
    const bool employeeAccount = mode == u'E' && !account.isEmpty();
    if (mode == u'A' || mode == u'T' || employeeAccount) {
        DataPacket rows = accountLines(call.connection(), account, call.text(u"@szdcid"), call.text(u"@szzcid"),
                                       optionalDate(call, u"@szBeginDate"), optionalDate(call, u"@szEndDate"), employeeAccount);
        const int count = int(rows.rowCount());
        call.setResult(std::move(rows));
        call.setReturnValue(count);
        return;
    }
    if (mode == u'I' || mode == u'S') {
        const QHash<QString, QString> ids{{QStringLiteral("scid"), call.text(u"@szscid")},
                                          {QStringLiteral("dcid"), call.text(u"@szdcid")},
                                          {QStringLiteral("ccid"), call.text(u"@szccid")},
                                          {QStringLiteral("zcid"), call.text(u"@szzcid")}};
        // The sales gifts' key lists the goods given away with the sales.
        const bool gifts = mode == u'S' && account == u"ZENGPIN";
        DataPacket rows = tradeRows(call.connection(), mode == u'I', int(call.integer(u"@billstyle")), ids,
                                    optionalDate(call, u"@szBeginDate"), optionalDate(call, u"@szEndDate"), gifts);
        const int count = int(rows.rowCount());
        call.setResult(std::move(rows));
        call.setReturnValue(count);
        return;
    }
    const LedgerSides sides = sidesOf(call.connection(), mode, call.text(u"@szacid").trimmed(), call.text(u"@lMode").trimmed());
    if (sides.sides.isEmpty() && mode != u'B') {
        throw DbError(QStringLiteral("明细账的方式“%1”不是往来单位的明细账。").arg(modeText));
    }
    PartnerMoveFilter filter;
    filter.sides = sides.sides;
    filter.partner = call.text(u"@szdcid");
    filter.employee = mode == u'J' ? call.text(u"@szzcid") : QString();
    filter.from = optionalDate(call, u"@szBeginDate");
    filter.to = optionalDate(call, u"@szEndDate");
    DataPacket out({num("period"), num("dcode"), num("billstyle"), str("Red_Z", 1), str("Red_ndx", 1), str("DATE", 10), str("NUMBER", 60),
                    str("BZ", 250), str("Notes", 250), str("Bwh_mc", 66), str("wh_mc", 66), dec("ATOTAL", M), dec("DTOTAL", M),
                    dec("TOTAL", M), dec("TOTAL2", M)});
    const QList<PartnerMove> moves = partnerMoves(call.connection(), filter);
    for (const PartnerMove& m : moves) {
        const Decimal total = sides.creditSense ? -m.net() : m.net();
        out.appendRow({m.period, m.dcode, m.billstyle, m.redZ, m.redNdx, m.date, m.number, m.summary, m.summary, m.partnerName,
                       m.partnerName, QVariant::fromValue(m.debit), QVariant::fromValue(m.credit), QVariant::fromValue(total),
                       QVariant::fromValue(total)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(int(moves.size()));
}

bool isGoodsMode(const ProcedureCall& call)
{
    const QString m = call.text(u"@cMode").trimmed().toUpper();
    return m == u"P" || m == u"K" || m == u"L" || m == u"F";
}

// "Suc_QC_kcdataYsYF" (@szdcId, @szbeginDate, @AddTotal, @DecTotal): from
// the first day of the date's year to the day before it, what the
// partner's raising bills raised and its receipts and payments lowered
// (partnerRaiseLowerSums). The closed periods lying wholly in that span are
// read from what their close kept (wl_qm_ys); the rest (a period that began
// before the year, the periods since the last close) from their moves
// (wl_mx), bounded by those periods. A date outside the period calendar
// reads the moves of the span by date.
void yearToDate(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QDate begin = requiredDate(call, u"@szbeginDate");
    const QString partner = requiredText(call, u"@szdcId");
    qint64 added = 0, lowered = 0;
    if (const std::optional<YearSpan> span = yearSpanBefore(c, begin)) {
        const auto add = [&](BoundQuery& q) {
            q.exec();
            if (q.next()) {
                added += q.integer(0);
                lowered += q.integer(1);
            }
        };
        if (span->kept()) {
            const QString sql = QStringLiteral(
                                    "SELECT CAST(COALESCE(SUM(y.Added), 0) AS BIGINT), CAST(COALESCE(SUM(y.Lowered), 0) AS BIGINT) "
                                    "FROM wl_qm_ys y WHERE y.Period >= :p1 AND y.Period <= :p2")
                + treeIdCondition(c, "ction", partner, QStringLiteral("y"), QStringLiteral("dcid"), QStringLiteral("dc"));
            BoundQuery q(c, sql);
            q.bind(QStringLiteral("p1"), span->keptFrom).bind(QStringLiteral("p2"), span->keptTo);
            if (sql.contains(u":dc"))
                q.bind(QStringLiteral("dc"), partner.trimmed());
            add(q);
        }
        for (const auto& [fromPeriod, toPeriod] : span->moveRanges) {
            const QString sql = QStringLiteral("SELECT %1 FROM wl_mx m WHERE m.Side IN ('R', 'P') AND m.Kind <> 'O' AND m.Period >= :p1 "
                                               "AND m.Period <= :p2 AND m.Date >= :f AND m.Date <= :t")
                                    .arg(partnerRaiseLowerSums(QStringLiteral("m")))
                + treeIdCondition(c, "ction", partner, QStringLiteral("m"), QStringLiteral("dcid"), QStringLiteral("dc"));
            BoundQuery q(c, sql);
            q.bind(QStringLiteral("p1"), fromPeriod)
                .bind(QStringLiteral("p2"), toPeriod)
                .bind(QStringLiteral("f"), span->first)
                .bind(QStringLiteral("t"), span->last);
            if (sql.contains(u":dc"))
                q.bind(QStringLiteral("dc"), partner.trimmed());
            add(q);
        }
    }
    call.setValue(u"@AddTotal", QVariant::fromValue(Decimal(added, M)));
    call.setValue(u"@DecTotal", QVariant::fromValue(Decimal(lowered, M)));
    call.setReturnValue(0);
}

} // namespace

void registerPartnerLedger(Catalogues& c)
{
    c.procedures.add(
        {.name = QStringLiteral("Suc_memo"),
         .params = detailLedgerParams(),
         .body = partnerLedger,
         .description = QStringLiteral("the detail ledger's rows over a date range: the bills of a partner (or the partners under a "
                                       "class, or an employee's) on its receivable, payable, shipped or consigned side, one row per "
                                       "bill, or the book (P, K, L) or physical (F) stock moves of goods in stores, in posting order"),
         .readOnly = true,
         .cost = {.columns = {QStringLiteral("TOTAL"), QStringLiteral("PRICE")},
                  .applies = [](const ProcedureCall& call) { return isGoodsMode(call); }}});
    c.procedures.add({.name = QStringLiteral("Suc_QC_kcdataYsYF"),
                      .params = {text("@szdcId", 25), text("@szbeginDate", 10), decimal("@AddTotal", M), decimal("@DecTotal", M)},
                      .body = yearToDate,
                      .description = QStringLiteral("what a partner's bills raised and its receipts and payments lowered from the "
                                                    "start of the year to the day before a date"),
                      .readOnly = true});
}

} // namespace ledra::db
